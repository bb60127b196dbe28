/*
 * A dialog for confirming a passport-data correction. It shows the existing appendixes read-only
 * beside an editable page for new ones. That page fills the dialog's newAppendixes list. The
 * Change Comment button refuses an empty comment before storing the chat comment on the
 * correction.
 */
#include "CCorrectionSubmitDlg.h"

#include "CCorrectionAppendixPage.h"
#include "CCorrectionNewAppendixPage.h"
#include "CEditEx.h"
#include "DialogItems.h"

CCorrectionSubmitDlg::CCorrectionSubmitDlg(QWidget* parent) : CCorrectionBaseDlg(IDD, parent) {
    setWindowTitle(QorControl::ToQt("Подтверждение коррекции на паспортные данные"));
    AddButton(IdChangeComment, "Изменить комментарий", [this] { OnChangeComment(); });
    AddButton(IdSubmit, "Подтвердить", [this] { OnSubmit(); });
}

CCorrectionSubmitDlg::~CCorrectionSubmitDlg() = default;

std::vector<AppealFrame::HostObject> CCorrectionSubmitDlg::RequiredObjects() const {
    return {{"correction", correction},
            {"scheme", scheme},
            {"regionArray", regionArray},
            {"connection", connection}};
}

BOOL CCorrectionSubmitDlg::OnInitDialog() {
    CCorrectionBaseDlg::connection = connection;
    CCorrectionBaseDlg::OnInitDialog();
    _UpdateCorrection(correction);
    return TRUE;
}

void CCorrectionSubmitDlg::_CreatePages() {
    // 1 makes the existing appendixes read-only; only the second page (0) accepts additions.
    AddPage(new CCorrectionAppendixPage(scheme, regionArray, connection, 1));
    auto* added = new CCorrectionNewAppendixPage(scheme, regionArray, connection, 0);
    // The page writes into the dialog's own list, which the dialog then holds after the page has
    // run.
    added->newAppendixes = &newAppendixes;
    AddPage(added);
    CCorrectionBaseDlg::_CreatePages();
}

void CCorrectionSubmitDlg::OnChangeComment() {
    // Unlike the input dialog, an empty comment is stopped here with a notice and nothing is
    // stored.
    if (QorControl::GetWindowText(chatEdit).IsEmpty())
        return (void)AppealFrame::ShowInfo("Введите комментарий.");
    StoreChatComment(correction);
}
