// The subject tree in the scheme file: test types with their subjects written and read back in
// generations 5 and 6, reduced reading for one package name, skipping, linking with its error
// chains, and the subjects' look-ups.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ArchiveBytes.h"
#include "CSchemeException.h"
#include "ModelTables.h"
#include "SchemeTree.h"
#include "configuration_t.h"

namespace SchemeTreeTest {
namespace {

using namespace SCHEME;
using namespace ArchiveBytes;
using SchemeTree::GenerationGuard;
using SchemeTree::SchemeFailure;

/// The test types and exams as the scheme file holds them.
std::string Body(const SchemeTree::Scheme& scheme) {
    // The test types go first and the exams after, the same order ReadBody reads them in. Which
    // subject blocks are written depends on the current header's generation, so the same scheme
    // gives different bytes under a guard of 5 and one of 6.
    return Written([&](CArchive& a) { a << *scheme.GetTestTypes() << *scheme.GetExams(); });
}

/// Reads a body into `scheme`'s arrays; returns the bytes left.
size_t ReadBody(const std::string& bytes, SchemeTree::Scheme& scheme) {
    // The value is what Read reports as left over, so 0 means the readers took exactly the bytes
    // given and no more.
    return Read(bytes, [&](CArchive& a) { a >> *scheme.GetTestTypes() >> *scheme.GetExams(); });
}

/// The first line of a text.
CString FirstLine(const CString& text) {
    // Find gives -1 when there is no CRLF, and the whole text is then the first line. The tests
    // use this to compare only the top line of a chained exception text.
    const int end = text.Find("\r\n");
    return end < 0 ? text : text.Left(end);
}

TEST(SchemeTree, BodiesOfGenerations5And6ReadBackByteForByte) {
    for (long generation : {SchemeGeneration::Format2019, SchemeGeneration::Format2023}) {
        // The guard lives inside the loop body, so the header of each generation is restored
        // before the next iteration.
        GenerationGuard guard(generation);
        const std::string written = Body(SchemeTree::Build());

        SchemeTree::Scheme read;
        // Nothing is left over, so the reader consumed exactly what the writer produced for this
        // generation.
        EXPECT_EQ(ReadBody(written, read), 0u) << generation;
        // Writing the read arrays again must reproduce the bytes, so every field that is written
        // also comes back.
        EXPECT_EQ(Body(read), written) << generation;

        const _smart_ptr_t<CTestType> testType =
            read.GetTestTypes()->GetByID(SchemeTree::kTestType);
        ASSERT_TRUE(testType);
        EXPECT_EQ(testType->GetTestTypeName(), "ЕГЭ");
        EXPECT_EQ(read.GetTestTypes()->GetDataSize(), 8u);
        const _smart_ptr_t<CSubject> literature = testType->GetSubjects()->GetByCode(18);
        ASSERT_TRUE(literature);
        EXPECT_EQ(literature->IsValid(), 1);
        EXPECT_EQ(literature->GetVariants()->Size(), 2u);
        // Subject builds variant i with code 101 + i and 12 - 2 * i tasks of type 1, plus one task
        // of type 0. For variant 101 (i = 0) that gives 12 + 1 = 13.
        EXPECT_EQ(literature->GetVariants()->GetByCode(101)->GetTasks()->Size(), 13u);
        EXPECT_EQ(literature->GetSheets()->Size(), 1u);
        EXPECT_EQ(literature->GetBorders()->Size(), 1u);
        EXPECT_EQ(literature->GetRangings()->Size(), 1u);
        // Properties, tasks configuration and task group travel only from generation 6 on.
        const bool extended = generation == SchemeGeneration::Format2023;
        EXPECT_EQ(literature->GetProperties().IsOral, extended ? 1 : 0) << generation;
        EXPECT_EQ(literature->GetTasksConfig()->ExerciseCount(), extended ? 2u : 0u);
        const _smart_ptr_t<CExam> exam = read.GetExams()->GetByID(92320);
        ASSERT_TRUE(exam);
        EXPECT_EQ(exam->GetVariants()->Size(), 2u);
        // Exam gives its first exam variant the range passed in ("101-102" for 92320, with
        // technology 1) and its second the range "101" with technology 9.
        EXPECT_EQ(exam->GetVariants()->Get(0)->GetVariantCodesString(), "101-102");
    }
}

TEST(SchemeTree, Generation6AddsThePropertiesTheTasksConfigurationAndTheTaskGroup) {
    // The subject is built without a guard; only the writing below depends on the generation.
    const SchemeTree::Scheme scheme = SchemeTree::Build();
    const CSubject& subject = *scheme.GetTestTypes()
                                   ->GetByID(SchemeTree::kTestType)
                                   ->GetSubjects()
                                   ->GetByID(SchemeTree::kMathematics);
    std::string fifth;
    std::string sixth;
    {
        // Each guard sits in its own block, so the previous header is back before the next
        // generation is set.
        GenerationGuard guard(SchemeGeneration::Format2019);
        fifth = Written([&](CArchive& a) { a << subject; });
    }
    {
        GenerationGuard guard(SchemeGeneration::Format2023);
        sixth = Written([&](CArchive& a) { a << subject; });
    }
    // The leading fields of the written subject in order: ID, test type, code 2, the name, its
    // first three letters, the name with "е" appended, amounts 1 and 12, two zeros, the
    // description and a 1.
    const std::string head = Int32(SchemeTree::kMathematics) + Int32(SchemeTree::kTestType) +
                             Int32(2) + ShortText("Математика") + ShortText("Мат") +
                             ShortText("Математикае") + Int32(1) + Int32(12) + Int32(0) + Int32(0) +
                             ShortText("описание") + Int32(1);
    // Only this head is spelled out; the variants, sheet, border and ranging that follow are not.
    EXPECT_EQ(fifth.substr(0, head.size()), head);
    ASSERT_GT(sixth.size(), fifth.size());
    // Generation 6 only appends to the generation 5 form: its bytes begin with the whole
    // generation 5 output.
    EXPECT_EQ(sixth.substr(0, fifth.size()), fifth);
    // The appended part is a count of 1 (the single property that SetIsOral(1) added in Subject),
    // then that property, the tasks configuration and the third check.
    const std::string extended = Written([&](CArchive& a) {
        a << LONG(1) << *subject.GetSubjectProperties()->Get(0) << *subject.GetTasksConfig()
          << *subject.GetThirdCheck();
    });
    EXPECT_EQ(sixth.substr(fifth.size()), extended);

    // Without a current header the blocks are absent.
    const auto saved = CurrentSchemeHeader;
    // EXPECT_EQ rather than ASSERT is used on the next line, so the header is restored below even
    // if the check fails.
    CurrentSchemeHeader.reset();
    EXPECT_EQ(Written([&](CArchive& a) { a << subject; }), fifth);
    CurrentSchemeHeader = saved;
}

TEST(SchemeTree, ReadTreeLinksSortsAndFindsExams) {
    GenerationGuard guard(SchemeGeneration::Format2023);
    // The body is read into a scheme that already holds the check types and the sheet from Base,
    // so that linking can find them.
    SchemeTree::Scheme scheme = SchemeTree::Base();
    ReadBody(Body(SchemeTree::Build()), scheme);
    CString err;
    // Test types are linked before exams. The exam check at 335 then compares against the subject
    // object inside the linked test type.
    ASSERT_EQ(scheme.GetTestTypes()->InitTestTypeArray(scheme, &err), 1) << err.GetString();
    ASSERT_EQ(scheme.GetExams()->InitExamArray(scheme, &err), 1) << err.GetString();

    const _smart_ptr_t<CTestType> testType = scheme.GetTestTypes()->GetByCode(4);
    ASSERT_TRUE(testType);
    const CSubjectArray& subjects = *testType->GetSubjects();
    // Build added code 18 before code 2, yet code 2 now comes first, so linking sorted the
    // subjects by code.
    EXPECT_EQ(subjects.Get(0)->GetSubjectCode(), 2);
    EXPECT_EQ(subjects.Get(1)->GetSubjectCode(), 18);
    EXPECT_EQ(subjects.GetByCode(18)->GetTestType(), testType.get());
    EXPECT_EQ(subjects.GetByCode(18)->GetVariants()->Get(0)->GetSubject(),
              subjects.GetByCode(18).get());
    EXPECT_EQ(subjects.GetByCode(18)->GetTasksConfig()->GetParent(), subjects.GetByCode(18).get());

    const CExamArray& exams = *scheme.GetExams();
    // Exam 92320 was added second but now comes first. Its ID and its date are both the smaller
    // ones here.
    EXPECT_EQ(exams.Get(0)->GetExamDate(), "2026-06-01");
    EXPECT_EQ(exams.GetByID(92321)->GetSubject(), subjects.GetByCode(2).get());
    // The wave code 2 that Exam set resolves to a wave record with this name.
    EXPECT_EQ(exams.GetByID(92321)->GetWave()->name, "Основной этап");
    EXPECT_FALSE(exams.GetByID(1));
    EXPECT_EQ(exams.GetByNameAndDate(4, "Литература", "2026-06-01"), exams.GetByID(92320));
    // The name must match exactly: the lower-case spelling finds nothing, and neither does test
    // type code 5 on the next line.
    EXPECT_FALSE(exams.GetByNameAndDate(4, "литература", "2026-06-01"));
    EXPECT_FALSE(exams.GetByNameAndDate(5, "Литература", "2026-06-01"));
    EXPECT_EQ(exams.GetBySubjectCodeAndDate(4, 2, "2026-06-05"), exams.GetByID(92321));
    // There is a mathematics exam, but not on the literature date, so the pair finds nothing.
    EXPECT_FALSE(exams.GetBySubjectCodeAndDate(4, 2, "2026-06-01"));
}

TEST(SchemeTree, PrecacheKeepsTheTestTypeAndTheSubjectOfAPackageName) {
    GenerationGuard guard(SchemeGeneration::Format2023);
    const SchemeTree::Scheme built = SchemeTree::Build();
    // This test type (code 1) is written first and also holds a subject of code 18, so the reader
    // must pass over it before reaching test type 4.
    TESTTYPE otherRecord;
    otherRecord.TestTypeID = 92319;
    otherRecord.TestTypeCode = 1;
    const _smart_ptr_t<CTestType> other = CTestType::Create(otherRecord);
    other->GetSubjects()->Add(SchemeTree::Subject(92318, 18, "Литература", 1));
    const std::string bytes = Written(
        [&](CArchive& a) { a << *other << *built.GetTestTypes()->GetByID(SchemeTree::kTestType); });

    configuration_t configuration;
    // The expectations below show what is taken from this name: test type code 4 and subject code
    // 18.
    configuration.CachingText = "0000184100.b2p";
    CTestType skippedType;
    CTestType keptType;
    int skipped = -1;
    int keptSkipped = -1;
    int skippedResult = 0;
    int keptResult = 0;
    CString err;
    // Both test types are consumed, the passed-over one included, so nothing is left.
    EXPECT_EQ(Read(bytes,
                   [&](CArchive& a) {
                       skippedResult = skippedType.Precache(a, skipped, configuration, &err);
                       keptResult = keptType.Precache(a, keptSkipped, configuration, &err);
                   }),
              0u);
    EXPECT_EQ(skippedResult, 1);
    // The code 1 test type counts as skipped, and its subject is read through without being kept.
    EXPECT_EQ(skipped, 1);
    EXPECT_EQ(skippedType.GetSubjects()->Size(), 0u);
    EXPECT_EQ(keptResult, 1) << err.GetString();
    EXPECT_EQ(keptSkipped, 0);
    EXPECT_EQ(configuration.FirstCachingCode, 4);
    // The configuration receives the kept test type's code and ID.
    EXPECT_EQ(configuration.SecondCachingCode, SchemeTree::kTestType);
    ASSERT_EQ(keptType.GetSubjects()->Size(), 1u);
    EXPECT_EQ(keptType.GetSubjects()->Get(0)->GetSubjectCode(), 18);
    ASSERT_EQ(configuration.SubjectSet.size(), 1u);
    // SubjectSet maps the subject code to the ID of the kept subject.
    EXPECT_EQ(configuration.SubjectSet[18], SchemeTree::kLiterature);

    // A subject the kept test type lacks: read through, nothing kept.
    configuration_t missing;
    missing.CachingText = "0000994100.b2p";
    CTestType none;
    int result = -1;
    // Cutting off the first test type's bytes leaves only test type 4, so this read starts at its
    // record.
    Read(bytes.substr(Written([&](CArchive& a) { a << *other; }).size()),
         [&](CArchive& a) { result = none.Precache(a, skipped, missing, &err); });
    // A result of 0 with no subjects kept: this name's subject code is not in test type 4.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(none.GetSubjects()->Size(), 0u);
}

TEST(SchemeTree, PrecacheWithoutUsableParametersReadsNothing) {
    // clang-format off
    const struct { const char* text; long code; const char* error; } cases[] = {
        {"0000",  -1, "Длина имени файла должна быть не менее 8 символов."},
        {"0000184", 4, "Длина имени файла должна быть не менее 8 символов."},
        {"",      -1, "Не указаны параметры кеширования!"},
    };
    // clang-format on
    const std::string bytes = Written([](CArchive& a) {
        // This is written under whatever header is current; the test only checks that none of it
        // is read.
        a << *SchemeTree::Build().GetTestTypes()->GetByID(SchemeTree::kTestType);
    });
    for (const auto& row : cases) {
        configuration_t configuration;
        configuration.CachingText = row.text;
        // The second row presets code 4, which shows that a preset code does not get past the
        // length check.
        configuration.FirstCachingCode = row.code;
        CTestType testType;
        int skipped = -1;
        int result = -1;
        // The old text is replaced by the error, not appended to, as the check at 420 shows.
        CString err = "прежний текст";
        // A left-over count equal to the whole size means Precache returned before reading
        // anything.
        EXPECT_EQ(
            Read(bytes,
                 [&](CArchive& a) { result = testType.Precache(a, skipped, configuration, &err); }),
            bytes.size())
            << row.text;
        EXPECT_EQ(result, 0) << row.text;
        // skipped starts at -1 and comes back as 0 even on refusal.
        EXPECT_EQ(skipped, 0) << row.text;
        EXPECT_EQ(err, row.error) << row.text;
    }
}

TEST(SchemeTree, PrecacheOfADamagedSkippedTestTypeFailsInsteadOfGoingOn) {
    const std::string head =
        Int32(5) + Int32(1) + ShortText("") + ShortText("") + ShortText("") + ShortText("");
    configuration_t configuration;
    configuration.FirstCachingCode = 4;
    CTestType testType;
    int skipped = 0;
    // After two fields and four empty texts, a subject count of -1 follows. Since this test type
    // is not the wanted code 4 it is being skipped, and the bad count ends in an exception rather
    // than a silent skip.
    const CString text = SchemeFailure(head + Int32(-1) + Int32(0), [&](CArchive& a) {
        testType.Precache(a, skipped, configuration, nullptr);
    });
    EXPECT_EQ(text.Find("[00000000]: Ошибка при чтении вида тестирования: 1 (прд.: "), 0)
        << text.GetString();
}

TEST(SchemeTree, SkippingADamagedSubjectFailsWithItsContextInsteadOfReadingOn) {
    GenerationGuard guard(SchemeGeneration::Format2023);
    const SchemeTree::Scheme scheme = SchemeTree::Build();
    // Get(0) is literature, since the array read back from Build is not sorted here.
    const std::string subject = Written([&](CArchive& a) {
        a << *scheme.GetTestTypes()->GetByID(SchemeTree::kTestType)->GetSubjects()->Get(0);
    });
    configuration_t configuration;
    // The count 2 and both whole subjects are skipped; the trailing Int32(5) is left, which is 4
    // bytes.
    EXPECT_EQ(Read(Int32(2) + subject + subject + Int32(5),
                   [&](CArchive& a) { CSubjectArray::SkipLoad(a, configuration); }),
              4u);
    // Fixing the previous subject ID makes the "(прд.: 3)" part of the message predictable.
    CSubjectArray::LastSubjectID = 3;
    // The second copy lacks its last 5 bytes, so the failure happens while skipping it.
    const CString text =
        SchemeFailure(Int32(2) + subject + subject.substr(0, subject.size() - 5),
                      [&](CArchive& a) { CSubjectArray::SkipLoad(a, configuration); });
    CString expected;
    // The offset is where the damaged subject starts: 4 bytes of count plus one whole subject. For
    // a subject of 300 bytes that is 304, printed as 00000130.
    expected.Format("[%08X]: Ошибка при чтении предмета: %d (прд.: 3)",
                    unsigned(4 + subject.size()), int(SchemeTree::kLiterature));
    EXPECT_EQ(FirstLine(text).Find(expected), 0) << text.GetString();
}

TEST(SchemeTree, ADamagedSubjectFailsWithTheTestTypeLineAboveTheSubjectLine) {
    GenerationGuard guard(SchemeGeneration::Format2019);
    const std::string testType = Written([](CArchive& a) {
        a << *SchemeTree::Build().GetTestTypes()->GetByID(SchemeTree::kTestType);
    });
    // Fixing both previous IDs makes the expected lines exact.
    CTestTypeArray::LastTestTypeID = 7;
    CSubjectArray::LastSubjectID = 0;
    CTestType read;
    const CString text =
        SchemeFailure(testType.substr(0, testType.size() - 9), [&](CArchive& a) { a >> read; });
    EXPECT_EQ(FirstLine(text), "[00000000]: Ошибка при чтении вида тестирования: 4 (прд.: 7)")
        << text.GetString();
    EXPECT_NE(text.Find("Ошибка при чтении предмета: 92312"), -1) << text.GetString();
    // The failed read leaves the object marked invalid, with the error kept in it.
    EXPECT_EQ(read.IsValid(), 0);
    EXPECT_FALSE(read.GetErrorMessage().IsEmpty());

    // A cut in the test type's own fields: a new exception naming the ID, with the cause.
    CTestType cut;
    // Ten bytes reach only into the test type's own leading fields. The line names the test type
    // ID and ends in a colon, with the cause following.
    const CString own = SchemeFailure(testType.substr(0, 10), [&](CArchive& a) { a >> cut; });
    CString expected;
    expected.Format("[00000000]: Ошибка при чтении вида тестирования: %d (прд.: 7):",
                    int(SchemeTree::kTestType));
    EXPECT_EQ(FirstLine(own), expected) << own.GetString();
    // The object stores the same message it threw, starting with that line.
    EXPECT_EQ(cut.GetErrorMessage().Find(expected), 0);
}

TEST(SchemeTree, ASubjectCountTheFileCannotHoldIsRefused) {
    const std::string head =
        Int32(5) + Int32(4) + ShortText("") + ShortText("") + ShortText("") + ShortText("");
    CTestType read;
    const CString text =
        SchemeFailure(head + Int32(-1) + Int32(0), [&](CArchive& a) { a >> read; });
    EXPECT_EQ(text.Find("[00000000]: Ошибка при чтении вида тестирования: 5"), 0)
        << text.GetString();
    EXPECT_EQ(read.GetSubjects()->Size(), 0u);
}

TEST(SchemeTree, LinkingFailuresReadFromTheArrayDownToTheCause) {
    // clang-format off
    const struct { const char* macro; long subjectTestType; const char* expected; } cases[] = {
        {"[S-S]", SchemeTree::kTestType,
         "Ошибка инициализации массива видов тестирования.\n"
         "Ошибка инициализации вида тестирования (92310 4 ЕГЭ).\n"
         "Внутри скобок найден символ '-'."},
        {"[SSS]", 1,
         "Ошибка инициализации массива видов тестирования.\n"
         "Ошибка инициализации вида тестирования (92310 4 ЕГЭ).\n"
         "Ошибка инициализации массива предметов.\n"
         "Неверная ссылка на вид тестирования (1) предмета (92312 02 Математика)."},
    };
    // clang-format on
    for (const auto& row : cases) {
        // Each row modifies the tree, so each one builds a fresh scheme.
        SchemeTree::Scheme scheme = SchemeTree::Build();
        const _smart_ptr_t<CTestType> testType =
            scheme.GetTestTypes()->GetByID(SchemeTree::kTestType);
        testType->SetPackageMacros(row.macro);
        testType->GetSubjects()
            ->GetByID(SchemeTree::kMathematics)
            ->SetTestTypeFK(row.subjectTestType);
        // The preset text must be wholly replaced by the chain of lines.
        CString err = "прежний текст";
        EXPECT_EQ(scheme.GetTestTypes()->InitTestTypeArray(scheme, &err), 0) << row.macro;
        EXPECT_EQ(err, row.expected) << row.macro;
    }
}

/// A scheme whose test types cannot be handed out.
class BrokenScheme : public SchemeTree::Scheme {
public:
    BrokenScheme() : SchemeTree::Scheme(SchemeTree::Base()) {}
    _smart_ptr_t<CTestTypeArray> GetTestTypes() const {
        // The text of this exception becomes the last line of the error chain checked at 537.
        throw std::out_of_range("Индекс 3 вне допустимого диапазона (макс.: 0)");
    }
};

TEST(SchemeTree, LinkingThatThrowsReportsFailureWithTheExceptionText) {
    const SchemeTree::Scheme built = SchemeTree::Build();
    BrokenScheme broken;
    CString err;
    // The built array is linked against the broken scheme. The throw is turned into a result of 0
    // and a cause line, and does not propagate.
    EXPECT_EQ(built.GetTestTypes()->InitTestTypeArray(broken, &err), 0);
    EXPECT_EQ(err,
              "Ошибка инициализации массива видов тестирования.\n"
              "Ошибка инициализации вида тестирования (92310 4 ЕГЭ).\n"
              "Индекс 3 вне допустимого диапазона (макс.: 0)");
}

TEST(SchemeTree, TestTypeRecordsIDsAndText) {
    // LastTestTypeID is shared state, so it is reset before the counts are checked.
    CTestTypeArray::LastTestTypeID = 0;
    TESTTYPE record;
    record.TestTypeID = 3;
    CTestType::Create(record);
    record.TestTypeID = 7;
    GenerationGuard guard(SchemeGeneration::Format2023);
    CTestType read;
    // Reading a test type with ID 7 raises LastTestTypeID to 7.
    Read(Written([&](CArchive& a) { a << *CTestType::Create(record); }),
         [&](CArchive& a) { a >> read; });
    EXPECT_EQ(read.GetSubjects()->Size(), 0u);
    EXPECT_EQ(CTestTypeArray::LastTestTypeID, 7);
    // ID 0 asks Create for a new ID: 7 + 1 = 8.
    record.TestTypeID = 0;
    record.TestTypeCode = 5;
    record.TestTypeName = "Экзамен";
    const _smart_ptr_t<CTestType> created = CTestType::Create(record);
    EXPECT_EQ(created->GetTestTypeID(), 8);
    EXPECT_EQ(CTestTypeArray::LastTestTypeID, 8);
    // ToString joins the code and the name with " - ".
    EXPECT_EQ(created->ToString(), "5 - Экзамен");
    const TESTTYPE back = *created;
    EXPECT_EQ(back.TestTypeName, "Экзамен");

    // The ID reaches the subjects.
    created->GetSubjects()->Add(SchemeTree::Subject(1, 2, "Математика", 0));
    // Changing the test type ID updates the FK of subjects already added.
    created->SetTestTypeID(44);
    EXPECT_EQ(created->GetSubjects()->Get(0)->GetTestTypeFK(), 44);
}

TEST(SchemeTree, LookUpsTrustAnIndexOnlyWhereItStillHolds) {
    SchemeTree::Scheme scheme = SchemeTree::Build();
    const _smart_ptr_t<CTestType> testType = scheme.GetTestTypes()->GetByID(SchemeTree::kTestType);
    CSubjectArray& subjects = *testType->GetSubjects();
    // The array is refilled with three subjects with codes 1, 4 and 4 and IDs 92330 to 92332.
    subjects.Clear();
    const long codes[] = {1, 4, 4};
    for (long i = 0; i < 3; ++i)
        subjects.Add(SchemeTree::Subject(92330 + i, codes[i], "Предмет", 0));
    // Sorting keeps equal codes in no fixed order: the index leads to whichever ended last.
    ASSERT_EQ(subjects.InitSubjectArray(scheme, nullptr), 1);
    const _smart_ptr_t<CSubject> last = subjects.Get(2);
    EXPECT_EQ(subjects.GetByCode(4), last);
    const _smart_ptr_t<CSubject> middle = subjects.Get(1);
    // Deleting the middle code 4 leaves the other one, and GetByCode still finds it.
    subjects.Del(1);
    EXPECT_EQ(subjects.GetByCode(4), last);
    // This deletes the last code 4 subject, so the look-up now finds none.
    subjects.Del(1);
    EXPECT_FALSE(subjects.GetByCode(4));
    EXPECT_EQ(subjects.GetByID(92330)->GetSubjectCode(), 1);
    // A null subject turns into this fixed text rather than a failure.
    EXPECT_EQ(CSubject::ToString(subjects.GetByCode(4).get()), "Класс 'предмет' не определён!");
    // The code is printed with two digits.
    EXPECT_EQ(CSubject::ToString(subjects.GetByCode(1).get()), "01 - Предмет");
    (void)middle;
}

TEST(SchemeTree, SubjectIDsCopiesAndAssignment) {
    // The counter is shared by every subject, so it is reset before the reads.
    CSubjectArray::LastSubjectID = 0;
    GenerationGuard guard(SchemeGeneration::Format2019);
    for (long id : {7, 3, 12}) {
        CSubject read;
        Read(Written([&](CArchive& a) { a << *SchemeTree::Subject(id, 1, "Предмет", 0); }),
             [&](CArchive& a) { a >> read; });
    }
    EXPECT_EQ(CSubjectArray::LastSubjectID, 12);
    // NextID advances the counter. The Create on 605 with ID 0 therefore gets 14, not 13.
    EXPECT_EQ(CSubject::NextID(), 13);
    CSubject source = *SchemeTree::Subject(0, 1, "Предмет", 1);
    EXPECT_EQ(CSubject::Create(source)->GetSubjectID(), 14);
    source.SetSubjectID(5);
    // A nonzero ID is kept as given.
    const _smart_ptr_t<CSubject> created = CSubject::Create(source);
    EXPECT_EQ(created->GetSubjectID(), 5);

    // Assignment shares the element arrays and clones the rest into its own.
    EXPECT_EQ(created->GetVariants(), source.GetVariants());
    EXPECT_NE(created->GetTasksConfig(), source.GetTasksConfig());
    // The cloned configuration keeps the two exercises parsed in Subject.
    EXPECT_EQ(created->GetTasksConfig()->ExerciseCount(), 2u);
    EXPECT_NE(created->GetSubjectProperties(), source.GetSubjectProperties());
    EXPECT_EQ(created->GetProperties().IsOral, 1);
    // A copy shares everything.
    const CSubject copy(source);
    // The copy constructor shares the configuration and the third check, unlike the Create above.
    EXPECT_EQ(copy.GetTasksConfig(), source.GetTasksConfig());
    EXPECT_EQ(copy.GetThirdCheck(), source.GetThirdCheck());
}

}  // namespace
}  // namespace SchemeTreeTest
