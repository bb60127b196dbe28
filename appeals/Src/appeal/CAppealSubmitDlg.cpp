/*
 * Runs the dialog for confirming an appeal, or a review when the window type is WindowReview, and
 * for changing its stored comment. The constructor tags two of the base's labels with IDs so that
 * OnInitDialog can retitle them. OnChangeComment reads the chat, builds a result from it and
 * writes it to the database in one transaction, then redraws from the appeal. Any failure on that
 * path re-reads the chat from the stored comment, so the edit and the record stay in step.
 */
#include "CAppealSubmitDlg.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "CConnectionDB.h"
#include "CException.h"
#include "DialogItems.h"

using QorControl::ToQt;

CAppealSubmitDlg::CAppealSubmitDlg(QWidget* parent) : CAppealBaseDlg(IDD, parent) {
    setWindowTitle(ToQt("Подтверждение апелляции"));
    QBoxLayout* layout = BuildBaseControls(WithAppealId | WithDeclined);
    // The base labels its fields; the submit template names two of those labels.
    for (QLabel* label : findChildren<QLabel*>()) {
        // Labels are found by the field they are buddied to. Labels tied to other fields keep
        // whatever IDs they had.
        if (label->buddy() == GetDlgItem(IdAppealId))
            QorControl::SetDlgCtrlID(label, IdAppealIdLabel);
        if (label->buddy() == GetDlgItem(IdAppealType))
            QorControl::SetDlgCtrlID(label, IdAppealTypeLabel);
    }
    auto* buttons = new QHBoxLayout;
    AddButton(buttons, IdChangeComment, "Изменить комментарий", &CAppealSubmitDlg::OnChangeComment);
    AddButton(buttons, IdSubmit, "Подтвердить апелляцию", &CAppealSubmitDlg::OnSubmitAppeal);
    buttons->addStretch(1);
    AddButton(buttons, IDCANCEL, "Закрыть", &CAppealSubmitDlg::OnCancel);
    layout->addLayout(buttons);
}

CAppealSubmitDlg::~CAppealSubmitDlg() = default;

void CAppealSubmitDlg::SetWindowType(long value) {
    CAppealBaseDlg::SetWindowType(value);
}

void CAppealSubmitDlg::SetConnectionDB(CConnectionDB* value) {
    CAppealBaseDlg::SetConnectionDB(value);
}

std::vector<AppealFrame::HostObject> CAppealSubmitDlg::RequiredObjects() const {
    return {{"appeal", appeal},
            {"scheme", scheme},
            {"regionArray", regionArray},
            {"connection", connection}};
}

void CAppealSubmitDlg::_CreatePages() {
    AppealPages::Objects objects;
    objects.scheme = scheme;
    objects.regionArray = regionArray;
    objects.connection = connection;
    objects.settings = settings;
    objects.windowType = windowType;
    // Pages get the address of this dialog's newAppendixes, and the NewAppendix page is added on
    // top of the page set.
    objects.newAppendixes = &newAppendixes;
    AddPages(AppealPages::PageSet(AppealPages::SubmitDialog, appeal->GetAppealTypeCode(), 0),
             objects, {AppealPages::NewAppendix});
    CAppealBaseDlg::_CreatePages();
}

BOOL CAppealSubmitDlg::OnInitDialog() {
    CAppealBaseDlg::OnInitDialog();
    // Only the texts change for a review. The submit flow below is the same.
    if (windowType == AppealFrame::WindowReview) {
        setWindowTitle(ToQt("Подтверждение пересмотра"));
        SetItemText(IdSubmit, "Подтвердить пересмотр");
        SetItemText(IdAppealTypeLabel, "Тип пересмотра");
    }
    _UpdateAppeal(appeal);
    return ShowThread(*appeal, 1);
}

void CAppealSubmitDlg::ChangedElsewhere() {
    ShowStored(*appeal, *scheme, *regionArray);
}

void CAppealSubmitDlg::OnChangeComment() {
    APPEALRESULT result;
    // The appeal's current condition code is reused as the result code, instead of a choice made
    // in this dialog.
    result.ResultCode = int(appeal->GetConditionCode());
    result.WindowType = windowType;
    CString error;
    if (!chat.ReadAnswer(&error) || !chat.Write(&error)) {
        AppealFrame::ShowNotice(error);
        return;
    }
    // Whatever happens below, the chat's messages go back to the stored thread: a message
    // stored is shown from the record, one not stored is read from the edit again next time.
    auto restore = [&] {
        // An appeal without a thread yet: an empty chat, not whatever was read last.
        const CString stored = appeal->GetAppealComment();
        CString ignored;
        chat.Read(stored.IsEmpty() ? CString("<chat></chat>") : stored, &ignored);
    };
    // A malformed chat and an empty comment both leave the database untouched and put the chat
    // back to the stored thread.
    try {
        result.SetAppealCommentStruct(chat.GetXmlText());
    } catch (CException* e) {
        e->Delete();
        restore();
        AppealFrame::ShowError("Формат комментария был испорчен! (Set)");
        return;
    }
    if (result.Comment.IsEmpty()) {
        restore();
        AppealFrame::ShowInfo("Введите комментарий.");
        return;
    }
    AppealFrame::CTransactionScope transaction(*connection);
    // Begin, DoAction and Commit run in order and stop at the first failure, leaving its reason in
    // error. Rollback and ChangedElsewhere then return both the transaction and the shown data to
    // the stored state.
    if (!transaction.Begin(&error) ||
        !appeal->DoAction(result, static_cast<CDatabase&>(*connection), &error) ||
        !transaction.Commit(&error)) {
        transaction.Rollback();
        restore();
        ChangedElsewhere();
        AppealFrame::ShowError(error);
        return;
    }
    // The in-memory appeal takes the comment only after the commit succeeds, so on this path it
    // never holds text the database lacks.
    appeal->SetAppealComment(result.Comment);
    ChangeStored();
    _UpdateAppeal(appeal);
    ShowThread(*appeal, 1);
    AppealFrame::ShowInfo("Комментарий успешно внесен в базу данных.");
}
