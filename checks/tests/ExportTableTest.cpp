/*
 * Checks that each listed plug-in library loads and exports every check function named for it. The
 * libraries are opened and searched through PluginLibrary, which wraps dlopen and dlsym. A second
 * test checks that two names in the extended plug-in resolve to one address.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PluginLibrary.h"

namespace {

// Pairs a plug-in name, which PluginLibrary turns into a lib<name>.so path, with the symbols that
// library must export.
struct ExportTable {
    const char* plugin;
    std::vector<const char*> functions;
};

// Some names appear in more than one plug-in (CheckEmpty, CheckInterval, CheckMatrix,
// CheckCyrCommaOrfo). Each library is opened with RTLD_LOCAL, so every lookup stays within its own
// library.
const ExportTable kExportTables[] = {
    {"ProbeA", {"CheckEmpty", "CheckDichotomic", "CheckPolitomic"}},
    {"ProbeC", {"CheckEmpty", "CheckDefault"}},
    {"ProbeB",
     {"CheckEmpty",
      "CheckAlphabet",
      "CheckOrthography",
      "CheckNumber",
      "CheckFractional",
      "CheckNumberInplace",
      "CheckNumberLetterPair",
      "CheckNumberLetterPairPolytomic",
      "CheckNumberLetterPairNoMore",
      "CheckNumberLetterPairNoError",
      "CheckSymbolPair",
      "CheckSymbolPairPolytomic",
      "CheckSymbolPairNoMore",
      "CheckSymbolPairNoError",
      "CheckList",
      "CheckListPolytomic",
      "CheckListNoMore",
      "CheckListNoError",
      "CheckSignFractional",
      "CheckInplaceSymbol",
      "CheckInplaceList",
      "CheckSequence",
      "CheckCyrCommaOrfo",
      "CheckSymbolSequence",
      "CheckListSequence",
      "CheckInplaceSymbolEx",
      "CheckInplaceListEx",
      "CheckOrderedSequenceNoExtra",
      "CheckUnorderedSequenceNoExtra",
      "CheckSymbolsRepeated",
      "CheckSequencePairsCombinations",
      "CheckInplaceSymbolWithLength",
      "CheckInterval",
      "CheckMatrix",
      "CheckNumberEqualOrLess",
      "CheckLibrary"}},
    {"ProbeExtended",
     {"CheckRoot", "CheckPolitLetter", "CheckEnglish", "CheckCyrCommaOrfo", "CheckBiologyB7B8",
      "CheckInterval", "CheckMatrix"}},
};

TEST(PluginExports, EveryNameOfTheTablesResolves) {
    for (const ExportTable& table : kExportTables) {
        PluginLibrary library(table.plugin);
        // ASSERT ends the test at the first library that fails to load. The message gives the path
        // tried and the loader's last error.
        ASSERT_TRUE(library.IsLoaded()) << library.Path() << ": " << dlerror();
        // EXPECT keeps going, so one run reports every missing name as plugin!function.
        for (const char* function : table.functions)
            EXPECT_NE(library.Find(function), nullptr) << table.plugin << "!" << function;
    }
}

TEST(PluginExports, ExtendedIntervalAndMatrixAreOneFunction) {
    PluginLibrary library("ProbeExtended");
    ASSERT_TRUE(library.IsLoaded());
    // Compares the addresses dlsym returns, so both exported names must be bound to one
    // definition.
    EXPECT_EQ(library.Find("CheckInterval"), library.Find("CheckMatrix"));
}

}  // namespace
