#pragma once

// What every appeal dialog of this library shares: window types, the host objects a dialog
// needs before DoModal, the key table 5030, and the helpers for boxes, the wait notice,
// transactions and record blocks.
//
// How a dialog of this library uses the frame:
//
//   class CAppealCreateDlg : public CAppealDialog<CDialog> {
//   public:
//       explicit CAppealCreateDlg(QWidget* parent = nullptr) : CAppealDialog(5008, parent) {}
//   protected:
//       // Checked by DoModal: any null one makes it return -1 with a level-4 trace naming it.
//       std::vector<AppealFrame::HostObject> RequiredObjects() const override {
//           return {{"scheme", scheme}, {"connection", connection}};
//       }
//       BOOL OnInitDialog() override {
//           CAppealDialog::OnInitDialog();
//           // Keys of table 5030 send the commands bound here; the others do nothing.
//           AppealFrame::InstallAccelerators(this, {{AppealFrame::ID_ACCEL_CTRL_F,
//                                                    [this] { OnSearch(); }}});
//           return TRUE;
//       }
//   };
//
//   A subclass of a dialog that already declares objects appends its own to
//   Base::RequiredObjects(). Escape ends any dialog with IDCANCEL (the kit's OnCancel); pages
//   (CAppealDataPage) swallow Enter and Escape. A dialog that offers GetIsModified() also
//   derives from CStoredChangeFlag and calls ChangeStored() after each commit; its pages (and
//   add-dialogs opened with a page as parent) reach it through CAppealDataPage::ChangeStored().
//
//   A step that reads or writes:
//       AppealFrame::CWaitNotice notice("Обновляются данные...", this);
//       AppealFrame::CTransactionScope transaction(*connection);
//       CString error;
//       if (!transaction.Begin(&error) || !task.Insert(*connection, &error) ||
//           !transaction.Commit(&error))
//           return (void)notice.ErrorBox(error);  // rolled back, depth lowered, notice closed
//       ChangeStored();                           // a page: the dialog's GetIsModified() is 1
//   Leaving the scope without Commit (a return or an exception) rolls back. The notice closes
//   itself when it goes out of scope and before any box it is asked to show; InfoBox hides it
//   around an informational box and shows it again.
//
//   Blocking before printing or declining:
//       AppealFrame::CBlockScope blocks(blocker, *client);
//       long state = 0;
//       if (!blocks.Block(appeal.GetAppealID(), state, &error)) ...  // error
//       if (state == AppealFrame::BlockHeldElsewhere) ...           // say so, skip the appeal
//   Every block the scope took is given back when it ends, exceptions included.
#include <functional>
#include <typeinfo>
#include <utility>
#include <vector>

#include "CBlockPutter.h"
#include "CDialog.h"
#include "CEnum.h"
#include "CGuid.h"
#include "CStaticNotifyDialog.h"
#include "CString.h"
#include "Notifier.h"
#include "QorControlACExport.h"
#include "WinTypes.h"

class CConnectionDB;
class CDataExchange;
class CQORClient;
class QWidget;

