#include "TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

#include "CodePage.h"
#include "MarkedText.h"

namespace {

using Platform::MarkedText;

struct Decoded {
    MarkedText result;
    std::string utf8;
    size_t line;
    size_t column;
};

Decoded Decode(const std::string& bytes) {
    std::u16string text;
    Platform::TextBreak where;
    const MarkedText result = Platform::DecodeMarkedText(bytes, text, &where);
    return {result, CodePage::Utf16ToUtf8(text), where.line, where.column};
}

}  // namespace

// After a UTF-8 mark, bytes that were not UTF-8 were taken as 1251 for XML and the options file
// while CSV refused them. One rule now: the mark's word stands, and the text stops where it stops
// decoding, with its line and character.
TEST(TextEncoding, Utf8MarkOverBytesThatAreNotUtf8WasReadAs1251) {
    const std::string da = "\xD0\x94\xD0\xB0";  // "Да" in UTF-8
    // clang-format off
    const struct { const char* what; std::string bytes; MarkedText result; std::string utf8; size_t line, column; } cases[] = {
        {"no mark",                 "a\xC4\xE0",                             MarkedText::Unmarked,  "",                 0, 0},
        {"utf-8",                   "\xEF\xBB\xBF" "a\r\n" + da,             MarkedText::Converted, "a\r\n" + da,       0, 0},
        {"utf-8 mark only",         "\xEF\xBB\xBF",                          MarkedText::Converted, "",                 0, 0},
        {"1251 after a utf-8 mark", "\xEF\xBB\xBF" "a\r\n" + da + "\xC4\xE0", MarkedText::Broken,   "a\r\n" + da,       2, 3},
        {"utf-8 cut at the end",    "\xEF\xBB\xBF" "ab\xD0",                 MarkedText::Broken,    "ab",               1, 3},
        {"utf-16 little-endian",    QorTest::MarkedUtf16(u"a\n\u0414\u0430"), MarkedText::Converted, "a\n" + da,        0, 0},
        {"utf-16 big-endian",       QorTest::MarkedUtf16(u"a\n\u0414", true), MarkedText::Converted, "a\n\xD0\x94",     0, 0},
        {"utf-16 cut in half",      QorTest::MarkedUtf16(u"a\n\u0414") + "x", MarkedText::Broken,    "a\n\xD0\x94",     2, 2},
        {"a pair is one character", QorTest::MarkedUtf16(u"\U0001F600b", true) + "x",
                                                                             MarkedText::Broken,    "\xF0\x9F\x98\x80" "b", 1, 3},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Decoded decoded = Decode(c.bytes);
        EXPECT_EQ(decoded.result, c.result);
        EXPECT_EQ(decoded.utf8, c.utf8);
        EXPECT_EQ(decoded.line, c.line);
        EXPECT_EQ(decoded.column, c.column);

        // The UTF-8 form follows the same rule.
        std::string utf8 = "stale";
        Platform::TextBreak where;
        EXPECT_EQ(Platform::MarkedTextAsUtf8(c.bytes, utf8, &where), c.result);
        EXPECT_EQ(utf8, c.utf8);
        EXPECT_EQ(where.line, c.line);
    }
}

TEST(TextEncoding, ValidUtf8LengthStopsAtTheFirstFault) {
    // clang-format off
    const struct { std::string text; size_t length; } cases[] = {
        {"",                       0},
        {"abc",                    3},
        {"\xD0\x94\xD0\xB0",       4},
        {"a\xC4\xE0",              1},
        {"\xD0\x94\xD0",           2},  // cut in the middle of a character
        {"\xED\xA0\x80",           0},  // a surrogate
        {"\xC0\xAF",               0},  // overlong
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(CodePage::ValidUtf8Length(c.text), c.length) << c.text;
        EXPECT_EQ(CodePage::IsValidUtf8(c.text), c.length == c.text.size()) << c.text;
    }
}

// Text read block by block decodes as it does whole, wherever the blocks split its characters:
// every cut into three pieces of each text gives the same text and the same verdict.
TEST(TextEncoding, TextInPiecesDecodesAsWhole) {
    // clang-format off
    const std::string texts[] = {
        "\xEF\xBB\xBF" "a\xD0\x94\xE2\x82\xAC\xF0\x9F\x98\x80z",  // 2-, 3- and 4-byte characters
        "\xEF\xBB\xBF" "a\xD0\x94\xC4\xE0",                       // 1251 after the mark
        "\xEF\xBB\xBF" "a\xC0\xAF" "b",                           // overlong
        "\xEF\xBB\xBF" "a\xED\xA0\x80" "b",                       // a surrogate
        "\xEF\xBB\xBF" "a\xE2\x82" "b",                           // a sequence cut short inside
        "\xEF\xBB\xBF" "a\xF0\x9F\x98",                           // and at the end
        QorTest::MarkedUtf16(u"a\u0414\U0001F600z"),
        QorTest::MarkedUtf16(u"a\u0414\U0001F600z", true),
        QorTest::MarkedUtf16(u"a\u0414") + "x",
    };
    // clang-format on
    for (const std::string& bytes : texts) {
        SCOPED_TRACE(bytes);
        std::u16string whole;
        const bool wholeDecodes = Platform::DecodeMarkedText(bytes, whole) == MarkedText::Converted;
        size_t markLength = 0;
        const Platform::ByteOrderMark mark = Platform::FindByteOrderMark(bytes, &markLength);
        const std::string_view body = std::string_view(bytes).substr(markLength);
        for (size_t first = 0; first <= body.size(); ++first) {
            for (size_t second = first; second <= body.size(); ++second) {
                Platform::MarkedTextDecoder decoder(mark);
                std::u16string text;
                const bool decodes = decoder.Add(body.substr(0, first), text) &&
                                     decoder.Add(body.substr(first, second - first), text) &&
                                     decoder.Add(body.substr(second), text) && decoder.Finish();
                EXPECT_EQ(decodes, wholeDecodes) << first << " " << second;
                EXPECT_EQ(text, whole) << first << " " << second;
            }
        }
    }
}
