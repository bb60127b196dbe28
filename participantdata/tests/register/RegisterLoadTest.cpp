// The register tree from the test server: regions with and without areas, areas without
// schools, names byte for byte, the index maps and the look-ups of the participant data library.
#include <gtest/gtest.h>

#include <map>

#include "AppealFixture.h"
#include "CDocTypeArray.h"
#include "DbTestServer.h"
#include "RbdRegionArray.h"

namespace RegisterLoadTest {
namespace {

// The rows of the register as the dialogs ask for them, for this process's two regions.
const char kRegisterQuery[] =
    "SELECT r.*, a.*, s.*  FROM rbdc_Regions AS r\r\n"
    "  LEFT JOIN rbd_Areas AS a\r\n"
    "    ON a.Region = r.REGION AND\r\n"
    "       a.IsDeleted = 0\r\n"
    "  LEFT JOIN rbd_Schools AS s\r\n"
    "    ON s.AreaFK = a.AreaID AND\r\n"
    "       s.REGION = a.REGION AND\r\n"
    "       s.DeleteType = 0\r\n"
    " WHERE r.REGION IN (?, ?)\r\n"
    " ORDER BY r.REGION, a.AreaCode, s.SchoolCode";

// Builds a fresh region fixture before each test, as in the recordset tests. A skipped or failed
// base setup leaves `fixture` null.
class RegisterLoad : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        fixture = std::make_unique<AppealTest::RegionFixture>(db);
        ASSERT_TRUE(fixture->Build());
    }
    void TearDown() override { fixture.reset(); }

    // Binds both fixture regions to the two `?` of `kRegisterQuery`'s `IN`. It returns `LoadDB`'s
    // result, 1 when loaded, with `error` filled otherwise.
    int Load(RBD::CRegionArray& regions, CString* error) {
        return regions.LoadDB(
            kRegisterQuery,
            {CDatabaseParam(fixture->withAreas), CDatabaseParam(fixture->withoutAreas)}, db, error);
    }

    std::unique_ptr<AppealTest::RegionFixture> fixture;
};

TEST_F(RegisterLoad, BuildsRegionsAreasAndSchoolsWithTheirParents) {
    RBD::CRegionArray regions;
    CString error;
    ASSERT_EQ(Load(regions, &error), 1) << error.GetString();
    ASSERT_EQ(regions.Size(), 2u);

    // Index 0 being the region with areas relies on its code sorting first under `ORDER BY
    // r.REGION`.
    const _smart_ptr_t<RBD::CRegion> north = regions.Get(0UL);
    EXPECT_EQ(north->GetRegionCode(), fixture->withAreas);
    EXPECT_EQ(north->GetRegionName(), fixture->regionName) << "quotes and letters byte for byte";
    const _smart_ptr_t<RBD::CAreaArray> areas = north->GetAreas();
    ASSERT_EQ(areas->Size(), 2u);
    // Rows come ordered by area code: "Заречный" (1) with its schools, then the empty area.
    const _smart_ptr_t<RBD::CArea> riverside = areas->Get(0UL);
    EXPECT_EQ(riverside->GetAreaCode(), 1);
    EXPECT_EQ(riverside->GetAreaName(), fixture->areas[1].name);
    EXPECT_EQ(riverside->GetAreaID().AsText(), fixture->areas[1].id);
    // Areas and schools point back to their parents, which must be the same objects the arrays
    // hold.
    EXPECT_EQ(riverside->GetRegion(), north.get());
    const _smart_ptr_t<RBD::CSchoolArray> schools = riverside->GetSchools();
    // The school with a non-zero `DeleteType` is dropped by the join condition, not by the loader.
    ASSERT_EQ(schools->Size(), 2u) << "the deleted school stays out";
    for (unsigned long i = 0; i < 2; ++i) {
        const _smart_ptr_t<RBD::CSchool> school = schools->Get(i);
        const auto& expected = fixture->areas[1].schools[i];
        EXPECT_EQ(school->GetSchoolCode(), expected.code);
        EXPECT_EQ(school->GetSchoolName(), expected.name);
        EXPECT_EQ(school->GetSchoolID().AsText(), expected.id);
        EXPECT_EQ(school->GetAreaFK().AsText(), fixture->areas[1].id);
        EXPECT_EQ(school->GetRegion(), north.get());
        EXPECT_EQ(school->GetArea(), riverside.get());
        // The table's defaults for the kind of school and its settlement.
        EXPECT_EQ(school->GetSchoolKindFK(), 1);
        EXPECT_EQ(school->GetSchoolPropertyFK(), 2);
        EXPECT_TRUE(school->GetGovernmentFK().IsNull());
    }
    // This area's row has null school columns from the `LEFT JOIN` and becomes an area with no
    // schools.
    const _smart_ptr_t<RBD::CArea> empty = areas->Get(1UL);
    EXPECT_EQ(empty->GetAreaCode(), 2);
    EXPECT_EQ(empty->GetSchools()->Size(), 0u);

    // A region with no areas still yields one row from the `LEFT JOIN`, and loads with an empty
    // area array.
    const _smart_ptr_t<RBD::CRegion> bare = regions.Get(1UL);
    EXPECT_EQ(bare->GetRegionCode(), fixture->withoutAreas);
    EXPECT_EQ(bare->GetAreas()->Size(), 0u);
}