namespace AppealFrame {

// ---- window types ---------------------------------------------------------------------------

enum WindowTypes : long {
    WindowAppeal = 1,
    WindowRecheck = 2,
    WindowReview = 3,
};

/// The appeal type mask a window type asks the appeal library for: 3, 24 or 32; 0 for others.
QOR_CONTROLAC_API long WindowTypeMask(long windowType);
/// The word for the window type's kind: "апелляция", "перепроверка", "пересмотр"; empty for
/// others.
QOR_CONTROLAC_API CString WindowTypeWord(long windowType);
/// The appeal types offered when an appeal is created: the type table without type 3.
QOR_CONTROLAC_API const CEnum& OfferedAppealTypes();

// ---- host objects ---------------------------------------------------------------------------

/// One object a host must hand over before DoModal: its name for the trace and the pointer.
struct HostObject {
    const char* name;
    const void* object;
};

/// The first null object of `objects`, written to the trace (level 4, "QorControlAC") with the
/// dialog's class name; null when every object is set.
QOR_CONTROLAC_API const char* MissingHostObject(const std::type_info& dialog,
                                                const std::vector<HostObject>& objects);

// ---- keys -----------------------------------------------------------------------------------

/// Command ids of key table 5030.
enum AcceleratorCommands : UINT {
    ID_ACCEL_CTRL_F = 32771,
    ID_ACCEL_CTRL_P = 32774,
    ID_ACCEL_F1 = 32778,
    ID_ACCEL_F2 = 32779,
    ID_ACCEL_F3 = 32780,
    ID_ACCEL_F4 = 32781,
    ID_ACCEL_F5 = 32782,
    ID_ACCEL_F6 = 32783,
    ID_ACCEL_F7 = 32784,
    ID_ACCEL_F8 = 32785,
    ID_ACCEL_F9 = 32786,
    ID_ACCEL_F10 = 32787,
    ID_ACCEL_F11 = 32788,
    ID_ACCEL_F12 = 32789,
    ID_ACCEL_CTRL_V = 32791,
};

constexpr UINT AcceleratorTableId = 5030;

/// One key of a key table: Qt's key code with its modifiers, and the command it sends.
struct AcceleratorKey {
    int key;
    UINT command;
};

/// The keys of table `tableId` (5030); empty for any other.
QOR_CONTROLAC_API const std::vector<AcceleratorKey>& AcceleratorTable(UINT tableId = 5030);

using CommandBinding = std::pair<UINT, std::function<void()>>;

/// Makes the keys of table 5030 whose commands `bindings` names run the bound call while
/// `dialog`'s window is active. Keys of unbound commands are left to the controls, and so is a
/// key an edit control takes itself (Ctrl+V while an edit has the focus).
QOR_CONTROLAC_API void InstallAccelerators(QWidget* dialog,
                                           const std::vector<CommandBinding>& bindings);

// ---- message boxes --------------------------------------------------------------------------

/// An error text of an outside call, shown unchanged with the error icon.
QOR_CONTROLAC_API int ShowError(const CString& text);
/// An informational box.
QOR_CONTROLAC_API int ShowInfo(const CString& text);
/// A plain box without icon (an optional step could not run; the dialog goes on).
QOR_CONTROLAC_API int ShowNotice(const CString& text);
/// A Yes/No question (with the question icon when `questionIcon`); true for Yes.
QOR_CONTROLAC_API bool AskYesNo(const CString& text, bool questionIcon = false);
/// A refused input: shows `text` with `icon`, puts the focus on control `id` and fails the
/// exchange (the dialog stays open).
[[noreturn]] QOR_CONTROLAC_API void FailCheck(CDataExchange* pDX, UINT id, const CString& text,
                                              UINT icon = MB_ICONERROR);

// ---- the wait notice ------------------------------------------------------------------------

/// "Подождите..." with the step's text while a longer step runs; closed when the step ends,
/// whichever way it leaves.
class QOR_CONTROLAC_API CWaitNotice {
public:
    explicit CWaitNotice(const char* text, QWidget* parent = nullptr);
    ~CWaitNotice();
    CWaitNotice(const CWaitNotice&) = delete;
    CWaitNotice& operator=(const CWaitNotice&) = delete;

    /// The next step's text, shown again if the notice was closed.
    void SetText(const char* text);
    void Close();
    bool IsOpen() const { return m_open; }

    /// Closes the notice, then shows the box: the step ends with it.
    int MessageBox(const CString& text, UINT type);
    int ErrorBox(const CString& text) { return MessageBox(text, MB_OK | MB_ICONERROR); }
    /// Hides the notice around an informational box and shows it again: the step goes on.
    int InfoBox(const CString& text, UINT type = MB_OK | MB_ICONINFORMATION);

private:
    CStaticNotifyDialog m_window;
    bool m_open = false;
};

// ---- transactions ---------------------------------------------------------------------------

/// Changes that go together: BeginTrans and CommitTrans on the connection. Whatever is not
/// committed when the scope ends (failure, early return, exception) is rolled back and the
/// connection's transaction depth lowered.
class QOR_CONTROLAC_API CTransactionScope {
public:
    explicit CTransactionScope(CConnectionDB& connection) : m_connection(connection) {}
    ~CTransactionScope();
    CTransactionScope(const CTransactionScope&) = delete;
    CTransactionScope& operator=(const CTransactionScope&) = delete;

