#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/Launcher.h"

// Every browser start the program asks for: program and arguments; answers with m_result.
class LaunchRecorder {
public:
    LaunchRecorder() {
        SetLaunchHandler([this](const QString& program, const QStringList& arguments) {
            m_launches.append(QStringList{program} + arguments);
            return m_result;
        });
    }
    ~LaunchRecorder() { SetLaunchHandler({}); }

    // "program arg1 arg2 ..." of every start.
    QStringList Launches() const {
        QStringList all;
        for (const QStringList& l : m_launches) all.append(l.join(QLatin1Char(' ')));
        return all;
    }
    const QList<QStringList>& Raw() const { return m_launches; }
    void Clear() { m_launches.clear(); }
    bool m_result = true;

private:
    QList<QStringList> m_launches;
};
