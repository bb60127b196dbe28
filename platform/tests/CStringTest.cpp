/*
 * Checks CString and the CodePage conversions on 1251 text: case mapping and comparison of
 * Cyrillic, searching, trimming, clamped extraction, editing, tokenizing and formatting. An index
 * outside the text must raise CInvalidArgException as a framework pointer exception. Formatting
 * must keep a decimal point under a Russian locale. CodePage must round-trip the nonzero bytes
 * through UTF-8 and UTF-16 and turn what 1251 cannot hold into '?'.
 */
#include "CString.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>

#include "CException.h"
#include "CodePage.h"
#include "LocaleGuard.h"

// Sources are UTF-8 and compiled to code page 1251: every Cyrillic literal here is 1251 bytes.

TEST(CString, CyrillicLiteralsAreCp1251Bytes) {
    CString s("Ёж");
    // One byte per Cyrillic letter, so two letters give length 2.
    ASSERT_EQ(s.GetLength(), 2);
    EXPECT_EQ((unsigned char)s[0], 0xA8);
    EXPECT_EQ((unsigned char)s[1], 0xE6);
    EXPECT_EQ(CodePage::Cp1251ToUtf8(s.str()), "\xD0\x81\xD0\xB6");
}

TEST(CString, CaseMappingUsesCp1251Table) {
    struct Case {
        const char* in;
        const char* upper;
        const char* lower;
    } cases[] = {
        {"Привет, мир!", "ПРИВЕТ, МИР!", "привет, мир!"},
        {"ёлка Ёж", "ЁЛКА ЁЖ", "ёлка ёж"},
        {"Їжак і ґанок є", "ЇЖАК І ҐАНОК Є", "їжак і ґанок є"},
        {"abcXYZ 123 №", "ABCXYZ 123 №", "abcxyz 123 №"},
    };
    for (const auto& c : cases) {
        // Separate copies for each direction, since MakeUpper and MakeLower change the string in
        // place and return it.
        CString u(c.in), l(c.in);
        EXPECT_EQ(u.MakeUpper(), c.upper) << c.in;
        EXPECT_EQ(l.MakeLower(), c.lower) << c.in;
    }
}

TEST(CString, CompareIsByteOrderAndNoCaseFoldsCyrillic) {
    EXPECT_EQ(CString("абв").Compare("абв"), 0);
    EXPECT_LT(CString("абв").Compare("абг"), 0);
    EXPECT_GT(CString("я").Compare("z"), 0);  // bytes compare unsigned: 0xFF > 'z'
    // In unsigned byte order each capital here comes before its lower-case form.
    EXPECT_LT(CString("Я").Compare("я"), 0);
    EXPECT_EQ(CString("ПрИвЕт Ёж").CompareNoCase("привет ёж"), 0);
    EXPECT_LT(CString("абв").CompareNoCase("АБГ"), 0);
    EXPECT_TRUE(CString("мир") == "мир");
    EXPECT_TRUE(CString("мир") != CString("Мир"));
}

TEST(CString, FindFamilyOnCyrillic) {
    CString s("Ошибка загрузки; повтор загрузки");
    // Positions count bytes, one per letter: 'Ошибка ' is 7 bytes, so the first 'з' is at 7.
    EXPECT_EQ(s.Find('з'), 7);
    EXPECT_EQ(s.Find("загрузки"), 7);
    // Searching from 8 skips the first match; 'Ошибка загрузки; повтор ' is 24 bytes, so the
    // second match is at 24.
    EXPECT_EQ(s.Find("загрузки", 8), 24);
    EXPECT_EQ(s.Find("нет"), -1);
    // A start past the end returns -1 rather than failing.
    EXPECT_EQ(s.Find('О', 100), -1);
    EXPECT_EQ(s.ReverseFind('з'), 29);
    EXPECT_EQ(s.FindOneOf(";,"), 15);
    EXPECT_EQ(s.FindOneOf("xyz"), -1);
    EXPECT_EQ(s.Find(""), 0);
}

TEST(CString, TrimFamily) {
    CString a(" \t Ёлка \r\n");
    EXPECT_EQ(a.Trim(), "Ёлка");
    CString b("--да--");
    // TrimLeft and TrimRight work in place on b, so the second call sees the result of the first.
    EXPECT_EQ(b.TrimLeft('-'), "да--");
    EXPECT_EQ(b.TrimRight("-"), "да");
    CString c("xyДаyx");
    EXPECT_EQ(c.Trim("xy"), "Да");
    CString d("   ");
    EXPECT_EQ(d.Trim(), "");
}

