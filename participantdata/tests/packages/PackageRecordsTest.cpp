// Packages, group selectors, bundles and loaders in memory: the package type from the file
// name, copies of a group selector, and loaders built in order and bound to their packages.
#include <gtest/gtest.h>

#include "CCheckLoader.h"
#include "CComplectLoader.h"
#include "CPackageDeleter.h"
#include "CPackageExporter.h"
#include "CPackageGroup.h"
#include "CPackageGroupSelector.h"
#include "CPackageImporter.h"
#include "CPackageProtocol.h"
#include "CPackageSelector.h"
#include "CResultLoader.h"
#include "CScaleLoader.h"
#include "CTestLoader.h"

namespace PackageRecordsTest {
namespace {

// The package type is read from the zero-based characters 9 and 10 of a name at least 12
// characters long. For "010206000201" those characters are "20", giving code 20. Names shorter
// than 12 characters, and codes that are not a kind, give code 0. If only the first of the two
// characters is a digit, as in "0102060002X1", that digit alone is the code.
TEST(PackageRecords, PackageTypeComesFromPositions9And10OfLongNames) {
    // clang-format off
    const struct { const char* fileName; long code; const char* text; } cases[] = {
        {"",                 0, "Неизвестный вид пакета"},
        {"01020600003",      0, "Неизвестный вид пакета"},  // 11 characters: too short
        {"010206000031",     3, "Пакет бланков регистрации"},
        {"0102060000309.b2p", 3, "Пакет бланков регистрации"},
        {"010206000071",     0, "Неизвестный вид пакета"},  // 07: no such kind
        {"010206000201",    20, "Пакет протоколов проверки (№2)"},
        {"010206000X31",     0, "Неизвестный вид пакета"},  // not a number
        {"0102060002X1",     2, "Пакет бланков с развёрнутым ответом"},  // digits first
        {"010206000131",    13, "Пакет ведомостей ППЭ №12"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        const CPackage package(c.fileName);
        EXPECT_EQ(package.GetFileName(), c.fileName);
        const CEnum::CItem* type = package.GetPackageType();
        // Every name in the table gets a type item, unknown ones included, so the pointer is never
        // null here.
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->code, c.code);
        EXPECT_EQ(type->name, c.text);
    }
    EXPECT_EQ(CPackage::GetPackageTypes().Size(), 12u);
    // A package built with no file name starts with the empty GUID as its ID.
    EXPECT_EQ(CPackage().GetPackageID().AsText(), CGuid::EmptyText);
}

// The row limit defaults to 50 and survives a copy, an assignment and a move alike.
TEST(PackageRecords, CopiedGroupSelectorKeepsItsRowLimit) {
    CPackageGroupSelector selector;
    EXPECT_EQ(selector.GetRowLimit(), 50);
    selector.SetRowLimit(7);
    const CPackageGroupSelector copy(selector);
    EXPECT_EQ(copy.GetRowLimit(), 7);
    CPackageGroupSelector assigned;
    assigned = selector;
    EXPECT_EQ(assigned.GetRowLimit(), 7);
    // The move takes the limit from assigned, which had it by assignment. After the move, assigned
    // is not read again.
    CPackageGroupSelector moved(std::move(assigned));
    EXPECT_EQ(moved.GetRowLimit(), 7);
    EXPECT_EQ(CPackageSelector().GetRowLimit(), 50);
    // The plain selector struct starts with region code 0.
    const PACKAGEGROUPSELECTOR plain;
    EXPECT_EQ(plain.RegionCode, 0);
    const CPackageGroup group;
    // A default group counts zero sheets.
    EXPECT_EQ(group.GetSheetsCountN(), 0);
}

// The exporter creates its package and each sheet set up front, so every getter returns a non-null
// object. The C and D sets carry their own letters as sheet type.
TEST(PackageRecords, BundlesAndLoadersStartEmpty) {
    const CPackageExporter exporter;
    ASSERT_TRUE(exporter.GetPackage() && exporter.GetSheetsAB() && exporter.GetSheetsC() &&
                exporter.GetSheetsR() && exporter.GetSheetsD());
    EXPECT_EQ(exporter.GetSheetsC()->GetSheetType(), 'C');
    EXPECT_EQ(exporter.GetSheetsD()->GetSheetType(), 'D');
    const CPackageImporter importer;
    EXPECT_TRUE(importer.GetPackage() && importer.GetSheetsR());
    // The deleter keeps the file name it was built with.
    EXPECT_EQ(CPackageDeleter("0102060001.b2p").GetPackage(), "0102060001.b2p");
    // Each loader and protocol starts with empty lists, no warning and a human test limit of 0.
    EXPECT_EQ(CPackageProtocol().GetParticipants()->Size(), 0u);

    const CTestLoader tests;
    EXPECT_EQ(tests.GetPackages()->Size(), 0u);
    EXPECT_EQ(tests.GetComplects()->Size(), 0u);
    EXPECT_EQ(tests.GetParticipants()->Size(), 0u);
    EXPECT_EQ(tests.IsWarining(), 0);
    EXPECT_EQ(tests.GetLimitHumanTests(), 0);
    EXPECT_EQ(CComplectLoader().GetSheets()->Size(), 0u);
    EXPECT_EQ(CCheckLoader().GetParticipants()->Size(), 0u);
    EXPECT_EQ(CScaleLoader().GetParticipants()->Size(), 0u);
    EXPECT_EQ(CResultLoader().GetParticipants()->Size(), 0u);
}

// InitPackages takes the caller's package objects themselves, which is why the pointers compare
// equal. It sums their sheet counts (10 + 10 = 20) and joins their names with ", ".
TEST(PackageRecords, LoaderTakesItsPackagesWithTheirCountsAndNames) {
    CPackageArray packages;
    for (const char* name : {"0102060001.b2p", "0102060002.b2p"}) {
        _smart_ptr_t<CPackage> package(new CPackage(name));
        package->SetSheetsCount(10);
        packages.Add(package);
    }
    CTestLoader loader;
    // A limit set before InitPackages is still there after it.
    loader.LimitHumanTests(100);
    ASSERT_EQ(loader.InitPackages(packages), 1);
    EXPECT_EQ(loader.GetPackages()->Size(), 2u);
    EXPECT_EQ(loader.GetPackages()->Get(1UL).get(), packages.Get(1UL).get());
    EXPECT_EQ(loader.GetSheetsCount(), 20);
    EXPECT_EQ(loader.GetPackageNames(), "0102060001.b2p, 0102060002.b2p");
    EXPECT_EQ(loader.GetLimitHumanTests(), 100);
}

}  // namespace
}  // namespace PackageRecordsTest
