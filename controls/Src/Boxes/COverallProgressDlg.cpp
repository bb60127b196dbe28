#include "COverallProgressDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

#include "DialogItems.h"
#include "QtThreadCall.h"

namespace {

using QorControl::ToQt;

// Each bar starts at 0 on a 0–100 scale with no text, until the first update sets a range.
QProgressBar* NewBar(QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

// A bar told a range above 0 takes it, and a position above 0 clamped into it, as the system's
// bar does; Qt would ignore a value outside the range.
void ShowOnBar(QProgressBar* bar, int32_t position, int32_t range) {
    if (range > 0)
        bar->setRange(0, range);
    // A position of 0 or below leaves the bar unchanged. For example, range 100 and position 150
    // show 100.
    if (position > 0)
        bar->setValue(qBound(bar->minimum(), int(position), bar->maximum()));
}

// For example, 3725 seconds gives 01:02:05. Hours do not wrap at 24, so 90000 seconds gives
// 25:00:00.
CString HoursMinutesSeconds(int64_t seconds) {
    CString text;
    text.Format("%02d:%02d:%02d", int(seconds / 3600), int(seconds % 3600 / 60), int(seconds % 60));
    return text;
}

}  // namespace

COverallProgressDlg::COverallProgressDlg(QWidget* parent)
    : CDialog(IDD, parent), m_clock(&CTime::GetCurrentTime) {
    auto* layout = new QVBoxLayout(this);
    // Tags each control with its ID so Label and Bar can find it later through GetDlgItem.
    auto add = [this, layout](QWidget* control, UINT id) {
        QorControl::SetDlgCtrlID(control, id);
        layout->addWidget(control);
        return control;
    };
    add(new QLabel(ToQt("Заголовок:"), this), IdTitle);
    add(NewBar(this), IdOverallBar);
    add(new QLabel(ToQt("Текущая задача:"), this), IdCurrentTask);
    add(NewBar(this), IdCurrentBar);
    auto* times = new QHBoxLayout;
    // The two time labels share one row with equal stretch. OnSetProgress later replaces their
    // captions.
    for (auto [text, id] : {std::pair{"Время прошло:", UINT(IdElapsed)},
                            std::pair{"Времени осталось:", UINT(IdRemaining)}}) {
        auto* label = new QLabel(ToQt(text), this);
        QorControl::SetDlgCtrlID(label, id);
        times->addWidget(label, 1);
    }
    layout->addLayout(times);
    // 438 dialog units of the dialog font.
    setMinimumWidth(fontMetrics().averageCharWidth() * 438 / 4);
}

COverallProgressDlg::~COverallProgressDlg() = default;

void COverallProgressDlg::SetProgress(HWND window, const CString& title, const CString& currentTask,
                                      int32_t currentPos, int32_t currentRange, int64_t startTime) {
    if (!window)
        return;
    // Fills only the title, task and current-position fields; the overall fields keep whatever
    // CProgressInfo's constructor sets. startTime is taken as seconds for time_t.
    CProgressInfo info;
    info.m_strTitle = title;
    info.m_strCurrentTask = currentTask;
    info.m_nCurrentPos = currentPos;
    info.m_nCurrentRange = currentRange;
    info.m_tStart = CTime(time_t(startTime));
    SetProgress(window, info);
}

void COverallProgressDlg::SetProgress(HWND window, CProgressInfo& info) {
    // Passes the record by address. The handler writes m_dPercentage and m_strElapsed back into
    // it.
    SendMessage(window, wmSetOverallProgress, 0, reinterpret_cast<LPARAM>(&info));
}

void COverallProgressDlg::SetClock(Clock clock) {
    // An empty clock restores the current-time clock, so OnSetProgress always has one to call.
    m_clock = clock ? std::move(clock) : Clock(&CTime::GetCurrentTime);
}

LRESULT COverallProgressDlg::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    // Any other message is left unhandled and returns 0.
    return message == wmSetOverallProgress ? OnSetProgress(wParam, lParam) : 0;
}