TEST(CString, ExtractionClampsLikeTheFramework) {
    CString s("Привет");
    EXPECT_EQ(s.Left(3), "При");
    EXPECT_EQ(s.Left(-1), "");
    EXPECT_EQ(s.Left(99), "Привет");
    EXPECT_EQ(s.Right(2), "ет");
    EXPECT_EQ(s.Right(99), "Привет");
    EXPECT_EQ(s.Mid(2), "ивет");
    EXPECT_EQ(s.Mid(2, 2), "ив");
    // A negative start moves to 0 without shortening the count, so Mid(-3, 2) still takes two
    // letters.
    EXPECT_EQ(s.Mid(-3, 2), "Пр");
    EXPECT_EQ(s.Mid(4, 99), "ет");
    EXPECT_EQ(s.Mid(10), "");
    EXPECT_EQ(s.Mid(10, 2), "");
    EXPECT_EQ(CString("123abc").SpanIncluding("0123456789"), "123");
    EXPECT_EQ(CString("abc;def").SpanExcluding(";"), "abc");
}

TEST(CString, EditingOperations) {
    CString s("а-б-в");
    EXPECT_EQ(s.Replace('-', '+'), 2);
    EXPECT_EQ(s, "а+б+в");
    EXPECT_EQ(s.Replace("+", "::"), 2);
    EXPECT_EQ(s, "а::б::в");
    // An empty search string replaces nothing and returns 0.
    EXPECT_EQ(s.Replace("", "x"), 0);
    EXPECT_EQ(s.Remove(':'), 4);
    EXPECT_EQ(s, "абв");
    // Insert returns the new length, and an index past the end appends, as Insert(99) shows.
    EXPECT_EQ(s.Insert(1, "ЖЖ"), 5);
    EXPECT_EQ(s, "аЖЖбв");
    EXPECT_EQ(s.Insert(99, 'я'), 6);
    EXPECT_EQ(s, "аЖЖбвя");
    // Delete returns the new length and clamps its count: Delete(3, 99) removes one letter, and
    // Delete(10) removes none.
    EXPECT_EQ(s.Delete(1, 2), 4);
    EXPECT_EQ(s, "абвя");
    EXPECT_EQ(s.Delete(3, 99), 3);
    EXPECT_EQ(s.Delete(10), 3);
    EXPECT_EQ(s.MakeReverse(), "вба");
}

TEST(CString, TokenizeWalksAndEndsWithMinusOne) {
    CString s(";;один;два;;три;");
    int pos = 0;
    std::vector<std::string> tokens;
    // pos is tested before each token is used, since Tokenize sets it to -1 once no token remains;
    // runs of delimiters yield no empty tokens.
    for (CString t = s.Tokenize(";", pos); pos != -1; t = s.Tokenize(";", pos))
        tokens.push_back(t.str());
    EXPECT_EQ(tokens, (std::vector<std::string>{"один", "два", "три"}));
    EXPECT_EQ(pos, -1);

    int start = 2;
    EXPECT_EQ(CString("abcd").Tokenize("", start), "cd");
    EXPECT_EQ(start, 2);  // the framework leaves it alone with no delimiters
}

TEST(CString, FormatAndBuffer) {
    CString s;
    s.Format("%s=%d", "Код", 42);
    EXPECT_EQ(s, "Код=42");
    s.AppendFormat(" %05.1f", 3.14159);
    EXPECT_EQ(s, "Код=42 003.1");
    s.Format("%s!", s.GetString());  // formatting from its own text is safe
    EXPECT_EQ(s, "Код=42 003.1!");

    CString b;
    char* p = b.GetBuffer(10);
    // GetBuffer(10) leaves room for 10 bytes plus the zero, hence 11 for snprintf; ReleaseBuffer
    // without a length takes it from the first zero.
    std::snprintf(p, 11, "%s", "abc");
    b.ReleaseBuffer();
    EXPECT_EQ(b, "abc");
    EXPECT_EQ(b.GetLength(), 3);
    p = b.GetBufferSetLength(2);
    b.ReleaseBuffer(2);
    EXPECT_EQ(b, "ab");
}

TEST(CString, HoldsEmbeddedNulAndNullPointers) {
    // The explicit length lets the text hold a zero byte in the middle.
    CString s("a\0b", 3);
    EXPECT_EQ(s.GetLength(), 3);
    CString n(static_cast<const char*>(nullptr));
    EXPECT_TRUE(n.IsEmpty());
    n += static_cast<const char*>(nullptr);
    EXPECT_TRUE(n.IsEmpty());
    // Index 0 of an empty string reads its terminating zero instead of failing.
    EXPECT_EQ(n.GetAt(0), '\0');
}

namespace {

// -1 when the call raised the framework's invalid-argument exception; otherwise the byte.
template <class F>
int ByteOrRefused(F call) {
    try {
        return static_cast<unsigned char>(call());
    } catch (CException* e) {
        bool invalidArg = dynamic_cast<CInvalidArgException*>(e) != nullptr;
        e->Delete();
        // -2 marks any other framework exception, so a wrong exception type also fails the
        // comparison.
        return invalidArg ? -1 : -2;
    }
}

}  // namespace

