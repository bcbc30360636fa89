/*
 * Runs one table of inputs through the name, address and printing treatments of control
 * characters, and checks HasControls against the same rows. A separate check covers text of
 * several lines.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "text/OutsideText.h"

namespace {

using namespace std::literals;

struct Case {
    std::u16string_view in, name, address, printed;
};

// Passes the length explicitly, so the "nul\0end" row keeps all 7 characters instead of stopping
// at 3.
QString Text(std::u16string_view s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }

TEST(OutsideText, ControlsAreRemovedFromStoredTextsAndEscapedWhenPrinted) {
    // In names a tab or line break becomes a space, "\r\n" just one, and other controls vanish;
    // addresses lose them all. U+00A0 lies just past the last control, U+009F, and stays.
    const Case cases[] = {
        {u"百度"sv, u"百度"sv, u"百度"sv, u"百度"sv},
        {u"a\tb"sv, u"a b"sv, u"ab"sv, u"a\\x09b"sv},
        {u"a\r\nb\nc"sv, u"a b c"sv, u"abc"sv, u"a\\x0D\\x0Ab\\x0Ac"sv},
        {u"\x1b]0;title\x07x"sv, u"]0;titlex"sv, u"]0;titlex"sv, u"\\x1B]0;title\\x07x"sv},
        {u"nul\0end"sv, u"nulend"sv, u"nulend"sv, u"nul\\x00end"sv},
        {u"del\u007f c1\u0085\u009f"sv, u"del c1"sv, u"del c1"sv, u"del\\x7F c1\\x85\\x9F"sv},
        {u"http://e.com/\u00a0é"sv, u"http://e.com/\u00a0é"sv, u"http://e.com/\u00a0é"sv,
         u"http://e.com/\u00a0é"sv},
    };
    for (const Case& c : cases) {
        const QString in = Text(c.in);
        // Escaped so that a failure message does not send raw controls to the terminal.
        SCOPED_TRACE(OutsideText::EscapeControls(in).toStdString());
        EXPECT_EQ(OutsideText::CleanName(in), Text(c.name));
        EXPECT_EQ(OutsideText::CleanAddress(in), Text(c.address));
        EXPECT_EQ(OutsideText::EscapeControls(in), Text(c.printed));
        // This works because each row holding a control has a name that differs from its input.
        EXPECT_EQ(OutsideText::HasControls(in), c.in != c.name);
    }
    // A message of several lines keeps its own line breaks.
    EXPECT_EQ(OutsideText::EscapeControlsInLines(Text(u"无法读取：\n/a\x1b[2J\r\n"sv)),
              Text(u"无法读取：\n/a\\x1B[2J\\x0D\n"sv));
}

}  // namespace
