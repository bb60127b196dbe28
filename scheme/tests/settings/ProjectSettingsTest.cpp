/*
 * Tests project settings in two parts. The first is how a region code and a four-character
 * department code follow each other. The second is IsActualVersion, which compares a program
 * version with the one kept in rt_Settings under a setting name, then writes it when none is
 * stored or the stored one is older. The database fixture opens its own connection from the test
 * settings and deletes the rows of its setting name in SetUp and, when the connection opened, in
 * TearDown. Stored reads those rows back, checks that each belongs to region 77 and counts them.
 * The last test takes the version from a registry folder of a relocated copy of the program.
 */
#include <gtest/gtest.h>

#include "CConnectionDB.h"
#include "CProjectSettings.h"
#include "CVersion.h"
#include "DbTestServer.h"
#include "EnvGuard.h"
#include "RelocatedCopy.h"
#include "TempDir.h"
#include "UtilRegistry.h"
#include "CRecordset.h"
#include "Recordset.h"

namespace ProjectSettingsTest {
namespace {

TEST(ProjectSettingsTest, RegionAndDepartmentCodesFollowEachOther) {
    // A region code becomes a department code padded with zeros, so 5 gives "0500"; going back,
    // "7703" gives region 77 from its leading two digits.
    EXPECT_EQ(CProjectSettings(5L).GetDepartmentCode(), "0500");
    EXPECT_EQ(CProjectSettings(5L).GetRegionCode(), 5);
    EXPECT_EQ(CProjectSettings(CString("7703")).GetRegionCode(), 77);
    EXPECT_EQ(CProjectSettings(CString("7703")).GetDepartmentCode(), "7703");
}

/// The version row of a setting name no other test uses.
class ProjectSettingsDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        QOR_REQUIRE_TEST_DB();
        DbTest::FillSettings(settings);
        CString error;
        ASSERT_EQ(connection.Open(&error), 1) << error.GetString();
        Clean();
    }
    // The delete runs only on an open connection, so a test skipped or stopped before the open
    // does not query a closed one.
    void TearDown() override {
        if (connection.IsOpen())
            Clean();
    }
    void Clean() {
        DbTest::Exec(connection.GetConnection(),
                     "DELETE FROM rt_Settings WHERE SettingName = '" + name + "'");
    }
    /// The stored value and how many rows hold the name.
    CString Stored(int& rows) {
        CRecordset rs(&connection.GetConnection());
        rs.Open(
            CRecordset::forwardOnly,
            "SELECT SettingValue, REGION, SettingCategory FROM rt_Settings WHERE SettingName = '" +
                name + "'",
            CRecordset::readOnly);
        CString value;
        // rows starts at 0 and value stays empty when no row holds the name; with several rows,
        // value ends as the last row's.
        rows = 0;
        while (!rs.IsEOF()) {
            ++rows;
            Recordset::GetFieldValue(rs, short(0), value);
            long region = 0;
            Recordset::GetFieldValue(rs, short(1), region);
            // Every row must belong to region 77, the region each test builds CProjectSettings
            // with.
            EXPECT_EQ(region, 77);
            rs.MoveNext();
        }
        return value;
    }

    CSettingsDB settings;
    CConnectionDB connection{settings};
    const CString name = DbTest::UniqueName("qor_program_version");
};

TEST_F(ProjectSettingsDbTest, FirstCheckRecordsTheVersion) {
    CProjectSettings project(77L);
    CVersion version(14, 2, 140, 1);
    int actual = -1, rows = 0;
    CString error;
    ASSERT_EQ(project.IsActualVersion(connection, name, version, actual, &error), 1)
        << error.GetString();
    // With no stored row the version counts as actual, DataBaseVersion stays empty and the given
    // version is written as a single row.
    EXPECT_EQ(actual, 1);
    EXPECT_EQ(project.RegistryVersion(), "14.2.140.1");
    EXPECT_EQ(project.DataBaseVersion(), "");
    EXPECT_EQ(Stored(rows), "14.2.140.1");
    EXPECT_EQ(rows, 1);
}

