// Loaders built and cleared in order: the base members first, then the loader's own lists, so
// a loader cleared through its base forgets its packages as well as what it loaded.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "CCheckLoader.h"
#include "CComplectLoader.h"
#include "CResultLoader.h"
#include "CScaleLoader.h"
#include "CTestLoader.h"

namespace LoaderClearingTest {
namespace {

// Describes one kind of loader for the table-driven tests. `make` builds it behind a CBaseLoader
// pointer. `list` gives the address of the loader's own list, so a renewed list shows up as a new
// address, and `size` gives that list's length.
struct LoaderKind {
    const char* name;
    std::function<std::unique_ptr<CBaseLoader>()> make;
    // The loader's own list: its address (to see a fresh one) and its size.
    std::function<const void*(const CBaseLoader&)> list;
    std::function<unsigned long(const CBaseLoader&)> size;
};

// For loaders whose own list is GetParticipants; the complect loader's list is GetSheets instead.
template <class Loader>
LoaderKind ParticipantLoader(const char* name) {
    return {
        name, [] { return std::make_unique<Loader>(); },
        [](const CBaseLoader& l) {
            return static_cast<const void*>(static_cast<const Loader&>(l).GetParticipants().get());
        },
        [](const CBaseLoader& l) {
            return static_cast<const Loader&>(l).GetParticipants()->Size();
        }};
}

std::vector<LoaderKind> AllLoaders() {
    return {
        {"complect", [] { return std::make_unique<CComplectLoader>(); },
         [](const CBaseLoader& l) {
             return static_cast<const void*>(
                 static_cast<const CComplectLoader&>(l).GetSheets().get());
         },
         [](const CBaseLoader& l) {
             return static_cast<const CComplectLoader&>(l).GetSheets()->Size();
         }},
        ParticipantLoader<CCheckLoader>("check"),
        ParticipantLoader<CScaleLoader>("scale"),
        ParticipantLoader<CResultLoader>("result"),
        ParticipantLoader<CTestLoader>("test"),
    };
}

// Two packages of 4 sheets each, so a loader that takes both counts 8 sheets.
CPackageArray TwoPackages() {
    CPackageArray packages;
    for (const char* name : {"0102060001.b2p", "0102060002.b2p"}) {
        _smart_ptr_t<CPackage> package(new CPackage(name));
        package->SetSheetsCount(4);
        packages.Add(package);
    }
    return packages;
}

TEST(LoaderClearing, EveryLoaderIsBuiltWithBaseAndOwnMembersReady) {
    for (const LoaderKind& kind : AllLoaders()) {
        SCOPED_TRACE(kind.name);
        const std::unique_ptr<CBaseLoader> loader = kind.make();
        ASSERT_TRUE(loader->GetPackages());
        EXPECT_EQ(loader->GetPackages()->Size(), 0u);
        EXPECT_EQ(loader->GetSheetsCount(), 0);
        EXPECT_TRUE(loader->GetPackageNames().IsEmpty());
        // A non-null list shows that the loader's own clearing ran after the base members were set
        // up.
        ASSERT_TRUE(kind.list(*loader)) << "the derived clearing ran after the base one";
        EXPECT_EQ(kind.size(*loader), 0u);
    }
}

TEST(LoaderClearing, ClearingThroughTheBaseForgetsThePackagesAndRenewsTheOwnList) {
    const CPackageArray packages = TwoPackages();
    for (const LoaderKind& kind : AllLoaders()) {
        SCOPED_TRACE(kind.name);
        const std::unique_ptr<CBaseLoader> loader = kind.make();
        ASSERT_EQ(loader->InitPackages(packages), 1);
        ASSERT_EQ(loader->GetSheetsCount(), 8);
        const void* before = kind.list(*loader);

        // Called through the base pointer, so the derived clearing must run as well. The test
        // checks this by the own list being replaced.
        loader->ClearData();
        EXPECT_EQ(loader->GetPackages()->Size(), 0u);
        EXPECT_EQ(loader->GetSheetsCount(), 0);
        EXPECT_TRUE(loader->GetPackageNames().IsEmpty());
        ASSERT_TRUE(kind.list(*loader));
        EXPECT_NE(kind.list(*loader), before) << "a fresh list, not the one handed out";
        // Clearing drops the loader's hold on the packages without emptying the caller's array.
        EXPECT_EQ(packages.Size(), 2u) << "the caller's packages stay";
    }
}

TEST(LoaderClearing, TestLoaderClearingDropsItsLimitAndWarning) {
    CTestLoader loader;
    loader.LimitHumanTests(7);
    // The cast makes the call go through the base class, so it reaches the test loader's limit,
    // warning and complects only through the derived clearing.
    static_cast<CBaseLoader&>(loader).ClearData();
    EXPECT_EQ(loader.GetLimitHumanTests(), 0);
    EXPECT_EQ(loader.IsWarining(), 0);
    EXPECT_EQ(loader.GetComplects()->Size(), 0u);
}

}  // namespace
}  // namespace LoaderClearingTest
