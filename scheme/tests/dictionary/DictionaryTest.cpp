// Regions, curators and departments: their scheme file records, copies, texts, and how the
// department arrays resolve and find their elements.
#include <gtest/gtest.h>

#include "CCurator.h"
#include "CCuratorArray.h"
#include "CDatabase.h"
#include "CDepartment.h"
#include "CDepartmentArray.h"
#include "CRegion.h"
#include "CRegionArray.h"
#include "RecordBytes.h"

namespace DictionaryTest {
namespace {

using namespace SCHEME;
using RecordBytes::Int32;
using RecordBytes::ShortText;

// Fills a REGION record and hands it to CRegion::Create, so each test gets a shared element of the
// kind the region arrays hold.
_smart_ptr_t<CRegion> MakeRegion(long code, const char* name) {
    REGION record;
    record.RegionCode = code;
    record.RegionName = name;
    return CRegion::Create(record);
}

// The curator's code is written through the reference GetCuratorCodeRef returns, and its user text
// defaults to empty so the texts-only tests can leave it out.
_smart_ptr_t<CCurator> MakeCurator(long code, const char* name, const char* user = "") {
    CCurator curator;
    curator.GetCuratorCodeRef() = code;
    curator.SetCuratorName(name);
    curator.SetKorvaneUser(user);
    return CCurator::Create(curator);
}

// Region and curator are stored here only as codes. They become pointers later, when InitPointers
// resolves them against the region and curator arrays.
_smart_ptr_t<CDepartment> MakeDepartment(const char* code, const char* name, long region,
                                         long curator, const char* description = "") {
    CDepartment department;
    department.SetDepartmentCode(code);
    department.SetDepartmentName(name);
    department.SetRegionCode(region);
    department.SetCuratorCode(curator);
    department.SetDescription(description);
    return CDepartment::Create(department);
}

// A region record has no frame around it: the code as four little-endian bytes (7 gives 07 00 00
// 00), then the name as one length byte followed by its bytes.
TEST(DictionaryRecords, RegionIsCodeThenName) {
    const auto region = MakeRegion(7, "Центр");
    const std::string bytes = RecordBytes::StoreOne(*region);
    EXPECT_EQ(bytes, std::string("\x07\x00\x00\x00", 4) + ShortText("Центр"));

    CRegion back;
    RecordBytes::Load(bytes, [&](CArchive& archive) { archive >> back; });
    EXPECT_EQ(back.GetRegionCode(), 7);
    EXPECT_STREQ(back.GetRegionName(), "Центр");
    // A successful read leaves the record marked valid, with IsValid returning 1.
    EXPECT_EQ(back.IsValid(), 1);
}

// Three fields follow each other in order: code, name, KorvaneUser. There is no count or
// separator, so reading them in any other order would misalign every field after the code.
TEST(DictionaryRecords, CuratorIsCodeNameAndUser) {
    const auto curator = MakeCurator(3, "Иванов", "ivanov");
    const std::string bytes = RecordBytes::StoreOne(*curator);
    EXPECT_EQ(bytes, Int32(3) + ShortText("Иванов") + ShortText("ivanov"));

    CCurator back;
    RecordBytes::Load(bytes, [&](CArchive& archive) { archive >> back; });
    EXPECT_EQ(back.GetCuratorCode(), 3);
    EXPECT_STREQ(back.GetCuratorName(), "Иванов");
    EXPECT_STREQ(back.GetKorvaneUser(), "ivanov");
    EXPECT_EQ(back.IsValid(), 1);
}

// The two codes sit between the texts: code text, name text, region, curator, then description. A
// reader that took the integers first would read the length byte of the code text as part of a
// number.
TEST(DictionaryRecords, DepartmentIsTextsAroundTheTwoCodes) {
    const auto department = MakeDepartment("0101", "Центр", 1, 3, "Заметка");
    const std::string bytes = RecordBytes::StoreOne(*department);
    EXPECT_EQ(bytes,
              ShortText("0101") + ShortText("Центр") + Int32(1) + Int32(3) + ShortText("Заметка"));

    CDepartment back;
    RecordBytes::Load(bytes, [&](CArchive& archive) { archive >> back; });
    EXPECT_STREQ(back.GetDepartmentCode(), "0101");
    EXPECT_STREQ(back.GetDepartmentName(), "Центр");
    EXPECT_EQ(back.GetRegionCode(), 1);
    EXPECT_EQ(back.GetCuratorCode(), 3);
    EXPECT_STREQ(back.GetDescription(), "Заметка");
    EXPECT_EQ(back.IsValid(), 1);
}

// Arrays are written as a 32-bit count followed by each element's record. The cases cover a
// negative code, a curator whose texts are all empty, and a name too long for ShortText's helper
// form.
TEST(DictionaryRecords, ArraysSurviveAFileRoundTrip) {
    CRegionArray regions;
    regions.Add(MakeRegion(5, "Пять"));
    regions.Add(MakeRegion(-2, "Минус два"));
    CRegionArray regionsBack;
    RecordBytes::LoadArray<CRegion>(RecordBytes::StoreArray(regions), regionsBack);
    ASSERT_EQ(regionsBack.Size(), 2u);
    // -2 is written as FE FF FF FF and reads back as -2, so the code's sign survives the file.
    EXPECT_EQ(regionsBack.Get(1)->GetRegionCode(), -2);
    EXPECT_STREQ(regionsBack.Get(1)->GetRegionName(), "Минус два");

    CCuratorArray curators;
    curators.Add(MakeCurator(1, "Петров", "petrov"));
    curators.Add(MakeCurator(2, "", ""));
    CCuratorArray curatorsBack;
    RecordBytes::LoadArray<CCurator>(RecordBytes::StoreArray(curators), curatorsBack);
    ASSERT_EQ(curatorsBack.Size(), 2u);
    EXPECT_STREQ(curatorsBack.Get(0)->GetKorvaneUser(), "petrov");
    EXPECT_EQ(curatorsBack.Get(1)->GetCuratorCode(), 2);

    CDepartmentArray departments;
    departments.Add(MakeDepartment("0101", "Центр", 1, 1, "Первый"));
    // 300 characters is more than one length byte can count. Reading back the full 300 shows the
    // archive switches to a longer length form for such texts.
    departments.Add(MakeDepartment("0202", std::string(300, 'x').c_str(), 2, 2));
    CDepartmentArray departmentsBack;
    RecordBytes::LoadArray<CDepartment>(RecordBytes::StoreArray(departments), departmentsBack);
    ASSERT_EQ(departmentsBack.Size(), 2u);
    EXPECT_STREQ(departmentsBack.Get(0)->GetDescription(), "Первый");
    EXPECT_EQ(departmentsBack.Get(1)->GetDepartmentName().GetLength(), 300);
}

// Numeric codes are padded to at least two digits: 7 gives "07" and 3 gives "03". The department
// code is already text and prints unchanged.
TEST(DictionaryTexts, CodesPrintWithTwoDigits) {
    EXPECT_STREQ(MakeRegion(7, "Центр")->ToString(), "07 - Центр");
    EXPECT_STREQ(MakeCurator(3, "Иванов")->ToString(), "03 - Иванов");
    // A code wider than two digits is printed in full, never cut, so 123 stays "123".
    EXPECT_STREQ(MakeCurator(123, "Сидоров")->ToString(), "123 - Сидоров");
    EXPECT_STREQ(MakeDepartment("0101", "Центр", 1, 1)->ToString(), "0101 - Центр");
}

// The department's curator code is never set here. Resolution still succeeds against the array's
// only curator, whose code is 0.
TEST(DictionaryCopies, AssignmentLeavesValidityAndResolvedPointersBehind) {
    CRegionArray regions;
    regions.Add(MakeRegion(1, "Один"));
    CCuratorArray curators;
    curators.Add(MakeCurator(0, "Нулевой"));
    CDepartment department;
    department.SetDepartmentCode("0101");
    department.SetRegionCode(1);
    department.SetErrorMessage("старая ошибка");
    ASSERT_EQ(department.InitPointers(regions, curators, nullptr), 1);
    ASSERT_NE(department.GetRegion(), nullptr);

    // Copy construction carries over everything: the resolved region and curator pointers and the
    // error message.
    const CDepartment copied(department);
    EXPECT_EQ(copied.GetRegion(), department.GetRegion());
    EXPECT_EQ(copied.GetCurator(), department.GetCurator());
    EXPECT_STREQ(copied.GetErrorMessage(), "старая ошибка");

    CDepartment assigned;
    // Assignment copies the data fields such as the code, but it resets both resolved pointers to
    // null and clears the error message. Anything relying on links after an assignment must call
    // InitPointers again.
    assigned = department;
    EXPECT_STREQ(assigned.GetDepartmentCode(), "0101");
    EXPECT_EQ(assigned.GetRegion(), nullptr);
    EXPECT_EQ(assigned.GetCurator(), nullptr);
    EXPECT_STREQ(assigned.GetErrorMessage(), "");

    // CCurator follows the same rule. Assignment drops the error message, while copy construction
    // keeps it.
    CCurator curator;
    curator.SetErrorMessage("ошибка");
    CCurator target;
    target = curator;
    EXPECT_STREQ(target.GetErrorMessage(), "");
    EXPECT_STREQ(CCurator(curator).GetErrorMessage(), "ошибка");
}

// InitPointers sorts ascending by code and builds the code-to-index map from the sorted positions.
// Here 5, 2, 9 become 2, 5, 9, so code 9 maps to index 2.
TEST(DictionaryArrays, InitPointersSortsAndIndexesByCode) {
    CRegionArray regions;
    for (long code : {5, 2, 9})
        regions.Add(MakeRegion(code, "Регион"));
    ASSERT_EQ(regions.InitPointers(nullptr), 1);
    EXPECT_EQ(regions.Get(0)->GetRegionCode(), 2);
    EXPECT_EQ(regions.Get(1)->GetRegionCode(), 5);
    EXPECT_EQ(regions.Get(2)->GetRegionCode(), 9);
    EXPECT_EQ(regions.GetCodeMap().at(9), 2);
    EXPECT_EQ(regions.GetByCode(9).get(), regions.Get(2).get());
    // A code that is absent, such as 4, gives an empty pointer rather than a nearby element.
    EXPECT_FALSE(regions.GetByCode(4));

    CCuratorArray curators;
    // Negative and zero codes sort numerically, so -1 comes first and 3 ends at index 2.
    for (long code : {3, -1, 0})
        curators.Add(MakeCurator(code, "Куратор"));
    ASSERT_EQ(curators.InitPointers(nullptr), 1);
    EXPECT_EQ(curators.Get(0)->GetCuratorCode(), -1);
    EXPECT_EQ(curators.GetByCode(3).get(), curators.Get(2).get());
}

// Department codes are text and are compared byte by byte as unsigned values. '0' (0x30) sorts
// before 'A' (0x41), and 'A' sorts before 0xC0.
TEST(DictionaryArrays, DepartmentsSortByteByByteAndFindCodesCaseSensitively) {
    CRegionArray regions;
    regions.Add(MakeRegion(1, "Один"));
    CCuratorArray curators;
    curators.Add(MakeCurator(1, "Куратор"));
    CDepartmentArray departments;
    departments.Add(MakeDepartment("\xC0\x41", "Кириллица", 1, 1));  // 0xC0 sorts after ASCII
    departments.Add(MakeDepartment("AB01", "Прописные", 1, 1));
    departments.Add(MakeDepartment("0101", "Цифры", 1, 1));
    // Besides sorting, the array's InitPointers sets each department's region and curator pointer
    // to the matching element in the given arrays.
    ASSERT_EQ(departments.InitPointers(regions, curators, nullptr), 1);
    EXPECT_STREQ(departments.Get(0)->GetDepartmentCode(), "0101");
    EXPECT_STREQ(departments.Get(1)->GetDepartmentCode(), "AB01");
    EXPECT_STREQ(departments.Get(2)->GetDepartmentCode(), "\xC0\x41");

    EXPECT_EQ(departments.GetByCode("AB01").get(), departments.Get(1).get());
    // Look-up needs an exact byte match, so lower-case "ab01" does not find "AB01".
    EXPECT_FALSE(departments.GetByCode("ab01"));
    EXPECT_EQ(departments.Get(1)->GetRegion(), regions.Get(0).get());
    EXPECT_EQ(departments.Get(1)->GetCurator(), curators.Get(0).get());
}

TEST(DictionaryArrays, DepartmentThatDoesNotResolveNamesWhatIsMissing) {
    struct Case {
        long region;
        long curator;
        const char* message;
    };
    // clang-format off
    const Case cases[] = {
        {1, 7, "Неверная ссылка на куратора (07) для представительства (Центр)."},
        {4, 1, "Неверная ссылка на регион (04) для представительства (Центр)."},
        {4, 7, "Неверная ссылка на регион (04) для представительства (Центр)."},
    };
    // clang-format on
    CRegionArray regions;
    regions.Add(MakeRegion(1, "Один"));
    CCuratorArray curators;
    curators.Add(MakeCurator(1, "Куратор"));
    // The region is checked before the curator. When both are missing (4 and 7), only the region
    // message appears. Missing codes print with two digits, followed by the department's name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        CString error = "прежний текст";
        auto department = MakeDepartment("0101", "Центр", c.region, c.curator);
        // On failure the error text is replaced, not appended to, so the earlier text is gone.
        EXPECT_EQ(department->InitPointers(regions, curators, &error), 0);
        EXPECT_STREQ(error, c.message);

        CDepartmentArray departments;
        departments.Add(MakeDepartment("0202", "Первый", 1, 1));
        departments.Add(department);
        departments.Add(MakeDepartment("0000", "Последний", 1, 1));
        // The error is cleared so that the comparison sees only what the array call writes.
        error.Empty();
        // The array call fails at the middle element and adds its own heading line before that
        // element's message.
        EXPECT_EQ(departments.InitPointers(regions, curators, &error), 0);
        EXPECT_STREQ(error,
                     CString("Ошибка инициализации массива представительств.\n") + c.message);
        // Nothing was sorted and the index was not built.
        EXPECT_STREQ(departments.Get(0)->GetDepartmentCode(), "0202");
        // "0000" would sort before "0202", so "0202" still being first shows that no sort took
        // place.
        EXPECT_TRUE(departments.GetCodeMap().empty());
    }
}

// AddNew takes the region, the code and the name. It appends even when the code already exists,
// and the index then points at the newer element (index 1).
TEST(DictionaryArrays, AddNewMakesUpANameAndPointsTheIndexAtTheNewDepartment) {
    CDepartmentArray departments;
    departments.Add(MakeDepartment("0101", "Старый", 1, 1));
    EXPECT_EQ(departments.AddNew(1, "0101", ""), 1);
    ASSERT_EQ(departments.Size(), 2u);
    const auto added = departments.GetByCode("0101");
    EXPECT_EQ(added.get(), departments.Get(1).get());
    // An empty name is replaced by one built from the code, and the curator code of the new
    // department is 0.
    EXPECT_STREQ(added->GetDepartmentName(), "Представительство '0101'");
    EXPECT_EQ(added->GetRegionCode(), 1);
    EXPECT_EQ(added->GetCuratorCode(), 0);

    // A name that is given is kept as it is.
    departments.AddNew(2, "0202", "Южный");
    EXPECT_STREQ(departments.GetByCode("0202")->GetDepartmentName(), "Южный");
}

// With 1 as the first argument, each LoadDB returns 1 on a database that was never opened, so no
// statement is run. The region array's existing element is dropped and no error text is written.
TEST(DictionaryArrays, SchemeWithoutDictionariesLoadsEmptyWithoutTheDatabase) {
    CDatabase closed;  // any statement on it would fail
    CRegionArray regions;
    regions.Add(MakeRegion(1, "Один"));
    CCuratorArray curators;
    CDepartmentArray departments;
    CString error;
    EXPECT_EQ(regions.LoadDB(1, closed, &error), 1);
    EXPECT_EQ(curators.LoadDB(1, closed, &error), 1);
    EXPECT_EQ(departments.LoadDB(1, closed, &error), 1);
    EXPECT_EQ(regions.Size(), 0u);
    EXPECT_STREQ(error, "");
}

}  // namespace
}  // namespace DictionaryTest
