// Package groups and the loaders filled for one from the test server.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "AppealFixture.h"
#include "CCheckLoader.h"
#include "CComplectLoader.h"
#include "CPackageGroupSelector.h"
#include "CResultLoader.h"
#include "CScaleLoader.h"
#include "CTestLoader.h"
#include "DbTestServer.h"
#include "ParticipantFixture.h"

namespace PackageLoadTest {
namespace {

// Every test in this fixture starts from the same state. It builds a region fixture and a
// participant fixture on the test server, then loads the package groups whose region code matches
// that region into groups. SetUp asserts that exactly one group came back, so each test can take
// groups.Get(0UL) without checking the size.
class PackageLoad : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        // If the base fixture skipped the test or failed fatally, db cannot be used. Stopping here
        // keeps any fixture from being built against it.
        if (IsSkipped() || HasFatalFailure())
            return;
        region = std::make_unique<AppealTest::RegionFixture>(db);
        ASSERT_TRUE(region->Build());
        // The participant fixture takes the built region by reference, so the region must be built
        // first.
        results = std::make_unique<AppealTest::ParticipantFixture>(*region, db);
        ASSERT_TRUE(results->Build());
        CPackageGroupSelector selector;
        selector.SetRegionCode(region->withAreas);
        CString error;
        // LoadPackageGroups returns 1 on success. Streaming error into the assertion puts the
        // loader's own reason into the failure message.
        ASSERT_EQ(CPackageGroup::LoadPackageGroups(selector, groups, db, &error), 1)
            << error.GetString();
        ASSERT_EQ(groups.Size(), 1u);
    }
    // The fixtures are dropped in the reverse of the order SetUp built them: participants first,
    // then the region they were built on.
    void TearDown() override {
        results.reset();
        region.reset();
    }

    std::unique_ptr<AppealTest::RegionFixture> region;
    std::unique_ptr<AppealTest::ParticipantFixture> results;
    CPackageGroupArray groups;
};

// The group's fields come from the fixture's package. The table then shows which selector values
// filter and which do not. Station 12 with an empty auditorium finds the group, while station 13
// finds none. Station 0 with auditorium "0101" also finds it, even though the group's station is
// 12. So a station of 0 and an empty auditorium act as no filter.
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
        // Each case gets a fresh selector, so no filter set for one row carries into the next.
        CPackageGroupSelector selector;
        selector.SetRegionCode(region->withAreas);
        selector.SetStationCode(c.station);
        selector.SetAuditoriumCode(c.auditorium);
        CPackageGroupArray found;
        CString error;
        ASSERT_EQ(CPackageGroup::LoadPackageGroups(selector, found, db, &error), 1)
            << error.GetString();
        // Streaming the station and auditorium names the failing row of the table.
        EXPECT_EQ(found.Size(), c.groups) << c.station << " " << c.auditorium;
    }
    CPackageGroupSelector none;
    none.SetRegionCode(region->withAreas);
    // With a row limit of zero the load still reports success, but the array stays empty.
    none.SetRowLimit(0);
    CPackageGroupArray cut;
    CString error;
    ASSERT_EQ(CPackageGroup::LoadPackageGroups(none, cut, db, &error), 1);
    EXPECT_EQ(cut.Size(), 0u) << "the row limit holds";
}

// After a plain load, every participant's human test points at the very package object the loader
// holds. The comparison is on pointers, not equal values. A second loader limited to one human
// test keeps one of the two participants and raises its warning flag.
TEST_F(PackageLoad, LoaderIsFilledForAGroupAndPointsItsResultsAtThePackages) {
    CTestLoader loader;
    CString error;
    ASSERT_EQ(loader.LoadPackageGroup(*groups.Get(0UL), db, &error), 1) << error.GetString();
    ASSERT_EQ(loader.GetPackages()->Size(), 1u);
    const CPackage* package = loader.GetPackages()->Get(0UL).get();
    EXPECT_EQ(package->GetPackageID().AsText(), region->packageId);
    EXPECT_EQ(package->GetSheetsCount(), 1);
    EXPECT_EQ(loader.GetSheetsCount(), 1);
    // With one package, the list of names is just that package's file name.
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
    // The limit is set before the load so that the load applies it.
    limited.LimitHumanTests(1);
    ASSERT_EQ(limited.LoadPackageGroup(*groups.Get(0UL), db, &error), 1) << error.GetString();
    EXPECT_EQ(limited.GetParticipants()->Size(), 1u);
    // IsWarining is the name as the class spells it.
    EXPECT_EQ(limited.IsWarining(), 1) << "more human tests than the limit were there";
}

