// Exams and exam variants in memory and in the scheme file: the variant code lists, their range
// text, look-ups by technology and zone, linking with its error texts, IDs and removal by subject.
#include <gtest/gtest.h>

#include "ArchiveBytes.h"
#include "CSchemeException.h"
#include "SchemeTree.h"

namespace ExamTest {
namespace {

using namespace SCHEME;
using namespace ArchiveBytes;
using SchemeTree::SchemeFailure;

// Exam reference 7 is fixed, which is why the error texts below show "7:" and "(7)".
_smart_ptr_t<CExamVariant> Variant(long technology, long zone, const char* codes) {
    _smart_ptr_t<CExamVariant> variant(new CExamVariant);
    variant->SetExamFK(7);
    variant->SetTechnologyCode(technology);
    variant->SetZoneCode(zone);
    EXPECT_EQ(variant->SetVariantCodes(CString(codes)), 1) << codes;
    return variant;
}

// The record holds the exam reference, technology and zone as 32-bit values, then the codes as one
// range text. "1-5,7" expands to 1 to 5 and 7, and writing rebuilds the same text and bytes.
TEST(ExamVariant, RecordCarriesTheCodesAsARangeText) {
    const std::string bytes = Int32(7) + Int32(9) + Int32(0) + ShortText("1-5,7");
    CExamVariant variant;
    // Validity is cleared first so that the check after the read shows the read itself set it to
    // 1.
    variant.IsValid() = 0;
    EXPECT_EQ(Read(bytes, [&](CArchive& a) { a >> variant; }), 0u);
    EXPECT_EQ(variant.IsValid(), 1);
    EXPECT_EQ(*variant.GetVariantCodes(), (std::vector<long>{1, 2, 3, 4, 5, 7}));
    EXPECT_EQ(variant.ToString(), "(1-5,7)");
    EXPECT_EQ(Written([&](CArchive& a) { a << variant; }), bytes);

    // No codes: an empty text.
    EXPECT_EQ(Written([](CArchive& a) { a << CExamVariant(); }),
              Int32(0) + Int32(0) + Int32(0) + ShortText(""));
}

// The first record stops after two integers. The second names a range of two billion codes, which
// is refused rather than expanded.
TEST(ExamVariant, ADamagedRecordOrAnEndlessRangeFailsWithItsPosition) {
    // clang-format off
    const struct { std::string bytes; } cases[] = {
        {Int32(7) + Int32(9)},
        {Int32(7) + Int32(9) + Int32(0) + ShortText("1-2000000000")},
    };
    // clang-format on
    for (const auto& row : cases) {
        CExamVariant variant;
        // The exam reference 7 has been read before the failure, so it appears in the text along
        // with the position.
        const CString text = SchemeFailure(row.bytes, [&](CArchive& a) { a >> variant; });
        EXPECT_EQ(text.Find("[00000000]: Ошибка при чтении варианта экзамена: 7:"), 0)
            << text.GetString();
        EXPECT_EQ(variant.IsValid(), 0);
        // The variant keeps exactly the prefix as its error message, is marked invalid, and holds
        // no codes.
        EXPECT_EQ(variant.GetErrorMessage(), "[00000000]: Ошибка при чтении варианта экзамена: 7:");
        EXPECT_TRUE(variant.GetVariantCodes()->empty());
    }
}

// A copy and Create share one codes container with the source. Changing the source's codes by text
// to "8" therefore shows in both.
TEST(ExamVariant, CopiesShareTheCodesAndAssignmentDropsTheLinks) {
    const _smart_ptr_t<CExamVariant> source = Variant(1, 0, "1-3");
    const CExamVariant copy(*source);
    const _smart_ptr_t<CExamVariant> created = CExamVariant::Create(*source);
    ASSERT_EQ(source->SetVariantCodes(CString("8")), 1);
    EXPECT_EQ(copy.GetVariantCodesString(), "8");
    EXPECT_EQ(created->GetVariantCodesString(), "8");
    // Setting a new container pointer swaps only this variant's container, so the source still
    // reads "8".
    created->SetVariantCodes(_smart_ptr_t<CExamVariant::Codes>(new CExamVariant::Codes{4}));
    EXPECT_EQ(source->GetVariantCodesString(), "8");

    CExam exam;
    ASSERT_EQ(source->InitExamVariant(0, &exam, nullptr), 1);
    CExamVariant assigned;
    // Assignment leaves the exam and technology links null, while the source keeps its link to the
    // exam.
    assigned = *source;
    EXPECT_EQ(assigned.GetExam(), nullptr);
    EXPECT_EQ(assigned.GetTechnology(), nullptr);
    EXPECT_EQ(source->GetExam(), &exam);
}

// Codes are compared position by position, and a missing position counts as a difference. [1,2,3]
// against [1,5] differs at the second and third positions, giving 2. "4,5" against "5,4" gives 2,
// so the list keeps the order of its text.
TEST(ExamVariant, CompareCodesCountsThePositionsThatDiffer) {
    // clang-format off
    const struct { const char* a; const char* b; long differences; } cases[] = {
        {"1-3", "1-3", 0},
        {"1-3", "1,5", 2},
        {"",    "5",   1},
        {"",    "",    0},
        {"4,5", "5,4", 2},
    };
    // clang-format on
    for (const auto& row : cases)
        EXPECT_EQ(Variant(1, 0, row.a)->CompareCodes(Variant(1, 0, row.b), nullptr),
                  row.differences)
            << row.a << " " << row.b;
}

// Technology 11 resolves to a named entry. Unknown technology 12 becomes an error text that
// includes the caught exception's message, instead of an exception leaving the call.
TEST(ExamVariant, AnUnknownTechnologyCodeIsReportedInsteadOfThrown) {
    CExam exam;
    const _smart_ptr_t<CExamVariant> braille = Variant(11, 0, "1");
    ASSERT_EQ(braille->InitExamVariant(0, &exam, nullptr), 1);
    EXPECT_EQ(braille->GetTechnology()->name, "Компьютерный ЛУМ(Брайль)");
    EXPECT_EQ(braille->GetExam(), &exam);

    CString err = "прежний текст";
    EXPECT_EQ(Variant(12, 0, "1")->InitExamVariant(0, &exam, &err), 0);
    EXPECT_EQ(err.Find("Произошёл выход из диапазона, TechnologyCode = 12\nСообщение исключения: "),
              0)
        << err.GetString();
    // Without an exam the variant cannot link, and the message names its exam reference 7.
    EXPECT_EQ(Variant(1, 0, "1")->InitExamVariant(0, nullptr, &err), 0);
    EXPECT_EQ(err, "Неверная ссылка на экзамен (7) для вариантов.");

    CExamVariantArray array;
    array.Add(Variant(1, 0, "1"));
    array.Add(Variant(13, 0, "1"));
    // The array stops at the technology 13 variant and puts its own heading line before the
    // element's message.
    EXPECT_EQ(array.InitExamVariantArray(0, &exam, &err), 0);
    EXPECT_EQ(err.Find("Ошибка инициализации массива вариантов экзамена.\nПроизошёл выход"), 0)
        << err.GetString();
}

TEST(ExamVariant, GetBySourceFindsThroughTheIndexAndAfterASort) {
    CExam exam;
    CExamVariantArray array;
    array.Add(Variant(9, 0, "1"));
    array.Add(Variant(1, 3, "2"));
    array.Add(Variant(1, 0, "3"));
    // Linking sorts by technology, then by zone. (9,0), (1,3), (1,0) become (1,0), (1,3), (9,0),
    // and key 900 maps to the last position, 2.
    ASSERT_EQ(array.InitExamVariantArray(0, &exam, nullptr), 1);
    EXPECT_EQ(array.Get(0)->GetVariantCodesString(), "3");
    EXPECT_EQ(array.Get(2)->GetTechnologyCode(), 9);
    EXPECT_EQ(array.GetIdMap().at(900), 2);
    EXPECT_EQ(array.GetBySource(9, 0)->GetVariantCodesString(), "1");
    // After element 0 is moved to technology 10 and re-sorted, the look-ups follow the new
    // positions. No variant with technology 1 and zone 0 remains.
    array.Get(0)->SetTechnologyCode(10);
    array.DoSort();
    EXPECT_EQ(array.GetBySource(9, 0)->GetVariantCodesString(), "1");
    EXPECT_EQ(array.GetBySource(1, 3)->GetVariantCodesString(), "2");
    EXPECT_FALSE(array.GetBySource(1, 0));
    EXPECT_FALSE(array.GetBySource(2, 0));
}

TEST(Exam, RecordHoldsItsVariantsAndReadsBack) {
    // The exam record is its own fields followed by a variant count and each variant's record. The
    // bytes show this exam's two variants: technology 1 with "101-103" and technology 9 with
    // "101".
    const _smart_ptr_t<CExam> exam = SchemeTree::Exam(41, 5, "2026-06-01", "101-103");
    const std::string head = Int32(41) + Int32(SchemeTree::kTestType) + Int32(5) + Int32(2) +
                             ShortText("2026-06-01") + Int32(1);
    const std::string bytes = Written([&](CArchive& a) { a << *exam; });
    EXPECT_EQ(bytes, head + Int32(2) + Int32(41) + Int32(1) + Int32(0) + ShortText("101-103") +
                         Int32(41) + Int32(9) + Int32(0) + ShortText("101"));
    CExamArray::LastExamID = 3;
    CExam read;
    EXPECT_EQ(Read(bytes, [&](CArchive& a) { a >> read; }), 0u);
    EXPECT_EQ(read.GetExamDate(), "2026-06-01");
    EXPECT_EQ(read.GetVariants()->GetDataSize(), 16u);
    // Reading raises LastExamID from 3 to the ID just read, 41.
    EXPECT_EQ(CExamArray::LastExamID, 41);
    EXPECT_EQ(read.ToString(), "2026-06-01");

    // A cut variant: its line below the exam's.
    CExamArray::LastExamID = 40;
    CExam cut;
    // Dropping the last two bytes cuts the second variant's text. The variant's error line
    // therefore follows the exam's line after a line break.
    const CString text =
        SchemeFailure(bytes.substr(0, bytes.size() - 2), [&](CArchive& a) { a >> cut; });
    EXPECT_EQ(text.Find("[00000000]: Ошибка при чтении экзамена: 41 (прд.: 40).\r\n["), 0)
        << text.GetString();
    EXPECT_NE(text.Find("Ошибка при чтении варианта экзамена: 41:"), -1) << text.GetString();
    EXPECT_EQ(cut.IsValid(), 0);

    // A cut in the exam's own fields: a new exception whose text carries the cause.
    CExam own;
    // Fourteen bytes hold the ID, test type and subject (12 bytes) plus half of the wave code. The
    // failure is in the exam's own fields, so the exam line ends with ":" and carries the cause.
    const CString ownText = SchemeFailure(head.substr(0, 14), [&](CArchive& a) { a >> own; });
    EXPECT_EQ(ownText.Find("[00000000]: Ошибка при чтении экзамена: 41 (прд.: 40):\r\n"), 0)
        << ownText.GetString();
    EXPECT_EQ(own.GetErrorMessage().Find("[00000000]: Ошибка при чтении экзамена: 41"), 0);
}

TEST(Exam, IDsCopiesAndRemovalBySubject) {
    // The exam has no ID set, so Create gives it LastExamID + 1 = 42 and moves the static up to
    // 42. An explicit ID such as 7 is kept.
    CExamArray::LastExamID = 41;
    CExam exam;
    exam.SetExamDate("2026-05-30");
    const _smart_ptr_t<CExam> created = CExam::Create(exam);
    EXPECT_EQ(created->GetExamID(), 42);
    EXPECT_EQ(CExamArray::LastExamID, 42);
    // The created exam shares the same variant array pointer as the exam it was made from.
    EXPECT_EQ(created->GetVariants(), exam.GetVariants());
    exam.SetExamID(7);
    EXPECT_EQ(CExam::Create(exam)->GetExamID(), 7);

    CExamArray array;
    for (long id : {1, 2, 3, 4})
        array.Add(SchemeTree::Exam(id, id % 2, "2026-06-01", "1"));
    array.Add(array.Get(0));
    // All three subject 1 entries go, including the duplicate, leaving exams 2 and 4 in order.
    array.DeleteBySubject(1);
    ASSERT_EQ(array.Size(), 2u);
    EXPECT_EQ(array.Get(0)->GetExamID(), 2);
    EXPECT_EQ(array.Get(1)->GetExamID(), 4);
    array.DeleteBySubject(0);
    EXPECT_EQ(array.Size(), 0u);
    EXPECT_EQ(array.GetDataSize(), 0u);
}

TEST(Exam, LinkingReportsTheFirstReferenceThatIsNotThere) {
    // clang-format off
    const struct { long testType; long subject; long wave; const char* expected; } cases[] = {
        {1, SchemeTree::kLiterature, 2,
         "Неверная ссылка на вид тестирования (1) для экзамена (92320 '2026-06-01')."},
        {SchemeTree::kTestType, 5, 2,
         "Неверная ссылка на предмет (5) для экзамена (92320 '2026-06-01')."},
        {SchemeTree::kTestType, SchemeTree::kLiterature, 4,
         "Произошёл выход из диапазона, WaveCode = 4\nСообщение исключения: "},
    };
    // clang-format on
    for (const auto& row : cases) {
        // A fresh scheme is built for each case because the exam is changed in place. Test type,
        // subject and wave are checked in that order, and the first one that fails is the one
        // reported.
        SchemeTree::Scheme scheme = SchemeTree::Build();
        const _smart_ptr_t<CExam> exam = scheme.GetExams()->GetByID(92320);
        exam->SetTestTypeFK(row.testType);
        exam->SetSubjectFK(row.subject);
        exam->SetWaveCode(row.wave);
        CString err = "прежний текст";
        EXPECT_EQ(exam->InitExam(scheme, &err), 0);
        EXPECT_EQ(err.Find(row.expected), 0) << err.GetString();
        // The array-level call fails on the same exam and puts the exam array's heading line
        // before the same message.
        EXPECT_EQ(scheme.GetExams()->InitExamArray(scheme, &err), 0);
        EXPECT_EQ(err.Find(CString("Ошибка инициализации массива экзаменов.\n") + row.expected), 0)
            << err.GetString();
    }
}

}  // namespace
}  // namespace ExamTest
