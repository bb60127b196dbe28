#pragma once

// Message boxes asked for by library code. Libraries below the station have no display: they call
// AfxMessageBox, which goes to the notifier the program installed (Qt message boxes in the
// station, a recorder in tests). With none installed the text goes to stderr and the default
// button is the answer, so a headless run never blocks.
#include "CString.h"
#include "QorPlatformExport.h"
#include "WinTypes.h"

// Button sets, icons and default-button flags, as the message box takes them.
enum : UINT {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_TYPEMASK = 0xF,
    MB_ICONHAND = 0x10,
    MB_ICONERROR = 0x10,
    MB_ICONSTOP = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONWARNING = 0x30,
    MB_ICONASTERISK = 0x40,
    MB_ICONINFORMATION = 0x40,
    MB_ICONMASK = 0xF0,
    MB_DEFBUTTON1 = 0x000,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
    MB_DEFMASK = 0xF00,
    MB_APPLMODAL = 0x0000,
    MB_SYSTEMMODAL = 0x1000,
    MB_TASKMODAL = 0x2000,
    MB_SETFOREGROUND = 0x10000,
    MB_TOPMOST = 0x40000,
};

// Answers.
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

namespace Platform {

/// What befell a notice window (the box a long step shows while it runs).
enum class NoticeEvent { Shown, Hidden, Closed };

/// Shows a message box and returns the button pressed (IDOK, IDYES, ...).
class QOR_PLATFORM_API INotifier {
public:
    virtual ~INotifier();
    virtual int MessageBox(const CString& text, const CString& caption, UINT type) = 0;
    /// Shows a box that needs no answer without waiting for it to be closed, so a worker
    /// thread can report without blocking on the user. The default shows it through
    /// MessageBox on the calling thread; a GUI notifier queues it to its own thread.
    virtual void ShowLater(const CString& text, const CString& caption, UINT type);
    /// Told when a notice window is shown, hidden or closed, so that notices and boxes can be
    /// followed in one order. The window shows itself; the default does nothing.
    virtual void Notice(NoticeEvent event, const CString& caption, const CString& text);
};

/// Installs the process's notifier (not owned); null restores the headless default.
QOR_PLATFORM_API void SetNotifier(INotifier* notifier);
QOR_PLATFORM_API INotifier* GetNotifier();

/// Tells the installed notifier (if any) what befell a notice window.
QOR_PLATFORM_API void ReportNotice(NoticeEvent event, const CString& caption, const CString& text);

/// The answer a box gives when nobody can press a button: its default button.
QOR_PLATFORM_API int DefaultAnswer(UINT type);

}  // namespace Platform

/// Message box from library code; the caption is the program's name.
QOR_PLATFORM_API int AfxMessageBox(const CString& text, UINT type = MB_OK, UINT helpId = 0);
/// Message box with its own caption.
QOR_PLATFORM_API int QorMessageBox(const CString& text, const CString& caption, UINT type = MB_OK);
/// Message box from library code that the caller does not wait for (INotifier::ShowLater).
QOR_PLATFORM_API void AfxMessageBoxLater(const CString& text, UINT type = MB_OK);
