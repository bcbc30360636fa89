/*
 * Reads, hashes and writes files for tests, and builds SQLite databases from SQL text. The readers
 * answer with a value even when a file won't open. WriteFile and MakeDatabase use fatal assertions
 * instead, which end only the helper itself, so the calling test runs on unless it checks
 * HasFatalFailure.
 */
#include "tests/support/Files.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray FileHash(const QString& path) {
    QFile file(path);
    // A readable empty file still gives a 32-byte hash, so an empty result means the open failed.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

QMap<QString, QByteArray> FolderDigest(const QString& folder) {
    QMap<QString, QByteArray> digest;
    const QDir base(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (file.open(QIODevice::ReadOnly)) hash.addData(&file);
        // Relative keys let copies in different places compare equal. Empty folders leave no
        // entry.
        digest.insert(base.relativeFilePath(path), hash.result().toHex());
    }
    return digest;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath())) << path.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
}

void MakeDatabase(const QString& path, const std::string& sql) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath())) << path.toStdString();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    // Not an ASSERT, so the close below is still reached.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}
