// Package file names read against the demo scheme and the station's registry settings. The
// registry is read through settings.xml beside the library, so each test runs in a copy of the
// test program with an options file and a registry folder of its own.
#include <gtest/gtest.h>

#include <cstring>

#include "CDepartment.h"
#include "CDepartmentArray.h"
#include "CScheme.h"
#include "CSubject.h"
#include "CSubjectSheet.h"
#include "CTestType.h"
#include "DemoScheme.h"
#include "EnvGuard.h"
#include "RelocatedCopy.h"
#include "TempDir.h"
#include "UtilRegistry.h"

namespace SchemeFileNameTest {
namespace {

using namespace SCHEME;

class SchemeFileNameTest : public ::testing::Test {
protected:
    // Writes the settings.xml that names the registry key. A true result makes each test return at
    // once, so its checks run only where this returns false, in the copy that reads this file.
    bool Relocated() {
        folder.Write("settings.xml",
                     "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<options><registry_key>"
                     "QorFileNameTest</registry_key><version>1</version></options>\r\n");
        return QorTest::RanInRelocatedCopy(folder.Path(), {"libQorDat.so"});
    }
    /// The station's department and use mode, and the demo scheme.
    void Station(const char* department, long useMode) {
        // The three values sit under the key named in settings.xml: department code, a department
        // name "Пункт " followed by the code, and the use mode. The demo scheme is built only
        // after they are written.
        const CString key = "SOFTWARE\\QorFileNameTest\\Global Settings\\";
        ASSERT_TRUE(
            Registry::SetValue(HKEY_LOCAL_MACHINE, key + "Код представительства", department));
        ASSERT_TRUE(Registry::SetValue(HKEY_LOCAL_MACHINE, key + "Название представительства",
                                       CString("Пункт ") + department));
        ASSERT_TRUE(
            Registry::SetValue(HKEY_LOCAL_MACHINE, key + "Внутреннее использование", useMode));
        CString error;
        scheme = QorTest::Demo::MakeScheme(&error);
        ASSERT_TRUE(scheme) << error.GetString();
    }
    // Out pointers start null, so any the call does not set read as not found.
    struct Found {
        int result;
        CString error;
        CDepartment* department = nullptr;
        CTestType* testType = nullptr;
        CSubject* subject = nullptr;
        CSubjectSheet* sheet = nullptr;
    };
    // A noTransform of 1 skips the rewriting step, as the check at 784 shows.
    Found Information(const char* name, int noTransform = 0) {
        Found found;
        found.result =
            scheme->FileNameInformation(name, found.department, found.testType, found.subject,
                                        found.sheet, noTransform, &found.error);
        return found;
    }

