/*
 * A read-only viewer that walks the corrections list with Previous and Next. OnInitDialog starts
 * at the entry whose id matches current, or at the last entry, and closes with a notice if the
 * list is empty. Each _UpdateCorrection call loads the pages, shows the chat with the correction's
 * condition, and enables the arrows by position. The identifier controls exist with their ids but
 * stay hidden.
 */
#include "CCorrectionViewDlg.h"

#include "CCorrectionAppendixPage.h"
#include "CEditEx.h"
#include "DialogItems.h"

#include <QLabel>
#include <QLineEdit>

CCorrectionViewDlg::CCorrectionViewDlg(QWidget* parent) : CCorrectionBaseDlg(IDD, parent) {
    setWindowTitle(QorControl::ToQt("Просмотр коррекции на паспортные данные"));
    auto* label = new QLabel(QorControl::ToQt("Идентификатор коррекции"), this);
    // The id is set so that GetDlgItem in OnInitDialog can find the hidden controls.
    QorControl::SetDlgCtrlID(label, IdIdentifierLabel);
    label->hide();
    auto* identifier = new QLineEdit(this);
    QorControl::SetDlgCtrlID(identifier, IdIdentifier);
    identifier->hide();
    AddButton(IdPrev, "Предыдущая", [this] { OnPrev(); });
    AddButton(IdNext, "Следующая", [this] { OnNext(); });
    // The chat is only displayed here; no comment can be typed.
    chatEdit->setReadOnly(true);
}

CCorrectionViewDlg::~CCorrectionViewDlg() = default;

std::vector<AppealFrame::HostObject> CCorrectionViewDlg::RequiredObjects() const {
    return {{"corrections", corrections},
            {"scheme", scheme},
            {"regionArray", regionArray},
            {"connection", connection}};
}

BOOL CCorrectionViewDlg::OnInitDialog() {
    CCorrectionBaseDlg::connection = connection;
    CCorrectionBaseDlg::OnInitDialog();
    // Defaults to the last entry; for example, 3 corrections give index 2 and an empty list gives
    // -1.
    index = long(corrections->Size()) - 1;
    if (current) {
        for (unsigned long i = 0; i < corrections->Size(); ++i) {
            const auto& listed = corrections->Get(i);
            // Matching is by correction id, not pointer, and null entries are skipped; the first
            // match wins.
            if (listed && listed->GetCorrectionID() == current->GetCorrectionID()) {
                index = long(i);
                break;
            }
        }
    }
    // Only an empty list reaches this point, since any non-empty list leaves index at least 0.
    if (index < 0) {
        AppealFrame::ShowInfo("Коррекция была удалена.");
        EndDialog(IDCANCEL);
        return FALSE;
    }
    _UpdateCorrection(corrections->Get(index).get());
    // Hidden again after the base initialisation.
    GetDlgItem(IdIdentifier)->hide();
    GetDlgItem(IdIdentifierLabel)->hide();
    return TRUE;
}

void CCorrectionViewDlg::_CreatePages() {
    AddPage(new CCorrectionAppendixPage(scheme, regionArray, connection, 1));
    CCorrectionBaseDlg::_CreatePages();
}

void CCorrectionViewDlg::_UpdateCorrection(const CCorrection* correction) {
    CCorrectionBaseDlg::_UpdateCorrection(correction);
    if (correction) {
        chat.SetCondition(correction->GetCondition() ? correction->GetCondition()->name
                                                     : CString());
        CString error;
        if (!chat.DisplayText(1, &error))
            AppealFrame::ShowNotice(
                error + FormatWithText("\nID '%s'", correction->GetCorrectionID().AsText()));
    }
    const long last = long(corrections->Size()) - 1;
    GetDlgItem(IdPrev)->setEnabled(index > 0);
    // For example, with 3 entries at index 0, Previous is disabled and Next is enabled; at index 2
    // the reverse.
    GetDlgItem(IdNext)->setEnabled(index < last);
}

void CCorrectionViewDlg::OnPrev() {
    // The guard keeps index in range, and the entry is reloaded even when the index did not
    // change.
    if (index > 0)
        --index;
    _UpdateCorrection(corrections->Get(index).get());
}

void CCorrectionViewDlg::OnNext() {
    if (index < long(corrections->Size()) - 1)
        ++index;
    _UpdateCorrection(corrections->Get(index).get());
}
