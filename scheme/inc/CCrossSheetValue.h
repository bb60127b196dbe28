#pragma once

#include <map>

#include "CString.h"
#include "QorDatExport.h"
#include "_non_copyable_t.h"

class CSheetValueError;

/// Finds a form whose code (a barcode or a protocol number, by the form type its file name
/// tells) repeats the code of an earlier form of the same stream of forms. A host adds each form
/// with AddSheet, asks FindDublicate, and on a repeat calls AddError with that form's errors.
class QOR_DAT_API CCrossSheetValue : public _non_copyable_t {
public:
    CCrossSheetValue();
    ~CCrossSheetValue() override;

    /// Records the code of the form at `index` (from 0); a code that is no number is kept as
    /// "-1", which never repeats. A position recorded before keeps its first code.
    void AddSheet(unsigned long index, CString code);
    /// Forgets every code; the form type stays.
    void ClearMap();
    /// The form type: the number written at positions 9 and 10 of the file name (0 when there is
    /// none, or for no path). It is kept for AddError.
    int GetSheetType(CString* path);
    /// Whether the form recorded last repeats the code of another one.
    bool FindDublicate();
    /// Appends to `errors` the repeat of the last recorded code, worded for the form type.
    void AddError(CSheetValueError* errors);

private:
    std::map<unsigned long, CString> m_Codes;
    int m_SheetType = 0;
};