    int Begin(CString* error = nullptr);
    /// 1 when committed; 0 with the error after rolling back. When the connection was lost
    /// while the server committed, the connection is opened again, so that the caller can read
    /// back what is stored (CommitUnknown).
    int Commit(CString* error = nullptr);
    /// Rolls back now when still open.
    void Rollback();
    bool IsOpen() const { return m_open; }
    /// The last Commit failed without knowing whether the server stored the changes: what the
    /// caller shows must be read again before the operator may try again.
    bool CommitUnknown() const { return m_commitUnknown; }

private:
    CConnectionDB& m_connection;
    long m_depth = 0;  // the connection's depth with our level open
    bool m_open = false;
    bool m_commitUnknown = false;
};

/// After a commit whose outcome is unknown (CTransactionScope::CommitUnknown): reads the record
/// again with `reload`, shows `error` with what came of it and closes `dialog` with IDCANCEL.
/// What the dialog shows may not be what is stored; the record opened again shows that.
QOR_CONTROLAC_API void CloseAfterUnknownCommit(CDialog& dialog, CString error,
                                               const std::function<int(CString*)>& reload);

// ---- record blocks --------------------------------------------------------------------------

/// DoBlock's state: the block is ours, or another station holds the record.
enum BlockStates : long {
    BlockTaken = 1,
    BlockHeldElsewhere = 2,
};

/// Blocks taken for one action; each block this scope took is given back when it ends.
class QOR_CONTROLAC_API CBlockScope {
public:
    CBlockScope(CBlockPutter& blocker, const CQORClient& client)
        : m_blocker(blocker), m_client(client) {}
    ~CBlockScope();
    CBlockScope(const CBlockScope&) = delete;
    CBlockScope& operator=(const CBlockScope&) = delete;

    /// DoBlock: 1 when the call succeeded; `state` then says whether the block is ours
    /// (BlockTaken) or another station's (BlockHeldElsewhere).
    int Block(const CGuid& id, long& state, CString* error = nullptr);
    /// Gives back one block taken here.
    int Release(const CGuid& id, CString* error = nullptr);
    /// Gives back every block taken here; 0 with the first error, the others still tried.
    int ReleaseAll(CString* error = nullptr);
    bool Holds(const CGuid& id) const;

private:
    CBlockPutter& m_blocker;
    const CQORClient& m_client;
    std::vector<CGuid> m_held;
};

}  // namespace AppealFrame

/// A text formatted from `format` and one integer.
QOR_CONTROLAC_API CString FormatWithInt(const char* format, int value);
/// A text formatted from `format` and one string (" (%s)" after a subject's text).
QOR_CONTROLAC_API CString FormatWithText(const char* format, const CString& value);

/// The frame's DoModal over a kit dialog: null required host objects make it return -1
/// (written to the trace) instead of opening the window.
template <class Base>
class CAppealDialog : public Base {
public:
    using Base::Base;

    INT_PTR DoModal() override {
        if (AppealFrame::MissingHostObject(typeid(*this), RequiredObjects()))
            return -1;
        return Base::DoModal();
    }

protected:
    /// The host objects DoModal needs; none by default.
    virtual std::vector<AppealFrame::HostObject> RequiredObjects() const { return {}; }
};

/// Keeps whether any action of a dialog changed stored data (GetIsModified). Pages and
/// add-dialogs inside it report through ChangeStored.
class QOR_CONTROLAC_API CStoredChangeFlag {
public:
    virtual ~CStoredChangeFlag();
    /// 1 when an action of the dialog or of its pages stored a change.
    int GetIsModified() const { return m_isModified; }
    void ChangeStored() { m_isModified = 1; }
    /// A store was refused because the record changed under the dialog: the dialog reads it
    /// again and shows what is stored. Nothing by default.
    virtual void ChangedElsewhere() {}
    /// The nearest of `widget` and its parents that keeps the flag; null when none does.
    static CStoredChangeFlag* Find(QWidget* widget);

protected:
    int m_isModified = 0;
};
