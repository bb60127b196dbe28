/*
 * Tests Script, a list of SQL patches kept as an XML document. AddScript appends a patch under the
 * next id with a crc over its version and SQL. Check walks the list for id order, version order
 * and crc, and puts the first fault into GetLastError; Rebuild renumbers the patches and
 * recomputes their checksums. Saved files are read back here with pugixml, and checksums are
 * recomputed with a CRC-32 written in this file. Fixture lists come from the test data folder
 * through Loaded, while every file a test writes stays in its own temporary folder.
 */
#include "Script.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "TempDir.h"

namespace fs = std::filesystem;

namespace ScriptTest {
namespace {

// Bitwise CRC-32 (zip), written here so the library's checksum is checked against its own
// recomputation.
uint32_t ReferenceCrc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string Fixture(const std::string& scenario) {
    return std::string(QOR_TEST_DATA_DIR) + "/scripts/" + scenario + "/patches.xml";
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ScriptTest : public ::testing::Test {
protected:
    std::string File(const char* name) const { return (m_dir / name).string(); }

    // The patch list of three: two common patches and a later one of owner G.
    static Script Loaded(const std::string& scenario) {
        // The script is returned by value, so a failed LoadXML shows up only as the EXPECT failure
        // with GetLastError, not as an abort.
        Script script(Fixture(scenario).c_str());
        EXPECT_TRUE(script.LoadXML()) << script.GetLastError();
        return script;
    }

    QorTest::TempDir m_temp{"qor-script"};
    const fs::path m_dir = m_temp.Path();
};

TEST_F(ScriptTest, NewDocumentSavesDeclarationAndNoneType) {
    Script script;
    EXPECT_EQ(script.GetType(), "none");
    EXPECT_EQ(script.NoOfRecs(), 0);
    EXPECT_EQ(script.GetMinVer(), "");
    ASSERT_TRUE(script.SaveAs(File("new.xml").c_str()));
    // A new document saves only the declaration, with the 1251 encoding, and a root whose dbtype
    // is "none".
    EXPECT_EQ(ReadAll(File("new.xml")),
              "<?xml version=\"1.0\" encoding=\"WINDOWS-1251\"?>\n<Scripts dbtype=\"none\" />\n");
}

TEST_F(ScriptTest, AddScriptNumbersPatchesAndRefusesRepeatedVersion) {
    Script script;
    ASSERT_TRUE(script.AddScript("1.0.0.1", "SELECT 1", nullptr, nullptr));
    ASSERT_TRUE(script.AddScript("1.0.0.2", "SELECT 2", "", ""));
    // A version already in the list is refused with this error. A five-part version is refused
    // too, and the count stays at 2.
    EXPECT_FALSE(script.AddScript("1.0.0.2", "SELECT 3", nullptr, nullptr));
    EXPECT_EQ(script.GetLastError(), "неправильный номер версии");
    EXPECT_FALSE(script.AddScript("1.0.0.1.9", "SELECT 3", nullptr, nullptr));
    EXPECT_EQ(script.NoOfRecs(), 2);
    EXPECT_EQ(script.GetMinVer(), "1.0.0.1");
    EXPECT_EQ(script.GetMaxVer(), "1.0.0.2");

    ASSERT_TRUE(script.SaveAs(File("p.xml").c_str()));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(File("p.xml").c_str()));
    std::vector<std::string> ids;
    for (pugi::xml_node patch : doc.child("Scripts").children("Script")) {
        ids.push_back(patch.attribute("id").value());
        // A null and an empty comment or guid both leave the attribute out.
        EXPECT_FALSE(patch.attribute("comment")) << "an empty comment is not written";
        EXPECT_FALSE(patch.attribute("guid"));
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2"}));
}

TEST_F(ScriptTest, LineEndsAreStoredAsLineFeedsUnderMatchingCrc) {
    Script script;
    // Both "\r\n" and a lone '\r' become '\n' in the stored SQL.
    ASSERT_TRUE(script.AddScript("1.0.0.1", "UPDATE t SET a = 'Да';\r\nGO\r\nSELECT 1\rSELECT 2",
                                 "Первый патч", "{G-1}"));
    ASSERT_TRUE(script.SaveAs(File("p.xml").c_str()));

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(File("p.xml").c_str()));
    pugi::xml_node patch = doc.child("Scripts").child("Script");
    std::vector<std::string> names;
    for (pugi::xml_attribute a : patch.attributes())
        names.push_back(a.name());
    EXPECT_EQ(names, (std::vector<std::string>{"id", "version", "comment", "guid", "date", "crc"}));
    EXPECT_TRUE(std::regex_match(patch.attribute("date").value(),
                                 std::regex(R"(\d{4}\.\d\d\.\d\d \d\d:\d\d:\d\d)")));
    EXPECT_EQ(patch.first_child().type(), pugi::node_cdata);
    const std::string stored = "UPDATE t SET a = 'Да';\nGO\nSELECT 1\nSELECT 2";
    EXPECT_EQ(patch.first_child().value(), stored);
    EXPECT_EQ(patch.attribute("crc").as_uint(), ReferenceCrc32("1.0.0.1" + stored));
    // The 1251 bytes of the texts go to the file untouched.
    EXPECT_EQ(std::string(patch.attribute("comment").value()), "Первый патч");

    Script reloaded(File("p.xml").c_str());
    ASSERT_TRUE(reloaded.LoadXML());
    // Check on the reloaded file confirms that the crc it reads matches the SQL it reads.
    EXPECT_TRUE(reloaded.Check()) << reloaded.GetLastError();
}

TEST_F(ScriptTest, SqlHoldingCdataEndSurvivesSaveAndLoad) {
    Script script;
    // The SQL contains "]]>", which cannot sit inside one CDATA section. It must still come back
    // unchanged, and its crc must still hold.
    const std::string sql = "SELECT a FROM t WHERE b = ']]>' AND c = '[x]]]>'";
    ASSERT_TRUE(script.AddScript("2.0.0.1", sql.c_str(), nullptr, nullptr));
    ASSERT_TRUE(script.SaveAs(File("p.xml").c_str()));

    Script reloaded(File("p.xml").c_str());
    ASSERT_TRUE(reloaded.LoadXML());
    EXPECT_TRUE(reloaded.Check()) << reloaded.GetLastError();
    std::string text, comment;
    ASSERT_TRUE(reloaded.GetSQLByVer("2.0.0.1", text, comment));
    EXPECT_EQ(text, sql);
}

TEST_F(ScriptTest, CheckReportsTheFirstFault) {
    struct Case {
        const char* scenario;
        bool sound;
        // The message is compared exactly, including its spacing, so a change in wording fails the
        // test.
        std::string error;
    } cases[] = {
        {"ordered", true, ""},
        {"id-gap", false, "нарушен порядок следования патчей по id 3 - 1"},
        {"no-id", false, "отсутствует атрибут id"},
        {"version-order", false,
         "нарушен порядок следования патчей по номеру версии 1.0.0.2 - 1.0.0.1"},
        {"no-crc", false, "отсутствует атрибут crc для1.0.0.1"},
        {"edited", false, "Не совпадает контрольная сумма для 1.0.0.2"},
    };
    for (const Case& c : cases) {
        Script script = Loaded(c.scenario);
        EXPECT_EQ(script.Check(), c.sound) << c.scenario;
        EXPECT_EQ(script.GetLastError(), c.error) << c.scenario;
    }
}

TEST_F(ScriptTest, RebuildRepairsEditedAndRenumberedList) {
    for (const char* scenario : {"edited", "id-gap", "no-crc"}) {
        Script script = Loaded(scenario);
        EXPECT_FALSE(script.Check());
        EXPECT_TRUE(script.Rebuild());
        EXPECT_TRUE(script.Check()) << scenario << ": " << script.GetLastError();
    }
    Script script = Loaded("edited");
    std::string sql, comment;
    ASSERT_TRUE(script.GetSQLByVer("1.0.0.2", sql, comment));
    // Rebuild recomputes the checksum over the edited SQL and keeps that SQL.
    EXPECT_NE(sql.find("varchar(80)"), std::string::npos) << "Rebuild keeps the edited SQL";
}

TEST_F(ScriptTest, ReadsTypeAndRecords) {
    Script script = Loaded("ordered");
    EXPECT_EQ(script.GetType(), "mssql");
    EXPECT_EQ(script.IsSingle(), 0);
    EXPECT_EQ(script.IsOnce(), 1);
    EXPECT_EQ(script.NoOfRecs(), 3);
    EXPECT_EQ(script.GetMaxVer(), "1.0.1.0");

    CString dbtype, version, date, guid, comment, sql;
    // Records are indexed from 0, so index 2 is the third and last patch.
    ASSERT_TRUE(script.GetRecord(2, dbtype, version, date, guid, comment, sql));
    EXPECT_EQ(dbtype, "mssql");
    EXPECT_EQ(version, "1.0.1.0");
    EXPECT_EQ(date, "2026.01.19 10:59:42");
    EXPECT_EQ(guid, "G");
    EXPECT_EQ(comment, "");
    EXPECT_EQ(sql, "UPDATE dbo.Ведомость SET Название = 'нет';\n");
    std::string sqlText;
    // This overload takes the SQL as a std::string.
    ASSERT_TRUE(script.GetRecord(0, dbtype, version, date, guid, comment, sqlText));
    EXPECT_EQ(comment, "Ведомости");

    // For a list of three, both 3 and -1 are out of range.
    for (int index : {3, -1}) {
        EXPECT_FALSE(script.GetRecord(index, dbtype, version, date, guid, comment, sql));
        EXPECT_EQ(script.GetLastError(), "неправильный номер записи");
    }
}

TEST_F(ScriptTest, SetTypeCreatesMissingAttributes) {
    Script script;
    // The new document has no such attributes yet, so the first call creates them and the second
    // overwrites them.
    script.SetType("pgsql", 1, 0);
    EXPECT_EQ(script.GetType(), "pgsql");
    EXPECT_EQ(script.IsSingle(), 1);
    EXPECT_EQ(script.IsOnce(), 0);
    script.SetType("mssql", 0, 1);
    EXPECT_EQ(script.IsSingle(), 0);
    EXPECT_EQ(script.IsOnce(), 1);
}

TEST_F(ScriptTest, PatchesNeedAPatchList) {
    Script unloaded(File("never-loaded.xml").c_str());
    EXPECT_FALSE(unloaded.AddScript("1.0.0.1", "SELECT 1", nullptr, nullptr));
    EXPECT_EQ(unloaded.GetLastError(), "отсутствует элемент Scripts");
    EXPECT_FALSE(unloaded.Save());
    // A script that was never loaded has no Scripts root, so Save fails and no file is created.
    EXPECT_FALSE(fs::exists(File("never-loaded.xml")));

    std::ofstream(File("other.xml")) << "<Other/>";
    Script foreign(File("other.xml").c_str());
    ASSERT_TRUE(foreign.LoadXML());
    // The file loads, but its root is not Scripts, so no patch can be added.
    EXPECT_FALSE(foreign.AddScript("1.0.0.1", "SELECT 1", nullptr, nullptr));
    EXPECT_EQ(foreign.GetLastError(), "отсутствует элемент Scripts");
}

TEST_F(ScriptTest, FailedLoadCannotOverwriteTheFile) {
    const std::string broken = "<Scripts dbtype=\"mssql\"><Script id=\"1\" version=\"1.0.0.1\">";
    std::ofstream(File("broken.xml")) << broken;
    Script fresh(File("broken.xml").c_str());
    EXPECT_FALSE(fresh.LoadXML());
    EXPECT_FALSE(fresh.AddScript("1.0.0.2", "SELECT 2", nullptr, nullptr));
    EXPECT_FALSE(fresh.Save());
    // After a failed load, neither AddScript nor Save can touch the file on disk.
    EXPECT_EQ(ReadAll(File("broken.xml")), broken);

    // A list already in memory stays as it was when a reload fails.
    Script loaded = Loaded("ordered");
    loaded.SetFilename(File("broken.xml").c_str());
    // Reloading from a broken file fails but keeps the three patches already in memory.
    EXPECT_FALSE(loaded.LoadXML());
    EXPECT_EQ(loaded.NoOfRecs(), 3);
    EXPECT_TRUE(loaded.Check());
}

TEST_F(ScriptTest, LoadErrors) {
    Script unnamed("");
    EXPECT_FALSE(unnamed.LoadXML());
    EXPECT_EQ(unnamed.GetLastError(), "не указан файл");

    Script missing(File("missing.xml").c_str());
    EXPECT_FALSE(missing.LoadXML());
    EXPECT_EQ(missing.GetLastError(), "File was not found");

    std::ofstream(File("broken.xml")) << "<Scripts><Script>";
    Script broken(File("broken.xml").c_str());
    EXPECT_FALSE(broken.LoadXML());
    EXPECT_FALSE(broken.GetLastError().empty());
}

TEST_F(ScriptTest, GetSQLByVerFallsBackToShorterVersion) {
    Script script;
    ASSERT_TRUE(script.AddScript("1.0.0", "SELECT 'base'", "основа", nullptr));
    ASSERT_TRUE(script.AddScript("1.0.1.0", "SELECT 'next'", nullptr, nullptr));

    std::string sql, comment;
    ASSERT_TRUE(script.GetSQLByVer("1.0.0.7", sql, comment));
    EXPECT_EQ(sql, "SELECT 'base'");
    EXPECT_EQ(comment, "основа");
    ASSERT_TRUE(script.GetSQLByVer("1.0.1.0", sql, comment));
    EXPECT_EQ(sql, "SELECT 'next'");
    EXPECT_EQ(comment, "");
    EXPECT_FALSE(script.GetSQLByVer("2.0.0.1", sql, comment));
    // A version that matches nothing fails, and the error names it.
    EXPECT_EQ(script.GetLastError(), "неправильный номер версии 2.0.0.1");
}

TEST_F(ScriptTest, HasVerChoosesLowerOfOwnerAndCommonPatch) {
    Script script;
    ASSERT_TRUE(script.AddScript("1.0.0.1", "s1", nullptr, nullptr));
    ASSERT_TRUE(script.AddScript("1.0.0.2", "s2", nullptr, nullptr));
    ASSERT_TRUE(script.AddScript("1.0.0.3", "s3", nullptr, "G"));
    ASSERT_TRUE(script.AddScript("1.0.0.4", "s4", nullptr, "H"));
    ASSERT_TRUE(script.AddScript("1.0.0.5", "s5", nullptr, nullptr));

    struct Case {
        const char* version;
        const char* guid;
        const char* next;  // null: no next patch
    } cases[] = {
        {"1.0.0.1", "G", "1.0.0.2"},
        {"1.0.0.1", nullptr, "1.0.0.2"},
        {"1.0.0.2", "G", "1.0.0.3"},
        {"1.0.0.2", nullptr, "1.0.0.5"},
        {"1.0.0.2", "H", "1.0.0.4"},
        {"1.0.0.3", "G", "1.0.0.5"},
        {"1.0.0.5", "G", nullptr},
        {"1.0.0.5", nullptr, nullptr},
        {"0", nullptr, "1.0.0.1"},
        // Caller text is compared, never evaluated: a quote matches no owner and breaks nothing.
        {"1.0.0.2", "G' or '1'='1", "1.0.0.5"},
        {"1.0.0.2", "'", "1.0.0.5"},
        {"1.0.0.2", "G\"]|//Script[\"", "1.0.0.5"},
    };
    for (const Case& c : cases) {
        std::string next = "untouched";
        EXPECT_EQ(script.HasVer(c.version, c.guid, next), c.next != nullptr)
            << c.version << " " << (c.guid ? c.guid : "-");
        // When there is no next patch, HasVer returns false and leaves next untouched.
        EXPECT_EQ(next, c.next ? c.next : "untouched") << c.version;
    }
}

TEST_F(ScriptTest, QuotedVersionMatchesNothing) {
    Script script;
    ASSERT_TRUE(script.AddScript("1.0.0.1", "s1", nullptr, nullptr));
    std::string sql, comment;
    EXPECT_FALSE(script.GetSQLByVer("1.0.0.1' or '1'='1", sql, comment));
    // The quoted text matches no version, so nothing is deleted.
    script.DeleteRec("x' or @version='1.0.0.1");
    EXPECT_EQ(script.NoOfRecs(), 1);
    script.DeleteRec("1.0.0.1");
    EXPECT_EQ(script.NoOfRecs(), 0);
}

TEST_F(ScriptTest, DeleteRecLeavesIdsForRebuild) {
    Script script;
    ASSERT_TRUE(script.AddScript("1.0.0.1", "s1", nullptr, nullptr));
    ASSERT_TRUE(script.AddScript("1.0.0.2", "s2", nullptr, nullptr));
    ASSERT_TRUE(script.AddScript("1.0.0.3", "s3", nullptr, nullptr));
    script.DeleteRec("1.0.0.2");
    EXPECT_FALSE(script.Check());
    // Deleting leaves the ids 1 and 3 with a gap, which Check reports until Rebuild renumbers
    // them.
    EXPECT_EQ(script.GetLastError(), "нарушен порядок следования патчей по id 3 - 1");
    script.Rebuild();
    EXPECT_TRUE(script.Check());
}

}  // namespace
}  // namespace ScriptTest
