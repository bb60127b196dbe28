#pragma once

// Checks of what an operator entered in participant and appeal forms, called from a dialog's
// data exchange. They act only while the exchange saves and validates: a failing check shows
// its message and fails the exchange; a passing one does nothing.
#include "CDataExchange.h"
#include "CString.h"
#include "QorControlExport.h"
#include "WinTypes.h"

namespace CHECK {

// A combo box of the dialog must have a selection.
QOR_CONTROL_API void CheckRegionCombo(CDataExchange* pDX, UINT id);
QOR_CONTROL_API void CheckDocumentTypeCombo(CDataExchange* pDX, UINT id);
QOR_CONTROL_API void CheckDepartmentCombo(CDataExchange* pDX, UINT id);
QOR_CONTROL_API void CheckAreaCombo(CDataExchange* pDX, UINT id);
QOR_CONTROL_API void CheckSchoolCombo(CDataExchange* pDX, UINT id);
QOR_CONTROL_API void CheckTestTypeCombo(CDataExchange* pDX, UINT id);
QOR_CONTROL_API void CheckSubjectCombo(CDataExchange* pDX, UINT id);
QOR_CONTROL_API void CheckTestDateCombo(CDataExchange* pDX, UINT id);
QOR_CONTROL_API void CheckSexCombo(CDataExchange* pDX, UINT id);
QOR_CONTROL_API void CheckParticipantCombo(CDataExchange* pDX, UINT id);
QOR_CONTROL_API void CheckHumanTestCombo(CDataExchange* pDX, UINT id);

// A text of allowed characters (case ignored); `required`: it may not be empty.
QOR_CONTROL_API void CheckSurnameEdit(CDataExchange* pDX, CString text, int required);
QOR_CONTROL_API void CheckNameEdit(CDataExchange* pDX, CString text, int required);
QOR_CONTROL_API void CheckSecondNameEdit(CDataExchange* pDX, CString text, int required);
QOR_CONTROL_API void CheckDocumentSeriesEdit(CDataExchange* pDX, CString text, int required);
QOR_CONTROL_API void CheckDocumentNumberEdit(CDataExchange* pDX, CString text, int required);
QOR_CONTROL_API void CheckClassEdit(CDataExchange* pDX, CString text);

/// DD.MM.YYYY with the year in 1900..2100, the day in 1..31 and the month in 1..12.
QOR_CONTROL_API void CheckBirthDate(CDataExchange* pDX, CString text, int required);

/// The control's text, when not empty, must be a GUID other than the null GUID.
QOR_CONTROL_API void CheckGuidEdit(CDataExchange* pDX, UINT id);
QOR_CONTROL_API void CheckGuidEdit(CDataExchange* pDX, CString text, int required);

}  // namespace CHECK
