// The answer sheets, complects, expert marks, experts and protocols in memory: reserves, answer
// counts, sheet letters, copies of marks rows and sheet lists, the freeing of marks with their
// last sheet, and a protocol's barcode bookkeeping.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "CAnswersData_AB.h"
#include "CComplect.h"
#include "CExpertArray.h"
#include "CExpertProtocol.h"
#include "CQRCode.h"
#include "CSheetArray_AB.h"
#include "CSheetArray_E.h"
#include "CSheetArray_R.h"
#include "CSheetData.h"
#include "CTovoAnswer.h"
#include "CTovoSheetsArray.h"
#include "SheetRow.h"

namespace SheetRecordsTest {
namespace {

// Every class with reserves, reached through the same two calls.
struct ReserveHolder {
    // Used as the SCOPED_TRACE label.
    const char* name;
    // Returns a shared_ptr<void> whose deleter casts back to the concrete type, so the right
    // destructor runs.
    std::function<std::shared_ptr<void>()> make;
    std::function<CString(void*, long)> get;
    std::function<BOOL(void*, long, CString)> set;
};

// Wraps any type with GetReserve and SetReserve behind void pointers, so one loop can test
// unrelated sheet classes.
template <class T>
ReserveHolder Holder(const char* name, std::function<T*()> make) {
    return {name, [make] { return std::shared_ptr<void>(make(), [](void* p) { delete (T*)p; }); },
            [](void* p, long i) { return static_cast<T*>(p)->GetReserve(i); },
            [](void* p, long i, CString v) { return static_cast<T*>(p)->SetReserve(i, v); }};
}

// For each of the four classes, a new object starts with every reserve empty. Indices 0 and 9
// accept a write, while -1 and 10 return FALSE and read back as "".
TEST(SheetRecords, ReservesWorkFrom0To9AndRefuseEveryOtherIndex) {
    const ReserveHolder holders[] = {
        Holder<CSheet_R>("CSheet_R", [] { return new CSheet_R; }),
        Holder<CSheet_AB>("CSheet_AB", [] { return new CSheet_AB; }),
        Holder<CSheetData_E>("CSheetData_E", [] { return new CSheetData_E; }),
        Holder<CSheet_E>("CSheet_E", [] { return new CSheet_E('C'); }),
    };
    // clang-format off
    const struct { long index; BOOL stored; } cases[] = {
        {-1, FALSE},
        { 0, TRUE },
        { 9, TRUE },
        {10, FALSE},
    };
    // clang-format on
    for (const ReserveHolder& holder : holders) {
        SCOPED_TRACE(holder.name);
        const std::shared_ptr<void> sheet = holder.make();
        for (long i = 0; i < CBaseSheet::ReserveAmount; ++i)
            EXPECT_EQ(holder.get(sheet.get(), i), "") << "a new sheet's reserve " << i;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.index);
            // Each case writes "x", reads it back and then clears it, so the next case starts from
            // empty reserves.
            EXPECT_EQ(holder.set(sheet.get(), c.index, "x"), c.stored);
            EXPECT_EQ(holder.get(sheet.get(), c.index), c.stored ? "x" : "");
            EXPECT_EQ(holder.set(sheet.get(), c.index, ""), c.stored);
        }
        // A refused write leaves the reserves that exist as they were.
        ASSERT_TRUE(holder.set(sheet.get(), 9, "last"));
        EXPECT_FALSE(holder.set(sheet.get(), 10, "beyond"));
        EXPECT_FALSE(holder.set(sheet.get(), -1, "before"));
        EXPECT_EQ(holder.get(sheet.get(), 9), "last");
        EXPECT_EQ(holder.get(sheet.get(), 0), "");
    }
}

// Returns an array of count default-constructed answers; only the count matters to GetAmount.
_smart_ptr_t<CAnswerArray_AB> Answers(int count) {
    _smart_ptr_t<CAnswerArray_AB> answers(new CAnswerArray_AB);
    for (int i = 0; i < count; ++i)
        answers->Add(_smart_ptr_t<CAnswer_AB>(new CAnswer_AB));
    return answers;
}

// GetAmount adds both parts and counts a null part as 0. Here A=3 with no B gives 3, adding B=2
// gives 5, and then nulling A gives 2.
TEST(SheetRecords, AnswerAmountAddsBothPartsAndCountsAnAbsentPartAsNone) {
    CSheet_AB sheet;
    CAnswersData_AB data(sheet);
    EXPECT_EQ(&data.GetSheet(), &sheet);
    EXPECT_EQ(data.GetAmount(), 0u);
    data.SetAnswersA(Answers(3));
    EXPECT_EQ(data.GetAmount(), 3u) << "part B absent";
    data.SetAnswersB(Answers(2));
    EXPECT_EQ(data.GetAmount(), 5u);
    data.SetAnswersA(_smart_ptr_t<CAnswerArray_AB>());
    EXPECT_EQ(data.GetAmount(), 2u) << "part A absent";

    CAnswer_AB answer;
    answer.SetData("12", "13");
    EXPECT_EQ(answer.GetAnswerValue(), "12");
    EXPECT_EQ(answer.GetReplaceValue(), "13");
}

