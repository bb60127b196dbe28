// Stored scheme versions and the scheme history against the test server.
#include <gtest/gtest.h>

#include <string>

#include "CArchive.h"
#include "CHistoryData.h"
#include "CMemFile.h"
#include "CSchemeHeader.h"
#include "CSchemeHistory.h"
#include "CSchemeVersion.h"
#include "CVersionRecordset.h"
#include "Recordset.h"
#include "SchemeDbTest.h"
#include "TempDir.h"
#include "schemedb/VersionStatements.h"

namespace SchemeVersionDbTest {
namespace {

using namespace SCHEME;

/// The bytes of a header written to a scheme file, then `body`.
std::string SchemeBytes(const CString& version, long supportedCount, const std::string& body) {
    // The header, with generation 6, kind 3 and supportedCount consecutive supported entries
    // starting at 202601, is serialized into memory. The body is then appended, so stored bytes
    // are header followed by body.
    CSchemeHeader header;
    header.SetGeneration(6);
    header.SetSchemeTypeCode(3);
    header.SetSchemeVersion(version);
    for (long v = 0; v < supportedCount; ++v)
        header.AddSupported(202601 + v);
    CMemFile file;
    {
        // The archive is closed inside its own scope before GetLength, so every header byte is in
        // the memory file when measured.
        CArchive archive(&file, CArchive::store);
        archive << header;
        archive.Close();
    }
    const auto length = file.GetLength();
    // Detach hands over the buffer; the string copies the bytes before the buffer is released with
    // free.
    BYTE* data = file.Detach();
    std::string bytes(reinterpret_cast<const char*>(data), size_t(length));
    free(data);
    return bytes + body;
}

class SchemeVersionDbTest : public SchemeDbTest {
protected:
    void Cleanup() override {
        for (const char* table : {"dat_Exams", "dat_MarkBorders", "dat_Waves", "dat_Sheets",
                                  "dat_Subjects", "dat_TestTypes", "dat_SchemeVersions"}) {
            CString sql;
            sql.Format("DELETE FROM %s WHERE SchemeVersionID BETWEEN ? AND ?", table);
            Exec(sql, {double(base), double(base + 99)});
            // The second range runs from Long(base), that is 1000000000 + base, up 99 more.
            Exec(sql, {double(Long(base)), double(Long(base) + 99)});
        }
        // History rows are matched by this test's unique Info text rather than by ID.
        Exec("DELETE FROM sc_History WHERE Info = ?", {Info()});
    }

    /// An ID no other process uses that holds `base + n` as its text's tail.
    static long Long(long base) { return 1000000000L + base; }
    // Whole values print without decimals and others with one decimal. For example, with base 100,
    // Id(base + 2) is "102" and Id(base + 1.5) is "101.5", so fractional IDs are exercised as
    // well.
    CString Id(double value) const {
        CString text;
        if (value == double(long(value)))
            text.Format("%ld", long(value));
        else
            text.Format("%.1f", value);
        return text;
    }
    CString Info() const { return DbTest::UniqueName("history"); }

    // The row is written directly with a fixed date and the given bytes bound as binary, without
    // going through CSchemeVersion. The kind defaults to 3.
    void Store(const CString& id, const std::string& bytes, long typeCode = 3) {
        Exec(
            "INSERT INTO dat_SchemeVersions (SchemeVersionID, SchemeVersionDate, SchemeTypeCode, "
            "SchemeData) VALUES (?, '01.02.2026', ?, ?)",
            {QorDat::Internal::VersionParam(id), typeCode,
             CDatabaseParam::Binary(bytes.data(), bytes.size())});
    }

    // The whole version list is reloaded from the database and searched by exact ID. The result is
    // null when the ID is absent.
    _smart_ptr_t<CSchemeVersion> Listed(const CString& id) {
        CSchemeVersionArray versions;
        CString error;
        EXPECT_EQ(versions.LoadDB(db, &error), 1) << error.GetString();
        return versions.GetByID(id);
    }

