// Documents and files: loading, saving, zipped files, transforms and the messages they raise.
#include <zip.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "MarkedText.h"
#include "XmlTestSupport.h"

namespace WrBaseMSXMLDocumentTest {
namespace {

namespace fs = std::filesystem;

// Root of the golden cases. Each format has its own subfolder, and each entry in it is a case
// folder holding input.xml and expected.xml, as the parameterised tests below read them.
const fs::path kData = QOR_TEST_DATA_DIR;

// Lists the case folders under kData/format by file name. They are sorted because
// directory_iterator promises no order, and the instantiated test names must stay the same from
// run to run. A missing format folder makes directory_iterator throw while the tests are being
// registered.
std::vector<std::string> CaseNames(const std::string& format) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kData / format))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// An archive built here: entries in order, name and content each.
void MakeZip(const std::string& path,
             const std::vector<std::pair<std::string, std::string>>& entries,
             zip_int32_t method = ZIP_CM_DEFLATE) {
    int error = 0;
    // ZIP_TRUNCATE discards any archive already at path, so a test can rebuild the same path in
    // every loop pass.
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // A fatal assertion in a void helper returns only from MakeZip. The calling test goes on, and
    // its later load then fails as well.
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, content] : entries) {
        // With freep 0, libzip neither copies nor frees content. The data is read only at
        // zip_close, so it must outlive that call; it does, because entries is held by the caller
        // until MakeZip returns.
        zip_source_t* source = zip_source_buffer(zip, content.data(), content.size(), 0);
        // A name that is not UTF-8 is stored as it is, unflagged, as Windows tools store theirs.
        zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_GUESS);
        ASSERT_GE(index, 0);
        // Compression is set per entry after it is added. ZIP_CM_STORE keeps the bytes unpacked,
        // so the corrupt and oversized cases can find those bytes in the raw file and patch them.
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), method, 0);
    }
    // Nothing reaches the disk before zip_close, which writes the whole archive.
    ASSERT_EQ(zip_close(zip), 0);
}

// Reads each entry back as its name and unpacked content, in archive order. ZIP_CHECKCONS makes
// the open run libzip's consistency checks. An archive that will not open gives an empty list,
// which the caller's size assertion then reports.
std::vector<std::pair<std::string, std::string>> ZipEntries(const std::string& path) {
    std::vector<std::pair<std::string, std::string>> entries;
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat);
        // The buffer is sized from the unpacked size in the directory, so a sound entry fills it
        // exactly.
        std::string content(stat.size, '\0');
        zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        zip_fread(file, content.data(), content.size());
        zip_fclose(file);
        // stat.name points into memory owned by the archive. It is copied into a std::string here,
        // before zip_discard frees that memory.
        entries.emplace_back(stat.name, content);
    }
    // zip_discard closes without writing anything, which fits an archive that is only read.
    zip_discard(zip);
    return entries;
}

