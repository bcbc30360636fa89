#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <vector>

#include "find/QuickFindIndex.h"
#include "store/Catalogue.h"

// What the start page shows and how it is written: the channels in tree order, each
// section's sites most-clicked first (from the quick find's index, which holds every site
// with its count), the find's answer, and the small pages of a link that leads nowhere.
// Every text from the catalogue is escaped; every link is relative to the page's own
// "/<token>/", so the page needs nothing from outside.
namespace startpage {

// How many sites a section shows on the page before "更多…".
inline constexpr int kSitesPerSection = 20;
// How many sites a find answers with at most.
inline constexpr int kFindResults = 200;
// The longest find text taken (as the window's quick-find field).
inline constexpr int kFindTextMax = 1000;

// A short hash of a site's address: a link made for one address never counts a click for
// a record that holds another one under the same row number.
QString AddressCheck(QStringView address);
// "go/<row>-<check>", relative to the page.
QString GoLink(qint64 row, QStringView address);
// Reads "<row>-<check>"; false when it is not of that form.
bool ParseGoLink(QStringView text, qint64* row, QString* check);

struct PageSection {
    int channelId = 0;
    int sectionId = 0;
    QString name;
    std::vector<QuickFindIndex::Slot> sites;  // the first ones, most clicked first
    int total = 0;                            // every site of the section
};
struct PageChannel {
    QString name;
    std::vector<PageSection> sections;
};

// The channels and sections from the catalogue, each section's first `perSection` sites
// from the index (every one with perSection < 0). onlySection > 0 keeps that section alone.
bool ReadPage(const Catalogue& catalogue, const QuickFindIndex& index, int perSection,
              std::vector<PageChannel>& channels, int onlySection = 0);

// The whole page (UTF-8 HTML).
QByteArray PageHtml(const std::vector<PageChannel>& channels, const QuickFindIndex& index);
// One section with every one of its sites, reached through "更多…".
QByteArray SectionHtml(const PageSection& section, const QString& channelName,
                       const QuickFindIndex& index);
// The find's answer: {"sites":[{"name","address","go","icon","title"}...],"total":N}, the
// matches in the index's order, at most kFindResults of them.
QByteArray FindJson(const QuickFindIndex& index, QStringView text);
// A small page with a heading and one paragraph, and a link back to the start page.
QByteArray MessageHtml(const QString& title, const QString& text);
// The icon shown for a site without one of its own.
QByteArray GlobeSvg();

}  // namespace startpage