// Any letter is kept as given, including 'X'. A new sheet has no marks, no final marks and the
// empty GUID.
TEST(SheetRecords, DetailedSheetsKeepTheirLetter) {
    for (char letter : {'C', 'D', 'X'}) {
        const CSheet_E sheet(letter);
        EXPECT_EQ(sheet.GetSheetType(), letter);
        EXPECT_FALSE(sheet.GetMarks());
        EXPECT_FALSE(sheet.GetFinalMarks());
        EXPECT_EQ(sheet.GetSheetID().AsText(), CGuid::EmptyText);
    }
}

// A new list has null protocol and values pointers. A copy keeps the letter and the project name
// and holds the same sheet objects rather than new ones.
TEST(SheetRecords, NewDetailedSheetListHasNoProtocolAndNoSheetValues) {
    const CSheetArray_E list('D');
    EXPECT_EQ(list.GetSheetType(), 'D');
    EXPECT_EQ(list.GetProtocol(), nullptr);
    EXPECT_EQ(list.GetSheetValues(), nullptr);
    EXPECT_EQ(list.GetProjectName(), "");
    EXPECT_EQ(list.Size(), 0u);

    CSheetArray_E filled('C');
    filled.SetProjectName("Проект");
    filled.Add(_smart_ptr_t<CSheet_E>(new CSheet_E('C')));
    const CSheetArray_E copy(filled);
    EXPECT_EQ(copy.GetSheetType(), 'C');
    EXPECT_EQ(copy.GetProjectName(), "Проект");
    ASSERT_EQ(copy.Size(), 1u);
    EXPECT_EQ(copy.Get(0UL).get(), filled.Get(0UL).get()) << "the sheets are shared";
}

// Both the copy constructor and copy assignment must carry every field. The marks are compared by
// address, so the copies share the mark strings with the source.
TEST(SheetRecords, CopiedMarksRowKeepsItsNumberThirdCheckAndMarks) {
    CMarksRow_E row;
    row.SetRowNumber(17);
    row.SetThirdCheck(1);
    row.SetSheetCode(4);
    row.SetProtocolCode("P-0001");
    row.SetProtocolFile("p0001.tif");
    row.SetProtocolCrc("ABCD");
    for (const char* mark : {"2", "X", "0"})
        row.Add(_smart_ptr_t<CString>(new CString(mark)));

    CMarksRow_E copy(row);
    CMarksRow_E assigned;
    assigned = row;
    for (const CMarksRow_E* made : {&copy, &assigned}) {
        EXPECT_EQ(made->GetRowNumber(), 17);
        EXPECT_EQ(made->GetThirdCheck(), 1);
        EXPECT_EQ(made->GetSheetCode(), 4);
        EXPECT_EQ(made->GetProtocolCode(), "P-0001");
        EXPECT_EQ(made->GetProtocolFile(), "p0001.tif");
        EXPECT_EQ(made->GetProtocolCrc(), "ABCD");
        ASSERT_EQ(made->Size(), 3u);
        for (unsigned long i = 0; i < 3; ++i)
            EXPECT_EQ(made->Get(i).get(), row.Get(i).get()) << "mark texts are shared";
    }
    EXPECT_EQ(*copy.Get(1UL), "X");
    EXPECT_EQ(CFinalMarksRow_E::MarkAmount, 20);
}

// A marks row that counts the rows alive.
class CountedRow : public CMarksRow_E {
public:
    // The static count goes up on construction and down on destruction, so the test can see when
    // rows are freed.
    CountedRow() { ++alive; }
    ~CountedRow() override { --alive; }
    static inline int alive = 0;
};

