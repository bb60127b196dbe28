/*
 * Tests MessageBoxDlg, which shows a code page 1251 text read-only and offers copying it to the
 * clipboard and saving it to a file. SavingBox overrides the file-name choice, so saving runs
 * without a file dialog. Saving writes the text bytes exactly, replacing an older file; a
 * cancelled choice does nothing, and a failed write is reported through one MB_OK box caught by
 * RecordingNotifier. QORMessageBox is shown to block until its modal box is closed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <filesystem>

#include "DialogItems.h"
#include "MessageBoxDlg.h"
#include "RecordingNotifier.h"
#include "TempDir.h"
#include "TestApp.h"

namespace MessageBoxDlgTest {
namespace {

// Code page 1251 text with a line break the system writes as CR LF.
const char kText[] = "Ошибка в строке 12:\r\nполе «Фамилия» пусто.\r\nSELECT 1;";

/// A box that saves into a file the test chose (an empty name: the user cancelled).
class SavingBox : public MessageBoxDlg {
public:
    // The path is returned by ChooseFileName; an empty path stands for a cancelled choice.
    SavingBox(const char* text, CString path) : MessageBoxDlg(text), m_path(std::move(path)) {}

protected:
    // Counts each request and hands back the test's path; FALSE tells the box the user cancelled.
    BOOL ChooseFileName(CString& path) override {
        ++m_asked;
        path = m_path;
        return m_path.IsEmpty() ? FALSE : TRUE;
    }

public:
    CString m_path;
    int m_asked = 0;
};

// The ASSERT returns only from this helper, so a missing button fails the test without clicking.
void Click(const MessageBoxDlg& box, UINT id) {
    auto* button = qobject_cast<QPushButton*>(box.GetDlgItem(id));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

// InitDialog fills the controls without showing the window.
TEST(MessageBoxDlgTest, ShowsTheTextFromItsStart) {
    QorTest::App();
    MessageBoxDlg box(kText);
    box.InitDialog();
    auto* edit = qobject_cast<QPlainTextEdit*>(box.GetDlgItem(MessageBoxDlg::IdText));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isReadOnly());
    // The window text keeps the CR LF line breaks unchanged.
    EXPECT_EQ(QorControl::GetWindowText(edit), CString(kText));
    // Cursor at position 0, so the text is shown from its first line, not its end.
    EXPECT_EQ(edit->textCursor().position(), 0);
    EXPECT_EQ(QorControl::GetWindowText(&box), CString("Внимание! Это окно можно увеличить."));
    EXPECT_EQ(QorControl::GetWindowText(box.GetDlgItem(MessageBoxDlg::IdCopy)),
              CString("Скопировать в буфер обмена"));
    EXPECT_EQ(QorControl::GetWindowText(box.GetDlgItem(MessageBoxDlg::IdSave)),
              CString("Сохранить в файл"));
}

// sizeof minus one drops the terminating zero, so the file must hold the text bytes, CR LF
// included, and nothing more.
TEST(MessageBoxDlgTest, SavedFileHoldsExactlyTheTextBytes) {
    QorTest::App();
    QorTest::TempDir dir;
    // An older, longer file is replaced, not overwritten in place.
    dir.Write(u8"отчёт.txt", std::string(200, 'x'));
    // The old file is 200 bytes, longer than the text, so any leftover bytes would show if the
    // file were overwritten in place.
    SavingBox box(kText, dir.Text("отчёт.txt"));
    box.show();
    Click(box, MessageBoxDlg::IdSave);
    EXPECT_EQ(box.m_asked, 1);
    EXPECT_EQ(dir.Read(u8"отчёт.txt"), std::string(kText, sizeof kText - 1));
}

// An empty path makes ChooseFileName return FALSE; the choice is still asked once, but no box is
// reported.
TEST(MessageBoxDlgTest, CancelledChoiceWritesNothing) {
    QorTest::App();
    Platform::RecordingNotifier notifier;
    SavingBox box(kText, CString());
    box.show();
    Click(box, MessageBoxDlg::IdSave);
    EXPECT_EQ(box.m_asked, 1);
    EXPECT_TRUE(notifier.Boxes().empty());
}

// The folder does not exist, so the write fails: one non-empty MB_OK box appears and the directory
// stays empty.
TEST(MessageBoxDlgTest, FileThatCannotBeWrittenIsReportedInABox) {
    QorTest::App();
    Platform::RecordingNotifier notifier;
    QorTest::TempDir dir;
    SavingBox box(kText, dir.Text("нет такой папки/отчёт.txt"));
    box.show();
    Click(box, MessageBoxDlg::IdSave);
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    EXPECT_FALSE(notifier.Boxes()[0].text.IsEmpty());
    EXPECT_EQ(notifier.Boxes()[0].type & MB_TYPEMASK, UINT(MB_OK));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(MessageBoxDlgTest, CopyPutsTheTextOnTheClipboard) {
    QorTest::App();
    // Cleared first, so the expectation cannot pass on text left there earlier.
    QGuiApplication::clipboard()->clear();
    MessageBoxDlg box(kText);
    box.show();
    Click(box, MessageBoxDlg::IdCopy);
    // The clipboard receives the text as UTF-8 with plain LF line breaks in place of CR LF.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QString::fromUtf8(u8"Ошибка в строке 12:\nполе «Фамилия» пусто.\nSELECT 1;"));
}

// The zero-delay timer fires inside QORMessageBox's modal loop, reads the shown text and closes
// the box; the call returns only afterwards, so shown is already set.
TEST(MessageBoxDlgTest, QORMessageBoxWaitsUntilTheBoxIsClosed) {
    QorTest::App();
    CString shown;
    QTimer::singleShot(0, [&shown] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        shown = QorControl::GetWindowText(QorControl::GetDlgItem(box, MessageBoxDlg::IdText));
        box->close();
    });
    QORMessageBox("Пакет сохранён.");
    EXPECT_EQ(shown, CString("Пакет сохранён."));
}

}  // namespace
}  // namespace MessageBoxDlgTest
