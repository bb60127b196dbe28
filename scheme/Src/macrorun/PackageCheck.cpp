// The check of a package: every form's sheet rules run over the form, one error record per
// failed form, and the package condition that says how the check went. Also the package-wide
// comparisons hosts use to find empty or repeated values.
#include <cstdlib>
#include <stdexcept>

#include "CCommentCreater.h"
#include "CGuid.h"
#include "CMacroTree.h"
#include "CRule.h"
#include "CRuleError.h"
#include "CSheet.h"
#include "CSheetRule.h"
#include "CSheetRuleArray.h"
#include "CSheetValue.h"
#include "CSheetValueArray.h"
#include "CSheetValueError.h"
#include "CViewerData.h"
#include "Notifier.h"
#include "ProgressMessages.h"
#include "UtilText.h"

namespace {

// Package conditions passed to SetCondition. DoCheck starts at Checking and moves to Failed or
// Checked.
constexpr long Checking = 12;
constexpr long Failed = 13;
constexpr long Checked = 19;

void SendText(HWND progress, const CString& text) {
    // SendMessage waits until the window has handled the message, so passing the address of the
    // caller's string is enough.
    SendMessage(progress, WM_PROGRESS_TEXT, 0, reinterpret_cast<LPARAM>(&text));
}

void SendStep(HWND progress, const char* format, long step, long count) {
    if (!progress)
        return;
    CString text;
    text.Format(format, int(step), int(count));
    SendText(progress, text);
    // The step goes in LPARAM with WPARAM -1, the reverse of the range message in DoCheck, which
    // sends the form count with LPARAM -1.
    SendMessage(progress, WM_PROGRESS_RANGE, WPARAM(-1), LPARAM(step));
}

// The value of a database field; a code the table of database fields lacks reads as no value.
CString ValueByCode(const CSheetValue& form, long code, long occurrence) {
    // Only std::out_of_range becomes an empty value; any other exception reaches the caller.
    try {
        return form.GetValueByDatabaseFieldCode(code, occurrence);
    } catch (const std::out_of_range&) {
        return CString();
    }
}

// Whether the form carries the image number `expected` (database field code 1).
bool HasImageNumber(const CSheetValue& form, long expected) {
    CString value = ValueByCode(form, 1, 1);
    // value is a copy because Trim changes it in place. A stored " 3 " trims to "3", which matches
    // an expected 3.
    return UTIL::IsNumber(value) && std::atol(value.Trim().GetString()) == expected;
}

}  // namespace

namespace {

// Visits the forms that are not blank, in order, telling the progress window each step; a visit
// that answers false ends the walk. False when a visit ended it.
template <class Visit>
bool VisitForms(const CSheetValueArray& forms, HWND progress, const char* step, Visit visit) {
    const long count = static_cast<long>(forms.Size());
    // i is the 1-based position among all forms, blank ones included. With a blank first form, the
    // second form is reported and visited as step 2.
    for (long i = 1; i <= count; ++i) {
        const CSheetValue& form = *forms.Get(static_cast<unsigned long>(i - 1));
        if (form.GetIsBlank())
            continue;
        SendStep(progress, step, i, count);
        if (!visit(form, i))
            return false;
    }
    return true;
}

}  // namespace

// With no error list, the walk stops at the first failing form. With a list, numbering is checked
// first, and then every form runs so that each failure leaves a record. The last three arguments
// are unused.
int CSheetValueArray::DoCheck(int& ok, CViewerData* errors, HWND progress, CString* error,
                              CCrossSheetValue*, CString*, CString*) {
    CCommentCreater comment(error, "CSheetValueArray::DoCheck");
    ok = 0;
    SetCondition(Checking);
    if (progress) {
        const CString title = "Проверка бланков...";
        SendMessage(progress, WM_PROGRESS_TITLE, 0, reinterpret_cast<LPARAM>(&title));
        SendMessage(progress, WM_PROGRESS_RANGE, WPARAM(Size()), LPARAM(-1));
    }
    const char* const checking = "Проверяется %d из %d...";
    bool runs = true;
    if (!errors) {
        // Nothing failed until a form says so, also when every form is blank.
        ok = 1;
        VisitForms(*this, progress, checking, [&](const CSheetValue& form, long) {
            runs = form.DoCheck(ok, nullptr, error) != 0;
            return runs && ok;
        });
        // A form whose rules ran but failed ends the walk with ok 0 and still returns 1, leaving
        // the condition at Checking. Only a form whose rules could not run sets Failed.
        if (runs)
            return 1;
        SetCondition(Failed);
        comment.CreateComment("Ошибка проверки бланка.", 1);
        return 0;
    }
    // Form i must carry image number i. The result of this walk is ignored, so after the message
    // the checking goes on.
    VisitForms(*this, progress, "Проверка нумерации %d из %d...",
               [&](const CSheetValue& form, long i) {
                   if (HasImageNumber(form, i))
                       return true;
                   AfxMessageBox(
                       "В пакете нарушена нумерация изображений.\nПроверьте "
                       "отсутствие красных и желтых флажков в программе Lectivo.",
                       MB_OK | MB_ICONINFORMATION);
                   return false;
               });
    // The list is cleared only after the numbering walk, so it holds just this check's records.
    errors->DeleteAll();
    ok = 1;
    VisitForms(*this, progress, checking, [&](const CSheetValue& form, long) {
        int formOk = 0;
        runs = form.DoCheck(formOk, errors, error) != 0;
        if (runs && !formOk) {
            ok = 0;
            SetCondition(Failed);
        }
        return runs;
    });
    if (!runs) {
        comment.CreateComment("Ошибка проверки бланка.", 1);
        return 0;
    }
    if (GetCondition() == Checking)
        SetCondition(Checked);
    return 1;
}