// The test adds a live sheet and a deleted sheet to the fixture's package, then loads the group's
// sheets through CComplectLoader.
TEST_F(PackageLoad, ComplectLoaderTakesTheLiveSheetsInImageOrder) {
    const CString first = AppealTest::RegionFixture::NewId();
    const CString deleted = AppealTest::RegionFixture::NewId();
    // clang-format off
    const struct { const CString* id; long type; const char* barcode; long image; long deleteType; } rows[] = {
        {&first,   2, "2000000000028", -1, 0},
        {&deleted, 3, "2000000000035",  5, 1},
    };
    // clang-format on
    for (const auto& r : rows) {
        // Each row binds its own ID, type, barcode, image number and delete flag. FileName,
        // VariantCode and ImagePaths are literals in the statement, and the doubled quote puts an
        // apostrophe into the stored image path.
        ASSERT_TRUE(DbTest::Exec(
            db,
            "INSERT INTO dbo.sht_Sheets_C (SheetID, REGION, PackageFK, SheetType, "
            "Barcode, ImageNumber, DeleteType, FileName, VariantCode, ImagePaths) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, 'b.tif', 101, 'a''1.tif')",
            {CDatabaseParam(*r.id), CDatabaseParam(region->withAreas),
             CDatabaseParam(region->packageId), CDatabaseParam(r.type), CDatabaseParam(r.barcode),
             CDatabaseParam(r.image), CDatabaseParam(r.deleteType)}));
    }
    CComplectLoader loader;
    CString error;
    ASSERT_EQ(loader.LoadPackageGroup(*groups.Get(0UL), db, &error), 1) << error.GetString();
    ASSERT_EQ(loader.GetPackages()->Size(), 1u);
    EXPECT_EQ(loader.GetPackageNames(), "0102060001.b2p");
    const CPackage* package = loader.GetPackages()->Get(0UL).get();
    // Two sheets remain: the inserted live row, and the sheet the fixture had already stored
    // (barcode 2000000000011, checked below). The row with DeleteType 1 is not among them.
    ASSERT_EQ(loader.GetSheets()->Size(), 2u) << "the deleted sheet stays out";
    // The inserted row, stored with ImageNumber -1, is expected at index 0 and the fixture's sheet
    // at index 1.
    const _smart_ptr_t<CSheetData> sheet = loader.GetSheets()->Get(0UL);
    // CompareNoCase keeps letter case in the GUID text from mattering between the loaded ID and
    // the generated one.
    EXPECT_EQ(sheet->GetSheetID().AsText().CompareNoCase(first), 0);
    EXPECT_EQ(sheet->GetREGIONCODE(), region->withAreas);
    EXPECT_EQ(sheet->GetPackageFK().AsText().CompareNoCase(region->packageId), 0);
    EXPECT_EQ(sheet->GetFileName(), "b.tif");
    // SheetType was bound as the number 2 but is read back as the text "2".
    EXPECT_EQ(sheet->GetSheetType(), "2");
    EXPECT_EQ(sheet->GetBarcode(), "2000000000028");
    EXPECT_EQ(sheet->GetVariantCode(), 101);
    EXPECT_EQ(loader.GetSheets()->Get(1UL)->GetBarcode(), "2000000000011");
    for (const _smart_ptr_t<CSheetData>& s : *loader.GetSheets())
        EXPECT_EQ(s->GetPackage(), package) << "pointed at the loaded package";
}

// Three participant loaders run through the same checks: one package, one sheet, two participants,
// each with one human test that points at the loaded package, and the apostrophe surname returned
// intact.
TEST_F(PackageLoad, ParticipantLoadersTakeEachParticipantOnceWithResults) {
    CCheckLoader check;
    CScaleLoader scale;
    CResultLoader result;
    // clang-format off
    const struct {
        // The name is shown through SCOPED_TRACE, so a failure tells which loader it came from.
        const char* name;
        // The lambdas capture the loaders and the fixture by reference. That lets a second call
        // reload the same loader object.
        std::function<int(CString*)> load;
        std::function<_smart_ptr_t<CParticipantArray>()> participants;
        // The base pointer gives access to the package and sheet-count getters the three loaders
        // share.
        const CBaseLoader* base;
    } kinds[] = {
        {"check",  [&](CString* e) { return check.LoadPackageGroup(*groups.Get(0UL), db, e); },
                   [&] { return check.GetParticipants(); }, &check},
        {"scale",  [&](CString* e) { return scale.LoadPackageGroup(*groups.Get(0UL), db, e); },
                   [&] { return scale.GetParticipants(); }, &scale},
        {"result", [&](CString* e) { return result.LoadPackageGroup(*groups.Get(0UL), db, e); },
                   [&] { return result.GetParticipants(); }, &result},
    };
    // clang-format on
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        CString error;
        ASSERT_EQ(kind.load(&error), 1) << error.GetString();
        ASSERT_EQ(kind.base->GetPackages()->Size(), 1u);
        const CPackage* package = kind.base->GetPackages()->Get(0UL).get();
        EXPECT_EQ(kind.base->GetSheetsCount(), 1);
        ASSERT_EQ(kind.participants()->Size(), 2u);
        bool apostrophe = false;
        for (const _smart_ptr_t<CParticipant>& participant : *kind.participants()) {
            // The flag is set once any participant's surname equals the fixture's surname.
            apostrophe = apostrophe || participant->GetSurname() == results->surname;
            ASSERT_EQ(participant->GetHumanTests()->Size(), 1u);
            EXPECT_EQ(participant->GetHumanTests()->Get(0UL)->GetPackage(), package);
        }
        EXPECT_TRUE(apostrophe) << "the surname with an apostrophe came back whole";

        // A second load replaces what the first brought.
        ASSERT_EQ(kind.load(&error), 1) << error.GetString();
        // Two participants again, not four: the second load does not add to the first one's list.
        EXPECT_EQ(kind.participants()->Size(), 2u);
    }
}

}  // namespace
}  // namespace PackageLoadTest