    long Count(const char* table, const CString& id) {
        return CountRows(table, "SchemeVersionID", QorDat::Internal::VersionParam(id));
    }
};

// Listing parses each stored header. "15.3" is listed as "15.30" while "14.21" stays as it is, and
// the 1500-entry header still arrives valid and complete.
TEST_F(SchemeVersionDbTest, ListsVersionsWithTheirHeadersHoweverLong) {
    const CString shortId = Id(base + 1.5), longId = Id(base + 2);
    Store(shortId, SchemeBytes("14.21", 1, std::string(50, 'x')));
    // A header of 1500 supported versions is longer than the bytes read to list a version.
    Store(longId, SchemeBytes("15.3", 1500, std::string(10, 'y')));

    CSchemeVersionArray versions;
    versions.Add(_smart_ptr_t<CSchemeVersion>(new CSchemeVersion));
    CString error;
    ASSERT_EQ(versions.LoadDB(db, &error), 1) << error.GetString();
    EXPECT_TRUE(versions.GetByID(CString()));  // the version held before stays
    const auto first = versions.GetByID(shortId);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetSchemeVersionDate(), "01.02.2026");
    EXPECT_EQ(first->GetSchemeTypeCode(), 3);
    EXPECT_EQ(first->GetHeader()->GetShortSchemeVersion(), "14.21");
    EXPECT_EQ(first->GetHeader()->GetGenerationCode(), 6);
    EXPECT_EQ(first->GetSchemeData()->m_dwDataLength, 0u);  // bytes only on demand
    CString expected;
    expected.Format("%s от 01.02.2026", shortId.GetString());
    // ToString joins the ID and the date with " от ".
    EXPECT_EQ(first->ToString(), expected);

    const auto second = versions.GetByID(longId);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetHeader()->IsValid(), 1);
    EXPECT_EQ(second->GetHeader()->GetShortSchemeVersion(), "15.30");
    EXPECT_EQ(second->GetHeader()->GetSupportedVersions().size(), 1500u);
}

// The stored bytes were found by LIKE '%5%': version 5 could load the bytes of version 15.
TEST_F(SchemeVersionDbTest, AVersionIsFoundByItsExactID) {
    QorTest::TempDir dir;
    // The longer ID is "1" followed by the exact ID, so the exact ID's text appears inside it.
    const CString id = Id(base + 5), longer = "1" + Id(base + 5);
    Store(longer, SchemeBytes("1.0", 1, "longer"));
    // The header carries its creation time: the bytes are made once.
    const std::string exact = SchemeBytes("1.0", 1, "exact");
    Store(id, exact);
    auto version = Listed(id);
    ASSERT_TRUE(version);
    CString error;
    // SaveScheme fetches the bytes of exactly this ID and writes them unchanged.
    ASSERT_EQ(version->SaveScheme(dir.Text("scheme.fsi"), db, &error), 1) << error.GetString();
    EXPECT_EQ(dir.Read("scheme.fsi"), exact);
    EXPECT_EQ(version->GetSchemeData()->m_dwDataLength, 0u);  // freed after use
    Exec("DELETE FROM dat_SchemeVersions WHERE SchemeVersionID = ?",
         {QorDat::Internal::VersionParam(longer)});
}

// A version missing from the table wrote an empty file and reported success.
TEST_F(SchemeVersionDbTest, SavingAMissingVersionFailsAndWritesNoFile) {
    // The version is listed first and its row deleted afterwards, so the object exists but the
    // table no longer holds its bytes.
    QorTest::TempDir dir;
    const CString id = Id(base + 6);
    Store(id, SchemeBytes("1.0", 1, "body"));
    auto version = Listed(id);
    ASSERT_TRUE(version);
    Exec("DELETE FROM dat_SchemeVersions WHERE SchemeVersionID = ?",
         {QorDat::Internal::VersionParam(id)});
    CString error;
    // The call returns 0 with a two-line error, and no file is left behind.
    EXPECT_EQ(version->SaveScheme(dir.Text("scheme.fsi"), db, &error), 0);
    EXPECT_EQ(error, "Ошибка загрузки данных схемы из таблицы.\nВерсия схемы не найдена!");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "scheme.fsi"));
}

