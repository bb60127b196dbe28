// The package of forms: its defaults, department, condition, versions, control sums and
// temporary folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CDepartment.h"
#include "CSheetValueArray.h"
#include "TempDir.h"

namespace SheetValueArrayTest {
namespace {

// A form with no scheme or sheet behind it, enough for the tests that only count or share forms.
_smart_ptr_t<CSheetValue> NewForm() {
    return _smart_ptr_t<CSheetValue>(new CSheetValue);
}

TEST(SheetValueArray, NewPackageHasTheDefaultHeader) {
    CSheetValueArray package;
    const package_header_t& header = package.GetHeader();
    EXPECT_EQ(header.ProjectType, 2);
    EXPECT_EQ(header.LibraryVersion, 202601);
    EXPECT_EQ(header.ReservedNumber, 1);
    EXPECT_EQ(header.PackageKind, 6);
    EXPECT_EQ(header.PackageSubKind, 2);
    EXPECT_EQ(header.RegionCode, 0);
    EXPECT_EQ(header.PackageName, "");
    EXPECT_EQ(header.DepartmentCode, "");
    EXPECT_EQ(header.AuditoriumCode, "0000");
    EXPECT_EQ(header.ExamDate, "0000.00.00");
    EXPECT_EQ(package.GetCondition(), 10);
    EXPECT_EQ(package.GetVersion().ToShortString(), "2.0.0.0");
    EXPECT_EQ(package.GetSupportedVersionsString(), "14.0.0.000");
    EXPECT_EQ(header.ReservedCode, 0);
    EXPECT_EQ(header.ReservedFlag, 1);
    EXPECT_EQ(header.CRC, "");
    EXPECT_EQ(header.RealCRC, "");
    EXPECT_EQ(package.GetFileType(), CSheetValueArray::FileXML);
    EXPECT_EQ(package.GetDelimeter(), '#');
    EXPECT_EQ(package.GetIsSaveHeader(), 0);
    EXPECT_EQ(package.GetScheme(), nullptr);
    EXPECT_EQ(package.GetDepartment(), nullptr);
    EXPECT_EQ(package.Size(), 0u);
}

// ByCode throws std::out_of_range for a code missing from its table, as code 7 is missing from the
// package kinds.
TEST(SheetValueArray, CodeTables) {
    EXPECT_EQ(CSheetValueArray::GetConditions()->ByCode(19)->name,
              "Сохранён после проверки (без ошибок)");
    EXPECT_EQ(CSheetValueArray::GetConditions()->Size(), 8u);
    EXPECT_EQ(CSheetValueArray::GetPackageKinds()->Size(), 12u);
    EXPECT_EQ(CSheetValueArray::GetPackageKinds()->ByCode(20)->name,
              "Пакет протоколов проверки (№2)");
    EXPECT_EQ(CSheetValueArray::GetPackageKinds()->ByCode(6)->name, "Протоколы, ведомости и т.п.");
    EXPECT_THROW(CSheetValueArray::GetPackageKinds()->ByCode(7), std::out_of_range);
    EXPECT_EQ(CSheetValueArray::GetPackageSubKinds()->Size(), 4u);
    EXPECT_EQ(CSheetValueArray::GetPackageSubKinds()->ByCode(1)->name, "Пакет по ППЭ/школе");
}

// Each case first sets 20 and then the tested code. Codes 12, 13, 19, -1 and 123 are kept as
// given. Codes 15 and 0 yield 10 rather than the earlier 20, so the replacement does not depend on
// the previous condition.
TEST(SheetValueArray, ConditionOutsideTheTableBecomesRegistered) {
    // clang-format off
    const struct { long code; long stored; } cases[] = {
        {12, 12}, {13, 13}, {19, 19}, {-1, -1}, {123, 123}, {15, 10}, {0, 10},
    };
    // clang-format on
    for (const auto& c : cases) {
        CSheetValueArray package;
        package.SetCondition(20);
        package.SetCondition(c.code);
        EXPECT_EQ(package.GetCondition(), c.stored) << c.code;
    }
}

// As the cases show, the region is taken from the department code's first two characters when they
// are digits: "7701" gives 77 and "05" gives 5. The one-character "7" and the empty code keep the
// preset 33, while "ab01" yields 0. A null department leaves the stored code untouched.
TEST(SheetValueArray, DepartmentGivesCodeAndRegion) {
    // clang-format off
    const struct { const char* code; long region; } cases[] = {
        {"7701", 77}, {"05", 5}, {"7", 33}, {"", 33}, {"ab01", 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        CSheetValueArray package;
        package.GetHeader().RegionCode = 33;
        SCHEME::CDepartment department;
        department.SetDepartmentCode(c.code);
        package.SetDepartment(&department);
        EXPECT_EQ(package.GetDepartment(), &department);
        EXPECT_EQ(package.GetHeader().DepartmentCode, c.code);
        EXPECT_EQ(package.GetHeader().RegionCode, c.region) << c.code;
    }
    CSheetValueArray package;
    package.GetHeader().DepartmentCode = "прежний";
    package.SetDepartment(nullptr);
    EXPECT_EQ(package.GetHeader().DepartmentCode, "прежний");
}

// A null scheme is refused with 0 and the preset error is replaced. The forms and the file path
// are cleared as well, not just left unbound.
TEST(SheetValueArray, InitNeedsAScheme) {
    CSheetValueArray package;
    package.Add(NewForm());
    package.SetFilePath("пакет.b2p");
    CString error = "старое";
    EXPECT_EQ(package.Init(nullptr, &error), 0);
    EXPECT_EQ(error, "Некорректный указатель на схему тестирования.");
    EXPECT_EQ(package.Size(), 0u);
    EXPECT_EQ(package.GetFilePath(), "");
}

// DeInit drops the forms and the department, returns the CSV settings to '#' and 0, and resets the
// condition to 10. It keeps the header fields, including region 77 derived earlier from "7701", as
// well as the sheet switches, temporary folders and limits. A sheet name with no switch counts as
// enabled.
TEST(SheetValueArray, DeInitKeepsHeaderSwitchesAndFolders) {
    CSheetValueArray package;
    SCHEME::CDepartment department;
    department.SetDepartmentCode("7701");
    package.SetDepartment(&department);
    package.InitFormatCSV(';', 1);
    package.SetCondition(13);
    package.GetHeader().SubjectCode = 5;
    package.GetSheetSwitches()["Бланк записи"] = 0;
    package.GetTemporaryFolders()[0] = "/tmp/x";
    DatabaseField::Codes codes[] = {DatabaseField::Surname, DatabaseField::Name};
    long count = 2;
    package.SetLimit(codes, count);
    package.Add(NewForm());

    package.DeInit();
    EXPECT_EQ(package.Size(), 0u);
    EXPECT_EQ(package.GetDataSize(), 0u);
    EXPECT_EQ(package.GetDepartment(), nullptr);
    EXPECT_EQ(package.GetDelimeter(), '#');
    EXPECT_EQ(package.GetIsSaveHeader(), 0);
    EXPECT_EQ(package.GetCondition(), 10);
    EXPECT_EQ(package.GetHeader().SubjectCode, 5);
    EXPECT_EQ(package.GetHeader().RegionCode, 77);
    EXPECT_EQ(package.SheetEnabled("Бланк записи"), 0);
    EXPECT_EQ(package.SheetEnabled("Бланк ответов"), 1);
    EXPECT_EQ(package.GetTemporaryFolders().size(), 1u);
    EXPECT_EQ(package.GetLimits().size(), 2u);
}

// SetLimit takes only the first count codes of the array, and a count of 0 empties the limits.
TEST(SheetValueArray, LimitTakesTheFirstCodes) {
    CSheetValueArray package;
    DatabaseField::Codes codes[] = {DatabaseField::Surname, DatabaseField::Name,
                                    DatabaseField::SecondName};
    long count = 2;
    package.SetLimit(codes, count);
    EXPECT_EQ(package.GetLimits(),
              (std::vector<DatabaseField::Codes>{DatabaseField::Surname, DatabaseField::Name}));
    count = 0;
    package.SetLimit(codes, count);
    EXPECT_TRUE(package.GetLimits().empty());
}

// The copy holds the same form pointers but its own sheet switch map. Deleting a form from the
// copy leaves the original with two. After one deletion the copy's data size equals
// sizeof(CSheetValue), one per remaining form.
TEST(SheetValueArray, CopiesShareTheForms) {
    CSheetValueArray package;
    const auto form = NewForm();
    package.Add(form);
    package.Add(NewForm());
    package.GetSheetSwitches()["Б"] = 0;
    CSheetValueArray copy(package);
    EXPECT_EQ(copy.Size(), 2u);
    EXPECT_EQ(copy.Get(0).get(), form.get());
    EXPECT_EQ(copy.GetDataSize(), package.GetDataSize());
    copy.GetSheetSwitches()["Б"] = 1;
    EXPECT_EQ(package.SheetEnabled("Б"), 0);
    copy.Del(0ul);
    EXPECT_EQ(package.Size(), 2u);
    EXPECT_EQ(copy.GetDataSize(), sizeof(CSheetValue));
}

TEST(SheetValueArray, Versions) {
    CSheetValueArray package;
    package.GetHeader().SupportedVersions = {CVersion(13, 1, 0, 0), CVersion(14, 0, 5, 0)};
    EXPECT_EQ(package.GetSupportedVersionsString(), "13.1.0.000, 14.0.5.000");
    // clang-format off
    const struct { const char* version; short mode; int lower; int supported; } cases[] = {
        {"14.0.3.0",  2, 1, 0},
        {"14.0.5.0",  2, 1, 1},
        {"14.0.6.0",  2, 0, 0},
        {"14.0.3.1",  2, 0, 0},
        {"14.1.3.0",  2, 0, 0},
        {"13.0.0.0",  1, 1, 0},
        {"14.0.5.00", 3, 1, 1},
        {"12.1.0.0",  0, 1, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(package.HasLowerVersion(c.version, c.mode, nullptr), c.lower) << c.version;
        EXPECT_EQ(package.HasSupportedVersion(c.version, nullptr), c.supported) << c.version;
    }
    CSheetValueArray none;
    none.GetHeader().SupportedVersions.clear();
    EXPECT_EQ(none.GetSupportedVersionsString(), "");
    EXPECT_EQ(none.HasSupportedVersion("14.0.0.0", nullptr), 0);
    EXPECT_EQ(none.HasLowerVersion("14.0.0.0", 2, nullptr), 0);

    package.SetVersion("14.2.140.01");
    EXPECT_EQ(package.GetVersion().ToShortString(), "14.2.140.1");
}

// A package without forms is summed over the condition, written as a plain number such as "-1",
// followed by the version. Only RealCRC is set, while CRC stays empty.
TEST(SheetValueArray, PackageSumStartsWithConditionAndVersion) {
    // clang-format off
    const struct { long condition; const char* sum; } cases[] = {
        {12,  "5B3CA70E11524568AF0FF3AB648AD874"},  // MD5 of "1214.2.140.1"
        {-1,  "6AB4C0322EC2D56574B3CCF11E6DB4D2"},  // MD5 of "-114.2.140.1"
        {123, "50EA2CD614B53CAFB7CFB9B2234E1A60"},  // MD5 of "12314.2.140.1"
    };
    // clang-format on
    for (const auto& c : cases) {
        CSheetValueArray package;
        package.SetCondition(c.condition);
        package.SetVersion("14.2.140.1");
        package.CalculateCRC("");
        EXPECT_EQ(package.RealCRC(), c.sum) << c.condition;
        EXPECT_EQ(package.CRC(), "");
    }
}

// Given a non-empty text, only that text is summed, and the forms' own sums are neither recomputed
// nor overwritten.
TEST(SheetValueArray, SumOfAGivenTextLeavesTheFormsAlone) {
    CSheetValueArray package;
    const auto form = NewForm();
    form->SetControlSum("ПРЕЖНЯЯ");
    package.Add(form);
    package.CalculateCRC("свой текст");
    EXPECT_EQ(package.RealCRC(), "12CE2BDD970C005914F06A36A578E7F1");
    EXPECT_EQ(form->GetControlSum(), "ПРЕЖНЯЯ");
}

// Sums are compared case-sensitively, so the same digits in upper and lower case differ. GetCRCs
// returns the same answer as CRCIsOk and copies both sums out.
TEST(SheetValueArray, SumsCompareExactly) {
    CSheetValueArray package;
    package.CRC() = "0F9F76FA36F328A2B6E260883BF65A3D";
    package.RealCRC() = "0f9f76fa36f328a2b6e260883bf65a3d";
    CString crc, realCrc;
    EXPECT_EQ(package.CRCIsOk(), 0);
    EXPECT_EQ(package.GetCRCs(crc, realCrc), 0);
    EXPECT_EQ(crc, package.CRC());
    EXPECT_EQ(realCrc, package.RealCRC());
    package.RealCRC() = package.CRC();
    EXPECT_EQ(package.CRCIsOk(), 1);
}

// Clearing with no folders registered succeeds. The folders are keyed by number, here 0 and 5.
// After clearing, the folders are gone from disk but both entries stay in the map.
TEST(SheetValueArray, ClearTemporaryFolderGoesOnAfterAFailure) {
    QorTest::TempDir dir;
    dir.Write("first/a.png", "1");
    dir.Write("second/sub/b.png", "2");
    CSheetValueArray package;
    EXPECT_EQ(package.ClearTemporaryFolder(nullptr), 1);

    package.GetTemporaryFolders()[0] = dir.Text("first");
    package.GetTemporaryFolders()[5] = dir.Text("second");
    CString error;
    EXPECT_EQ(package.ClearTemporaryFolder(&error), 1);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "first"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "second"));
    EXPECT_EQ(package.GetTemporaryFolders().size(), 2u);

    // A folder that is a file cannot be deleted as a folder; the next one still goes.
    dir.Write("plain", "x");
    dir.Write("third/c.png", "3");
    package.GetTemporaryFolders()[0] = dir.Text("plain");
    package.GetTemporaryFolders()[5] = dir.Text("third");
    // When one path cannot be removed, the call returns 0 and fills in the error, yet it still
    // removes the later folder "third".
    EXPECT_EQ(package.ClearTemporaryFolder(&error), 0);
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "third"));
}

}  // namespace
}  // namespace SheetValueArrayTest
