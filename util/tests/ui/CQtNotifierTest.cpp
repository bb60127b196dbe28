/*
 * Tests the Qt notifier behind AfxMessageBox, QorMessageBox and AfxMessageBoxLater. AnswerBox
 * polls from a timer for the modal QMessageBox and records its text, caption, buttons, default,
 * icon, parent and thread into a Seen. It then presses a button or sends Escape, and it must be
 * set up before the blocking call. In the worker-thread tests, RunEventsUntil keeps the GUI thread
 * processing events so the notifier can show the box there. ShownLaterBox finds a box that was
 * shown without waiting, by its object name.
 */
#include "CQtNotifier.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <thread>

#include "TestApp.h"

namespace {

using QorUtilLibrary::CQtNotifier;

/// What a box looked like while it was up.
struct Seen {
    QString text;
    QString caption;
    QMessageBox::StandardButtons buttons;
    // The defaults describe a box that was never seen, so a missed box shows up as NoButton and
    // NoIcon rather than as stale values.
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool onGuiThread = false;
    QWidget* parent = nullptr;
};

/// Once the modal box is up (it may come from another thread a little later): notes what it
/// shows and presses `press` (the Escape key when NoButton).
void AnswerBox(Seen& seen, QMessageBox::StandardButton press, int tries = 500) {
    // The first attempt uses zero delay and each later attempt waits 10 ms with one try fewer, so
    // the default 500 tries give a box from another thread about five seconds to appear. Only the
    // default count gets the zero delay.
    QTimer::singleShot(tries == 500 ? 0 : 10, [&seen, press, tries] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            // When tries reach zero the assertion fails and the lambda returns without answering,
            // so the call waiting for the box stays blocked.
            ASSERT_GT(tries, 0) << "no box came up";
            AnswerBox(seen, press, tries - 1);
            return;
        }
        // seen is held by reference. Each caller waits until the box is answered before its Seen
        // goes out of scope, so the reference stays valid.
        seen = {box->text(),
                box->windowTitle(),
                box->standardButtons(),
                box->standardButton(box->defaultButton()),
                box->icon(),
                QThread::currentThread() == QorTest::App().thread(),
                box->parentWidget()};
        if (press == QMessageBox::NoButton) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            // Escape is sent as a key event, so the box answers with its own escape button, and
            // the cases check that answer.
            QCoreApplication::sendEvent(box, &escape);
        } else {
            box->button(press)->click();
        }
    });
}

void RunEventsUntil(const std::atomic<bool>& done) {
    // Without this loop the GUI thread would sit in join while the worker waited for its box, and
    // neither would finish. Each pass runs events for at most 20 ms.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

QMessageBox* ShownLaterBox() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget))
            if (box->objectName() == "notifier" && box->isVisible())
                return box;
    return nullptr;
}

}  // namespace

TEST(CQtNotifier, BoxShowsTextCaptionButtonsAndIconAndAnswersTheButtonPressed) {
    using B = QMessageBox;
    struct Case {
        UINT type;
        B::StandardButtons buttons;
        B::StandardButton defaultButton;
        B::Icon icon;
        B::StandardButton press;
        int answer;
    };
    // clang-format off
    const Case cases[] = {
        {MB_OK,                                B::Ok,                   B::Ok,     B::NoIcon,      B::Ok,     IDOK},
        {MB_OK | MB_ICONWARNING,               B::Ok,                   B::Ok,     B::Warning,     B::NoButton, IDOK},
        {MB_OKCANCEL | MB_ICONEXCLAMATION,     B::Ok | B::Cancel,       B::Ok,     B::Warning,     B::Cancel, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3,  B::Abort | B::Retry | B::Ignore, B::Ignore, B::NoIcon, B::Retry, IDRETRY},
        {MB_YESNOCANCEL | MB_ICONQUESTION,     B::Yes | B::No | B::Cancel, B::Yes, B::Question,    B::No,     IDNO},
        {MB_YESNO | MB_DEFBUTTON2 | MB_ICONSTOP, B::Yes | B::No,        B::No,     B::Critical,    B::Yes,    IDYES},
        {MB_RETRYCANCEL | MB_ICONINFORMATION,  B::Retry | B::Cancel,    B::Retry,  B::Information, B::Cancel, IDCANCEL},
        {MB_ABORTRETRYIGNORE,                  B::Abort | B::Retry | B::Ignore, B::Abort, B::NoIcon, B::Abort, IDABORT},
        {MB_YESNOCANCEL | MB_ICONERROR,        B::Yes | B::No | B::Cancel, B::Yes, B::Critical,    B::NoButton, IDCANCEL},
        {MB_OKCANCEL | MB_DEFBUTTON2,          B::Ok | B::Cancel,       B::Cancel, B::NoIcon,      B::Ok,     IDOK},
        {MB_RETRYCANCEL | MB_DEFBUTTON2,       B::Retry | B::Cancel,    B::Cancel, B::NoIcon,      B::Retry,  IDRETRY},
        {MB_YESNO | MB_DEFBUTTON3,             B::Yes | B::No,          B::Yes,    B::NoIcon,      B::Ignore, IDNO},
    };
    // clang-format on
    QorTest::App();
    CQtNotifier notifier;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Seen seen;
        // A button the box lacks stands for the Escape key: No is the escape of Yes/No.
        AnswerBox(seen, c.buttons.testFlag(c.press) ? c.press : QMessageBox::NoButton);
        // Traced example: MB_OK answered with Escape still returns IDOK, and MB_YESNOCANCEL with
        // Escape returns IDCANCEL. MB_YESNO | MB_DEFBUTTON3 shows Yes as its default because the
        // box has no third button.
        EXPECT_EQ(AfxMessageBox("Сохранить изменения в документе?", c.type), c.answer);
        EXPECT_EQ(seen.text, QString::fromUtf16(u"Сохранить изменения в документе?"));
        // Every AfxMessageBox gets the same application caption whatever its text, while
        // QorMessageBox below passes its own.
        EXPECT_EQ(seen.caption, QStringLiteral("Quillet"));
        EXPECT_EQ(seen.buttons, c.buttons);
        EXPECT_EQ(seen.defaultButton, c.defaultButton);
        EXPECT_EQ(seen.icon, c.icon);
    }
    Seen seen;
    AnswerBox(seen, QMessageBox::Ok);
    // MB_SYSTEMMODAL alone gives a plain OK box, and the second argument becomes its caption.
    EXPECT_EQ(QorMessageBox("Ошибка выбора даты.", "Ошибка выбора даты", MB_SYSTEMMODAL), IDOK);
    EXPECT_EQ(seen.caption, QString::fromUtf16(u"Ошибка выбора даты"));
}

