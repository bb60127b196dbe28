// The built-ins that read and write the form being checked, write the rule's error record, check
// dates, and serve rule authors while they test their rules (consoles and message boxes, which
// here go to the log and the notifier).
#include "BuiltIns.h"
#include "CCheckType.h"
#include "CPackageMacros.h"
#include "CExam.h"
#include "CExamArray.h"
#include "CRuleError.h"
#include "CScheme.h"
#include "CSheetValue.h"
#include "CSubject.h"
#include "CTask.h"
#include "CTaskArray.h"
#include "CTestType.h"
#include "CVariant.h"
#include "CVariantArray.h"
#include "CodePage.h"
#include "Logging.h"
#include "Notifier.h"

namespace QorDat::Internal {

using MACRO::CArgument;
using MACRO::CFunction;
using MACRO::FunctionDone;

namespace {

using namespace ArgKinds;

// Viewer forms: the rule's error record.

int SetViewerText(CArgument* args, CArgument& result, MACRO::CRuleError* error) {
    if (error)
        error->SetErrorText(args[0].Text());
    result = 1;
    return FunctionDone;
}

int SetViewerParamText(CArgument* args, CArgument& result, MACRO::CRuleError* error) {
    if (error && args[0].Text() == "ErrorText")
        error->SetErrorText(args[1].Text());
    result = 1;
    return FunctionDone;
}

int SetViewerParamNumber(CArgument* args, CArgument& result, MACRO::CRuleError* error) {
    if (error && args[0].Text() == "FieldNumber")
        error->SetFieldNumber(args[1].GetInt());
    result = 1;
    return FunctionDone;
}

// Sheet forms: the form may be null, which reads as a form without fields or scheme data.

CString Trimmed(const CSheetValue* sheet, const CString& kind, long occurrence) {
    if (!sheet)
        return CString();
    CString value = sheet->GetValueByName(kind, occurrence);
    return value.Trim();
}

// The rules write into the form they check; the check hands it over for reading only.
CSheetValue* Writable(const CSheetValue* sheet) {
    return const_cast<CSheetValue*>(sheet);
}

int HasSheetField(CArgument* args, CArgument& result, const CSheetValue* sheet) {
    result = int(sheet && sheet->HasField(args[0].Text(), args[1].GetInt()));
    return FunctionDone;
}

int IsEmpty(CArgument* args, CArgument& result, const CSheetValue* sheet) {
    result = int(Trimmed(sheet, args[0].Text(), args[1].GetInt()).IsEmpty());
    return FunctionDone;
}

int SheetValue(CArgument* args, CArgument& result, const CSheetValue* sheet) {
    result = Trimmed(sheet, args[0].Text(), args[1].GetInt());
    return FunctionDone;
}

int SetSheetValue(CArgument* args, CArgument& result, const CSheetValue* sheet) {
    result = int(sheet && Writable(sheet)->SetValueByName(args[2].Text(), args[0].Text(),
                                                          args[1].GetInt()) != 0);
    return FunctionDone;
}

int SetAll(CArgument* args, CArgument& result, const CSheetValue* sheet) {
    result =
        int(sheet && Writable(sheet)->SetFieldValuesByType(args[0].Text(), args[1].Text()) != 0);
    return FunctionDone;
}

int FileName(CArgument*, CArgument& result, const CSheetValue* sheet) {
    result = sheet ? sheet->GetFileName() : CString();
    return FunctionDone;
}

int PageNumber(CArgument*, CArgument& result, const CSheetValue* sheet) {
    result = sheet ? sheet->GetPageNumber() : 0;
    return FunctionDone;
}

// Every value of the fields of one kind, in sheet order.
template <class Visit>
long ForEachOfKind(const CSheetValue* sheet, const CString& kind, Visit visit) {
    long count = 0;
    if (!sheet)
        return 0;
    for (long occurrence = 1; sheet->HasField(kind, occurrence); ++occurrence, ++count)
        visit(sheet->GetValueByName(kind, occurrence));
    return count;
}

int AllEmpty(CArgument* args, CArgument& result, const CSheetValue* sheet) {
    bool empty = true;
    const long fields = ForEachOfKind(
        sheet, args[0].Text(), [&](const CString& value) { empty = empty && value.IsEmpty(); });
    result = int(fields > 0 && empty);
    return FunctionDone;
}

int Any(CArgument* args, CArgument& result, const CSheetValue* sheet) {
    bool found = false;
    ForEachOfKind(sheet, args[0].Text(),
                  [&](const CString& value) { found = found || value == args[1].Text(); });
    result = int(found);
    return FunctionDone;
}

int Count(CArgument* args, CArgument& result, const CSheetValue* sheet) {
    int count = 0;
    ForEachOfKind(sheet, args[0].Text(),
                  [&](const CString& value) { count += value == args[1].Text() ? 1 : 0; });
    result = count;
    return FunctionDone;
}

// Leading decimal number of a date part; 0 when it has no digits.
int PartNumber(const CString& text) {
    long value = 0;
    for (int i = 0; i < text.GetLength() && CodePage::IsDigit(text[i]) && value < 100000; ++i)
        value = value * 10 + (text[i] - '0');
    return static_cast<int>(value);
}

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return month == 2 && leap ? 29 : days[month - 1];
}

// The lower-case Cyrillic letters of the date and time formats, as 1251 bytes.
constexpr char LetterG = '\xE3';   // year
constexpr char LetterM = '\xEC';   // month, or minute after an hour
constexpr char LetterD = '\xE4';   // day
constexpr char LetterCh = '\xF7';  // hour
constexpr char LetterS = '\xF1';   // second

// The text is written in the format's shape: a digit under every letter, the format's own
// character under everything else, nothing past the format's end. Without it a separator-free
// format would read the parts of a date written some other way ("31.04.2024" as yyyymmdd).
bool HasShapeOf(const CString& text, const CString& format) {
    if (text.GetLength() != format.GetLength())
        return false;
    for (int pos = 0; pos < format.GetLength(); ++pos) {
        const char f = format[pos];
        if (CodePage::IsAlpha(f) ? !CodePage::IsDigit(text[pos]) : text[pos] != f)
            return false;
    }
    return true;
}

int IsCorrectDateTime(CArgument* args, CArgument& result, const CSheetValue*) {
    result = 0;
    const CString& text = args[0].Text();
    CString format = args[1].Text();
    format.MakeLower();
    if (!HasShapeOf(text, format))
        return FunctionDone;
    enum { Year, Month, Day, Hour, Minute, Second, Fraction, SlotCount };
    int slots[SlotCount] = {-1, -1, -1, 0, 0, 0, 0};
    int current = -1;
    bool hasDate = false, hasTime = false;
    CString number;
    auto store = [&] {
        if (current >= 0)
            slots[current] = PartNumber(number);
        number.Empty();
    };
    const int last = format.GetLength() - 1;
    for (int pos = 0; pos <= last; ++pos) {
        const char f = format[pos];
        if (f == '.' || f == ':') {
            store();
        } else if (pos == last) {
            number += text[pos];
            store();
        } else if (f != ' ') {
            int slot = current;
            if (f == LetterG || f == 'y') {
                slot = Year;
                hasDate = true;
            } else if (f == LetterM || f == 'm') {
                // Minutes follow hours ("чч:мм"); anywhere else the letter is the month.
                if (current == Hour || current == Minute) {
                    slot = Minute;
                } else {
                    slot = Month;
                    hasDate = true;
                }
            } else if (f == LetterD || f == 'd') {
                slot = Day;
                hasDate = true;
            } else if (f == LetterCh || f == 'h') {
                slot = Hour;
                hasTime = true;
            } else if (f == LetterS) {
                slot = Second;
                hasTime = true;
            }
            // A part that ends without a separator ("гггг чч") is complete all the same.
            if (slot != current && !number.IsEmpty())
                store();
            current = slot;
            number += text[pos];
        }
    }
    if (!hasDate && !hasTime)
        return FunctionDone;
    bool ok = true;
    if (hasDate) {
        const int year = slots[Year], month = slots[Month], day = slots[Day];
        ok = year >= 0 && year <= 39999 && month >= 1 && month <= 12 && day >= 1 &&
             day <= DaysInMonth(year, month);
    }
    if (ok && hasTime)
        ok = slots[Hour] >= 0 && slots[Hour] <= 23 && slots[Minute] >= 0 && slots[Minute] <= 59 &&
             slots[Second] >= 0 && slots[Second] <= 59 && slots[Fraction] >= 0 &&
             slots[Fraction] <= 999;
    result = int(ok);
    return FunctionDone;
}

// Built-ins that read the form's test type, subject, variants and tasks. A form without that
// scheme data gives the empty value.

const SCHEME::CSubject* SubjectOf(const CSheetValue* sheet) {
    return sheet ? sheet->GetSubject() : nullptr;
}

const SCHEME::CTestType* TestTypeOf(const CSheetValue* sheet) {
    return sheet ? sheet->GetTestType() : nullptr;
}

int TestTypeCode(CArgument*, CArgument& result, const CSheetValue* sheet) {
    const SCHEME::CTestType* testType = TestTypeOf(sheet);
    result = testType ? int(testType->GetTestTypeCode()) : 0;
    return FunctionDone;
}

int SubjectName(CArgument*, CArgument& result, const CSheetValue* sheet) {
    const SCHEME::CSubject* subject = SubjectOf(sheet);
    result = subject ? subject->GetSubjectName() : CString();
    return FunctionDone;
}

int SubjectCode(CArgument*, CArgument& result, const CSheetValue* sheet) {
    const SCHEME::CSubject* subject = SubjectOf(sheet);
    result = subject ? int(subject->GetSubjectCode()) : 0;
    return FunctionDone;
}

char FirstChar(const CString& text) {
    return text.IsEmpty() ? '\0' : text[0];
}

int FileInformation(CArgument* args, CArgument& result, const CSheetValue* sheet) {
    const SCHEME::CTestType* testType = TestTypeOf(sheet);
    const auto macros =
        testType ? testType->GetPackageInterpreter() : _smart_ptr_t<SCHEME::CPackageMacros>();
    CString value;
    if (macros)
        macros->GetData(FirstChar(args[0].Text()), sheet->GetFileName().Mid(8), value, nullptr);
    result = value;
    return FunctionDone;
}

int NumOf(CArgument* args, CArgument& result, const CSheetValue* sheet) {
    const SCHEME::CSubject* subject = SubjectOf(sheet);
    // Types A to D are 0 to 3; anything else counts all four.
    const long type = (static_cast<unsigned char>(FirstChar(args[1].Text())) - 'A') & 0xFF;
    result = subject ? int(subject->GetTaskAmount(args[0].GetInt(), type)) : 0;
    return FunctionDone;
}

_smart_ptr_t<SCHEME::CVariant> VariantOf(const CSheetValue* sheet, long code, bool firstForMinus) {
    const SCHEME::CSubject* subject = SubjectOf(sheet);
    const auto variants = subject ? subject->GetVariants() : _smart_ptr_t<SCHEME::CVariantArray>();
    if (!variants)
        return {};
    if (firstForMinus && code == -1)
        return variants->Size() ? variants->Get(0UL) : _smart_ptr_t<SCHEME::CVariant>();
    return variants->GetByCode(code);
}

int IsCorrectVariant(CArgument* args, CArgument& result, const CSheetValue* sheet) {
    result = int(bool(VariantOf(sheet, args[0].GetInt(), false)));
    return FunctionDone;
}

_smart_ptr_t<SCHEME::CTask> FindTask(const _smart_ptr_t<SCHEME::CVariant>& variant, long number,
                                     long type) {
    const auto tasks = variant ? variant->GetTasks() : _smart_ptr_t<SCHEME::CTaskArray>();
    return tasks ? tasks->GetByNumber(number, type) : _smart_ptr_t<SCHEME::CTask>();
}

// The task of a variant (-1: the first) by its number taken as a byte and the type letter of
// the third argument; letters above the Latin ones count as negative types.
_smart_ptr_t<SCHEME::CTask> TaskByLetter(CArgument* args, const CSheetValue* sheet) {
    const long type = static_cast<signed char>(FirstChar(args[2].Text())) - 'A';
    return FindTask(VariantOf(sheet, args[0].GetInt(), true), args[1].GetInt() & 0xFF, type);
}

int NumParam(CArgument* args, CArgument& result, const CSheetValue* sheet) {
    const auto task = TaskByLetter(args, sheet);
    result = task ? int(task->GetNumberParam()) : 0;
    return FunctionDone;
}

int StrParam(CArgument* args, CArgument& result, const CSheetValue* sheet) {
    const auto task = TaskByLetter(args, sheet);
    result = task ? task->GetStringParam() : CString();
    return FunctionDone;
}

int CheckType(CArgument* args, CArgument& result, const CSheetValue* sheet) {
    const auto task = TaskByLetter(args, sheet);
    result = task ? int(task->GetCheckTypeCode()) : 0;
    return FunctionDone;
}

int TaskAlphabet(CArgument* args, CArgument& result, const CSheetValue* sheet) {
    const auto task =
        FindTask(VariantOf(sheet, args[0].GetInt(), true), args[1].GetInt() & 0xFF, 1);
    const SCHEME::CCheckType* checkType = task ? task->GetCheckType() : nullptr;
    result = checkType ? checkType->GetCheckAlphabet() : CString();
    return FunctionDone;
}

// The type index of a Latin letter A to D; -1 for anything else.
long LatinType(char letter) {
    return letter >= 'A' && letter <= 'D' ? letter - 'A' : -1;
}

constexpr char CyrillicVe = '\xC2';  // looks like the Latin B and is keyed in its place

int MainNumberByType(CArgument* args, CArgument& result, const CSheetValue* sheet) {
    const char letter = FirstChar(args[2].Text());
    const long type = letter == CyrillicVe ? 1 : LatinType(letter);
    const auto task =
        type < 0 ? _smart_ptr_t<SCHEME::CTask>()
                 : FindTask(VariantOf(sheet, args[0].GetInt(), false), args[1].GetInt(), type);
    result = task ? int(task->GetMainNumber()) : 0;
    return FunctionDone;
}

int TypeNumberByMain(CArgument* args, CArgument& result, const CSheetValue* sheet) {
    const long type = LatinType(FirstChar(args[2].Text()));
    const auto task =
        type < 0 ? _smart_ptr_t<SCHEME::CTask>()
                 : FindTask(VariantOf(sheet, args[0].GetInt(), false), args[1].GetInt(), -1);
    result = task && task->GetTaskTypeCode() == type ? int(task->GetTaskNumber()) : 0;
    return FunctionDone;
}

// Dates against the exams of the form's subject: `parts` pairs a position of the text with a
// position of the exam's date text ("yyyy-mm-dd"); the first part is `width0` characters long,
// the others two.
int ExamDate(const int (&parts)[3][2], int width0, CArgument* args, CArgument& result,
             const CSheetValue* sheet) {
    result = 0;
    const CString& text = args[0].Text();
    const SCHEME::CScheme* scheme = sheet ? sheet->GetScheme() : nullptr;
    const SCHEME::CSubject* subject = SubjectOf(sheet);
    const auto exams = scheme ? scheme->GetExams() : _smart_ptr_t<SCHEME::CExamArray>();
    if (text.GetLength() != 8 || !subject || !exams)
        return FunctionDone;
    for (unsigned long i = 0; i < exams->Size(); ++i) {
        const auto& exam = exams->Get(i);
        if (!exam || exam->GetSubjectFK() != subject->GetSubjectID())
            continue;
        const CString date = exam->GetExamDate();
        bool same = true;
        for (int k = 0; k < 3 && same; ++k) {
            const int width = k == 0 ? width0 : 2;
            same = date.GetLength() >= parts[k][1] + width &&
                   text.Mid(parts[k][0], width) == date.Mid(parts[k][1], width);
        }
        if (same) {
            result = 1;
            break;
        }
    }
    return FunctionDone;
}

// dd.mm.yy against the day, the month and the year's last two digits.
int IsCorrectDate(CArgument* args, CArgument& result, const CSheetValue* sheet) {
    static const int parts[3][2] = {{6, 2}, {3, 5}, {0, 8}};
    return ExamDate(parts, 2, args, result, sheet);
}

// yyyymmdd against the whole date.
int IsCorrectFileDate(CArgument* args, CArgument& result, const CSheetValue* sheet) {
    static const int parts[3][2] = {{0, 0}, {4, 5}, {6, 8}};
    return ExamDate(parts, 4, args, result, sheet);
}

// Tools for rule authors: a console is the log here.

void Log(const CString& text) {
    QorUtilLibrary::Logging::LogString(QorUtilLibrary::Logging::Level::Info, "QorDat", __FILE__,
                                       "MACRO::Console", __LINE__, text);
}

int CreateConsole(CArgument* args, CArgument& result, const CSheetValue*) {
    Log(args[0].Text());
    result = 1;
    return FunctionDone;
}

int LogConsole(CArgument* args, CArgument& result, const CSheetValue*) {
    Log(args[0].Text() + "\r\n");
    result = 1;
    return FunctionDone;
}

int RemoveConsole(CArgument*, CArgument& result, const CSheetValue*) {
    result = 1;
    return FunctionDone;
}

int Trace(CArgument*, CArgument&, const CSheetValue*) {
    return FunctionDone;
}

// A rule chooses only the icon of its box; the box always has one OK button and never changes
// how the station's windows behave.
UINT BoxStyle(int style) {
    const UINT icon = static_cast<UINT>(style) & MB_ICONMASK;
    const bool known = icon == MB_ICONERROR || icon == MB_ICONQUESTION || icon == MB_ICONWARNING ||
                       icon == MB_ICONINFORMATION;
    return MB_OK | (known ? icon : 0);
}

int MessageBoxInfo(CArgument* args, CArgument&, const CSheetValue*) {
    if (!args[0].Text().IsEmpty())
        AfxMessageBox(args[0].Text(), MB_OK | MB_ICONINFORMATION);
    return FunctionDone;
}

int MessageBoxStyled(CArgument* args, CArgument&, const CSheetValue*) {
    if (!args[0].Text().IsEmpty())
        AfxMessageBox(args[0].Text(), BoxStyle(args[1].GetInt()));
    return FunctionDone;
}

void Sheet(FunctionTable& table, long result, const char* name, std::vector<unsigned> args,
           MACRO::SheetCallback callback) {
    AddBuiltIn(table, result, name, std::move(args), callback);
}

void Viewer(FunctionTable& table, long result, const char* name, std::vector<unsigned> args,
            MACRO::ViewerCallback callback) {
    AddBuiltIn(table, result, name, std::move(args), callback);
}

}  // namespace

