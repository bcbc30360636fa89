// A start writes the settings file only when the data-source registration it holds is not
// the one it would write.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QSettings>
#include <QString>
#include <QTextStream>
#include <functional>

#include "app/CommandModes.h"
#include "model/Settings.h"
#include "store/AdoDatabase.h"
#include "store/DataSource.h"
#include "tests/support/Fixtures.h"

namespace {

// The file as a write through a temporary file and a rename would change it.
struct FileStamp {
    // Stays 0 when the file can't be stat'ed, so two stamps of a missing file compare equal; a
    // test has to rule out 0 before it trusts a match.
    ino_t inode = 0;
    timespec changed{};
    QByteArray bytes;

    static FileStamp Of(const QString& path) {
        FileStamp stamp;
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) == 0) {
            stamp.inode = info.st_ino;
            stamp.changed = info.st_mtim;
        }
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) stamp.bytes = file.readAll();
        return stamp;
    }
    // Equal bytes alone don't prove that nothing was written: a rewrite with the same content
    // still shows in the modification time, and one by rename in the inode.
    bool operator==(const FileStamp& other) const {
        return inode == other.inode && changed.tv_sec == other.changed.tv_sec &&
               changed.tv_nsec == other.changed.tv_nsec && bytes == other.bytes;
    }
};

// One start of a command-line mode: the store of the program folder opened.
void Start() {
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    CommandContext context(out, err);
    // A failed ASSERT here returns from Start() only; the calling test records the failure and
    // runs on.
    ASSERT_NE(context.Store(), nullptr) << errText.toStdString();
}

class SettingsAtStart : public testing::Test {
protected:
    void SetUp() override {
        qputenv("LINVEX_HOME", m_catalogue.AppDir().toUtf8());
        // Goes out of scope at the end of SetUp, which flushes both values to the file before a
        // test's first Start().
        QSettings s = settings::Open();
        s.setValue(settings::kDataSourceKey, m_catalogue.DataSource());
        s.setValue(settings::kUserIdKey, QStringLiteral("某用户"));
    }
    void TearDown() override {
        qunsetenv("LINVEX_HOME");
        QSettings s = settings::Open();
        s.remove(settings::kDataSourceKey);
        s.remove(settings::kUserIdKey);
    }
    QString SettingsFile() const { return settings::Open().fileName(); }
    // Full settings path of one attribute: Key("DBQ") gives DataSources/, the catalogue's data
    // source name, then /DBQ.
    QString Key(const char* key) const {
        return QStringLiteral("DataSources/") + m_catalogue.DataSource() + QLatin1Char('/') +
               QLatin1String(key);
    }

    TempCatalogue m_catalogue;
};

TEST_F(SettingsAtStart, AnUnchangedRegistrationLeavesTheFileAsItWas) {
    // SetUp stores no registration, so this start may write one; the stamp is taken only after it.
    Start();
    ASSERT_EQ(DataSourcePath(m_catalogue.DataSource()), m_catalogue.Path());
    const FileStamp before = FileStamp::Of(SettingsFile());
    ASSERT_NE(before.inode, ino_t(0));
    Start();
    Start();
    EXPECT_TRUE(FileStamp::Of(SettingsFile()) == before);
}

TEST_F(SettingsAtStart, ARegistrationThatDiffersIsWrittenAsAlways) {
    struct Case {
        const char* name;
        std::function<void(QSettings&)> alter;
    };
    const Case cases[] = {
        {"another path", [this](QSettings& s) { s.setValue(Key("DBQ"), "/elsewhere/x.mdb"); }},
        {"another user", [this](QSettings& s) { s.setValue(Key("UID"), "KORVANT"); }},
        {"a password left there", [this](QSettings& s) { s.setValue(Key("PWD"), "s3cret"); }},
        {"an attribute missing", [this](QSettings& s) { s.remove(Key("FIL")); }},
        {"no registration at all",
         [this](QSettings& s) { s.remove("DataSources/" + m_catalogue.DataSource()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the full registration back, so that each case differs from it only by its own
        // alteration.
        Start();
        {
            // The inner scope destroys this object, and so flushes the alteration, before the
            // stamp is taken. Flushed later, it could pass for the write expected of Start().
            QSettings s = settings::Open();
            c.alter(s);
        }
        const FileStamp before = FileStamp::Of(SettingsFile());
        Start();
        EXPECT_FALSE(FileStamp::Of(SettingsFile()) == before);

        // The same registration as a rewrite leaves.
        QSettings s = settings::Open();
        // Inside the group, allKeys() gives bare names such as DBQ, without the DataSources/
        // prefix.
        s.beginGroup("DataSources/" + m_catalogue.DataSource());
        QStringList pairs;
        for (const QString& key : s.allKeys()) pairs.append(key + "=" + s.value(key).toString());
        pairs.sort();
        // The whole list is compared, so a leftover PWD fails as surely as a missing FIL, and UID
        // must be back to the user SetUp stored.
        EXPECT_EQ(pairs,
                  (QStringList{"DBQ=" + m_catalogue.Path(), "DSN=" + m_catalogue.DataSource(),
                               "FIL=MS Access", "Tessaly=Velqora", "UID=某用户"}));
    }
}

}  // namespace
