/*
 * Tests CStaticNotifyDialog, a non-modal notice with a caption and one line of text that stays
 * over an owner widget while work goes on. Create builds a QDialog named notify, with a label
 * named text, as a child of the owner. SetText, SetCaption and ShowWindow change that dialog, and
 * Destroy or the destructor removes it. Each change of visibility is also reported to the
 * notifier, so a RecordingNotifier can log notices and message boxes in one ordered list.
 */
#include "CStaticNotifyDialog.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QWindow>

#include "FoldersTestSupport.h"
#include "RecordingNotifier.h"

TEST(CStaticNotifyDialog, ShowsChangesHidesAndGoes) {
    FoldersTest::App();
    QWidget owner;
    CStaticNotifyDialog notice(&owner);
    // Destroy answers 1 even when there is no window, and again after the window is gone, so
    // callers need not track whether one exists.
    EXPECT_EQ(notice.Destroy(), 1);  // never created

    ASSERT_EQ(notice.Create("Подождите...", "Загружаются данные..."), 1);
    // The notice is found among the owner's children by object name, so it is also a Qt child of
    // the owner.
    auto* box = owner.findChild<QDialog*>("notify");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowTitle(), QString::fromUtf16(u"Подождите..."));
    EXPECT_EQ(box->findChild<QLabel*>("text")->text(),
              QString::fromUtf16(u"Загружаются данные..."));

    notice.SetText("Идет поиск...");
    notice.SetCaption("Поиск");
    EXPECT_EQ(box->findChild<QLabel*>("text")->text(), QString::fromUtf16(u"Идет поиск..."));
    EXPECT_EQ(box->windowTitle(), QString::fromUtf16(u"Поиск"));
    notice.ShowWindow(SW_HIDE);
    EXPECT_FALSE(box->isVisible());
    notice.ShowWindow(SW_SHOW);
    EXPECT_TRUE(box->isVisible());

    EXPECT_EQ(notice.Destroy(), 1);
    EXPECT_EQ(owner.findChild<QDialog*>("notify"), nullptr);
    EXPECT_EQ(notice.Destroy(), 1);
    // Calls after Destroy are ignored and do not recreate the window.
    notice.SetText("после");  // no window: nothing happens
}

TEST(CStaticNotifyDialog, DestructorTakesTheWindowAway) {
    FoldersTest::App();
    QWidget owner;
    {
        CStaticNotifyDialog notice(&owner);
        ASSERT_EQ(notice.Create("a", "b"), 1);
    }
    EXPECT_EQ(owner.findChild<QDialog*>("notify"), nullptr);
}

TEST(CStaticNotifyDialog, RepaintsNewTextWhileTheCallerKeepsTheGuiThreadBusy) {
    // The appeal dialogs show the box and work on without returning to the event loop.
    FoldersTest::App();
    // The filter counts Paint events and returns false, so the label still handles each event
    // itself.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    QWidget owner;
    CStaticNotifyDialog notice(&owner);
    ASSERT_EQ(notice.Create("Подождите...", "Шаг 1"), 1);
    auto* box = owner.findChild<QDialog*>("notify");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->windowHandle(), nullptr);
    // The window must be exposed; otherwise Qt would paint nothing and the count below would stay
    // zero whatever SetText did.
    EXPECT_TRUE(box->windowHandle()->isExposed());
    box->findChild<QLabel*>("text")->installEventFilter(&counter);
    notice.SetText("Шаг 2");
    // This is checked without running the event loop, so the paint has to happen inside SetText
    // itself.
    EXPECT_GT(counter.paints, 0);
}

// Dialog tests follow notices and boxes in one log: a step's notice must be hidden or gone
// before its box comes up.
TEST(CStaticNotifyDialog, ReportsShowHideAndCloseInOrderWithTheBoxes) {
    FoldersTest::App();
    Platform::RecordingNotifier notifier;
    using L = Platform::RecordingNotifier::Logged;
    QWidget owner;
    {
        CStaticNotifyDialog notice(&owner);
        notice.ShowWindow(SW_HIDE);  // no window yet: nothing to report
        ASSERT_EQ(notice.Create("Подождите...", "Загружаются данные..."), 1);
        // The first hide after Create logs NoticeHidden, and the repeated hide on the next line
        // adds nothing.
        notice.ShowWindow(SW_HIDE);
        notice.ShowWindow(SW_HIDE);  // already hidden
        AfxMessageBox("Найдено 0 апелляций.", MB_ICONINFORMATION);
        // Showing again logs NoticeShown with the old text. SetText then changes the text without
        // a log entry, so the close carries the newer text.
        notice.ShowWindow(SW_SHOW);
        notice.SetText("Идет поиск...");
        EXPECT_EQ(notice.Destroy(), 1);
        AfxMessageBox("Ошибка", MB_ICONERROR);
        // The second notice is still open when the scope ends.
        ASSERT_EQ(notice.Create("Подождите...", "Обновляются данные..."), 1);
    }  // the destructor closes the second one
    // clang-format off
    const struct { L::Kind kind; const char* text; } expected[] = {
        {L::NoticeShown,  "Загружаются данные..."},
        {L::NoticeHidden, "Загружаются данные..."},
        {L::Box,          "Найдено 0 апелляций."},
        {L::NoticeShown,  "Загружаются данные..."},
        {L::NoticeClosed, "Идет поиск..."},
        {L::Box,          "Ошибка"},
        {L::NoticeShown,  "Обновляются данные..."},
        {L::NoticeClosed, "Обновляются данные..."},
    };
    // clang-format on
    const auto& log = notifier.Log();
    ASSERT_EQ(log.size(), std::size(expected));
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].kind, expected[i].kind) << i;
        EXPECT_EQ(log[i].text, CString(expected[i].text)) << i;
        if (log[i].kind != L::Box) {
            // Only notice entries are expected to carry the notice caption, so box entries skip
            // this check.
            EXPECT_EQ(log[i].caption, CString("Подождите...")) << i;
        }
    }
    EXPECT_EQ(notifier.Boxes().size(), 2u);
}
