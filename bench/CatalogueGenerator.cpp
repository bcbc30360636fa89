/*
 * Builds SQLite catalogues filled with invented channels, sections and sites, and keeps them in a
 * cache folder for later runs. A request first looks for a finished file; failing that, the
 * catalogue is made under a temporary name and renamed. The counts per channel and section are
 * worked out first, then each site gets a serial number, and its name, address and clicks are
 * computed from that number alone through a fixed hash. Changing a word table, a weight, a salt or
 * the order of serials therefore changes the rows, and kGeneratorVersion must be raised or old
 * cached files will still be used.
 */
#include "bench/CatalogueGenerator.h"

#include <sqlite3.h>
#include <unistd.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <array>
#include <cstdint>
#include <memory>
#include <numeric>
#include <vector>

#include "store/CatalogueFile.h"

namespace bench {
namespace {

// splitmix64: a fixed mixing function, the same on every machine and library.
std::uint64_t Mix(std::uint64_t x) {
    // Unsigned arithmetic wraps modulo 2^64 by the language's rules, so the overflow here and in
    // the multiplications gives the same result everywhere.
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// The salt sits in the low eight bits below the serial, so serial 3 with salt 2 mixes 770. Salts
// must stay below 256 to keep the pairs distinct. Each kind of choice has its own salt; sharing
// one would tie two choices together.
std::uint64_t Hash(int serial, int salt) {
    return Mix((std::uint64_t(std::uint32_t(serial)) << 8) ^ std::uint64_t(salt));
}

template <std::size_t N>
const char* Pick(const std::array<const char*, N>& words, int serial, int salt) {
    return words[Hash(serial, salt) % N];
}

// No word below holds kSearchText; only the hit patterns add it.
constexpr std::array<const char*, 20> kTopics = {
    "新闻", "财经", "体育", "娱乐", "科技", "军事", "汽车", "房产", "游戏", "音乐",
    "影视", "教育", "旅游", "健康", "购物", "软件", "编程", "设计", "摄影", "读书"};
constexpr std::array<const char*, 5> kChannelKinds = {"资讯", "门户", "社区", "导航", "大全"};
// Sized by kSectionsPerChannel: a missing name would leave a null pointer in the array.
constexpr std::array<const char*, kSectionsPerChannel> kSectionNames = {
    "综合",     "官方站点", "论坛社区", "个人博客", "地方频道",
    "国际视野", "实用工具", "专题报道", "视频直播", "其他"};
constexpr std::array<const char*, 16> kPlaces = {"北京", "上海", "广州", "深圳", "杭州", "成都",
                                                 "武汉", "南京", "西安", "重庆", "天津", "苏州",
                                                 "长沙", "青岛", "厦门", "大连"};
constexpr std::array<const char*, 16> kWords = {"天空", "星辰", "蓝海", "飞鸟", "云端", "极客",
                                                "阳光", "未来", "东方", "长城", "金融", "数码",
                                                "时尚", "生活", "美食", "家居"};
constexpr std::array<const char*, 16> kBrands = {
    "GitHub", "Mozilla", "Python", "Ubuntu", "Debian", "Rust",  "Golang", "Apache",
    "Docker", "Kotlin",  "Wiki",   "Stack",  "Open",   "Linux", "Qt",     "Node"};
constexpr std::array<const char*, 10> kLatinWords = {"Docs",   "Hub",  "News",   "Forum", "Blog",
                                                     "Mirror", "Labs", "Weekly", "Store", "Online"};
// No word is the start of another, and that keeps addresses unique once the serial is appended.
// With both "a" and "ab" in the list, "a" + "b1" and "ab" + "1" would be the same domain.
constexpr std::array<const char*, 20> kDomains = {
    "sina",    "sohu",     "qq",    "baidu", "taobao",   "jd",   "douban",
    "zhihu",   "bilibili", "youku", "ifeng", "xinhua",   "cctv", "csdn",
    "cnblogs", "oschina",  "gitee", "hupu",  "autohome", "ctrip"};
constexpr std::array<const char*, 8> kSubdomains = {"news", "bbs",   "blog", "m",
                                                    "tech", "music", "game", "shop"};
constexpr std::array<const char*, 8> kPaths = {"index.html", "news/",  "forum/",   "list.php",
                                               "about/",     "zh-cn/", "home.htm", "portal/"};
// Sites of a channel per 1,000, by section: uneven, as real sections are.
constexpr std::array<int, kSectionsPerChannel> kSectionWeights = {160, 40,  120, 80,  150,
                                                                  60,  110, 90,  130, 60};
// SectionCounts rounds each share down and hands out the rest. A sum above 1,000 could give a
// channel more sites than it has.
static_assert(std::accumulate(kSectionWeights.begin(), kSectionWeights.end(), 0) == 1000);

QString SiteName(int serial) {
    const auto s = [&](const char* text) { return QString::fromUtf8(text); };
    // Ties the two-in-five rule below to the published rate, so neither can change alone.
    static_assert(kSearchHitsPerMille == 400);
    const bool hit = serial % 5 < 2;  // two in five, spread evenly over every section
    // Drawn apart from hit, so the same six pattern numbers serve both groups.
    const int pattern = int(Hash(serial, 1) % 6);
    const QString place = s(Pick(kPlaces, serial, 2));
    const QString topic = s(Pick(kTopics, serial, 3));
    const QString word = s(Pick(kWords, serial, 4));
    const QString brand = s(Pick(kBrands, serial, 5));
    const QString latin = s(Pick(kLatinWords, serial, 6));
    if (hit) {
        // Each of these patterns must contain kSearchText.
        switch (pattern) {
            case 0:
                return place + topic + "网";
            case 1:
                return word + "网";
            case 2:
                return word + topic + "网络";
            case 3:
                return "中国" + topic + "网";
            case 4:
                return brand + "中文网";
            default:
                return topic + "之家网";
        }
    }
    // None of these may contain kSearchText, or the count of search hits would be wrong.
    switch (pattern) {
        case 0:
            return place + topic + "在线";
        case 1:
            return word + topic;
        case 2:
            return topic + word + "论坛";
        case 3:
            return brand + " " + latin;
        case 4:
            return brand + "中文社区";
        default:
            return place + word + "频道";
    }
}

// The cube of u, scaled back to below 1,000: u = 500 gives 250, then 125, and u = 999 gives 997.
// Anything under 100 rounds to 0, so more than a quarter of the sites have no clicks. About one in
// a hundred of the others gains 5,000 to 14,990 more. Dividing between the multiplications keeps
// the products within int.
int Clicks(int serial) {
    const std::uint64_t h = Hash(serial, 7);
    if (h % 4 == 0) return 0;  // never opened
    const int u = int((h >> 8) % 1000);
    int clicks = u * u / 1000 * u / 1000;               // mostly low, a long tail
    if ((h >> 20) % 100 == 0) clicks += 5000 + u * 10;  // a favourite
    return clicks;
}

struct Site {
    int channel;  // positions, 0-based
    int section;
    int serial;
};

// The first total % parts entries take one extra: 2,500 over 3 gives 834, 833, 833. parts must be
// at least 1, which ShapeFor ensures for channels.
std::vector<int> Split(int total, int parts) {
    std::vector<int> counts(parts, total / parts);
    for (int i = 0; i < total % parts; ++i) ++counts[i];
    return counts;
}

std::vector<int> SectionCounts(int channelSites) {
    std::vector<int> counts(kSectionsPerChannel);
    int given = 0;
    for (int s = 0; s < kSectionsPerChannel; ++s) {
        // For 834 sites the rounded shares add up to 831, and the loop below gives one more to
        // each of the first three sections, so the first ends with 134.
        counts[s] = channelSites * kSectionWeights[s] / 1000;
        given += counts[s];
    }
    for (int s = 0; given < channelSites; s = (s + 1) % kSectionsPerChannel, ++given) ++counts[s];
    return counts;
}

// Closing also rolls back an open transaction, so an early return leaves no partial rows.
struct Db {
    sqlite3* handle = nullptr;
    ~Db() { sqlite3_close_v2(handle); }
};

struct Stmt {
    sqlite3_stmt* handle = nullptr;
    ~Stmt() { sqlite3_finalize(handle); }
};

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void BindText(sqlite3_stmt* stmt, int index, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes; utf8 is gone when this function returns,
    // before the statement is stepped.
    sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Readies the statement for its next row. Clearing the bindings means a parameter left unset
// becomes NULL and does not repeat the previous row's value.
bool StepReset(sqlite3_stmt* stmt) {
    const bool done = sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return done;
}

}  // namespace

CatalogueShape ShapeFor(int sites) {
    CatalogueShape shape;
    shape.sites = sites < 0 ? 0 : sites;
    // Rounds to the nearest thousand: 1,499 sites make one channel, 1,500 make two. Without the
    // first case, fewer than 500 would give none. Even zero sites get one channel with its ten
    // empty sections.
    shape.channels = shape.sites < 1000 ? 1 : (shape.sites + 500) / 1000;
    shape.sections = shape.channels * kSectionsPerChannel;
    return shape;
}

int FirstSectionSites(int sites) {
    const CatalogueShape shape = ShapeFor(sites);
    // Uses the same split as MakeCatalogue, so the answer matches the rows: 160 for 10,000 sites.
    return SectionCounts(Split(shape.sites, shape.channels)[0])[0];
}

QString SiteAddress(int serial) {
    // The serial is written in base 36, so 35 ends in "z" and 36 in "10".
    const QString domain =
        QString::fromUtf8(Pick(kDomains, serial, 8)) + QString::number(serial, 36);
    switch (Hash(serial, 9) % 5) {
        case 0:
            return "http://www." + domain + ".com/";
        case 1:
            return "https://" + domain + ".cn/" + Pick(kPaths, serial, 10);
        case 2:
            return "http://" + QString::fromUtf8(Pick(kSubdomains, serial, 11)) + "." + domain +
                   ".com.cn/";
        case 3:
            return "https://www." + domain + ".net/" + Pick(kPaths, serial, 10);
        default:
            return "www." + domain + ".org";  // typed without a scheme
    }
}

// A failure after the file is created leaves it at path without rows; removing it is up to the
// caller.
bool MakeCatalogue(const QString& path, const QString& schemaSql, int sites, QString* error) {
    const auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (schemaSql.isEmpty()) return fail(QStringLiteral("the schema is empty"));
    if (const CatalogueResult made = CreateCatalogueFile(path, schemaSql, QString()); !made)
        return fail(made.Text());

    const CatalogueShape shape = ShapeFor(sites);
    std::vector<Site> rows;
    rows.reserve(shape.sites);
    // Serials are dealt out before the shuffle, channel by channel and section by section. With
    // 1,000 sites per channel, the first section gets 0 to 159 and the second 160 to 199, whatever
    // the catalogue's size.
    int serial = 0;
    const std::vector<int> perChannel = Split(shape.sites, shape.channels);
    for (int c = 0; c < shape.channels; ++c) {
        const std::vector<int> perSection = SectionCounts(perChannel[c]);
        for (int s = 0; s < kSectionsPerChannel; ++s)
            for (int k = 0; k < perSection[s]; ++k) rows.push_back({c, s, serial++});
    }
    // Fisher-Yates with the fixed mixer: the same order on every run.
    for (std::size_t i = rows.size(); i > 1; --i) std::swap(rows[i - 1], rows[Mix(i) % i]);

    Db db;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db.handle, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK)
        return fail(QString::fromUtf8(sqlite3_errmsg(db.handle)));
    // Declared after db, so they are finalized before the connection closes.
    Stmt channel, section, site;
    const auto prepare = [&](const char* sql, Stmt& stmt) {
        return sqlite3_prepare_v2(db.handle, sql, -1, &stmt.handle, nullptr) == SQLITE_OK;
    };
    if (!Exec(db.handle, "BEGIN") ||
        !prepare("INSERT INTO \"一级类\" (\"类名\") VALUES (?)", channel) ||
        !prepare("INSERT INTO \"二级类\" (\"类名\", \"一级ID\") VALUES (?, ?)", section) ||
        !prepare("INSERT INTO \"网址大全\" (\"一级ID\", \"二级ID\", \"网站名称\", \"网址\", "
                 "\"点击率\") VALUES (?, ?, ?, ?, ?)",
                 site))
        return fail(QString::fromUtf8(sqlite3_errmsg(db.handle)));

    std::vector<QString> channelIds(shape.channels);
    std::vector<QString> sectionIds(shape.sections);
    for (int c = 0; c < shape.channels; ++c) {
        // Channel 0 is 新闻资讯 and channel 20 is 新闻门户. The 100 pairs are used up at channel 100,
        // which becomes 新闻资讯2.
        QString name =
            QString::fromUtf8(kTopics[c % kTopics.size()]) +
            QString::fromUtf8(kChannelKinds[(c / kTopics.size()) % kChannelKinds.size()]);
        if (c >= int(kTopics.size() * kChannelKinds.size()))
            name += QString::number(c / (kTopics.size() * kChannelKinds.size()) + 1);
        BindText(channel.handle, 1, name);
        if (!StepReset(channel.handle)) return fail(QString::fromUtf8(sqlite3_errmsg(db.handle)));
        // Read straight after the insert, because the next insert on this connection replaces it.
        channelIds[c] = QString::number(sqlite3_last_insert_rowid(db.handle));
        for (int s = 0; s < kSectionsPerChannel; ++s) {
            BindText(section.handle, 1, QString::fromUtf8(kSectionNames[s]));
            BindText(section.handle, 2, channelIds[c]);
            if (!StepReset(section.handle))
                return fail(QString::fromUtf8(sqlite3_errmsg(db.handle)));
            // Sections lie in one flat array: section 4 of channel 3 is at 34. The site loop uses
            // the same formula.
            sectionIds[c * kSectionsPerChannel + s] =
                QString::number(sqlite3_last_insert_rowid(db.handle));
        }
    }
    for (const Site& row : rows) {
        BindText(site.handle, 1, channelIds[row.channel]);
        BindText(site.handle, 2, sectionIds[row.channel * kSectionsPerChannel + row.section]);
        BindText(site.handle, 3, SiteName(row.serial));
        BindText(site.handle, 4, SiteAddress(row.serial));
        BindText(site.handle, 5, QString::number(Clicks(row.serial)));  // as the program writes
        if (!StepReset(site.handle)) return fail(QString::fromUtf8(sqlite3_errmsg(db.handle)));
    }
    if (!Exec(db.handle, "COMMIT")) return fail(QString::fromUtf8(sqlite3_errmsg(db.handle)));
    return true;
}

QString CachedCatalogue(int sites, const QString& schemaSql, QString* error) {
    QString folder = qEnvironmentVariable("LINVEX_BENCH_CACHE");
    if (folder.isEmpty()) folder = QStringLiteral(LINVEX_BENCH_CACHE_DIR);
    if (!QDir().mkpath(folder)) {
        if (error) *error = QStringLiteral("cannot make the cache folder %1").arg(folder);
        return QString();
    }
    // Part of the file name, so a changed schema leads to a new catalogue.
    const QByteArray schemaHash =
        QCryptographicHash::hash(schemaSql.toUtf8(), QCryptographicHash::Sha256).toHex().left(12);
    const QString path = QDir(folder).filePath(QStringLiteral("sites-%1-g%2-%3.mdb")
                                                   .arg(sites)
                                                   .arg(kGeneratorVersion)
                                                   .arg(QString::fromLatin1(schemaHash)));
    // Taken on its existence alone, which is why a file may get this name only when complete.
    if (QFile::exists(path)) return path;
    // The process id keeps two runs from writing to the same file, and staying in the same folder
    // makes the final step a plain rename.
    const QString part = path + QStringLiteral(".part-%1").arg(::getpid());
    QFile::remove(part);
    // QFile::rename does not replace an existing file, so it also fails when another run finished
    // first. The path is then still returned although error holds a text: callers must judge by
    // the path. The rename message is set only if error is empty, so it should be passed in empty.
    if (!MakeCatalogue(part, schemaSql, sites, error) || !QFile::rename(part, path)) {
        QFile::remove(part);
        if (error && error->isEmpty()) *error = QStringLiteral("cannot put %1 in place").arg(path);
        // Another run may have put the same catalogue there meanwhile.
        return QFile::exists(path) ? path : QString();
    }
    return path;
}

}  // namespace bench
