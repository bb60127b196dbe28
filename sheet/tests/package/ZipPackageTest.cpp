/*
 * Checks package reading at two levels: WriteZip and ReadZip round-trip a list of named entries,
 * and ReadZip refuses input past ZipLimits. ParseXmlPart, SerializeXml and ReadChildTexts turn
 * part bytes into a libxml2 document, into output bytes and into string texts. Every refusal is
 * expected as a SheetFailure, and where the wording matters Text() is compared with the exact
 * message. Node and element budgets are tested from both sides: the exact count must pass and one
 * less must fail.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CodePage.h"
#include "SheetFailure.h"
#include "XmlPart.h"
#include "ZipPackage.h"

namespace ZipPackageTest {
namespace {

using namespace QorSheet;
using namespace QorSheet::Internal;

TEST(ZipPackage, KeepsEntriesAndTheirOrder) {
    // The binary entry is built with an explicit length of three because a plain literal would end
    // at its first NUL byte; the empty third entry checks that a zero-length body survives the
    // round trip.
    ZipEntries entries = {{"b.xml", "<b/>"}, {"a.bin", std::string("\0\1\2", 3)}, {"c", ""}};
    EXPECT_EQ(ReadZip(WriteZip(entries)), entries);
}

TEST(ZipPackage, RefusesWhatAHostileFileCouldUse) {
    std::string many = WriteZip({{"a", "1"}, {"b", "2"}, {"c", "3"}});
    std::string big = WriteZip({{"a", std::string(5000, 'x')}});
    std::string total = WriteZip({{"a", std::string(3000, 'x')}, {"b", std::string(3000, 'y')}});
    // Each archive breaks exactly one limit: three entries against a bound of two; one 5000-byte
    // body against 4096; and two 3000-byte bodies, each under the per-entry bound, that add up to
    // 6000 against 5000.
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

// Both document types are refused, the one with an internal entity and the one naming an external
// DTD, and so are a mismatched closing tag and empty input.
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
    // A predefined entity needs no document type and must still parse.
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
        // libxml2's own dump of the parsed document is the reference, so SerializeXml must keep
        // the declaration, escaping, comments, instructions, CDATA and prefixes exactly as the
        // library writes them.
        XmlDocPtr doc = ParseXmlPart(xml, "x.xml");
        xmlChar* dump = nullptr;
        int size = 0;
        // The length comes from the size output, so the expected string does not rely on a
        // terminator; the buffer is freed with xmlFree because libxml2 allocated it.
        xmlDocDumpMemoryEnc(doc.get(), &dump, &size, "UTF-8");
        const std::string expected(reinterpret_cast<char*>(dump), static_cast<size_t>(size));
        xmlFree(dump);
        EXPECT_EQ(SerializeXml(doc.get()), expected) << xml;
    }
}

TEST(XmlPart, NodesComeOutOfTheBudgetAndPastItThePartIsRefused) {
    // Each node counts as it is built: an element, a text, a namespace declaration, a comment,
    // an instruction or a CDATA section one, an attribute two with its text.
    // clang-format off
    const struct { const char* xml; size_t nodes; } cases[] = {
        {"<a/>",                                 1},
        {"<a><b/><b/></a>",                      3},
        {"<a>text<b>more</b>end</a>",            5},
        {"<a> <b/>\n</a>",                       4},
        {"<a x=\"1\" y=\"2\"/>",                 5},
        {"<a xmlns=\"u\" xmlns:r=\"v\"/>",       3},
        {"<!--c--><a><?p?><![CDATA[x]]></a>",    4},
        {"<a>x&amp;y&#65;<![CDATA[1]]><![CDATA[2]]></a>", 3},  // joined with their kind
    };
    // clang-format on
    for (const auto& c : cases) {
        // The parse counts the budget down through the pointer, so the listed count must end at
        // zero. For example, <a x="1" y="2"/> is one element plus two for each attribute, five in
        // all, and <a> <b/>\n</a> adds the whitespace on each side of b as two texts.
        size_t left = c.nodes;
        EXPECT_NO_THROW(ParseXmlPart(c.xml, "x.xml", &left)) << c.xml;
        EXPECT_EQ(left, 0u) << c.xml;
        // One node short must fail with the too-many-elements message naming the part.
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

// Text between comments, instructions or CDATA sections is a node of its own each time, and went
// uncounted: a part of them built twice the nodes its budget allowed.
TEST(XmlPart, TextBesideCommentsInstructionsAndCdataIsCounted) {
    // clang-format off
    const struct { const char* piece; int times; bool refused; } cases[] = {
        {"<!---->x",       300, true},
        {"<?p?>x",         300, true},
        {"<![CDATA[c]]>x", 300, true},
        {"<!---->x",       299, false},  // 1 + 2 * 299 nodes
    };
    // clang-format on
    for (const auto& c : cases) {
        // A piece repeated n times under one root costs 1 + 2n nodes. So 300 copies need 601
        // against a budget of 600 and are refused, while 299 copies need 599 and fit.
        std::string xml = "<a>";
        for (int i = 0; i < c.times; ++i)
            xml += c.piece;
        xml += "</a>";
        size_t left = 600;
        if (c.refused)
            EXPECT_THROW(ParseXmlPart(xml, "x.xml", &left), SheetFailure) << c.piece;
        else
            EXPECT_NO_THROW(ParseXmlPart(xml, "x.xml", &left)) << c.piece;
    }
}

// A string took every text inside its <si>: a phonetic guide and the line breaks between runs
// became part of it. Its value is its <t> text or its runs' <t> texts, each <t> as it stands.
TEST(XmlPart, StringIsItsTextsWithoutPhoneticGuidesOrTheLayoutBetween) {
    // clang-format off
    const struct { const char* xml; std::vector<std::string> texts; } cases[] = {
        {"<sst><si><t>Основа</t><rPh sb=\"0\" eb=\"1\"><t>ФОНЕТИКА</t></rPh></si></sst>",                                 {"Основа"}},
        {"<sst><si><r><t>Рус</t></r><r><rPr><b/></rPr><t>ский</t></r><rPh sb=\"0\" eb=\"1\"><t>фон</t></rPh><phoneticPr fontId=\"1\"/></si></sst>", {"Русский"}},
        {"<sst><si>\n  <r><t>один</t></r>\n  <r><t>два</t></r>\n</si></sst>",                                                 {"одиндва"}},
        {"<sst><si><t>x</t></si></sst>",                                                                                      {"x"}},
        {"<sst xmlns=\"urn:m\"><si><t xml:space=\"preserve\"> два\n</t></si><si><t>  три </t></si></sst>",                   {" два\n", "  три "}},
        {"<sst><si><t>a&amp;b&lt;&#x41;&#1044;\r\nc\rd</t></si><si><t><![CDATA[<x>]]>y</t></si></sst>",                     {"a&b<AД\nc\nd", "<x>y"}},
        {"<x:sst xmlns:x=\"urn:m\"><x:si><x:r><x:t>pre</x:t></x:r><x:r><x:t>fixed</x:t></x:r></x:si><other><si>not at the top</si></other></x:sst>", {"prefixed"}},
        {"<sst><si/><si><t/></si><si> <!-- c --> <?p d?><t>x</t>\n</si><si><si><t>inner</t></si></si></sst>",              {"", "", "x", ""}},
        {"<sst><si><t>a<!-- c -->b</t><t>second</t></si><si><r><t>1</t><t>2</t></r></si></sst>",                           {"ab", "1"}},
        {"<sst/>",                                                                                                            {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The literals are converted from Windows-1251, so the parser input and the expected
        // strings are both UTF-8.
        const std::string xml = CodePage::Cp1251ToUtf8(c.xml);
        // Only the root's direct si children are read, matched by local name whatever their
        // prefix. Each yields its own first t, or the first t of each run joined, with \r\n and \r
        // normalised to \n. Phonetic runs, nested si and the layout between runs add nothing.
        const XmlTexts texts = ReadChildTexts(xml, "x.xml", "si", 100);
        std::vector<std::string> read, expected;
        for (size_t i = 0; i < texts.Count(); ++i)
            read.emplace_back(texts.At(i));
        for (const std::string& text : c.texts)
            expected.push_back(CodePage::Cp1251ToUtf8(text));
        EXPECT_EQ(read, expected) << c.xml;
    }
}

TEST(XmlPart, ChildTextsPastTheirElementBoundOrBrokenAreRefused) {
    // clang-format off
    const struct { std::string xml; const char* error; } cases[] = {
        {"<sst><si><t>1</t></si><si><t>2</t></si></sst>",   nullptr},  // five elements
        {"<sst><si><t>1</t></si><si><t>2</t></si><b/></sst>", "Файл книги поврежден или не поддерживается: слишком много элементов в x.xml."},
        {"<!DOCTYPE sst [<!ENTITY e \"x\">]><sst><si><t>&e;</t></si></sst>", "Часть книги 'x.xml' повреждена."},
        {"<!DOCTYPE sst SYSTEM \"http://127.0.0.1/a.dtd\"><sst/>",          "Часть книги 'x.xml' повреждена."},
        {"<sst><si><t>1</si></t></sst>",                    "Часть книги 'x.xml' повреждена."},
        {"<sst><si><t>&undeclared;</t></si></sst>",         "Часть книги 'x.xml' повреждена."},
        {"",                                               "Часть книги 'x.xml' повреждена."},
    };
    // clang-format on
    for (const auto& c : cases) {
        try {
            // A bound of five admits sst, two si and two t exactly. A sixth element draws the
            // too-many-elements message, and every other refusal here draws the damaged-part
            // message.
            ReadChildTexts(c.xml, "x.xml", "si", 5);
            // Reached only without an exception, so only the case with no expected error may pass
            // here.
            EXPECT_EQ(c.error, nullptr) << c.xml;
        } catch (const SheetFailure& e) {
            // A throw in a case with no expected error is compared against an empty text and so
            // fails.
            EXPECT_EQ(e.Text(), CString(c.error ? c.error : "")) << c.xml;
        }
    }
}

}  // namespace
}  // namespace ZipPackageTest