LRESULT COverallProgressDlg::Send(UINT message, WPARAM wParam, LPARAM lParam) {
    return QorUtilLibrary::CallOnObjectThread(this,
                                              [&] { return Dispatch(message, wParam, lParam); });
}

bool COverallProgressDlg::Post(UINT message, WPARAM wParam, LPARAM lParam) {
    // Only the progress message with a record is queued; anything else returns false.
    if (message != wmSetOverallProgress || !lParam)
        return false;
    // The caller's record may be gone before the queued call runs, so a copy is held by the
    // shared_ptr until the lambda is destroyed. Values written into the copy never reach the
    // caller.
    auto copy = std::make_shared<CProgressInfo>(*reinterpret_cast<const CProgressInfo*>(lParam));
    return QMetaObject::invokeMethod(
        this,
        [this, message, wParam, copy] {
            Dispatch(message, wParam, reinterpret_cast<LPARAM>(copy.get()));
        },
        Qt::QueuedConnection);
}

QLabel* COverallProgressDlg::Label(UINT id) const {
    return qobject_cast<QLabel*>(GetDlgItem(id));
}

QProgressBar* COverallProgressDlg::Bar(UINT id) const {
    return qobject_cast<QProgressBar*>(GetDlgItem(id));
}

LRESULT COverallProgressDlg::OnSetProgress(WPARAM, LPARAM lParam) {
    auto* info = reinterpret_cast<CProgressInfo*>(lParam);
    if (!info)
        return 0;
    // Elapsed seconds come from the clock minus the start time, and are negative if the start lies
    // in the future.
    const int64_t elapsed = int64_t(m_clock().GetTime()) - int64_t(info->m_tStart.GetTime());
    // Without a range there is no share done; dividing by it would leave infinity in the record.
    const bool hasRange = info->m_nCurrentRange > 0;
    // For example, position 30 of range 120 gives 25.0, which is written back into the record.
    info->m_dPercentage = hasRange ? info->m_nCurrentPos * 100.0 / info->m_nCurrentRange : 0.0;
    const double percentage = info->m_dPercentage;
    int64_t remaining = 0;
    if (hasRange && percentage > 0) {
        // Whole percent done, but at least 1, so a share under 1% cannot divide by zero.
        const int64_t done = percentage > 1 ? int64_t(std::trunc(percentage)) : 1;
        // For example, 25% done after 60 seconds gives trunc(75) × 60 / 25 = 180 seconds left.
        remaining = int64_t(std::trunc(100 - percentage)) * elapsed / done;
        // A position past its range is a job running late, not time running backwards.
        if (remaining < 0)
            remaining = 0;
    }

    // An empty title or task leaves the label as it was.
    if (!info->m_strTitle.IsEmpty())
        QorControl::SetWindowText(Label(IdTitle), info->m_strTitle);
    if (!info->m_strCurrentTask.IsEmpty())
        QorControl::SetWindowText(Label(IdCurrentTask),
                                  CString("Текущая задача: ") + info->m_strCurrentTask);
    ShowOnBar(Bar(IdOverallBar), info->m_nOverallPos, info->m_nOverallRange);
    ShowOnBar(Bar(IdCurrentBar), info->m_nCurrentPos, info->m_nCurrentRange);

    CString remainingText;
    // With no elapsed time, the elapsed label keeps its old text, while the remaining label is
    // still cleared below.
    if (elapsed > 0) {
        info->m_strElapsed = HoursMinutesSeconds(elapsed);
        QorControl::SetWindowText(Label(IdElapsed),
                                  CString("Времени прошло: ") + info->m_strElapsed);
        if (hasRange && percentage > 0)
            remainingText = CString("Времени осталось: ") + HoursMinutesSeconds(remaining);
    }
    // The remaining time is shown only when there is a range with progress; otherwise the label is
    // emptied.
    QorControl::SetWindowText(Label(IdRemaining), remainingText);
    // The sender is usually a loop on this thread that returns to the event loop only when done.
    repaint();
    return 0;
}
