// What a subject answers about itself: task amounts and primary marks over its variants, the
// range of its variant codes, language subjects, property flags, and the default tasks
// configuration it fills once.
#include <gtest/gtest.h>

#include "SchemeTree.h"

namespace SubjectQueriesTest {
namespace {

using namespace SCHEME;

/// A subject of `code` with amounts 1, 2, 3, 4 and the given variants (code, amount of type
/// 1 = tasks of type 1).
_smart_ptr_t<CSubject> Subject(long code, std::initializer_list<std::pair<long, long>> variants) {
    _smart_ptr_t<CSubject> subject(new CSubject);
    subject->SetSubjectID(92340);
    subject->SetTestTypeFK(SchemeTree::kTestType);
    subject->SetSubjectCode(code);
    subject->SetTaskAmountA(1);
    subject->SetTaskAmountB(2);
    subject->SetTaskAmountC(3);
    subject->SetTaskAmountD(4);
    long id = 923400;
    for (const auto& [variantCode, typeB] : variants)
        subject->GetVariants()->Add(SchemeTree::Variant(id++, *subject, variantCode, typeB));
    return subject;
}

/// The subject linked to a test type of `testTypeCode`.
struct Linked {
    Linked(long testTypeCode, _smart_ptr_t<CSubject> subject) : subject(subject) {
        TESTTYPE record;
        record.TestTypeID = SchemeTree::kTestType;
        record.TestTypeCode = testTypeCode;
        const _smart_ptr_t<CTestType> testType = CTestType::Create(record);
        testType->GetSubjects()->Add(subject);
        scheme.GetTestTypes()->Add(testType);
        CString err;
        EXPECT_EQ(subject->InitSubject(scheme, &err), 1) << err.GetString();
    }
    SchemeTree::Scheme scheme = SchemeTree::Base();
    _smart_ptr_t<CSubject> subject;
};

/// Exercise number to the task number it was made for.
std::map<long, long> TaskNumbers(const CTasksConfig& config) {
    std::map<long, long> numbers;
    for (const auto& [number, exercise] : config.GetExercises())
        numbers[number] = exercise.TaskNumber;
    return numbers;
}

TEST(SubjectQueries, TaskAmountsComeFromTheVariantOrTheSubject) {
    const _smart_ptr_t<CSubject> subject = Subject(2, {{101, 6}, {102, 1}});
    EXPECT_EQ(subject->GetTaskAmount(99, 5), 1 + 2 + 3 + 4);
    EXPECT_EQ(subject->GetTaskAmount(99, 1), 2);
    EXPECT_EQ(subject->GetTaskAmount(101, 1), 6);
    EXPECT_EQ(subject->GetTaskAmount(102, 0), 1);
    EXPECT_EQ(subject->GetTaskAmountMax(1), 6);
    EXPECT_EQ(subject->GetTaskAmountMin(1), 1);
    EXPECT_EQ(subject->GetTaskAmountMax(3), 4);
    EXPECT_EQ(subject->GetTaskAmountMin(3), 0);

    const _smart_ptr_t<CSubject> none = Subject(2, {});
    EXPECT_EQ(none->GetTaskAmountMax(0), 1);
    EXPECT_EQ(none->GetTaskAmountMin(0), 1);
}

TEST(SubjectQueries, PrimaryMarksAndVariantRange) {
    // Each task carries two categories: one primary point per task.
    const _smart_ptr_t<CSubject> subject = Subject(2, {{105, 12}, {101, 9}, {102, 11}});
    EXPECT_EQ(subject->GetPrimaryMark(105, 1), 12);
    EXPECT_EQ(subject->GetPrimaryMark(103, 1), 0);
    EXPECT_EQ(subject->GetPrimaryMarkMax(1), 12);
    EXPECT_EQ(subject->GetPrimaryMarkMin(1), 9);
    EXPECT_EQ(subject->GetPrimaryMarkMin(-1), 10);
    EXPECT_EQ(subject->GetVariantRange(), "101-102,105");

    const _smart_ptr_t<CSubject> none = Subject(2, {});
    EXPECT_EQ(none->GetPrimaryMarkMax(1), 0);
    EXPECT_EQ(none->GetPrimaryMarkMin(1), 0);
    EXPECT_EQ(none->GetVariantRange(), "");
}

TEST(SubjectQueries, LanguageSubjectsByCode) {
    // clang-format off
    const struct { long code; int language; int oral; } cases[] = {
        {9, 1, 0}, {10, 1, 0}, {11, 1, 0}, {13, 1, 0}, {14, 1, 0},
        {29, 1, 1}, {30, 1, 1}, {31, 1, 1}, {33, 1, 1}, {34, 1, 1},
        {12, 0, 0}, {32, 0, 0}, {1, 0, 0}, {18, 0, 0},
    };
    // clang-format on
    for (const auto& row : cases) {
        CSubject subject;
        subject.SetSubjectCode(row.code);
        EXPECT_EQ(subject.IsLanguage(), row.language) << row.code;
        EXPECT_EQ(subject.IsOralLanguage(), row.oral) << row.code;
    }
}

TEST(SubjectQueries, PropertyFlagsAreSwitchedAndSummarised) {
    CSubject subject;
    subject.SetIsOral(1);
    subject.SetIsOral(1);
    ASSERT_EQ(subject.GetSubjectProperties()->Size(), 1u);
    const CSubjectProperty& oral = *subject.GetSubjectProperties()->Get(0);
    EXPECT_EQ(oral.GetPropertyType()->code, SubjectPropertyType::Oral);
    EXPECT_EQ(oral.GetPropertyCode(), 1);
    EXPECT_EQ(oral.GetPropertyValue(), "1");
    EXPECT_EQ(oral.GetComment(), "");
    subject.SetComputerized(1);
    subject.GetSubjectProperties()->AddByValue(SubjectPropertyType::Alternative, 3, "А", "");
    subject.GetSubjectProperties()->AddByValue(SubjectPropertyType::Alternative, 4, "Б", "");

    const subject_settings_t& settings = subject.GetProperties();
    EXPECT_EQ(settings.IsOral, 1);
    EXPECT_EQ(settings.IsComputerForm, 1);
    EXPECT_EQ(settings.HasExperiment, 0);
    EXPECT_EQ(settings.Alternatives, (std::map<long, CString>{{3, "А"}, {4, "Б"}}));

    subject.SetIsOral(0);
    subject.SetHasExperiment(0);
    EXPECT_EQ(subject.GetProperties().IsOral, 0);
    EXPECT_EQ(subject.GetProperties().IsComputerForm, 1);
    EXPECT_EQ(subject.GetSubjectProperties()->Size(), 3u);
}

TEST(SubjectQueries, DefaultTasksConfigurationOfSubject18) {
    Linked linked(4, Subject(18, {{101, 12}, {102, 3}}));
    CSubject& subject = *linked.subject;
    CTasksConfig* config = subject.GenerateTasksConfig();
    ASSERT_EQ(config, subject.GetTasksConfig());
    EXPECT_EQ(config->IsInitiated(), 1);
    const std::map<long, long> numbers = TaskNumbers(*config);
    // Tasks 8, 9 and 10 share exercise 8; exercises 5, 6, 10, 11 and 12 come from the default
    // text and keep what it made of them.
    ASSERT_EQ(numbers.size(), 12u);
    for (long exercise : {1, 2, 3, 4, 7, 8})
        EXPECT_EQ(numbers.at(exercise), exercise) << exercise;
    EXPECT_EQ(numbers.at(9), 11);
    EXPECT_EQ(config->GetExercises().at(8).DisplayValue, "8");
    EXPECT_EQ(config->GetExercises().at(8).Description, "описание для предмета");
    EXPECT_EQ(config->GetExercises().at(8).TaskTypeCode, 1);
    EXPECT_EQ(config->GetExercises().at(12).Criteria.size(), 8u);

    // Filled once.
    config->RemoveExercise(1);
    EXPECT_EQ(subject.GenerateTasksConfig()->ExerciseCount(), 11u);
}

TEST(SubjectQueries, DefaultTasksConfigurationByTestType) {
    // clang-format off
    const struct { long testType; long code; long variants; int initiated; unsigned exercises; } cases[] = {
        {2, 18, 1, 0, 0},   // test types up to 3 have none
        {4, 2,  1, 1, 18},  // "12|#13|...#18|", then tasks 1 to 12 of type 1 add 1 to 11
        {7, 99, 1, 1, 20},  // an unknown subject: the general text of 20
        {5, 2,  1, 1, 20},  // other test types: the general text
        {4, 2,  0, 0, 7},   // no variant: the text only, not initiated
    };
    // clang-format on
    for (const auto& row : cases) {
        _smart_ptr_t<CSubject> subject =
            row.variants ? Subject(row.code, {{101, 12}}) : Subject(row.code, {});
        Linked linked(row.testType, subject);
        CTasksConfig* config = subject->GenerateTasksConfig();
        EXPECT_EQ(config->IsInitiated(), row.initiated) << row.testType << " " << row.code;
        EXPECT_EQ(config->ExerciseCount(), row.exercises) << row.testType << " " << row.code;
    }
}

TEST(SubjectQueries, FormatStringFillsOnlyItsTextMarker) {
    EXPECT_EQ(FormatString("ab", "Файл '%s' не найден."), "Файл 'ab' не найден.");
    EXPECT_EQ(FormatString("ab", "%s и %s, 100%%"), "ab и %s, 100%");
    EXPECT_EQ(FormatString("ab", "%d %n"), "%d %n");
}

}  // namespace
}  // namespace SubjectQueriesTest