// Little-endian 32-bit field of a zip header.
void Put32(std::string& bytes, size_t at, uint32_t value) {
    // Writes the value lowest byte first into bytes[at] to bytes[at + 3]; for example, 0x7FFFFFFF
    // becomes FF FF FF 7F. The string must already be long enough, because operator[] does not
    // grow it.
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Test names in gtest accept only letters, digits and underscores, so every other character of the
// folder name becomes '_'. For example, "crlf-mixed.1" becomes "crlf_mixed_1". Two folders that
// differ only in such characters would get the same name.
std::string CaseName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

// The whole document as text. With nullptr the saved node is the document itself, as the
// full-document expectations below show. A document without content gives the empty text.
CString Xml(CWrBaseMSXML& xml) {
    return xml.SaveXmlContentToString(nullptr);
}

// Combines the DomBridgeFiles fixture, which provides Path, ReadBytes and m_dir, with a string
// parameter: the name of the case folder.
class DomBridgeGoldenXml : public DomBridgeFiles,
                           public ::testing::WithParamInterface<std::string> {};

// Loading a file and saving it plain gives the expected bytes, and the saved file loads back to
// the same document.
TEST_P(DomBridgeGoldenXml, LoadAndSavePlainGivesExpectedBytes) {
    const fs::path folder = kData / "xml" / GetParam();
    CWrBaseMSXML xml;
    xml.CreateDocument();
    // LoadFromPureFile reads the file as plain XML. LoadFromFile, by contrast, expects a zip
    // archive, as the damaged-zip test shows.
    xml.LoadFromPureFile((folder / "input.xml").c_str());
    const std::string out = Path("out.xml");
    // false saves plain XML; true saves a zipped archive, as
    // ZippedSaveHoldsOneEntryNamedAfterTheFile shows.
    xml.SaveToFile(out.c_str(), false);
    EXPECT_EQ(ReadBytes(out), ReadBytes((folder / "expected.xml").string()));

    // The round trip is compared as serialised text rather than file bytes, so it checks that the
    // saved file parses back to the same tree.
    CWrBaseMSXML again;
    again.CreateDocument();
    again.LoadFromPureFile(out.c_str());
    EXPECT_EQ(Xml(again), Xml(xml));
}

// The case list is read from disk when the tests are registered, so adding a folder adds a case
// without any code change.
INSTANTIATE_TEST_SUITE_P(Cases, DomBridgeGoldenXml, ::testing::ValuesIn(CaseNames("xml")),
                         CaseName);

class DomBridgeGoldenIndent : public DomBridgeFiles,
                              public ::testing::WithParamInterface<std::string> {};

TEST_P(DomBridgeGoldenIndent, DoIndentsKeepsTheDeclaration) {
    const fs::path folder = kData / "indent" / GetParam();
    CWrBaseMSXML xml;
    xml.CreateDocument();
    xml.LoadFromPureFile((folder / "input.xml").c_str());
    // DoIndents reports success with true; the indented result must match expected.xml byte for
    // byte.
    EXPECT_TRUE(xml.DoIndents());
    const std::string out = Path("out.xml");
    xml.SaveToFile(out.c_str(), false);
    EXPECT_EQ(ReadBytes(out), ReadBytes((folder / "expected.xml").string()));
    // Indenting twice changes nothing more.
    EXPECT_TRUE(xml.DoIndents());
    xml.SaveToFile(out.c_str(), false);
    EXPECT_EQ(ReadBytes(out), ReadBytes((folder / "expected.xml").string()));
}

INSTANTIATE_TEST_SUITE_P(Cases, DomBridgeGoldenIndent, ::testing::ValuesIn(CaseNames("indent")),
                         CaseName);

// A document with no element still indents successfully and still serialises to the empty text.
TEST(DomBridgeDocument, DoIndentsWithoutElementChangesNothing) {
    CWrBaseMSXML xml;
    xml.CreateDocument();
    EXPECT_TRUE(xml.DoIndents());
    EXPECT_EQ(Xml(xml), "");
}

// Copy construction and assignment share one document rather than cloning it. A root created
// through one copy shows in every copy, and GetDocument returns the same pointer from each.
TEST(DomBridgeDocument, CopiesShareOneDocument) {
    CWrBaseMSXML first;
    // Before CreateDocument there is no document, so GetDocument returns nullptr.
    EXPECT_EQ(first.GetDocument(), nullptr);
    first.CreateDocument();
    CWrBaseMSXML copy(first);
    CWrBaseMSXML assigned;
    assigned = copy;
    copy.CreateRoot("batch");
    EXPECT_EQ(Xml(first), "<batch/>\r\n");
    EXPECT_EQ(assigned.GetDocument(), first.GetDocument());
    // DeleteDocument drops only first's hold. assigned still serialises the root, so the document
    // lives as long as any copy holds it.
    first.DeleteDocument();
    EXPECT_EQ(Xml(assigned), "<batch/>\r\n");
}

TEST(DomBridgeDocument, LoadFromStringIgnoresTheDeclaredEncoding) {
    CWrBaseMSXML xml;
    xml.CreateDocument();
    // The narrow overload takes its text as it is, whatever the declaration names. The declaration
    // itself is kept and written back out.
    xml.LoadFromString("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>Привет</a>");
    EXPECT_EQ(Xml(xml), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a>Привет</a>\r\n");
    // The wide overload reads UTF-16 characters directly, although the declaration names UTF-16,
    // and the text saves as the same Cyrillic letters.
    xml.LoadFromString(L"<?xml version=\"1.0\" encoding=\"UTF-16\"?><b>\u041F\u0440\u0438</b>");
    EXPECT_EQ(Xml(xml), "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<b>При</b>\r\n");
    // ClearDocument empties the tree but keeps the document. GetRoot then yields nullptr without
    // raising, and the text is empty.
    xml.ClearDocument();
    IXMLDOMElement* root = nullptr;
    xml.GetRoot(&root);
    EXPECT_EQ(root, nullptr);
    EXPECT_EQ(Xml(xml), "");
}

TEST(DomBridgeDocument, LoadFailuresNameTheCauseAndKeepTheDocument) {
    CWrBaseMSXML xml;
    xml.CreateDocument();
    xml.LoadFromString("<kept/>");
    // The message must start with the hex error code, give "Строка N позиция M", then a newline
    // and the parser's description, and end with the function and file. The earlier <kept/>
    // document must survive the failed load.
    auto messages = RaisedBy([&] { xml.LoadFromString("<a><b></a>"); });
    ASSERT_EQ(messages.size(), 1u);
    const std::string prefix = "Ошибка загрузки xml из строки. Код ошибки 0x";
    EXPECT_EQ(messages[0].substr(0, prefix.size()), prefix);
    EXPECT_NE(messages[0].find(". Строка 1 позиция "), std::string::npos);
    EXPECT_NE(messages[0].find("\nОписание ошибки: "), std::string::npos);
    const std::string suffix =
        "(функция: \"CWrBaseMSXML::LoadFromString\", файл: \"WrBaseMSXML.h\")";
    EXPECT_EQ(messages[0].substr(messages[0].size() - suffix.size()), suffix);
    EXPECT_EQ(Xml(xml), "<kept/>\r\n");

    messages = RaisedBy([&] { xml.LoadFromPureFile("/nonexistent/dir/x.xml"); });
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              Message("Ошибка загрузки xml.",
                      "Код ошибки 0x80070002. Строка 0 позиция 0.\nОписание ошибки: Не удается "
                      "найти указанный файл.",
                      "CWrBaseMSXML::Load"));

    // With no document created, both GetRoot and SaveXmlContentToString raise exactly one message
    // each instead of returning.
    CWrBaseMSXML none;
    EXPECT_EQ(RaisedBy([&] { none.GetRoot(nullptr); }),
              std::vector<std::string>{Message("Ошибка получения корня дерева.",
                                               "Недопустимый указатель", "CWrBaseMSXML::GetRoot")});
    EXPECT_EQ(RaisedBy([&] { none.SaveXmlContentToString(nullptr); }),
              std::vector<std::string>{Message("Ошибка сохранения вершины в xml-строку",
                                               "Параметр задан неверно.",
                                               "CWrBaseMSXML::SaveXmlContentToString")});
}

// Outside files must not reach other files through entities or a document type; entities with
// their text in the document are replaced.
TEST_F(DomBridgeFiles, OnlyEntitiesDeclaredWithTheirTextAreReplaced) {
    // A file whose content must never appear in a loaded document.
    WriteBytes(Path("secret.txt"), "SECRET");
    const std::string url = "file://" + Path("secret.txt");
    // The four ways a document can name an outside file: an external general entity in content,
    // one in an attribute value, an external parameter entity, and an external document type.
    const std::string hostile[] = {
        "<!DOCTYPE a [<!ENTITY e SYSTEM \"" + url + "\">]><a>&e;</a>",
        "<!DOCTYPE a [<!ENTITY e SYSTEM \"" + url + "\">]><a b='&e;'/>",
        "<!DOCTYPE a [<!ENTITY % p SYSTEM \"" + url + "\"> %p;]><a/>",
        "<!DOCTYPE a SYSTEM \"" + url + "\"><a/>",
    };
    for (const std::string& text : hostile) {
        WriteBytes(Path("in.xml"), text);
        CWrBaseMSXML xml;
        xml.CreateDocument();
        // The load may succeed or fail; either outcome is accepted. Only the absence of SECRET in
        // the result is checked.
        try {
            xml.LoadFromPureFile(Path("in.xml").c_str());
        } catch (const _wr_xml_error&) {
        }
        EXPECT_EQ(xml.SaveXmlContentToString(nullptr).Find("SECRET"), -1) << text;
    }

    CWrBaseMSXML xml;
    xml.CreateDocument();
    // An entity declared with its text inside the document is replaced both in element content and
    // in an attribute value.
    xml.LoadFromString("<!DOCTYPE a [<!ENTITY f \"внутри\">]><a>x&f;y<b v='&f;'/></a>");
    xml.DoIndents();
    IXMLDOMElement* root = nullptr;
    xml.GetRoot(&root);
    CString text;
    EXPECT_TRUE(xml.GetTextValue(root, text));
    // Even after DoIndents, the root's text is exactly x, then the replacement text, then y.
    EXPECT_EQ(text, "xвнутриy");
    IXMLDOMNode* b = nullptr;
    // The path is resolved relative to root, and finds b only because its attribute holds the
    // replaced text. The handle is released only if one was returned.
    CWrBaseMSXML::GetPathedNode(root, "b[@v='внутри']", &b);
    EXPECT_NE(b, nullptr);
    if (b)
        b->Release();
    // Each handle received through an out pointer is released once; this one came from GetRoot.
    root->Release();
}

TEST_F(DomBridgeFiles, ZippedSaveHoldsOneEntryNamedAfterTheFile) {
    CWrBaseMSXML xml;
    xml.CreateDocument();
    xml.AddProcessingInstruction();
    IXMLDOMElement* root = nullptr;
    xml.CreateRoot("batch", &root);
    // The quotes in the value must be escaped on save and restored on load for the comparison at
    // the end to hold.
    xml.SetAttributeValue(root, "name", "Пакет \"№1\"");
    xml.SetTextValue(root, "Ответ");
    root->Release();
    const std::string path = Path("pkg.xml");
    // true zips the output. The archive takes the path given, and its single entry takes the
    // file's base name.
    xml.SaveToFile(path.c_str(), true);

    auto entries = ZipEntries(path);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].first, "pkg.xml");
    EXPECT_EQ(entries[0].second, Xml(xml).str());  // code page 1251, no terminating zero

    CWrBaseMSXML loaded;
    loaded.CreateDocument();
    loaded.LoadFromFile(path.c_str());
    EXPECT_EQ(Xml(loaded), Xml(xml));
    // Loaded from a zip, a file name given with backslashes reaches the same file.
    CString windowsPath = CString(path.c_str());
    // Backslashes in the path are turned into forward slashes when the zipped file is opened, so
    // the same archive loads.
    windowsPath.Replace('/', '\\');
    loaded.LoadFromFile(windowsPath);
    EXPECT_EQ(Xml(loaded), Xml(xml));
}

