/*
 * Tests the station document's life cycle, with new documents made from FillRussian's
 * create-dialog answers. The cases cover naming and the package header, answers to the save
 * question, replacing the current document, and when checking may run and what it leaves on the
 * status line. They also cover renumbering, version acceptance, frame pens, reopening saved and
 * broken files, the remembered profile codes, Save As and the recent files, and how a template
 * binds document, frame and view. The fixture's list, view and status objects record what the
 * document sends them, so tests clear them before the step they examine.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <filesystem>

#include "CChildFrame.h"
#include "CDocTemplate.h"
#include "CQuilletView.h"
#include "RecordingNotifier.h"
#include "StationFixture.h"
#include "StationProfile.h"
#include "StationText.h"
#include "CRecentFileList.h"

namespace DocumentTest {
namespace {

using StationTest::TestDoc;

// The title FillRussian's answers produce; the save choosers offer it as the default file name,
// and a reopened saved package is titled with it again.
constexpr char NewName[] = "77010140-01-0056-0007--20260527";

using StationTest::FillRussian;

class DocumentTest : public StationTest::StationTest {
protected:
    void TearDown() override {
        // No document may stay current past its test.
        EXPECT_EQ(CQuilletDoc::GetCurrent(), nullptr);
    }
    /// A new document made through the create dialog, current.
    std::unique_ptr<TestDoc> NewDocument() {
        auto doc = std::make_unique<TestDoc>(context);
        doc->fillDialog = FillRussian;
        EXPECT_TRUE(doc->OnNewDocument());
        return doc;
    }
};

TEST_F(DocumentTest, NewDocumentNamesItsDepartmentAndLayout) {
    if (!Start())
        return;
    std::unique_ptr<TestDoc> doc = NewDocument();
    EXPECT_EQ(CQuilletDoc::GetCurrent(), doc.get());
    EXPECT_EQ(doc->GetTitle(), NewName);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetFormExamDate(), "27-05-26");
    const package_header_t& header = doc->GetPackage().GetHeader();
    // A new package names its department and layout, so that a saved B2P file does.
    EXPECT_EQ(header.DepartmentCode, QorTest::Demo::DepartmentCode);
    EXPECT_EQ(header.RegionCode, QorTest::Demo::RegionCode);
    EXPECT_EQ(header.TestTypeCode, QorTest::Demo::UnifiedTestTypeCode);
    EXPECT_EQ(header.SubjectCode, QorTest::Demo::RussianSubjectCode);
    EXPECT_EQ(header.PackageKind, 1);
    EXPECT_EQ(header.StationCode, 56);
    EXPECT_EQ(header.AuditoriumCode, "7");
    EXPECT_EQ(header.ExamDate, "2026.05.27");
    EXPECT_EQ(header.Version.ToShortString(), "14.2.140.1");
    EXPECT_EQ(doc->GetPackage().GetDepartment(), doc->GetDepartment());
    ASSERT_EQ(doc->GetPackage().Size(), 1u);
    EXPECT_EQ(doc->GetCurrentSheet(), doc->GetPackage().Get(0).get());
    // The list shows four lines: the department first and the subject third. Closing empties all
    // four and disables the list.
    ASSERT_EQ(list.lines.size(), 4u);
    EXPECT_EQ(list.lines[0], "7701 - Центр обработки ЕГЭ");
    EXPECT_EQ(list.lines[2], "01 - Русский язык");
    EXPECT_TRUE(list.enabled);
    EXPECT_EQ(list.rows, 1);
    doc->OnCloseDocument();
    EXPECT_EQ(list.lines, std::vector<CString>(4));
    EXPECT_FALSE(list.enabled);
}

// With exam date, exam point and auditorium cleared, the title drops its whole suffix, and the
// header keeps a default-constructed header's values.
TEST_F(DocumentTest, NewDocumentWithoutExamDateLeavesTheHeaderDefaults) {
    if (!Start())
        return;
    TestDoc doc(context);
    doc.fillDialog = [](CCreateDlg& dialog) {
        FillRussian(dialog);
        dialog.m_strExamDate.Empty();
        qobject_cast<QLineEdit*>(dialog.GetDlgItem(CCreateDlg::IdExamPoint))->clear();
        qobject_cast<QLineEdit*>(dialog.GetDlgItem(CCreateDlg::IdAuditorium))->clear();
    };
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.GetTitle(), "77010140-01");
    EXPECT_EQ(doc.GetFormExamDate(), "");
    const package_header_t defaults;
    EXPECT_EQ(doc.GetPackage().GetHeader().ExamDate, defaults.ExamDate);
    EXPECT_EQ(doc.GetPackage().GetHeader().StationCode, defaults.StationCode);
    EXPECT_EQ(doc.GetPackage().GetHeader().AuditoriumCode, defaults.AuditoriumCode);
    doc.OnCloseDocument();
}

// clang-format off
struct SaveQuestionCase {
    // Per case: whether the document is modified before asking, the answer to the question box,
    // and the path the chooser answers (empty means the chooser is cancelled). Then the expected
    // result of SaveModified, how many boxes appear, and whether the file exists afterwards.
    bool modified; int answer; const char* savePath; BOOL result; size_t boxes; bool saved;
};
// An unmodified document asks nothing and returns TRUE. For a modified one, Cancel returns FALSE,
// No returns TRUE without saving, and Yes saves only when the chooser answers a path.
const SaveQuestionCase kSaveQuestions[] = {
    {false, IDYES,    "",            TRUE,  0, false},
    {true,  IDCANCEL, "",            FALSE, 1, false},
    {true,  IDNO,     "",            TRUE,  1, false},
    {true,  IDYES,    "",            FALSE, 1, false},  // the save dialog cancelled
    {true,  IDYES,    "77010140-01-0056-0007--20260527.b2p", TRUE,  1, true},
};
// clang-format on

TEST_F(DocumentTest, SaveQuestionAnswers) {
    if (!Start())
        return;
    for (const SaveQuestionCase& c : kSaveQuestions) {
        std::unique_ptr<TestDoc> doc = NewDocument();
        doc->SetModifiedFlag(c.modified);
        const CString path = *c.savePath ? dir.Text(c.savePath) : CString();
        QorTest::RecordingFileChooser chooser;
        if (!path.IsEmpty())
            chooser.Answer(path);
        Platform::RecordingNotifier boxes;
        boxes.Answer(c.answer);
        EXPECT_EQ(doc->SaveModified(), c.result) << c.answer;
        ASSERT_EQ(boxes.Boxes().size(), c.boxes) << boxes.Boxes().back().text.GetString();
        if (c.boxes) {
            EXPECT_EQ(boxes.Boxes()[0].text, "Сохранить изменения в документе?");
            EXPECT_EQ(boxes.Boxes()[0].type, UINT(MB_YESNOCANCEL | MB_ICONQUESTION));
        }
        // The chooser is consulted only on Yes for a modified document. It offers the title
        // without an extension, a B2P filter and "b2p" as the default extension.
        if (c.answer == IDYES && c.modified) {
            ASSERT_EQ(chooser.Requests().size(), 1u);
            EXPECT_EQ(chooser.Requests()[0].choice.fileName, NewName);
            EXPECT_EQ(chooser.Requests()[0].choice.filter, "B2P файлы (*.b2p)|*.b2p|");
            EXPECT_EQ(chooser.Requests()[0].choice.defaultExtension, "b2p");
        }
        EXPECT_EQ(*c.savePath && std::filesystem::exists(dir.File(c.savePath)), c.saved);
        EXPECT_EQ(doc->GetPathName(), path);
        // Only a completed save clears the modified flag; No and Cancel leave it as it was.
        EXPECT_EQ(doc->IsModified(), c.modified && !c.saved);
        doc->OnCloseDocument();
        // std::filesystem::remove returns false rather than throwing when the file is absent, so
        // cases that saved nothing pass through here too.
        std::filesystem::remove(dir.File("77010140-01-0056-0007--20260527.b2p"));
    }
}

TEST_F(DocumentTest, NewAsksToSaveTheCurrentDocumentFirst) {
    if (!Start())
        return;
    std::unique_ptr<TestDoc> first = NewDocument();
    // Marked modified so that the next OnNewDocument asks whether to save it.
    first->SetModifiedFlag();
    {
        // Cancel keeps the current document and starts nothing.
        Platform::RecordingNotifier boxes;
        boxes.Answer(IDCANCEL);
        TestDoc second(context);
        second.fillDialog = FillRussian;
        EXPECT_FALSE(second.OnNewDocument());
        EXPECT_EQ(CQuilletDoc::GetCurrent(), first.get());
        EXPECT_EQ(first->GetPackage().Size(), 1u);
    }
    {
        // No closes it before the dialog; a cancelled dialog leaves no document open.
        Platform::RecordingNotifier boxes;
        // With No, the first document is closed before the create dialog and its package is
        // emptied, so this block ends with no document open.
        boxes.Answer(IDNO);
        TestDoc second(context);
        second.cancelDialog = true;
        EXPECT_FALSE(second.OnNewDocument());
        EXPECT_EQ(CQuilletDoc::GetCurrent(), nullptr);
        EXPECT_EQ(first->GetPackage().Size(), 0u);
    }
}

TEST_F(DocumentTest, CheckNeedsASavedFile) {
    if (!Start())
        return;
    std::unique_ptr<TestDoc> doc = NewDocument();
    Platform::RecordingNotifier boxes;
    // Preset to 1 to show that a refused check writes 0.
    int ok = 1;
    CString error;
    EXPECT_FALSE(doc->CheckPackage(&ok, &error));
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(error, "Сохраните файл перед проверкой.");
    doc->OnCheck();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Сохраните файл перед проверкой.");
    // Only the icon bits of the box type are compared.
    EXPECT_EQ(boxes.Boxes()[0].type & MB_ICONMASK, UINT(MB_ICONSTOP));
    // No progress line is written, because the check never starts.
    EXPECT_TRUE(doc->progress.lines.empty());
    doc->OnCloseDocument();
}

// F10 on a package never saved, and a check that failed inside (a rule that cannot finish), left
// "Проверяется файл..." on the status line though nothing was being checked.
TEST_F(DocumentTest, RefusedOrFailedCheckLeftCheckingOnTheStatusLine) {
    // Every rule gets text that divides by zero, so a check on a saved file fails inside a rule.
    const auto unfinishedRules = [](SCHEME::CScheme& scheme) {
        for (const auto& rule : *scheme.GetRules())
            rule->SetRuleText("int a; a = 1 / 0; return true();");
    };
    if (!Start(unfinishedRules))
        return;
    std::unique_ptr<TestDoc> doc = NewDocument();
    // Both the refused check and the failed one must show the checking text and then return the
    // status line to the ready text.
    const std::vector<CString> idleAgain = {"Проверяется файл...", "Готов"};
    Platform::RecordingNotifier boxes;
    int ok = 1;
    CString error;
    status.texts.clear();
    EXPECT_FALSE(doc->CheckPackage(&ok, &error));
    EXPECT_EQ(error, "Сохраните файл перед проверкой.");
    EXPECT_EQ(status.texts, idleAgain);

    ASSERT_TRUE(doc->SaveToFile(dir.Text(doc->GetTitle() + ".b2p"), &error)) << error.GetString();
    status.texts.clear();
    EXPECT_FALSE(doc->CheckPackage(&ok, &error));
    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_GE(boxes.Boxes().back().text.Find("Некорректное правило"), 0)
        << boxes.Boxes().back().text.GetString();
    EXPECT_EQ(status.texts, idleAgain);
    doc->OnCloseDocument();
}

TEST_F(DocumentTest, RenumberingKeepsTheModifiedFlag) {
    if (!Start())
        return;
    std::unique_ptr<TestDoc> doc = NewDocument();
    doc->AddSheet();
    doc->AddSheet();
    for (BOOL modified : {FALSE, TRUE}) {
        doc->SetModifiedFlag(modified);
        // The third form is made current to show that renumbering makes the first one current.
        doc->SetCurrentSheet(doc->GetPackage().Get(2).get());
        view.calls.clear();
        doc->OnRenumber();
        EXPECT_EQ(doc->IsModified(), modified);
        EXPECT_EQ(doc->GetCurrentSheet(), doc->GetPackage().Get(0).get());
        // Renumbering asks the view to store and then to show, in that order.
        EXPECT_EQ(view.calls, (std::vector<CString>{"store", "show"}));
        EXPECT_EQ(list.rows, 3);
    }
    doc->OnCloseDocument();
}

// Per case: the context's version-check setting, the one supported version in the header, the
// file's version, its library version, and the expected error, where empty means accepted.
struct VersionCase {
    short checkVersion;
    const char* supported;
    const char* version;
    long library;
    const char* error;
};

// clang-format off
const VersionCase kVersions[] = {
    {2, "14.0.3.0", "14.0.3.0",    202601, ""},
    {0, "14.0.3.0", "14.0.3.0",    202601,
     "Среди поддерживаемых версий ('14.0.3.000'), а так же версии проекта ('14.0.3.0') не найдены "
     "ни версия дистрибутива ('14.0.0.0'), ни версия сборки ('14.2.140.01')"},
    {0, "14.0.3.0", "14.2.140.01", 202601,
     "Версия файла не поддерживается текущей версией приложения ('14.0.0.0')."},
    {0, "14.0.0.0", "14.2.140.01", 202601, ""},
    {0, "14.0.0.0", "14.2.140.01", 202401,
     "Ошибка! Версия библиотеки из файла (00202401) не совместима с текущей версией приложения!"},
};
// clang-format on

TEST_F(DocumentTest, VersionAcceptance) {
    if (!Start())
        return;
    for (const VersionCase& c : kVersions) {
        context.checkVersion = c.checkVersion;
        TestDoc doc(context);
        package_header_t& header = doc.GetPackage().GetHeader();
        header.SupportedVersions = {CVersion(c.supported, 0)};
        header.Version = CVersion(c.version, 0);
        header.LibraryVersion = c.library;
        // Preset so that an accepted version can be seen to leave the error text untouched.
        CString error = "earlier text";
        EXPECT_EQ(doc.AcceptVersion(&error), *c.error ? FALSE : TRUE) << c.version;
        EXPECT_EQ(error, *c.error ? CString(c.error) : CString("earlier text")) << c.version;
    }
}

TEST_F(DocumentTest, FramePensFollowTheColours) {
    if (!Start())
        return;
    TestDoc doc(context);
    // By default the outer pen is dark blue with width 3 and the inner pen is dark red.
    EXPECT_EQ(doc.GetOuterPen().color(), QColor(0, 0, 0x7F));
    EXPECT_EQ(doc.GetInnerPen().color(), QColor(0x7F, 0, 0));
    EXPECT_EQ(doc.GetOuterPen().width(), 3);
    doc.SetOuterColor(QColor(1, 2, 3));
    // A new outer colour keeps the width and asks the view for one redraw.
    EXPECT_EQ(doc.GetOuterPen().color(), QColor(1, 2, 3));
    EXPECT_EQ(doc.GetOuterPen().width(), 3);
    EXPECT_EQ(view.calls, std::vector<CString>{"redraw"});
}

constexpr char SavedName[] = "77010140-01-0056-0007--20260527.b2p";

TEST_F(DocumentTest, SaveShowsTheBoxOnlyForCheckErrors) {
    if (!Start())
        return;
    std::unique_ptr<TestDoc> doc = NewDocument();
    // Condition 13 brings one information box on save; condition 19 brings none. Either way the
    // save clears the modified flag, sets the path and ends with the status line ready.
    for (const auto& [condition, boxCount] : {std::pair{13L, 1u}, std::pair{19L, 0u}}) {
        doc->GetPackage().SetCondition(condition);
        doc->SetModifiedFlag();
        Platform::RecordingNotifier boxes;
        CString error;
        ASSERT_TRUE(doc->SaveToFile(dir.Text(SavedName), &error)) << error.GetString();
        ASSERT_EQ(boxes.Boxes().size(), boxCount) << condition;
        if (boxCount) {
            EXPECT_EQ(boxes.Boxes()[0].text, "Файл сохранён, есть ошибки проверки!");
            EXPECT_EQ(boxes.Boxes()[0].type & MB_ICONMASK, UINT(MB_ICONINFORMATION));
        }
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(doc->GetPathName(), dir.Text(SavedName));
        EXPECT_EQ(status.texts.back(), "Готов");
    }
    doc->OnCloseDocument();
}

TEST_F(DocumentTest, CheckReportsProgressAndHidesTheViewerWithoutErrors) {
    if (!Start())
        return;
    QMainWindow host;
    // The host is not shown here; the clean check must leave the viewer hidden anyway.
    context.host = &host;
    std::unique_ptr<TestDoc> doc = NewDocument();
    CString error;
    ASSERT_TRUE(doc->SaveToFile(dir.Text(SavedName), &error)) << error.GetString();
    view.calls.clear();
    Platform::RecordingNotifier boxes;
    doc->OnCheck();
    EXPECT_EQ(doc->GetPackage().GetCondition(), 19);
    EXPECT_FALSE(doc->GetViewer()->isVisible());
    // The check asks the view to store and then show, as renumbering does.
    EXPECT_EQ(view.calls, (std::vector<CString>{"store", "show"}));
    ASSERT_FALSE(doc->progress.lines.empty());
    EXPECT_EQ(doc->progress.lines.front().Left(6), "title ");
    // The viewer says there is nothing to show.
    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_EQ(boxes.Boxes().back().text, "Ошибок не обнаружено.");
    EXPECT_EQ(status.texts.back(), "Готов");
    doc->OnCloseDocument();
}

TEST_F(DocumentTest, SavedPackageOpensAgain) {
    if (!Start())
        return;
    CString error;
    {
        std::unique_ptr<TestDoc> doc = NewDocument();
        // Two forms are saved, so the reload can show that it keeps both and makes the first
        // current.
        doc->AddSheet();
        ASSERT_TRUE(doc->SaveToFile(dir.Text(SavedName), &error)) << error.GetString();
        doc->OnCloseDocument();
    }
    TestDoc doc(context);
    status.texts.clear();
    ASSERT_TRUE(doc.LoadFromFile(dir.Text(SavedName), &error)) << error.GetString();
    EXPECT_EQ(CQuilletDoc::GetCurrent(), &doc);
    EXPECT_EQ(doc.GetPackage().Size(), 2u);
    EXPECT_EQ(doc.GetCurrentSheet(), doc.GetPackage().Get(0).get());
    EXPECT_EQ(doc.GetPathName(), dir.Text(SavedName));
    EXPECT_EQ(doc.GetTitle(), NewName);
    EXPECT_FALSE(doc.IsModified());
    // The saved header named the department the new package was made for.
    EXPECT_EQ(doc.GetPackage().GetHeader().DepartmentCode, QorTest::Demo::DepartmentCode);
    EXPECT_EQ(doc.GetPackage().GetHeader().RegionCode, QorTest::Demo::RegionCode);
    EXPECT_EQ(doc.GetSubjectSheetCode(), 1);
    // Loading shows the loading text on the status line first and the ready text last.
    EXPECT_EQ(status.texts.front(), "Загружается файл...");
    EXPECT_EQ(status.texts.back(), "Готов");
    doc.OnCloseDocument();
}

TEST_F(DocumentTest, TruncatedB2pIsRefusedAndClosesOnlyTheNewDocument) {
    if (!Start())
        return;
    CString error;
    {
        std::unique_ptr<TestDoc> doc = NewDocument();
        ASSERT_TRUE(doc->SaveToFile(dir.Text(SavedName), &error)) << error.GetString();
        doc->OnCloseDocument();
    }
    const std::string bytes = dir.Read(SavedName);
    // Cut to nothing, to a few bytes, to half the file and to one byte short; every length must be
    // refused.
    for (size_t length : {size_t(0), size_t(7), bytes.size() / 2, bytes.size() - 1}) {
        dir.Write(SavedName, bytes.substr(0, length));
        // The template has no MDI area here; a refused file must leave it holding no documents.
        CDocTemplate<TestDoc, CChildFrame, CQuilletView> docTemplate(129, context, nullptr);
        Platform::RecordingNotifier boxes;
        EXPECT_EQ(docTemplate.OpenDocumentFile(dir.Text(SavedName)), nullptr) << length;
        EXPECT_EQ(CQuilletDoc::GetCurrent(), nullptr);
        EXPECT_TRUE(docTemplate.Documents().empty());
        // Each refusal shows exactly one stop box with some text in it.
        ASSERT_EQ(boxes.Boxes().size(), 1u) << length;
        EXPECT_FALSE(boxes.Boxes()[0].text.IsEmpty());
        EXPECT_EQ(boxes.Boxes()[0].type & MB_ICONMASK, UINT(MB_ICONSTOP));
    }
}

TEST_F(DocumentTest, PackageWithoutFormsIsRefused) {
    if (!Start())
        return;
    // An empty file with a package's name is refused as having no readable form fields.
    dir.Write("77010140-01-0056-0007--20260527.csv", "");
    TestDoc doc(context);
    CString error;
    EXPECT_FALSE(doc.LoadFromFile(dir.Text("77010140-01-0056-0007--20260527.csv"), &error));
    EXPECT_EQ(error, "Ошибка загрузки полей бланка. Вероятная причина: неверный формат!");
    EXPECT_EQ(CQuilletDoc::GetCurrent(), nullptr);
}

TEST_F(DocumentTest, CodesOfTheLastPackageAreRememberedInTheProfile) {
    if (!Start())
        return;
    // Closing stores the package's codes in the profile, and a document made afterwards starts
    // from them.
    NewDocument()->OnCloseDocument();
    const StationProfile::Values stored = StationProfile::Read();
    EXPECT_EQ(stored.departmentCode, QorTest::Demo::DepartmentCode);
    EXPECT_EQ(stored.testTypeCode, QorTest::Demo::UnifiedTestTypeCode);
    EXPECT_EQ(stored.subjectCode, QorTest::Demo::RussianSubjectCode);
    EXPECT_EQ(stored.subjectSheetCode, 1);
    TestDoc next(context);
    EXPECT_EQ(next.GetTestTypeCode(), QorTest::Demo::UnifiedTestTypeCode);
    EXPECT_EQ(next.GetSubjectCode(), QorTest::Demo::RussianSubjectCode);
    EXPECT_EQ(next.GetSubjectSheetCode(), 1);
}

TEST_F(DocumentTest, FailedSaveAsLeavesTheRecentFilesAlone) {
    if (!Start())
        return;
    CRecentFileList recent;
    // The first chooser answer is a path inside a folder that does not exist, so that save fails;
    // the second answer succeeds.
    context.recentFiles = &recent;
    std::unique_ptr<TestDoc> doc = NewDocument();
    doc->SetModifiedFlag();
    QorTest::RecordingFileChooser chooser;
    chooser.Answer(dir.Text("missing/") + SavedName);
    chooser.Answer(dir.Text(SavedName));
    {
        Platform::RecordingNotifier boxes;
        doc->OnFileSaveAs();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].type & MB_ICONMASK, UINT(MB_ICONSTOP));
        // The failed save leaves the recent files empty, keeps the document modified and gives it
        // no path.
        EXPECT_TRUE(recent.Paths().empty());
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(doc->GetPathName(), "");
    }
    doc->OnFileSaveAs();
    // Only a successful Save As adds its path to the recent files.
    EXPECT_EQ(recent.Paths(), std::vector<CString>{dir.Text(SavedName)});
    EXPECT_FALSE(doc->IsModified());
    ASSERT_EQ(chooser.Requests().size(), 2u);
    EXPECT_EQ(chooser.Requests()[0].choice.fileName, NewName);
    // The Save As filter ends with a double bar, unlike the one the save question offers.
    EXPECT_EQ(chooser.Requests()[0].choice.filter, "B2P файлы (*.b2p)|*.b2p||");
    doc->OnCloseDocument();
}

// Documents the binding makes, with the create dialog answered or cancelled.
struct RussianDoc : TestDoc {
    explicit RussianDoc(const DocumentContext& context) : TestDoc(context) {
        fillDialog = FillRussian;
    }
};
struct CancelledDoc : TestDoc {
    explicit CancelledDoc(const DocumentContext& context) : TestDoc(context) {
        cancelDialog = true;
    }
};

TEST_F(DocumentTest, TemplateBindsDocumentFrameAndView) {
    if (!Start())
        return;
    QMdiArea area;
    {
        // The cancelled template yields no document and no subwindow, and it is gone before the
        // next template is built.
        CDocTemplate<CancelledDoc, CChildFrame, CQuilletView> cancelled(129, context, &area);
        EXPECT_EQ(cancelled.OpenNewDocument(), nullptr);
        EXPECT_TRUE(cancelled.Documents().empty());
        EXPECT_TRUE(area.subWindowList().isEmpty());
    }
    CDocTemplate<RussianDoc, CChildFrame, CQuilletView> docTemplate(129, context, &area);
    RussianDoc* doc = docTemplate.OpenNewDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(CQuilletDoc::GetCurrent(), doc);
    ASSERT_EQ(area.subWindowList().size(), 1);
    // The subwindow's widget must be a CQuilletView bound to the new document.
    auto* view = qobject_cast<QWidget*>(area.subWindowList()[0]->widget());
    ASSERT_NE(dynamic_cast<CQuilletView*>(view), nullptr);
    EXPECT_EQ(dynamic_cast<CQuilletView*>(view)->GetDocument(), doc);
    // A second new document closes the first, frame and all.
    RussianDoc* second = docTemplate.OpenNewDocument();
    ASSERT_NE(second, nullptr);
    // The second document replaces the first in the template and reuses the single subwindow
    // count.
    EXPECT_EQ(docTemplate.Documents(), std::set<RussianDoc*>{second});
    EXPECT_EQ(area.subWindowList().size(), 1);
    // Closing removes the document from the template and its frame from the area.
    second->OnCloseDocument();
    EXPECT_TRUE(docTemplate.Documents().empty());
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

}  // namespace
}  // namespace DocumentTest
