#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <string>

// Files the tests write, make and compare.

// A file's content; empty when it cannot be read.
QByteArray FileBytes(const QString& path);
// The SHA-256 of a file's content; empty when it cannot be read.
QByteArray FileHash(const QString& path);
// Every file below a folder, hidden ones included, with the SHA-256 of its content, by
// relative path.
QMap<QString, QByteArray> FolderDigest(const QString& folder);

// Writes the bytes as the file's whole content, making the folders it lives in.
void WriteFile(const QString& path, const QByteArray& bytes);
// An SQLite database made by the statements, in folders made as needed.
void MakeDatabase(const QString& path, const std::string& sql);
