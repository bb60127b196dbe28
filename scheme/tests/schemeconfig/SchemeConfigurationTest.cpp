/*
 * Checks the scheme configuration list, its row type and the scheme cache, first in memory and
 * then against the test server. ConfigurationList fills the inherited map directly, so Find,
 * Update, Remove and the cursor can be tried without a database. The map walks in kind order and
 * holds several configurations of one kind. SaveConfigurations writes the list to the table and
 * LoadConfigurations appends stored rows to a list. The database tests keep to the libraries base
 * and base + 1, and compare stored rows as text.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CGuid.h"
#include "CSchemeCache.h"
#include "CSchemeConfiguration.h"
#include "DbTestServer.h"
#include "ModelTables.h"
#include "SchemeDbTest.h"
#include "QorEdition.h"
#include "CRecordset.h"
#include "Recordset.h"

namespace SchemeConfigurationTest {
namespace {

using namespace SCHEME;

// The edition's release number; filtered loading keeps configurations of this library.
constexpr long kRelease = QorEdition::ReleaseNumber;

/// A list filled in code, as loading would fill it.
class ConfigurationList : public CSchemeConfiguration {
public:
    // Entries are keyed by kind with emplace, so a second configuration of the same kind is added
    // beside the first. The returned pointer is the stored one, which lets tests change fields and
    // compare identity.
    std::shared_ptr<configuration_t> Add(long kind, long library, long generation,
                                         const char* version = "1.0",
                                         const char* description = "") {
        auto c = std::make_shared<configuration_t>();
        c->ProjectTypeCode = kind;
        c->BaseLibrary = library;
        c->GenerationCode = generation;
        c->SchemeVersion = version;
        c->Description = description;
        m_Configurations.emplace(kind, c);
        return c;
    }
};

TEST(SchemeConfigurationTest, FindPicksByKindLibraryAndGeneration) {
    ConfigurationList list;
    auto runex5 = list.Add(2, kRelease, 5);
    auto runex6 = list.Add(2, kRelease, 6);
    auto lumex6 = list.Add(1, kRelease, 6);
    auto older = list.Add(3, 202301, 5);
    // The cases below show how Find chooses. With library 0 only the kind counts, and the first
    // entry of that kind is returned. With a library given, library and generation must match
    // within the kind. A kind with no configurations falls back to the first match of any kind in
    // key order: kind 7, kRelease, 6 gives lumex6 (kind 1) ahead of runex6 (kind 2).
    struct Case {
        long kind, library, generation;
        std::shared_ptr<configuration_t> expected;
    };
    // clang-format off
    const Case cases[] = {
        {2, 0, 99, runex5},           // nothing but the kind: the first of that kind
        {2, kRelease, 6, runex6},
        {2, kRelease, 5, runex5},
        {2, kRelease, 4, nullptr},    // the library matches, the generation does not
        {2, 202301, 5, nullptr},
        {-5, 0, -7, nullptr},         // nothing known
        {7, 0, 99, nullptr},          // a known kind without configurations, no generation
        {7, kRelease, 6, lumex6},     // no configuration of the kind: the first of any kind
        {7, 202301, 5, older},
        {1, kRelease, 6, lumex6},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.library << " " << c.generation);
        EXPECT_EQ(list.Find(c.kind, c.library, c.generation), c.expected);
    }
}

TEST(SchemeConfigurationTest, FindWithOnlyAnotherGenerationOfTheKindIsNull) {
    ConfigurationList list;
    list.Add(2, kRelease, 5);
    // The only entry is kind 2, generation 5, and no other kind holds generation 6, so nothing is
    // found.
    EXPECT_EQ(list.Find(2, kRelease, 6), nullptr);
}

TEST(SchemeConfigurationTest, UpdateChangesOnlyWhatIsGiven) {
    ConfigurationList list;
    auto c = list.Add(2, kRelease, 6, "1.0", "описание");
    c->SchemeTypeCode = 3;
    // Library 0, or a generation with no entry, matches nothing: the result is 0 and the version
    // stays 1.0.
    EXPECT_EQ(list.Update(2, 0, 6, "2.0", CGuid::GuidEmpty(), 1, "", ""), 0);
    EXPECT_EQ(list.Update(2, kRelease, 5, "2.0", CGuid::GuidEmpty(), 1, "", ""), 0);
    EXPECT_EQ(c->SchemeVersion, "1.0");

    const CGuid id(CString("0A1B2C3D-0000-4000-8000-00000000ABCD"));
    // An empty version, the empty GUID and type -1 each leave their field as it was. A non-empty
    // value, such as this id, replaces the old one.
    EXPECT_EQ(list.Update(2, kRelease, 6, "", id, -1, "", "описание"), 1);
    EXPECT_EQ(c->SchemeVersion, "1.0");
    EXPECT_EQ(c->SchemeConfigurationID.AsText(), id.AsText());
    EXPECT_EQ(c->SchemeTypeCode, 3);
    EXPECT_EQ(c->Description, "описание");
    EXPECT_EQ(list.Update(2, kRelease, 6, "2.0", CGuid::GuidEmpty(), 4, "", "новое"), 1);
    EXPECT_EQ(c->SchemeVersion, "2.0");
    EXPECT_EQ(c->SchemeConfigurationID.AsText(), id.AsText());
    EXPECT_EQ(c->SchemeTypeCode, 4);
    EXPECT_EQ(c->Description, "новое");
}

TEST(SchemeConfigurationTest, CursorWalksInKeyOrderAndStopsAtTheEnd) {
    ConfigurationList list;
    // On an empty list both moves return 0 and there is no current entry.
    EXPECT_EQ(list.SetToBegin(), 0);
    EXPECT_EQ(list.MoveNext(), 0);
    EXPECT_EQ(list.GetCurrentConfiguration(), nullptr);
    // They are added in reverse, so the walk shows key order with kind 1 first.
    auto second = list.Add(2, kRelease, 6);
    auto first = list.Add(1, kRelease, 6);
    ASSERT_EQ(list.SetToBegin(), 1);
    EXPECT_EQ(list.GetCurrentConfiguration(), first);
    EXPECT_EQ(list.MoveNext(), 1);
    EXPECT_EQ(list.GetCurrentConfiguration(), second);
    // Past the last entry, MoveNext returns 0 and leaves the current entry on the last one.
    EXPECT_EQ(list.MoveNext(), 0);
    EXPECT_EQ(list.GetCurrentConfiguration(), second);

    // A copy shares the configurations and the current one.
    CSchemeConfiguration copy(list);
    EXPECT_EQ(copy.GetCurrentConfiguration(), second);
    EXPECT_EQ(copy.Find(1, kRelease, 6), first);
}

TEST(SchemeConfigurationTest, ClearKeepsTheStoredRowValues) {
    configuration_t c;
    // A fresh row starts with LoadWhole and a null id.
    EXPECT_EQ(c.LoadFlags, configuration_t::LoadWhole);
    EXPECT_TRUE(c.SchemeConfigurationID.IsNull());
    c.SchemeConfigurationID = CString("0A1B2C3D-0000-4000-8000-00000000ABCD");
    c.SchemeVersion = "14.2";
    c.ProjectTypeCode = 2;
    c.SchemeTypeCode = 3;
    c.Created = COleDateTime(2026, 6, 1, 10, 0, 0);
    c.Description = "текст";
    c.LoadFlags = configuration_t::LoadPrecache | configuration_t::SaveSelection;
    c.FirstCachingCode = 1;
    c.SecondCachingCode = 17;
    c.CachingText = "77030110B";
    c.SubjectSet[1] = -1;
    c.TestTypeSet[1] = 17;
    c.Integers = {5};

    // Copying and then moving keeps the maps, the caching text and the integer list.
    configuration_t copy(c);
    configuration_t moved(std::move(copy));
    EXPECT_EQ(moved.SubjectSet.size(), 1u);
    EXPECT_EQ(moved.CachingText, "77030110B");
    EXPECT_EQ(moved.Integers, std::vector<int32_t>{5});

    // clear resets only the load settings: flags go back to LoadWhole, both caching codes to -1,
    // and the caching text and both sets are emptied. The id, version, kind and type codes,
    // creation time and description stay.
    c.clear();
    EXPECT_EQ(c.LoadFlags, configuration_t::LoadWhole);
    EXPECT_EQ(c.FirstCachingCode, -1);
    EXPECT_EQ(c.SecondCachingCode, -1);
    EXPECT_TRUE(c.CachingText.IsEmpty());
    EXPECT_TRUE(c.SubjectSet.empty());
    EXPECT_TRUE(c.TestTypeSet.empty());
    EXPECT_EQ(c.SchemeConfigurationID.AsText(), "0A1B2C3D-0000-4000-8000-00000000ABCD");
    EXPECT_EQ(c.SchemeVersion, "14.2");
    EXPECT_EQ(c.ProjectTypeCode, 2);
    EXPECT_EQ(c.SchemeTypeCode, 3);
    // COleDateTime values are compared through their double form.
    EXPECT_EQ(double(c.Created), double(COleDateTime(2026, 6, 1, 10, 0, 0)));
    EXPECT_EQ(c.Description, "текст");
}

/// Stands in for the scheme's exam array: what the cache walks.
struct Exam {
    CString date;
    CString GetExamDate() const { return date; }
};
// Offers Size and Get(i), whose pointer-like elements give GetExamDate; this is the shape
// AddDatesFromExams reads.
struct ExamList {
    std::vector<std::shared_ptr<Exam>> exams;
    unsigned long Size() const { return (unsigned long)exams.size(); }
    const std::shared_ptr<Exam>& Get(unsigned long i) const { return exams[i]; }
};

TEST(SchemeCacheTest, ExamDatesAreDistinctInOrderOfFirstAppearance) {
    ExamList list;
    for (const char* date : {"01.06", "03.06", "01.06", "05.06"})
        list.exams.push_back(std::make_shared<Exam>(Exam{date}));
    CSchemeCache cache;
    // "old" is gone afterwards, so AddDatesFromExams replaces earlier dates. The repeated 01.06
    // appears once, at its first place.
    cache.AddDate("old");
    cache.AddDatesFromExams(&list);
    EXPECT_EQ(cache.GetExamDates(), (std::vector<CString>{"01.06", "03.06", "05.06"}));
    cache.Clear();
    EXPECT_TRUE(cache.GetExamDates().empty());
}

/// Against the test server. Rows use library numbers of this process only.
class SchemeConfigurationDbTest : public SchemeDbTest {
protected:
    // Deletes by BaseLibrary rather than by id, covering both library and library + 1.
    void Cleanup() override {
        Exec("DELETE FROM dbo.sc_SchemeConfigurations WHERE BaseLibrary IN (?, ?)",
             {library, library + 1});
    }
    /// Stored rows of the test's libraries as "kind/library/generation/version/type/description".
    std::vector<CString> Rows() {
        // The library is printed as an offset from library, so rows of this test show 0 whatever
        // base is; rows sort by kind, then generation.
        std::vector<CString> rows;
        CRecordset rs(&db);
        Open(rs,
             "SELECT ProjectTypeCode, BaseLibrary, GenerationCode, SchemeVersion, SchemeTypeCode, "
             "Description, Created, Updated FROM dbo.sc_SchemeConfigurations "
             "WHERE BaseLibrary IN (?, ?) ORDER BY ProjectTypeCode, GenerationCode",
             {library, library + 1});
        while (!rs.IsEOF()) {
            long kind = 0, lib = 0, generation = 0, type = 0;
            CString version, description;
            Recordset::GetFieldValue(rs, short(0), kind);
            Recordset::GetFieldValue(rs, short(1), lib);
            Recordset::GetFieldValue(rs, short(2), generation);
            Recordset::GetFieldValue(rs, short(3), version);
            Recordset::GetFieldValue(rs, short(4), type);
            Recordset::GetFieldValue(rs, short(5), description);
            COleDateTime created, updated;
            // Created and Updated are left out of the text, but each must read back non-empty,
            // which GetFieldValue reports as 1.
            EXPECT_EQ(Recordset::GetFieldValue(rs, short(6), created), 1) << "Created is empty";
            EXPECT_EQ(Recordset::GetFieldValue(rs, short(7), updated), 1) << "Updated is empty";
            CString row;
            row.Format("%ld/%ld/%ld/%s/%ld/%s", kind, lib - library, generation,
                       version.GetString(), type, description.GetString());
            rows.push_back(row);
            rs.MoveNext();
        }
        return rows;
    }

    // Initialized from base, which the base class has already set by the time this member is
    // built.
    const long library = base;
};

TEST_F(SchemeConfigurationDbTest,
       SaveWritesEveryColumnKeepsDescriptionsAndDeletesOnlyWhatWasRemoved) {
    ConfigurationList list;
    auto a = list.Add(2, library, 5, "1.0", "первая");
    auto b = list.Add(2, library, 6, "1.0", "вторая");
    a->SchemeTypeCode = 3;
    b->SchemeTypeCode = 4;
    CString error;
    // Saving gives each new configuration an id and leaves its description as set.
    ASSERT_EQ(list.SaveConfigurations(db, 0, &error), 1) << error.GetString();
    EXPECT_FALSE(a->SchemeConfigurationID.IsNull());
    EXPECT_FALSE(b->SchemeConfigurationID.IsNull());
    EXPECT_EQ(a->Description, "первая");
    EXPECT_EQ(Rows(), (std::vector<CString>{"2/0/5/1.0/3/первая", "2/0/6/1.0/4/вторая"}));

    // A second list holding only one of them leaves the other stored row alone.
    ConfigurationList other;
    // This has the same kind, library and generation as b. Saving takes over b's stored row and id
    // instead of inserting, and a, absent from this list, is neither changed nor deleted.
    auto c = other.Add(2, library, 6, "1.0", "изменена");
    c->SchemeTypeCode = 3;
    ASSERT_EQ(other.SaveConfigurations(db, 0, &error), 1) << error.GetString();
    EXPECT_EQ(c->SchemeConfigurationID.AsText(), b->SchemeConfigurationID.AsText());
    EXPECT_EQ(Rows(), (std::vector<CString>{"2/0/5/1.0/3/первая", "2/0/6/1.0/3/изменена"}));

    // The second Remove finds nothing and returns 0. The next save then deletes just that row.
    ASSERT_EQ(other.Remove(2, library, 6, "1.0"), 1);
    EXPECT_EQ(other.Remove(2, library, 6, "1.0"), 0);
    ASSERT_EQ(other.SaveConfigurations(db, 0, &error), 1) << error.GetString();
    EXPECT_EQ(Rows(), (std::vector<CString>{"2/0/5/1.0/3/первая"}));

    // Loading adds to the list; twice gives every row twice.
    CSchemeConfiguration loaded;
    // Filter 0 reads every stored row. The second load appends again, so row a appears twice.
    ASSERT_EQ(loaded.LoadConfigurations(db, 0, &error), 1) << error.GetString();
    ASSERT_EQ(loaded.LoadConfigurations(db, 0, &error), 1) << error.GetString();
    int mine = 0;
    for (const auto& [kind, config] : loaded.GetConfigurations()) {
        if (config->BaseLibrary != library)
            continue;
        ++mine;
        // The ids are compared upper-cased, so the letter case of the GUID text does not matter.
        EXPECT_EQ(config->SchemeConfigurationID.AsText().MakeUpper(),
                  CString(a->SchemeConfigurationID.AsText()).MakeUpper());
        EXPECT_EQ(config->Description, "первая");
        EXPECT_EQ(config->SchemeTypeCode, 3);
        EXPECT_EQ(config->GenerationCode, 5);
    }
    EXPECT_EQ(mine, 2);
}

TEST_F(SchemeConfigurationDbTest, FilteredLoadKeepsThisLibrarysKindAndRelease) {
    ConfigurationList list;
    list.Add(2, library, 5, "1.0", "чужая");
    CString error;
    ASSERT_EQ(list.SaveConfigurations(db, 0, &error), 1) << error.GetString();
    CSchemeConfiguration loaded;
    // With filter 1, each loaded configuration must be of kind 2 and library kRelease; the loop
    // checks only the entries that are loaded.
    ASSERT_EQ(loaded.LoadConfigurations(db, 1, &error), 1) << error.GetString();
    for (const auto& [kind, config] : loaded.GetConfigurations()) {
        EXPECT_EQ(config->ProjectTypeCode, 2);
        EXPECT_EQ(config->BaseLibrary, kRelease);
    }
}

}  // namespace
}  // namespace SchemeConfigurationTest
