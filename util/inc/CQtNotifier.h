#pragma once

// The station's message boxes: library code asks the platform's notifier, which this binds to Qt
// message boxes shown over the active window.
#include <memory>

#include "Notifier.h"
#include "QorUtilExport.h"

class QObject;

namespace QorUtilLibrary {

/// Shows the boxes of AfxMessageBox as QMessageBox: text, caption, buttons (with the default
/// one) and icon of the box type, the button pressed as the answer. Created on the GUI thread
/// once the QApplication exists; a box asked for from another thread is shown there while the
/// caller waits (so the GUI thread must not be waiting for that thread). Installs itself as the
/// process's notifier for its lifetime.
class QOR_UTIL_API CQtNotifier : public Platform::INotifier {
public:
    CQtNotifier();
    ~CQtNotifier() override;
    CQtNotifier(const CQtNotifier&) = delete;
    CQtNotifier& operator=(const CQtNotifier&) = delete;

    int MessageBox(const CString& text, const CString& caption, UINT type) override;
    /// Queues the box to the GUI thread and returns at once; it is shown without waiting for
    /// its answer, from any thread.
    void ShowLater(const CString& text, const CString& caption, UINT type) override;

private:
    Platform::INotifier* m_previous;
    std::unique_ptr<QObject> m_guiThread;
};

}  // namespace QorUtilLibrary
