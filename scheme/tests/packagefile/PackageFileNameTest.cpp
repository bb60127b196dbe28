/*
 * Tests how a package path is split into folder, file name, base name and extension, how that
 * extension selects the formats for loading and for saving, and how HeaderExamDate reorders a
 * date.
 */
#include "PackageFileName.h"

#include <gtest/gtest.h>

namespace PackageFileNameTest {
namespace {

using namespace QorDat::Internal;

// The extension is matched in any letter case and is taken only after the last separator, so a dot
// in a folder name or a trailing dot gives no format. A zip file can be loaded but not saved, so
// its save format is FormatUnknown.
TEST(PackageFileName, ExtensionSelectsFormatInAnyLetterCase) {
    // clang-format off
    const struct { const char* path; PackageFormat load; PackageFormat save; } cases[] = {
        {"PACK.b2p",            FormatB2p,     FormatB2p},
        {"pack.B2P",            FormatB2p,     FormatB2p},
        {"pack.b2P",            FormatB2p,     FormatB2p},
        {"c:\\data\\pack.csv",  FormatCsv,     FormatCsv},
        {"/data/pack.Xml",      FormatXml,     FormatXml},
        {"pack.bin",            FormatBin,     FormatBin},
        {"ESSAY_1.zip",         FormatZip,     FormatUnknown},
        {"pack",                FormatUnknown, FormatUnknown},
        {"pack.txt",            FormatUnknown, FormatUnknown},
        {"dir.b2p/pack",        FormatUnknown, FormatUnknown},
        {"dir.b2p\\pack",       FormatUnknown, FormatUnknown},
        {"pack.",               FormatUnknown, FormatUnknown},
    };
    // clang-format on
    for (const auto& c : cases) {
        const CString extension = SplitPackagePath(c.path).extension;
        EXPECT_EQ(PackageFormatOfExtension(extension, false), c.load) << c.path;
        EXPECT_EQ(PackageFormatOfExtension(extension, true), c.save) << c.path;
    }
}

// The path splits at its last '/' or '\\', and the folder keeps no trailing separator. The base
// name ends at the last dot, so "01.02.csv" gives "01.02". PathBaseName returns the same text as
// fileName.
TEST(PackageFileName, PathSplitsAtEitherSeparator) {
    // clang-format off
    const struct { const char* path; const char* folder; const char* file; const char* base; const char* ext; } cases[] = {
        {"c:\\in\\01_02.b2p",  "c:\\in",  "01_02.b2p", "01_02",     "b2p"},
        {"/in/sub/01.02.csv",  "/in/sub", "01.02.csv", "01.02",     "csv"},
        {"/in\\mixed/x.xml",   "/in\\mixed", "x.xml",  "x",         "xml"},
        {"pack",               "",        "pack",      "pack",      ""},
        {"",                   "",        "",          "",          ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        const PackageFileName parts = SplitPackagePath(c.path);
        EXPECT_EQ(parts.folder, c.folder) << c.path;
        EXPECT_EQ(parts.fileName, c.file) << c.path;
        EXPECT_EQ(parts.baseName, c.base) << c.path;
        EXPECT_EQ(parts.extension, c.ext) << c.path;
        EXPECT_EQ(PathBaseName(c.path), c.file) << c.path;
    }
}

// Only dd-mm-yy and dd-mm-yyyy are rewritten, as yyyy.mm.dd, with "20" put before a two-digit
// year, so 05-06-25 gives 2025.06.05. Any other form, including one that is cut short, comes back
// unchanged.
TEST(PackageFileName, ExamDateOfFirstFormIsReordered) {
    // clang-format off
    const struct { const char* value; const char* date; } cases[] = {
        {"05-06-25",    "2025.06.05"},
        {"05-06-2025",  "2025.06.05"},
        {"2025-06-05",  "2025-06-05"},
        {"2025.06.05",  "2025.06.05"},
        {"05.06.2025",  "05.06.2025"},
        {"",            ""},
        {"05-",         "05-"},
        {"05-06",       "05-06"},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(HeaderExamDate(c.value), c.date) << c.value;
}

}  // namespace
}  // namespace PackageFileNameTest
