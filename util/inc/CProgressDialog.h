#pragma once

#include <QDialog>

#include "CString.h"
#include "MessageTarget.h"
#include "ProgressMessages.h"
#include "QorUtilExport.h"

class QLabel;
class QProgressBar;

/// Modeless progress window: a bar, the current step and the position as a number. It is a
/// message target; messages from another thread are handled on the window's own thread.
class QOR_UTIL_API CProgressDialog : public QDialog, public Platform::IMessageTarget {
public:
    explicit CProgressDialog(QWidget* parent = nullptr);
    ~CProgressDialog() override;

    /// Centres and shows the window; 1 on success.
    int Create();
    /// Closes the window.
    BOOL Destroy();

    /// Copies what the message points to at once, so the sender may free it on return.
    bool Post(UINT message, WPARAM wParam, LPARAM lParam) override;
    /// Runs the handler on the window's thread and waits for it; from another thread that thread
    /// must keep its event loop running meanwhile.
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    LRESULT OnProgressTitle(WPARAM wParam, LPARAM lParam);
    LRESULT OnProgressRange(WPARAM wParam, LPARAM lParam);
    LRESULT OnProgressText(WPARAM wParam, LPARAM lParam);
    LRESULT OnProgressData(WPARAM wParam, LPARAM lParam);

private:
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    void SetBarValue(int value);
    void SetStep(const QString& text);

    QProgressBar* m_bar;
    QLabel* m_step;
    QLabel* m_position;
};
