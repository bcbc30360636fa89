#pragma once

#include <QString>
#include <QStringList>

// Statement text that is fixed when the program is compiled. Nothing typed by a user, and
// nothing read from the catalogue, can become part of a statement: such values travel as
// bound parameters of a Query.
class SqlText {
public:
    consteval SqlText(const char* text) : m_text(text) {}
    const char* Text() const { return m_text; }

private:
    const char* m_text;
};

// One selection of whole rows from one table: the table, the condition (with '?' for each
// bound value) and the order, plus the text values that the condition compares with.
// The store reads the rows in this order; writes change the first of them.
class Query {
public:
    Query(SqlText table, SqlText condition = "", SqlText order = "", QStringList values = {});

    // A condition that compares "ID" with a record number: the number stands in the
    // statement as decimal digits in place of the condition's one "%d".
    static Query WithId(SqlText table, SqlText condition, int id, SqlText order = "",
                        QStringList values = {});

    const QString& Table() const { return m_table; }
    const QString& Condition() const { return m_condition; }
    const QString& Order() const { return m_order; }
    const QStringList& Values() const { return m_values; }

    // SELECT of the rows, with the row number as the first column, then every column.
    QString SelectStatement() const;
    // The condition and order clauses alone (" WHERE ... ORDER BY ...").
    QString Clauses() const;

private:
    QString m_table;
    QString m_condition;
    QString m_order;
    QStringList m_values;
};

// Double quotes around an identifier, quote characters inside doubled.
QString QuoteIdentifier(const QString& name);
