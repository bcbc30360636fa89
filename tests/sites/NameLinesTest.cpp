// Site names under their icons: two lines at most, broken between words, elided when long.
#include <gtest/gtest.h>

#include <QFontMetrics>

#include "platform/DialogTemplate.h"
#include "sites/NameLines.h"

TEST(NameLines, BreakBetweenWordsAndElideWhatDoesNotFit) {
    const QFont font = DialogFont();
    const QFontMetrics metrics(font);
    const QString ellipsis = QStringLiteral("…");
    // Room for "DuckDuckGo" and a little more, not for "DuckDuckGo Search".
    const int width = metrics.horizontalAdvance(QStringLiteral("DuckDuckGo ")) + 2;
    const struct {
        QString name;
        QStringList lines;  // a line ending in "…" is compared up to the ellipsis
    } cases[] = {
        {"新浪", {"新浪"}},
        {"DuckDuckGo", {"DuckDuckGo"}},
        {"DuckDuckGo Search", {"DuckDuckGo", "Search"}},
        {"DuckDuckGo Search Engine Privacy", {"DuckDuckGo", "Search E…"}},
        {"Supercalifragilisticexpialidocious", {"Supercalif…"}},
    };
    for (const auto& c : cases) {
        const QStringList lines = NameLines(c.name, font, width);
        ASSERT_EQ(lines.size(), c.lines.size()) << c.name.toStdString();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            EXPECT_LE(metrics.horizontalAdvance(lines[i]), width) << lines[i].toStdString();
            const QString& expected = c.lines[i];
            if (expected.endsWith(ellipsis)) {
                // Where an ellipsis falls depends on the face: the start of the line and the
                // ellipsis are what count.
                EXPECT_TRUE(lines[i].endsWith(ellipsis)) << lines[i].toStdString();
                EXPECT_TRUE(lines[i].startsWith(expected.left(4))) << lines[i].toStdString();
            } else {
                EXPECT_EQ(lines[i], expected) << c.name.toStdString();
            }
        }
    }
    // Chinese breaks between any two characters: both lines full, nothing lost.
    const QString chinese = QStringLiteral("国家图书馆数字资源门户");
    const QStringList lines = NameLines(chinese, font, metrics.horizontalAdvance(chinese) * 2 / 3);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.join(QString()), chinese);
}
