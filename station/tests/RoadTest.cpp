#include <gtest/gtest.h>

#include <QDockWidget>
#include <algorithm>
#include <cstdlib>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include "CErrorField.h"
#include "CErrorFieldArray.h"
#include "CListDlg.h"
#include "CSheetRule.h"
#include "CSheetRuleArray.h"
#include "CSheetValue.h"
#include "CSheet.h"
#include "CSheetArray.h"
#include "CSheetValueError.h"
#include "CViewerDlg.h"
#include "CScheme.h"
#include "DemoScheme.h"
#include "FrameFixture.h"
#include "RecordingNotifier.h"
#include "StationResources.h"
#include "StationText.h"
#include "TypeText.h"
#include "ViewControls.h"

namespace RoadTest {
namespace {

using namespace StationResources;
using StationTest::FrameTest;

// The fields of the demo's keying form in the view.
enum { Surname = 1, Grid = 5, FirstAnswer = 6, SubjectCode = 12, Score = 13 };

// The keying form gets a rule: its first short answer is the subject's code.
void AddAnswerRule(SCHEME::CScheme& scheme) {
    namespace Demo = QorTest::Demo;
    Demo::Detail::AddRule(scheme, 99, "Первый ответ", 0,
                          "if (Int(SheetValue('Ответ_B', 1)) != SubjectCode()) { "
                          "SetViewerText('Первый ответ не совпадает с кодом предмета.'); "
                          "return false(); } return true();");
    for (const auto& sheet : *scheme.GetSheets())
        if (sheet->GetSheetID() == Demo::KeyingSheetID) {
            SCHEME::SHEETRULE placed;
            placed.SheetRuleID = Demo::KeyingSheetID * 100 + 99;
            placed.SheetFK = Demo::KeyingSheetID;
            placed.RuleFK = 99;
            placed.RuleNumber = 1;
            sheet->GetRules()->Add(SCHEME::CSheetRule::Create(placed));
        }
}

void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// Keys `text` into the field's edit in place of what it holds, one key event a character; an
// empty text deletes what the field holds.
void Retype(CQuilletView& view, int field, const char16_t* text) {
    CViewEdit* edit = view.GetEdit(field);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    view.SetCurrentControl(edit);
    edit->selectAll();
    if (!*text)
        QTest::keyClick(edit, Qt::Key_Delete);
    QorTest::TypeText(edit, QString::fromUtf16(text));
}

// An operator's day on the demo installation: a new package keyed in Cyrillic, saved, checked
// with an error, mended, checked clean and saved again.
TEST_F(FrameTest, RoadNewKeySaveCheckMendCheckSave) {
    if (!Start(AddAnswerRule))
        return;
    MakeFrame();
    Platform::RecordingNotifier boxes;
    QorTest::RecordingFileChooser chooser;
    ASSERT_TRUE(ShowActive(QSize(1400, 900)));
    frame->SetApplicationHandler([this](UINT id) {
        if (id != ID_FILE_NEW)
            return FALSE;
        documents->OpenNewDocument();
        return TRUE;
    });
    ::StationTest::FrameDoc::Sheet = "06";
    Key(Qt::Key_N, Qt::ControlModifier);
    auto* doc = static_cast<::StationTest::FrameDoc*>(CQuilletDoc::GetCurrent());
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<CQuilletView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    QCoreApplication::processEvents();

    // The first form: the surname, two mark boxes and a wrong first answer.
    Retype(*view, Surname, u"Иванов");
    CViewBox* grid = view->GetBoxGroup(Grid);
    ASSERT_NE(grid, nullptr);
    for (const int box : {1, 4}) {
        ASSERT_NE(grid->GetBox(box), nullptr) << box;
        QTest::mouseClick(grid->GetBox(box), Qt::LeftButton);
    }
    Retype(*view, FirstAnswer, u"1");
    Key(Qt::Key_Tab);
    EXPECT_EQ(view->GetCurrentField(), FirstAnswer + 1);
    view->StoreSheet();
    const CString marks = doc->GetCurrentSheet()->GetValueAt(Grid);
    EXPECT_EQ(std::count(marks.GetString(), marks.GetString() + marks.GetLength(), '1'), 2)
        << marks.GetString();
    // The second form through Ctrl+Insert.
    Key(Qt::Key_Insert, Qt::ControlModifier);
    ASSERT_EQ(doc->GetPackage().Size(), 2u);
    Retype(*view, Surname, u"Петрова");
    Retype(*view, FirstAnswer, u"2");

    // Ctrl+S on a new package asks where to save it.
    const CString path = dir.Text(doc->GetTitle() + ".b2p");
    chooser.Answer(path);
    Key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(doc->GetPathName(), path);

    // F10 with the viewer docked at the right: the wrong subject code is the error.
    CViewerDlg* viewer = doc->GetViewer();
    frame->addDockWidget(Qt::RightDockWidgetArea, viewer);
    Key(Qt::Key_F10);
    EXPECT_EQ(doc->GetPackage().GetCondition(), 13);
    EXPECT_FALSE(viewer->isHidden());
    EXPECT_EQ(frame->dockWidgetArea(viewer), Qt::RightDockWidgetArea);
    ASSERT_GE(doc->GetErrors().GetSize(), 1);
    viewer->OnFirst();
    // A look at the keyed form and the viewer, for a person: QOR_ROAD_SCREENSHOT names the file.
    if (const char* shot = std::getenv("QOR_ROAD_SCREENSHOT")) {
        QCoreApplication::processEvents();
        EXPECT_TRUE(frame->grab().save(QString::fromLocal8Bit(shot)));
    }

    // To the first form, the code mended, checked again.
    frame->GetFormList()->GetList()->setFocus();
    Key(Qt::Key_Home);
    ASSERT_EQ(doc->GetCurrentSheet(), doc->GetPackage().Get(0).get());
    Retype(*view, FirstAnswer, u"2");
    Key(Qt::Key_F10);
    EXPECT_EQ(doc->GetPackage().GetCondition(), 19);
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(doc->IsModified());

    // Closing asks nothing.
    const size_t shown = boxes.Boxes().size();
    frame->close();
    EXPECT_EQ(CQuilletDoc::GetCurrent(), nullptr);
    EXPECT_EQ(boxes.Boxes().size(), shown);

    // The saved package holds what was keyed and its condition.
    ::StationTest::TestDoc saved(context);
    CString error;
    ASSERT_TRUE(saved.LoadFromFile(path, &error)) << error.GetString();
    EXPECT_EQ(saved.GetPackage().GetCondition(), 19);
    ASSERT_EQ(saved.GetPackage().Size(), 2u);
    const CSheetValue& first = *saved.GetPackage().Get(0);
    EXPECT_EQ(first.GetValueByDatabaseFieldCode(15, 1), "Иванов");
    EXPECT_EQ(first.GetValueByDatabaseFieldCode(22, 1), "2");
    EXPECT_EQ(first.GetValueAt(Grid), marks);
    EXPECT_EQ(saved.GetPackage().Get(1)->GetValueByDatabaseFieldCode(15, 1), "Петрова");
    saved.OnCloseDocument();
}

// The demo's own rules: a wrong value keyed on its keying form and checked with F10 shows in the
// docked viewer as a line naming the field, the value keyed and what is wrong, located on that
// field; mended, the package checks clean.
TEST_F(FrameTest, DemoCheckShowsAWrongKeyedValueAtItsFieldInTheViewer) {
    if (!StartFrame())
        return;
    Platform::RecordingNotifier boxes;
    QorTest::RecordingFileChooser chooser;
    ASSERT_TRUE(ShowActive(QSize(1400, 900)));
    ::StationTest::FrameDoc* doc = NewDocument("06");
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<CQuilletView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    QCoreApplication::processEvents();
    Retype(*view, Surname, u"Иванов");
    chooser.Answer(dir.Text(doc->GetTitle() + ".b2p"));
    Key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(doc->GetPathName().IsEmpty());
    CViewerDlg* viewer = doc->GetViewer();
    frame->addDockWidget(Qt::RightDockWidgetArea, viewer);
    auto* pane = qobject_cast<QTextEdit*>(viewer->GetDlgItem(CViewerDlg::IdErrorList));
    auto* caption = qobject_cast<QTextEdit*>(viewer->GetDlgItem(CViewerDlg::IdCaption));
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(caption, nullptr);

    struct Case {
        int field;
        const char16_t* wrong;
        const char16_t* right;
        const char* kind;
        const char* line;
    };
    // clang-format off
    const Case cases[] = {
        {Surname,     u"",   u"Иванов", "Фамилия",      "Поле <Фамилия>\n[]\nФамилия участника не указана."},
        {SubjectCode, u"05", u"02",     "Код_предмета", "Поле <Код_предмета>\n[05]\nКод предмета не совпадает с предметом пакета."},
        {Score,       u"7",  u"4",      "Балл",         "Поле <Балл>\n[7]\nБалл за развёрнутые ответы должен быть от 0 до 4."},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Retype(*view, c.field, c.wrong);
        Key(Qt::Key_F10);
        EXPECT_EQ(doc->GetPackage().GetCondition(), 13);
        EXPECT_FALSE(viewer->isHidden());
        EXPECT_EQ(Station::FromQt(pane->toPlainText()).Trim(), c.line);
        const CString shownCaption = Station::FromQt(caption->toPlainText());
        EXPECT_EQ(shownCaption, c.field == Surname ? "Изображение 1 \n" : "Изображение 1 \nИванов");
        ASSERT_EQ(doc->GetErrors().GetSize(), 1);
        const CErrorFieldArray* located = doc->GetErrors().GetAt(0)->GetErrorFields();
        ASSERT_EQ(located->GetSize(), 1);
        EXPECT_EQ(located->GetAt(0)->GetFieldName(), c.kind);
        Retype(*view, c.field, c.right);
    }
    Key(Qt::Key_F10);
    EXPECT_EQ(doc->GetPackage().GetCondition(), 19);
    EXPECT_TRUE(viewer->isHidden());
}

}  // namespace
}  // namespace RoadTest