TEST(CQtNotifier, BoxStandsOverTheActiveWindow) {
    QorTest::App();
    CQtNotifier notifier;
    QWidget window;
    window.show();
    window.activateWindow();
    // Activation reaches the window only through the event loop, so events run for up to about a
    // second until the window is active.
    for (int i = 0; i < 100 && QApplication::activeWindow() != &window; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(QApplication::activeWindow(), &window);
    Seen seen;
    AnswerBox(seen, QMessageBox::Ok);
    AfxMessageBox("Ошибка загрузки данных.", MB_ICONSTOP);
    EXPECT_EQ(seen.parent, &window);
}

TEST(CQtNotifier, InstallsItselfForItsLifetime) {
    QorTest::App();
    Platform::INotifier* before = Platform::GetNotifier();
    {
        CQtNotifier notifier;
        EXPECT_EQ(Platform::GetNotifier(), &notifier);
    }
    EXPECT_EQ(Platform::GetNotifier(), before);
}

TEST(CQtNotifier, BoxAskedForByAWorkerThreadIsShownOnTheGuiThread) {
    QorTest::App();
    CQtNotifier notifier;
    std::atomic<bool> done{false};
    int answer = 0;
    Seen seen;
    // This is set up on the GUI thread before the worker starts. Its retries cover the time the
    // worker's request takes to reach the GUI thread.
    AnswerBox(seen, QMessageBox::No);
    std::thread worker([&] {
        answer = AfxMessageBox("Продолжить?", MB_YESNO);
        done = true;
    });
    RunEventsUntil(done);
    worker.join();
    EXPECT_EQ(answer, IDNO);
    EXPECT_TRUE(seen.onGuiThread);
}

TEST(CQtNotifier, ShowLaterFromAWorkerThreadShowsOnTheGuiThreadWithoutWaiting) {
    QorTest::App();
    CQtNotifier notifier;
    std::thread worker([] { AfxMessageBoxLater("Проверка закончена.", MB_ICONINFORMATION); });
    // join returning proves that AfxMessageBoxLater did not wait for an answer.
    worker.join();                        // returned without anyone pressing a button
    EXPECT_EQ(ShownLaterBox(), nullptr);  // not before the GUI thread runs its events
    QMessageBox* box = nullptr;
    for (int i = 0; i < 100 && !(box = ShownLaterBox()); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->thread(), QorTest::App().thread());
    EXPECT_EQ(box->text(), QString::fromUtf16(u"Проверка закончена."));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Quillet"));
    EXPECT_EQ(box->icon(), QMessageBox::Information);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    box->button(QMessageBox::Ok)->click();
    // Clicking Ok closes the box. Flushing deferred deletions lets any pending deletion of it run
    // before the check that no visible notifier box is left.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ShownLaterBox(), nullptr);
}

TEST(CQtNotifier, BoxQueuedWhenTheNotifierGoesIsDropped) {
    QorTest::App();
    {
        CQtNotifier notifier;
        // The box is only queued here. The destructor runs before the event loop does, and
        // processEvents below shows that the queued box never appears.
        notifier.ShowLater("поздно", "Quillet", MB_OK);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(ShownLaterBox(), nullptr);
}
