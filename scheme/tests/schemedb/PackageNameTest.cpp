/*
 * Table-driven checks of the package-name helpers. SplitPackageName cuts a name at fixed character
 * positions into department, region, subject, test type and a remainder. The check functions
 * return 1 for pass and 0 for fail, and write any failure text into the caller's CString. Each
 * expectation streams the input name, so a failing row can be identified.
 */
#include <gtest/gtest.h>

#include "schemedb/PackageName.h"

namespace PackageNameTest {
namespace {

using namespace QorDat::Internal;

// Each row pins one position rule. For example, "77011504X" gives region 77 from characters 0-1,
// subject 15 from characters 4-5, and test type 0 from the single character at 6. The rest, "X",
// starts at character 8, so character 7 ends up in no field.
TEST(PackageNameTest, SplitsByPosition) {
    struct Case {
        const char* name;
        const char* department;
        long region, subject, testType;
        const char* rest;
    };
    // clang-format off
    const Case cases[] = {
        {"77010211-03-123", "7701", 77, 2,  1, "-03-123"},
        {"77011504X",       "7701", 77, 15, 0, "X"},
        {"7701AB3",         "7701", 77, 0,  3, ""},     // letters read as 0
        {"7A019X",          "7A01", 7,  9,  0, ""},     // digits up to the first other character
        {"77",              "77",   77, 0,  0, ""},     // positions past the end read as nothing
        {"",                "",     0,  0,  0, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        PackageNameParts parts = SplitPackageName(c.name);
        EXPECT_EQ(parts.department, c.department) << c.name;
        EXPECT_EQ(parts.region, c.region) << c.name;
        EXPECT_EQ(parts.subject, c.subject) << c.name;
        EXPECT_EQ(parts.testType, c.testType) << c.name;
        EXPECT_EQ(parts.rest, c.rest) << c.name;
    }
}

// Under use mode 1, a name with the wrong processing point fails, while mode 2 accepts the same
// name. A foreign region fails under both modes with the region message. Mode 3 with the inner
// flag set accepts that same foreign name.
TEST(PackageNameTest, OriginRulesFollowTheUseMode) {
    struct Case {
        const char* name;
        long useMode;
        int inner;
        const char* department;
        int result;
        const char* message;
    };
    // clang-format off
    const Case cases[] = {
        {"7701021100",  1, 0, "7701", 1, ""},
        {"7702021100",  1, 0, "7701", 0, "Код пункта обработки должен быть '01'."},
        {"7702021100",  2, 0, "7701", 1, ""},   // other use modes check the region only
        {"5001021100",  2, 0, "7701", 0, "Код региона должен быть '77'."},
        {"5001021100",  1, 0, "7701", 0, "Код региона должен быть '77'."},
        {"5001021100",  3, 1, "7701", 1, ""},   // the inner use mode checks nothing here
    };
    // clang-format on
    for (const Case& c : cases) {
        // The message starts empty, so an empty expected text asserts that a passing check writes
        // nothing.
        CString message;
        EXPECT_EQ(CheckPackageNameOrigin(c.name, c.useMode, c.inner, c.department, message),
                  c.result)
            << c.name << " " << c.useMode;
        EXPECT_EQ(message, c.message) << c.name;
    }
}

TEST(PackageNameTest, LengthSheetCodesAndOwnDepartment) {
    CString message;
    // The minimum length is 8: seven characters fail with the length message, eight pass.
    EXPECT_EQ(CheckPackageNameLength("7701021", message), 0);
    EXPECT_EQ(message, "Длина имени файла должна быть не менее 8 символов.");
    // The message is cleared here so the IsEmpty check proves the passing call left it untouched.
    message.Empty();
    EXPECT_EQ(CheckPackageNameLength("77010211", message), 1);
    EXPECT_TRUE(message.IsEmpty());

    // The accepted codes are the empty code and the four two-character codes. The match is
    // case-sensitive, as "0p" shows, and a single "#", "0" or "P" is refused, as is an ordinary
    // code such as "03".
    for (const char* code : {"", "#P", "#S", "0P", "0S"})
        EXPECT_TRUE(IsNoSheetCode(code)) << code;
    for (const char* code : {"03", "#", "0", "0p", "P"})
        EXPECT_FALSE(IsNoSheetCode(code)) << code;

    EXPECT_TRUE(IsOwnDepartment("7701", "7701"));
    EXPECT_FALSE(IsOwnDepartment("7702", "7701"));
    // Two empty codes do not match, so an empty department never counts as the own one.
    EXPECT_FALSE(IsOwnDepartment("", ""));
}

}  // namespace
}  // namespace PackageNameTest
