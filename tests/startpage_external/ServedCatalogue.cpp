/*
 * Runs the program as a child process on a temporary catalogue, with a port and token the test
 * knows. The constructor writes the settings before the start, because the child finds them in its
 * own home directory, and then waits for the first line of output. It does not throw: a failed
 * start leaves IsServing() false and the reason in Error().
 */
#include "ServedCatalogue.h"

#include <QDir>
#include <QSettings>
#include <QTcpServer>

#include "model/Settings.h"
#include "startpage/StartPageSettings.h"

ServedCatalogue::ServedCatalogue(const QString& dataSql) : m_catalogue(dataSql) {
    {
        // The block closes the probe, so that the child can listen on the port.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        m_port = probe.serverPort();
    }
    // This is where QSettings looks below XDG_CONFIG_HOME, which is set to the same directory for
    // the child.
    QSettings settings(QDir(m_home.path())
                           .filePath(QStringLiteral("%1/%2.conf")
                                         .arg(QString::fromUtf8(settings::kOrganization),
                                              QString::fromUtf8(settings::kApplication))),
                       QSettings::IniFormat);
    settings.setValue(QString::fromUtf8(startpage::kPortKey), int(m_port));
    settings.setValue(QString::fromUtf8(startpage::kTokenKey), kServedToken);
    settings.sync();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "HOME"})
        environment.insert(QString::fromUtf8(name), m_home.path());
    environment.insert(QStringLiteral("LINVEX_HOME"), m_catalogue.AppDir());
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromUtf8(name));
    m_serve.setProcessEnvironment(environment);
    m_serve.start(QStringLiteral(LINVEX_BIN_DIR "/linvex"), {QStringLiteral("--serve")});
    if (!m_serve.waitForStarted(10000)) {
        m_error = QStringLiteral("linvex --serve did not start");
        return;
    }
    QString out;
    // Output may come in pieces, so reading goes on to the first newline; a wait of 20 seconds
    // without output, or the child's end, stops it too.
    while (!out.contains(QLatin1Char('\n')) && m_serve.waitForReadyRead(20000))
        out += QString::fromUtf8(m_serve.readAllStandardOutput());
    m_serving = out.contains(PageUrl());
    if (!m_serving) m_error = out + QString::fromUtf8(m_serve.readAllStandardError());
}

ServedCatalogue::~ServedCatalogue() {
    if (m_serve.state() == QProcess::NotRunning) return;
    m_serve.terminate();
    // A child that ignores the request to end for 10 seconds is killed, so none outlives the test.
    if (!m_serve.waitForFinished(10000)) {
        m_serve.kill();
        m_serve.waitForFinished(5000);
    }
}

QString ServedCatalogue::PageUrl() const { return startpage::PageAddress(m_port, kServedToken); }

int ServedCatalogue::Clicks(const QString& name) const {
    return m_catalogue
        .Scalar(QStringLiteral("SELECT \"点击率\" FROM \"网址大全\" WHERE \"网站名称\" = '%1'")
                    .arg(name))
        .toInt();
}
