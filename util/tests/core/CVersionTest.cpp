/*
 * Checks CVersion and DBVersion against tables of cases. CVersion is read from text in two modes
 * or built from four numbers, and DBVersion is read from dotted text. Each case goes through the
 * public readers: the four numbers, accessors, string forms and comparisons. A derived probe lifts
 * CVersion's protected number reader into reach. The cases show that a CVersion parse writes only
 * the numbers its text gives, while a DBVersion reparse replaces all four.
 */
#include "CVersion.h"
#include "DBVersion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Numbers {
    int a, b, c, d;
};

// `what` names the row under test in each failure message. The outputs start at -1, so a number
// GetVersion leaves untouched shows as a mismatch.
void ExpectNumbers(const CVersion& v, Numbers n, const char* what) {
    int a = -1, b = -1, c = -1, d = -1;
    v.GetVersion(a, b, c, d);
    EXPECT_EQ(a, n.a) << what;
    EXPECT_EQ(b, n.b) << what;
    EXPECT_EQ(c, n.c) << what;
    EXPECT_EQ(d, n.d) << what;
}

// A test double that reaches the protected number reader.
struct VersionProbe : CVersion {
    using CVersion::GetVersionValue;
};

}  // namespace

// Each case starts from a fresh object, so numbers the text does not give read 0. Mode 0 sets
// nothing without a dot ("14" gives zeros) and keeps three numbers at most. Mode 1 is compact: in
// "14.2140" the first digit after the dot is the minor, the next is the third number and the rest
// is the build, giving 14, 2, 1, 40. A comma also splits, and a too-large major clamps to
// 2147483647.
TEST(CVersion, ParseFromZero) {
    struct Case {
        const char* text;
        int mode;
        Numbers expected;
    } cases[] = {
        {"14.2.140.01", 0, {14, 2, 140, 1}},
        {"14", 0, {0, 0, 0, 0}},
        {"14.2", 0, {14, 2, 0, 0}},
        {"14.2.", 0, {14, 2, 0, 0}},
        {"1.2.3.4.5", 0, {1, 2, 3, 0}},
        {".5", 0, {0, 5, 0, 0}},
        {"x.y", 0, {0, 0, 0, 0}},
        {"14", 1, {14, 0, 0, 0}},
        {"14.", 1, {14, 0, 0, 0}},
        {"14.2140", 1, {14, 2, 1, 40}},
        {"14.2", 1, {14, 2, 0, 0}},
        {"14,21", 1, {14, 2, 1, 0}},
        {"14.2.140.01", 1, {14, 2, 0, 140}},
        {"", 1, {0, 0, 0, 0}},
        {"99999999999.1", 1, {2147483647, 1, 0, 0}},
    };
    for (const Case& c : cases)
        ExpectNumbers(CVersion(c.text, c.mode), c.expected, c.text);
}

TEST(CVersion, AssignedTextKeepsWhatItDoesNotGive) {
    CVersion v(14, 2, 140, 1);
    v = "1.2";
    ExpectNumbers(v, {1, 2, 140, 1}, "1.2");
    v = "7";
    ExpectNumbers(v, {1, 2, 140, 1}, "7");
    v.Parse("3.4.5", 0);
    ExpectNumbers(v, {3, 4, 5, 1}, "3.4.5");
    v = "9.8.7.6.5";
    ExpectNumbers(v, {9, 8, 7, 1}, "9.8.7.6.5");
    v.Parse("20", 1);
    ExpectNumbers(v, {20, 8, 7, 1}, "20 compact");
}

TEST(CVersion, AccessorsTakeTheRightNumbers) {
    const CVersion v(1, 2, 3, 4);
    EXPECT_EQ(v.GetMajor(), 1);
    EXPECT_EQ(v.GetMinor(), 2);
    EXPECT_EQ(v.GetServicePack(), 3);
    EXPECT_EQ(v.GetBuild(), 4);
}

