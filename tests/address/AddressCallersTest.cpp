// What each feature does with each kind of address, all by the one rule of model/WebAddress.h:
// the link line (and so a double click and `linvex --open`), a dropped text, the bookmark
// import, the link check and the bookmark export.
#include <gtest/gtest.h>

#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QWidget>

#include "bookmarks/CatalogueExport.h"
#include "bookmarks/CatalogueImport.h"
#include "linkcheck/LinkChecker.h"
#include "platform/LinkMime.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "sites/LinkLine.h"
#include "tests/bookmarks/CatalogueFixture.h"
#include "tests/sites/SitesFixture.h"

namespace {

// One address and what each feature makes of it. A null `exported` leaves the row out of the
// export test altogether, both the insertion and the check; the other tests run every row.
struct Case {
    const char* address;
    const char* opened;  // what the browser is given; nullptr: refused with `refusal`
    int refusal;
    bool dropped;          // a dropped text of the address is taken as a link
    bool imported;         // a bookmark of the address becomes a site
    bool asked;            // the link check asks it
    const char* exported;  // the HREF the export writes for a site of the address
};

const Case kCases[] = {
    {"https://example.com/", "https://example.com/", 0, true, true, true, "https://example.com/"},
    {"example.com", "http://example.com", 0, true, true, true, "http://example.com"},
    {"www.example.org/a?b=1", "http://www.example.org/a?b=1", 0, true, true, true,
     "http://www.example.org/a?b=1"},
    {"host.example:8080/x", "http://host.example:8080/x", 0, true, true, true,
     "http://host.example:8080/x"},
    {"ftp://ftp.example.com/pub/", "ftp://ftp.example.com/pub/", 0, true, true, false,
     "ftp://ftp.example.com/pub/"},
    // A browser mends these; a dropped text with a blank is no link.
    {"http://example.com/a b", "http://example.com/a b", 0, false, true, true,
     "http://example.com/a b"},
    {"http://example.com/%zz", "http://example.com/%zz", 0, true, true, true,
     "http://example.com/%zz"},
    {"mailto:me@example.com", nullptr, IDS_ADDRESS_NOT_WEB, false, false, false,
     "mailto:me@example.com"},
    {"javascript:alert(1)", nullptr, IDS_ADDRESS_NOT_WEB, false, false, false,
     "javascript:alert(1)"},
    {"file:///etc/hosts", nullptr, IDS_ADDRESS_NOT_WEB, false, false, false, "file:///etc/hosts"},
    {"http://", nullptr, IDS_ADDRESS_NOT_WEB, false, false, false, "http://"},
    {"http://exa\u200bmple.com/", nullptr, IDS_ADDRESS_DISGUISED, false, false, false, nullptr},
    {"", nullptr, IDS_NO_ADDRESS, false, false, false, nullptr},
};

QString Of(const char* text) { return QString::fromUtf8(text); }

// The reason expected for a row, empty when the address opens. Only IDS_ADDRESS_NOT_WEB has the
// address put into it; the other texts are expected just as they are loaded.
QString Refusal(const Case& c) {
    if (c.opened) return QString();
    const QString text = LoadResString(c.refusal);
    return c.refusal == IDS_ADDRESS_NOT_WEB ? text.arg(Of(c.address)) : text;
}

}  // namespace

// Runs each row through LinkRefusal, which gives the reason alone, and through OpenLinkedSite,
// which acts on it, so the two cannot come to disagree.
TEST(AddressCallers, TheLinkLineOpensWebAddressesAndRefusesTheOthersWithTheirReason) {
    MessageRecorder messages;
    LaunchRecorder launcher;
    QWidget owner;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.address);
        // Both recorders serve all rows; without this the counts below would add up from row to
        // row.
        launcher.Clear();
        messages.Clear();
        EXPECT_EQ(LinkRefusal(Of(c.address)), Refusal(c));
        OpenLinkedSite(&owner, nullptr, Of(c.address));
        if (c.opened) {
            EXPECT_EQ(launcher.Raw(), (QList<QStringList>{{"xdg-open", Of(c.opened)}}));
            EXPECT_EQ(messages.Count(), 0);
        } else {
            EXPECT_TRUE(launcher.Raw().isEmpty());
            // Stops here when no message came, because first() below needs one.
            ASSERT_EQ(messages.Count(), 1);
            // Only the end is compared, which leaves room for other words before the reason.
            EXPECT_TRUE(messages.Texts().first().endsWith(Refusal(c)));
        }
    }
}

