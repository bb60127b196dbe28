/*
 * Exercises the subject property list and its records: look-up by type and code, adding, changing,
 * cloning and deleting, the archive bytes of one property, the recordset binding, and merging into
 * and loading from the scheme database. The list reads only the ID, code and name of its owner, so
 * a small FakeSubject is passed in its place. The database tests write rows under their own
 * subject IDs and remove them in TearDown, and a last test checks that moving subject settings
 * exchanges their alternative maps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CRecordset.h"
#include "CSubjectProperties.h"
#include "CSubjectPropertyData.h"
#include "DbTestServer.h"
#include "SubjectPartBytes.h"
#include "subject_settings_t.h"

namespace SubjectPropertiesTest {
namespace {

using SCHEME::CSubjectProperties;
using SCHEME::CSubjectProperty;
namespace Type = SCHEME::SubjectPropertyType;
using namespace SubjectPartBytes;

/// Stands in for the subject: what the property list reads of its owner.
struct FakeSubject {
    // Stamped into each property that AddByValue or MergeDB writes for this owner.
    long id = 0;
    long code = 0;
    CString name;
    long GetSubjectID() const { return id; }
    long GetSubjectCode() const { return code; }
    CString GetSubjectName() const { return name; }
};

/// Appends a property as a file reader would: whatever its type and with no subject ID.
void AddRaw(CSubjectProperties& list, long type, long code, const char* value) {
    // ID -1 is the subject ID a property read from a file carries; the database tests check it is
    // replaced by the owner's on save.
    list.Add(_smart_ptr_t<CSubjectProperty>(
        new CSubjectProperty(-1, Type::Codes(type), code, value, "from file")));
}

TEST(SubjectPropertiesModel, LookUpByTypeAndCode) {
    FakeSubject subject{5, 2, "Математика"};
    CSubjectProperties list(subject);
    // Resulting indexes: 0 (2,5), 1 (2,7), 2 (1,0), 3 (1,1), 4 (9,0).
    AddRaw(list, 2, 5, "five");
    AddRaw(list, 2, 7, "seven");
    AddRaw(list, 1, 0, "first");
    AddRaw(list, 1, 1, "second");
    AddRaw(list, 9, 0, "unknown");
    // clang-format off
    const struct { long type, code; const char* value; long index; } cases[] = {
        {2, 7, "seven",  1},
        {2, 6, nullptr, -5},
        {1, 0, "second", 3},   // the last of its type, codes aside
        {-1, 0, nullptr, -5},  // unknown types are never found
        {3, 0, nullptr, -5},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Set to -5 so the check below shows that a miss leaves the index untouched and a hit
        // writes the list position.
        long index = -5;
        // For type 2 the code must match; for type 1 the code is ignored and the last entry of
        // that type wins, so (1,0) finds index 3, not 2.
        const CSubjectProperty* found = list.GetByTypeCode(Type::Codes(c.type), index, c.code);
        if (c.value) {
            ASSERT_NE(found, nullptr) << c.type << "/" << c.code;
            EXPECT_STREQ(found->GetPropertyValue(), c.value);
        } else {
            EXPECT_EQ(found, nullptr) << c.type << "/" << c.code;
        }
        EXPECT_EQ(index, c.index) << c.type << "/" << c.code;
    }
    // Indexing by type gives the value of the last property of that type; a type with no entry
    // gives "<NULL>".
    EXPECT_STREQ(list[Type::Oral], "second");
    EXPECT_STREQ(list[Type::Experiment], "<NULL>");
    // The owner is the address of the object given to the constructor.
    EXPECT_EQ(list.GetOwner(), reinterpret_cast<SCHEME::CSubject*>(&subject));
}

TEST(SubjectPropertiesModel, AddChangeCloneAndDelete) {
    FakeSubject subject{8, 1, "Русский язык"};
    CSubjectProperties list(subject);
    // A new list starts with no changes; the first AddByValue sets the flag.
    EXPECT_EQ(list.HasChanges(), 0);
    list.AddByValue(Type::Alternative, 3, "A", "c");
    EXPECT_EQ(list.HasChanges(), 1);
    EXPECT_EQ(list.Get(0)->GetSubjectID(), 8);
    // A second add under an existing type and code is ignored: the size stays 1 and the value
    // stays "A".
    list.AddByValue(Type::Alternative, 3, "B", "c");
    EXPECT_EQ(list.Size(), 1u);
    EXPECT_STREQ(list.Get(0)->GetPropertyValue(), "A");

    // Type 9 becomes the unknown type (code -1), and both adds go in, so such entries are not
    // merged by key: the size becomes 3.
    list.AddByValue(Type::Codes(9), 0, "x", "");
    list.AddByValue(Type::Codes(9), 0, "x", "");
    EXPECT_EQ(list.Size(), 3u);
    EXPECT_EQ(list.Get(2)->GetPropertyType()->code, -1);

    CSubjectProperties fresh(subject);
    fresh.AddByValue(Type::Oral, 1, "да", "");
    // Copying shares the property objects themselves, so the same pointer is seen through both
    // lists.
    CSubjectProperties settled(fresh);  // shares the properties and the changed flag
    EXPECT_EQ(settled.Get(0).get(), fresh.Get(0).get());
    EXPECT_EQ(settled.HasChanges(), 1);

    // Both calls return 1 and only the value changes: the comment "c" stays although "other" is
    // passed.
    EXPECT_EQ(list.ChangeValue(Type::Alternative, 3, "A", "other"), 1);
    EXPECT_EQ(list.ChangeValue(Type::Alternative, 3, "Z", "other"), 1);
    EXPECT_STREQ(list.Get(0)->GetPropertyValue(), "Z");
    EXPECT_STREQ(list.Get(0)->GetComment(), "c");
    // No property has code 4, so nothing is changed or added and 0 comes back.
    EXPECT_EQ(list.ChangeValue(Type::Alternative, 4, "Z", ""), 0);

    FakeSubject target{10, 1, "Цель"};
    CSubjectProperties clone(target);
    clone.AddByValue(Type::Alternative, 3, "mine", "keep");
    // The target keeps its own (Alternative, 3) entry with its value and comment, and takes the
    // two other properties of the source under its own subject ID 10.
    EXPECT_EQ(clone.Clone(&list), 0);
    ASSERT_EQ(clone.Size(), 3u);
    EXPECT_STREQ(clone.Get(0)->GetPropertyValue(), "mine");
    EXPECT_STREQ(clone.Get(0)->GetComment(), "keep");
    EXPECT_EQ(clone.Get(1)->GetSubjectID(), 10);
    EXPECT_STREQ(clone.Get(1)->GetComment(), "");

    CSubjectProperties empty(subject);
    // Deleting from an empty list sets no change; deleting from a filled one does, and leaves both
    // the count and the data size at zero.
    empty.DeleteAll();
    EXPECT_EQ(empty.HasChanges(), 0);
    clone.DeleteAll();
    EXPECT_EQ(clone.HasChanges(), 1);
    EXPECT_EQ(clone.Size(), 0u);
    EXPECT_EQ(clone.GetDataSize(), 0u);
}

TEST(SubjectPropertiesRecord, BytesAndUnknownType) {
    CSubjectProperty property(7, Type::Alternative, 5, "Англ", "c");
    // A property is stored as type, code, value and comment; the subject ID 7 is not part of the
    // bytes.
    const std::string expected = I32(2) + I32(5) + Str("\xC0\xED\xE3\xEB") + Str("c");
    EXPECT_EQ(Store([&](CArchive& ar) { ar << property; }), expected);

    CSubjectProperty read;
    // Type 9 is read in as the unknown type with its fixed name, the code and value are kept, and
    // the subject ID is -1.
    Load(I32(9) + I32(5) + Str("v") + Str(""), [&](CArchive& ar) { ar >> read; });
    EXPECT_EQ(read.GetPropertyType()->code, -1);
    EXPECT_STREQ(read.GetPropertyType()->name, "Неизвестное свойство");
    EXPECT_EQ(read.GetPropertyCode(), 5);
    EXPECT_STREQ(read.GetPropertyValue(), "v");
    EXPECT_EQ(read.GetSubjectID(), -1);

    long storage[16] = {};
    auto& configuration = reinterpret_cast<SCHEME::configuration_t&>(storage);
    // Two records are skipped by their count, leaving the two bytes of "xy" unread, which is the 2
    // returned.
    EXPECT_EQ(Load(I32(2) + expected + expected + "xy",
                   [&](CArchive& ar) { CSubjectProperties::SkipLoad(ar, configuration); }),
              2u);
    try {
        // A count far beyond the bytes that follow raises a CArchiveException with badIndex; the
        // handler must Delete it.
        Load(I32(100000) + expected,
             [&](CArchive& ar) { CSubjectProperties::SkipLoad(ar, configuration); });
        ADD_FAILURE() << "a count past the data was taken";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::badIndex);
        e->Delete();
    }
}

TEST(SubjectPropertiesRecord, RecordSetBindsTheTableColumns) {
    SCHEME::CSubjectPropertyData rs;
    // With argument 1 the table name carries the "sprp" alias.
    EXPECT_STREQ(rs.GetTableName(1), "sc_SubjectProperties AS sprp");
    EXPECT_STREQ(rs.FieldsList(0, ","),
                 "SubjectID,PropertyType,PropertyCode,PropertyValue,Comment");
    // Assigning a property fills the bound members; ComputerForm is stored as type code 4.
    rs = CSubjectProperty(4, Type::ComputerForm, 1, "v", "c");
    EXPECT_EQ(rs.m_SubjectID, 4);
    EXPECT_EQ(rs.m_PropertyType, 4);
    CSubjectProperty back;
    back = rs;
    EXPECT_EQ(back.GetPropertyType()->code, 4);
    EXPECT_STREQ(back.GetComment(), "c");
}

/// Subject IDs of this file's database tests; each test uses its own.
constexpr long FirstSubject = 922000;

class SubjectPropertiesDb : public DbFixture {
protected:
    // ctest runs these tests side by side, so each removes only the rows of its own subjects.
    void TearDown() override {
        // Rows of other subjects are left alone; nothing is deleted when the database never
        // opened.
        if (db.IsOpen())
            for (long id : own)
                DbTest::Exec(
                    db, "DELETE FROM dbo.sc_SubjectProperties WHERE SubjectID = " + Number(id));
    }
    // Registers the ID for clean-up and returns it so it can be used inline in the FakeSubject.
    long Own(long subjectID) {
        own.push_back(subjectID);
        return subjectID;
    }
    std::vector<long> own;
    static CString Number(long value) {
        CString text;
        text.Format("%ld", value);
        return text;
    }
    /// "type:code:value" of the subject's rows in key order.
    std::vector<std::string> Rows(long subjectID) {
        std::vector<std::string> rows;
        try {
            CRecordset rs(&db);
            // The subject ID goes in as a parameter, not in the SQL text.
            rs.SetParameters({CDatabaseParam(subjectID)});
            rs.Open(CRecordset::forwardOnly,
                    "SELECT PropertyType, PropertyCode, PropertyValue FROM "
                    "dbo.sc_SubjectProperties WHERE SubjectID = ? ORDER BY PropertyType, "
                    "PropertyCode");
            for (; !rs.IsEOF(); rs.MoveNext()) {
                CString type, code, value;
                rs.GetFieldValue(short(0), type);
                rs.GetFieldValue(short(1), code);
                rs.GetFieldValue(short(2), value);
                rows.push_back(std::string(type.GetString()) + ":" + code.GetString() + ":" +
                               value.GetString());
            }
        } catch (CException* e) {
            // A failure is reported and the rows read so far are returned, so the comparison that
            // follows also fails.
            ADD_FAILURE() << UTIL::GetExceptionMessage(e).GetString();
            e->Delete();
        }
        return rows;
    }
};

TEST_F(SubjectPropertiesDb, SaveAndLoadBack) {
    FakeSubject subject{Own(FirstSubject + 1), 9, "Английский язык"};
    CSubjectProperties list(subject);
    int exists = 0;
    // HasTable reports through both its result and the out value that the properties table exists.
    EXPECT_EQ(list.HasTable(db, exists, nullptr), 1);
    EXPECT_EQ(exists, 1);

    list.AddByValue(Type::Oral, 1, "1", "");
    // The value and the comment hold quotes and a semicolon; the rows below show them stored
    // unchanged.
    list.AddByValue(Type::Alternative, 2, "O'Brien; DROP TABLE x", "кавычка ' внутри");
    ASSERT_EQ(list.MergeDB(db, nullptr), 1);
    // A successful merge clears the changed flag.
    EXPECT_EQ(list.HasChanges(), 0);
    EXPECT_EQ(Rows(subject.id), (std::vector<std::string>{"1:1:1", "2:2:O'Brien; DROP TABLE x"}));

    // The changed value is written by the next merge as an update of the same key, not as a second
    // row.
    list.ChangeValue(Type::Oral, 1, "0", "");
    ASSERT_EQ(list.MergeDB(db, nullptr), 1);
    EXPECT_EQ(Rows(subject.id)[0], "1:1:0");

    CSubjectProperties loaded(subject);
    ASSERT_EQ(loaded.LoadDB(db, nullptr), 1);
    ASSERT_EQ(loaded.Size(), 2u);
    // A freshly loaded list has no changes, and each property carries the owner's subject ID.
    EXPECT_EQ(loaded.HasChanges(), 0);
    EXPECT_STREQ(loaded.Get(1)->GetComment(), "кавычка ' внутри");
    EXPECT_EQ(loaded.Get(1)->GetSubjectID(), subject.id);
    EXPECT_STREQ(loaded[Type::Oral], "0");
}

// Loading used to read no rows, and the next save of the empty list then deleted every stored
// property of the subject.
TEST_F(SubjectPropertiesDb, SaveNeverDeletesRowsItDidNotLoad) {
    FakeSubject subject{Own(FirstSubject + 2), 9, "Английский язык"};
    CSubjectProperties writer(subject);
    writer.AddByValue(Type::Experiment, 1, "1", "");
    writer.AddByValue(Type::Alternative, 4, "a", "");
    ASSERT_EQ(writer.MergeDB(db, nullptr), 1);

    CSubjectProperties unaware(subject);
    unaware.AddByValue(Type::Oral, 1, "1", "");
    // A list that never loaded the stored rows adds its one row and leaves the other two: 3 rows
    // in all.
    ASSERT_EQ(unaware.MergeDB(db, nullptr), 1);
    EXPECT_EQ(Rows(subject.id).size(), 3u);

    CSubjectProperties editor(subject);
    ASSERT_EQ(editor.LoadDB(db, nullptr), 1);
    ASSERT_EQ(editor.Size(), 3u);
    long index = -1;
    // Experiment is found by type alone here, since the stored code is 1 and the code given is 0.
    ASSERT_NE(editor.GetByTypeCode(Type::Experiment, index, 0), nullptr);
    // Removing a loaded property makes the next merge delete its row.
    editor.Del(static_cast<unsigned long>(index));  // the flag taken off, as the subject does it
    ASSERT_EQ(editor.MergeDB(db, nullptr), 1);
    EXPECT_EQ(Rows(subject.id), (std::vector<std::string>{"1:1:1", "2:4:a"}));

    // After a load, DeleteAll followed by a merge removes every row of the subject.
    editor.DeleteAll();
    ASSERT_EQ(editor.MergeDB(db, nullptr), 1);
    EXPECT_TRUE(Rows(subject.id).empty());
}

// Properties read from a scheme file carry no subject ID; their rows used to be written under
// that undefined ID while the clean-up used the owner's.
TEST_F(SubjectPropertiesDb, RowsCarryTheOwnersSubjectId) {
    FakeSubject subject{Own(FirstSubject + 3), 1, "Русский язык"};
    FakeSubject neighbour{Own(FirstSubject + 4), 2, "Математика"};
    CSubjectProperties other(neighbour);
    other.AddByValue(Type::Oral, 1, "n", "");
    // The neighbour's row must survive the merge of another subject.
    ASSERT_EQ(other.MergeDB(db, nullptr), 1);

    CSubjectProperties list(subject);
    AddRaw(list, 1, 1, "first");
    AddRaw(list, 1, 1, "second");  // one key twice: the row keeps the last
    AddRaw(list, 2, 3, "alt");
    ASSERT_EQ(list.MergeDB(db, nullptr), 1);
    // The raw entries are written under the owner's ID, and of the two (1,1) entries the later
    // value "second" is stored.
    EXPECT_EQ(Rows(subject.id), (std::vector<std::string>{"1:1:second", "2:3:alt"}));
    EXPECT_TRUE(Rows(-1).empty());
    EXPECT_EQ(Rows(neighbour.id), (std::vector<std::string>{"1:1:n"}));
}

TEST(SubjectSettings, MovesExchangeTheAlternatives) {
    SCHEME::subject_settings_t source;
    source.IsOral = 1;
    source.Alternatives[2] = "Немецкий";
    SCHEME::subject_settings_t target;
    target.HasExperiment = 1;
    target.Alternatives[5] = "old";
    // Move assignment takes the flags of the source (so HasExperiment drops to 0) and exchanges
    // the alternative maps: the source ends up with key 5.
    target = std::move(source);
    EXPECT_EQ(target.IsOral, 1);
    EXPECT_EQ(target.HasExperiment, 0);
    EXPECT_EQ(target.Alternatives.size(), 1u);
    EXPECT_EQ(target.Alternatives.count(2), 1u);
    EXPECT_EQ(source.Alternatives.count(5), 1u);  // NOLINT(bugprone-use-after-move)

    // The copy owns its own map, so clearing the target leaves it with one alternative.
    SCHEME::subject_settings_t copy(target);
    target.clear();
    EXPECT_EQ(target.IsOral, 0);
    EXPECT_TRUE(target.Alternatives.empty());
    EXPECT_EQ(copy.Alternatives.size(), 1u);
}

}  // namespace
}  // namespace SubjectPropertiesTest
