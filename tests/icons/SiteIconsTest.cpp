// The site icon cache: what it takes, how it keeps it, and that a bad cache only means globes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "icons/SiteIcons.h"
#include "model/BookmarkTree.h"
#include "tests/support/Files.h"
#include "tests/support/Fixtures.h"

namespace {

// A picture of one flat colour keeps that colour however it is scaled, so one pixel of a finished
// icon tells which source image it came from.
QImage Square(int side, QColor colour) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The format name selects Qt's writer for it. When no writer is available, save() fails and the
// expectation prints the format, but the test goes on with whatever bytes were written.
QByteArray Encode(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

// The fixed seed gives the same picture in each run. Random pixels hardly compress: a side of 180
// holds 180 * 180 * 4 = 129600 bytes of pixel data, so the PNG passes the byte limit while its
// side stays well below the limit of 256 pixels.
QByteArray Noise(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) image.setPixel(x, y, random.generate());
    }
    return Encode(image, "PNG");
}

// The text starts at x = 4, near the left edge, and the tests expect the middle pixel to show the
// green of the rectangle.
const QByteArray kSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64' viewBox='0 0 64 64'>"
    "<rect width='64' height='64' fill='#00ff00'/><text x='4' y='40'>Hi</text></svg>";

// An ICO file of PNG images (side, bytes), as browsers and sites write them.
QByteArray Ico(const std::vector<std::pair<int, QByteArray>>& images) {
    // An ICO file is a header of 6 bytes, one entry of 16 bytes for each image, then the images
    // themselves. The parts are appended strictly in that order, because the entries hold offsets
    // counted from the start of the file.
    QByteArray ico;
    // Numbers are stored low byte first: 32 becomes the bytes 32 and 0.
    auto put16 = [&](int v) { ico.append(char(v & 0xff)).append(char((v >> 8) & 0xff)); };
    // The low half goes out before the high half, which keeps the same byte order over four bytes.
    auto put32 = [&](qint64 v) { put16(int(v & 0xffff)), put16(int((v >> 16) & 0xffff)); };
    put16(0);
    put16(1);
    put16(int(images.size()));
    // The first image begins right after the last entry: with three images at 6 + 3 * 16 = 54. The
    // loop then moves the offset on by the length of each image.
    qint64 offset = 6 + 16 * qint64(images.size());
    for (const auto& [side, bytes] : images) {
        // Width and height have one byte each. A side of 256 would become 0 here, which is how the
        // format writes 256.
        ico.append(char(side & 0xff)).append(char(side & 0xff)).append('\0').append('\0');
        put16(1);
        put16(32);
        put32(bytes.size());
        put32(offset);
        offset += bytes.size();
    }
    // The images must follow in the order of their entries, or the offsets written above would
    // point at the wrong ones.
    for (const auto& image : images) ico.append(image.second);
    return ico;
}