TEST(CVersion, Print) {
    const CVersion v("14.2.140.01", 0);
    // The build is padded to three digits (1 becomes 001), but a longer build such as 1234 prints
    // as it is. ToShortString pads nothing.
    EXPECT_EQ(v.GetVersion(), "14.2.140.001");
    EXPECT_EQ(v.ToShortString(), "14.2.140.1");
    // Major, a dot, then the minor and third number run together; the build is left out.
    EXPECT_EQ(v.GetMajorWithMinor(), "14.2140");
    EXPECT_DOUBLE_EQ(static_cast<double>(v), 14.34);
    EXPECT_EQ(CVersion(1, 0, 0, 1234).GetVersion(), "1.0.0.1234");
    // The compact form reads back what it printed (for one-digit minor and third numbers).
    EXPECT_EQ(CVersion("14.21", 1).GetMajorWithMinor(), "14.21");
    // Read back in mode 1, "14.2140" splits as minor 2, third 1 and build 40, so a three-digit
    // third number does not survive the round trip.
    EXPECT_EQ(CVersion(v.GetMajorWithMinor(), 1).ToShortString(), "14.2.1.40");
}

TEST(CVersion, Compare) {
    const CVersion v(14, 2, 140, 1);
    EXPECT_TRUE(v < CVersion(14, 2, 141, 0));
    EXPECT_TRUE(v > CVersion(14, 2, 140, 0));
    EXPECT_TRUE(v == CVersion("14.2.140.01", 0));
    EXPECT_FALSE(v == CVersion(14, 2, 140, 2));
    struct Case {
        CVersion low, high;
    } ordered[] = {
        {{1, 9, 9, 9}, {2, 0, 0, 0}}, {{2, 1, 9, 9}, {2, 2, 0, 0}},  {{2, 2, 1, 9}, {2, 2, 2, 0}},
        {{2, 2, 2, 1}, {2, 2, 2, 2}}, {{-1, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : ordered) {
        EXPECT_TRUE(c.low < c.high) << c.low.ToShortString().GetString();
        EXPECT_TRUE(c.high > c.low) << c.low.ToShortString().GetString();
        EXPECT_FALSE(c.high < c.low || c.low > c.high || c.low == c.high);
    }
}

// The reader takes the leading integer with its sign after any spaces. It gives 0 when no digit
// starts the text and empties the string it was handed in every case.
TEST(CVersion, VersionValueReadsLeadingNumberAndEmpties) {
    VersionProbe probe;
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"01", 1}, {"  42abc", 42}, {"-3", -3}, {"abc", 0}, {"", 0}};
    for (const Case& c : cases) {
        CString text(c.text);
        EXPECT_EQ(probe.GetVersionValue(text), c.value) << c.text;
        EXPECT_TRUE(text.IsEmpty());
    }
}

// Missing numbers read 0 and numbers past the fourth are dropped. An empty piece between dots
// ("1..2") holds its place as 0, and null or non-numeric text gives 0.0.0.0.
TEST(DBVersion, ParseAndPrint) {
    struct Case {
        const char* text;
        const char* printed;
    } cases[] = {
        {"1.2.3.4", "1.2.3.4"},     {"3", "3.0.0.0"},   {"2.5", "2.5.0.0"},   {"", "0.0.0.0"},
        {nullptr, "0.0.0.0"},       {"1.", "1.0.0.0"},  {"-1.2", "-1.2.0.0"}, {"1..2", "1.0.2.0"},
        {"1.2.3.4.5.6", "1.2.3.4"}, {"a.b", "0.0.0.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<std::string>(DBVersion(c.text)), c.printed)
            << (c.text ? c.text : "null");
}

// Unlike CVersion assignment, calling with new text replaces all four numbers: after "1.2" no 9 is
// left. empty() holds only when all four are zero.
TEST(DBVersion, ReparseReplacesAllNumbers) {
    DBVersion v("9.9.9.9");
    v("1.2");
    EXPECT_EQ(static_cast<std::string>(v), "1.2.0.0");
    v(nullptr);
    EXPECT_TRUE(v.empty());
    EXPECT_TRUE(DBVersion().empty());
    EXPECT_FALSE(DBVersion("0.0.0.1").empty());
}

TEST(DBVersion, CompareLikeATuple) {
    const char* ascending[] = {"0.0.0.0", "0.0.0.1", "0.0.1.0", "0.1.0.0", "1.0.0.0",
                               "1.0.0.7", "1.0.1",   "2",       "10"};
    const size_t n = sizeof ascending / sizeof *ascending;
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < n; ++j) {
            const DBVersion a(ascending[i]), b(ascending[j]);
            EXPECT_EQ(a < b, i < j) << ascending[i] << " " << ascending[j];
            EXPECT_EQ(a <= b, i <= j);
            EXPECT_EQ(a > b, i > j);
            EXPECT_EQ(a >= b, i >= j);
            EXPECT_EQ(a == b, i == j);
            EXPECT_EQ(a != b, i != j);
        }
    }
}
