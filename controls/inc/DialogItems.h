#pragma once

// What dialog code reached through control ids and window texts: a control carries its id as a
// property, and texts cross into Qt here, as code page 1251 on our side.
#include <QString>

#include "CString.h"
#include "QorControlExport.h"
#include "WinTypes.h"

class QWidget;

namespace QorControl {

/// 1251 text as Qt text, and back (characters the code page lacks become '?').
QOR_CONTROL_API QString ToQt(const CString& text);
QOR_CONTROL_API CString FromQt(const QString& text);

/// Gives a control its id inside its dialog.
QOR_CONTROL_API void SetDlgCtrlID(QWidget* control, UINT id);
/// The control's id; 0 when it has none.
QOR_CONTROL_API UINT GetDlgCtrlID(const QWidget* control);
/// The control of `dialog` (at any depth) with the id; null when there is none.
QOR_CONTROL_API QWidget* GetDlgItem(const QWidget* dialog, UINT id);

/// A control's text as an edit, combo box, button or label shows it; a multi-line edit's lines
/// end in CR LF, as the system's texts expect. Any other window gives its title.
QOR_CONTROL_API CString GetWindowText(const QWidget* window);
/// Sets what GetWindowText reads; CR LF becomes a line break in a multi-line edit.
QOR_CONTROL_API void SetWindowText(QWidget* window, const CString& text);

}  // namespace QorControl
