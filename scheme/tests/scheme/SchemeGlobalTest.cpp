/*
 * These tests cover the GLOBAL helpers. Some are pure range checks on codes; the others read
 * settings from a registry key named by settings.xml beside the library, and build a department
 * from those settings. The fixture writes settings.xml, reruns each test inside a relocated copy
 * of the test program with libQorDat.so beside it, and points the registry at a folder of its own.
 * In the original process each test body returns at once, so its checks run only in the copy.
 * Values are written under the machine or user root below the key's "Global Settings" path. The
 * user root counts only when the options allow it, and the machine root wins wherever it holds a
 * value.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "CCuratorArray.h"
#include "CDepartmentArray.h"
#include "CRegionArray.h"
#include "CScheme.h"
#include "DemoScheme.h"
#include "EnvGuard.h"
#include "RecordingNotifier.h"
#include "RelocatedCopy.h"
#include "SchemeGlobal.h"
#include "TempDir.h"
#include "UtilRegistry.h"

namespace SchemeGlobalTest {
namespace {

using namespace SCHEME;

// clang-format off
struct CodeCase { long code; int schemeType, useMode, inner, oral; };
// Each row gives the 0 or 1 that the four checks must return for one code. For example, 3 passes
// the scheme-type, use-mode and inner checks. Codes 29, 31, 33 and 34 are oral, but 32 is not, and
// a negative code fails every check.
const CodeCase kCodeCases[] = {
    //  code  type use inner oral
    {   0,    0,   0,  0,    0},
    {   1,    1,   1,  0,    0},
    {   3,    1,   1,  1,    0},
    {   4,    1,   1,  0,    0},
    {   5,    0,   1,  0,    0},
    {   6,    0,   0,  0,    0},
    {  29,    0,   0,  0,    1},
    {  31,    0,   0,  0,    1},
    {  32,    0,   0,  0,    0},
    {  33,    0,   0,  0,    1},
    {  34,    0,   0,  0,    1},
    {  -3,    0,   0,  0,    0},
};
// clang-format on

TEST(SchemeGlobalCodesTest, CodeChecksFollowTheirRanges) {
    for (const CodeCase& c : kCodeCases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(GLOBAL::IsCorrectSchemeType(c.code), c.schemeType);
        EXPECT_EQ(GLOBAL::IsCorrectUseMode(c.code), c.useMode);
        EXPECT_EQ(GLOBAL::IsInnerUseMode(c.code), c.inner);
        EXPECT_EQ(GLOBAL::IsExamOral(c.code), c.oral);
    }
}

/// The functions read settings.xml beside this library, so every test runs in a copy of the test
/// program with the library beside it, the options file and a registry folder of its own.
class SchemeGlobalTest : public ::testing::Test {
protected:
    /// Writes settings.xml (with `extra` options) and runs the test in the copy; true here in the
    /// test program, false in the copy.
    bool Relocated(const std::string& extra = std::string()) {
        // The registry key named here is the one that Path builds value paths under, and `extra`
        // adds further options inside the options element.
        folder.Write("settings.xml",
                     "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<options><registry_key>"
                     "QorSchemeTest</registry_key><version>1</version>" +
                         extra + "</options>\r\n");
        return QorTest::RanInRelocatedCopy(folder.Path(), {"libQorDat.so"});
    }
    static CString Path(const char* value) {
        return CString("SOFTWARE\\QorSchemeTest\\Global Settings\\") + value;
    }
    static void SetText(HKEY root, const char* value, const CString& text) {
        ASSERT_TRUE(Registry::SetValue(root, Path(value), text));
    }

    QorTest::TempDir folder{"qor-global"};
    // Inside the copy, RelocatedFolder is non-empty and the registry lives beside the copy. In the
    // original process it goes into the temporary folder.
    QorTest::RegistryDirGuard registry{QorTest::RelocatedFolder().empty()
                                           ? folder.File("registry")
                                           : QorTest::RelocatedFolder() + "/registry"};
};

TEST_F(SchemeGlobalTest, ReadsTheMachineSettings) {
    if (Relocated())
        return;
    SetText(HKEY_LOCAL_MACHINE, "Модули проверки", "/opt/checks");
    SetText(HKEY_LOCAL_MACHINE, "Папка настройки", "/srv/Set");
    SetText(HKEY_LOCAL_MACHINE, "Файл схемы тестирования", "scheme");
    SetText(HKEY_LOCAL_MACHINE, "Код представительства", "7703");
    SetText(HKEY_LOCAL_MACHINE, "Название представительства", "Пункт");
    // The use mode is stored as a number, not as text.
    ASSERT_TRUE(Registry::SetValue(HKEY_LOCAL_MACHINE, Path("Внутреннее использование"), 3L));

    CString text, error;
    EXPECT_EQ(GLOBAL::GetCheckModulePath(text, &error), 1) << error.GetString();
    EXPECT_EQ(text, "/opt/checks");
    EXPECT_EQ(GLOBAL::GetInitModulePath(text, &error), 1);
    EXPECT_EQ(text, "/srv/Set");
    EXPECT_EQ(GLOBAL::GetSchemeFileName(text, &error), 1);
    EXPECT_EQ(text, "/srv/Set\\scheme");  // the system's separator, which paths accept as '/'
    // With a trailing separator already present, the file name is appended with no backslash.
    SetText(HKEY_LOCAL_MACHINE, "Папка настройки", "/srv/Set/");
    EXPECT_EQ(GLOBAL::GetSchemeFileName(text, &error), 1);
    EXPECT_EQ(text, "/srv/Set/scheme");
    EXPECT_EQ(GLOBAL::GetDepartmentCode(text, &error), 1);
    EXPECT_EQ(text, "7703");
    EXPECT_EQ(GLOBAL::GetDepartmentName(text, &error), 1);
    EXPECT_EQ(text, "Пункт");
    long mode = -1;
    // A null error pointer is accepted on success.
    EXPECT_EQ(GLOBAL::GetUseMode(mode, nullptr), 1);
    EXPECT_EQ(mode, 3);
}

TEST_F(SchemeGlobalTest, MissingValuesFailWithTheirTexts) {
    if (Relocated())
        return;
    CString text = "old", error;
    EXPECT_EQ(GLOBAL::GetCheckModulePath(text, &error), 0);
    // On failure the output text is reset to empty rather than keeping its old value.
    EXPECT_EQ(text, "");
    EXPECT_EQ(error.Left(error.Find('\n')), "Ошибка получения значения из реестра.");
    error.Empty();
    EXPECT_EQ(GLOBAL::GetSchemeFileName(text, &error), 0);
    EXPECT_NE(error.Find("Ошибка имени файла."), -1) << error.GetString();
    long mode = 7;
    error.Empty();
    // A null error text is allowed here as everywhere.
    EXPECT_EQ(GLOBAL::GetUseMode(mode, nullptr), 0);
    // A failed read also sets the mode to 0.
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(GLOBAL::GetUseMode(mode, &error), 0);
    EXPECT_NE(error.Find("Ошибка получения значения из реестра: 'QorSchemeTest'"), -1)
        << error.GetString();
}

TEST_F(SchemeGlobalTest, DepartmentCodeOfAnotherLengthIsRefused) {
    if (Relocated())
        return;
    for (const char* code : {"770", "77031"}) {
        SCOPED_TRACE(code);
        SetText(HKEY_LOCAL_MACHINE, "Код представительства", code);
        CString text, error;
        EXPECT_EQ(GLOBAL::GetDepartmentCode(text, &error), 0);
        // A code of three or five characters is refused, but the text still holds the value that
        // was read.
        EXPECT_EQ(text, code);
        EXPECT_EQ(error, "В реестре некорректный код представительства.");
    }
}

TEST_F(SchemeGlobalTest, UserDepartmentIsIgnoredUnlessTheOptionAllowsIt) {
    if (Relocated())
        return;
    SetText(HKEY_CURRENT_USER, "Код представительства", "5001");
    SetText(HKEY_CURRENT_USER, "Название представительства", "Свой пункт");
    CString text, error;
    // Without the user-department option, values under the user root are not consulted.
    EXPECT_EQ(GLOBAL::GetDepartmentCode(text, &error), 0);
    EXPECT_EQ(GLOBAL::GetDepartmentName(text, &error), 0);
}

TEST_F(SchemeGlobalTest, UserDepartmentFillsInWhereTheOptionAllowsIt) {
    if (Relocated("<user_department>1</user_department>"))
        return;
    SetText(HKEY_CURRENT_USER, "Код представительства", "5001");
    SetText(HKEY_CURRENT_USER, "Название представительства", "Свой пункт");
    CString text, error;
    EXPECT_EQ(GLOBAL::GetDepartmentCode(text, &error), 1) << error.GetString();
    EXPECT_EQ(text, "5001");
    EXPECT_EQ(GLOBAL::GetDepartmentName(text, &error), 1);
    EXPECT_EQ(text, "Свой пункт");
    // The machine root still decides where it holds the value.
    SetText(HKEY_LOCAL_MACHINE, "Код представительства", "7703");
    EXPECT_EQ(GLOBAL::GetDepartmentCode(text, &error), 1);
    EXPECT_EQ(text, "7703");
}

TEST_F(SchemeGlobalTest, EmptyRegistryKeyIsShownAndTheReadFails) {
    // Here settings.xml is written directly instead of through Relocated, so that the registry key
    // can be left empty.
    folder.Write("settings.xml",
                 "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<options><registry_key>"
                 "</registry_key><version>1</version></options>\r\n");
    if (QorTest::RanInRelocatedCopy(folder.Path(), {"libQorDat.so"}))
        return;
    // The notifier captures message boxes, so the single warning naming the failing function can
    // be checked.
    Platform::RecordingNotifier notifier;
    CString text, error;
    EXPECT_EQ(GLOBAL::GetCheckModulePath(text, &error), 0);
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    EXPECT_EQ(notifier.Boxes()[0].text,
              "Внимание! Настройки проекта не прочитаны!\nGLOBAL::GetCheckModulePath");
    long mode = 1;
    EXPECT_EQ(GLOBAL::GetUseMode(mode, &error), 0);
    EXPECT_EQ(error, "Внимание! Настройки проекта не прочитаны! (2)\r\n");
}

TEST_F(SchemeGlobalTest, RegistryDepartmentIsAddedOnceInItsRegion) {
    if (Relocated())
        return;
    SetText(HKEY_LOCAL_MACHINE, "Код представительства", "7703");
    SetText(HKEY_LOCAL_MACHINE, "Название представительства", "Пункт");
    CRegionArray regions;
    CCuratorArray curators;
    CDepartmentArray departments;
    CString error;
    EXPECT_EQ(GLOBAL::RegistryDepartment(regions, curators, departments, &error), 0);
    // The region code is the department code's first two digits, so "7703" gives 77. No such
    // region exists yet, so the call fails.
    EXPECT_EQ(error, "Неверный код региона (77).");

    _smart_ptr_t<CRegion> region(new CRegion);
    region->SetRegionCode(77);
    regions.Add(region);
    regions.InitPointers(nullptr);
    // A curator is added and linked before the second attempt.
    curators.Add(_smart_ptr_t<CCurator>(new CCurator));
    curators.InitPointers(nullptr);
    error.Empty();
    EXPECT_EQ(GLOBAL::RegistryDepartment(regions, curators, departments, &error), 1)
        << error.GetString();
    // Calling again does not add a second department with the same code.
    EXPECT_EQ(GLOBAL::RegistryDepartment(regions, curators, departments, &error), 1);
    ASSERT_EQ(departments.Size(), 1u);
    EXPECT_EQ(departments.Get(0)->GetDepartmentCode(), "7703");
    EXPECT_EQ(departments.Get(0)->GetDepartmentName(), "Пункт");
    EXPECT_EQ(departments.Get(0)->GetRegionCode(), 77);
}

TEST_F(SchemeGlobalTest, RegistryDepartmentJoinsTheSchemesOwnDepartments) {
    if (Relocated())
        return;
    SetText(HKEY_LOCAL_MACHINE, "Код представительства", "5003");
    SetText(HKEY_LOCAL_MACHINE, "Название представительства", "Пункт области");
    CString error;
    const _smart_ptr_t<CScheme> scheme = QorTest::Demo::MakeScheme(&error);
    ASSERT_TRUE(scheme) << error.GetString();
    // This overload works on a whole scheme. Code "5003" falls in the demo's other region, so the
    // department is appended after the demo's one department and linked to that region.
    EXPECT_EQ(GLOBAL::RegistryDepartment(*scheme, &error), 1) << error.GetString();
    EXPECT_EQ(GLOBAL::RegistryDepartment(*scheme, &error), 1);
    ASSERT_EQ(scheme->GetDepartments()->Size(), 2u);
    const auto department = scheme->GetDepartments()->Get(1);
    EXPECT_EQ(department->GetDepartmentCode(), "5003");
    ASSERT_NE(department->GetRegion(), nullptr);
    EXPECT_EQ(department->GetRegion()->GetRegionCode(), QorTest::Demo::OtherRegionCode);
}

}  // namespace
}  // namespace SchemeGlobalTest