int CSheetValue::DoCheck(int& ok, CViewerData* errors, CString* error) const {
    CCommentCreater comment(error, "CSheetValue::DoCheck");
    ok = 0;
    if (!errors)
        return _DoCheck(ok, nullptr, error);
    // The record goes to errors only when the rules ran and the form failed; otherwise it is
    // deleted here.
    auto* record = new CSheetValueError;
    record->SetSheetValue(this);
    if (!_DoCheck(ok, record, error)) {
        delete record;
        return 0;
    }
    if (ok)
        delete record;
    else
        errors->Add(record);
    return 1;
}

// A form with no sheet or rule list passes with ok 1. A rule with no interpreter, or whose run
// fails, makes the whole check return 0.
int CSheetValue::_DoCheck(int& ok, CSheetValueError* record, CString* error) const {
    CCommentCreater comment(error, "CSheetValue::DoCheck");
    ok = 1;
    const SCHEME::CSheet* sheet = GetSheet();
    const auto rules = sheet ? sheet->GetRules() : _smart_ptr_t<SCHEME::CSheetRuleArray>();
    if (!rules)
        return 1;
    for (unsigned long i = 0; i < rules->Size(); ++i) {
        const auto& sheetRule = rules->Get(i);
        const SCHEME::CRule* rule = sheetRule ? sheetRule->GetRule() : nullptr;
        const CString name = rule ? rule->GetRuleName() : CString();
        // A rule is skipped only when the entry at its index also carries its name, so a rule
        // moved to another index runs again.
        const auto skipped = GetSkippedRules().find(i);
        if (rule && skipped != GetSkippedRules().end() && skipped->second == name)
            continue;
        const auto tree = rule ? rule->GetInterpreter() : _smart_ptr_t<MACRO::CMacroTree>();
        if (!tree || !tree->Execute(this)) {
            CString text;
            text.Format("Некорректное правило '%s'.", name.GetString());
            comment.CreateComment(text, 0);
            return 0;
        }
        if (!tree->GetMainParams()->GetResult().GetBool()) {
            ok = 0;
            if (record)
                record->Add(new MACRO::CRuleError(*tree->GetMainParams()->GetRuleError()));
        }
        // Once any rule has failed, the first critical rule reached, the failed one included, ends
        // the walk with 1.
        if (!ok && rule->GetIsCritical())
            return 1;
    }
    return 1;
}

namespace {

// answered stays false only for a non-empty value with guidCheck 0. With guidCheck, a value whose
// length is not 36, such as "abc", counts as empty, and so does a null GUID.
int EmptyAnswer(const CString& value, int guidCheck, bool& answered) {
    answered = true;
    if (value.IsEmpty())
        return 1;
    if (!guidCheck) {
        answered = false;
        return 0;
    }
    if (value.GetLength() != 36)
        return 1;
    return CGuid(value).IsNull() ? 1 : 0;
}

}  // namespace

// The first non-blank, enabled form that gives an answer decides for the whole package. With
// guidCheck set, that is always the first such form.
int CSheetValueArray::HasEmptyValues(const long& code, const long& N, int guidCheck) const {
    for (unsigned long i = 0; i < Size(); ++i) {
        const CSheetValue& form = *Get(i);
        if (form.GetIsBlank() || !form.FieldEnabled(code, N))
            continue;
        bool answered = false;
        const int answer = EmptyAnswer(ValueByCode(form, code, 1), guidCheck, answered);
        if (answered)
            return answer;
    }
    return 0;
}

int CSheetValueArray::HasEmptyValues(const CString& name, const long& N, int guidCheck) const {
    for (unsigned long i = 0; i < Size(); ++i) {
        const CSheetValue& form = *Get(i);
        if (form.GetIsBlank() || !form.FieldEnabled(name, N))
            continue;
        bool answered = false;
        const int answer = EmptyAnswer(form.GetValueByName(name, 1), guidCheck, answered);
        if (answered)
            return answer;
    }
    return 0;
}

// Returns 1 at the first pair of forms with the same non-empty value. Unlike the name-based
// version, additional forms are not excluded and no report is built.
int CSheetValueArray::HasIdenticalValues(const long& code, const long& N) const {
    const unsigned long count = Size();
    for (unsigned long i = 0; i < count; ++i) {
        const CSheetValue& form = *Get(i);
        if (form.GetIsBlank() || !form.FieldEnabled(code, N))
            continue;
        const CString value = ValueByCode(form, code, N);
        if (value.IsEmpty())
            continue;
        for (unsigned long j = i + 1; j < count; ++j) {
            const CSheetValue& later = *Get(j);
            if (!later.GetIsBlank() && later.FieldEnabled(code, N) &&
                ValueByCode(later, code, N) == value)
                return 1;
        }
    }
    return 0;
}
