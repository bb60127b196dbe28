// The consistency report of a scheme's element tree (the ".fsi" text file) and the summary of it
// that the caller gets in the error text.
#include <filesystem>
#include <string>
#include <system_error>

#include "CCategory.h"
#include "CCommentCreater.h"
#include "CExam.h"
#include "CField.h"
#include "CRule.h"
#include "CScheme.h"
#include "CSheet.h"
#include "CSheetField.h"
#include "CSheetRule.h"
#include "CSubject.h"
#include "CSubjectSheet.h"
#include "CTask.h"
#include "CTestType.h"
#include "CVariant.h"
#include "PathOnDisk.h"
#include "QorDatConstants.h"
#include "SafeSave.h"

namespace SCHEME {

namespace {

// Flag bit 1: the summary keeps only faults and the lines of the elements above them.
constexpr unsigned long FaultsOnly = 1;
// Flag bit 2: a wrong test type reference of a subject sheet, or a wrong task reference of a
// category, is set to its parent's ID and marked " [c]" instead of " [x]".
constexpr unsigned long CorrectParents = 2;

// Puts position into a format with exactly one %d.
CString Label(const char* format, long position) {
    CString text;
    text.Format(format, static_cast<int>(position));
    return text;
}

/// The report as it is written, and the summary beside it. With the faults-only flag the lines
/// of the subject tree enter the summary through the counters: T per test type, S per subject,
/// V per variant, K per task, each counting the faults met below its element so far.
class Report {
public:
    Report(const CScheme& scheme, unsigned long flags)
        : m_scheme(scheme),
          m_faultsOnly((flags & FaultsOnly) != 0),
          m_correct((flags & CorrectParents) != 0) {}

    void Write();

    const std::string& Text() const { return m_text; }
    const CString& Summary() const { return m_summary; }
    long Faults() const { return m_faults; }

private:
    // Lines end in "\n" here; TestScheme turns them into CR-LF only when the file is saved.
    void ToFile(const CString& line) { m_text.append(line.GetString(), size_t(line.GetLength())); }
    void ToSummary(const CString& line) { m_summary += line; }
    void ToBoth(const CString& line) {
        ToFile(line);
        ToSummary(line);
    }
    /// A line of the subject tree: always in the summary without the faults-only flag.
    void TreeLine(const CString& line) {
        ToFile(line);
        if (!m_faultsOnly)
            ToSummary(line);
    }
    /// The line of an enclosing element, when its counter has not yet let it in.
    void Context(long& counter, const CString& line) {
        if (counter == 0) {
            counter = 1;
            ToSummary(line);
        }
    }
    /// " [x]" when the reference differs from the parent's ID.
    static const char* Mark(long reference, long parent) {
        return reference != parent ? " [x]" : "";
    }

    void Exams();
    void TestTypes();
    void TestType(CTestType& testType);
    void SubjectTail(CSubject& subject, long testTypeID);
    void Variant(CVariant& variant);
    void Task(CTask& task);
    void Sheets();
    /// After a subject line or a missing subject has counted.
    void SubjectMet(const CString* subjectLine, const CString& missingLine);

