#pragma once

// What the two correction appendix pages share: their controls, layout and file steps.
#include <functional>
#include <vector>

#include "CString.h"
#include "WinTypes.h"

class CCorrectionAppendix;
class CDialog;
class CReportCtrl;
class QWidget;

namespace CorrectionAppendixParts {

/// The list and the buttons of the page template (the ids CCorrectionAppendixPageBase names); a
/// button click runs `command` with its id.
CReportCtrl* Build(CDialog* page, std::function<void(UINT)> command);
/// List styles and its column; editing buttons hidden on a read-only page; the checksum always.
void Init(CDialog* page, CReportCtrl* list, int readOnly);
/// The list fills the page but for a strip of 86 pixels on the right, where the visible
/// buttons stack from the top.
void Layout(CDialog* page, CReportCtrl* list, int readOnly);
/// The files the operator picks; none when cancelled.
std::vector<CString> ChooseFiles();
/// The name and extension of `path`.
CString FileNameOf(const CString& path);
/// Writes the loaded content below the view folder and hands it to its program; false after
/// the error was shown. `closeNotice` closes the step's notice before a box.
bool WriteAndOpen(const CCorrectionAppendix& appendix, QWidget* owner,
                  const std::function<void()>& closeNotice);

}  // namespace CorrectionAppendixParts