// The marks rows live as long as any smart pointer to their sheet. After the local marks pointer
// is dropped, 3 rows remain through the sheet. They stay at 3 while the second holder exists and
// drop to 0 only when it is released.
TEST(SheetRecords, LastSheetGoingFreesItsMarksRows) {
    _smart_ptr_t<CSheet_E> sheet(new CSheet_E('C'));
    _smart_ptr_t<CMarksData_E> marks(new CMarksData_E(*sheet));
    for (int i = 0; i < 3; ++i)
        marks->Add(_smart_ptr_t<CMarksRow_E>(new CountedRow));
    sheet->SetMarks(marks);
    sheet->SetFinalMarks(_smart_ptr_t<CFinalMarksData_E>(new CFinalMarksData_E(*sheet)));
    EXPECT_EQ(&sheet->GetMarks()->GetSheet(), sheet.get());
    EXPECT_EQ(&sheet->GetFinalMarks()->GetSheet(), sheet.get());
    marks = _smart_ptr_t<CMarksData_E>();
    ASSERT_EQ(CountedRow::alive, 3);

    _smart_ptr_t<CSheet_E> second = sheet;
    sheet = _smart_ptr_t<CSheet_E>();
    EXPECT_EQ(CountedRow::alive, 3) << "another holder keeps the sheet";
    second = _smart_ptr_t<CSheet_E>();
    EXPECT_EQ(CountedRow::alive, 0);
}

// Walks a table of steps on one protocol. AddBarcode returns 1 only for a new barcode and leaves
// an existing entry's alternative unchanged. SetAlternative returns 1 when it creates the entry
// and 0 when it updates one. "x" and "X" are separate keys, which gives a final count of 3.
TEST(SheetRecords, ProtocolBarcodesAndAlternatives) {
    CProtocol protocol;
    EXPECT_EQ(protocol.GetBeginTime().GetTime(), 0);
    EXPECT_EQ(protocol.GetEndTime().GetTime(), 0);

    // clang-format off
    const struct { const char* step; const char* barcode; short alt; int value; int result;
                   short altAfter; int valueAfter; size_t count; } steps[] = {
        {"add",  "X", 0, 0, 1, 0, 0, 1},
        {"add",  "X", 0, 0, 0, 0, 0, 1},
        {"set",  "X", 2, 1, 0, 2, 1, 1},
        {"add",  "X", 0, 0, 0, 2, 1, 1},
        {"set",  "Y", 3, 7, 1, 3, 7, 2},
        {"add",  "x", 0, 0, 1, 0, 0, 3},
    };
    // clang-format on
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.step) + " " + s.barcode);
        // The step's text selects the call; any step other than "add" runs SetAlternative.
        const int result = std::string(s.step) == "add"
                               ? protocol.AddBarcode(s.barcode)
                               : protocol.SetAlternative(s.barcode, s.alt, s.value);
        EXPECT_EQ(result, s.result);
        ASSERT_EQ(protocol.GetAlts().size(), s.count);
        EXPECT_EQ(protocol.GetAlts().at(s.barcode).alt, s.altAfter);
        EXPECT_EQ(protocol.GetAlts().at(s.barcode).value, s.valueAfter);
    }
}

// A sheet list whose values pointer a loader would set.
class LoadedSheets : public CSheetArray_R {
public:
    // Sets the protected values pointer directly, so the copy test has a non-null value to carry
    // over.
    explicit LoadedSheets(const CSheetValueArray* values) { m_SheetValues = values; }
};

TEST(SheetRecords, CopiedSheetListsKeepProjectNameAndValuesAndShareSheets) {
    // The pointer is only compared by value in this test.
    const auto* values = reinterpret_cast<const CSheetValueArray*>(0x1000);
    LoadedSheets loaded(values);
    loaded.SetProjectName("Проект 1");
    loaded.Add(_smart_ptr_t<CSheet_R>(new CSheet_R));

    CSheetArray_R copy(loaded);
    CSheetArray_R assigned;
    assigned = loaded;
    for (const CSheetArray_R* list : {&copy, &assigned}) {
        EXPECT_EQ(list->GetProjectName(), "Проект 1");
        EXPECT_EQ(list->GetSheetValues(), values);
        ASSERT_EQ(list->Size(), 1u);
        EXPECT_EQ(list->Get(0UL).get(), loaded.Get(0UL).get());
    }

    CSheetArray_AB answers;
    answers.SetProjectName("AB");
    EXPECT_EQ(CSheetArray_AB(answers).GetProjectName(), "AB");
    CTovoSheetsArray tovo;
    tovo.SetProjectName("T");
    EXPECT_EQ(CTovoSheetsArray(tovo).GetProjectName(), "T");
}

// Copy construction and assignment must compare equal to the source. Members that were never set
// keep their zero and empty defaults.
TEST(SheetRecords, QrCodeCopiesKeepEveryMember) {
    CQRCode code;
    CString file = "scan_0001.tif", project = "Проект";
    code.SetFileName(file);
    code.SetProjectName(project);
    const CQRCode copy(code);
    CQRCode assigned;
    assigned = code;
    EXPECT_EQ(copy, code);
    EXPECT_EQ(assigned, code);
    EXPECT_EQ(copy.GetFileName(), "scan_0001.tif");
    EXPECT_EQ(assigned.GetProjectName(), "Проект");
    EXPECT_EQ(copy.GetTime().GetTime(), 0);
    EXPECT_EQ(copy.GetTestTypeCode(), 0);
    EXPECT_EQ(copy.GetWorkStationID(), "");
}

