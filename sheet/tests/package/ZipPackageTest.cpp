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

TEST(XmlPart, WritesTheBytesLibxml2Writes) {
    // clang-format off
    const char* const cases[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<a xmlns=\"urn:x\" xmlns:r=\"urn:r\"><b r:id=\"1\" v=\"q&quot;&lt;&gt;&amp;&#10;&#13;&#9;'\"/></a>",
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><a><t xml:space=\"preserve\"> x\r\ny&#13;\n &amp; &lt;z&gt; \"'\t</t><e></e></a>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?><!--before--><?pi data?><a><!-- c --><?q?>\xD0\x9B\xD0\xB8\xD1\x81\xD1\x82</a><!--after-->",
        "<a b=\"\xD0\xB8\xD0\xBC\xD1\x8F\"><![CDATA[x]]>y</a>",
        "<p:a xmlns:p=\"urn:p\"><p:b p:c=\"1\" d=\"2\"/><c xmlns=\"urn:c\"/></p:a>",
    };
    // clang-format on
    for (const char* xml : cases) {
        XmlDocPtr doc = ParseXmlPart(xml, "x.xml");
        xmlChar* dump = nullptr;
        int size = 0;
        xmlDocDumpMemoryEnc(doc.get(), &dump, &size, "UTF-8");
        const std::string expected(reinterpret_cast<char*>(dump), static_cast<size_t>(size));
        xmlFree(dump);
        EXPECT_EQ(SerializeXml(doc.get()), expected) << xml;
    }
}

TEST(XmlPart, NodesComeOutOfTheBudgetAndPastItThePartIsRefused) {
    // An element counts two with its text, an attribute two, a namespace declaration, comment,
    // instruction or CDATA section one.
    // clang-format off
    const struct { const char* xml; size_t nodes; } cases[] = {
        {"<a/>",                           2},
        {"<a><b/><b/></a>",                6},
        {"<a>text<b>more</b>end</a>",      4},
        {"<a x=\"1\" y=\"2\"/>",           6},
        {"<a xmlns=\"u\" xmlns:r=\"v\"/>", 4},
        {"<!--c--><a><?p?><![CDATA[x]]></a>", 5},
    };
    // clang-format on
    for (const auto& c : cases) {
        size_t left = c.nodes;
        EXPECT_NO_THROW(ParseXmlPart(c.xml, "x.xml", &left)) << c.xml;
        EXPECT_EQ(left, 0u) << c.xml;
        left = c.nodes - 1;
        try {
            ParseXmlPart(c.xml, "x.xml", &left);
            ADD_FAILURE() << c.xml << " parsed past its budget";
        } catch (const SheetFailure& e) {
            EXPECT_EQ(e.Text(), CString("Файл книги поврежден или не поддерживается: слишком "
                                        "много элементов в x.xml."));
        }
    }
}
