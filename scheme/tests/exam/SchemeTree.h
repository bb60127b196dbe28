#pragma once

// A small scheme body built in code: the check types its tasks use, one test type with two
// subjects (variants with tasks, a subject sheet, marks, and from generation 6 properties, a
// tasks configuration and a task group) and an exam of each subject, held by a scheme that hands
// out its arrays as the real one does. Also a guard that sets the current header's generation and
// the text a failing reader leaves.
#include <memory>

#include "CCheckTypeArray.h"
#include "CExamArray.h"
#include "ArchiveBytes.h"
#include "CSchemeException.h"
#include "CSheetArray.h"
#include "CTestTypeArray.h"
#include "CurrentSchemeHeader.h"
#include "TaskFixtures.h"

namespace SchemeTree {

/// The check type of the tasks of type 0; the next code is that of type 1.
constexpr long kCheckType = 923100;
constexpr long kSheet = 923177;
constexpr long kTestType = 92310;
constexpr long kLiterature = 92311;   // subject code 18
constexpr long kMathematics = 92312;  // subject code 2

/// The current header has generation `generation` while the guard lives.
class GenerationGuard {
public:
    explicit GenerationGuard(long generation) : m_saved(SCHEME::CurrentSchemeHeader) {
        auto header = std::make_shared<SCHEME::CSchemeHeader>();
        header->SetGeneration(generation);
        SCHEME::CurrentSchemeHeader = header;
    }
    ~GenerationGuard() { SCHEME::CurrentSchemeHeader = m_saved; }
    GenerationGuard(const GenerationGuard&) = delete;
    GenerationGuard& operator=(const GenerationGuard&) = delete;

private:
    std::shared_ptr<SCHEME::CSchemeHeader> m_saved;
};

/// Runs `read` on the bytes; the full text of the scheme exception that left it, or empty.
template <class Reader>
CString SchemeFailure(const std::string& bytes, Reader read) {
    CString text;
    ArchiveBytes::Read(bytes, [&](CArchive& archive) {
        try {
            read(archive);
        } catch (SCHEME::CSchemeException* e) {
            text = e->GetFullMessage();
            e->Delete();
        }
    });
    return text;
}

/// A scheme as far as linking the subject tree and the exams asks one.
class Scheme {
public:
    _smart_ptr_t<SCHEME::CTestTypeArray> GetTestTypes() const { return m_testTypes; }
    _smart_ptr_t<SCHEME::CCheckTypeArray> GetCheckTypes() const { return m_checkTypes; }
    _smart_ptr_t<SCHEME::CSheetArray> GetSheets() const { return m_sheets; }
    _smart_ptr_t<SCHEME::CExamArray> GetExams() const { return m_exams; }

private:
    _smart_ptr_t<SCHEME::CTestTypeArray> m_testTypes{new SCHEME::CTestTypeArray};
    _smart_ptr_t<SCHEME::CCheckTypeArray> m_checkTypes{new SCHEME::CCheckTypeArray};
    _smart_ptr_t<SCHEME::CSheetArray> m_sheets{new SCHEME::CSheetArray};
    _smart_ptr_t<SCHEME::CExamArray> m_exams{new SCHEME::CExamArray};
};

/// A task with two answer categories (primary mark 1).
inline _smart_ptr_t<SCHEME::CTask> Task(long id, long variant, long type, long number) {
    _smart_ptr_t<SCHEME::CTask> task(new SCHEME::CTask);
    task->SetTaskID(id);
    task->SetVariantFK(variant);
    task->SetMainNumber(type * 100 + number);
    task->SetTaskTypeCode(type);
    task->SetTaskNumber(number);
    task->SetCheckTypeCode(kCheckType + type);
    task->GetCategories()->Add(TaskFixtures::MakeCategory(id * 10, id, 0, "0"));
    task->GetCategories()->Add(TaskFixtures::MakeCategory(id * 10 + 1, id, 1, "1"));
    return task;
}

/// A variant of the subject with `typeB` tasks of type 1 numbered from 1 and one task of type 0.
inline _smart_ptr_t<SCHEME::CVariant> Variant(long id, const SCHEME::CSubject& subject, long code,
                                              long typeB) {
    _smart_ptr_t<SCHEME::CVariant> variant(new SCHEME::CVariant);
    variant->SetVariantID(id);
    variant->SetTestTypeFK(subject.GetTestTypeFK());
    variant->SetSubjectFK(subject.GetSubjectID());
    variant->SetVariantCode(code);
    variant->SetTaskAmountA(1);
    variant->SetTaskAmountB(typeB);
    variant->GetTasks()->Add(Task(id * 100, id, 0, 1));
    for (long number = 1; number <= typeB; ++number)
        variant->GetTasks()->Add(Task(id * 100 + number, id, 1, number));
    return variant;
}

inline _smart_ptr_t<SCHEME::CSubject> Subject(long id, long code, const char* name, long variants) {
    _smart_ptr_t<SCHEME::CSubject> subject(new SCHEME::CSubject);
    subject->SetSubjectID(id);
    subject->SetTestTypeFK(kTestType);
    subject->SetSubjectCode(code);
    subject->SetSubjectName(name);
    subject->SetShortName(CString(name).Left(3));
    subject->SetDativeName(CString(name) + "е");
    subject->SetTaskAmountA(1);
    subject->SetTaskAmountB(12);
    subject->SetDescription("описание");
    for (long i = 0; i < variants; ++i)
        subject->GetVariants()->Add(Variant(id * 10 + i, *subject, 101 + i, 12 - 2 * i));

    _smart_ptr_t<SCHEME::CSubjectSheet> sheet(new SCHEME::CSubjectSheet);
    sheet->SetSubjectSheetID(id * 10);
    sheet->SetTestTypeFK(kTestType);
    sheet->SetSubjectFK(id);
    sheet->SetSheetFK(kSheet);
    sheet->SetSheetCode(1);
    sheet->SetSheetName("Бланк ответов №1");
    subject->GetSheets()->Add(sheet);

    _smart_ptr_t<SCHEME::CMarkBorder> border(new SCHEME::CMarkBorder);
    border->SetMarkBorderID(id * 10);
    border->SetTestTypeFK(kTestType);
    border->SetSubjectFK(id);
    border->SetMark5(3);
    border->SetLowBorder(7);
    subject->GetBorders()->Add(border);

    _smart_ptr_t<SCHEME::CRangingData> ranging(new SCHEME::CRangingData);
    ranging->SetRangingDataID(id * 10);
    ranging->SetTestTypeFK(kTestType);
    ranging->SetSubjectFK(id);
    ranging->SetMark100(40);
    ranging->SetRating(2.5);
    subject->GetRangings()->Add(ranging);

    subject->SetIsOral(1);
    CString config = "1|#2|К1#2|К2";
    subject->GetTasksConfig()->FromString(config);
    // A configuration is stored under its subject's ID.
    subject->GetTasksConfig()->InitPointers(subject.get());
    return subject;
}

inline _smart_ptr_t<SCHEME::CExam> Exam(long id, long subject, const char* date,
                                        const char* ranges) {
    _smart_ptr_t<SCHEME::CExam> exam(new SCHEME::CExam);
    exam->SetExamID(id);
    exam->SetTestTypeFK(kTestType);
    exam->SetSubjectFK(subject);
    exam->SetWaveCode(2);
    exam->SetExamDate(date);
    exam->SetExamType(1);
    long technology = 1;
    for (const char* range : {ranges, "101"}) {
        _smart_ptr_t<SCHEME::CExamVariant> variant(new SCHEME::CExamVariant);
        variant->SetExamFK(id);
        variant->SetTechnologyCode(technology);
        EXPECT_EQ(variant->SetVariantCodes(CString(range)), 1) << range;
        exam->GetVariants()->Add(variant);
        technology = 9;
    }
    return exam;
}

/// The check types and the form layout the tree links to.
inline Scheme Base() {
    Scheme scheme;
    for (long type : {0, 1})
        scheme.GetCheckTypes()->Add(SCHEME::CCheckType::Create(
            TaskFixtures::MakeCheckType(kCheckType + type, type, "", "")));
    SCHEME::SHEET sheet;
    sheet.SheetID = kSheet;
    sheet.SheetName = "Бланк";
    scheme.GetSheets()->Add(SCHEME::CSheet::Create(sheet));
    return scheme;
}

/// Test type 4 with the subjects of codes 18 and 2, and an exam of each.
inline Scheme Build() {
    Scheme scheme = Base();

    SCHEME::TESTTYPE record;
    record.TestTypeID = kTestType;
    record.TestTypeCode = 4;
    record.TestTypeName = "ЕГЭ";
    record.ReplaceMacros = "-?3";
    record.PackageMacros = "[SSS]-[EE]-{I}";
    record.Description = "вид";
    _smart_ptr_t<SCHEME::CTestType> testType = SCHEME::CTestType::Create(record);
    testType->GetSubjects()->Add(Subject(kLiterature, 18, "Литература", 2));
    testType->GetSubjects()->Add(Subject(kMathematics, 2, "Математика", 1));
    scheme.GetTestTypes()->Add(testType);

    scheme.GetExams()->Add(Exam(92321, kMathematics, "2026-06-05", "101"));
    scheme.GetExams()->Add(Exam(92320, kLiterature, "2026-06-01", "101-102"));
    return scheme;
}

}  // namespace SchemeTree
