#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <QTextStream>
#include <QTimer>
#include <chrono>

#include "store/AdoDatabase.h"
#include "tidy/CheckLinksCommand.h"
#include "tidy/LinkCheckDlg.h"

// The link check as its tests drive it: the results dialog once its check has ended, and the
// command line's report.

// Runs the event loop until the dialog's check has ended, for at most ms.
inline void WaitForTheCheck(CLinkCheckDlg& dialog, int ms = 15000) {
    QElapsedTimer clock;
    clock.start();
    while (dialog.Session().IsRunning() && clock.elapsed() < ms) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

// Each row of the results as "name status".
inline QStringList ResultRows(const CLinkCheckDlg& dialog) {
    QStringList rows;
    const QTableWidget* table = dialog.Results();
    for (int row = 0; row < table->rowCount(); ++row) {
        rows.append(table->item(row, CLinkCheckDlg::kNameColumn)->text() + " " +
                    table->item(row, CLinkCheckDlg::kStatusColumn)->text());
    }
    return rows;
}

// The names of the rows that offer a box, and of those that came ticked.
struct Tickable {
    QStringList offered;
    QStringList ticked;
};

// Ticks every row that offers a box (the broken sites); what was offered before.
inline Tickable TickEveryOfferedRow(const CLinkCheckDlg& dialog) {
    Tickable tickable;
    const QTableWidget* table = dialog.Results();
    for (int row = 0; row < table->rowCount(); ++row) {
        QTableWidgetItem* name = table->item(row, CLinkCheckDlg::kNameColumn);
        if (!(name->flags() & Qt::ItemIsUserCheckable)) continue;
        tickable.offered.append(name->text());
        if (name->checkState() == Qt::Checked) tickable.ticked.append(name->text());
        name->setCheckState(Qt::Checked);
    }
    return tickable;
}

// The last line of the command line's report.
inline QString CheckSummary(int checked, int fine, int limited, int gone, int moved, int other,
                            int unchecked) {
    return QStringLiteral(
               "检查了 %1 个网站：%2 个正常，%3 个受限，%4 个已失效，%5 个已转到新网址，"
               "%6 个有其他问题，%7 个未检查。")
        .arg(checked)
        .arg(fine)
        .arg(limited)
        .arg(gone)
        .arg(moved)
        .arg(other)
        .arg(unchecked);
}

// What the command line's check printed: its exit code, the lines of standard output and
// standard error without the last line break.
struct CheckLinksRun {
    int exit = -1;
    QStringList out;
    QString err;
};

inline CheckLinksRun RunCheckLinksCommand(CAdoDatabase& store, const QString& channel,
                                          const QString& section,
                                          std::chrono::milliseconds timeout) {
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    CheckLinksRun run;
    run.exit = tidy::RunCheckLinks(store, channel, section, outStream, errStream, timeout);
    outStream.flush();
    errStream.flush();
    run.out = out.split('\n', Qt::SkipEmptyParts);
    run.err = err.trimmed();
    return run;
}
