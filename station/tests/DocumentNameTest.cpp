/*
 * Checks DocumentName against a table of cases. Each case starts from Initial, writes department,
 * test type, subject and sheet into their fixed places, then lets AppendSuffix add exam point,
 * auditorium and date and pad the exam point it is handed by reference.
 */
#include <gtest/gtest.h>

#include "DocumentName.h"

namespace DocumentNameTest {
namespace {

// One case: the choices, the expected name, and the exam point as AppendSuffix leaves it. An empty
// exam point or empty date drops the whole suffix, and with an empty date the exam point stays
// unpadded.
struct NameCase {
    const char* department;
    long subject, testType, sheet;
    const char* examPoint;
    const char* auditorium;
    const char* date;
    const char* name;
    const char* paddedExamPoint;
};

// clang-format off
const NameCase kNames[] = {
    {"1234", 5, 1, 3, "56",   "7", "2026.05.27", "12340510-03-0056-0007--20260527",   "0056"},
    {"1234", 5, 9, 3, "5601", "7", "2026.05.27", "12340590-03-005601-0007--20260527", "005601"},
    {"1234", 5, 1, 3, "",     "7", "2026.05.27", "12340510-03",                       ""},
    {"1234", 5, 1, 3, "56",   "7", "",           "12340510-03",                       "56"},
    {"1234", 5, 1, 3, "123456", "12345", "2026.05.27", "12340510-03-123456-12345--20260527", "123456"},
    {"",     0, 0, 0, "",     "",  "2026.05.27", "_______0-__",                       ""},
    {"7701", 0, 4, 0, "",     "",  "",           "7701__40-__",                       ""},
};
// clang-format on

TEST(DocumentName, IsBuiltFromTheChoicesAndTheSuffix) {
    for (const NameCase& c : kNames) {
        // Unset places stay as underscores: an empty department leaves four, subject 0 two, test
        // type 0 one, sheet 0 two.
        CString name = DocumentName::Initial;
        DocumentName::SetDepartment(name, c.department);
        DocumentName::SetTestType(name, c.testType);
        DocumentName::SetSubject(name, c.subject);
        DocumentName::SetSheet(name, c.sheet);
        CString examPoint = c.examPoint;
        // For example, "56" with test type 1 becomes "0056" and auditorium "7" becomes "0007",
        // while test type 9 pads "5601" to six digits. A six-digit point and a five-digit
        // auditorium pass unchanged.
        DocumentName::AppendSuffix(name, examPoint, c.auditorium, c.date, c.testType);
        EXPECT_EQ(name, c.name) << c.name;
        EXPECT_EQ(examPoint, c.paddedExamPoint) << c.name;
    }
}

}  // namespace
}  // namespace DocumentNameTest
