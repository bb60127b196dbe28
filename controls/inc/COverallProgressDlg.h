#pragma once

#include <functional>

#include "CDialog.h"
#include "CProgressInfo.h"
#include "MessageTarget.h"

class QLabel;
class QProgressBar;

/// Progress window of a long job: an overall bar, a bar for the current task, the time spent and
/// an estimate of the time left. Its handle (the window itself) takes wmSetOverallProgress with
/// a CProgressInfo record as lParam.
class QOR_CONTROL_API COverallProgressDlg : public CDialog, public Platform::IMessageTarget {
public:
    enum : UINT {
        IDD = 101,
        IdOverallBar = 25000,
        IdCurrentTask = 25001,
        IdElapsed = 25002,
        IdRemaining = 25003,
        IdTitle = 25004,
        IdCurrentBar = 25005,
    };
    static constexpr UINT wmSetOverallProgress = 6060;

    /// Where the window reads the present moment; tests put a fixed clock here.
    using Clock = std::function<CTime()>;

    explicit COverallProgressDlg(QWidget* parent = nullptr);
    ~COverallProgressDlg() override;

    /// Sends a record with these values (the rest default) to `window`; nothing for null.
    static void SetProgress(HWND window, const CString& title, const CString& currentTask,
                            int32_t currentPos, int32_t currentRange, int64_t startTime);
    /// Sends `info` to `window`, which writes the percentage and elapsed text into it.
    static void SetProgress(HWND window, CProgressInfo& info);

    void SetClock(Clock clock);

    /// A posted record is copied at once, so the sender may free it on return; what the window
    /// writes back then goes to the copy.
    bool Post(UINT message, WPARAM wParam, LPARAM lParam) override;
    /// Runs the handler on the window's thread and waits; from another thread that thread must
    /// keep its event loop running meanwhile.
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) override;

    /// Shows the record: bars, task, elapsed and remaining time. lParam: CProgressInfo*.
    LRESULT OnSetProgress(WPARAM wParam, LPARAM lParam);

private:
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    QLabel* Label(UINT id) const;
    QProgressBar* Bar(UINT id) const;

    Clock m_clock;
};
