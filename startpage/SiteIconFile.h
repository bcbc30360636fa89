#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QString>

// The site icon cache as the start page serves it: the PNG bytes of each site's icon, read
// from the cache file (the window's own cache, written by it and by imports) and read again
// when the file has changed. A site shows its page's icon, else its host's, as in the list.
class SiteIconFile {
public:
    explicit SiteIconFile(QString path);

    // The icon for the site at the address; empty when none is known.
    QByteArray PngFor(const QString& address);

private:
    void Refresh();

    QString m_path;
    QHash<QString, QByteArray> m_png;
    QDateTime m_readModified;
    QElapsedTimer m_sinceCheck;
};