TEST_F(DomBridgeFiles, ZippedLoadReadsTheFirstEntryAsCodePage1251) {
    // The first entry counts whatever its name; its bytes are 1251 whatever it declares.
    MakeZip(Path("a.zip"), {{"z-first.txt", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>Да</a>"},
                            {"pkg.xml", "<b/>"}});
    CWrBaseMSXML xml;
    xml.CreateDocument();
    // Only the first entry is read, so the second entry, <b/>, is never seen. The UTF-8
    // declaration does not change how the bytes are read.
    xml.LoadFromFile(Path("a.zip").c_str());
    IXMLDOMElement* root = nullptr;
    xml.GetRoot(&root);
    CString text;
    EXPECT_TRUE(xml.GetTextValue(root, text));
    EXPECT_EQ(text, "Да");
    root->Release();

    // A stored, uncompressed entry loads the same way as a deflated one.
    MakeZip(Path("stored.zip"), {{"x.xml", "<stored/>"}}, ZIP_CM_STORE);
    xml.LoadFromFile(Path("stored.zip").c_str());
    EXPECT_EQ(Xml(xml), "<stored/>\r\n");
}

TEST_F(DomBridgeFiles, ZippedEntryMadeElsewhereIsReadInTheEncodingItDeclares) {
    // "Да" as UTF-8 bytes; the entry name "Ответ.xml" in code page 866, unflagged, as Explorer's
    // compressed folders write it.
    const std::string da = "\xD0\x94\xD0\xB0";
    const std::string cp866Name = "\x8E\xE2\xA2\xA5\xE2.xml";
    const struct {
        const char* what;
        std::string content;
        const char* expected;  // 1251
    } cases[] = {
        {"declared utf-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>" + da + "</a>", "Да"},
        {"declared utf8 in single quotes", "<?xml version='1.0' encoding='utf8'?><a>" + da + "</a>",
         "Да"},
        {"byte-order mark", "\xEF\xBB\xBF<a>" + da + "</a>", "Да"},
        {"mark and declaration",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><a>" + da + "</a>", "Да"},
        {"mark over a windows-1251 declaration",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"windows-1251\"?><a>" + da + "</a>", "Да"},
        {"utf-16 mark", QorTest::MarkedUtf16(u"<a>\u0414\u0430</a>", false), "Да"},
        // Without a declaration the bytes are 1251, as the system's own files have them.
        {"undeclared", "<a>" + da + "</a>", "\xD0\x94\xD0\xB0"},
        {"declared windows-1251",
         "<?xml version=\"1.0\" encoding=\"windows-1251\"?><a>" + da + "</a>", "\xD0\x94\xD0\xB0"},
    };
    for (const auto& c : cases) {
        // ZIP_TRUNCATE lets every case rebuild the same archive path. The entry name is stored as
        // raw bytes because it is not UTF-8.
        MakeZip(Path("made-elsewhere.zip"), {{cp866Name, c.content}});
        CWrBaseMSXML xml;
        xml.CreateDocument();
        xml.LoadFromFile(Path("made-elsewhere.zip").c_str());
        IXMLDOMElement* root = nullptr;
        xml.GetRoot(&root);
        // ASSERT ends the whole test at the first case that yields no root, so later cases do not
        // run.
        ASSERT_NE(root, nullptr) << c.what;
        CString text;
        EXPECT_TRUE(xml.GetTextValue(root, text)) << c.what;
        // Expected strings are compared as code page 1251 text. The last two cases expect the raw
        // UTF-8 bytes, because those bytes are read as 1251.
        EXPECT_EQ(text, c.expected) << c.what;
        root->Release();
    }
}

// Notepad re-saves a file as UTF-8 with its mark and keeps the windows-1251 declaration; the
// parser refused such a file with "Premature end of data". The mark wins over the declaration.
TEST_F(DomBridgeFiles, MarkedFileDeclaringWindows1251WasRefusedAsPrematureEnd) {
    // The same document in four encodings: UTF-8 with its mark, UTF-16 in each byte order, and
    // plain 1251. Every one must load without a message.
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";
    const std::u16string text =
        u"<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<a>\u0414\u0430</a>\r\n";
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"utf-8 mark", "\xEF\xBB\xBF" + declaration + "\r\n<a>\xD0\x94\xD0\xB0</a>\r\n"},
        {"utf-16 little-endian mark", QorTest::MarkedUtf16(text, false)},
        {"utf-16 big-endian mark", QorTest::MarkedUtf16(text, true)},
        {"no mark", declaration + "\r\n<a>\xC4\xE0</a>\r\n"},
    };
    for (const auto& c : cases) {
        WriteBytes(Path("marked.xml"), c.bytes);
        CWrBaseMSXML xml;
        xml.CreateDocument();
        // An empty list of raised messages means the load finished without an error.
        EXPECT_TRUE(RaisedBy([&] { xml.LoadFromPureFile(Path("marked.xml").c_str()); }).empty())
            << c.what;
        // The declaration stays, so the document saves in the code page it names.
        EXPECT_EQ(Xml(xml), CString(declaration.c_str()) + "\r\n<a>Да</a>\r\n") << c.what;
    }
}