// The colour in the middle of the icon as the cache keeps it.
QColor Middle(const QByteArray& png) {
    // Empty or unreadable bytes give a null image, whose size fails the expectation below. A
    // refused icon therefore shows up here as a failure and not as some colour.
    const QImage image = QImage::fromData(png, "PNG");
    EXPECT_EQ(image.size(), QSize(SiteIcons::kIconSize, SiteIcons::kIconSize));
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// The mask drops the file type and keeps the permission bits. A path that cannot be read gives 0,
// which matches none of the modes the tests expect.
mode_t ModeOf(const QString& path) {
    struct stat st {};
    return stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

}  // namespace

// Each case goes through Normalize() alone, without a cache file. A valid colour in the table
// means the bytes must be taken and show that colour in the middle; an invalid one means the
// result must be empty.
TEST(SiteIcons, TakesPngIcoAndSvgWithinTheLimitsAndNothingElse) {
    QImage tall(16, 48, QImage::Format_ARGB32);
    tall.fill(Qt::blue);
    struct Case {
        const char* what;
        QByteArray bytes;
        QColor middle;  // invalid: not taken
    };
    const std::vector<Case> cases = {
        {"PNG", Encode(Square(16, Qt::red), "PNG"), Qt::red},
        {"PNG taller than wide", Encode(tall, "PNG"), Qt::blue},
        {"ICO", Encode(Square(48, Qt::yellow), "ICO"), Qt::yellow},
        {"SVG", kSvg, QColor(0, 255, 0)},
        {"PNG of 256 pixels", Encode(Square(256, Qt::cyan), "PNG"), Qt::cyan},
        {"PNG of 257 pixels", Encode(Square(257, Qt::cyan), "PNG"), QColor()},
        {"more than 64 KB", Noise(180), QColor()},
        {"BMP", Encode(Square(16, Qt::red), "BMP"), QColor()},
        {"JPEG", Encode(Square(16, Qt::red), "JPEG"), QColor()},
        {"a web page", "<!DOCTYPE html><html><body>no icon</body></html>", QColor()},
        {"a cut-off PNG", Encode(Square(16, Qt::red), "PNG").left(40), QColor()},
        {"nothing", QByteArray(), QColor()},
    };
    // Index 6 is the noise picture, so a case inserted before it must move this index too. Without
    // this check the case could be refused for some other reason, or the noise could shrink below
    // the limit unnoticed.
    ASSERT_GT(cases[6].bytes.size(), SiteIcons::kMaxBytes);
    for (const Case& c : cases) {
        const QByteArray png = SiteIcons::Normalize(c.bytes);
        if (c.middle.isValid()) {
            EXPECT_EQ(Middle(png), c.middle) << c.what;
        } else {
            EXPECT_TRUE(png.isEmpty()) << c.what;
        }
    }
}

TEST(SiteIcons, AnIcoGivesItsImageNearestTheListsSize) {
    // The smallest image of at least 32 pixels, else the largest; never one beyond 256.
    const QByteArray red16 = Encode(Square(16, Qt::red), "PNG");
    const QByteArray green64 = Encode(Square(64, Qt::green), "PNG");
    const QByteArray blue128 = Encode(Square(128, Qt::blue), "PNG");
    const QByteArray yellow24 = Encode(Square(24, Qt::yellow), "PNG");
    // 16 is too small, and of 64 and 128 the smaller one wins although 128 stands before it in the
    // file, so the choice does not follow the order of the entries.
    EXPECT_EQ(Middle(SiteIcons::Normalize(Ico({{16, red16}, {128, blue128}, {64, green64}}))),
              QColor(Qt::green));
    // Neither image reaches 32 pixels, so the larger one, 24, is taken.
    EXPECT_EQ(Middle(SiteIcons::Normalize(Ico({{24, yellow24}, {16, red16}}))), QColor(Qt::yellow));
    EXPECT_TRUE(SiteIcons::Normalize(Encode(Square(300, Qt::red), "ICO")).isEmpty());
}

TEST(SiteIcons, KeptAcrossRunsAndFoundForEveryAddressOfTheHost) {
    QTemporaryDir dir;
    const QString path = dir.filePath("cache/Velqora/SiteIcons.sqlite");
    {
        // The block ends this cache before the next one opens the same path, so what the second
        // one knows must have come from the file.
        SiteIcons icons(path);
        EXPECT_TRUE(icons.Store({"example.com"}, Encode(Square(16, Qt::red), "PNG")));
        EXPECT_FALSE(icons.Store({"bad.example"}, "not an icon"));
    }
    // Which sites the user keeps is the user's alone.
    EXPECT_EQ(ModeOf(path), 0600);
    // Neither folder exists beforehand, so both modes come from the cache creating them.
    EXPECT_EQ(ModeOf(dir.filePath("cache/Velqora")), 0700);
    EXPECT_EQ(ModeOf(dir.filePath("cache")), 0700);
    SiteIcons again(path);
    EXPECT_TRUE(again.Knows("example.com"));
    EXPECT_FALSE(again.Knows("bad.example"));
    for (const char* address : {"http://example.com/", "example.com/deep/page",
                                "https://EXAMPLE.com", "http://www.example.com"}) {
        EXPECT_FALSE(again.IconFor(address).isNull()) << address;
    }
    EXPECT_TRUE(again.IconFor("http://example.net/").isNull());
    EXPECT_TRUE(again.IconFor("").isNull());
}

TEST(SiteIcons, AnIconFromAFileIsItsPagesAndItsHostsOnlyWhileTheHostHasNone) {
    QTemporaryDir dir;
    const QString path = dir.filePath("cache/Velqora/SiteIcons.sqlite");
    const QByteArray red = Encode(Square(16, Qt::red), "PNG");
    // At 8 pixels this one is smaller than the size at which the test looks at it.
    const QByteArray blue = Encode(Square(8, Qt::blue), "PNG");
    {
        SiteIcons icons(path);
        // The icon a live page gave its host (a link check), as for the delivered sites.
        ASSERT_TRUE(icons.Store({"www.baidu.com"}, red));
        // Six pairs go in and four count: the script address has no page to belong to, and the
        // last icon's bytes are no image. The first address is stored with capitals and a
        // fragment, yet is looked up below in lower case and without the fragment.
        EXPECT_EQ(icons.StoreForAddresses({{"HTTPS://Docs.Example.org/a?b#top", kSvg},
                                           {"docs.example.org/other", blue},
                                           {"https://baidu.com/s?wd=x", blue},
                                           {"https://www.baidu.com/more", blue},
                                           {"javascript:alert(1)", kSvg},
                                           {"https://broken.example/", "GIF89a..."}}),
                  4);
    }
    SiteIcons again(path);
    // An address without an icon gives an invalid colour, so the table can state that case like
    // the others. Pixel 16, 16 is the middle of the 32 pixel picture.
    auto middle = [&again](const char* address) {
        const QIcon icon = again.IconFor(address);
        return icon.isNull() ? QColor() : icon.pixmap(32).toImage().pixelColor(16, 16);
    };
    const std::pair<const char*, QColor> cases[] = {
        // Each page shows its own icon.
        {"https://docs.example.org/a?b", QColor(0, 255, 0)},
        {"http://docs.example.org/other/", Qt::blue},
        {"https://baidu.com/s?wd=x", Qt::blue},
        {"https://www.baidu.com/more", Qt::blue},
        // A host without an icon took its first page's; one with an icon (or whose www.
        // twin has one) kept it for every other site.
        {"https://docs.example.org/", QColor(0, 255, 0)},
        {"https://www.baidu.com/", Qt::red},
        {"https://baidu.com/", Qt::red},
        {"https://broken.example/", QColor()},
    };
    for (const auto& [address, colour] : cases) EXPECT_EQ(middle(address), colour) << address;
}

TEST(SiteIcons, AMissingOrDamagedCacheMeansGlobesAndIsStartedAfresh) {
    QTemporaryDir dir;
    const QString path = dir.filePath("SiteIcons.sqlite");
    {
        // Only a look-up happens in this block; the file must still be absent after it.
        SiteIcons missing(path);
        EXPECT_TRUE(missing.IconFor("http://example.com/").isNull());
        EXPECT_FALSE(QFile::exists(path));  // looking up never makes the file
    }
    struct Damage {
        const char* what;
        QByteArray bytes;
    };
    TempCatalogue catalogue;  // a SQLite file, but no icon cache
    QFile catalogueFile(catalogue.Path());
    ASSERT_TRUE(catalogueFile.open(QIODevice::ReadOnly));
    const QByteArray catalogueBytes = catalogueFile.readAll();
    QByteArray truncated;
    {
        // A real cache is made, read back and cut, then removed so that the loop starts without
        // it.
        SiteIcons good(path);
        good.Store({"example.com"}, Encode(Square(16, Qt::red), "PNG"));
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        truncated = file.readAll();
        // The extra 100 bytes keep the whole SQLite file header, so the file still looks like a
        // database but lacks part of its pages. A cache of 12288 bytes would be cut to 6244.
        truncated.truncate(truncated.size() / 2 + 100);
        QFile::remove(path);
    }
    for (const Damage& damage : {Damage{"text", "this is no database"},
                                 Damage{"another program's database", catalogueBytes},
                                 Damage{"a cut-off cache", truncated}}) {
        // From the second round on, the path holds the cache that the round before rebuilt;
        // truncating replaces it with the next damage.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damage.bytes);
        // QFile buffers its writes, so the bytes must be flushed by closing before the cache opens
        // the path.
        file.close();
        SiteIcons damaged(path);
        EXPECT_TRUE(damaged.IconFor("http://example.com/").isNull()) << damage.what;
        // The look-up above may only find nothing; storing an icon is what has to work again on
        // the damaged path.
        EXPECT_TRUE(damaged.Store({"example.org"}, Encode(Square(16, Qt::red), "PNG")));
        // A second cache on the same path reads what the first one wrote, so an icon held only in
        // memory would not pass.
        SiteIcons fresh(path);
        EXPECT_TRUE(fresh.Knows("example.org")) << damage.what;
        // In the first round QFile created this file with the mode that the umask gives, not with
        // the cache's own.
        EXPECT_EQ(ModeOf(path), 0600) << damage.what;
    }
}

TEST(SiteIcons, AnImportedTreeFillsTheProgramsCacheAndLeavesTheCatalogueAlone) {
    TempCatalogue catalogue;
    const QByteArray before = FileHash(catalogue.Path());
    bookmarks::BookmarkTree tree;
    tree.root.links.push_back(
        {"Red", "https://red.example/", std::nullopt, Encode(Square(16, Qt::red), "PNG")});
    bookmarks::Folder folder;
    folder.links.push_back(
        {"Blue", "http://blue.example/x", 3, Encode(Square(16, Qt::blue), "ICO")});
    folder.links.push_back({"Plain", "http://plain.example/", std::nullopt, QByteArray()});
    folder.links.push_back({"Broken", "http://broken.example/", std::nullopt, "GIF89a..."});
    tree.root.folders.push_back(folder);

    // Of four links, one has no icon and one has bytes that are no image. The two that count lie
    // in the root and in a folder, so the whole tree has to be walked.
    EXPECT_EQ(icons::StoreBookmarkIcons(tree), 2);
    SiteIcons& cache = SiteIcons::Instance();
    // This cache is shared by the whole process and not made on a temporary path here, so the
    // environment has to point XDG_CACHE_HOME at a folder for tests.
    EXPECT_TRUE(cache.Path().startsWith(qEnvironmentVariable("XDG_CACHE_HOME") + "/Velqora/"));
    EXPECT_TRUE(QFile::exists(cache.Path()));
    EXPECT_FALSE(cache.IconFor("https://red.example/").isNull());
    // The icon came with the page /x; its host had none, so the front page shows it as well.
    EXPECT_FALSE(cache.IconFor("http://blue.example/").isNull());
    EXPECT_TRUE(cache.IconFor("http://plain.example/").isNull());
    EXPECT_TRUE(cache.IconFor("http://broken.example/").isNull());
    EXPECT_EQ(FileHash(catalogue.Path()), before);
}
