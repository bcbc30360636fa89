/*
 * Writes what the page server sends: HTML pages, the find's JSON and a fallback icon. ReadPage
 * joins the catalogue's channels and sections with the sites of the quick find's index, and
 * PageHtml or SectionHtml turns the result into markup through the shared Append helpers. A
 * section holds slots, not copies of the sites, so the index given to the HTML writers must be the
 * one ReadPage filled the sections from, unchanged since. The script embedded in the whole page
 * asks for FindJson's answer and builds its list from it. Nothing is kept between calls.
 */
#include "startpage/StartPageContent.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "res/Strings.h"

namespace startpage {

namespace {

// FNV-1a over the UTF-16 units: stable across builds and Qt versions.
quint32 Fnv1a(QStringView text) {
    // Each unit goes in low byte first, then high byte, so the result doesn't depend on the
    // machine's byte order. The unsigned product wraps modulo 2^32, which the hash relies on.
    // Empty text gives the start value, 811c9dc5 in hex.
    quint32 hash = 2166136261u;
    for (const QChar c : text) {
        hash = (hash ^ (c.unicode() & 0xff)) * 16777619u;
        hash = (hash ^ (c.unicode() >> 8)) * 16777619u;
    }
    return hash;
}

// Both kinds of quote are escaped too, so the result fits in a quoted attribute as well as between
// tags: a<b&c becomes a&lt;b&amp;c. Going byte by byte is sound in UTF-8, since the bytes of a
// multi-byte character are all 0x80 or above and match no case here.
void AppendEscaped(QByteArray& out, QStringView text) {
    const QByteArray utf8 = text.toUtf8();
    out.reserve(out.size() + utf8.size());
    for (const char c : utf8) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
}

// AppendHead copies this unescaped into a style element, so it must never contain a closing style
// tag. The dark scheme replaces just the custom properties; a new colour needs a value in both
// sets.
const char kStyle[] = R"css(
:root{color-scheme:light dark;--bg:#f5f6f8;--card:#fff;--text:#1d2330;--muted:#667085;
--link:#1a4fb5;--line:#e2e5ea;--hover:#eef3fd;--accent:#2563eb}
@media (prefers-color-scheme:dark){:root{--bg:#14171c;--card:#1d2128;--text:#e4e7ec;
--muted:#98a2b3;--link:#8fb4ff;--line:#2c313a;--hover:#262c36;--accent:#6b9cff}}
*{box-sizing:border-box}
body{margin:0;background:var(--bg);color:var(--text);
font:15px/1.45 "Noto Sans CJK SC","WenQuanYi Zen Hei","PingFang SC","Microsoft YaHei",sans-serif}
header{position:sticky;top:0;z-index:1;background:var(--bg);padding:14px 20px 10px;
border-bottom:1px solid var(--line)}
header h1{margin:0 0 8px;font-size:18px;font-weight:600;color:var(--muted)}
#find{width:100%;max-width:640px;font:inherit;font-size:17px;padding:9px 14px;
border:1px solid var(--line);border-radius:10px;background:var(--card);color:var(--text);outline:none}
#find:focus{border-color:var(--accent);box-shadow:0 0 0 3px color-mix(in srgb,var(--accent) 25%,transparent)}
main{padding:16px 20px 40px}
h2{font-size:17px;margin:22px 0 10px;padding-left:8px;border-left:4px solid var(--accent)}
.sections{display:grid;grid-template-columns:repeat(auto-fill,minmax(230px,1fr));gap:12px;align-items:start}
.section{background:var(--card);border:1px solid var(--line);border-radius:10px;padding:10px 12px}
.section h3{margin:0 0 6px;font-size:14px;color:var(--muted);font-weight:600}
ul{list-style:none;margin:0;padding:0}
li a{display:flex;align-items:center;gap:8px;padding:3px 6px;border-radius:6px;
color:var(--link);text-decoration:none;white-space:nowrap;overflow:hidden;text-overflow:ellipsis}
li a:hover,li a:focus{background:var(--hover)}
li img{width:16px;height:16px;flex:none}
.more{display:inline-block;margin-top:4px;padding:2px 6px;font-size:13px;color:var(--muted)}
#results ul{max-width:640px;background:var(--card);border:1px solid var(--line);border-radius:10px;padding:8px}
.address{color:var(--muted);font-size:12px;overflow:hidden;text-overflow:ellipsis}
.note{color:var(--muted)}
@media (max-width:520px){header{padding:10px 12px 8px}main{padding:10px 12px 30px}
.sections{grid-template-columns:1fr}li a{padding:6px}}
)css";

// Typing starts a run after 60 ms without further input. Each run takes a new serial and show()
// drops an answer whose serial is no longer the latest, so a slow answer for "a" can't replace the
// one for "ab"; emptying the field raises the serial too. Names go in as text nodes, so the JSON
// needs no HTML escaping. Enter opens the first link of whichever list is showing. The run at the
// end covers a field the browser has already filled in.
const char kScript[] = R"js(
(function(){
const find=document.getElementById('find');
const results=document.getElementById('results');
const page=document.getElementById('catalogue');
let serial=0,timer=0;
function show(data,mine){
  if(mine!==serial)return;
  const list=document.createElement('ul');
  for(const site of data.sites){
    const item=document.createElement('li');
    const link=document.createElement('a');
    link.href=site.go;link.title=site.title;
    const icon=document.createElement('img');
    icon.src=site.icon;icon.alt='';icon.width=16;icon.height=16;
    link.append(icon,document.createTextNode(site.name));
    item.append(link);list.append(item);
  }
  results.replaceChildren(list);
  if(!data.sites.length){const p=document.createElement('p');p.className='note';
    p.textContent=results.dataset.none;results.replaceChildren(p);}
  page.hidden=true;results.hidden=false;
}
function run(){
  const text=find.value.trim();
  const mine=++serial;
  if(!text){results.hidden=true;page.hidden=false;results.replaceChildren();return;}
  fetch('find?q='+encodeURIComponent(text),{cache:'no-store'})
    .then(r=>r.ok?r.json():Promise.reject(r.status)).then(d=>show(d,mine)).catch(()=>{});
}
find.addEventListener('input',()=>{clearTimeout(timer);timer=setTimeout(run,60);});
find.addEventListener('keydown',e=>{
  if(e.key!=='Enter')return;
  const first=(results.hidden?page:results).querySelector('li a');
  if(first){e.preventDefault();location.href=first.href;}
});
if(find.value)run();
})();
)js";

// Leaves the body open: the caller writes the content and the closing tags. The no-referrer rule
// keeps the browser from passing the page's address, which has the token in its path, to the sites
// its links lead to.
void AppendHead(QByteArray& out, const QString& title) {
    out +=
        "<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">"
        "<meta name=\"referrer\" content=\"no-referrer\"><title>";
    AppendEscaped(out, title);
    out += "</title><style>";
    out += kStyle;
    out += "</style></head><body>";
}

// The link goes to the server's own go/ address instead of straight to the site, so the click can
// be counted. GoLink yields plain ASCII without markup characters, so Latin-1 loses nothing and no
// escaping is needed; the click text and the name do pass through AppendEscaped.
void AppendSite(QByteArray& out, const QuickFindIndex& index, QuickFindIndex::Slot slot) {
    const qint64 row = index.Id(slot);
    const QStringView address = index.Address(slot);
    out += "<li><a href=\"";
    out += GoLink(row, address).toLatin1();
    out += "\" title=\"";
    AppendEscaped(out, LoadResString(IDS_START_PAGE_CLICKS).arg(index.Clicks(slot)));
    out += "\"><img src=\"icon/";
    out += QByteArray::number(row);
    out += "\" alt=\"\" loading=\"lazy\">";
    AppendEscaped(out, index.Name(slot));
    out += "</a></li>";
}

void AppendSection(QByteArray& out, const PageSection& section, const QuickFindIndex& index,
                   bool withMore) {
    out += "<div class=\"section\"><h3>";
    AppendEscaped(out, section.name);
    out += "</h3><ul>";
    for (const QuickFindIndex::Slot slot : section.sites) AppendSite(out, index, slot);
    out += "</ul>";
    // The total counts the whole section while sites may hold just its beginning, so the link
    // appears when something was cut off: 25 sites with 20 listed get it, exactly 20 don't.
    if (withMore && section.total > int(section.sites.size())) {
        out += "<a class=\"more\" href=\"section/";
        out += QByteArray::number(section.channelId) + '-' + QByteArray::number(section.sectionId);
        out += "\">";
        AppendEscaped(out, LoadResString(IDS_START_PAGE_MORE));
        out += "</a>";
    }
    out += "</div>";
}

// The slash keeps pairs apart that would otherwise run together: 1 and 23 give "1/23", 12 and 3
// give "12/3". ReadPage builds one side from numbers and the other from the index's texts, so the
// two match only if the index spells its ids as plain decimals.
QString SectionKey(const QString& channelId, const QString& sectionId) {
    return channelId + QLatin1Char('/') + sectionId;
}

}  // namespace

// Padded with zeros to eight lowercase hex digits, so 0x1a2b becomes 00001a2b. ParseGoLink accepts
// that length and that case alone.
QString AddressCheck(QStringView address) {
    return QStringLiteral("%1").arg(Fnv1a(address), 8, 16, QLatin1Char('0'));
}

QString GoLink(qint64 row, QStringView address) {
    return QStringLiteral("go/%1-%2").arg(row).arg(AddressCheck(address));
}

bool ParseGoLink(QStringView text, qint64* row, QString* check) {
    const qsizetype dash = text.indexOf(QLatin1Char('-'));
    // A dash at 0 means an empty row number, which also shuts out negative ones, and -1 means no
    // dash at all. Nineteen digits are the most a qint64 can have. In "42-00001a2b" the dash is at
    // 2 and 11 - 2 - 1 leaves the 8 characters of the check.
    if (dash <= 0 || dash > 19 || text.size() - dash - 1 != 8) return false;
    // Compared with the ASCII digits directly, so digits of other scripts are refused.
    for (const QChar c : text.left(dash))
        if (c < u'0' || c > u'9') return false;
    for (const QChar c : text.mid(dash + 1))
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return false;
    // Nineteen digits can still exceed the qint64 range, and then the conversion clears ok. Both
    // outputs have been written by that time, so a caller may use them only after true.
    bool ok = false;
    *row = text.left(dash).toLongLong(&ok);
    *check = text.mid(dash + 1).toString();
    return ok;
}

// Works in two steps: first the tree of channels and sections is built, then one walk over the
// index hands the sites out to them. After false the list may hold the channels read before the
// failure and must not be shown.
bool ReadPage(const Catalogue& catalogue, const QuickFindIndex& index, int perSection,
              std::vector<PageChannel>& channels, int onlySection) {
    channels.clear();
    QList<Catalogue::Category> channelRows;
    if (!catalogue.ReadChannels(channelRows)) return false;
    QHash<QString, PageSection*> byKey;
    channels.reserve(channelRows.size());
    for (const Catalogue::Category& channel : channelRows) {
        QList<Catalogue::Category> sectionRows;
        if (!catalogue.ReadSections(channel.id, sectionRows)) return false;
        PageChannel page;
        page.name = channel.name;
        for (const Catalogue::Category& section : sectionRows) {
            if (onlySection > 0 && section.id != onlySection) continue;
            page.sections.push_back({channel.id, section.id, section.name, {}, 0});
        }
        // When one section is asked for, channels without it are dropped. For the whole page a
        // channel without sections stays, with its heading.
        if (onlySection > 0 && page.sections.empty()) continue;
        channels.push_back(std::move(page));
    }
    // The pointers are taken once all the lists are complete; adding to a section list afterwards
    // could move its elements and leave the pointers dangling.
    for (PageChannel& channel : channels)
        for (PageSection& section : channel.sections)
            byKey.insert(
                SectionKey(QString::number(section.channelId), QString::number(section.sectionId)),
                &section);
    // No section to fill is a valid result, not a failure.
    if (byKey.isEmpty()) return true;
    // Walking in the index's order gives each section its sites in that same order, with no sort
    // per section.
    for (const QuickFindIndex::Slot slot : index.Order()) {
        PageSection* section =
            byKey.value(SectionKey(index.ChannelId(slot), index.SectionId(slot)), nullptr);
        // The site belongs to a section that isn't in this result, as is usual when a single
        // section was asked for.
        if (!section) continue;
        // Until the limit is reached, total equals the number of sites stored. With perSection 20
        // the 20th site arrives at total 19 and is stored; the 21st arrives at 20 and is just
        // counted.
        if (perSection < 0 || section->total < perSection) section->sites.push_back(slot);
        ++section->total;
    }
    return true;
}

// The ids find, results and catalogue and the data-none attribute are what kScript looks up, so
// they must change together with it. The results area starts hidden and the script swaps it with
// the catalogue.
QByteArray PageHtml(const std::vector<PageChannel>& channels, const QuickFindIndex& index) {
    QByteArray out;
    out.reserve(4096 + index.Count() * 40);
    AppendHead(out, LoadResString(IDS_START_PAGE_TITLE));
    out += "<header><h1>";
    AppendEscaped(out, LoadResString(IDS_START_PAGE_TITLE));
    out +=
        "</h1><input id=\"find\" type=\"search\" autocomplete=\"off\" autofocus "
        "spellcheck=\"false\" placeholder=\"";
    AppendEscaped(out, LoadResString(IDS_START_PAGE_FIND_PLACEHOLDER));
    out += "\"></header><main id=\"results\" hidden data-none=\"";
    AppendEscaped(out, LoadResString(IDS_START_PAGE_NOTHING_FOUND));
    out += "\"></main><main id=\"catalogue\">";
    bool anySite = false;
    for (const PageChannel& channel : channels) {
        out += "<section><h2>";
        AppendEscaped(out, channel.name);
        out += "</h2><div class=\"sections\">";
        for (const PageSection& section : channel.sections) {
            AppendSection(out, section, index, true);
            anySite = anySite || section.total > 0;
        }
        out += "</div></section>";
    }
    // Sections without sites are still written, so the note depends on the totals and not on
    // whether there are channels.
    if (!anySite) {
        out += "<p class=\"note\">";
        AppendEscaped(out, LoadResString(IDS_START_PAGE_EMPTY_CATALOGUE));
        out += "</p>";
    }
    // The script looks up its elements as soon as it runs, so it has to come after them.
    out += "</main><script>";
    out += kScript;
    out += "</script></body></html>\n";
    return out;
}

QByteArray SectionHtml(const PageSection& section, const QString& channelName,
                       const QuickFindIndex& index) {
    QByteArray out;
    AppendHead(out, channelName + QStringLiteral(" · ") + section.name);
    out += "<main><p><a class=\"more\" href=\"../\">";
    AppendEscaped(out, LoadResString(IDS_START_PAGE_BACK_TO_PAGE));
    out += "</a></p><h2>";
    AppendEscaped(out, channelName);
    out += "</h2>";
    AppendSection(out, section, index, false);
    out += "</main></body></html>\n";
    // The section page lives one level down: its links climb back to the page's own level.
    out.replace("href=\"go/", "href=\"../go/");
    // Both replacements can touch markup only: a quote in a name has already become &quot;, so no
    // catalogue text can contain these patterns.
    out.replace("src=\"icon/", "src=\"../icon/");
    return out;
}

// Overlong text is cut, not refused. With 250 matches the answer lists 200 sites and still gives
// 250 as the total.
QByteArray FindJson(const QuickFindIndex& index, QStringView text) {
    const std::vector<QuickFindIndex::Slot> found = index.Find(text.left(kFindTextMax));
    QJsonArray sites;
    const std::size_t shown = std::min<std::size_t>(found.size(), kFindResults);
    for (std::size_t i = 0; i < shown; ++i) {
        const QuickFindIndex::Slot slot = found[i];
        const qint64 row = index.Id(slot);
        sites.append(QJsonObject{
            {QStringLiteral("name"), index.Name(slot).toString()},
            {QStringLiteral("address"), index.Address(slot).toString()},
            {QStringLiteral("go"), GoLink(row, index.Address(slot))},
            {QStringLiteral("icon"), QStringLiteral("icon/%1").arg(row)},
            {QStringLiteral("title"), LoadResString(IDS_START_PAGE_CLICKS).arg(index.Clicks(slot))},
        });
    }
    // The cast is needed because QJsonValue has no constructor for std::size_t and the call would
    // be ambiguous.
    return QJsonDocument(QJsonObject{{QStringLiteral("sites"), sites},
                                     {QStringLiteral("total"), qint64(found.size())}})
        .toJson(QJsonDocument::Compact);
}

// The back link climbs one level, so it reaches the start page from an address one level below it,
// such as a go/ link.
QByteArray MessageHtml(const QString& title, const QString& text) {
    QByteArray out;
    AppendHead(out, title);
    out += "<main><h2>";
    AppendEscaped(out, title);
    out += "</h2><p>";
    AppendEscaped(out, text);
    out += "</p><p><a class=\"more\" href=\"../\">";
    AppendEscaped(out, LoadResString(IDS_START_PAGE_BACK_TO_PAGE));
    out += "</a></p></main></body></html>\n";
    return out;
}

// This is SVG while SiteIconFile hands out PNG bytes, so the two need different content types when
// sent.
QByteArray GlobeSvg() {
    return QByteArrayLiteral(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 16 16\" fill=\"none\" "
        "stroke=\"#7a869a\" stroke-width=\"1.2\"><circle cx=\"8\" cy=\"8\" r=\"6.4\"/>"
        "<ellipse cx=\"8\" cy=\"8\" rx=\"2.8\" ry=\"6.4\"/><path d=\"M1.8 6h12.4M1.8 10h12.4\"/>"
        "</svg>");
}

}  // namespace startpage