// After a UTF-8 mark, bytes that were not UTF-8 were taken as 1251. The mark's word stands: such a
// file or zipped entry is refused with the line and character where it stops decoding, as is
// UTF-16 cut in half a character, and the document loaded before stays.
TEST_F(DomBridgeFiles, Utf8MarkOverBytesThatAreNotUtf8WasReadAs1251) {
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";
    std::string cut = QorTest::MarkedUtf16(u"<a>\r\n\u0414\u0430</a>", false);
    cut.pop_back();
    // clang-format off
    const struct { const char* what; std::string bytes; std::string description; } cases[] = {
        {"utf-8 mark over 1251 bytes", "\xEF\xBB\xBF" + declaration + "\r\n<a>\xC4\xE0</a>\r\n",
         "Код ошибки 0x51. Строка 2 позиция 4.\nОписание ошибки: Input is not proper UTF-8 as its "
         "byte-order mark says"},
        {"utf-16 cut in half a character", cut,
         "Код ошибки 0x51. Строка 2 позиция 6.\nОписание ошибки: Input ends in half a UTF-16 "
         "character"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(Path("marked.xml"), c.bytes);
        // The same bytes as a zipped entry must fail with the same description; only the function
        // named differs: LoadFromFile instead of Load.
        MakeZip(Path("marked.zip"), {{"marked.xml", c.bytes}});
        CWrBaseMSXML xml;
        xml.CreateDocument();
        // Loaded first so the test can show that both failed loads keep this document.
        xml.LoadFromString("<kept/>");
        EXPECT_EQ(RaisedBy([&] { xml.LoadFromPureFile(Path("marked.xml").c_str()); }),
                  std::vector<std::string>{
                      Message("Ошибка загрузки xml.", c.description, "CWrBaseMSXML::Load")});
        EXPECT_EQ(RaisedBy([&] { xml.LoadFromFile(Path("marked.zip").c_str()); }),
                  std::vector<std::string>{Message("Ошибка загрузки xml.", c.description,
                                                   "CWrBaseMSXML::LoadFromFile")});
        EXPECT_EQ(Xml(xml), "<kept/>\r\n");
    }
}

TEST_F(DomBridgeFiles, EncryptedZipIsReportedAsNeedingAPasswordNotAsMissing) {
    const std::string path = Path("locked.zip");
    const std::string content = "<locked/>";
    int error = 0;
    // Built by hand because MakeZip cannot encrypt. The one entry uses traditional PKWARE
    // encryption with a password.
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    zip_source_t* source = zip_source_buffer(zip, content.data(), content.size(), 0);
    zip_int64_t index = zip_file_add(zip, "locked.xml", source, ZIP_FL_ENC_GUESS);
    ASSERT_GE(index, 0);
    ASSERT_EQ(zip_file_set_encryption(zip, static_cast<zip_uint64_t>(index), ZIP_EM_TRAD_PKWARE,
                                      "secret"),
              0);
    ASSERT_EQ(zip_close(zip), 0);

    CWrBaseMSXML xml;
    xml.CreateDocument();
    // The load reports that a password is needed, rather than the not-found text that other
    // unreadable archives give.
    EXPECT_EQ(RaisedBy([&] { xml.LoadFromFile(path.c_str()); }),
              std::vector<std::string>{Message("Ошибка чтения данных из файла: \"" + path + "\".",
                                               "Файл зашифрован: для его чтения нужен пароль.",
                                               "CWrBaseMSXML::LoadFromFile")});
}

TEST_F(DomBridgeFiles, DamagedOrOversizedZipFailsTheLoad) {
    const std::string notFound = "Не удается найти указанный файл.";
    // The single message expected when reading the archive at path fails, with description as its
    // cause.
    auto failure = [&](const std::string& path, const std::string& description) {
        return std::vector<std::string>{Message("Ошибка чтения данных из файла: \"" + path + "\".",
                                                description, "CWrBaseMSXML::LoadFromFile")};
    };
    CWrBaseMSXML xml;
    xml.CreateDocument();
    xml.LoadFromString("<kept/>");

    // A plain XML file, a missing path and an entry with zero bytes all give the same not-found
    // description.
    WriteBytes(Path("plain.xml"), "<a/>");
    EXPECT_EQ(RaisedBy([&] { xml.LoadFromFile(Path("plain.xml").c_str()); }),
              failure(Path("plain.xml"), notFound));
    EXPECT_EQ(RaisedBy([&] { xml.LoadFromFile(Path("missing.zip").c_str()); }),
              failure(Path("missing.zip"), notFound));
    MakeZip(Path("empty-entry.zip"), {{"e.xml", ""}});
    EXPECT_EQ(RaisedBy([&] { xml.LoadFromFile(Path("empty-entry.zip").c_str()); }),
              failure(Path("empty-entry.zip"), notFound));

    // Damaged entry data fails the load instead of passing on whatever was unpacked.
    const std::string body(4000, 'x');
    MakeZip(Path("corrupt.zip"), {{"c.xml", "<a>" + body + "</a>"}}, ZIP_CM_STORE);
    std::string bytes = ReadBytes(Path("corrupt.zip"));
    size_t at = bytes.find("xxxx");
    ASSERT_NE(at, std::string::npos);
    bytes[at + 100] = 'y';
    WriteBytes(Path("corrupt.zip"), bytes);
    EXPECT_EQ(RaisedBy([&] { xml.LoadFromFile(Path("corrupt.zip").c_str()); }),
              failure(Path("corrupt.zip"), "Ошибка в данных (CRC)."));

    // A truncated archive has no directory to read.
    WriteBytes(Path("truncated.zip"), bytes.substr(0, bytes.size() / 2));
    EXPECT_EQ(RaisedBy([&] { xml.LoadFromFile(Path("truncated.zip").c_str()); }),
              failure(Path("truncated.zip"), notFound));

    // An entry that claims more than the trusted size is refused before anything is allocated.
    MakeZip(Path("huge.zip"), {{"h.xml", "<a/>"}}, ZIP_CM_STORE);
    bytes = ReadBytes(Path("huge.zip"));
    // Both the local header (offset 22) and the central directory record (offset 24 after its
    // PK\1\2 signature) hold the unpacked size. Both are patched so they agree on 0x7FFFFFFF,
    // while the real data is still four bytes.
    const uint32_t claimed = 0x7FFFFFFF;
    Put32(bytes, 22, claimed);  // local header: unpacked size
    size_t central = bytes.find(std::string("PK\x01\x02", 4));
    ASSERT_NE(central, std::string::npos);
    Put32(bytes, central + 24, claimed);  // central directory: unpacked size
    WriteBytes(Path("huge.zip"), bytes);
    EXPECT_EQ(RaisedBy([&] { xml.LoadFromFile(Path("huge.zip").c_str()); }),
              failure(Path("huge.zip"), "Размер файла превышает установленное ограничение."));

    // An entry the parser rejects.
    MakeZip(Path("bad.zip"), {{"b.xml", "<a>"}});
    auto messages = RaisedBy([&] { xml.LoadFromFile(Path("bad.zip").c_str()); });
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Ошибка загрузки xml. Код ошибки 0x", 0), 0u);

    // None of the failures above replaced the document loaded at the start.
    EXPECT_EQ(Xml(xml), "<kept/>\r\n");
}

// A failed save leaves the old target as it was and no temporary file beside it.
TEST_F(DomBridgeFiles, FailedSaveLeavesNoPartialFile) {
    CWrBaseMSXML xml;
    xml.CreateDocument();
    xml.CreateRoot("batch");
    // Each failure is checked once for a plain save and once for a zipped one.
    for (bool zip : {false, true}) {
        const std::string missing = Path("no-such-folder/pkg.xml");
        auto messages = RaisedBy([&] { xml.SaveToFile(missing.c_str(), zip); });
        ASSERT_EQ(messages.size(), 1u);
        const std::string own = "Ошибка сохранения в файл: \"" + missing + "\". ";
        const std::string where =
            "(функция: \"CWrBaseMSXML::SaveToFile\", файл: \"WrBaseMSXML.h\")";
        // The message starts with the target path, ends with the function and file, and is longer
        // than both together, so a cause sits between them.
        EXPECT_EQ(messages[0].rfind(own, 0), 0u) << messages[0];
        EXPECT_GT(messages[0].size(), own.size() + where.size());  // the cause is named
        EXPECT_EQ(messages[0].substr(messages[0].size() - where.size()), where);
        EXPECT_FALSE(fs::exists(missing));

        // A folder in the target's place cannot be replaced by a file.
        fs::create_directories(Path("taken/inner"));
        EXPECT_EQ(RaisedBy([&] { xml.SaveToFile(Path("taken").c_str(), zip); }).size(), 1u);
        EXPECT_TRUE(fs::is_directory(Path("taken/inner")));
        // Only regular files are counted, so the folders made above do not count. Zero means the
        // save left no temporary file in the fixture folder.
        size_t files = 0;
        for (const auto& entry : fs::directory_iterator(m_dir))
            files += entry.is_regular_file();
        EXPECT_EQ(files, 0u);
    }
}

TEST_F(DomBridgeFiles, SaveReplacesAFileAndKeepsItsMode) {
    const std::string path = Path("pkg.xml");
    WriteBytes(path, "old");
    // Sets the mode to owner read-write plus group read. The replaced file must end with exactly
    // this mode, not a default one.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    CWrBaseMSXML xml;
    xml.CreateDocument();
    xml.CreateRoot("new");
    xml.SaveToFile(path.c_str(), false);
    EXPECT_EQ(ReadBytes(path), "<new/>\r\n");
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(DomBridgeDocument, TransformReplacesTheDocumentAndKeepsItsDeclaration) {
    CWrBaseMSXML xml;
    xml.CreateDocument();
    xml.LoadFromString(
        "<?xml version=\"1.0\" encoding=\"WINDOWS-1251\"?>"
        "<batch><p name=\"Иванов\"/><p name=\"Петров\"/></batch>");
    const char* stylesheet =
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        "<xsl:output method=\"xml\"/>"
        "<xsl:template match=\"batch\"><list><xsl:for-each select=\"p\">"
        "<item><xsl:value-of select=\"@name\"/><xsl:text> </xsl:text></item>"
        "</xsl:for-each></list></xsl:template></xsl:stylesheet>";
    IXMLDOMElement* root = nullptr;
    xml.GetRoot(&root);
    // The transform result replaces the whole document, but the original declaration, with its
    // upper-case WINDOWS-1251, stays on top. The xsl:text adds the space after each name.
    xml.TransformXML(root, stylesheet);
    root->Release();
    EXPECT_EQ(Xml(xml),
              "<?xml version=\"1.0\" encoding=\"WINDOWS-1251\"?>\r\n"
              "<list><item>Иванов </item><item>Петров </item></list>\r\n");
}

TEST_F(DomBridgeFiles, TransformFailuresAppendTheTransformText) {
    CWrBaseMSXML xml;
    xml.CreateDocument();
    xml.LoadFromString("<a/>");
    IXMLDOMElement* root = nullptr;
    xml.GetRoot(&root);

    // A null node raises one message naming an invalid parameter; nothing is transformed.
    EXPECT_EQ(
        RaisedBy([&] { xml.TransformXML(nullptr, "<x/>"); }),
        std::vector<std::string>{Message("Ошибка xsl-преобразования объекта.",
                                         "Параметр задан неверно.", "CWrBaseMSXML::TransformXML")});

    // A stylesheet that does not parse raises two messages: the string-load error first, then the
    // transform's own message with an empty description.
    auto messages = RaisedBy([&] { xml.TransformXML(root, "<xsl:stylesheet"); });
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].rfind("Ошибка загрузки xml из строки. Код ошибки 0x", 0), 0u);
    EXPECT_EQ(messages[1],
              Message("Ошибка xsl-преобразования объекта.", "", "CWrBaseMSXML::TransformXML"));

    // An attribute transforms as nothing, which is no document.
    IXMLDOMNode* attribute = nullptr;
    xml.SetAttributeValue(root, "k", "v");
    CWrBaseMSXML::GetPathedNode(root, "@k", &attribute);
    const char* identity =
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        "<xsl:template match=\"@*|node()\"><xsl:copy><xsl:apply-templates select=\"@*|node()\"/>"
        "</xsl:copy></xsl:template></xsl:stylesheet>";
    // Applied to an attribute node, the identity stylesheet produces no document, and the call
    // raises two messages.
    EXPECT_EQ(RaisedBy([&] { xml.TransformXML(attribute, identity); }).size(), 2u);
    attribute->Release();

    // A stylesheet may not read files.
    WriteBytes(Path("secret.xml"), "<secret>SECRET</secret>");
    const std::string reader =
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        "<xsl:template match=\"/\"><r><xsl:copy-of select=\"document('" +
        Path("secret.xml") + "')\"/></r></xsl:template></xsl:stylesheet>";
    // document() must not reach the file. The call raises two messages, and SECRET does not appear
    // in the current document.
    messages = RaisedBy([&] { xml.TransformXML(root, reader.c_str()); });
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(Xml(xml).Find("SECRET"), -1);
    root->Release();
}

