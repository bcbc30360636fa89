#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include "tests/support/Fixtures.h"

// A catalogue file served by the program itself: `linvex --serve` with settings of its own
// (the page's port and token) and no display, started by the constructor and ended with
// SIGTERM by the destructor.
class ServedCatalogue {
public:
    explicit ServedCatalogue(const QString& dataSql);
    ~ServedCatalogue();

    bool IsServing() const { return m_serving; }
    QString Error() const { return m_error; }
    quint16 Port() const { return m_port; }
    QString PageUrl() const;
    const TempCatalogue& Catalogue() const { return m_catalogue; }
    int Clicks(const QString& name) const;

private:
    TempCatalogue m_catalogue;
    QTemporaryDir m_home;
    QProcess m_serve;
    quint16 m_port = 0;
    bool m_serving = false;
    QString m_error;
};

inline const QString kServedToken = QStringLiteral("00112233445566778899aabbccddeeff");
