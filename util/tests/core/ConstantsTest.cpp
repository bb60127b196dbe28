/*
 * Checks the project-kind lookup tables and the edition constants against each other. Kinds are
 * found by exact full name or by code 1 to 4. The library version text, the edition texts and the
 * release numbers must agree.
 */
#include "CVersion.h"
#include "QorEdition.h"
#include "QorProjectKinds.h"

#include <gtest/gtest.h>

#include <cstring>

// Only a byte-exact full name matches. Another letter case, a surrounding space, a short name, an
// empty string or null all give no kind.
TEST(ProjectKinds, FullNameMustMatchExactly) {
    struct Case {
        const char* name;
        int kind;  // 0: not a project kind
    } cases[] = {
        {"Тарвекс", 1}, {"Лумекс", 2},  {"Тимарон", 3},  {"ВАРМ", 4},
        {"тарвекс", 0}, {"ТАРВЕКС", 0}, {" Тарвекс", 0}, {"Тарвекс ", 0},
        {"варм", 0},    {"ТРВ", 0},     {"", 0},         {nullptr, 0},
    };
    for (const Case& c : cases) {
        const ProjectKinds::Names* kind = ProjectKinds::ByFullName(c.name);
        EXPECT_EQ(kind ? kind->code : 0, c.kind) << (c.name ? c.name : "null");
    }
}

TEST(ProjectKinds, CodesGiveBothNames) {
    const char* shortNames[] = {"ТРВ", "ЛУМ", "ТМ", "ВАРМ"};
    for (int code = 1; code <= 4; ++code) {
        const ProjectKinds::Names* kind = ProjectKinds::ByCode(code);
        ASSERT_NE(kind, nullptr);
        EXPECT_STREQ(kind->shortName, shortNames[code - 1]);
        // The full name of each code leads back to the very same entry, not a copy.
        EXPECT_EQ(ProjectKinds::ByFullName(kind->fullName), kind);
    }
    EXPECT_STREQ(ProjectKinds::ByCode(4)->fullName, ProjectKinds::ByCode(4)->shortName);
    EXPECT_EQ(ProjectKinds::ByCode(0), nullptr);
    EXPECT_EQ(ProjectKinds::ByCode(5), nullptr);
}

TEST(QorEdition, LibraryVersionAgreesWithEditionTextsAndRelease) {
    const CVersion library(QorEdition::LibraryVersion, 0);
    EXPECT_EQ(library.ToShortString(), "14.2.140.1");
    CString years;
    years.Format(" %d %s %d ", QorEdition::ReleaseYear, QorEdition::LibraryVersion,
                 QorEdition::ReleaseNumber);
    EXPECT_NE(std::strstr(QorEdition::LatinFull, years), nullptr);
    EXPECT_NE(std::strstr(QorEdition::CyrillicFull, years), nullptr);
    // The release number divided by 100 gives the release year.
    EXPECT_EQ(QorEdition::ReleaseNumber / 100, QorEdition::ReleaseYear);
}