TEST(SheetRecords, NewRecordsStartEmpty) {
    const CSheet_R registration;
    EXPECT_EQ(registration.GetParticipantID().AsText(), CGuid::EmptyText);
    EXPECT_EQ(registration.GetSurname(), "");
    EXPECT_EQ(registration.GetREGION(), nullptr);
    EXPECT_EQ(registration.GetParticipantSex(), nullptr);

    CComplect complect;
    EXPECT_EQ(complect.GetComplectID().AsText(), CGuid::EmptyText);
    EXPECT_EQ(complect.GetExchangedID().AsText(), CGuid::EmptyText);
    EXPECT_FALSE(complect.GetSheet_AB() || complect.GetSheet_C() || complect.GetSheet_R() ||
                 complect.GetSheet_D() || complect.GetSheet_RO());
    complect.SetREGIONCODE(77);
    // The GUID reads back in the same text it was built from.
    complect.SetSheetFK_R(CGuid(CString("0A1B2C3D-0000-0000-0000-000000000001")));
    EXPECT_EQ(complect.GetREGIONCODE(), 77);
    EXPECT_EQ(complect.GetSheetFK_R().AsText(), "0A1B2C3D-0000-0000-0000-000000000001");

    const CSheetData data;
    EXPECT_EQ(data.GetSheetID().AsText(), CGuid::EmptyText);
    EXPECT_EQ(data.GetPackage(), nullptr);
    const CTovoAnswer answer;
    EXPECT_EQ(answer.GetSheet(), nullptr);
    const CTovoSheet tovo;
    EXPECT_EQ(tovo.GetSheetID().AsText(), CGuid::EmptyText);

    // An empty CExpertProtocol already holds all four lists, so callers can use them without a
    // null check.
    const CExpertProtocol experts;
    ASSERT_TRUE(experts.GetExperts() && experts.GetProtocols() && experts.GetSheets() &&
                experts.GetMarks());
    EXPECT_EQ(experts.GetExperts()->Size(), 0u);
    CExpert expert;
    EXPECT_EQ(expert.GetExpertID().AsText(), CGuid::EmptyText);
    EXPECT_TRUE(expert.GetProtocols().empty());
}

// A copy and a move both keep the project name and hold the same expert object as the source.
TEST(SheetRecords, ExpertListCopiesShareExpertsAndKeepTheProjectName) {
    CExpertArray experts;
    experts.SetProjectName("Проект");
    experts.Add(_smart_ptr_t<CExpert>(new CExpert));
    CExpertArray copy(experts);
    EXPECT_EQ(copy.GetProjectName(), "Проект");
    EXPECT_EQ(copy.Get(0UL).get(), experts.Get(0UL).get());
    const CExpertArray moved(std::move(copy));
    EXPECT_EQ(moved.GetProjectName(), "Проект");
    EXPECT_EQ(moved.Get(0UL).get(), experts.Get(0UL).get());
}

// A concrete row of the sheet table.
class TestRow : public CSheet {
public:
    // The table name is passed to CSheet and comes back from GetDbTable.
    TestRow() : CSheet("dbo.sht_Sheets_C") {}
    long GetSheetType() const override { return 3; }
    CString GetSheetValuesText() const override { return "values"; }
    // Fill also sets m_MergeSQL, so the copies can be checked for carrying a statement that has
    // already been built.
    void Fill() {
        m_RegionCode = 5;
        m_Barcode = "2000000000028";
        m_ImageNumber = 12;
        m_MergeSQL = "MERGE";
    }
};

// The assigned copy and the object move-constructed from the copy must both keep every value,
// including the empty SheetID. The moved-from copy is not checked.
TEST(SheetRecords, SheetRowCopiesAndMovesKeepEveryValue) {
    TestRow row;
    row.Fill();
    TestRow copy(row);
    TestRow assigned;
    assigned = row;
    TestRow moved(std::move(copy));
    for (TestRow* made : {&assigned, &moved}) {
        EXPECT_EQ(made->GetDbTable(), "dbo.sht_Sheets_C");
        EXPECT_EQ(made->GetRegionCode(), 5);
        EXPECT_EQ(made->GetBarcode(), "2000000000028");
        EXPECT_EQ(made->GetImageNumber(), 12);
        EXPECT_EQ(made->GetMergeSQL(), "MERGE");
        EXPECT_EQ(made->GetSheetID().AsText(), CGuid::EmptyText);
    }
}

}  // namespace
}  // namespace SheetRecordsTest