    const CScheme& m_scheme;
    const bool m_faultsOnly;
    const bool m_correct;
    std::string m_text;
    CString m_summary;
    long m_faults = 0;
    // Fault counters of the current test type, subject, variant and task; each restarts when a new
    // element of its level starts, and a counter set to 1 by Context also means its element's line
    // is already in the summary.
    long m_t = 0, m_s = 0, m_v = 0, m_k = 0;
    // The line of the current element on each level, kept so it can be put into the summary later,
    // when a fault turns up below it.
    CString m_testTypeLine, m_subjectLine, m_variantLine, m_taskLine;
};

// Writes the whole report in a fixed order: header line, exams, test types with their subject
// trees, then the sheet dictionary. The header line goes to the file only.
void Report::Write() {
    const CSchemeHeader& header = *m_scheme.GetHeader();
    // Both texts share the header's buffer: each is copied before the other is asked for.
    const CString version = header.GetShortSchemeVersion();
    const CString created = header.GetCreationDateString();
    CString line;
    line.Format("Версия %s от %s. Тип схемы: %d, библиотека: %d\n", version.GetString(),
                created.GetString(), static_cast<int>(header.GetSchemeTypeCode()),
                static_cast<int>(QorDat::SchemeLibraryVersion));
    ToFile(line);
    Exams();
    TestTypes();
    Sheets();
}

// Exams are listed in the file only; a missing exam is the one exam line that also reaches the
// summary, and it adds no fault. An exam without a test type shows -1 as its code.
void Report::Exams() {
    long position = 0;
    for (const auto& exam : *m_scheme.GetExams()) {
        CString line = Label("    Экзамен #%d", position++);
        if (!exam) {
            ToBoth(line + " не задан!\n");
            continue;
        }
        const int testTypeCode =
            exam->GetTestType() ? static_cast<int>(exam->GetTestType()->GetTestTypeCode()) : -1;
        line.AppendFormat("\n        ID: %d, [%s] вид тестирования: %d\n",
                          static_cast<int>(exam->GetExamID()), exam->GetExamDate().GetString(),
                          testTypeCode);
        if (const CSubject* subject = exam->GetSubject())
            line.AppendFormat("        Предмет: %02d - %s (вид тестирования: %d)\n",
                              static_cast<int>(subject->GetSubjectCode()),
                              subject->GetSubjectName().GetString(), testTypeCode);
        else
            line += " отсутствует предмет";
        ToFile(line);
    }
}

// A missing test type is a fault and goes to both texts. For each present one m_t starts at 0 and
// its line is kept for the subject tree below.
void Report::TestTypes() {
    long position = 0;
    for (const auto& testType : *m_scheme.GetTestTypes()) {
        const CString label = Label("Вид тестирования #%d", position++);
        if (!testType) {
            ToBoth(label + " не задан!\n");
            ++m_faults;
            continue;
        }
        m_t = 0;
        m_testTypeLine.Format("%s [%d] '%s'\n", label.GetString(),
                              static_cast<int>(testType->GetTestTypeID()),
                              testType->GetTestTypeName().GetString());
        TreeLine(m_testTypeLine);
        TestType(*testType);
    }
}

// Without the faults-only flag this just adds the subject's line, or the missing-subject line.
// With it, the test type's line is added when m_t is exactly 1, a missing subject is always added,
// a present one only once m_t is at least 1, and any m_t above 0 raises m_faults to at least 1.
// Since m_t restarts only per test type, after its first counted fault every later subject line of
// that test type also enters the summary. Example: a first subject that is missing sets m_t to 1,
// so the test type line and the missing line go in and m_faults becomes 1.
void Report::SubjectMet(const CString* subjectLine, const CString& missingLine) {
    if (!m_faultsOnly) {
        ToSummary(subjectLine ? *subjectLine : missingLine);
        return;
    }
    if (m_t == 1)
        ToSummary(m_testTypeLine);
    if (!subjectLine)
        ToSummary(missingLine);
    else if (m_t >= 1)
        ToSummary(*subjectLine);
    if (m_t > 0 && m_faults < 1)
        m_faults = 1;
}

// Walks the test type's subjects. A missing subjects array is a fault. A missing subject, and a
// subject whose test type reference differs from this test type's ID, each add 1 to m_t before
// SubjectMet runs.
void Report::TestType(CTestType& testType) {
    const auto subjects = testType.GetSubjects();
    if (!subjects) {
        ToBoth("    Массив предметов не задан!\n");
        ++m_faults;
        return;
    }
    long position = 0;
    for (const auto& subject : *subjects) {
        const CString label = Label("    Предмет #%d", position++);
        m_s = 0;
        if (!subject) {
            const CString line = label + " не задан!\n";
            ToFile(line);
            ++m_t;
            SubjectMet(nullptr, line);
            continue;
        }
        const bool marked = subject->GetTestTypeFK() != testType.GetTestTypeID();
        m_subjectLine.Format("%s [%d] '%s' тестирование {%d} %s\n", label.GetString(),
                             static_cast<int>(subject->GetSubjectID()),
                             subject->GetSubjectName().GetString(),
                             static_cast<int>(subject->GetTestTypeFK()), marked ? "[x]" : "");
        ToFile(m_subjectLine);
        if (marked)
            ++m_t;
        SubjectMet(&m_subjectLine, CString());
        SubjectTail(*subject, testType.GetTestTypeID());
    }
}

// Lists the subject's sheets, then its variants. Sheet and variant reference faults are added to
// m_t, the test type's counter, not to m_s. A missing sheets array or sheet, and a missing
// variants array, go to both texts without being counted.
void Report::SubjectTail(CSubject& subject, long testTypeID) {
    const long subjectID = subject.GetSubjectID();
    if (const auto sheets = subject.GetSheets(); !sheets) {
        ToBoth("Массив бланков пуст!\n");
    } else {
        long position = 0;
        for (const auto& sheet : *sheets) {
            const CString label = Label("        Бланк #%d", position++);
            if (!sheet) {
                ToBoth(label + " не задан!\n");
                continue;
            }
            const char* testTypeMark = Mark(sheet->GetTestTypeFK(), testTypeID);
            // With the correcting flag the sheet's test type reference is rewritten here; the mark
            // then reads " [c]", which is still non-empty and so still counted below.
            if (*testTypeMark && m_correct) {
                sheet->SetTestTypeFK(testTypeID);
                testTypeMark = " [c]";
            }
            // The subject reference is only marked, never corrected.
            const char* subjectMark = Mark(sheet->GetSubjectFK(), subjectID);
            const char* sheetMark =
                m_scheme.GetSheets()->GetByID(sheet->GetSheetFK()) ? "" : " [x]";
            CString line;
            line.Format("%s [%d] код %d тест: {%d}%s предмет: {%d}%s бланк {%d}%s\n",
                        label.GetString(), static_cast<int>(sheet->GetSubjectSheetID()),
                        static_cast<int>(sheet->GetSheetCode()),
                        static_cast<int>(sheet->GetTestTypeFK()), testTypeMark,
                        static_cast<int>(sheet->GetSubjectFK()), subjectMark,
                        static_cast<int>(sheet->GetSheetFK()), sheetMark);
            ToFile(line);
            // The sheet reference is a dictionary look-up, not a fault of the tree.
            m_t += (*testTypeMark ? 1 : 0) + (*subjectMark ? 1 : 0);
        }
    }
    const auto variants = subject.GetVariants();
    if (!variants) {
        ToBoth("        Массив вариантов не задан\n");
        return;
    }
    long position = 0;
    for (const auto& variant : *variants) {
        const CString label = Label("        Вариант #%d", position++);
        // A missing variant is the one fault of this subject counted in m_s.
        if (!variant) {
            ToBoth(label + " не задан!\n");
            ++m_s;
            continue;
        }
        m_v = 0;
        const char* mark = Mark(variant->GetSubjectFK(), subjectID);
        m_variantLine.Format(
            "%s [%d] код %d заданий A: %d B: %d C: %d D: %d всего: %d предмет {%d}%s\n",
            label.GetString(), static_cast<int>(variant->GetVariantID()),
            static_cast<int>(variant->GetVariantCode()),
            static_cast<int>(variant->GetTaskAmountA()),
            static_cast<int>(variant->GetTaskAmountB()),
            static_cast<int>(variant->GetTaskAmountC()),
            static_cast<int>(variant->GetTaskAmountD()),
            static_cast<int>(variant->GetTaskAmount(-1)), static_cast<int>(variant->GetSubjectFK()),
            mark);
        TreeLine(m_variantLine);
        // In faults-only mode a variant whose subject reference is wrong adds to m_t. Once m_s is
        // above 0, the test type line is put in if m_t was still 0; at m_s equal to 1 the subject
        // and variant lines go in, above 1 only the variant line.
        if (m_faultsOnly) {
            if (*mark)
                ++m_t;
            if (m_s > 0)
                Context(m_t, m_testTypeLine);
            if (m_s == 1) {
                ToSummary(m_subjectLine);
                ToSummary(m_variantLine);
            } else if (m_s > 1) {
                ToSummary(m_variantLine);
            }
        }
        Variant(*variant);
    }
}

// Lists the variant's tasks. A missing tasks array reaches the summary only without the
// faults-only flag; a missing task goes to both texts; neither is counted.
void Report::Variant(CVariant& variant) {
    const auto tasks = variant.GetTasks();
    if (!tasks) {
        const CString line = "            Массив заданий не задан\n";
        ToFile(line);
        if (!m_faultsOnly)
            ToSummary(line);
        return;
    }
    long position = 0;
    for (const auto& task : *tasks) {
        const CString label = Label("            Задание #%d", position++);
        if (!task) {
            ToBoth(label + " не задано!\n");
            continue;
        }
        m_k = 0;
        // The task's variant reference is only marked, never corrected.
        const char* mark = Mark(task->GetVariantFK(), variant.GetVariantID());
        m_taskLine.Format(
            "%s [%d] тип %d номер %d число: %d строка: '%s' якорь: %d вариант {%d}%s\n",
            label.GetString(), static_cast<int>(task->GetTaskID()),
            static_cast<int>(task->GetTaskTypeCode()), static_cast<int>(task->GetTaskNumber()),
            static_cast<int>(task->GetNumberParam()), task->GetStringParam().GetString(),
            static_cast<int>(task->GetAnchorNumber()), static_cast<int>(task->GetVariantFK()),
            mark);
        TreeLine(m_taskLine);
        // In faults-only mode a wrong variant reference adds to m_v. From then on the test type
        // and subject lines are put in if not yet there, the variant line at the first such fault
        // (m_v equal to 1), and the task line whenever m_s is at least 1.
        if (m_faultsOnly) {
            if (*mark)
                ++m_v;
            if (m_v > 0) {
                Context(m_t, m_testTypeLine);
                Context(m_s, m_subjectLine);
                if (m_v == 1)
                    ToSummary(m_variantLine);
            }
            if (m_s >= 1)
                ToSummary(m_taskLine);
        }
        Task(*task);
    }
}

// Lists the task's categories; m_k counts their faults. A missing categories array or category
// goes to both texts uncounted.
void Report::Task(CTask& task) {
    const auto categories = task.GetCategories();
    if (!categories) {
        ToBoth("                Массив категорий не задан!\n");
        return;
    }
    long position = 0;
    for (const auto& category : *categories) {
        const CString label = Label("                Категория #%d", position++);
        if (!category) {
            ToBoth(label + " не задана!\n");
            continue;
        }
        const char* mark = Mark(category->GetTaskFK(), task.GetTaskID());
        // With the correcting flag the category's task reference is set to the task's ID and
        // marked " [c]"; the non-empty mark still counts into m_k.
        if (*mark && m_correct) {
            category->SetTaskFK(task.GetTaskID());
            mark = " [c]";
        }
        CString line;
        line.Format("%s [%d] значение '%s' исключение '%s' задание: {%d}%s\n", label.GetString(),
                    static_cast<int>(category->GetCategoryID()),
                    category->GetCategoryValue().GetString(),
                    category->GetExceptionValue().GetString(),
                    static_cast<int>(category->GetTaskFK()), mark);
        TreeLine(line);
        if (!m_faultsOnly)
            continue;
        if (*mark)
            ++m_k;
        // After the first faulty category every later category of the same task enters the
        // summary, faulty or not, because m_k stays above 0 until the next task. Example: task 5
        // whose first category refers to task 7 gets " [x]", m_k becomes 1, the test type, subject
        // and variant lines go in where their counters were 0, then the task line and the category
        // line.
        if (m_k > 0) {
            Context(m_t, m_testTypeLine);
            Context(m_s, m_subjectLine);
            Context(m_v, m_variantLine);
            if (m_k == 1)
                ToSummary(m_taskLine);
            ToSummary(line);
        }
    }
}

// The sheet dictionary with its placed fields and rules goes to the file only and adds no fault. A
// placed field or rule whose reference is not found among the scheme's fields or rules gets " [x]"
// and an empty name.
void Report::Sheets() {
    long position = 0;
    for (const auto& sheet : *m_scheme.GetSheets()) {
        const CString label = Label("Бланк #%d", position++);
        if (!sheet) {
            ToFile(label + " не задан!\n");
            continue;
        }
        CString line;
        line.Format("%s [%d] '%s'\n", label.GetString(), static_cast<int>(sheet->GetSheetID()),
                    sheet->GetSheetName().GetString());
        ToFile(line);
        const long sheetID = sheet->GetSheetID();
        if (const auto fields = sheet->GetFields(); !fields) {
            ToFile("    Массив полей не задан!\n");
        } else {
            long number = 0;
            for (const auto& placed : *fields) {
                const CString fieldLabel = Label("    Поле бланка #%d", number++);
                if (!placed) {
                    ToFile(fieldLabel + " не задано!\n");
                    continue;
                }
                const auto field = m_scheme.GetFields()->GetByID(placed->GetFieldFK());
                CString fieldText;
                if (field)
                    fieldText.Format("%s длина %d", field->GetFieldName().GetString(),
                                     static_cast<int>(field->GetMaxTextLength()));
                line.Format(
                    "%s [%d] №%d '%s' Бланк {%d}%s поле: %d '%s'%s\n", fieldLabel.GetString(),
                    static_cast<int>(placed->GetSheetFieldID()),
                    static_cast<int>(placed->GetFieldNumber()), placed->GetFieldName().GetString(),
                    static_cast<int>(placed->GetSheetFK()), Mark(placed->GetSheetFK(), sheetID),
                    static_cast<int>(placed->GetFieldFK()), fieldText.GetString(),
                    field ? "" : " [x]");
                ToFile(line);
            }
        }
        const auto rules = sheet->GetRules();
        if (!rules) {
            ToFile("    Массив правил не задан!\n");
            continue;
        }
        long number = 0;
        for (const auto& placed : *rules) {
            const CString ruleLabel = Label("    Правило #%d", number++);
            if (!placed) {
                ToFile(ruleLabel + " не задано!\n");
                continue;
            }
            const auto rule = m_scheme.GetRules()->GetByID(placed->GetRuleFK());
            line.Format("%s [%d] №%d '%s' Бланк {%d}%s правило %d '%s'%s\n", ruleLabel.GetString(),
                        static_cast<int>(placed->GetSheetRuleID()),
                        static_cast<int>(placed->GetRuleNumber()),
                        placed->GetRuleName().GetString(), static_cast<int>(placed->GetSheetFK()),
                        Mark(placed->GetSheetFK(), sheetID), static_cast<int>(placed->GetRuleFK()),
                        rule ? rule->GetRuleName().GetString() : "", rule ? "" : " [x]");
            ToFile(line);
        }
    }
}

/// The report file: `path` with ".fsi" in place of its last four characters.
CString ReportPath(const CString& path) {
    if (path.IsEmpty())
        return "sheme.fsi";
    // Example: "a.scm" (5 characters) keeps "a" and gives "a.fsi"; a path of 4 or fewer characters
    // keeps nothing and gives ".fsi". The last four are dropped whether or not they form an
    // extension, so "report" gives "re.fsi".
    return path.Left(path.GetLength() > 4 ? path.GetLength() - 4 : 0) + ".fsi";
}

/// 1 when both paths name one file (the same text, or one file on disk).
int SameFile(const CString& first, const CString& second) {
    const std::filesystem::path a = Platform::ToDiskPath(first.GetString());
    const std::filesystem::path b = Platform::ToDiskPath(second.GetString());
    if (a.lexically_normal() == b.lexically_normal())
        return 1;
    std::error_code failed;
    // When either path cannot be checked on disk, as with a report not yet written, equivalent
    // fails into the error code and the paths count as different.
    return std::filesystem::equivalent(a, b, failed) ? 1 : 0;
}

/// Text files are written as the station always wrote them: CR-LF line ends.
std::string WithCrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    // Each "\n" gets a "\r" put before it, so "a\nb" becomes "a\r\nb"; a "\r" already standing
    // there is not looked at. The reserve allows one extra character per 16, e.g. 170 for 160.
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

}  // namespace

// Writes the consistency report of the scheme's tree beside path and returns 1 only when the
// report counted no fault. The summary is handed to the caller through the error text on success
// as well as on a fault. An empty path writes the fixed default name and skips the overwrite
// check.
int CScheme::TestScheme(CString path, unsigned long flags, CString* error) {
    CCommentCreater comment(error, "CScheme::TestScheme");
    const CString reportPath = ReportPath(path);
    // A scheme file may carry the report's extension itself: it is never written over.
    if (!path.IsEmpty() && SameFile(reportPath, path)) {
        CString text;
        text.Format("Отчёт о проверке схемы не может быть записан поверх файла схемы '%s'.",
                    path.GetString());
        comment.CreateComment(text, 0);
        return 0;
    }
    // InitPointers runs before the walk that reads the elements through the scheme's arrays.
    InitPointers(error);
    Report report(*this, flags);
    report.Write();
    CString saveError;
    // The file is saved before the summary is handed over, so a failed save gives only the save
    // error.
    if (!Platform::SaveFileAtomically(reportPath, WithCrLf(report.Text()), &saveError)) {
        comment.CreateComment(saveError, 0);
        return 0;
    }
    comment.CreateComment(report.Summary(), 0);
    return report.Faults() == 0 ? 1 : 0;
}

}  // namespace SCHEME
