#pragma once

#include "CString.h"
#include "QorControlExport.h"
#include "WinTypes.h"

class QWidget;

/// One run of a dialog's data exchange: from the members into the controls, or (save and
/// validate) from the controls into the members with the checks. A failing check calls Fail,
/// which ends the run; the dialog's UpdateData then answers FALSE.
class QOR_CONTROL_API CDataExchange {
public:
    CDataExchange(QWidget* dialog, BOOL saveAndValidate);

    /// Ends the exchange at once (it does not return); the focus stays on the dialog.
    [[noreturn]] void Fail();

    QWidget* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
};

/// Text of an edit (or any control with a text) and the member.
QOR_CONTROL_API void DDX_Text(CDataExchange* pDX, UINT id, CString& value);
/// A whole number: a text that is not one fails the exchange with "Введите целое число.".
QOR_CONTROL_API void DDX_Text(CDataExchange* pDX, UINT id, int& value);
/// A check box and the member: 0 clear, 1 checked, 2 neither (a three-state box). A value outside
/// 0..2 shows the box clear.
QOR_CONTROL_API void DDX_Check(CDataExchange* pDX, UINT id, int& value);