// Readers guard their parsing with catch (CException*): a standard exception went straight past
// them, and the terminating zero, which the framework let be read, was refused.
TEST(CString, IndexOutsideTextRaisesInvalidArgException) {
    // Three bytes with a stored zero: index 3, the terminating zero, can still be read, while
    // anything below 0 or from 4 up is refused.
    const CString text("Яб\0", 3);
    struct Case {
        int index;
        int byte;  // -1: refused
    };
    // clang-format off
    const Case cases[] = {
        {-1, -1},
        {0, 0xDF},
        {1, 0xE1},
        {2, 0},
        {3, 0},  // the terminating zero
        {4, -1},
        {INT_MIN, -1},
        {INT_MAX, -1},
    };
    // clang-format on
    for (const Case& c : cases) {
        // GetAt and operator[] must agree on every index.
        EXPECT_EQ(ByteOrRefused([&] { return text.GetAt(c.index); }), c.byte) << c.index;
        EXPECT_EQ(ByteOrRefused([&] { return text[c.index]; }), c.byte) << c.index;
    }
    CString target("ab");
    EXPECT_EQ(ByteOrRefused([&] {
                  // Index 2 is the terminator of "ab"; it may be read but not written.
                  target.SetAt(2, 'x');
                  return 'x';
              }),
              -1);
    EXPECT_EQ(ByteOrRefused([&] {
                  int start = -1;
                  return target.Tokenize(",", start)[0];
              }),
              -1);
    EXPECT_EQ(ByteOrRefused([&] {
                  target.Truncate(-1);
                  return 'x';
              }),
              -1);
    // None of the refused calls changed the target.
    EXPECT_EQ(target, "ab");
}

// A Qt application takes its locale from the environment: under a Russian one "%0.3lf" gave
// "87,500" in texts bound for files and SQL.
TEST(CString, FormatUnderRussianLocaleKeepsDecimalPoint) {
    QorTest::RussianLocaleGuard russian;
    QOR_REQUIRE_RUSSIAN_LOCALE(russian);
    char native[32];
    std::snprintf(native, sizeof native, "%0.3lf", 87.5);
    ASSERT_STREQ(native, "87,500");  // the locale really is in force

    struct Case {
        const char* format;
        double value;
        const char* expected;
    };
    // clang-format off
    const Case cases[] = {
        {"%0.3lf", 87.5, "87.500"},
        {"%g", 0.25, "0.25"},
        {"%e", 1500.0, "1.500000e+03"},
        {"%'.1f", 1234567.0, "1234567.0"},
    };
    // clang-format on
    for (const Case& c : cases) {
        CString s;
        // Format and AppendFormat must give a decimal point under this locale, for %g and %e as
        // well, and the ' flag adds no grouping.
        s.Format(c.format, c.value);
        EXPECT_EQ(s, c.expected) << c.format;
        s = "x=";
        s.AppendFormat(c.format, c.value);
        EXPECT_EQ(s, CString("x=") + c.expected) << c.format;
    }
    std::snprintf(native, sizeof native, "%0.1f", 2.5);
    EXPECT_STREQ(native, "2,5");  // the process locale is left as it was
}

TEST(CodePage, RoundTripsEveryByteThroughUtf8AndUtf16) {
    std::string all;
    // Bytes 1 to 255 must each come back unchanged after the UTF-8, UTF-16 and wide round trips.
    for (int i = 1; i < 256; ++i)
        all += static_cast<char>(i);
    EXPECT_EQ(CodePage::Utf8ToCp1251(CodePage::Cp1251ToUtf8(all)), all);
    EXPECT_EQ(CodePage::Utf16ToCp1251(CodePage::Cp1251ToUtf16(all)), all);
    EXPECT_EQ(CodePage::WideToCp1251(CodePage::Cp1251ToWide(all)), all);
    EXPECT_TRUE(CodePage::IsValidUtf8(CodePage::Cp1251ToUtf8(all)));
}

TEST(CodePage, KnownCharactersAndReplacement) {
    // UTF-8 input is spelt in escapes: narrow literals here are already 1251.
    EXPECT_EQ(CodePage::Utf8ToCp1251("\xE2\x82\xAC\xE2\x84\x96"), "€№");
    // A character with no 1251 form becomes a single '?', while a malformed sequence gives one '?'
    // per byte.
    EXPECT_EQ(CodePage::Utf8ToCp1251("\xE4\xB8\xAD"), "?");
    EXPECT_EQ(CodePage::Utf8ToCp1251("\xC0\xAF"), "??");  // overlong '/' is malformed
    const std::string clef = "\xF0\x9D\x84\x9E ok";
    EXPECT_EQ(CodePage::Utf8ToUtf16(clef), u"\U0001D11E ok");
    EXPECT_EQ(CodePage::Utf16ToUtf8(CodePage::Utf8ToUtf16(clef)), clef);
    EXPECT_FALSE(CodePage::IsValidUtf8("\xED\xA0\x80"));  // a surrogate
}