TEST_F(RegisterLoad, IndexMapsGivePositionsByCodeAndIdentifier) {
    RBD::CRegionArray regions;
    CString error;
    ASSERT_EQ(Load(regions, &error), 1) << error.GetString();

    // Copied into a `std::map` so that the comparison does not depend on the code map's own type
    // or order.
    const std::map<long, long> regionCodes(regions.GetCodeMap().begin(),
                                           regions.GetCodeMap().end());
    EXPECT_EQ(regionCodes,
              (std::map<long, long>{{fixture->withAreas, 0}, {fixture->withoutAreas, 1}}));

    const _smart_ptr_t<RBD::CAreaArray> areas = regions.Get(0UL)->GetAreas();
    const auto areaIds = areas->GetIdMap();
    ASSERT_EQ(areaIds.size(), 2u);
    // Positions follow area code order, not fixture order: `areas[1]` (code 1) is at 0 and
    // `areas[0]` (code 2) at 1.
    EXPECT_EQ(areaIds.at(fixture->areas[1].id), 0);
    EXPECT_EQ(areaIds.at(fixture->areas[0].id), 1);
    const std::map<long, long> areaCodes(areas->GetCodeMap().begin(), areas->GetCodeMap().end());
    EXPECT_EQ(areaCodes, (std::map<long, long>{{1, 0}, {2, 1}}));

    const _smart_ptr_t<RBD::CSchoolArray> schools = areas->Get(0UL)->GetSchools();
    const std::map<long, long> schoolCodes(schools->GetCodeMap().begin(),
                                           schools->GetCodeMap().end());
    EXPECT_EQ(schoolCodes, (std::map<long, long>{{101, 0}, {102, 1}}));
    EXPECT_EQ(schools->GetIdMap().at(fixture->areas[1].schools[1].id), 1);

    // A copy answers the same code map with the same (shared) schools.
    const RBD::CSchoolArray copy(*schools);
    EXPECT_EQ(copy.GetCodeMap(), schools->GetCodeMap());
    EXPECT_EQ(copy.GetIdMap(), schools->GetIdMap());
    EXPECT_EQ(copy.Get(1UL).get(), schools->Get(1UL).get());
}

TEST_F(RegisterLoad, LookUpsFindByCodeAndIdentifierInEitherCaseAndGiveEmptyWhenAbsent) {
    RBD::CRegionArray regions;
    CString error;
    ASSERT_EQ(Load(regions, &error), 1) << error.GetString();
    const long region = fixture->withAreas;
    const auto& area = fixture->areas[1];
    CString lowerSchool = area.schools[1].id;
    lowerSchool.MakeLower();

    EXPECT_EQ(regions.GetByCode(region)->GetRegionName(), fixture->regionName);
    // An absent code gives an empty pointer. The same holds for another region's area, a new
    // identifier, the empty identifier and an unknown region.
    EXPECT_FALSE(regions.GetByCode(-5));
    EXPECT_EQ(regions.GetArea2(region, area.id)->GetAreaCode(), 1);
    EXPECT_FALSE(regions.GetArea2(fixture->withoutAreas, area.id)) << "another region's area";
    EXPECT_FALSE(regions.GetArea2(region, AppealTest::RegionFixture::NewId()));
    // Found by the lower-cased identifier, so identifier look-up ignores letter case.
    EXPECT_EQ(regions.GetSchool2(region, lowerSchool)->GetSchoolCode(), 102);
    EXPECT_FALSE(regions.GetSchool2(region, CGuid::EmptyText));
    EXPECT_FALSE(regions.GetSchool2(-5, area.schools[0].id));
}

TEST_F(RegisterLoad, AFailedLoadKeepsTheRegisterAsItWas) {
    RBD::CRegionArray regions;
    CString error;
    ASSERT_EQ(Load(regions, &error), 1) << error.GetString();
    // The schools' columns before the areas': the check names the first column out of place.
    EXPECT_EQ(regions.LoadDB("SELECT r.*, s.*, a.* FROM rbdc_Regions AS r "
                             "JOIN rbd_Areas AS a ON a.REGION = r.REGION "
                             "JOIN rbd_Schools AS s ON s.AreaFK = a.AreaID "
                             "WHERE r.REGION = ?",
                             {CDatabaseParam(fixture->withAreas)}, db, &error),
              0);
    EXPECT_STREQ(error.GetString(), "Колонка 4: ожидалась 'AreaID', получена 'schoolid'.");
    // After the failed load, the register still holds both regions and the first region's two
    // areas from the earlier load.
    EXPECT_EQ(regions.Size(), 2u);
    EXPECT_EQ(regions.GetByCode(fixture->withAreas)->GetAreas()->Size(), 2u);
}

TEST_F(RegisterLoad, DocumentTypesAreTheShippedOnesInCodeOrder) {
    // clang-format off
    const std::map<long, CString> expected = {
        {1, "Паспорт гражданина Российской Федерации"},
        {2, "Свидетельство о рождении"},
        {3, "Паспорт гражданина иностранного государства"},
        {4, "Вид на жительство"},
        {5, "Удостоверение беженца"},
        {9, "Иной документ"},
    };
    // clang-format on
    RBD::CDocTypeArray types;
    CString error;
    // Loads the document types from the test server; 1 means success, as for the register.
    ASSERT_EQ(types.LoadDB(db, &error), 1) << error.GetString();
    std::map<long, CString> loaded;
    long previous = -1;
    for (const _smart_ptr_t<RBD::CDocType>& type : types) {
        // With `previous` starting at -1, the check requires strictly rising codes, so a repeated
        // or out-of-order code fails.
        EXPECT_GT(type->GetTypeCode(), previous);
        previous = type->GetTypeCode();
        loaded[type->GetTypeCode()] = type->GetTypeName();
    }
    EXPECT_EQ(loaded, expected);
}

}  // namespace
}  // namespace RegisterLoadTest
