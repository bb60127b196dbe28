// The criteria files: a file read back whole, every kind of malformed file refused with its line
// and the table left empty, and the settings folder's files found from a relocated copy, a
// refused one leaving its line in the log.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CCriterionsData.h"
#include "CriteriaFile.h"
#include "EnvGuard.h"
#include "Logging.h"
#include "RelocatedCopy.h"
#include "TempDir.h"
#include "UtilRegistry.h"

namespace CriteriaFileTest {
namespace {

CString Fault(const std::string& path, int line, const char* reason) {
    CString text;
    text.Format("Файл критериев '%s', строка %d: %s", path.c_str(), line, reason);
    return text;
}

TEST(CriteriaFile, FileIsReadBackWhole) {
    QorTest::TempDir folder{"qor-criteria"};
    // The file mixes a comment line, a blank line, CRLF and LF endings and a last line without a
    // newline. It also has a hex mask, a negative code, the full 32-bit mask 4294967295, and a
    // name containing a semicolon. That name stays whole, so only the first three separators split
    // a line.
    folder.Write("Participant.cmp",
                 "# Критерии отбора участников\r\n"
                 "\r\n"
                 "1;0x3;AllParticipants;Все участники\r\n"
                 "2;4;WithAppeals;С апелляциями; поданными в срок\n"
                 "-5;4294967295;WithCorrections;Исправления");
    const std::string path = folder.File("Participant.cmp");
    CCriterionsData table;
    CString error;
    // A return of 1 means success; on failure the reader puts its reason in `error`.
    ASSERT_EQ(QorUseLoad::ReadCriterionsFile(path.c_str(), table, &error), 1) << error.GetString();
    EXPECT_EQ(table.GetFileName(), path.c_str());
    // clang-format off
    const struct { long code; uint32_t mask; const char* query; const char* name; } expected[] = {
        { 1, 0x3,        "AllParticipants", "Все участники"},
        { 2, 4,          "WithAppeals",     "С апелляциями; поданными в срок"},
        {-5, 0xFFFFFFFF, "WithCorrections", "Исправления"},
    };
    // clang-format on
    ASSERT_EQ(table.Size(), 3u);
    for (unsigned long i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const _smart_ptr_t<CCriterion> criterion = table.Get(i);
        EXPECT_EQ(criterion->GetCode(), expected[i].code);
        EXPECT_EQ(criterion->GetApplicableTypesMask(), expected[i].mask);
        EXPECT_EQ(criterion->GetQuery(), expected[i].query);
        EXPECT_EQ(criterion->GetName(), expected[i].name);
        // Each query name read from the file must resolve to a known condition.
        EXPECT_NE(QorUseLoad::CriterionCondition(criterion->GetQuery()), nullptr);
    }
    // ByCode hands back the same shared criterion that is stored at index 2, not a copy of it.
    EXPECT_EQ(table.ByCode(-5).get(), table.Get(2UL).get());
}

TEST(CriteriaFile, MalformedFileGivesAnEmptyTableAndItsLine) {
    // clang-format off
    const struct { std::string text; int line; const char* reason; } cases[] = {
        {"1;0x3;AllParticipants\r\n",                       1, "ожидались поля 'код;маска;условие;название'"},
        {"#\n1;3;AllParticipants;A\nx;3;AllParticipants;B", 3, "неверный код 'x'"},
        {"1234567890;3;AllParticipants;A",                  1, "неверный код '1234567890'"},
        {";3;AllParticipants;A",                            1, "неверный код ''"},
        {"1;0x123456789;AllParticipants;A",                 1, "неверная маска '0x123456789'"},
        {"1;4294967296;AllParticipants;A",                  1, "неверная маска '4294967296'"},
        {"1;0xG;AllParticipants;A",                         1, "неверная маска '0xG'"},
        {"1;3;DELETE FROM dbo.rbd_Participants;A",          1, "неизвестное условие 'DELETE FROM dbo.rbd_Participants'"},
        {"1;3;allparticipants;A",                           1, "неизвестное условие 'allparticipants'"},
        {"1;3;AllParticipants;",                            1, "пустое название"},
        {"1;3;AllParticipants;A\n1;3;WithAppeals;B",        2, "код 1 повторяется"},
        {std::string("1;3;AllParticipants;A\0B", 23),       1, "недопустимый символ"},
        {std::string(1 << 20, '#') + "\n",                  0, "файл больше 1 МБ"},
    };
    // clang-format on
    QorTest::TempDir folder{"qor-criteria"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        // Each case overwrites the same file, so only one malformed text is on disk at a time.
        folder.Write("bad.cmp", c.text);
        const std::string path = folder.File("bad.cmp");
        CCriterionsData table;
        CString error;
        EXPECT_EQ(QorUseLoad::ReadCriterionsFile(path.c_str(), table, &error), 0);
        // Any fault leaves the table empty, not partly filled, yet the table still records the
        // path.
        EXPECT_EQ(table.Size(), 0u);
        EXPECT_EQ(table.GetFileName(), path.c_str());
        EXPECT_EQ(error, Fault(path, c.line, c.reason));
    }
    CCriterionsData table;
    CString error;
    const std::string missing = folder.File("missing.cmp");
    EXPECT_EQ(QorUseLoad::ReadCriterionsFile(missing.c_str(), table, &error), 0);
    EXPECT_EQ(error, Fault(missing, 0, "файл не открыт"));
}

/// The settings folder is read through settings.xml beside the scheme library, so these tests
/// run in a copy of the test program with the library beside it and a registry of its own.
class SettingsCriteria : public ::testing::Test {
protected:
    // Writes settings.xml with its registry key name, plus two criteria files; Selector.cmp has an
    // unknown condition on its second line. The test bodies continue only when RanInRelocatedCopy
    // returns false.
    bool Relocated() {
        folder.Write("settings.xml",
                     "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<options><registry_key>"
                     "QorCriteriaTest</registry_key><version>1</version></options>\r\n");
        folder.Write("settings/Participant.cmp",
                     "10;1;AllParticipants;Все\r\n20;2;WithAppeals;С апелляциями\r\n");
        folder.Write("settings/Selector.cmp", "1;1;AllParticipants;Все\r\n2;1;Unknown;Иное\r\n");
        return QorTest::RanInRelocatedCopy(folder.Path(), {"libQorDat.so"});
    }
    // The registry path is built from the key named in settings.xml. The value points the settings
    // folder at the copy's own settings directory.
    void SetSettingsFolder() {
        ASSERT_TRUE(Registry::SetValue(
            HKEY_LOCAL_MACHINE, "SOFTWARE\\QorCriteriaTest\\Global Settings\\Папка настройки",
            CString((QorTest::RelocatedFolder() + "/settings").c_str())));
    }

