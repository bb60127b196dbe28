// Boxes, the wait notice, transactions and record blocks of the appeal dialogs.
#include <QWidget>
#include <algorithm>

#include "AppealFrame.h"
#include "CConnectionDB.h"
#include "CDataExchange.h"
#include "CQORClient.h"
#include "DialogItems.h"

namespace AppealFrame {

int ShowError(const CString& text) {
    return AfxMessageBox(text, MB_OK | MB_ICONERROR);
}

int ShowInfo(const CString& text) {
    return AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

int ShowNotice(const CString& text) {
    return AfxMessageBox(text, MB_OK);
}

// The question icon is optional; any answer other than Yes counts as no.
bool AskYesNo(const CString& text, bool questionIcon) {
    return AfxMessageBox(text, MB_YESNO | (questionIcon ? UINT(MB_ICONQUESTION) : UINT(0))) ==
           IDYES;
}

// The message is shown first, then the offending control gets focus if it exists, and only then is
// the exchange failed, so the user sees which field is meant.
void FailCheck(CDataExchange* pDX, UINT id, const CString& text, UINT icon) {
    AfxMessageBox(text, MB_OK | icon);
    if (QWidget* control = QorControl::GetDlgItem(pDX->m_pDlgWnd, id))
        control->setFocus();
    pDX->Fail();
}

// ---- the wait notice ------------------------------------------------------------------------

namespace {
constexpr char WaitCaption[] = "Подождите...";
}

// m_open records whether the window was created; a failed create leaves the notice closed, and
// SetText retries it.
CWaitNotice::CWaitNotice(const char* text, QWidget* parent) : m_window(parent) {
    m_open = m_window.Create(WaitCaption, text) != 0;
}

CWaitNotice::~CWaitNotice() {
    Close();
}

void CWaitNotice::SetText(const char* text) {
    if (m_open)
        m_window.SetText(text);
    else
        m_open = m_window.Create(WaitCaption, text) != 0;
}

void CWaitNotice::Close() {
    if (!m_open)
        return;
    m_window.Destroy();
    m_open = false;
}

// Closes the notice for good before the box; use InfoBox to have it come back afterwards.
int CWaitNotice::MessageBox(const CString& text, UINT type) {
    Close();
    return AfxMessageBox(text, type);
}

// The notice is hidden only while the box is up and shown again after the answer; with no notice
// open, only the box appears.
int CWaitNotice::InfoBox(const CString& text, UINT type) {
    if (!m_open)
        return AfxMessageBox(text, type);
    m_window.ShowWindow(SW_HIDE);
    const int answer = AfxMessageBox(text, type);
    m_window.ShowWindow(SW_SHOW);
    return answer;
}

// ---- transactions ---------------------------------------------------------------------------

CTransactionScope::~CTransactionScope() {
    Rollback();
}

// A second Begin on an open scope returns 1 without starting another transaction.
int CTransactionScope::Begin(CString* error) {
    if (m_open)
        return 1;
    if (!m_connection.BeginTrans(error))
        return 0;
    // The depth is the connection's transaction count just after this begin. Rollback uses it to
    // tell whether this scope's level still exists.
    m_depth = m_connection.GetTransactionsCount();
    m_open = true;
    return 1;
}

int CTransactionScope::Commit(CString* error) {
    if (!m_open) {
        if (error)
            *error = "Ошибка выполнения транзакции: транзакция не начата.";
        return 0;
    }
    m_commitUnknown = false;
    if (m_connection.CommitTrans(error)) {
        m_open = false;
        return 1;
    }
    // Records whether the server may have committed despite the error; callers then reread the
    // record rather than trust either outcome.
    m_commitUnknown = m_connection.IsCommitUnknown() != 0;
    // A refused commit may leave our level counted: undo it so the depth is what it was.
    Rollback();
    if (m_commitUnknown) {
        // Reading back what is stored takes a connection.
        CString reopen;
        if (!m_connection.OpenEx(&reopen) && error)
            *error += "\n" + reopen;
    }
    return 0;
}

void CTransactionScope::Rollback() {
    if (!m_open)
        return;
    m_open = false;
    // Rolls back only while the connection still counts this level. For example, with a depth of 2
    // and the count already down to 1, the level has ended and nothing is undone.
    if (m_connection.GetTransactionsCount() >= m_depth)
        m_connection.Rollback(nullptr);
}

// Rereads the record, adds either a note to reopen it or the reload's error to the message, shows
// it, and cancels the dialog so that no stale data stays on screen.
void CloseAfterUnknownCommit(CDialog& dialog, CString error,
                             const std::function<int(CString*)>& reload) {
    CString why;
    if (reload(&why))
        error += "\nЗапись перечитана с сервера: откройте её заново, чтобы увидеть, что сохранено.";
    else
        error += "\nПеречитать запись не удалось: " + why;
    ShowError(error);
    dialog.EndDialog(IDCANCEL);
}

// ---- record blocks --------------------------------------------------------------------------

CBlockScope::~CBlockScope() {
    try {
        ReleaseAll(nullptr);
    } catch (...) {
        // A scope left by an exception must not throw again; the session's end frees the rest.
    }
}

// Only a block this call actually took is recorded, once per id, so release never undoes a block
// held by someone else.
int CBlockScope::Block(const CGuid& id, long& state, CString* error) {
    if (!m_blocker.DoBlock(m_client, id, state, error))
        return 0;
    if (state == BlockTaken && !Holds(id))
        m_held.push_back(id);
    return 1;
}

int CBlockScope::Release(const CGuid& id, CString* error) {
    auto it = std::find(m_held.begin(), m_held.end(), id);
    // An id this scope does not hold counts as released.
    if (it == m_held.end())
        return 1;
    if (!m_blocker.UndoBlock(m_client, id, error))
        return 0;
    m_held.erase(it);
    return 1;
}

// Tries every held id. Those that fail stay held, and the first failure's text goes to `error`.
// The result is 1 only when all were released.
int CBlockScope::ReleaseAll(CString* error) {
    int result = 1;
    std::vector<CGuid> kept;
    for (const CGuid& id : m_held) {
        CString text;
        if (m_blocker.UndoBlock(m_client, id, &text))
            continue;
        kept.push_back(id);
        if (result && error)
            *error = text;
        result = 0;
    }
    m_held = kept;
    return result;
}

bool CBlockScope::Holds(const CGuid& id) const {
    return std::find(m_held.begin(), m_held.end(), id) != m_held.end();
}

}  // namespace AppealFrame
