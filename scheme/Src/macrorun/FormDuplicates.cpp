// Repeated values: among the fields of one form, and of one field across the forms of a package.
#include "CSheetValue.h"
#include "CSheetValueArray.h"
#include "CTestType.h"
#include "Notifier.h"

// Compares every pair of values this field has under the full name and returns 1 if any two are
// equal, but keeps scanning so that found collects every repeat. A null name shows a message and
// returns 0.
int CSheetValue::FindDublicate(std::map<CString, CString>* found, CString* name) const {
    if (!name) {
        AfxMessageBox("Ошибка при поиске дубликатов!", MB_OK);
        return 0;
    }
    CStringArray values;
    GetAllValuesByFullName(*name, values);
    int any = 0;
    for (INT_PTR i = 0; i < values.GetSize(); ++i)
        for (INT_PTR j = i + 1; j < values.GetSize(); ++j) {
            if (values[i] != values[j])
                continue;
            any = 1;
            if (found) {
                CString key;
                // The key is the 1-based position of the later copy, and emplace leaves an
                // existing key alone. For values a, b, a, a the map gets keys 3 and 4, each once.
                key.Format("%d", int(j + 1));
                found->emplace(key, values[j]);
            }
        }
    return any;
}

namespace {

// The additional forms of some test types repeat the values of the main ones on purpose.
bool IsAdditionalForm(const CSheetValue& form) {
    const SCHEME::CTestType* testType = form.GetTestType();
    if (!testType)
        return false;
    // Both conditions are needed, and a form with no test type is never counted as additional.
    const long code = testType->GetTestTypeCode();
    return (code == 5 || code == 7 || code == 8) &&
           form.GetTemplateBlockName().Find("Дополнительный") >= 0;
}

}  // namespace

int CSheetValueArray::HasIdenticalValues(const CString& name, CStringArray& values, CString& report,
                                         const long& N) const {
    report.Format("Поле '%s' содержит одинаковые значения:\r\n", name.GetString());
    const unsigned long count = Size();
    for (unsigned long i = 0; i < count; ++i) {
        const CSheetValue& form = *Get(i);
        if (form.GetIsBlank() || !form.FieldEnabled(name, N))
            continue;
        const CString value = form.GetValueByName(name, N);
        if (value.IsEmpty())
            continue;
        for (unsigned long j = i + 1; j < count; ++j) {
            const CSheetValue& later = *Get(j);
            // Only the later form of a pair is tested for being additional, so such a form can
            // still be the first of a reported pair.
            if (IsAdditionalForm(later) || later.GetIsBlank() || !later.FieldEnabled(name, N) ||
                later.GetValueByName(name, N) != value)
                continue;
            values.Add(value);
            report.AppendFormat("'%s' - изображения №%d и №%d", value.GetString(), int(i + 1),
                                int(j + 1));
        }
    }
    return values.GetSize() > 0 ? 1 : 0;
}