// Version id has kind 2 plus one test type and one subject row, while other is a separate version
// that must survive.
TEST_F(SchemeVersionDbTest, UpdateAndDeleteTouchOnlyTheirVersion) {
    const CString id = Id(base + 7), other = Id(base + 8);
    Store(id, SchemeBytes("1.0", 1, "body"), 2);
    Store(other, SchemeBytes("1.0", 1, "other"));
    Exec(
        "INSERT INTO dat_TestTypes (TestTypeGlobalID, SchemeVersionID, TestTypeCode, TestTypeName) "
        "VALUES (1, ?, 1, 'ЕГЭ')",
        {QorDat::Internal::VersionParam(id)});
    Exec(
        "INSERT INTO dat_Subjects (SubjectGlobalID, SchemeVersionID, TestTypeCode, SubjectCode) "
        "VALUES (1, ?, 1, 2)",
        {QorDat::Internal::VersionParam(id)});

    auto version = Listed(id);
    ASSERT_TRUE(version);
    CString error;
    // UpdateDB rewrites the row in place; one row remains under the ID.
    ASSERT_EQ(version->UpdateDB(db, &error), 1) << error.GetString();
    EXPECT_EQ(Count("dat_SchemeVersions", id), 1);

    // DeleteDB removes the version row together with the test type and subject rows of the same
    // ID.
    ASSERT_EQ(version->DeleteDB(db, &error), 1) << error.GetString();
    for (const char* table : {"dat_SchemeVersions", "dat_TestTypes", "dat_Subjects"})
        EXPECT_EQ(Count(table, id), 0) << table;
    EXPECT_EQ(Count("dat_SchemeVersions", other), 1);

    // The preset text shows that the failing delete replaces the error text rather than appending
    // to it.
    error = "старое";
    EXPECT_EQ(version->DeleteDB(db, &error), 0);
    EXPECT_EQ(error, "Версия схемы не найдена!");
    EXPECT_EQ(Count("dat_SchemeVersions", other), 1);
}

TEST_F(SchemeVersionDbTest, VersionRecordsetBindsTheFourColumnsOfTheTable) {
    const CString id = Id(base + 9.5), empty = Id(base + 10);
    // The body holds a zero byte, 0x01 and 0xFF, so the bytes must come back whole and not stop at
    // the zero.
    const std::string bytes = SchemeBytes("2.0", 1, std::string("\0\x01\xFF", 3));
    Store(id, bytes, 2);
    Exec(
        "INSERT INTO dat_SchemeVersions (SchemeVersionID, SchemeVersionDate, SchemeTypeCode) "
        "VALUES (?, NULL, 4)",
        {QorDat::Internal::VersionParam(empty)});

    CVersionRecordset rs(&db);
    // Both IDs are bound as parameters and sorted, so the row with bytes comes first and the row
    // of NULLs second.
    rs.m_strFilter = "SchemeVersionID BETWEEN ? AND ?";
    rs.m_strSort = "SchemeVersionID";
    Open(rs, "[dbo].[dat_SchemeVersions]",
         {QorDat::Internal::VersionParam(id), QorDat::Internal::VersionParam(empty)});
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.m_SchemeVersionID, id);
    EXPECT_EQ(rs.m_SchemeVersionDate, "01.02.2026");
    EXPECT_EQ(rs.m_SchemeTypeCode, 2);
    ASSERT_EQ(rs.m_SchemeData.m_dwDataLength, bytes.size());
    EXPECT_EQ(std::string(static_cast<const char*>(rs.m_SchemeData.m_hData), bytes.size()), bytes);

    // NULL columns leave an empty text and no bytes, not what the row before held.
    rs.MoveNext();
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.m_SchemeVersionID, empty);
    EXPECT_EQ(rs.m_SchemeVersionDate, "");
    EXPECT_EQ(rs.m_SchemeTypeCode, 4);
    EXPECT_EQ(rs.m_SchemeData.m_dwDataLength, 0u);
    // Besides a zero length, the data handle itself is null for a NULL column.
    EXPECT_EQ(rs.m_SchemeData.m_hData, nullptr);
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
}