TEST(AddressCallers, ADroppedTextIsALinkWhenItIsAWebAddressOnOneLineWithoutBlanks) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.address);
        QMimeData mime;
        mime.setText(Of(c.address));
        const std::optional<DroppedLink> link = DroppedLinkOf(&mime);
        EXPECT_EQ(link.has_value(), c.dropped);
        // The mismatch is already reported above; this keeps a missing link from being
        // dereferenced.
        if (link) {
            EXPECT_EQ(link->address, Of(c.address));
        }
    }
}

TEST(AddressCallers, TheLinkCheckAsksWebAddressesOverHttpAndHttps) {
    for (const Case& c : kCases) EXPECT_EQ(linkcheck::IsAsked(Of(c.address)), c.asked) << c.address;
}

TEST(AddressCallers, TheImportFilesWebAddressesAsTheSourceHasThem) {
    ShownCatalogue catalogue;
    MessageRecorder messages;
    bookmarks::BookmarkTree tree;
    QStringList expected;
    int skipped = 0;
    for (const Case& c : kCases) {
        bookmarks::Link link;
        // One title for all links, so that whether a link is filed depends on its address alone.
        link.title = QStringLiteral("site");
        link.url = Of(c.address);
        tree.root.links.push_back(link);
        if (c.imported)
            expected.append(Of(c.address));
        else
            ++skipped;
    }
    const bookmarks::ImportOutcome outcome = bookmarks::ImportBookmarkTree(catalogue.Store(), tree);
    ASSERT_EQ(outcome.Code(), bookmarks::ImportStatus::Imported) << qPrintable(outcome.Text());
    // Of the 13 rows 7 are filed and 6 are counted here, the empty address and the disguised one
    // among them.
    EXPECT_EQ(outcome.Value().nonWeb, skipped);
    // By rowid, hence in the order of insertion: the test checks that the sites keep the order of
    // the tree as well as their text.
    EXPECT_EQ(catalogue.m_catalogue.Rows(
                  QStringLiteral(R"(SELECT "网址" FROM "网址大全" ORDER BY rowid)")),
              expected);
}

TEST(AddressCallers, TheExportWritesAnAddressWithoutASchemeWithHttpInFront) {
    ShownCatalogue catalogue(QStringLiteral(R"(
        INSERT INTO "一级类" ("ID", "类名") VALUES (1, '频道');
        INSERT INTO "二级类" ("ID", "类名", "一级ID") VALUES (10, '栏目', '1');)"));
    MessageRecorder messages;
    for (const Case& c : kCases) {
        if (!c.exported) continue;
        // Written by SQL and not through the import, so that addresses the import skips, such as
        // `mailto:`, reach the export too. The address is pasted into the statement, so a row with
        // a single quote would break it.
        catalogue.m_catalogue.Exec(
            QStringLiteral(R"(INSERT INTO "网址大全" VALUES ('1', '10', 'site', '%1', 0))")
                .arg(Of(c.address)));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bookmarks.html"));
    ASSERT_TRUE(bookmarks::ExportBookmarkFile(catalogue.Store(), path).Ok());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray html = file.readAll();
    for (const Case& c : kCases) {
        if (!c.exported) continue;
        EXPECT_TRUE(html.contains("HREF=\"" + QByteArray(c.exported) + "\"")) << c.address;
    }
}
