/*
 * A dialog for processing a passport-data correction. Satisfy and Decline set a condition code on
 * result and close with IDOK only if data exchange passes. Abort closes at once with Aborted. On
 * saving, the exchange copies the chat edit into result.Comment. If the comment is non-empty, it
 * is posted to the chat and replaced by the chat's XML. An empty comment is refused only for a
 * decline.
 */
#include "CCorrectionProcessDlg.h"

#include <QPushButton>

#include "CCorrectionAppendixPage.h"
#include "CEditEx.h"
#include "DialogItems.h"

CCorrectionProcessDlg::CCorrectionProcessDlg(QWidget* parent) : CCorrectionBaseDlg(IDD, parent) {
    setWindowTitle(QorControl::ToQt("Обработка коррекции на паспортные данные"));
    AddButton(IdSatisfy, "Удовлетворить", [this] { OnSatisfy(); });
    AddButton(IdDecline, "Отклонить", [this] { OnDecline(); });
    // The request and detain buttons exist with their ids but are hidden and do nothing.
    AddButton(IdRequestSubmit, "Запросить данные", [] {})->hide();
    AddButton(IdDetain, "Задержать", [] {})->hide();
    AddButton(IdAbort, "Прервать", [this] { OnAbort(); });
    // The comment column's limit: longer typing is cut.
    QObject::connect(chatEdit, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = chatEdit->toPlainText();
        if (text.size() > CommentLimit) {
            // This fires textChanged again, but the text is now within the limit, so the second
            // call changes nothing.
            chatEdit->setPlainText(text.left(CommentLimit));
            // setPlainText moves the cursor to the start; moving it to the end lets typing
            // continue after the cut text.
            chatEdit->moveCursor(QTextCursor::End);
        }
    });
}

CCorrectionProcessDlg::~CCorrectionProcessDlg() = default;

std::vector<AppealFrame::HostObject> CCorrectionProcessDlg::RequiredObjects() const {
    return {{"correction", correction},
            {"scheme", scheme},
            {"regionArray", regionArray},
            {"connection", connection}};
}

BOOL CCorrectionProcessDlg::OnInitDialog() {
    CCorrectionBaseDlg::connection = connection;
    CCorrectionBaseDlg::OnInitDialog();
    _UpdateCorrection(correction);
    return TRUE;
}

void CCorrectionProcessDlg::_CreatePages() {
    AddPage(new CCorrectionAppendixPage(scheme, regionArray, connection, 0));
    CCorrectionBaseDlg::_CreatePages();
}

void CCorrectionProcessDlg::OnSatisfy() {
    // The code is set before UpdateData because _CheckCorrectionComment reads it to decide whether
    // an empty comment is allowed.
    result.ConditionCode = 100;
    // If the check fails, the dialog stays open with this code in result until the next button
    // overwrites it.
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CCorrectionProcessDlg::OnDecline() {
    result.ConditionCode = 101;
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CCorrectionProcessDlg::OnAbort() {
    // Skips data exchange, so neither the comment nor the chat is touched.
    EndDialog(Aborted);
}

void CCorrectionProcessDlg::DoDataExchange(CDataExchange* pDX) {
    CCorrectionBaseDlg::DoDataExchange(pDX);
    // Only the decision reads the edit; the thread is shown by the chat.
    if (!pDX->m_bSaveAndValidate)
        return;
    // Read only when saving, just before the comment check that may post it.
    result.Comment = QorControl::GetWindowText(chatEdit);
    _CheckCorrectionComment(pDX);
}

void CCorrectionProcessDlg::_CheckCorrectionComment(CDataExchange* pDX) {
    // Satisfying with an empty comment passes without writing to the chat; declining requires
    // text.
    if (result.Comment.IsEmpty()) {
        if (result.ConditionCode == 101)
            AppealFrame::FailCheck(pDX, IdChat, "Введите комментарий.", MB_ICONINFORMATION);
        return;
    }
    // A copy of the thread taken before the answer is read, so a failed write can be undone.
    const CChat before = chat;
    CString error;
    if (!chat.ReadAnswer(&error) || !chat.Write(&error)) {
        // The decision waits until the chat took the answer; the thread goes back to the
        // stored one so a second try adds the message once.
        chat = before;
        AppealFrame::FailCheck(pDX, IdChat, error, MB_OK);
    }
    // On success the stored comment is the whole chat thread as XML, not just the typed text.
    result.Comment = chat.GetXmlText();
}
