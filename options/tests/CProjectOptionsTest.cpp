/*
 * Tests CProjectOptions against real files. It covers where names resolve, creation of a missing
 * file, joined and raw option values, load failures and their messages, reloads, file encodings
 * and Save. The path tests work beside the running test program itself. The others use
 * OptionsFileTest, which writes settings.xml into a temporary folder and hands the object its 1251
 * path. No option is visible until Load has succeeded.
 */
#include "CProjectOptions.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "CodePage.h"
#include "TempDir.h"

namespace CProjectOptionsTest {
namespace {

namespace fs = std::filesystem;
using Options::CProjectOptions;

using QorTest::ReadBytes;
using QorTest::WriteBytes;

// Gives the running executable's folder, which is what CProjectOptions reports as its program
// folder.
std::string ProgramFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path().string();
}

// A private folder per test, kept for a look when the test fails.
class OptionsFileTest : public ::testing::Test {
protected:
    // Writes `bytes` as settings.xml and returns its path as the options object takes it.
    CString Place(const std::string& bytes, const char* name = "settings.xml") {
        WriteBytes(m_dir / name, bytes);
        // The file is written under its UTF-8 name, but the object takes a 1251 path, so the path
        // is converted back.
        return CString(CodePage::Utf8ToCp1251((m_dir / name).string()));
    }
    QorTest::TempDir m_temp{"qor-options"};
    const fs::path m_dir = m_temp.Path();
};

const char* const kHead = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";

TEST(ProjectOptionsPathTest, FileNamesResolveBesideTheProgram) {
    const std::string folder = ProgramFolder();
    // Every name is placed under the program folder, even one with a leading slash or backslashes,
    // and an empty name means settings.xml.
    const struct {
        const char* name;
        std::string expected;
    } cases[] = {
        {"", folder + "/settings.xml"},
        {"settings.xml", folder + "/settings.xml"},
        {"\\settings.xml", folder + "/settings.xml"},
        {"sub\\other.xml", folder + "/sub/other.xml"},
        {"/etc/passwd-not-absolute", folder + "/etc/passwd-not-absolute"},
    };
    for (const auto& c : cases) {
        // createIfMissing is 0, so a missing file is reported rather than created.
        CProjectOptions options(0, CString(c.name));
        CString error;
        // Other test programs in this folder open the program's own settings, which creates
        // settings.xml here; then the name must resolve to that file and load it.
        if (fs::exists(c.expected)) {
            EXPECT_EQ(options.Load(&error), 1) << c.name << ": " << error.GetString();
        } else {
            ASSERT_EQ(options.Load(&error), 0) << c.name;
            EXPECT_EQ(error, "Файл настроек '" + CString(c.expected) + "' не найден!") << c.name;
        }
        // GetFilePath gives the program folder, not the file, whether the load succeeded or not.
        EXPECT_EQ(options.GetFilePath(), CString(folder));
    }
    // An object built from a full path has no program folder.
    EXPECT_EQ(CProjectOptions(CString("/x/settings.xml")).GetFilePath(), "");
}

TEST(ProjectOptionsPathTest, InitializeForLibraryUsesTheModuleFolder) {
    Dl_info info{};
    // dladdr reports the object that holds its own code, and the expectation below takes that
    // object's folder as the folder of libc.so.6.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&dladdr), &info), 0);
    const std::string libcFolder = fs::path(info.dli_fname).parent_path().string();

    CProjectOptions options;
    options.InitializeForLibrary("libc.so.6", "");
    CString error;
    // The load result is not checked, only the message, which names the path that was tried.
    options.Load(&error);
    EXPECT_EQ(error, "Файл настроек '" + CString(libcFolder) + "/settings.xml' не найден!");
    // InitializeForLibrary leaves the program folder as it was.
    EXPECT_EQ(options.GetFilePath(), CString(ProgramFolder()));

    // A module that is not loaded means the program itself; a Windows name maps to lib*.so.
    for (const char* module : {"NoSuchModule", "QorOptions", "QorOptions.dll"}) {
        // The same object is reused, and each call points it at x.xml in the folder found for that
        // name.
        options.InitializeForLibrary(module, "x.xml");
        options.Load(&error);
        EXPECT_EQ(error, "Файл настроек '" + CString(ProgramFolder()) + "/x.xml' не найден!")
            << module;
    }
}

TEST(ProjectOptionsPathTest, MissingFileIsCreatedWithFixedBytes) {
    // The process id keeps the name apart from other test programs writing into the same folder.
    const std::string name = "qor-options-test-" + std::to_string(getpid()) + ".xml";
    const fs::path created = fs::path(ProgramFolder()) / name;
    // With createIfMissing set, Load writes the file first and then reads it.
    CProjectOptions options(1, CString(name));
    CString error("old");
    ASSERT_EQ(options.Load(&error), 1) << error.GetString();
    // A successful load clears the error text the caller passed in.
    EXPECT_EQ(error, "");
    EXPECT_EQ(options.RegistryEntry(), "");
    EXPECT_EQ(options.Version(), "");
    // registry_key is kept as the registry entry, not in the option table.
    EXPECT_EQ(options.HasOption("registry_key"), 0);
    const std::string bytes = ReadBytes(created);
    fs::remove(created);
    // The created bytes are compared whole against a stored reference file.
    EXPECT_EQ(bytes, ReadBytes(QOR_TEST_DATA_DIR "/settings/fresh/settings.xml"));
}

TEST_F(OptionsFileTest, OptionValuesAsTheStationReadsThem) {
    CProjectOptions options(Place(std::string(kHead) +
                                  "<options><registry_key>Quillet</registry_key>"
                                  "<version>14.2</version>"
                                  "<spaced> a  b </spaced><blank>   </blank><one>word</one>"
                                  "<lines>a\r\n b</lines><marks>&lt;&amp;&gt;&quot;&apos;</marks>"
                                  "<nested x=\"1\">q<inner>r</inner>w</nested>"
                                  "<empty/><qz_check_version>2</qz_check_version></options>"));
    CString error;
    ASSERT_EQ(options.Load(&error), 1) << error.GetString();
    EXPECT_EQ(options.RegistryEntry(), "Quillet");
    EXPECT_EQ(options.Version(), "14.2");

    // joined is what GetOption gives: the words split on blanks, tabs and line ends and rejoined
    // with one blank. raw is the stored text, with CR LF already turned into LF, entities decoded,
    // and only the element's own text, so "q<inner>r</inner>w" stores "qw".
    const struct {
        const char* name;
        const char* joined;
        const char* raw;
    } cases[] = {
        {"spaced", "a b", " a  b "},
        {"blank", "", ""},
        {"one", "word", "word"},
        {"lines", "a b", "a\n b"},
        {"marks", "<&>\"'", "<&>\"'"},
        {"nested", "qw", "qw"},
        {"empty", "", ""},
        {"qz_check_version", "2", "2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(options.GetOption<CString>(c.name, &error), c.joined) << c.name;
        EXPECT_EQ(options.GetOption<std::string>(c.name, &error), c.joined) << c.name;
        // Preset so that a call which never assigned would show up.
        std::string raw = "untouched";
        EXPECT_TRUE(options.GetOptionRaw(c.name, raw)) << c.name;
        EXPECT_EQ(raw, c.raw) << c.name;
        EXPECT_EQ(options.HasOption(c.name), 1) << c.name;
    }
    EXPECT_EQ(error, "");

    std::string raw = "untouched";
    EXPECT_FALSE(options.GetOptionRaw("absent", raw));
    EXPECT_EQ(raw, "untouched");
    // The default is used because the option is absent.
    options.GetOptionRaw("absent", raw, "7");
    EXPECT_EQ(raw, "7");
    EXPECT_EQ(options.GetOption<CString>("absent", &error), "");
    EXPECT_EQ(error, "");
    EXPECT_EQ(options.HasOption("absent"), 0);
    // registry_key and version are taken out of the table, so HasOption reports 0 for them.
    EXPECT_EQ(options.HasOption("registry_key"), 0);

    // Copy and assignment both carry the loaded state and the table. The self-assignment further
    // down must keep them too.
    CProjectOptions copy(options);
    CProjectOptions assigned;
    assigned = options;
    for (const CProjectOptions* o : {&copy, &assigned}) {
        EXPECT_EQ(o->RegistryEntry(), "Quillet");
        EXPECT_EQ(o->GetOption<CString>("spaced", nullptr), "a b");
    }
    assigned = assigned;
    EXPECT_EQ(assigned.GetOption<CString>("one", nullptr), "word");
}

TEST_F(OptionsFileTest, NothingIsReadBeforeALoad) {
    CProjectOptions options(
        Place(std::string(kHead) + "<options><registry_key/><version/><a>1</a></options>"));
    CString error;
    // Before Load the object refuses with the not-loaded message even though the file exists.
    EXPECT_EQ(options.GetOption<CString>("a", &error), "");
    EXPECT_EQ(error, "Настройки не загружены!");
    EXPECT_EQ(options.HasOption("a"), 0);
    std::string value = "untouched";
    EXPECT_FALSE(options.GetOptionRaw("a", value));
    // The defaulting overload also falls back before a load.
    options.GetOptionRaw("a", value, "default");
    EXPECT_EQ(value, "default");
}

TEST_F(OptionsFileTest, BadFilesFailTheLoadWithTheirReason) {
    const struct {
        const char* what;
        std::string body;
        std::string errorSuffix;  // what follows the path, or a whole text after '='
    } cases[] = {
        {"duplicate option",
         "<options><registry_key/><version/><qz_interview>1</qz_interview>"
         "<qz_interview>0</qz_interview></options>",
         "=qz_interview дублируется в '@'"},
        {"no registry key", "<options><version/></options>",
         "=В файле настроек '@' нет элемента 'registry_key'!"},
        {"no version", "<options><registry_key/></options>",
         "=В файле настроек '@' нет элемента 'version'!"},
        {"unclosed element", "<options>\n<registry_key>\n</options>",
         "(4): unexpected end of data"},
        {"truncated", "<options><registry_key/><version/>", "(2): unexpected end of data"},
        {"not xml", "garbage", "(2): expected <"},
    };
    // Each suffix is either appended to the path or, after '=', a whole text with '@' standing for
    // the path. Only a prefix of the error is compared, so text after the reason is allowed.
    for (const auto& c : cases) {
        const CString path = Place(std::string(kHead) + c.body);
        CProjectOptions options(path);
        CString error("old");
        EXPECT_EQ(options.Load(&error), 0) << c.what;
        std::string expected;
        if (c.errorSuffix[0] == '=') {
            expected = c.errorSuffix.substr(1);
            expected.replace(expected.find('@'), 1, path.str());
        } else {
            expected = path.str() + c.errorSuffix;
        }
        EXPECT_EQ(error.str().substr(0, expected.size()), expected) << c.what;
        // A failed load exposes no option, not even one read before the failure.
        EXPECT_EQ(options.HasOption("qz_interview"), 0) << c.what;
        // Load without an error text still reports failure.
        EXPECT_EQ(options.Load(nullptr), 0) << c.what;
    }

    // A folder given as the file cannot be opened, and the reason follows the path.
    CProjectOptions folder(CString(m_dir.string()));
    CString error;
    EXPECT_EQ(folder.Load(&error), 0);
    EXPECT_EQ(error, CString(m_dir.string()) + ": cannot open file");
}

TEST_F(OptionsFileTest, FirstRegistryKeyCounts) {
    CProjectOptions options(Place(std::string(kHead) +
                                  "<options><registry_key>First</registry_key><version>1</version>"
                                  "<registry_key>Second</registry_key></options>"));
    // Only the first registry_key is taken, and the second is not treated as a duplicate, since
    // the load succeeds.
    ASSERT_EQ(options.Load(nullptr), 1);
    EXPECT_EQ(options.RegistryEntry(), "First");
}

TEST_F(OptionsFileTest, CommentsAndAttributesAreNotOptions) {
    // Two comments used to fail the load as a duplicate option named "<xmlcomment>".
    CProjectOptions options(Place(std::string(kHead) +
                                  "<options kind=\"x\"><!-- one --><registry_key/><version/>"
                                  "<!-- two --><a>1</a></options>"));
    CString error;
    ASSERT_EQ(options.Load(&error), 1) << error.GetString();
    // Neither the comments nor the attribute on the root show up as options.
    EXPECT_EQ(options.HasOption("<xmlcomment>"), 0);
    EXPECT_EQ(options.HasOption("<xmlattr>"), 0);
    EXPECT_EQ(options.GetOption<CString>("a", &error), "1");
}

TEST_F(OptionsFileTest, SecondLoadOfTheSameObjectStartsFromAnEmptyTable) {
    const CString path = Place(std::string(kHead) +
                               "<options><registry_key>K</registry_key><version/><a>1</a>"
                               "</options>");
    CProjectOptions options(path);
    CString error;
    ASSERT_EQ(options.Load(&error), 1);
    // The file is rewritten beneath the same object, so the second Load must drop "a" and see "b".
    Place(std::string(kHead) +
          "<options><registry_key>L</registry_key><version/><b>2</b>"
          "</options>");
    ASSERT_EQ(options.Load(&error), 1) << error.GetString();
    EXPECT_EQ(options.RegistryEntry(), "L");
    EXPECT_EQ(options.HasOption("a"), 0);
    EXPECT_EQ(options.GetOption<CString>("b", &error), "2");

    // A failed reload leaves nothing of the earlier file behind.
    Place("<options>");
    EXPECT_EQ(options.Load(&error), 0);
    // The registry key is cleared along with the options.
    EXPECT_EQ(options.RegistryEntry(), "");
    EXPECT_EQ(options.GetOption<CString>("b", &error), "");
    EXPECT_EQ(error, "Настройки не загружены!");
}

// UTF-8 text as UTF-16 bytes behind their byte-order mark, as Notepad saves "Unicode".
std::string Utf16File(const std::string& utf8, bool bigEndian) {
    // Each UTF-16 unit is split into two bytes in the mark's order: 0x0041 becomes 41 00
    // little-endian and 00 41 big-endian.
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t c : CodePage::Utf8ToUtf16(utf8)) {
        const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

TEST_F(OptionsFileTest, TextsArriveAsCodePage1251WhateverTheFileEncoding) {
    // "Ключ" in UTF-8 and in 1251, written out by hand.
    const std::string utf8 = "\xD0\x9A\xD0\xBB\xD1\x8E\xD1\x87";
    const std::string cp1251 = "\xCA\xEB\xFE\xF7";
    const std::string utf8Body = "<options><registry_key>" + utf8 + "</registry_key><version/><" +
                                 utf8 + ">" + utf8 + "</" + utf8 + "></options>";
    const std::string declared1251 = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n";
    // In every case the key and an option whose name and value are the same word must come back as
    // the same text. The declaration never decides this; the mark decides first and the bytes
    // decide after it.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"declared utf-8", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<options><registry_key>" +
                               utf8 + "</registry_key><version/><" + utf8 + ">" + utf8 + "</" +
                               utf8 + "></options>"},
        {"utf-8 with a byte-order mark", "\xEF\xBB\xBF<options><registry_key>" + utf8 +
                                             "</registry_key><version/><" + utf8 + ">" + utf8 +
                                             "</" + utf8 + "></options>"},
        {"declared windows-1251",
         "<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\n<options><registry_key>" + cp1251 +
             "</registry_key><version/><" + cp1251 + ">" + cp1251 + "</" + cp1251 + "></options>"},
        {"1251 bytes under a utf-8 declaration",
         "<?xml version='1.0' encoding='utf-8'?>\n<options><registry_key>" + cp1251 +
             "</registry_key><version/><" + cp1251 + ">" + cp1251 + "</" + cp1251 + "></options>"},
        // Notepad re-saves as UTF-8 and keeps the declaration it found.
        {"utf-8 under a windows-1251 declaration", declared1251 + utf8Body},
        {"utf-8 with a mark under a windows-1251 declaration",
         "\xEF\xBB\xBF" + declared1251 + utf8Body},
        {"utf-16 little-endian with a mark",
         Utf16File("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n" + utf8Body, false)},
        {"utf-16 big-endian with a mark", Utf16File(declared1251 + utf8Body, true)},
        {"character references",
         "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<options><registry_key>"
         "&#1050;&#x43B;&#1102;&#1095;</registry_key><version/><" +
             cp1251 + ">&#1050;&#1083;&#1102;&#1095;</" + cp1251 + "></options>"},
    };
    for (const auto& c : cases) {
        CProjectOptions options(Place(c.bytes));
        CString error;
        ASSERT_EQ(options.Load(&error), 1) << c.what << ": " << error.GetString();
        EXPECT_EQ(options.RegistryEntry(), "Ключ") << c.what;
        // The element name must come back in the same encoding as the value, or the lookup would
        // not match.
        EXPECT_EQ(options.GetOption<CString>("Ключ", &error), "Ключ") << c.what;
    }
}

TEST_F(OptionsFileTest, Utf16TextCutInHalfACharacterIsRefused) {
    std::string bytes =
        Utf16File("<options><registry_key>k</registry_key><version/></options>", false);
    bytes.pop_back();
    CProjectOptions options(Place(bytes));
    CString error;
    EXPECT_EQ(options.Load(&error), 0);
    // Find checks only the tail because the message starts with the path.
    EXPECT_NE(error.Find("(1): incomplete UTF-16 text"), -1) << error.GetString();
}

// A file whose mark says UTF-8 and whose bytes are not was read as 1251; the mark's word stands,
// and the refusal says where the text stops being UTF-8.
TEST_F(OptionsFileTest, Utf8MarkOverBytesThatAreNotUtf8WasReadAs1251) {
    const CString path = Place(
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
        "<options><registry_key>\xCA\xEB\xFE\xF7</registry_key><version/>"
        "</options>");
    CProjectOptions options(path);
    CString error;
    EXPECT_EQ(options.Load(&error), 0);
    EXPECT_EQ(error, path + "(2): invalid UTF-8 text at character 24") << error.GetString();
    // A refused file sets no registry entry.
    EXPECT_EQ(options.RegistryEntry(), "");
}

TEST_F(OptionsFileTest, SaveWritesRealUtf8AndReadsBack) {
    const CString path = Place(
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
        "<options><registry_key>\xCA\xEB\xFE\xF7 &amp; <!-- c -->co</registry_key>"
        "<version>1.0</version><a>1</a></options>");
    CProjectOptions options(path);
    ASSERT_EQ(options.Load(nullptr), 1);
    CString error;
    // Save writes only the key and the version, as UTF-8 under kHead. The comment inside the key
    // is dropped, and '&' is escaped again.
    ASSERT_EQ(options.Save(&error), 1) << error.GetString();
    EXPECT_EQ(ReadBytes(m_dir / "settings.xml"),
              std::string(kHead) +
                  "<options><registry_key>\xD0\x9A\xD0\xBB\xD1\x8E\xD1\x87 &amp; co</registry_key>"
                  "<version>1.0</version></options>");
    CProjectOptions again(path);
    ASSERT_EQ(again.Load(nullptr), 1);
    EXPECT_EQ(again.RegistryEntry(), "Ключ & co");
    EXPECT_EQ(again.HasOption("a"), 0);
    // Only settings.xml remains, so the temporary file used by the replacing write is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
}

TEST_F(OptionsFileTest, SaveThatCannotWriteFailsAndLeavesNothing) {
    // The folder "missing" is never created, so no temporary file can be made beside the target.
    const CString path(CodePage::Utf8ToCp1251((m_dir / "missing" / "settings.xml").string()));
    CProjectOptions options(path);
    CString error;
    EXPECT_EQ(options.Save(&error), 0);
    EXPECT_EQ(error, path + ": cannot open file");
    // The failed save leaves no file behind in the test folder.
    EXPECT_TRUE(fs::is_empty(m_dir));
}

}  // namespace
}  // namespace CProjectOptionsTest
