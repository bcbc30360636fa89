#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <ostream>

#include "platform/MessageBox.h"

class CAdoDatabase;

// Points the program's settings (and every standard folder) at a temporary folder, once.
void IsolateSettings();

// The schema file of the project, and the starter catalogue.
QString SchemaSql();
QString StarterSql();

// A catalogue file made from the project's schema file (plus optional statements) in a
// temporary folder laid out like a program folder: <dir>/Database/LinvexDB.mdb.
class TempCatalogue {
public:
    explicit TempCatalogue(const QString& dataSql = QString());

    QString AppDir() const;                              // with a trailing "/"
    QString Path() const;                                // the catalogue file
    QString DataSource() const { return m_dataSource; }  // the name OpenStore registers
    // A store registered under its own data-source name and opened on this file.
    std::unique_ptr<CAdoDatabase> OpenStore() const;
    // Runs statements on the file directly (bypassing the store).
    void Exec(const QString& sql) const;
    // The rows of a SELECT, each row's columns joined with "|" (NULL as "<null>").
    QStringList Rows(const QString& sql) const;
    QString Scalar(const QString& sql) const;

private:
    QTemporaryDir m_dir;
    QString m_dataSource;
};

// Where a PostgreSQL data source points; empty parts are left out of its settings.
struct ServerPlace {
    QString server;  // the socket folder or host
    QString database;
    QString port;
    QString user;
};

// Registers a PostgreSQL data source of that name in the program's settings (the test's own).
void RegisterServerSource(const QString& name, const ServerPlace& place);

// Records every message box (the store's included) and answers with the scripted results,
// then with IDOK / IDYES. Installed for its lifetime.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();

    void Answer(int result) { m_answers.append(result); }
    const QList<MessageRecord>& Messages() const { return m_messages; }
    int Count() const { return int(m_messages.size()); }
    // "title|text" of every message, for compact assertions.
    QStringList Texts() const;
    void Clear() { m_messages.clear(); }

private:
    QList<MessageRecord> m_messages;
    QList<int> m_answers;
};

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
