/*
 * Tests the station's file dialogs on the demo scheme. It covers whether the open dialog
 * (CFileDlg) and the save-as dialog (CFileDlgEx) take or refuse a package file name, which message
 * box a refusal shows, and which folder and filter each dialog starts with. The name checks call
 * OnFileNameOK directly while a RecordingNotifier collects the boxes. The modal tests queue
 * answers in a RecordingFileChooser and then read back each request the dialogs made of it. Every
 * test returns early unless the fixture's Start() succeeds, and profile entries written in one
 * step are seen by dialogs built after it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "CFileDlg.h"
#include "CPackageMacros.h"
#include "CScheme.h"
#include "CTestType.h"
#include "CTestTypeArray.h"
#include "EnvGuard.h"
#include "Profile.h"
#include "RecordingNotifier.h"
#include "StationFixture.h"

namespace FileDlgTest {
namespace {

using StationTest::StationTest;

// Picks the dialog whose OnFileNameOK Takes calls. Open is a CFileDlg with OFN_FILEMUSTEXIST and
// the open filter; SaveAs is a CFileDlgEx.
enum class Dialog { Open, SaveAs };

// One row of a name table: the dialog, the path given to OnFileNameOK, and the refusal text
// expected in the box.
struct NameCase {
    Dialog dialog;
    const char* path;
    /// Empty: the name passes; else a text the refusal's box holds.
    const char* refusal;
};

class FileDlgTest : public StationTest {
protected:
    /// Whether the dialog takes the path, and the texts of the boxes it showed.
    bool Takes(Dialog kind, const CString& path, std::vector<CString>& boxes) {
        // The notifier is made before either dialog, so any box shown during the check is
        // recorded. The boxes' texts are copied out before it goes out of scope.
        Platform::RecordingNotifier notifier;
        const SCHEME::CScheme& scheme = *schemes.GetScheme();
        CFileDlg open(scheme, TRUE, CString(), CString(), CFileDlg::OFN_FILEMUSTEXIST,
                      CFileDlg::OpenFilter);
        CFileDlgEx saveAs(scheme, "x");
        // Both dialogs are built on every call, but only the chosen one's OnFileNameOK runs, so
        // the boxes come from that one check.
        const BOOL taken =
            kind == Dialog::Open ? open.OnFileNameOK(path) : saveAs.OnFileNameOK(path);
        for (const auto& box : notifier.Boxes())
            boxes.push_back(box.text);
        return taken != FALSE;
    }
    void Check(const NameCase& c) {
        SCOPED_TRACE(c.path);
        std::vector<CString> boxes;
        const bool taken = Takes(c.dialog, c.path, boxes);
        // An empty refusal marks a name that must pass with no box at all. For example, the first
        // .b2p row expects taken to be true and no boxes.
        if (*c.refusal == 0) {
            EXPECT_TRUE(taken);
            EXPECT_TRUE(boxes.empty());
            return;
        }
        EXPECT_FALSE(taken);
        // A refused name must show exactly one box. The refusal text only has to appear inside it,
        // since Find gives -1 when it is absent.
        ASSERT_EQ(boxes.size(), 1u) << "one box for the first failure";
        EXPECT_NE(boxes[0].Find(c.refusal), -1) << boxes[0].GetString();
    }
};

// The open dialog takes the numbered name as .b2p, .csv or .XML, and the ESSAY name as .zip in
// either case, but refuses the ESSAY name as .b2p. Save-as also takes a numbered name with no
// extension.
TEST_F(FileDlgTest, PackageNameChecksOfBothDialogs) {
    if (!Start())
        return;
    const Dialog O = Dialog::Open, S = Dialog::SaveAs;
    // clang-format off
    const NameCase cases[] = {
        {O, "/in/77010240-03-0056-0007--20260527.b2p", ""},
        {O, "/in/77010240-03-0056-0007--20260527.csv", ""},
        {O, "/in/77010240-03-0056-0007--20260527.XML", ""},
        {O, "/in/ESSAY_17_ab_05062026_x.zip",           ""},
        {O, "/in/essay_17_ab_05062026_x.ZIP",           ""},
        {O, "/in/ESSAY_17_ab_05062026_x.b2p",           "Код региона должен быть '77'."},
        {O, "/in/77010290-03-0056-0007--20260527.b2p", "Неверный код вида тестирования (9)."},
        {O, "/in/7701024.b2p",                          "Длина имени файла должна быть не менее 8 символов."},
        {O, "/in/77010240-03X.b2p",                     "Ошибка получения кода бланка."},
        {S, "/out/77010240-03-0056-0007--20260527.b2p", ""},
        {S, "/out/77010240-03-0056-0007--20260527",     ""},
        {S, "/out/ESSAY_17_ab_05062026_x.zip",          "Код региона должен быть '77'."},
        {S, "/out/77010290-03-0056-0007--20260527.b2p", "Неверный код вида тестирования (9)."},
        {S, "/out/7701024.b2p",                         "Длина имени файла должна быть не менее 8 символов."},
        {S, "/out/77010240-03X.b2p",                    "Ошибка получения кода бланка."},
        // The demo scheme reads no name of 8 characters: its pattern begins with a dash.
        {S, "/out/77010240.b2p",                        "Ошибка получения кода бланка."},
    };
    // clang-format on
    for (const NameCase& c : cases)
        Check(c);

    // A test type whose pattern has no fixed part reads an 8-character name; the save-as
    // dialog still wants more than 8.
    CString error;
    // Re-initialising the interpreter of test type 4 with "{B}" changes the shared scheme for the
    // rest of this test, so the two checks after it see a different rule than the table did. The
    // error text is printed if Init fails.
    ASSERT_TRUE(schemes.GetScheme()->GetTestTypes()->GetByCode(4)->GetPackageInterpreter()->Init(
        "{B}", &error))
        << error.GetString();
    Check({O, "/in/77010240.b2p", ""});
    // The same 8-character name that the table refused with the form-code box now opens, while
    // save-as refuses it with the length box instead.
    Check({S, "/out/77010240.b2p", "Длина имени файла должна быть больше 8 символов"});
}

// The first answer is too short and is refused with one box. The chooser is then asked again with
// the typed path kept as its file name, and the second answer is the path DoModal returns with
// IDOK.
TEST_F(FileDlgTest, RefusedNameKeepsTheDialogOpen) {
    if (!Start())
        return;
    QorTest::RecordingFileChooser chooser;
    Platform::RecordingNotifier notifier;
    chooser.Answer("/out/7701024.b2p");
    chooser.Answer("/out/77010240-03-0056-0007--20260527.b2p");
    CFileDlgEx dialog(*schemes.GetScheme(), "77010240-03-0056-0007--20260527");
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), "/out/77010240-03-0056-0007--20260527.b2p");
    ASSERT_EQ(chooser.Requests().size(), 2u);
    EXPECT_EQ(chooser.Requests()[0].choice.filter, "B2P файлы (*.b2p)|*.b2p||");
    EXPECT_EQ(chooser.Requests()[0].choice.defaultExtension, "b2p");
    EXPECT_EQ(chooser.Requests()[1].choice.fileName, "/out/7701024.b2p") << "what was typed stays";
    EXPECT_EQ(notifier.Boxes().size(), 1u);
    EXPECT_EQ(dialog.GetFilterIndex(), 1);

    // Cancel gives no path; the start filter follows the profile.
    Profile::WriteProfileInt("Filter", "FilterIndex", 3);
    CFileDlg open(*schemes.GetScheme(), TRUE, CString(), CString(), CFileDlg::OFN_FILEMUSTEXIST,
                  CFileDlg::OpenFilter);
    // Both queued answers are used up, so this DoModal is expected to return IDCANCEL and leave
    // the path empty. The open filter ends with one bar where save-as ended with two.
    EXPECT_EQ(open.DoModal(), IDCANCEL);
    EXPECT_EQ(open.GetPathName(), "");
    EXPECT_EQ(chooser.Requests().back().choice.filter, "B2P файлы (*.b2p)|*.b2p|");
    // With 3 written to the profile, a fresh save-as dialog reports filter index 2.
    EXPECT_EQ(CFileDlgEx(*schemes.GetScheme(), "x").GetFilterIndex(), 2);
}

TEST_F(FileDlgTest, SaveAsOfTheDocumentGoesThroughTheNameChecks) {
    if (!Start())
        return;
    QorTest::RecordingFileChooser chooser;
    Platform::RecordingNotifier notifier;
    ::StationTest::TestDoc doc(context);
    doc.fillDialog = ::StationTest::FillRussian;
    ASSERT_TRUE(doc.OnNewDocument());
    // Answers are used in order: the refused short path, then Cancel for the reopened chooser,
    // giving two requests in total.
    chooser.Answer(dir.Text("short.b2p"));
    chooser.Cancel();
    doc.OnFileSaveAs();
    ASSERT_EQ(chooser.Requests().size(), 2u);
    // The first request offers the document's title as the file name.
    EXPECT_EQ(chooser.Requests()[0].choice.fileName, doc.GetTitle());
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    EXPECT_NE(notifier.Boxes()[0].text.Find("Длина имени файла"), -1);
    EXPECT_EQ(doc.GetPathName(), "");
    doc.OnCloseDocument();
}

// From run.sh the dialogs opened on the source checkout: they start in the current document's
// folder, else in the folder last chosen, kept in the profile.
TEST_F(FileDlgTest, DialogsStartInTheDocumentsFolderElseTheLastOneChosen) {
    if (!Start())
        return;
    QorTest::RecordingFileChooser chooser;
    Platform::RecordingNotifier notifier;
    const SCHEME::CScheme& scheme = *schemes.GetScheme();
    const CString name = "77010240-03-0056-0007--20260527.b2p";
    std::filesystem::create_directories(dir.Path() / "last");
    std::filesystem::create_directories(dir.Path() / "own");
    std::filesystem::create_directories(dir.Path() / "home");
    // HOME points at the "home" folder, which is where the dialogs start when neither the
    // document's folder nor a remembered folder is usable.
    const QorTest::EnvGuard home("HOME", (dir.Path() / "home").string());
    // Runs one open dialog for a document path, optionally queuing a choice inside "last", and
    // returns the folder the chooser was offered. Choosing a file records its folder in the
    // profile entry checked after the table.
    const auto startOf = [&](const CString& document, bool choose) {
        if (choose)
            chooser.Answer(dir.Text("last/" + name));
        CFileDlg open(scheme, TRUE, CString(), CString(), CFileDlg::OFN_FILEMUSTEXIST,
                      CFileDlg::OpenFilter);
        open.SetDocumentPath(document);
        open.DoModal();
        return chooser.Requests().back().choice.folder;
    };
    // clang-format off
    const struct { CString document; bool choose; CString folder; } cases[] = {
        {"",                           false, dir.Text("home")},      // nothing chosen yet
        {"",                           true,  dir.Text("home")},      // chooses in "last"
        {"",                           false, dir.Text("last")},
        {dir.Text("own/" + name),      false, dir.Text("own")},
        {dir.Text("gone/" + name),     false, dir.Text("last")},      // its folder is gone
        {name,                         false, dir.Text("last")},      // a name without folder
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(startOf(c.document, c.choose), c.folder) << c.document.GetString();
    // The second row chose in "last", yet started in "home": the folder is kept only after the
    // choice, so only the third and later rows start there.
    EXPECT_EQ(Profile::GetProfileString(CFileDlg::FolderSection, CFileDlg::FolderEntry, ""),
              dir.Text("last"));

    // Save As of a saved package starts in its folder; a removed last folder is not offered.
    ::StationTest::TestDoc doc(context);
    doc.fillDialog = ::StationTest::FillRussian;
    ASSERT_TRUE(doc.OnNewDocument());
    // Saving into "own" gives the document a path, so its Save As is expected to start in "own".
    ASSERT_TRUE(doc.SaveToFile(dir.Text("own/" + name), nullptr));
    chooser.Cancel();
    doc.OnFileSaveAs();
    EXPECT_EQ(chooser.Requests().back().choice.folder, dir.Text("own"));
    doc.OnCloseDocument();
    // Once "last" is removed, the remembered folder no longer exists and the open dialog is
    // expected to start in "home" again.
    std::filesystem::remove_all(dir.Path() / "last");
    EXPECT_EQ(startOf("", false), dir.Text("home"));
}

}  // namespace
}  // namespace FileDlgTest
