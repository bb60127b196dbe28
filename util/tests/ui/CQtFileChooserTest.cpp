/*
 * Drives the Qt file chooser through real modal dialogs and checks what it returns; the last test
 * covers the recording chooser that stands in for it. Each chooser call blocks inside the dialog's
 * own event loop, so the answer has to be scheduled first. WithDialog queues a zero-delay timer
 * that fires inside that loop, finds the active modal QFileDialog and passes it to a callback,
 * which reads the dialog's settings and then accepts or rejects it. Choice builds the FileChoice
 * for each call. Its folder is a temporary directory, and its filter uses the bar-separated form
 * that the chooser turns into Qt name filters.
 */
#include "CQtFileChooser.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QPushButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <functional>

#include "RecordingFileChooser.h"
#include "TempDir.h"
#include "TestApp.h"

namespace {

using QorUtilLibrary::CQtFileChooser;
using QorUtilLibrary::FileChoice;

/// Once the modal file dialog is up: hands it to `act`, which answers it.
void WithDialog(std::function<void(QFileDialog&)> act) {
    // This must be called before the blocking chooser call. A timer queued after that call would
    // only fire once the dialog had already returned.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // A failed assertion returns only from this lambda, so the dialog stays up and the chooser
        // call under test keeps blocking.
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
}

/// Presses the dialog's confirm button (its own accept is not public).
void Accept(QFileDialog& dialog) {
    static_cast<QDialog&>(dialog).accept();
}

/// Types `names` into the dialog's name box and presses its confirm button.
void TypeAndAccept(QFileDialog& dialog, const QString& names) {
    // The name box is found by its Qt object name inside the dialog; the assertion stops here when
    // the dialog has no such box.
    auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(box, nullptr);
    box->setText(names);
    Accept(dialog);
}

// The filter defaults to empty for calls where no file types are offered.
FileChoice Choice(const CString& folder, const char* filter = "") {
    FileChoice choice;
    choice.title = "Открыть";
    choice.folder = folder;
    choice.filter = filter;
    return choice;
}

}  // namespace

