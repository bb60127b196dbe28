// Package groups and a test loader filled for one from the test server.
#include <gtest/gtest.h>

#include <memory>

#include "AppealFixture.h"
#include "CPackageGroupSelector.h"
#include "CTestLoader.h"
#include "DbTestServer.h"
#include "ParticipantFixture.h"

namespace {

class PackageLoad : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        region = std::make_unique<AppealTest::RegionFixture>(db);
        ASSERT_TRUE(region->Build());
        results = std::make_unique<AppealTest::ParticipantFixture>(*region, db);
        ASSERT_TRUE(results->Build());
        CPackageGroupSelector selector;
        selector.SetRegionCode(region->withAreas);
        CString error;
        ASSERT_EQ(CPackageGroup::LoadPackageGroups(selector, groups, db, &error), 1)
            << error.GetString();
        ASSERT_EQ(groups.Size(), 1u);
    }
    void TearDown() override {
        results.reset();
        region.reset();
    }

    std::unique_ptr<AppealTest::RegionFixture> region;
    std::unique_ptr<AppealTest::ParticipantFixture> results;
    CPackageGroupArray groups;
};

TEST_F(PackageLoad, GroupsOfTheRegionFollowTheSelector) {
    const _smart_ptr_t<CPackageGroup> group = groups.Get(0UL);
    EXPECT_EQ(group->GetFileName(), "0102060001.b2p");
    EXPECT_EQ(group->GetRegionCode(), region->withAreas);
    EXPECT_EQ(group->GetSubjectCode(), region->subjectCode);
    EXPECT_EQ(group->GetExamDate(), region->examDate);
    EXPECT_EQ(group->GetStationCode(), 12);
    EXPECT_EQ(group->GetAuditoriumCode(), "0101");
    EXPECT_EQ(group->GetSheetsCountN(), 1);

    // clang-format off
    const struct { long station; const char* auditorium; unsigned long groups; } cases[] = {
        {12, "",     1},
        {13, "",     0},
        { 0, "0101", 1},
        { 0, "0102", 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        CPackageGroupSelector selector;
        selector.SetRegionCode(region->withAreas);
        selector.SetStationCode(c.station);
        selector.SetAuditoriumCode(c.auditorium);
        CPackageGroupArray found;
        CString error;
        ASSERT_EQ(CPackageGroup::LoadPackageGroups(selector, found, db, &error), 1)
            << error.GetString();
        EXPECT_EQ(found.Size(), c.groups) << c.station << " " << c.auditorium;
    }
    CPackageGroupSelector none;
    none.SetRegionCode(region->withAreas);
    none.SetRowLimit(0);
    CPackageGroupArray cut;
    CString error;
    ASSERT_EQ(CPackageGroup::LoadPackageGroups(none, cut, db, &error), 1);
    EXPECT_EQ(cut.Size(), 0u) << "the row limit holds";
}

TEST_F(PackageLoad, LoaderIsFilledForAGroupAndPointsItsResultsAtThePackages) {
    CTestLoader loader;
    CString error;
    ASSERT_EQ(loader.LoadPackageGroup(*groups.Get(0UL), db, &error), 1) << error.GetString();
    ASSERT_EQ(loader.GetPackages()->Size(), 1u);
    const CPackage* package = loader.GetPackages()->Get(0UL).get();
    EXPECT_EQ(package->GetPackageID().AsText(), region->packageId);
    EXPECT_EQ(package->GetSheetsCount(), 1);
    EXPECT_EQ(loader.GetSheetsCount(), 1);
    EXPECT_EQ(loader.GetPackageNames(), "0102060001.b2p");
    EXPECT_EQ(loader.IsWarining(), 0);
    ASSERT_EQ(loader.GetParticipants()->Size(), 2u);
    for (const _smart_ptr_t<CParticipant>& participant : *loader.GetParticipants()) {
        SCOPED_TRACE(participant->GetSurname().GetString());
        ASSERT_EQ(participant->GetHumanTests()->Size(), 1u);
        const _smart_ptr_t<CHumanTest> test = participant->GetHumanTests()->Get(0UL);
        EXPECT_EQ(test->GetPackage(), package) << "pointed at the loaded package";
    }

    CTestLoader limited;
    limited.LimitHumanTests(1);
    ASSERT_EQ(limited.LoadPackageGroup(*groups.Get(0UL), db, &error), 1) << error.GetString();
    EXPECT_EQ(limited.GetParticipants()->Size(), 1u);
    EXPECT_EQ(limited.IsWarining(), 1) << "more human tests than the limit were there";
}

}  // namespace
