/*
 * A dialog for entering data for a passport-data correction. It adds an editable appendix page
 * with its multi-add control disabled, and offers a button that stores the chat comment on the
 * correction. OnInitDialog hands the connection to the base before the base initialises, then
 * loads the correction.
 */
#include "CCorrectionInputDlg.h"

#include "CCorrectionAppendixPage.h"
#include "DialogItems.h"

CCorrectionInputDlg::CCorrectionInputDlg(QWidget* parent) : CCorrectionBaseDlg(IDD, parent) {
    setWindowTitle(QorControl::ToQt("Ввод данных для коррекции на паспортные данные"));
    AddButton(IdChangeComment, "Изменить комментарий", [this] { OnChangeComment(); });
}

CCorrectionInputDlg::~CCorrectionInputDlg() = default;

std::vector<AppealFrame::HostObject> CCorrectionInputDlg::RequiredObjects() const {
    return {{"correction", correction},
            {"scheme", scheme},
            {"regionArray", regionArray},
            {"connection", connection}};
}

BOOL CCorrectionInputDlg::OnInitDialog() {
    // The base's own connection member is set before its initialisation runs.
    CCorrectionBaseDlg::connection = connection;
    CCorrectionBaseDlg::OnInitDialog();
    _UpdateCorrection(correction);
    return TRUE;
}

void CCorrectionInputDlg::_CreatePages() {
    auto* page = new CCorrectionAppendixPage(scheme, regionArray, connection, 0);
    AddPage(page);
    // The page is built editable (0), but adding several appendixes at once is switched off for
    // this dialog.
    page->GetDlgItem(CCorrectionAppendixPage::IdMultiAdd)->setEnabled(false);
    CCorrectionBaseDlg::_CreatePages();
}

void CCorrectionInputDlg::OnChangeComment() {
    StoreChatComment(correction);
}