// VersionNumber returns 1 only when the entire text is a number.
TEST(SchemeVersionTest, VersionIDsAreNumbersOnly) {
    struct Case {
        const char* text;
        int ok;
        double number;
    };
    // clang-format off
    const Case cases[] = {
        {"12.5", 1, 12.5},
        {"7",    1, 7},
        {"",     0, 0},
        {"12.5 OR 1=1", 0, 12.5},
        {"abc",  0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Starting from -1 shows the number is always written: 0 for "" and "abc", and 12.5 for
        // the text whose leading number parses before the trailing words make it fail.
        double number = -1;
        EXPECT_EQ(QorDat::Internal::VersionNumber(c.text, number), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(number, c.number) << c.text;
    }
    CSchemeVersion version;
    // A default version has an empty ID and date, kind 0 and a header object.
    EXPECT_EQ(version.ToString(), " от ");
    EXPECT_EQ(version.GetSchemeTypeCode(), 0);
    EXPECT_TRUE(version.GetHeader());
}

TEST_F(SchemeVersionDbTest, HistoryRowsRoundTripAndDelete) {
    QorTest::TempDir dir;
    CHistoryData row(&db);
    CSchemeHeader header;  // generation and test kind -1: stored as 255
    row = header;
    EXPECT_EQ(row.m_Generation, 255);
    EXPECT_EQ(row.m_ProjectType, 255);
    row.m_Info = Info();
    row.m_SchemeVersion = "14.2";
    const std::string bytes = SchemeBytes("14.2", 1, "history");
    // The history row's data is a byte array filled one byte at a time.
    for (char c : bytes)
        row.m_SchemeData.Add(BYTE(c));
    // A fresh GUID gives the row its own scheme ID.
    row.m_SchemeID = CGuid::New();
    CString error;
    ASSERT_EQ(row.AddRow(&error), 1) << error.GetString();

    CSchemeHistoryArray history;
    // The entry added before LoadDB shows that loading keeps or skips existing entries. The search
    // below therefore tolerates nulls and looks for this test's Info.
    history.Add(_smart_ptr_t<CSchemeHistory>(new CSchemeHistory));
    ASSERT_EQ(history.LoadDB(db, &error), 1);
    _smart_ptr_t<CSchemeHistory> found;
    for (const auto& entry : history)
        if (entry && entry->GetInfo() == Info())
            found = entry;
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetGeneration(), 255);
    EXPECT_EQ(found->GetProjectType(), 255);
    EXPECT_EQ(found->GetSchemeVersion(), "14.2");
    // GUIDs are compared as text ignoring case, so letter case may differ between the generated
    // and the read GUID.
    EXPECT_EQ(found->GetSchemeID().AsText().CompareNoCase(row.m_SchemeID.AsText()), 0);

    ASSERT_EQ(found->SaveFile(dir.Text("history.fsi"), &error), 1) << error.GetString();
    // SaveFile writes the stored bytes exactly as added.
    EXPECT_EQ(dir.Read("history.fsi"), bytes);

    ASSERT_EQ(found->DeleteDB(db, &error), 1) << error.GetString();
    // After DeleteDB, reloading the list must show no entry with this test's Info.
    ASSERT_EQ(history.LoadDB(db, &error), 1);
    for (const auto& entry : history)
        EXPECT_NE(entry->GetInfo(), Info());
}

// The empty path is checked before the missing data. A null error pointer still returns 0, and no
// file is created.
TEST(SchemeHistoryTest, SaveFileRefusesWithoutPathOrData) {
    QorTest::TempDir dir;
    CSchemeHistory empty;
    CString error;
    EXPECT_EQ(empty.SaveFile("", &error), 0);
    EXPECT_EQ(error, "Ошибка! Путь для сохранения пуст!");
    EXPECT_EQ(empty.SaveFile(dir.Text("none.fsi"), &error), 0);
    EXPECT_EQ(error, "Ошибка! Нечего сохранять!");
    EXPECT_EQ(empty.SaveFile(dir.Text("none.fsi"), nullptr), 0);  // no text to write into
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "none.fsi"));

    // A connection that cannot be made: nothing read, the caller's text left alone.
    CDatabase closed;
    CSchemeHistoryArray history;
    history.Add(_smart_ptr_t<CSchemeHistory>(new CSchemeHistory));
    error = "как было";
    EXPECT_EQ(history.LoadDB(closed, &error), 0);
    EXPECT_EQ(history.Size(), 0u);
    EXPECT_EQ(error, "как было");
}

// Assigning a version gives the row a non-null scheme ID and kind 0. A second assignment keeps the
// same ID rather than generating another.
TEST(SchemeHistoryTest, AVersionGivesTheRowItsIdentity) {
    CHistoryData row;
    CSchemeVersion version;
    row = version;
    EXPECT_FALSE(row.m_SchemeID.IsNull());
    EXPECT_EQ(row.m_SchemeType, 0);
    const CString kept = row.m_SchemeID.AsText();
    row = version;
    EXPECT_EQ(row.m_SchemeID.AsText(), kept);
}

}  // namespace
}  // namespace SchemeVersionDbTest