TEST(CQtFileChooser, OpenGivesTheChosenFileAndNoneOnCancel) {
    QorTest::App();
    QorTest::TempDir dir("qor-chooser");
    dir.Write(u8"пакет.b2p", "x");
    CQtFileChooser chooser;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    QStringList filters;
    QString title;
    // The callback stores the mode, filters and title before answering, so they are checked after
    // OpenFile returns rather than while the dialog is up.
    WithDialog([&](QFileDialog& dialog) {
        mode = dialog.fileMode();
        filters = dialog.nameFilters();
        title = dialog.windowTitle();
        TypeAndAccept(dialog, QString::fromUtf16(u"пакет.b2p"));
    });
    // The filter pairs names and patterns between bars and ends with "||". As the expectation
    // below shows, "Пакеты|*.csv;*.xml" becomes "Пакеты (*.csv *.xml)", while "B2P файлы (*.b2p)"
    // is kept as it is because that name already holds its pattern.
    EXPECT_EQ(chooser.OpenFile(Choice(dir.Text(), "B2P файлы (*.b2p)|*.b2p|Пакеты|*.csv;*.xml||")),
              dir.Text("пакет.b2p"));
    EXPECT_EQ(mode, QFileDialog::ExistingFile);
    EXPECT_EQ(title, QString::fromUtf16(u"Открыть"));
    EXPECT_EQ(filters, QStringList({QString::fromUtf16(u"B2P файлы (*.b2p)"),
                                    QString::fromUtf16(u"Пакеты (*.csv *.xml)")}));

    // A cancelled dialog yields an empty path, not the folder and not the earlier choice.
    WithDialog([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_TRUE(chooser.OpenFile(Choice(dir.Text())).IsEmpty());
}

TEST(CQtFileChooser, OpenFilesGivesEveryChosenFile) {
    QorTest::App();
    QorTest::TempDir dir("qor-chooser");
    dir.Write("a.jpg", "a");
    dir.Write("b.jpg", "b");
    CQtFileChooser chooser;
    // Several names go into the box as quoted strings separated by a space, and the result keeps
    // their order.
    WithDialog([](QFileDialog& dialog) { TypeAndAccept(dialog, "\"a.jpg\" \"b.jpg\""); });
    EXPECT_EQ(chooser.OpenFiles(Choice(dir.Text())),
              (std::vector<CString>{dir.Text("a.jpg"), dir.Text("b.jpg")}));

    WithDialog([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_TRUE(chooser.OpenFiles(Choice(dir.Text())).empty());
}

TEST(CQtFileChooser, SaveAddsTheExtensionAndReplacesAFileOnlyWhenTheOperatorAgrees) {
    QorTest::App();
    QorTest::TempDir dir("qor-chooser");
    dir.Write("old.b2p", "x");
    CQtFileChooser chooser;
    // With a single filter pair, the save dialog offers only b2p files.
    FileChoice choice = Choice(dir.Text(), "B2P файлы (*.b2p)|*.b2p|");
    choice.defaultExtension = "b2p";
    choice.fileName = "77010140-01";
    QString proposed;
    // The box is read before accepting, to show that the proposed name is fileName without the
    // default extension. The extension is added only to the returned path, so 77010140-01 comes
    // back as 77010140-01.b2p.
    WithDialog([&](QFileDialog& dialog) {
        auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(box, nullptr);
        proposed = box->text();
        Accept(dialog);
    });
    EXPECT_EQ(chooser.SaveFile(choice), dir.Text("77010140-01.b2p"));
    EXPECT_EQ(proposed, QStringLiteral("77010140-01"));

    // Refusing to replace keeps the dialog open; the operator then cancels it.
    choice.fileName = "old";
    bool asked = false;
    // The nested zero-delay timer is queued from inside the file dialog's loop. It fires inside
    // the replace question's own loop, which Accept opens because old.b2p exists. Pressing No
    // there makes Accept return with the file dialog still shown.
    WithDialog([&](QFileDialog& dialog) {
        QTimer::singleShot(0, [&] {
            auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(question, nullptr);
            asked = true;
            question->button(QMessageBox::No)->click();
        });
        Accept(dialog);
        EXPECT_TRUE(dialog.isVisible());
        dialog.reject();
    });
    // Rejecting the dialog after the refusal gives an empty path, so a refused replace does not
    // return the existing file.
    EXPECT_TRUE(chooser.SaveFile(choice).IsEmpty());
    EXPECT_TRUE(asked);
}

TEST(CQtFileChooser, FolderGivesTheChosenFolder) {
    QorTest::App();
    QorTest::TempDir dir("qor-chooser");
    std::filesystem::create_directories(dir.Path() / u8"бланки");
    CQtFileChooser chooser;
    WithDialog([](QFileDialog& dialog) {
        EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
        TypeAndAccept(dialog, QString::fromUtf16(u"бланки"));
    });
    EXPECT_EQ(chooser.Folder(Choice(dir.Text())), dir.Text("бланки"));

    WithDialog([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_TRUE(chooser.Folder(Choice(dir.Text())).IsEmpty());
}

TEST(RecordingFileChooser, GivesTheQueuedPathsRecordsTheRequestsAndNoneOnCancel) {
    using QorTest::RecordingFileChooser;
    // The chooser in force beforehand is kept, to prove that the recorder restores it when it goes
    // out of scope.
    QorUtilLibrary::IFileChooser& before = QorUtilLibrary::GetFileChooser();
    {
        RecordingFileChooser chooser;
        QorUtilLibrary::IFileChooser& asked = QorUtilLibrary::GetFileChooser();
        EXPECT_EQ(&asked, &chooser);
        // Answers are queued in order and handed out one per request, whatever the kind of
        // request. Cancel queues an empty answer, so the third request, an OpenFile, gets nothing.
        chooser.Answer("/tmp/a.b2p");
        chooser.Answer(std::vector<CString>{"/tmp/1.jpg", "/tmp/2.jpg"});
        chooser.Cancel();
        chooser.Answer("/tmp/folder");
        FileChoice choice;
        choice.title = "Сохранить";
        choice.defaultExtension = "b2p";
        EXPECT_EQ(asked.SaveFile(choice), "/tmp/a.b2p");
        EXPECT_EQ(asked.OpenFiles(FileChoice()),
                  (std::vector<CString>{"/tmp/1.jpg", "/tmp/2.jpg"}));
        EXPECT_TRUE(asked.OpenFile(FileChoice()).IsEmpty());
        EXPECT_EQ(asked.Folder(FileChoice()), "/tmp/folder");
        // A request made with an empty queue is still recorded, so five calls make five requests.
        EXPECT_TRUE(asked.OpenFile(FileChoice()).IsEmpty());  // nothing queued: Cancel
        ASSERT_EQ(chooser.Requests().size(), 5u);
        EXPECT_EQ(chooser.Requests()[0].kind, RecordingFileChooser::Kind::Save);
        EXPECT_EQ(chooser.Requests()[0].choice.title, "Сохранить");
        EXPECT_EQ(chooser.Requests()[0].choice.defaultExtension, "b2p");
        EXPECT_EQ(chooser.Requests()[1].kind, RecordingFileChooser::Kind::OpenSeveral);
        EXPECT_EQ(chooser.Requests()[2].kind, RecordingFileChooser::Kind::Open);
        EXPECT_EQ(chooser.Requests()[3].kind, RecordingFileChooser::Kind::Folder);
    }
    EXPECT_EQ(&QorUtilLibrary::GetFileChooser(), &before);
}
