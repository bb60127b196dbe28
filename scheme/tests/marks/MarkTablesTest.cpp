// Mark borders, ranging and scaling entries: their fixed records, copies, linking to a scheme and
// look-ups through their arrays' indexes.
#include <gtest/gtest.h>

#include "ArchiveBytes.h"
#include "CArchiveException.h"
#include "CMarkBorderArray.h"
#include "CRangingDataArray.h"
#include "CScalingDataArray.h"
#include "CSchemeException.h"
#include "SchemeStandIn.h"

namespace MarkTablesTest {
namespace {

using namespace SCHEME;
using namespace ArchiveBytes;

CMarkBorder Border(long id, long testType, long subject, long mark5, long low) {
    CMarkBorder border;
    border.SetMarkBorderID(id);
    border.SetTestTypeFK(testType);
    border.SetSubjectFK(subject);
    border.SetMark5(mark5);
    border.SetLowBorder(low);
    return border;
}

CRangingData Ranging(long id, long testType, long subject, long mark100, double rating) {
    CRangingData entry;
    entry.SetRangingDataID(id);
    entry.SetTestTypeFK(testType);
    entry.SetSubjectFK(subject);
    entry.SetMark100(mark100);
    entry.SetRating(rating);
    return entry;
}

/// Scaling entries have no setters: they come from records.
CScalingData Scaling(long id, long variant, long mark100, double theta, double minSuffStat) {
    CScalingData entry;
    Read(Int32(id) + Int32(variant) + Int32(mark100) + Double(theta) + Double(minSuffStat),
         [&](CArchive& archive) { archive >> entry; });
    return entry;
}

/// A variant as the scaling entries see one.
struct VariantStandIn {
    long id;
    long GetVariantID() const { return id; }
};

template <class Array, class Element>
void Fill(Array& array, std::initializer_list<Element> elements) {
    // Each element is copied into its own heap object held by a smart pointer, in the listed
    // order.
    for (const Element& element : elements)
        array.Add(_smart_ptr_t<Element>(new Element(element)));
}

/// Reads `bytes` as one record of T and returns the scheme exception's full text (empty when
/// none was thrown).
template <class T>
CString ReadFailure(const std::string& bytes, T& element) {
    CString text;
    Read(bytes, [&](CArchive& archive) {
        // Only CSchemeException is caught here; any other exception leaves Read.
        try {
            archive >> element;
        } catch (CSchemeException* e) {
            text = e->GetFullMessage();
            e->Delete();
        }
    });
    return text;
}

/// The skips pass the precache configuration on without reading it.
configuration_t& UnusedConfiguration() {
    // Static storage gives every call the same reference; the skips only pass it on, so its
    // contents never matter.
    alignas(16) static char storage[256];
    return reinterpret_cast<configuration_t&>(storage);
}

TEST(MarkRecords, AreWrittenAsTheirFixedFields) {
    const CMarkBorder border = Border(0x01020304, 6, 70, 5, 27);
    const CRangingData ranging = Ranging(-2, 6, 70, 100, 87.5);
    const CScalingData scaling = Scaling(12, 345, 61, -1.25, 3e-7);
    // clang-format off
    struct Case { const char* name; std::string written; std::string expected; } cases[] = {
        {"border", Written([&](CArchive& a) { a << border; }),
         std::string("\x04\x03\x02\x01" "\x06\0\0\0" "\x46\0\0\0" "\x05\0\0\0" "\x1B\0\0\0", 20)},
        {"ranging", Written([&](CArchive& a) { a << ranging; }),
         std::string("\xFE\xFF\xFF\xFF" "\x06\0\0\0" "\x46\0\0\0" "\x64\0\0\0", 16) +
         std::string("\0\0\0\0\0\xE0\x55\x40", 8)},
        {"scaling", Written([&](CArchive& a) { a << scaling; }),
         std::string("\x0C\0\0\0" "\x59\x01\0\0" "\x3D\0\0\0", 12) +
         std::string("\0\0\0\0\0\0\xF4\xBF", 8) + Double(3e-7)},
    };
    // clang-format on
    const size_t sizes[] = {20, 24, 28};
    // Records are fixed little-endian fields: a border is five 32-bit integers (20 bytes), a
    // ranging entry four integers and a double (24), and a scaling entry three integers and two
    // doubles (28).
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(cases[i].written.size(), sizes[i]) << cases[i].name;
        EXPECT_EQ(cases[i].written, cases[i].expected) << cases[i].name;
    }
}

TEST(MarkRecords, ReadBackTheirFieldsAndRaiseTheLastIDs) {
    CMarkBorderArray::LastMarkBorderID = 100;
    CRangingDataArray::LastRangingDataID = 100;
    CScalingDataArray::LastScalingDataID = 100;

    CMarkBorder border;
    // Cleared first so that the read's setting of the flag to 1 can be seen.
    border.IsValid() = 0;
    // Six integers go in and four bytes are left, so a border record is exactly five fields.
    EXPECT_EQ(Read(Int32(150) + Int32(6) + Int32(70) + Int32(4) + Int32(40) + Int32(-1),
                   [&](CArchive& a) { a >> border; }),
              4u);
    EXPECT_EQ(border.GetMarkBorderID(), 150);
    EXPECT_EQ(border.GetTestTypeFK(), 6);
    EXPECT_EQ(border.GetSubjectFK(), 70);
    EXPECT_EQ(border.GetMark5(), 4);
    EXPECT_EQ(border.GetLowBorder(), 40);
    EXPECT_EQ(border.IsValid(), 1);
    // The read raised LastMarkBorderID from 100 to the larger ID, 150.
    EXPECT_EQ(CMarkBorderArray::LastMarkBorderID, 150);

    CRangingData ranging;
    ranging.IsValid() = 0;
    Read(Int32(-5) + Int32(6) + Int32(70) + Int32(99) + Double(0.125),
         [&](CArchive& a) { a >> ranging; });
    EXPECT_EQ(ranging.GetRangingDataID(), -5);
    EXPECT_EQ(ranging.GetMark100(), 99);
    EXPECT_EQ(ranging.GetRating(), 0.125);
    EXPECT_EQ(ranging.IsValid(), 1);
    EXPECT_EQ(CRangingDataArray::LastRangingDataID, 100) << "a smaller ID leaves the counter";

    const CScalingData scaling = Scaling(101, 9, 61, 1.5, 2.5);
    EXPECT_EQ(scaling.GetVariantFK(), 9);
    EXPECT_EQ(scaling.GetTheta(), 1.5);
    EXPECT_EQ(scaling.GetMinSuffStat(), 2.5);
    // 101 is above 100, so the scaling counter moves.
    EXPECT_EQ(CScalingDataArray::LastScalingDataID, 101);
}

TEST(MarkRecords, SkipConsumesExactlyOneRecordAndKeepsNothing) {
    CMarkBorderArray::LastMarkBorderID = 0;
    CRangingDataArray::LastRangingDataID = 0;
    CScalingDataArray::LastScalingDataID = 0;
    configuration_t& configuration = UnusedConfiguration();
    const std::string tail = Int32(77);
    // Each skip is fed filler of exactly one record, then a 32-bit tail; four bytes left means the
    // skip read the whole record and stopped.
    EXPECT_EQ(Read(std::string(20, '\x7F') + tail,
                   [&](CArchive& a) { CMarkBorder::SkipLoad(a, configuration); }),
              4u);
    EXPECT_EQ(Read(std::string(24, '\x7F') + tail,
                   [&](CArchive& a) { CRangingData::SkipLoad(a, configuration); }),
              4u);
    EXPECT_EQ(Read(std::string(28, '\x7F') + tail,
                   [&](CArchive& a) { CScalingData::SkipLoad(a, configuration); }),
              4u);
    // An array skip reads its count first, and 2 entries take 56 bytes.
    EXPECT_EQ(Read(Int32(2) + std::string(56, '\x7F') + tail,
                   [&](CArchive& a) { CScalingDataArray::SkipLoad(a, configuration); }),
              4u);
    // With a count of 0, only the count itself is read.
    EXPECT_EQ(
        Read(Int32(0) + tail, [&](CArchive& a) { CMarkBorderArray::SkipLoad(a, configuration); }),
        4u);
    // Skipping raises none of the counters.
    EXPECT_EQ(CMarkBorderArray::LastMarkBorderID, 0);
    EXPECT_EQ(CRangingDataArray::LastRangingDataID, 0);
    EXPECT_EQ(CScalingDataArray::LastScalingDataID, 0);
}

TEST(MarkRecords, ACutRecordFailsWithItsPositionIdAndTheLastIdRead) {
    CMarkBorderArray::LastMarkBorderID = 12;
    CMarkBorder border;
    // Only 8 of the 20 bytes are there; the message gives the archive position, the ID read (31)
    // and the counter before the read (12), followed by the entry's own error text.
    CString text = ReadFailure(Int32(31) + Int32(6), border);
    EXPECT_EQ(text, "[00000000]: Ошибка при чтении варианта: 31 (прд.: 12):\r\n" +
                        border.GetErrorMessage());
    EXPECT_FALSE(border.GetErrorMessage().IsEmpty());
    // The failure clears the flag and leaves the counter at 12.
    EXPECT_EQ(border.IsValid(), 0);
    EXPECT_EQ(CMarkBorderArray::LastMarkBorderID, 12);

    CRangingDataArray::LastRangingDataID = 3;
    CRangingData ranging;
    // The ranging entry fails inside its double: four integers, then only two of its eight bytes.
    text = ReadFailure(Int32(44) + Int32(6) + Int32(70) + Int32(99) + "\x01\x02", ranging);
    EXPECT_EQ(text, "[00000000]: Ошибка при чтении данных ранжирования: 44 (прд.: 3)\r\n" +
                        ranging.GetErrorMessage());
    EXPECT_EQ(ranging.IsValid(), 0);

    // A scaling entry lets the archive's own exception through to its variant's reader.
    CScalingData scaling;
    bool archiveFailure = false;
    // Two integers end the record before mark100.
    Read(Int32(1) + Int32(2), [&](CArchive& archive) {
        try {
            archive >> scaling;
        } catch (CSchemeException* e) {
            e->Delete();
        } catch (CArchiveException* e) {
            archiveFailure = true;
            e->Delete();
        }
    });
    EXPECT_TRUE(archiveFailure);
}

TEST(MarkRecords, CopiesKeepTheValidFlagWhileAssignmentsAndCreateDoNot) {
    CMarkBorder source = Border(5, 6, 70, 3, 20);
    source.IsValid() = 0;
    source.SetErrorMessage("сбой");
    const CMarkBorder copy(source);
    // The copy constructor carries both the flag 0 and the error text.
    EXPECT_EQ(copy.IsValid(), 0);
    EXPECT_EQ(copy.GetErrorMessage(), "сбой");
    CMarkBorder assigned;
    assigned.IsValid() = 7;
    assigned = source;
    EXPECT_EQ(assigned.GetLowBorder(), 20);
    // Assignment copies the fields (low border 20), but the target keeps its own flag 7 and its
    // text ends empty.
    EXPECT_EQ(assigned.IsValid(), 7);
    EXPECT_TRUE(assigned.GetErrorMessage().IsEmpty());

    CRangingData ranging = Ranging(5, 6, 70, 80, 1.5);
    ranging.SetErrorMessage("сбой");
    CRangingData rangingAssigned;
    rangingAssigned = ranging;
    EXPECT_EQ(rangingAssigned.GetRating(), 1.5);
    EXPECT_TRUE(rangingAssigned.GetErrorMessage().IsEmpty());
    // Copy construction keeps the text, while assignment drops it.
    EXPECT_EQ(CRangingData(ranging).GetErrorMessage(), "сбой");

    // The variant link goes with a copy but not with an assignment.
    CScalingData scaling = Scaling(5, 9, 61, 1, 2);
    const VariantStandIn variant{9};
    // Variant 9 matches the entry's VariantFK of 9, so linking succeeds.
    ASSERT_EQ(scaling.InitScalingData(0, variant, nullptr), 1);
    EXPECT_NE(CScalingData(scaling).GetVariant(), nullptr);
    CScalingData scalingAssigned;
    scalingAssigned = scaling;
    EXPECT_EQ(scalingAssigned.GetVariant(), nullptr);
    EXPECT_EQ(scalingAssigned.GetMinSuffStat(), 2);

    // Clearing zeroes the stored fields and leaves the flag and the text.
    source.ClearMarkBorder();
    EXPECT_EQ(source.GetMarkBorderID(), 0);
    EXPECT_EQ(source.GetLowBorder(), 0);
    EXPECT_EQ(source.IsValid(), 0);
    EXPECT_EQ(source.GetErrorMessage(), "сбой");
}

TEST(MarkRecords, CreateGivesANewIdOnlyToAnEntryWithout) {
    CMarkBorderArray::LastMarkBorderID = 40;
    CRangingDataArray::LastRangingDataID = 50;
    CScalingDataArray::LastScalingDataID = 60;

    CMarkBorder invalid = Border(0, 6, 70, 3, 20);
    invalid.IsValid() = 0;
    // A border with ID 0 receives LastMarkBorderID + 1 = 41, and the counter follows.
    _smart_ptr_t<CMarkBorder> border = CMarkBorder::Create(invalid);
    EXPECT_EQ(border->GetMarkBorderID(), 41);
    EXPECT_EQ(border->GetLowBorder(), 20);
    EXPECT_EQ(CMarkBorderArray::LastMarkBorderID, 41);
    // A nonzero ID such as 7 is kept, and the counter stays at 41.
    EXPECT_EQ(CMarkBorder::Create(Border(7, 6, 70, 3, 20))->GetMarkBorderID(), 7);
    EXPECT_EQ(CMarkBorderArray::LastMarkBorderID, 41);
    // Create hands back the only strong reference.
    EXPECT_EQ(border.GetCounter()->GetStrongCount(), 1);

    EXPECT_EQ(CRangingData::Create(Ranging(0, 6, 70, 80, 1))->GetRangingDataID(), 51);
    EXPECT_EQ(CRangingData::Create(Ranging(9, 6, 70, 80, 1))->GetRangingDataID(), 9);
    // A default scaling entry gets 61, and NextID then reports 62.
    EXPECT_EQ(CScalingData::Create(CScalingData())->GetScalingDataID(), 61);
    EXPECT_EQ(CScalingData::NextID(), 62);
}

TEST(MarkRecords, TextForms) {
    // A border prints its low border and then its mark; a ranging entry prints mark100 and the
    // rating to three places; a scaling entry prints mark100 and MinSuffStat to three places
    // (0.12345 becomes 0.123), without theta.
    EXPECT_EQ(Border(1, 6, 70, 5, 27).ToString(), "27 - 5");
    EXPECT_EQ(Ranging(1, 6, 70, 100, 87.5).ToString(), "100 - 87.500");
    EXPECT_EQ(Scaling(1, 2, 61, 9.9, 0.12345).ToString(), "61 - 0.123");
}

TEST(MarkTables, LinkToTheirTestTypeAndSubject) {
    // The scheme holds test type 6 and subject 70 of that type.
    StandIn::Scheme scheme;
    const auto testType = scheme.AddTestType(6);
    const auto subject = scheme.AddSubject(6, 70);

    CMarkBorder border = Border(3, 6, 70, 5, 27);
    CString err = "прежний текст";
    ASSERT_EQ(border.InitMarkBorder(scheme, &err), 1);
    EXPECT_TRUE(StandIn::LinksTo(border.GetTestType(), testType));
    EXPECT_TRUE(StandIn::LinksTo(border.GetSubject(), subject));
    // Success leaves the error text untouched.
    EXPECT_EQ(err, "прежний текст");

    // clang-format off
    struct Case { long testType; long subject; bool testTypeFound; const char* border; const char* ranging; } cases[] = {
        {9, 70, false, "Неверная ссылка на вид тестирования (9) для данных оценок (3).",
                       "Неверная ссылка на вид тестирования (9) для данных ранжирования (3)."},
        {6, 17, true,  "Неверная ссылка на предмет (17) для данных оценок (3).",
                       "Неверная ссылка на предмет (17) для данных ранжирования (3)."},
    };
    // clang-format on
    for (const Case& c : cases) {
        CMarkBorder wrong = Border(3, c.testType, c.subject, 5, 27);
        // Test type 9 is unknown, so neither link is set; with type 6 and subject 17 the type
        // links but the subject does not; either way the text names the bad reference and entry ID
        // 3.
        EXPECT_EQ(wrong.InitMarkBorder(scheme, &err), 0);
        EXPECT_EQ(err, c.border);
        EXPECT_EQ(wrong.GetTestType() != nullptr, c.testTypeFound);
        EXPECT_EQ(wrong.GetSubject(), nullptr);
        CRangingData ranging = Ranging(3, c.testType, c.subject, 5, 27);
        EXPECT_EQ(ranging.InitRangingData(scheme, &err), 0);
        EXPECT_EQ(err, c.ranging);
    }
}

TEST(MarkTables, ArraysSortAndIndexOnceLinkedAndStopAtTheFirstWrongEntry) {
    StandIn::Scheme scheme;
    scheme.AddSubject(6, 70);
    CMarkBorderArray borders;
    Fill(borders, {Border(1, 6, 70, 5, 80), Border(2, 6, 70, 3, 40), Border(3, 6, 70, 4, 60)});
    CString err;
    // Marks 5, 3 and 4 are sorted to 3, 4, 5 (IDs 2, 3, 1); the ID index maps each ID to its new
    // position, and the mark index does the same for each mark.
    ASSERT_EQ(borders.InitMarkBorderArray(scheme, &err), 1);
    EXPECT_EQ(borders.Get(0)->GetMark5(), 3);
    EXPECT_EQ(borders.Get(2)->GetMark5(), 5);
    EXPECT_EQ(borders.GetIdMap(), (CMarkBorderArray::NumberIndex{{2, 0}, {3, 1}, {1, 2}}));
    EXPECT_EQ(borders.GetMarkMap(), (CMarkBorderArray::NumberIndex{{3, 0}, {4, 1}, {5, 2}}));

    CMarkBorderArray wrong;
    Fill(wrong, {Border(7, 6, 70, 5, 80), Border(8, 6, 17, 3, 40), Border(9, 6, 18, 4, 60)});
    err = "прежний текст";
    // Entry 8 has subject 17, so initialisation stops there, and the text is replaced by a header
    // line plus the entry's message.
    EXPECT_EQ(wrong.InitMarkBorderArray(scheme, &err), 0);
    EXPECT_EQ(err,
              "Ошибка инициализации массива границ оценок.\n"
              "Неверная ссылка на предмет (17) для данных оценок (8).");
    EXPECT_EQ(wrong.Get(0)->GetMarkBorderID(), 7) << "nothing is sorted";
    EXPECT_TRUE(wrong.GetIdMap().empty());
    EXPECT_EQ(wrong.Get(2)->GetSubject(), nullptr) << "later entries are not linked";

    CRangingDataArray rangings;
    Fill(rangings, {Ranging(1, 6, 17, 5, 80)});
    EXPECT_EQ(rangings.InitRangingDataArray(scheme, &err), 0);
    EXPECT_EQ(err,
              "Ошибка инициализации массива данных ранжирования.\n"
              "Неверная ссылка на предмет (17) для данных ранжирования (1).");

    CScalingDataArray scalings;
    Fill(scalings, {Scaling(1, 9, 61, 0, 0), Scaling(2, 8, 60, 0, 0)});
    const VariantStandIn variant{9};
    // Entry 2 names variant 8, not 9.
    EXPECT_EQ(scalings.InitScalingDataArray(scheme, variant, &err), 0);
    EXPECT_EQ(err,
              "Ошибка инициализации массива данных шкалирования.\n"
              "Неверная ссылка на вариант (8) для данных шкалирования (2).");
    EXPECT_NE(scalings.Get(1)->GetVariant(), nullptr) << "the link is kept even when it fails";

    CScalingDataArray empty;
    err.Empty();
    // An empty array initialises with 1, leaves the text empty and builds no index.
    EXPECT_EQ(empty.InitScalingDataArray(scheme, variant, &err), 1);
    EXPECT_TRUE(err.IsEmpty());
    EXPECT_TRUE(empty.GetIdMap().empty());
    EXPECT_TRUE(empty.GetMarkMap().empty());
}

TEST(MarkTables, LookUpsThroughIndexesScansAndStalePositions) {
    StandIn::Scheme scheme;
    scheme.AddSubject(6, 70);
    CMarkBorderArray borders;
    Fill(borders, {Border(1, 6, 70, 4, 60), Border(2, 6, 70, 4, 61), Border(3, 6, 70, 2, 10)});

    // Before linking there is no index: the first entry with the key.
    EXPECT_EQ(borders.GetByMark(4)->GetMarkBorderID(), 1);
    // No entry has mark 5 or ID 4.
    EXPECT_FALSE(borders.GetByMark(5));
    EXPECT_FALSE(borders.GetByID(4));

    // The sorted marks are 2, 4, 4, so mark 4 sits at positions 1 and 2.
    ASSERT_EQ(borders.InitMarkBorderArray(scheme, nullptr), 1);
    // The index keeps the later of two equal marks in sorted order.
    const long later = borders.Get(2)->GetMarkBorderID();
    EXPECT_EQ(borders.GetByMark(4)->GetMarkBorderID(), later);

    // A new entry at the front makes every indexed position stale; the scan still finds them.
    borders.Ins(0, _smart_ptr_t<CMarkBorder>(new CMarkBorder(Border(9, 6, 70, 5, 90))));
    for (long id : {1, 2, 3, 9})
        EXPECT_EQ(borders.GetByID(id)->GetMarkBorderID(), id);
    // Mark 5 is in no index, yet the new entry is still found.
    EXPECT_EQ(borders.GetByMark(5)->GetMarkBorderID(), 9);

    // Sorting alone leaves the indexes as they were.
    CRangingDataArray rangings;
    Fill(rangings, {Ranging(1, 6, 70, 30, 1), Ranging(2, 6, 70, 20, 2), Ranging(3, 6, 70, 10, 3)});
    ASSERT_EQ(rangings.InitRangingDataArray(scheme, nullptr), 1);
    // ID 3 sat at position 0 with mark 10; its mark becomes 90.
    rangings.Get(0)->SetMark100(90);
    rangings.DoSort();
    // DoSort moves the entries to marks 20, 30, 90, but the mark index still maps 10 to position
    // 0.
    EXPECT_EQ(rangings.GetMarkMap(), (CRangingDataArray::NumberIndex{{10, 0}, {20, 1}, {30, 2}}));
    // ID 3 now sits at position 2 while the ID index still says 0, and it is still found.
    EXPECT_EQ(rangings.GetByID(3)->GetRangingDataID(), 3);
    EXPECT_EQ(rangings.GetByMark(90)->GetRangingDataID(), 3);
    // Mark 10 is indexed at position 0, whose entry now has mark 20, and no entry has mark 10, so
    // nothing is returned.
    EXPECT_FALSE(rangings.GetByMark(10));
}

}  // namespace
}  // namespace MarkTablesTest