    QorTest::TempDir folder{"qor-filename"};
    // Declared after folder because its initializer calls folder.File. In the copy, the registry
    // folder lies under RelocatedFolder instead.
    QorTest::RegistryDirGuard registry{QorTest::RelocatedFolder().empty()
                                           ? folder.File("registry")
                                           : QorTest::RelocatedFolder() + "/registry"};
    _smart_ptr_t<CScheme> scheme;
};

TEST_F(SchemeFileNameTest, NamesGiveTheirPartsOrTheFirstWrongOne) {
    if (Relocated())
        return;
    Station("7701", 1);
    struct Case {
        const char* name;
        int result;
        const char* error;
        long testType;   // 0: none found
        long subject;    // 0: none found
        long sheetCode;  // 0: none
    };
    // clang-format off
    const Case cases[] = {
        {"77010240-02-12345",                1, "", 4, 2, 2},
        {"77010140-01-1",                    1, "", 4, 1, 1},
        {"77010240-03-0056-0007--20260601",  1, "", 4, 2, 3},
        {"77010240-#S-1",                    1, "", 4, 2, 0},
        {"77010940-02-1",                    0, "Неверный код предмета (09).", 4, 0, 0},
        {"77010240-09-1",                    0, "Неверный код бланка (09).", 4, 2, 0},
        {"770102400",                        0, "Ошибка получения кода бланка.\n", 4, 2, 0},
        {"77010290-02-1",                    0, "Ошибка преобразования имени файла.\nНеверный код вида тестирования (9).", 0, 0, 0},
        {"7701024",                          0, "Ошибка преобразования имени файла.\nДлина имени файла должна быть не менее 8 символов.", 0, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Found found = Information(c.name);
        EXPECT_EQ(found.result, c.result);
        // The macro's own message follows the sheet code's.
        EXPECT_EQ(found.error.Left(int(strlen(c.error))), c.error) << found.error.GetString();
        EXPECT_EQ(found.subject ? found.subject->GetSubjectCode() : 0, c.subject);
        EXPECT_EQ(found.sheet ? found.sheet->GetSheetCode() : 0, c.sheetCode);
        EXPECT_EQ(found.testType ? found.testType->GetTestTypeCode() : 0, c.testType);
        // A department is found exactly when a test type is.
        EXPECT_EQ(found.department != nullptr, c.testType != 0);
    }
    // Without the rewriting step the name is read as it is.
    const Found unknown = Information("77010290-02-1", 1);
    EXPECT_EQ(unknown.error, "Неверный код вида тестирования (9).");
    EXPECT_FALSE(unknown.department);
}

// With use mode 2, the registry's department 7702 is added to the scheme on the first call. The
// second call returns that same object without adding another.
TEST_F(SchemeFileNameTest, TheInstallationsOwnDepartmentJoinsTheSchemeOnce) {
    if (Relocated())
        return;
    Station("7702", 2);
    const unsigned long before = scheme->GetDepartments()->Size();
    const Found first = Information("77020240-02-1");
    ASSERT_EQ(first.result, 1) << first.error.GetString();
    ASSERT_TRUE(first.department);
    EXPECT_EQ(first.department->GetDepartmentName(), "Пункт 7702");
    EXPECT_EQ(scheme->GetDepartments()->Size(), before + 1);
    const Found second = Information("77020240-02-1");
    EXPECT_EQ(second.department, first.department);
    EXPECT_EQ(scheme->GetDepartments()->Size(), before + 1);
}

// A department the scheme lacks was made from the registry's code and name whatever the name
// said: another department's package was taken for this one's, and each call added one.
TEST_F(SchemeFileNameTest, AnotherDepartmentsPackageIsNotTakenForThisOnes) {
    if (Relocated())
        return;
    Station("7702", 2);
    const unsigned long before = scheme->GetDepartments()->Size();
    const Found found = Information("77090240-02-1");
    EXPECT_EQ(found.result, 0);
    EXPECT_EQ(found.error, "Неверный код представительства (7709).");
    EXPECT_FALSE(found.department);
    EXPECT_EQ(scheme->GetDepartments()->Size(), before);
}

// With use mode 3, the registry's department is not added, so 7702 stays unknown to the scheme.
TEST_F(SchemeFileNameTest, TheInnerUseModeTakesNoDepartmentFromTheRegistry) {
    if (Relocated())
        return;
    Station("7702", 3);
    const Found found = Information("77020240-02-1");
    EXPECT_EQ(found.error, "Неверный код представительства (7702).");
    EXPECT_EQ(scheme->GetDepartments()->GetByCode("7702").get(), nullptr);
}

// FileNameCheck compares a name with station 7701, region "77" and point "01", and reports the
// first mismatch. Errors from reading the name's parts come under its own heading, while the
// length error stands alone, as it does from FileNameTransform.
TEST_F(SchemeFileNameTest, CheckFollowsTheStationsDepartment) {
    if (Relocated())
        return;
    Station("7701", 1);
    CString error;
    EXPECT_EQ(scheme->FileNameCheck("77010240-02-1", &error), 1) << error.GetString();
    EXPECT_EQ(scheme->FileNameCheck("77020240-02-1", &error), 0);
    EXPECT_EQ(error, "Код пункта обработки должен быть '01'.");
    EXPECT_EQ(scheme->FileNameCheck("50010240-02-1", &error), 0);
    EXPECT_EQ(error, "Код региона должен быть '77'.");
    EXPECT_EQ(scheme->FileNameCheck("7701024", &error), 0);
    EXPECT_EQ(error, "Длина имени файла должна быть не менее 8 символов.");
    EXPECT_EQ(scheme->FileNameCheck("77010940-02-1", &error), 0);
    EXPECT_EQ(error, "Ошибка получения информации из имени файла.\nНеверный код предмета (09).");

    CString name = "7701024";
    EXPECT_EQ(scheme->FileNameTransform(name, &error), 0);
    EXPECT_EQ(error, "Длина имени файла должна быть не менее 8 символов.");
}

}  // namespace
}  // namespace SchemeFileNameTest