TEST_F(ProjectSettingsDbTest, EqualIsActualAndGreaterStoredIsNotAndNothingChanges) {
    CProjectSettings project(77L);
    CVersion version(14, 2, 140, 1);
    int actual = -1, rows = 0;
    CString error;
    // The first call stores the version, so the second compares equal against it, and
    // DataBaseVersion reports what it read.
    ASSERT_EQ(project.IsActualVersion(connection, name, version, actual, &error), 1);
    ASSERT_EQ(project.IsActualVersion(connection, name, version, actual, &error), 1)
        << error.GetString();
    EXPECT_EQ(actual, 1);
    EXPECT_EQ(project.DataBaseVersion(), "14.2.140.1");

    CVersion older(14, 1, 0, 0);
    ASSERT_EQ(project.IsActualVersion(connection, name, older, actual, &error), 1);
    EXPECT_EQ(actual, 0);
    EXPECT_EQ(Stored(rows), "14.2.140.1");
    EXPECT_EQ(rows, 1);
}

TEST_F(ProjectSettingsDbTest, NewerProgramRaisesTheStoredVersion) {
    CProjectSettings project(77L);
    CVersion version(14, 2, 140, 1);
    int actual = -1, rows = 0;
    CString error;
    ASSERT_EQ(project.IsActualVersion(connection, name, version, actual, &error), 1);
    CVersion newer(14, 3, 0, 2);
    ASSERT_EQ(project.IsActualVersion(connection, name, newer, actual, &error), 1)
        << error.GetString();
    EXPECT_EQ(actual, 1);
    EXPECT_EQ(project.DataBaseVersion(), "14.2.140.1");
    EXPECT_EQ(Stored(rows), "14.3.0.2");
    EXPECT_EQ(rows, 1);
}

// A write the server refuses must not be reported as a current version.
TEST_F(ProjectSettingsDbTest, FailedWriteIsNotReportedAsActual) {
    CProjectSettings project(77L);
    CVersion version(14, 2, 140, 1);
    int actual = -1;
    CString error;
    // Longer than the column can hold: the insert fails.
    const CString tooLong(CString('x', 300));
    // The appended 300 characters make the name too long for the column, so the call returns 0,
    // actual keeps its start value of -1 and the error text is filled.
    ASSERT_EQ(project.IsActualVersion(connection, name + tooLong, version, actual, &error), 0);
    EXPECT_EQ(actual, -1);
    EXPECT_FALSE(error.IsEmpty());
}

// The program version comes from the registry key that settings.xml beside the library names, so
// this runs in a relocated copy of the test program.
TEST_F(ProjectSettingsDbTest, RegistryVersionIsRecordedAndAMissingOneFails) {
    QorTest::TempDir folder("qor-version");
    folder.Write("settings.xml",
                 "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<options><registry_key>"
                 "QorVersionTest</registry_key><version>1</version></options>\r\n");
    // When this returns true the test ends here; the checks below run in the relocated copy, where
    // settings.xml names the QorVersionTest key.
    if (QorTest::RanInRelocatedCopy(folder.Path(), {"libQorDat.so"}))
        return;
    QorTest::RegistryDirGuard registry(QorTest::RelocatedFolder() + "/registry");
    CProjectSettings project(77L);
    int actual = -1, rows = 0;
    CString error;
    // With no version value in the registry, the overload that reads the version itself fails with
    // registry code 121 and writes no row.
    EXPECT_EQ(project.IsActualVersion(connection, name, actual, &error), 0);
    EXPECT_NE(error.Find("Ошибка получения значения из реестра [код: 121]"), -1)
        << error.GetString();
    Stored(rows);
    EXPECT_EQ(rows, 0);

    ASSERT_TRUE(Registry::SetValue(HKEY_LOCAL_MACHINE,
                                   "SOFTWARE\\QorVersionTest\\Global Settings\\Версия",
                                   CString("14.2.140.01")));
    error.Empty();
    ASSERT_EQ(project.IsActualVersion(connection, name, actual, &error), 1) << error.GetString();
    EXPECT_EQ(actual, 1);
    EXPECT_EQ(project.RegistryVersion(), "14.2.140.1");
    EXPECT_EQ(Stored(rows), "14.2.140.1");
    EXPECT_EQ(rows, 1);
}

}  // namespace
}  // namespace ProjectSettingsTest
