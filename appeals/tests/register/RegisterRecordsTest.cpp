// The register records in memory: construction and clearing, display texts, the school row
// recordset, copies of the arrays with their maps, and the freeing of a region's tree.
#include <gtest/gtest.h>

#include "AREA.h"
#include "CDocType.h"
#include "CInfoCenterArray.h"
#include "CParticipantClass.h"
#include "INFOCENTER.h"
#include "RbdRegionArray.h"
#include "SCHOOL.h"

namespace RegisterRecordsTest {
namespace {

// Region codes are zero-padded to two digits, area codes to three and school codes to six,
// followed by " - " and the name exactly as set, quotes included.
TEST(RegisterRecords, ToStringPadsRegionAreaAndSchoolCodes) {
    RBD::CRegion region;
    region.SetRegionCode(7);
    region.SetRegionName("Регион «Север»");
    RBD::CArea area;
    area.SetAreaCode(12);
    area.SetAreaName("Район 'Заречный'");
    RBD::CSchool school;
    school.SetSchoolCode(345);
    school.SetSchoolName("Школа \"Ромашка\"");
    EXPECT_STREQ(region.ToString().GetString(), "07 - Регион «Север»");
    EXPECT_STREQ(area.ToString().GetString(), "012 - Район 'Заречный'");
    EXPECT_STREQ(school.ToString().GetString(), "000345 - Школа \"Ромашка\"");

    // Codes wider than the padding print whole.
    region.SetRegionCode(123);
    school.SetSchoolCode(1234567);
    // 123 and 1234567 are already wider than two and six digits, so the padding adds nothing and
    // nothing is cut.
    EXPECT_STREQ(region.ToString().GetString(), "123 - Регион «Север»");
    EXPECT_STREQ(school.ToString().GetString(), "1234567 - Школа \"Ромашка\"");
}

TEST(RegisterRecords, ClearDataLeavesAnEmptyRecordAndKeepsItsChildren) {
    RBD::CArea area;
    area.SetRegionCode(5);
    area.SetAreaID(CGuid::New());
    area.SetAreaCode(3);
    area.SetAreaName("Район");
    const _smart_ptr_t<RBD::CSchoolArray> schools = area.GetSchools();
    schools->Add(_smart_ptr_t<RBD::CSchool>(new RBD::CSchool));
    // ClearData resets the area's own values but keeps the same school array object, as the
    // pointer comparison below shows.
    area.ClearData();
    EXPECT_EQ(area.GetRegionCode(), 0);
    EXPECT_TRUE(area.GetAreaID().IsNull());
    EXPECT_EQ(area.GetAreaCode(), 0);
    EXPECT_TRUE(area.GetAreaName().IsEmpty());
    EXPECT_EQ(area.GetSchools().get(), schools.get());

    RBD::CSchool school;
    school.SetSchoolID(CGuid::New());
    school.SetGovernmentFK(CGuid::New());
    school.SetTownshipFK(9);
    // A cleared school also has no region.
    school.ClearData();
    EXPECT_TRUE(school.GetSchoolID().IsNull());
    EXPECT_TRUE(school.GetGovernmentFK().IsNull());
    EXPECT_EQ(school.GetTownshipFK(), 0);
    EXPECT_EQ(school.GetRegion(), nullptr);

    RBD::CParticipantClass cls;
    cls.SetClassCode("11А");
    cls.SetRegion(77);
    cls.SetDeleteType(1);
    // The copy is made before clearing, so its values must come from the copy constructor and stay
    // when the source is cleared.
    const RBD::CParticipantClass copy(cls);
    cls.ClearData();
    EXPECT_TRUE(cls.GetClassCode().IsEmpty());
    EXPECT_EQ(cls.GetRegion(), 0);
    EXPECT_TRUE(cls.GetParticipantClassID().IsNull());
    EXPECT_STREQ(copy.GetClassCode().GetString(), "11А");
    EXPECT_EQ(copy.GetRegion(), 77);
    EXPECT_EQ(copy.GetDeleteType(), 1);
}

TEST(RegisterRecords, NewElementsAreEmptyWithEmptyChildArrays) {
    const RBD::CRegion region;
    EXPECT_EQ(region.GetRegionCode(), 0);
    // A new region or centre already owns an empty child array, so callers can Add to it without
    // first checking for null.
    ASSERT_TRUE(region.GetAreas());
    EXPECT_EQ(region.GetAreas()->Size(), 0u);
    const RBD::CInfoCenter centre;
    EXPECT_TRUE(centre.GetCenterID().IsNull());
    ASSERT_TRUE(centre.GetSchools());
    EXPECT_EQ(centre.GetSchools()->Size(), 0u);
    const RBD::CDocType type;
    EXPECT_EQ(type.GetTypeCode(), 0);
    EXPECT_TRUE(type.GetTypeName().IsEmpty());
    // The field count is a static value of the class and needs no instance.
    EXPECT_EQ(RBD::CSchool::GetFieldsCount(), 45);
}

// Apart from the ID, the code, the names and the region, the row starts with kind 1, property 2,
// town type 1 and township 1.
TEST(RegisterRecords, ASchoolRowDefaultsToKindOnePropertyTwoAndSettlementOne) {
    RBD::SCHOOL row;
    EXPECT_EQ(row.m_REGION, 0);
    EXPECT_TRUE(row.m_SchoolID.IsNull());
    EXPECT_EQ(row.m_SchoolCode, 0);
    EXPECT_TRUE(row.m_SchoolName.IsEmpty());
    EXPECT_TRUE(row.m_AreaFK.IsNull());
    EXPECT_EQ(row.m_SchoolKindFK, 1);
    EXPECT_EQ(row.m_SchoolPropertyFK, 2);
    EXPECT_EQ(row.m_TownTypeFK, 1);
    EXPECT_EQ(row.m_TownshipFK, 1);
    EXPECT_TRUE(row.m_GovernmentFK.IsNull());
    EXPECT_TRUE(row.m_ShortName.IsEmpty());
    EXPECT_EQ(row.GetDatabase(), nullptr);
    // The default SQL lists the same eleven columns as the row's members, in member order, from
    // rbd_Schools under the alias s.
    EXPECT_STREQ(row.GetDefaultSQL().GetString(),
                 "SELECT s.REGION, s.SchoolID, s.SchoolCode, s.SchoolName, s.AreaFK, "
                 "s.SchoolKindFK, s.SchoolPropertyFK, s.TownTypeFK, s.TownshipFK, "
                 "s.GovernmentFK, s.ShortName\r\n  FROM rbd_Schools AS s");
}

TEST(RegisterRecords, PlainAreaAndCentreRecordsCopyAllFourValues) {
    RBD::AREA area;
    EXPECT_TRUE(area.AreaID.IsNull());
    EXPECT_TRUE(area.AreaName.IsEmpty());
    area.RegionCode = 50;
    area.AreaID = CGuid::New();
    area.AreaCode = 7;
    area.AreaName = "Район";
    // AREA fields are public and are copied one by one; the copy and the source compare equal in
    // all four.
    RBD::AREA copy(area);
    EXPECT_EQ(copy.RegionCode, 50);
    EXPECT_EQ(copy.AreaID, area.AreaID);
    EXPECT_EQ(copy.AreaCode, 7);
    EXPECT_EQ(copy.AreaName, area.AreaName);

    RBD::INFOCENTER centre;
    centre.CenterCode = 3;
    centre.CenterName = "РЦОИ";
    RBD::INFOCENTER assigned;
    assigned = centre;
    EXPECT_EQ(assigned.CenterCode, 3);
    EXPECT_EQ(assigned.CenterName, centre.CenterName);
}

// A school that counts its destruction, so the freeing of a tree can be seen.
int g_schoolsFreed = 0;
class CountedSchool : public RBD::CSchool {
public:
    // The override compiles only because CSchool's destructor is virtual. Each delete through a
    // CSchool pointer adds one to the counter.
    ~CountedSchool() override { ++g_schoolsFreed; }
};

TEST(RegisterRecords, DroppingTheLastRegionFreesItsAreasAndSchools) {
    g_schoolsFreed = 0;
    RBD::CRegionArray regions;
    {
        // The local pointers go out of scope at the closing brace, so after it the array holds the
        // only reference to the region.
        _smart_ptr_t<RBD::CRegion> region(new RBD::CRegion);
        for (int a = 0; a < 2; ++a) {
            _smart_ptr_t<RBD::CArea> area(new RBD::CArea);
            for (int s = 0; s < 3; ++s)
                area->GetSchools()->Add(_smart_ptr_t<RBD::CSchool>(new CountedSchool));
            region->GetAreas()->Add(area);
        }
        regions.Add(region);
    }
    // The copy shares the region rather than cloning it, so clearing the original frees no school.
    RBD::CRegionArray copy(regions);
    regions.Clear();
    EXPECT_EQ(g_schoolsFreed, 0) << "the copy still holds the region";
    copy.Clear();
    // Dropping the last reference frees the region, its two areas and their 2 × 3 = 6 schools.
    EXPECT_EQ(g_schoolsFreed, 6);
}

TEST(RegisterRecords, ArrayCopiesShareElementsAndMovesLeaveTheSourceEmpty) {
    RBD::CInfoCenterArray centres;
    _smart_ptr_t<RBD::CInfoCenter> centre(new RBD::CInfoCenter);
    centre->SetCenterCode(4);
    centres.Add(centre);
    RBD::CInfoCenterArray copy(centres);
    ASSERT_EQ(copy.Size(), 1u);
    // The copy holds the same element object, not a duplicate.
    EXPECT_EQ(copy.Get(0UL).get(), centre.get());
    RBD::CInfoCenterArray moved(std::move(copy));
    EXPECT_EQ(moved.Size(), 1u);
    EXPECT_EQ(copy.Size(), 0u);  // NOLINT(bugprone-use-after-move): a move empties its source
    RBD::CRegionArray regions, assigned;
    regions.Add(_smart_ptr_t<RBD::CRegion>(new RBD::CRegion));
    assigned = regions;
    EXPECT_EQ(assigned.Size(), 1u);
    // An assigned array also carries a code map equal to the source's.
    EXPECT_EQ(assigned.GetCodeMap(), regions.GetCodeMap());
}

}  // namespace
}  // namespace RegisterRecordsTest
