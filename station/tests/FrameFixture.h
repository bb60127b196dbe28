#pragma once

// The station's main frame on the demo scheme, with a document template that puts documents
// into it; the frame's dialogs are answered by the test.
#include <QColorDialog>
#include <QSize>
#include <QTest>
#include <functional>
#include <memory>

#include "CChildFrame.h"
#include "CDocTemplate.h"
#include "CFormatDlg.h"
#include "CMainFrame.h"
#include "CQuilletView.h"
#include "CRecentFileList.h"
#include "StationFixture.h"

namespace StationTest {

/// A mathematics package on the answer sheet `Sheet` names.
class FrameDoc : public TestDoc {
public:
    explicit FrameDoc(const DocumentContext& context) : TestDoc(context) {
        fillDialog = Mathematics(Sheet);
    }
    /// The form of the next new document: 03 the exam point's, 06 the keying form.
    static inline const char* Sheet = "03";
    /// The check shows the station's own progress window, which lets posted events run.
    static inline bool OwnProgress = false;

protected:
    Platform::IMessageTarget* BeginProgress() override {
        return OwnProgress ? CQuilletDoc::BeginProgress() : TestDoc::BeginProgress();
    }
    void EndProgress() override {
        if (OwnProgress)
            CQuilletDoc::EndProgress();
        else
            TestDoc::EndProgress();
    }
};

/// The main frame with its modal dialogs answered by the test.
class TestFrame : public CMainFrame {
public:
    std::function<int(QColorDialog&)> colorAnswer;
    std::function<int(CFormatDlg&)> formatAnswer;
    std::function<int(QPrintPreviewDialog&)> previewAnswer;
    std::function<int(QPrintDialog&)> printAnswer;
    int dialogs = 0;

protected:
    int RunColorDialog(QColorDialog& dialog) override {
        ++dialogs;
        return colorAnswer ? colorAnswer(dialog) : QDialog::Rejected;
    }
    int RunFormatDialog(CFormatDlg& dialog) override {
        ++dialogs;
        dialog.OnInitDialog();
        return formatAnswer ? formatAnswer(dialog) : QDialog::Rejected;
    }
    int RunPageSetupDialog(QPageSetupDialog&) override { return ++dialogs, QDialog::Rejected; }
    int RunPrintDialog(QPrintDialog& dialog) override {
        ++dialogs;
        return printAnswer ? printAnswer(dialog) : QDialog::Rejected;
    }
    int RunPrintPreview(QPrintPreviewDialog& dialog) override {
        ++dialogs;
        return previewAnswer ? previewAnswer(dialog) : QDialog::Rejected;
    }
    int RunAboutDialog(QDialog&) override { return ++dialogs, QDialog::Accepted; }
};

using FrameTemplate = CDocTemplate<FrameDoc, CChildFrame, CQuilletView>;

class FrameTest : public StationTest {
protected:
    /// Start() and a main frame with the flags; false when the test must return.
    bool StartFrame(int disableNew = 0, int interview = 0) {
        if (!Start())
            return false;
        MakeFrame(disableNew, interview);
        return true;
    }
    /// A main frame (in place of one made before) and its document template.
    void MakeFrame(int disableNew = 0, int interview = 0) {
        documents.reset();
        frame = std::make_unique<TestFrame>();
        frame->SetDisableNew(disableNew);
        frame->SetInterview(interview);
        frame->SetRecentFiles(&recentFiles);
        EXPECT_TRUE(frame->LoadFrame(CMainFrame::IDR_MAINFRAME));
        context.host = frame.get();
        context.status = frame.get();
        context.list = frame->GetFormList();
        context.view = nullptr;
        context.recentFiles = &recentFiles;
        documents = std::make_unique<FrameTemplate>(129, context, frame->GetMdiArea());
    }
    /// Shows the frame at `size` and waits until it is the active window; false when it never is.
    bool ShowActive(const QSize& size) {
        frame->resize(size);
        frame->show();
        frame->activateWindow();
        return QTest::qWaitForWindowActive(frame.get());
    }
    /// A new document through the template, as New makes it.
    FrameDoc* NewDocument(const char* sheet = "03") {
        FrameDoc::Sheet = sheet;
        FrameDoc* document = documents->OpenNewDocument();
        EXPECT_NE(document, nullptr);
        frame->UpdateCommandUI();
        return document;
    }
    void TearDown() override {
        documents.reset();
        frame.reset();
    }

    CRecentFileList recentFiles;
    std::unique_ptr<TestFrame> frame;
    std::unique_ptr<FrameTemplate> documents;
};

}  // namespace StationTest
