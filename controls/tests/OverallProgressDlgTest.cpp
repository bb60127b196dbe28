/*
 * Tests how COverallProgressDlg turns a CProgressInfo record into a percentage, elapsed and
 * remaining time texts, labels and progress bar values. An injected clock fixed at kNow makes the
 * elapsed time, kNow minus m_tStart, exact. The cases fit remaining = elapsed × (100 − percent) /
 * percent, with percentages under one counted as one and no remaining text at zero percent.
 * Records may come from a worker thread or by Post, and a null window or null record is ignored.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProgressBar>
#include <atomic>
#include <cmath>
#include <thread>

#include "COverallProgressDlg.h"
#include "DialogItems.h"
#include "TestApp.h"

namespace OverallProgressDlgTest {
namespace {

// The fixed "now" every test clock returns.
constexpr time_t kNow = 1'700'000'000;

/// A progress window whose clock stands at kNow.
class ProgressWindow : public ::testing::Test {
protected:
    // Runs once for the suite, before any fixture builds its dialog.
    static void SetUpTestSuite() { QorTest::App(); }

    // Fixes the fixture dialog's clock, so elapsed times depend only on each record's m_tStart.
    ProgressWindow() {
        m_dialog.SetClock([] { return CTime(kNow); });
    }

    // The window text of the dialog control with this id.
    CString Text(UINT id) const { return QorControl::GetWindowText(m_dialog.GetDlgItem(id)); }
    // The progress bar with this id, or null if the control is of another kind.
    QProgressBar* Bar(UINT id) const {
        return qobject_cast<QProgressBar*>(m_dialog.GetDlgItem(id));
    }

    COverallProgressDlg m_dialog;
};

// Example: 10 of 100 after 3725 s gives 10%, elapsed 01:02:05, and remaining 3725 × 90 / 10 =
// 33525 s, shown as 09:18:45. At 1 of 200, 0.5% counts as 1%, so 60 × 99 = 5940 s, shown as
// 01:39:00.
TEST_F(ProgressWindow, ShowsElapsedAndRemainingTime) {
    struct Case {
        int32_t position;
        int32_t range;
        time_t elapsed;
        double percentage;
        const char* elapsedText;
        const char* elapsedLabel;
        const char* remainingLabel;
    };
    // clang-format off
    const Case cases[] = {
        {50,  100, 100,  50.0, "00:01:40", "Времени прошло: 00:01:40", "Времени осталось: 00:01:40"},
        {0,   100, 100,  0.0,  "00:01:40", "Времени прошло: 00:01:40", ""},
        {10,  100, 3725, 10.0, "01:02:05", "Времени прошло: 01:02:05", "Времени осталось: 09:18:45"},
        // Under one percent the whole elapsed time counts as one percent.
        {1,   200, 60,   0.5,  "00:01:00", "Времени прошло: 00:01:00", "Времени осталось: 01:39:00"},
        {1,   3,   90,   100.0 / 3, "00:01:30", "Времени прошло: 00:01:30", "Времени осталось: 00:03:00"},
        {99,  100, 7,    99.0, "00:00:07", "Времени прошло: 00:00:07", "Времени осталось: 00:00:00"},
        // Nothing measured yet: the elapsed label keeps its caption, nothing is left to show.
        {50,  100, 0,    50.0, "",         "Время прошло:",            ""},
        {50,  100, -5,   50.0, "",         "Время прошло:",            ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << "/" << c.range << " after " << c.elapsed);
        // Each case uses its own dialog with the same fixed clock, so labels from one case do not
        // carry into the next.
        COverallProgressDlg dialog;
        dialog.SetClock([] { return CTime(kNow); });
        CProgressInfo info;
        info.m_nCurrentPos = c.position;
        info.m_nCurrentRange = c.range;
        // Places the start elapsed seconds before kNow; zero or negative gives nothing measured.
        info.m_tStart = CTime(kNow - c.elapsed);
        // Writes the percentage and the elapsed text back into info, which the next expectations
        // read.
        COverallProgressDlg::SetProgress(&dialog, info);
        // DOUBLE_EQ tolerates the rounding of 100 / 3.
        EXPECT_DOUBLE_EQ(info.m_dPercentage, c.percentage);
        EXPECT_EQ(info.m_strElapsed, CString(c.elapsedText));
        auto text = [&](UINT id) { return QorControl::GetWindowText(dialog.GetDlgItem(id)); };
        EXPECT_EQ(text(COverallProgressDlg::IdElapsed), CString(c.elapsedLabel));
        EXPECT_EQ(text(COverallProgressDlg::IdRemaining), CString(c.remainingLabel));
    }
}

// A zero range yields a percentage of 0, not an infinite one, and with 0% the remaining label is
// left empty.
TEST_F(ProgressWindow, ZeroRangeLeavesNoInfinitePercentage) {
    CProgressInfo info;
    info.m_nCurrentPos = 5;
    info.m_nCurrentRange = 0;
    info.m_tStart = CTime(kNow - 100);
    COverallProgressDlg::SetProgress(&m_dialog, info);
    EXPECT_TRUE(std::isfinite(info.m_dPercentage));
    EXPECT_EQ(info.m_dPercentage, 0.0);
    EXPECT_EQ(info.m_strElapsed, CString("00:01:40"));
    EXPECT_EQ(Text(COverallProgressDlg::IdRemaining), CString());
}

// 150 of 100 would give a negative remaining time; it is shown as zero and the bar value is held
// at 100.
TEST_F(ProgressWindow, PositionPastItsRangeShowsNoNegativeRemainingTime) {
    CProgressInfo info;
    info.m_nCurrentPos = 150;
    info.m_nCurrentRange = 100;
    info.m_tStart = CTime(kNow - 100);
    COverallProgressDlg::SetProgress(&m_dialog, info);
    EXPECT_EQ(Text(COverallProgressDlg::IdRemaining), CString("Времени осталось: 00:00:00"));
    EXPECT_EQ(Bar(COverallProgressDlg::IdCurrentBar)->value(), 100);
}

// The overload taking texts and numbers: 30 of 60 is 50% after 10 s, so 10 s remain.
TEST_F(ProgressWindow, LabelsAndBarsTakeOnlyWhatIsGiven) {
    COverallProgressDlg::SetProgress(&m_dialog, "Проверка пакета", "Бланк 3", 30, 60,
                                     int64_t(kNow - 10));
    EXPECT_EQ(Text(COverallProgressDlg::IdTitle), CString("Проверка пакета"));
    EXPECT_EQ(Text(COverallProgressDlg::IdCurrentTask), CString("Текущая задача: Бланк 3"));
    EXPECT_EQ(Text(COverallProgressDlg::IdRemaining), CString("Времени осталось: 00:00:10"));
    EXPECT_EQ(Bar(COverallProgressDlg::IdCurrentBar)->maximum(), 60);
    EXPECT_EQ(Bar(COverallProgressDlg::IdCurrentBar)->value(), 30);
    EXPECT_EQ(Bar(COverallProgressDlg::IdOverallBar)->maximum(), 100);

    // Empty texts, zero positions and ranges leave what the window showed.
    CProgressInfo info;
    info.m_nOverallPos = 7;
    info.m_nOverallRange = 9;
    info.m_nCurrentPos = 0;
    info.m_nCurrentRange = 0;
    info.m_tStart = CTime(kNow - 10);
    COverallProgressDlg::SetProgress(&m_dialog, info);
    EXPECT_EQ(Text(COverallProgressDlg::IdTitle), CString("Проверка пакета"));
    EXPECT_EQ(Text(COverallProgressDlg::IdCurrentTask), CString("Текущая задача: Бланк 3"));
    EXPECT_EQ(Bar(COverallProgressDlg::IdOverallBar)->maximum(), 9);
    EXPECT_EQ(Bar(COverallProgressDlg::IdOverallBar)->value(), 7);
    EXPECT_EQ(Bar(COverallProgressDlg::IdCurrentBar)->maximum(), 60);
    EXPECT_EQ(Bar(COverallProgressDlg::IdCurrentBar)->value(), 30);
}

// A null window leaves the record untouched, so no elapsed text is written; sending or posting a
// null record returns 0 or false and leaves the label's caption.
TEST_F(ProgressWindow, NullWindowOrRecordTakesNothing) {
    CProgressInfo info;
    info.m_tStart = CTime(kNow - 100);
    info.m_nCurrentPos = 50;
    COverallProgressDlg::SetProgress(nullptr, info);
    COverallProgressDlg::SetProgress(nullptr, "a", "b", 1, 2, 0);
    EXPECT_EQ(info.m_strElapsed, CString());
    EXPECT_EQ(m_dialog.Send(COverallProgressDlg::wmSetOverallProgress, 0, 0), 0);
    EXPECT_FALSE(m_dialog.Post(COverallProgressDlg::wmSetOverallProgress, 0, 0));
    EXPECT_EQ(Text(COverallProgressDlg::IdElapsed), CString("Время прошло:"));
}

// The worker calls SetProgress while the main thread pumps events in 10 ms slices, so the window's
// thread can handle the record; afterwards the elapsed text is written into the worker's record
// and the task label shows it.
TEST_F(ProgressWindow, RecordSentFromAWorkerIsShownOnTheWindowsThread) {
    CProgressInfo info;
    info.m_strCurrentTask = "Загрузка";
    info.m_nCurrentPos = 50;
    info.m_tStart = CTime(kNow - 100);
    std::atomic<bool> done{false};
    std::thread worker([&] {
        COverallProgressDlg::SetProgress(&m_dialog, info);
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    EXPECT_EQ(info.m_strElapsed, CString("00:01:40"));
    EXPECT_EQ(Text(COverallProgressDlg::IdCurrentTask), CString("Текущая задача: Загрузка"));
}

// The record is destroyed at the end of this block, before any event is processed, yet the window
// later shows its title and 30 × 75 / 25 = 90 s remaining, so Post must copy the record.
TEST_F(ProgressWindow, PostedRecordIsCopiedBeforeTheSenderFreesIt) {
    {
        CProgressInfo info;
        info.m_strTitle = "Сохранение";
        info.m_nCurrentPos = 25;
        info.m_tStart = CTime(kNow - 30);
        EXPECT_TRUE(m_dialog.Post(COverallProgressDlg::wmSetOverallProgress, 0,
                                  reinterpret_cast<LPARAM>(&info)));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(Text(COverallProgressDlg::IdTitle), CString("Сохранение"));
    EXPECT_EQ(Text(COverallProgressDlg::IdRemaining), CString("Времени осталось: 00:01:30"));
}

// Defaults: both ranges are 100, both positions 0, and the start time and the other two times all
// equal the construction time.
TEST(ProgressInfoTest, DefaultsStartNow) {
    const time_t before = time(nullptr);
    const CProgressInfo info;
    const time_t after = time(nullptr);
    EXPECT_EQ(info.m_nOverallRange, 100);
    EXPECT_EQ(info.m_nCurrentRange, 100);
    EXPECT_EQ(info.m_nOverallPos, 0);
    EXPECT_EQ(info.m_nCurrentPos, 0);
    EXPECT_GE(info.m_tStart.GetTime(), before);
    EXPECT_LE(info.m_tStart.GetTime(), after);
    EXPECT_EQ(info.m_tSecond, info.m_tStart);
    EXPECT_EQ(info.m_tThird, info.m_tStart);
}

}  // namespace
}  // namespace OverallProgressDlgTest