void AddFormBuiltIns(FunctionTable& table) {
    Viewer(table, B, "SetViewerText", {S}, SetViewerText);
    Viewer(table, B, "SetViewerParam", {S, S}, SetViewerParamText);
    Viewer(table, B, "SetViewerParam", {S, I}, SetViewerParamNumber);
    Sheet(table, B, "HasSheetField", {S, I}, HasSheetField);
    Sheet(table, B, "IsEmpty", {S, I}, IsEmpty);
    Sheet(table, S, "SheetValue", {S, I}, SheetValue);
    Sheet(table, B, "SetSheetValue", {S, I, S}, SetSheetValue);
    Sheet(table, B, "SetAll", {S, S}, SetAll);
    Sheet(table, I, "TestTypeCode", {}, TestTypeCode);
    Sheet(table, S, "SubjectName", {}, SubjectName);
    Sheet(table, I, "SubjectCode", {}, SubjectCode);
    Sheet(table, S, "FileName", {}, FileName);
    Sheet(table, S, "FileInformation", {S}, FileInformation);
    Sheet(table, I, "NumOf", {I, S}, NumOf);
    Sheet(table, B, "IsCorrectVariant", {I}, IsCorrectVariant);
    Sheet(table, I, "NumParam", {I, I, S}, NumParam);
    Sheet(table, S, "StrParam", {I, I, S}, StrParam);
    Sheet(table, I, "CheckType", {I, I, S}, CheckType);
    Sheet(table, S, "TaskAlphabet", {I, I}, TaskAlphabet);
    Sheet(table, B, "IsCorrectDate", {S}, IsCorrectDate);
    Sheet(table, B, "IsCorrectFileDate", {S}, IsCorrectFileDate);
    Sheet(table, B, "IsCorrectDateTime", {S, S}, IsCorrectDateTime);
    Sheet(table, I, "MainNumberByType", {I, I, S}, MainNumberByType);
    Sheet(table, I, "TypeNumberByMain", {I, I, S}, TypeNumberByMain);
    Sheet(table, B, "AllEmpty", {S}, AllEmpty);
    Sheet(table, B, "Any", {S, S}, Any);
    Sheet(table, I, "Count", {S, S}, Count);
    Sheet(table, B, "CreateConsole", {S, B}, CreateConsole);
    Sheet(table, B, "LogConsole", {S}, LogConsole);
    Sheet(table, B, "RemoveConsole", {}, RemoveConsole);
    Sheet(table, B, "Trace", {S}, Trace);
    Sheet(table, B, "MessageBox", {S}, MessageBoxInfo);
    Sheet(table, B, "MessageBox", {S, I}, MessageBoxStyled);
    Sheet(table, I, "PageNumber", {}, PageNumber);
}

}  // namespace QorDat::Internal
