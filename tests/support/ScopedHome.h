#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>
#include <optional>

// An environment variable of this process set while it lives; afterwards it has its value
// again, or is gone again when it had none.
class ScopedVariable {
public:
    // Only keeps the variable as it is, for Set and Unset to change.
    explicit ScopedVariable(const char* name) : m_name(name) {
        if (qEnvironmentVariableIsSet(name)) m_old = qgetenv(name);
    }
    ScopedVariable(const char* name, const QString& value) : ScopedVariable(name) { Set(value); }
    ~ScopedVariable() {
        if (m_old)
            qputenv(m_name, *m_old);
        else
            qunsetenv(m_name);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

    void Set(const QString& value) const { qputenv(m_name, QFile::encodeName(value)); }
    void Unset() const { qunsetenv(m_name); }

private:
    const char* m_name;
    std::optional<QByteArray> m_old;
};

// Points HOME and the configuration folder at a folder of the test's own while it lives, so
// that what the program finds in the user's folders (browser profiles) is the test's.
class ScopedHome {
public:
    explicit ScopedHome(const QString& home)
        : m_home("HOME", home), m_config("XDG_CONFIG_HOME", home + "/.config") {}

private:
    ScopedVariable m_home;
    ScopedVariable m_config;
};
