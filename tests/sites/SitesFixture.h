#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QList>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "platform/Dialog.h"
#include "res/resource.h"
#include "sites/LinkLine.h"
#include "sites/SiteDlg.h"
#include "tests/support/Fixtures.h"
#include "tests/support/LaunchRecorder.h"

// Two channels with three sections. Section ("1", "1") is the first one loaded: Alpha, Beta
// and two identical Twin records. Alpha also stands in section ("1", "2") with fewer clicks;
// two sites of section ("2", "3") share one address; two counts there are no number.
inline const char kSitesSql[] = R"sql(
INSERT INTO "一级类" ("ID", "类名") VALUES (1, '甲'), (2, '乙');
INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES (1, '甲一', '1'), (2, '甲二', '1'), (3, '乙一', '2');
INSERT INTO "网址大全" ("一级ID", "二级ID", "网站名称", "网址", "点击率") VALUES
    ('1', '1', 'Alpha', 'http://alpha.example/', 9),
    ('1', '1', 'Beta', 'https://beta.example/', 7),
    ('1', '1', 'Twin', 'http://twin.example/', 2),
    ('1', '1', 'Twin', 'http://twin.example/', 2),
    ('1', '2', 'Gamma', 'http://gamma.example/', 6),
    ('1', '2', 'Alpha', 'http://alpha.example/', 1),
    ('2', '3', 'Shared', 'http://shared.example/', 5),
    ('2', '3', 'Shared2', 'http://shared.example/', 3),
    ('2', '3', '100%_off', 'www.sale.example/100%', 4),
    ('2', '3', 'it''s "q"', 'http://q.example/?a=''1''', 8),
    ('2', '3', 'Odd', 'http://odd.example/', 'abc'),
    ('2', '3', 'Nul', 'http://nul.example/', NULL);
)sql";

// What an operation showed in its site dialog.
struct SiteDlgSeen {
    bool ran = false;
    QString title;
    int mode = -1;
    QString name;
    QString address;
};

// Queues one run of the site dialog: records what it shows, types into the edits when asked,
// then presses the button.
inline void PushSiteDriver(SiteDlgSeen* seen, std::optional<QString> name,
                           std::optional<QString> address, int button = IDOK) {
    PushModalDriver([=](CDialog& dialog) {
        auto& dlg = dynamic_cast<CSiteDlg&>(dialog);
        if (seen)
            *seen = {true, dlg.windowTitle(), dlg.m_nMode, dlg.m_editName->text(),
                     dlg.m_editAddress->text()};
        if (name) dlg.m_editName->setText(*name);
        if (address) dlg.m_editAddress->setText(*address);
        dlg.PressButton(button);
    });
}

// The sites of the catalogue as "channel|section|name|address|clicks", in insertion order.
inline QStringList Sites(const TempCatalogue& catalogue) {
    return catalogue.Rows(
        R"(SELECT "一级ID", "二级ID", "网站名称", "网址", "点击率" FROM "网址大全" ORDER BY rowid)");
}
