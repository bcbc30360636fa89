#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <utility>

// The file of the site icon cache: a SQLite file of its own, never the catalogue, that maps a
// host to the bytes of its icon. What it holds is only a cache: a missing or damaged file
// reads as empty, and a write over a file that is no icon cache starts it afresh.
class IconStore {
public:
    explicit IconStore(QString path) : m_path(std::move(path)) {}

    const QString& Path() const { return m_path; }
    // Every icon in the file, by host; empty when there is no usable file.
    QHash<QString, QByteArray> ReadAll() const;
    // Writes the icons (host, bytes) in one transaction, replacing those of the same hosts;
    // creates the file and its folder when missing.
    bool Write(const QList<std::pair<QString, QByteArray>>& icons) const;

private:
    QString m_path;
};
