/*
 * Tests CSelectFolderDialog and DIRFN::SelectDirectory. On accept, the dialog takes an existing or
 * empty path, asks through the notifier before creating a missing folder, and reports a failed
 * creation; SelectDirectory opens a folder browser. A RecordingNotifier answers boxes from its
 * queue and records each one, so no real box appears. The dialogs are accepted directly rather
 * than run modally. A chosen path is stored in the static m_sLastPath and in the profile, and the
 * next dialog starts in that folder.
 */
#include "CSelectFolderDialog.h"

#include "DIRFN.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTimer>
#include <filesystem>

#include "FoldersTestSupport.h"
#include "Profile.h"
#include "RecordingNotifier.h"

namespace {

void Type(CSelectFolderDialog& dialog, const CString& text) {
    // The path is typed into the dialog's file-name box, found by its Qt object name, and accept
    // then uses that text.
    auto* box = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(box, nullptr);
    box->setText(FoldersTest::ToQt(text));
}

}  // namespace

TEST(CSelectFolderDialog, MissingFolderIsCreatedOnYesAndKeptOpenOnNo) {
    FoldersTest::App();
    FoldersTest::TempDir dir;
    Platform::RecordingNotifier notifier;
    const CString wanted = dir.Text("новая/вложенная/папка");
    {
        CSelectFolderDialog dialog(dir.Text());
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf16(u"Выбор директории"));
        Type(dialog, wanted);
        // The queued answer is consumed by the question box that accept raises.
        notifier.Answer(IDNO);
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        // A refused creation leaves the dialog unaccepted, with no folder on disk and no selected
        // path.
        EXPECT_TRUE(dialog.GetSelectedPath().IsEmpty());
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / u8"новая"));
        ASSERT_EQ(notifier.Boxes().size(), 1u);
        // Both the question and the returned path add a trailing backslash to the typed path.
        EXPECT_EQ(notifier.Boxes()[0].text, "Директория по указанному пути '" + wanted +
                                                "\\' не существует.\nСоздать директорию?");
        EXPECT_EQ(notifier.Boxes()[0].type, UINT(MB_ICONQUESTION | MB_YESNO));

        notifier.Answer(IDYES);
        // Accepting the same dialog again asks again. This time Yes creates every missing level,
        // not just the last one.
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.GetSelectedPath(), wanted + "\\");
        EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / u8"новая/вложенная/папка"));
    }
    // The choice is offered first next time, from the profile.
    CSelectFolderDialog::m_sLastPath.Empty();
    CSelectFolderDialog next;
    EXPECT_EQ(CSelectFolderDialog::m_sLastPath, wanted + "\\");
    EXPECT_EQ(Profile::GetProfileString("LastPath", "LastPath"), wanted + "\\");
    EXPECT_EQ(next.directory().absolutePath(),
              QString::fromStdString((dir.Path() / u8"новая/вложенная/папка").string()));
}

TEST(CSelectFolderDialog, ExistingOrEmptyPathIsTakenWithoutAsking) {
    FoldersTest::App();
    FoldersTest::TempDir dir;
    Platform::RecordingNotifier notifier;
    std::filesystem::create_directories(dir.Path() / u8"есть");
    CSelectFolderDialog dialog(dir.Text());
    Type(dialog, "есть");  // relative to the folder shown
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetSelectedPath(), dir.Text() + "\\есть\\");

    CSelectFolderDialog other(dir.Text());
    // Empty text selects the shown folder itself. Neither of these two cases raises a box.
    Type(other, "");
    other.accept();
    EXPECT_EQ(other.GetSelectedPath(), dir.Text() + "\\");
    EXPECT_TRUE(notifier.Boxes().empty());
}

TEST(CSelectFolderDialog, FailedCreationIsReportedAndTheDialogStays) {
    FoldersTest::App();
    FoldersTest::TempDir dir;
    Platform::RecordingNotifier notifier;
    dir.Write("file", "x");
    CSelectFolderDialog dialog(dir.Text());
    const CString below = dir.Text("file/sub");
    // A folder cannot be created below a plain file, so after Yes the creation fails and a second
    // box reports it with an error icon.
    Type(dialog, below);
    notifier.Answer(IDYES);
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(notifier.Boxes().size(), 2u);
    EXPECT_EQ(notifier.Boxes()[1].text, "Ошибка создания директории '" + below + "\\'.");
    EXPECT_EQ(notifier.Boxes()[1].type & MB_ICONMASK, MB_ICONERROR);
}

TEST(DIRFN, SelectDirectoryReturnsTheChosenFolderOrFalseOnCancel) {
    FoldersTest::App();
    FoldersTest::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "picked");
    // Answers the modal browser once it is up: select a folder, or cancel.
    auto answer = [](const QString& folder) {
        QTimer::singleShot(0, [folder] {
            auto* browser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(browser, nullptr);
            if (folder.isEmpty()) {
                browser->reject();
            } else {
                browser->setDirectory(folder);
                // The browser's accept slot is invoked through the meta-object system.
                QMetaObject::invokeMethod(browser, "accept");
            }
        });
    };
    CString path = dir.Text();
    answer(QString::fromStdString((dir.Path() / "picked").string()));
    EXPECT_TRUE(DIRFN::SelectDirectory(path, "Папка", false));
    EXPECT_EQ(path, dir.Text("picked"));

    // An empty folder makes the timer reject the browser, so SelectDirectory returns false.
    answer(QString());
    EXPECT_FALSE(DIRFN::SelectDirectory(path, "Папка", false));
}
