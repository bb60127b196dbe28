#include <gtest/gtest.h>

#include "SheetFailure.h"
#include "XmlPart.h"
#include "ZipPackage.h"

using namespace QorSheet;
using namespace QorSheet::Internal;

TEST(ZipPackage, KeepsEntriesAndTheirOrder) {
    ZipEntries entries = {{"b.xml", "<b/>"}, {"a.bin", std::string("\0\1\2", 3)}, {"c", ""}};
    EXPECT_EQ(ReadZip(WriteZip(entries)), entries);
}

TEST(ZipPackage, RefusesWhatAHostileFileCouldUse) {
    std::string many = WriteZip({{"a", "1"}, {"b", "2"}, {"c", "3"}});
    std::string big = WriteZip({{"a", std::string(5000, 'x')}});
    std::string total = WriteZip({{"a", std::string(3000, 'x')}, {"b", std::string(3000, 'y')}});
    ZipLimits small;
    small.maxEntries = 2;
    small.maxEntrySize = 4096;
    small.maxTotalSize = 5000;
    // clang-format off
    const struct { const char* what; std::string bytes; } cases[] = {
        {"not a zip",            "PK but not really"},
        {"too many entries",     many},
        {"one entry too large",  big},
        {"too much in total",    total},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_THROW(ReadZip(c.bytes, small), SheetFailure) << c.what;
}

TEST(XmlPart, RefusesDocumentTypesAndBrokenXml) {
    // clang-format off
    const char* const cases[] = {
        "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>",
        "<!DOCTYPE a SYSTEM \"http://127.0.0.1/a.dtd\"><a/>",
        "<a><b></a>",
        "",
    };
    // clang-format on
    for (const char* xml : cases)
        EXPECT_THROW(ParseXmlPart(xml, "x.xml"), SheetFailure) << xml;
    EXPECT_NO_THROW(ParseXmlPart("<a>&amp;</a>", "x.xml"));
}