    QorTest::TempDir folder{"qor-criteria"};
    // The registry lives under the relocated folder when there is one, and otherwise under a file
    // in the temporary folder.
    QorTest::RegistryDirGuard registry{QorTest::RelocatedFolder().empty()
                                           ? folder.File("registry")
                                           : QorTest::RelocatedFolder() + "/registry"};
};

TEST_F(SettingsCriteria, TableOfTheSettingsFolderIsFoundAndReadOnce) {
    if (Relocated())
        return;
    SetSettingsFolder();
    // Criterions() returns the one table of the process, read from Participant.cmp in the settings
    // folder: two rows, with codes 10 and 20.
    const CCriterionsData& table = CriterionsDataNS::Criterions();
    ASSERT_EQ(table.Size(), 2u);
    EXPECT_EQ(table.ByCode(20)->GetName(), "С апелляциями");
    const std::string name = table.GetFileName().GetString();
    EXPECT_NE(name.find(QorTest::RelocatedFolder()), std::string::npos) << name;
    EXPECT_EQ(name.substr(name.size() - std::strlen("Participant.cmp")), "Participant.cmp");
    EXPECT_EQ(&CriterionsDataNS::Criterions(), &table) << "one table for the process";
}

TEST_F(SettingsCriteria, UnknownPredicateIsRefusedWithTheLogLine) {
    if (Relocated())
        return;
    SetSettingsFolder();
    using namespace QorUtilLibrary::Logging;
    // The logger writes into the temporary folder under the application name "criteria", so its
    // file is criteria.qrlg there.
    t_logger_config_t config;
    std::strcpy(config.folder, folder.Path().c_str());
    std::strcpy(config.application, "criteria");
    config.mode = 1;
    config.min_level = 0;
    config.rotate_at_start = 0;
    config.max_size_mb = 0;
    ASSERT_EQ(InitializeLogger(config), 1);
    // One unknown condition refuses the whole file. The logger is shut down before the log is read
    // back.
    const CCriterionsData table = QorUseLoad::ReadSettingsCriterions("Selector.cmp");
    DeinitializeLogger();
    EXPECT_EQ(table.Size(), 0u);

    const std::string log = QorTest::ReadBytes(folder.File("criteria.qrlg"));
    // The path joins the settings folder and the file name with the system's separator.
    const std::string head = "Файл критериев '" + QorTest::RelocatedFolder() + "/settings";
    EXPECT_NE(log.find(head), std::string::npos) << log;
    EXPECT_NE(log.find("Selector.cmp', строка 2: неизвестное условие 'Unknown'"), std::string::npos)
        << log;
}

}  // namespace
}  // namespace CriteriaFileTest
