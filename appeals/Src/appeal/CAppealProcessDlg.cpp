/*
 * Runs the dialog in which an appeal is decided. The constructor lays out the base controls, an
 * appeal ID row and the decision buttons. _CreatePages picks pages for the appeal's type, and
 * OnInitDialog fills in the appeal and its thread. Satisfy and Decline both go through Decide,
 * which stores the code in result, validates through DoDataExchange, writes the chat and closes
 * with IDOK. Abort closes with Aborted instead. The appeal pointer must be set before pages are
 * created or the dialog is initialised, since both dereference it.
 */
#include "CAppealProcessDlg.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <stdexcept>

#include "CDataExchange.h"
#include "CException.h"
#include "DialogItems.h"

using QorControl::ToQt;

CAppealProcessDlg::CAppealProcessDlg(QWidget* parent) : CAppealBaseDlg(IDD, parent) {
    setWindowTitle(ToQt("Обработка апелляции"));
    QBoxLayout* layout = BuildBaseControls(WithDeclined);
    auto* idRow = new QHBoxLayout;
    auto* label = new QLabel(ToQt("ID апелляции"), this);
    QorControl::SetDlgCtrlID(label, IdAppealIdLabel);
    auto* id = new QLineEdit(this);
    id->setReadOnly(true);
    QorControl::SetDlgCtrlID(id, IdAppealIdField);
    idRow->addWidget(label);
    idRow->addWidget(id, 1);
    // Index 1 places the ID row right after the first item already in the base layout.
    layout->insertLayout(1, idRow);
    auto* buttons = new QHBoxLayout;
    AddButton(buttons, IdSatisfy, "Удовлетворить", &CAppealProcessDlg::OnSatisfy);
    AddButton(buttons, IdDecline, "Отклонить", &CAppealProcessDlg::OnDecline);
    AddButton(buttons, IdRequestSubmit, "Запросить данные", &CAppealProcessDlg::OnRequestSubmit);
    AddButton(buttons, IdDetain, "Задержать", &CAppealProcessDlg::OnDetain);
    buttons->addStretch(1);
    AddButton(buttons, IdAbort, "Прервать", &CAppealProcessDlg::OnAbort);
    AddButton(buttons, IDCANCEL, "Закрыть", &CAppealProcessDlg::OnCancel);
    layout->addLayout(buttons);
}

CAppealProcessDlg::~CAppealProcessDlg() = default;

void CAppealProcessDlg::SetConnectionDB(CConnectionDB* value) {
    CAppealBaseDlg::SetConnectionDB(value);
}

void CAppealProcessDlg::SetWindowType(long value) {
    CAppealBaseDlg::SetWindowType(value);
}

std::vector<AppealFrame::HostObject> CAppealProcessDlg::RequiredObjects() const {
    return {{"appeal", appeal},
            {"scheme", scheme},
            {"regionArray", regionArray},
            {"connection", connection}};
}

void CAppealProcessDlg::_CreatePages() {
    AppealPages::Objects objects;
    objects.scheme = scheme;
    objects.regionArray = regionArray;
    objects.connection = connection;
    objects.settings = settings;
    objects.windowType = windowType;
    AddPages(AppealPages::PageSet(AppealPages::ProcessDialog, appeal->GetAppealTypeCode(), 0),
             objects);
    // The type-specific pages are added before the base's own page creation runs.
    CAppealBaseDlg::_CreatePages();
}

BOOL CAppealProcessDlg::OnInitDialog() {
    CAppealBaseDlg::OnInitDialog();
    result.WindowType = windowType;
    // The ID row and the Request data and Detain buttons are built and given IDs but stay hidden
    // in this dialog.
    ShowItem(IdAppealIdLabel, false);
    ShowItem(IdAppealIdField, false);
    _UpdateAppeal(appeal);
    ShowItem(IdRequestSubmit, false);
    ShowItem(IdDetain, false);
    return ShowThread(*appeal, 0);
}

void CAppealProcessDlg::_CheckAppealComment(CDataExchange* pDX, CString text) {
    // Only a save pass for a Decline demands a comment. Satisfy accepts an empty one, and a load
    // pass never fails here.
    if (pDX->m_bSaveAndValidate && text.IsEmpty() && result.ResultCode == Decline)
        AppealFrame::FailCheck(pDX, IdChat, "Введите комментарий.", MB_ICONINFORMATION);
}

void CAppealProcessDlg::DoDataExchange(CDataExchange* pDX) {
    CAppealBaseDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IdChat, result.Comment);
    _CheckAppealComment(pDX, result.Comment);
}

void CAppealProcessDlg::Decide(int code) {
    // The code is stored before UpdateData because _CheckAppealComment reads result.ResultCode. A
    // failed check, a chat error or a bad comment format each returns early and leaves the dialog
    // open.
    result.ResultCode = code;
    if (!UpdateData(TRUE))
        return;
    CString error;
    if (!chat.ReadAnswer(&error) || !chat.Write(&error)) {
        AppealFrame::ShowNotice(error);
        return;
    }
    try {
        result.SetAppealCommentStruct(chat.GetXmlText());
    } catch (CException* e) {
        // The caught CException is released with Delete before the error is shown.
        e->Delete();
        AppealFrame::ShowError("Формат комментария был испорчен! (Set)");
        return;
    }
    EndDialog(IDOK);
}

void CAppealProcessDlg::OnSatisfy() {
    Decide(Satisfy);
}

void CAppealProcessDlg::OnDecline() {
    Decide(Decline);
}

void CAppealProcessDlg::OnAbort() {
    // Ends with Aborted rather than IDOK or IDCANCEL, so the caller can tell an abort apart from a
    // decision or a plain close.
    EndDialog(Aborted);
}
