// linvex_store_writer SETTINGS_DIR CATALOGUE OPERATIONS
// Opens the catalogue through the store and changes it OPERATIONS times, for tests that
// kill it at some moment. Before each change it prints "begin<TAB>what", and after a change
// that the store reported as done it prints "done"; each line is flushed at once, so every
// "done" a reader saw stands for a change that was stored.
#include <QCoreApplication>
#include <QSettings>
#include <QStringList>
#include <cstdio>

#include "model/Settings.h"
#include "store/AdoDatabase.h"
#include "store/DataSource.h"
#include "store/StoreNames.h"
#include "store/StoreReporter.h"

namespace {

void PrintLine(const QString& line) {
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QString Address(int n) { return QStringLiteral("http://%1.example/").arg(n); }
QString RenamedAddress(int n) { return QStringLiteral("http://%1.example/改").arg(n); }

Query ByAddress(const QString& address) {
    return Query(store::kSiteTable, "\"网址\" = ?", "", {address});
}

// Change j of the fixed sequence: site n = j / 4 is added, counted, renamed, then deleted
// or counted again. The begin line names the change so that a reader can replay it.
bool Change(CAdoDatabase& store, int j) {
    const int n = j / 4;
    const QString count = QString::number(j);
    switch (j % 4) {
        case 0: {
            const QString name = QStringLiteral("站%1").arg(n);
            PrintLine(QStringList{"begin", "add", Address(n), name}.join('\t'));
            return store.AddRecord(store::kSiteTable,
                                   {"一级ID", "二级ID", "网站名称", "网址", "点击率"},
                                   {"1", "1", name, Address(n), "0"});
        }
        case 1:
            PrintLine(QStringList{"begin", "clicks", Address(n), count}.join('\t'));
            return store.SetFieldValue(ByAddress(Address(n)), "点击率", count);
        case 2: {
            const QString name = QStringLiteral("站%1改").arg(n);
            PrintLine(
                QStringList{"begin", "rename", Address(n), name, RenamedAddress(n)}.join('\t'));
            return store.SetFieldValues(ByAddress(Address(n)), {"网站名称", "网址"},
                                        {name, RenamedAddress(n)});
        }
        default:
            if (n % 3 == 0) {
                PrintLine(QStringList{"begin", "delete", RenamedAddress(n)}.join('\t'));
                return store.DeleteRecords(ByAddress(RenamedAddress(n)));
            }
            PrintLine(QStringList{"begin", "clicks", RenamedAddress(n), count}.join('\t'));
            return store.SetFieldValue(ByAddress(RenamedAddress(n)), "点击率", count);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: linvex_store_writer SETTINGS_DIR CATALOGUE OPERATIONS\n");
        return 2;
    }
    settings::UseFolder(args[0]);
    SetStoreReporter([](const QString& title, const QString& text) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
    });

    const StoreSettings settings{QStringLiteral("VelqoraWriter"), QStringLiteral("KORVANT"),
                                 QString()};
    RegisterDataSource(args[1], settings);
    CAdoDatabase store(settings);
    if (!store.Open()) {
        PrintLine(QStringLiteral("failed\topen"));
        return 1;
    }
    const int operations = args[2].toInt();
    for (int j = 0; j < operations; ++j) {
        if (!Change(store, j)) {
            PrintLine(QStringLiteral("failed"));
            return 1;
        }
        PrintLine(QStringLiteral("done"));
    }
    return 0;
}
