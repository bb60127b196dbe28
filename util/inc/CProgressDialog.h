#pragma once

#include <QDialog>

#include "CString.h"
#include "MessageTarget.h"
#include "QorUtilExport.h"

class QLabel;
class QProgressBar;

/// Messages a long operation sends to the progress window.
enum : UINT {
    WM_PROGRESS_TITLE = 3400,  ///< lParam: const CString* caption
    WM_PROGRESS_RANGE = 3401,  ///< wParam: upper bound or -1; lParam: position or -1
    WM_PROGRESS_TEXT = 3402,   ///< lParam: const CString* step text
    WM_PROGRESS_DATA = 3403,   ///< lParam: const PROGRESS_DATA*
};

/// What message 3403 carries; range and position -1 mean "no change".
struct PROGRESS_DATA {
    int32_t reserved = 0;
    CString title;
    int32_t range = -1;
    int32_t position = -1;
    CString text;
};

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
