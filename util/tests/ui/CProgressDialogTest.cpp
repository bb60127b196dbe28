/*
 * Drives CProgressDialog through its window messages and reads the outcome off child widgets found
 * by object name. Title, range and position, step text and the combined data message are each
 * checked. Then messages from a worker thread must show up once the GUI thread runs its events,
 * and labels must repaint while the sender keeps the GUI thread out of its event loop.
 */
#include "CProgressDialog.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QWindow>
#include <atomic>
#include <thread>

#include "FoldersTestSupport.h"

namespace {

// Finds the bar and the two labels by the object names the dialog gives them.
struct Window {
    CProgressDialog dialog;
    QProgressBar* bar() { return dialog.findChild<QProgressBar*>("progress"); }
    QString step() { return dialog.findChild<QLabel*>("step")->text(); }
    QString number() { return dialog.findChild<QLabel*>("position")->text(); }
};

// -1 as a WPARAM: a range the dialog keeps as it is.
constexpr WPARAM kNoChange = static_cast<WPARAM>(-1);

// Counts the paints a widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false lets each paint reach the widget, so counting does not change what is
        // drawn.
        return false;
    }
};

}  // namespace

TEST(CProgressDialog, AnswersEachMessage) {
    FoldersTest::App();
    Window w;
    ASSERT_EQ(w.dialog.Create(), 1);
    // The dialog itself converts to the HWND that the messaging calls take.
    HWND target = &w.dialog;

    CString title = "Проверка бланков...";
    EXPECT_EQ(SendMessage(target, WM_PROGRESS_TITLE, 0, reinterpret_cast<LPARAM>(&title)), 0);
    EXPECT_EQ(w.dialog.windowTitle(), QString::fromUtf16(u"Проверка бланков..."));

    // wParam sets the maximum, lParam the position and the number label.
    SendMessage(target, WM_PROGRESS_RANGE, 50, 7);
    EXPECT_EQ(w.bar()->maximum(), 50);
    EXPECT_EQ(w.bar()->value(), 7);
    EXPECT_EQ(w.number(), "7");

    SendMessage(target, WM_PROGRESS_RANGE, kNoChange, -1);  // changes nothing
    EXPECT_EQ(w.bar()->maximum(), 50);
    EXPECT_EQ(w.bar()->value(), 7);
    SendMessage(target, WM_PROGRESS_RANGE, 80, -1);  // range only
    EXPECT_EQ(w.bar()->maximum(), 80);
    EXPECT_EQ(w.bar()->value(), 7);
    EXPECT_EQ(w.number(), "7");

    CString step = "Шаг 1";
    SendMessage(target, WM_PROGRESS_TEXT, 0, reinterpret_cast<LPARAM>(&step));
    EXPECT_EQ(w.step(), QString::fromUtf16(u"Шаг 1"));

    PROGRESS_DATA data;
    data.title = "Копирование файлов";
    data.range = 0;
    data.position = 0;
    data.text = "/tmp/a.txt";
    // The data message sets title, range, position and step text in one call.
    SendMessage(target, WM_PROGRESS_DATA, 0, reinterpret_cast<LPARAM>(&data));
    EXPECT_EQ(w.dialog.windowTitle(), QString::fromUtf16(u"Копирование файлов"));
    EXPECT_EQ(w.bar()->maximum(), 0);
    EXPECT_EQ(w.bar()->value(), 0);
    EXPECT_EQ(w.step(), "/tmp/a.txt");
    EXPECT_EQ(w.number(), "7");  // 3403 leaves the number alone

    // Empty title and text replace the old ones; -1 keeps range and position.
    PROGRESS_DATA empty;
    SendMessage(target, WM_PROGRESS_RANGE, 10, 4);
    SendMessage(target, WM_PROGRESS_DATA, 0, reinterpret_cast<LPARAM>(&empty));
    EXPECT_TRUE(w.dialog.windowTitle().isEmpty());
    EXPECT_TRUE(w.step().isEmpty());
    EXPECT_EQ(w.bar()->maximum(), 10);
    EXPECT_EQ(w.bar()->value(), 4);

    EXPECT_TRUE(w.dialog.Destroy());
    EXPECT_FALSE(w.dialog.isVisible());
}

TEST(CProgressDialog, WorkerThreadMessagesArriveOnTheGuiThread) {
    QApplication& app = FoldersTest::App();
    Window w;
    ASSERT_EQ(w.dialog.Create(), 1);
    HWND target = &w.dialog;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        CString title = "Загрузка данных...";
        SendMessage(target, WM_PROGRESS_TITLE, 0, reinterpret_cast<LPARAM>(&title));
        SendMessage(target, WM_PROGRESS_RANGE, 20, 3);
        {
            // Post copies what it points to: the text dies before the window sees it.
            CString step = "Отправлено";
            EXPECT_TRUE(PostMessage(target, WM_PROGRESS_TEXT, 0, reinterpret_cast<LPARAM>(&step)));
        }
        PostMessage(target, WM_PROGRESS_RANGE, kNoChange, 5);
        done = true;
    });
    // Pumps events while the worker runs, so the messages it sends are handled on this thread
    // meanwhile.
    while (!done)
        app.processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    // One more pass delivers what was posted after the loop last ran.
    app.processEvents();
    EXPECT_EQ(w.dialog.windowTitle(), QString::fromUtf16(u"Загрузка данных..."));
    EXPECT_EQ(w.bar()->maximum(), 20);
    EXPECT_EQ(w.bar()->value(), 5);
    EXPECT_EQ(w.number(), "5");
    EXPECT_EQ(w.step(), QString::fromUtf16(u"Отправлено"));
    // An unknown message number is refused at posting.
    EXPECT_FALSE(PostMessage(target, 9999, 0, 0));
}

TEST(CProgressDialog, RepaintsOnEachMessageWhileTheSenderKeepsTheGuiThreadBusy) {
    // A copy on the GUI thread sends its messages and returns to the event loop only when done:
    // the window must be on screen and repaint on each message without that loop.
    FoldersTest::App();
    Window w;
    ASSERT_EQ(w.dialog.Create(), 1);
    ASSERT_NE(w.dialog.windowHandle(), nullptr);
    // Create puts the window on screen at once.
    EXPECT_TRUE(w.dialog.windowHandle()->isExposed());
    PaintCounter step(w.dialog.findChild<QLabel*>("step"));
    PaintCounter number(w.dialog.findChild<QLabel*>("position"));
    HWND target = &w.dialog;

    CString text = "Файл 1";
    SendMessage(target, WM_PROGRESS_TEXT, 0, reinterpret_cast<LPARAM>(&text));
    // Counted straight after the send with no event loop run, so the label repaints within the
    // message itself.
    EXPECT_GT(step.paints, 0);
    SendMessage(target, WM_PROGRESS_RANGE, 10, 3);
    EXPECT_GT(number.paints, 0);
    const int before = step.paints;
    PROGRESS_DATA data;
    data.text = "Файл 2";
    SendMessage(target, WM_PROGRESS_DATA, 0, reinterpret_cast<LPARAM>(&data));
    EXPECT_GT(step.paints, before);
    w.dialog.Destroy();
}