TEST(DomBridgeDocument, SelectionProperties) {
    CWrBaseMSXML xml;
    // Before CreateDocument the property cannot be set. The message carries the property name as
    // its text.
    EXPECT_EQ(RaisedBy([&] { xml.SetSelectionLanguage("XPath"); }),
              std::vector<std::string>{Message("SelectionLanguage", "Недопустимый указатель",
                                               "CWrBaseMSXML::SetProperty")});
    xml.CreateDocument();
    CString value;
    xml.GetSelectionLanguage(value);
    // A new document starts with XSLPattern as its selection language.
    EXPECT_EQ(value, "XSLPattern");
    xml.SetSelectionLanguage("XPath");
    xml.GetSelectionLanguage(value);
    EXPECT_EQ(value, "XPath");
    // A namespace declaration with no value is refused with an invalid-parameter message.
    EXPECT_EQ(RaisedBy([&] { xml.SetSelectionNamespaces("xmlns:a="); }),
              std::vector<std::string>{Message("SelectionNamespaces", "Параметр задан неверно.",
                                               "CWrBaseMSXML::SetProperty")});

    // The namespaces survive a reload and serve the selections.
    xml.SetSelectionNamespaces("xmlns:q='urn:q'");
    // The namespaces set before this load are still in force afterwards: the property belongs to
    // the document object, not to the tree that loading replaces.
    xml.LoadFromString("<r xmlns=\"urn:q\"><s>1</s></r>");
    xml.GetSelectionNamespaces(value);
    EXPECT_EQ(value, "xmlns:q='urn:q'");
    IXMLDOMNode* found = nullptr;
    // The prefix q maps to urn:q, which is the default namespace of the loaded elements, so the
    // path finds s only through that mapping.
    CWrBaseMSXML::GetPathedNode(xml.GetDocument(), "/q:r/q:s", &found);
    ASSERT_NE(found, nullptr);
    found->Release();
}

