/*
 * Turns fixed statement pieces into SQL text while the compared values stay apart in m_values for
 * binding. Empty conditions and orders add no clause.
 */
#include "store/Query.h"

Query::Query(SqlText table, SqlText condition, SqlText order, QStringList values)
    : m_table(QString::fromUtf8(table.Text())),
      m_condition(QString::fromUtf8(condition.Text())),
      m_order(QString::fromUtf8(order.Text())),
      m_values(std::move(values)) {}

Query Query::WithId(SqlText table, SqlText condition, int id, SqlText order, QStringList values) {
    Query query(table, condition, order, std::move(values));
    // For id 7, "ID = %d" becomes "ID = 7". An int yields only digits and perhaps a minus sign, so
    // it needs no quoting.
    query.m_condition.replace(QLatin1String("%d"), QString::number(id));
    return query;
}

QString Query::Clauses() const {
    QString clauses;
    if (!m_condition.isEmpty()) clauses += QStringLiteral(" WHERE ") + m_condition;
    if (!m_order.isEmpty()) clauses += QStringLiteral(" ORDER BY ") + m_order;
    return clauses;
}

QString Query::SelectStatement() const {
    // The rowid is named separately because * does not include SQLite's implicit row number.
    return QStringLiteral("SELECT rowid, * FROM ") + QuoteIdentifier(m_table) + Clauses();
}

QString QuoteIdentifier(const QString& name) {
    QString quoted = name;
    // Inner quotes are doubled before the outer ones are added: a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