TEST(_wr_xml_error, PreparesOneMessageAndKeepsTheOrder) {
    // The text, the description and the function/file part are joined with single spaces.
    EXPECT_EQ(_prepare_error_string("Шаг.", "Причина", "F::G", "WrBaseMSXML.h").str(),
              "Шаг. Причина (функция: \"F::G\", файл: \"WrBaseMSXML.h\")");
    _wr_xml_error error("inner");
    error.Add("outer");
    // A copy keeps both messages in order, innermost first. An index past the end, such as 2 here,
    // gives the empty text rather than failing.
    _wr_xml_error copy = error;
    ASSERT_EQ(copy.GetSize(), 2);
    EXPECT_EQ(copy[0], "inner");
    EXPECT_EQ(copy[1], "outer");
    EXPECT_EQ(copy[2], "");
}

// The parser's own text ran into "(функция:" in the error box.
TEST(_wr_xml_error, ParserTextRanIntoTheFunction) {
    // A description that already contains "Описание ошибки:" is kept as it is and followed by a
    // space. An empty or null description leaves only the one space after the text.
    const char* const where = "(функция: \"F\", файл: \"f.h\")";
    // clang-format off
    const struct { const char* description; std::string message; } cases[] = {
        {"Описание ошибки: Premature end of data", std::string("Шаг. Описание ошибки: Premature end of data ") + where},
        {"",                                       std::string("Шаг. ") + where},
        {nullptr,                                  std::string("Шаг. ") + where},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(_prepare_error_string("Шаг.", c.description, "F", "f.h").str(), c.message);
}

}  // namespace
}  // namespace WrBaseMSXMLDocumentTest
