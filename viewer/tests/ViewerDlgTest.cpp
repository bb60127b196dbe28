/*
 * Google Test cases drive a real CViewerDlg through its button handlers, mouse clicks on its text
 * panes, sent and posted messages and window resizes, and check what it shows and which
 * application calls it makes. Error lists come from ViewerTest::ViewerErrors and are lent to the
 * viewer by SetViewerData, sometimes with an automation application double that logs each dispatch
 * call and tracks which objects are released. The helpers find panes by control id, build the
 * expected caption text, and locate characters through the border arrays of each CSheetValueError.
 * Every ViewerDlgTest case gets a freshly created and shown viewer, after the suite has made the
 * shared application object. The dock fixture instead parents the viewer to a QMainWindow.
 */
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest/QTest>
#include <array>
#include <thread>

#include "CNetNotification.h"
#include "CViewerDlg.h"
#include "RecordingNotifier.h"
#include "TestApp.h"
#include "VantisDouble.h"
#include "ViewerErrors.h"

namespace {

using ViewerTest::Form;
using ViewerTest::ViewerErrors;

// Two forms with two error lines each, one with a single line.
std::vector<Form> ThreeForms() {
    // The images are 3, 7 and 9, in that order, and tests pick subsets by index. Each call builds
    // a new vector, so an expression such as ThreeForms()[1] copies one Form out of a temporary.
    return {
        {3,
         "Первый",
         {{"Код_1", "12345", "Код не найден."}, {"Ответ12", "Б", "Нет такого ответа."}}},
        {7, "Второй", {{"Фамилия", "", "Поле не заполнено."}}},
        {9, "Третий", {{"Код_1", "99", "Код не найден."}, {"Имя", "Ёж", "Имя короче двух букв."}}},
    };
}

// qobject_cast yields null when the control with that id is not a QTextEdit, so callers rely on
// IdCaption and IdErrorList being text edits.
QTextEdit* Pane(const CViewerDlg& viewer, UINT id) {
    return qobject_cast<QTextEdit*>(viewer.GetDlgItem(id));
}

// Only the plain text is compared here; the caption's font, colour and alignment are checked
// separately in SpansCarryTheirFormats.
QString Caption(const CViewerDlg& viewer) {
    return Pane(viewer, CViewerDlg::IdCaption)->toPlainText();
}

// Builds the caption the viewer is expected to show: the image number and a space, then a line
// break, then the surname. For example, CaptionOf(7, name) puts "7 " at the end of the first line
// and the name on the second. ToQt converts it so it can be compared with toPlainText.
QString CaptionOf(long image, const char* name) {
    CString caption;
    caption.Format("Изображение %ld \n%s", image, name);
    return QorTest::ToQt(caption);
}

// The slot is the control id minus IdFirst. The tests read the array as first, previous, next,
// last, so the four button ids must run consecutively in that order from IdFirst to IdLast.
std::array<bool, 4> Enabled(const CViewerDlg& viewer) {
    std::array<bool, 4> enabled{};
    for (UINT id = CViewerDlg::IdFirst; id <= CViewerDlg::IdLast; ++id)
        enabled[id - CViewerDlg::IdFirst] = viewer.GetDlgItem(id)->isEnabled();
    return enabled;
}

// The format of the character at `position`.
QTextCharFormat FormatAt(QTextEdit* pane, long position) {
    // QTextCursor::charFormat reports the format of the character before the cursor, which is why
    // the cursor is placed one past `position`.
    QTextCursor cursor(pane->document());
    cursor.setPosition(int(position) + 1);
    return cursor.charFormat();
}

// The foreground colour is what tells the current line's message (200, 100, 100) apart from the
// other messages (100, 100, 100).
QColor ColourAt(QTextEdit* pane, long position) {
    return FormatAt(pane, position).foreground().color();
}

// A mouse click on the character at `position` of the text pane.
void ClickAt(QTextEdit* pane, long position) {
    QTextCursor cursor(pane->document());
    cursor.setPosition(int(position));
    // cursorRect is the caret at the boundary before the character. Its centre, shifted 2 pixels
    // right, falls inside the character at `position` rather than on the edge shared with its
    // neighbour. The click goes to the viewport, which is the widget that takes the text edit's
    // mouse input.
    const QPoint point = pane->cursorRect(cursor).center() + QPoint(2, 0);
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, Qt::NoModifier, point);
}

// Where line `line` of the shown error starts in its text.
long LineStart(CViewerData& data, long form, long line) {
    // The border array holds each line's start plus a closing offset. For a form with two lines,
    // index 1 is where the second line starts and index 2 is where the second line ends.
    // Subtracting 4 from either therefore lands inside the message of the line that ends there.
    return data.GetAt(form)->GetErrorBorders()->GetAt(line);
}

// The click goes through the button widget itself, so a disabled button ignores it; tests that
// must step past an end call the handlers directly instead.
void Press(CViewerDlg& viewer, UINT id) {
    QTest::mouseClick(viewer.GetDlgItem(id), Qt::LeftButton);
}

/// A notification that counts its deletions.
class CountedRecord : public CNetNotification {
public:
    // SetParam stores the image number the viewer searches its captions for. The destructor counts
    // each deletion, so a test can check the viewer frees every record exactly once.
    CountedRecord(long image, int* deleted) : m_deleted(deleted) { SetParam(image); }
    ~CountedRecord() override { ++*m_deleted; }

private:
    // Not owned: the counter must outlive the record.
    int* m_deleted;
};

// Makes the shared application object once per suite, before any widget is built; each test then
// creates and shows its own viewer.
class ViewerDlgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QorTest::App(); }

    void SetUp() override {
        viewer.Create();
        viewer.ShowWindow(1);
    }

    CViewerDlg viewer;
};

// With images 3 and 7 only, the first error is also the one before the last. At image 3 the first
// and previous buttons are off; at image 7 the next and last buttons are off.
TEST_F(ViewerDlgTest, StepsEnableAndDisableTheRightButtons) {
    ViewerErrors errors({ThreeForms()[0], ThreeForms()[1]});
    viewer.SetViewerData(&errors.Data(), nullptr, nullptr);

    struct Step {
        UINT button;  // 0: as handed over
        long image;
        std::array<bool, 4> enabled;  // first, previous, next, last
    };
    // clang-format off
    const Step steps[] = {
        {0,                    3, {false, false, true,  true}},
        {CViewerDlg::IdNext,   7, {true,  true,  false, false}},
        {CViewerDlg::IdPrev,   3, {false, false, true,  true}},
        {CViewerDlg::IdLast,   7, {true,  true,  false, false}},
        {CViewerDlg::IdFirst,  3, {false, false, true,  true}},
    };
    // clang-format on
    for (const Step& step : steps) {
        if (step.button)
            Press(viewer, step.button);
        // Tags any failure in this iteration with the step's button id.
        SCOPED_TRACE(step.button);
        EXPECT_EQ(Caption(viewer), CaptionOf(step.image, step.image == 3 ? "Первый" : "Второй"));
        EXPECT_EQ(Enabled(viewer), step.enabled);
    }
    // Stepping past either end keeps the error.
    viewer.OnLast();
    // The handlers are called directly because the disabled buttons would not take a click. OnNext
    // at the last error, and OnPrev at the first, must leave that error shown.
    viewer.OnNext();
    EXPECT_EQ(Caption(viewer), CaptionOf(7, "Второй"));
    viewer.OnFirst();
    viewer.OnPrev();
    EXPECT_EQ(Caption(viewer), CaptionOf(3, "Первый"));
}

// With a single error both ends coincide, so all four step buttons are off, while the error list
// pane itself stays enabled.
TEST_F(ViewerDlgTest, OneErrorDisablesEveryButton) {
    ViewerErrors errors({ThreeForms()[1]});
    viewer.SetViewerData(&errors.Data(), nullptr, nullptr);
    EXPECT_EQ(Enabled(viewer), (std::array<bool, 4>{false, false, false, false}));
    EXPECT_TRUE(Pane(viewer, CViewerDlg::IdErrorList)->isEnabled());
}

// Checks the text pane against form 0, which has two lines. Heads and values each hold a start/end
// pair per line, and the error borders hold two starts plus the end.
TEST_F(ViewerDlgTest, SpansCarryTheirFormats) {
    ViewerErrors errors({ThreeForms()[0]});
    viewer.SetViewerData(&errors.Data(), nullptr, nullptr);
    QTextEdit* text = Pane(viewer, CViewerDlg::IdErrorList);
    CSheetValueError* shown = errors.Data().GetAt(0);
    // The pane shows exactly the shown error's GetAverageText, so the border offsets index
    // straight into the pane.
    EXPECT_EQ(text->toPlainText(), QorTest::ToQt(shown->GetAverageText()));

    const CUIntArray& heads = *shown->GetHeadBorders();
    const CUIntArray& values = *shown->GetValueBorders();
    const CUIntArray& lines = *shown->GetErrorBorders();
    // ASSERT stops the test here, before the indexing below could run past these arrays.
    ASSERT_EQ(heads.GetSize(), 4);
    ASSERT_EQ(values.GetSize(), 4);
    ASSERT_EQ(lines.GetSize(), 3);

    struct Expected {
        long position;
        bool bold;
        double points;
        QColor colour;
    };
    const QColor head(80, 150, 80), value(80, 80, 150), current(200, 100, 100),
        normal(100, 100, 100);
    // clang-format off
    const Expected expected[] = {
        {long(heads[0]),       true,  11.5, head},     // first field name
        {long(heads[1]) - 1,   true,  11.5, head},
        {long(values[0]),      true,  11.5, value},    // first value
        {long(values[1]) - 1,  true,  11.5, value},
        {long(values[1]),      false, 8.5,  current},  // the shown line's message
        {long(lines[1]) - 4,   false, 8.5,  current},
        {long(heads[2]),       true,  11.5, head},     // second line
        {long(values[2]),      true,  11.5, value},
        {long(values[3]) + 1,  false, 8.5,  normal},   // its message
    };
    // clang-format on
    for (const Expected& e : expected) {
        // The font family is checked for every span as well.
        const QTextCharFormat format = FormatAt(text, e.position);
        SCOPED_TRACE(e.position);
        EXPECT_EQ(format.fontWeight() == QFont::Bold, e.bold);
        EXPECT_DOUBLE_EQ(format.fontPointSize(), e.points);
        EXPECT_EQ(format.foreground().color(), e.colour);
        EXPECT_EQ(format.fontFamilies().toStringList(), QStringList{"MS Sans Serif"});
    }

    // The caption is bold, black, 11.5 points and centred through its first block's alignment.
    QTextEdit* caption = Pane(viewer, CViewerDlg::IdCaption);
    const QTextCharFormat captionFormat = FormatAt(caption, 0);
    EXPECT_EQ(captionFormat.fontWeight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(captionFormat.fontPointSize(), 11.5);
    EXPECT_EQ(captionFormat.foreground().color(), QColor(0, 0, 0));
    EXPECT_EQ(caption->document()->firstBlock().blockFormat().alignment(), Qt::AlignHCenter);
}

// Stepping never calls the application; only a click on a message line does. The double knows
// images 3 and 9, each with one field.
TEST_F(ViewerDlgTest, ClickOnAMessagePointsTheApplicationAndSteppingNever) {
    VantisTest::VantisDouble vantis({{3, TRUE, TRUE, "", "", "", "", {{"Код_1", "12345"}}},
                                     {9, TRUE, TRUE, "", "", "", "", {{"Имя", "Ёж"}}}});
    ViewerErrors errors(ThreeForms());
    viewer.SetViewerData(&errors.Data(), &vantis.App(), nullptr);
    viewer.OnNext();
    viewer.OnLast();
    viewer.OnFirst();
    EXPECT_TRUE(vantis.CallNames().empty());

    viewer.OnLast();
    QTextEdit* text = Pane(viewer, CViewerDlg::IdErrorList);
    // This is the start of the second line of form 2 (image 9), which is shown after OnLast;
    // clicking 3 characters into it picks that line.
    const long second = LineStart(errors.Data(), 2, 1);
    ClickAt(text, second + 3);
    const std::vector<CString> expected = {
        "Application.BatchDocument", "BatchDocument.BatchWindow", "BatchDocument.Pages",
        "BatchPages.Item",           "BatchPages.OpenPage",       "BatchDocument.TextDocument",
        "TextDocument.Fields",       "Fields.GetFieldByName",     "Field Имя.Activate"};
    EXPECT_EQ(vantis.CallNames(), expected);
    EXPECT_EQ(vantis.OpenPage(), 9);
    EXPECT_EQ(vantis.ActiveField(), CString("Имя"));
    // Entry 4 is the OpenPage call, the fifth name in the expected list, and its first argument is
    // the image number.
    const DispatchCall& open = vantis.Log()[4];
    ASSERT_EQ(open.args.size(), 4u);
    EXPECT_EQ(open.args[0].GetI4(), 9);
    // The clicked line's message is the current one now; the first line's is plain again.
    EXPECT_EQ(ColourAt(text, LineStart(errors.Data(), 2, 2) - 4), QColor(200, 100, 100));
    EXPECT_EQ(ColourAt(text, LineStart(errors.Data(), 2, 1) - 4), QColor(100, 100, 100));

    // Every object the viewer obtained was released again; the application is let go when
    // the next hand-over brings none.
    EXPECT_FALSE(vantis.AllReleased());
    // Handing over a null application makes the viewer let go of the one it held.
    viewer.SetViewerData(&errors.Data(), nullptr, nullptr);
    EXPECT_TRUE(vantis.AllReleased());
}

// OpenPage fails with E_FAIL, so no field gets activated. Even so, the clicked second line becomes
// the current one, and letting the application go still releases every object.
TEST_F(ViewerDlgTest, FailingApplicationChangesNothingShown) {
    VantisTest::VantisDouble vantis({{3, TRUE, TRUE, "", "", "", "", {{"Код_1", "12345"}}}});
    vantis.Pages().Fails("OpenPage", DISPATCH_METHOD, E_FAIL, "Пакет закрыт");
    ViewerErrors errors({ThreeForms()[0]});
    viewer.SetViewerData(&errors.Data(), &vantis.App(), nullptr);
    QTextEdit* text = Pane(viewer, CViewerDlg::IdErrorList);
    ClickAt(text, LineStart(errors.Data(), 0, 1) + 3);
    EXPECT_EQ(vantis.ActiveField(), CString());
    EXPECT_EQ(ColourAt(text, LineStart(errors.Data(), 0, 2) - 4), QColor(200, 100, 100));
    viewer.SetViewerData(&errors.Data(), nullptr, nullptr);
    EXPECT_TRUE(vantis.AllReleased());
}

TEST_F(ViewerDlgTest, WithoutApplicationAClickOnlyRedisplays) {
    ViewerErrors errors({ThreeForms()[0]});
    viewer.SetViewerData(&errors.Data(), nullptr, nullptr);
    QTextEdit* text = Pane(viewer, CViewerDlg::IdErrorList);
    ClickAt(text, LineStart(errors.Data(), 0, 1) + 3);
    EXPECT_EQ(ColourAt(text, LineStart(errors.Data(), 0, 2) - 4), QColor(200, 100, 100));
    EXPECT_EQ(ColourAt(text, LineStart(errors.Data(), 0, 1) - 4), QColor(100, 100, 100));
}

// A null list is ignored as a whole. The earlier list and application stay, so a click at position
// 3 still activates the first line's field.
TEST_F(ViewerDlgTest, NullListKeepsTheApplication) {
    VantisTest::VantisDouble vantis({{3, TRUE, TRUE, "", "", "", "", {{"Код_1", "12345"}}}});
    ViewerErrors errors({ThreeForms()[0]});
    viewer.SetViewerData(&errors.Data(), &vantis.App(), nullptr);
    viewer.SetViewerData(nullptr, nullptr, nullptr);
    ClickAt(Pane(viewer, CViewerDlg::IdErrorList), 3);
    EXPECT_EQ(vantis.ActiveField(), CString("Код_1"));
    // Lets the application go before the double is destroyed at the end of the test.
    viewer.SetViewerData(&errors.Data(), nullptr, nullptr);
}

TEST_F(ViewerDlgTest, EmptyListSaysSoOnceAndKeepsTheDisplay) {
    // The notifier captures message boxes instead of showing them.
    Platform::RecordingNotifier notifier;
    ViewerErrors errors({ThreeForms()[0], ThreeForms()[1]});
    viewer.SetViewerData(&errors.Data(), nullptr, nullptr);
    const QString text = Pane(viewer, CViewerDlg::IdErrorList)->toPlainText();

    ViewerErrors none({});
    viewer.SetViewerData(&none.Data(), nullptr, nullptr);
    // An empty list brings exactly one information box. Caption, text and button states stay as
    // they were for the earlier list.
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    EXPECT_EQ(notifier.Boxes()[0].text, CString("Ошибок не обнаружено."));
    EXPECT_EQ(notifier.Boxes()[0].type & MB_ICONMASK, UINT(MB_ICONINFORMATION));
    EXPECT_EQ(Caption(viewer), CaptionOf(3, "Первый"));
    EXPECT_EQ(Pane(viewer, CViewerDlg::IdErrorList)->toPlainText(), text);
    EXPECT_EQ(Enabled(viewer), (std::array<bool, 4>{false, false, true, true}));
    // Without a list stepping does nothing.
    viewer.OnNext();
    // The caption stays at image 3 after OnNext.
    EXPECT_EQ(Caption(viewer), CaptionOf(3, "Первый"));
}

// The images are 3, 7, 9, 7, 9. A message for an image selects the last error carrying it, so 7
// selects index 3 and 9 selects index 4. An unknown image leaves the current error in place.
TEST_F(ViewerDlgTest, MessageSelectsTheLastErrorOfItsImage) {
    std::vector<Form> forms = ThreeForms();
    forms.push_back({7, "Повтор", {{"Код_1", "7", "Повторный бланк."}}});
    forms.push_back({9, "Последний", {{"Код_1", "9", "Код не найден."}}});
    ViewerErrors errors(forms);
    viewer.SetViewerData(&errors.Data(), nullptr, nullptr);

    struct Case {
        long image;
        QString caption;
    };
    const Case cases[] = {
        {7, CaptionOf(7, "Повтор")},
        {3, CaptionOf(3, "Первый")},
        {9, CaptionOf(9, "Последний")},
        // No caption carries it: nothing changes.
        {42, CaptionOf(9, "Последний")},
    };
    int deleted = 0;
    for (const Case& c : cases) {
        const int before = deleted;
        // Send delivers the message synchronously, so the caption can be checked straight away.
        // The record is handed over as LPARAM, and the counter shows the viewer deleted it, even
        // for image 42.
        viewer.Send(CViewerDlg::wmProcessMessageCheck, 0,
                    reinterpret_cast<LPARAM>(new CountedRecord(c.image, &deleted)));
        EXPECT_EQ(Caption(viewer), c.caption) << c.image;
        EXPECT_EQ(deleted, before + 1) << c.image;
    }
    // The last case leaves the last error shown, so only the first and previous buttons are on.
    EXPECT_EQ(Enabled(viewer), (std::array<bool, 4>{true, true, false, false}));
}

// Without a list, the handler returns 0 and still deletes the record.
TEST_F(ViewerDlgTest, MessageWithoutListOnlyFreesTheRecord) {
    int deleted = 0;
    EXPECT_EQ(
        viewer.OnProcessMessageCheck(0, reinterpret_cast<LPARAM>(new CountedRecord(3, &deleted))),
        0);
    EXPECT_EQ(deleted, 1);
}

TEST_F(ViewerDlgTest, MessagePostedFromAnotherThreadArrives) {
    ViewerErrors errors(ThreeForms());
    viewer.SetViewerData(&errors.Data(), nullptr, nullptr);
    int deleted = 0;
    // The viewer's own address serves as the handle, copied into the thread's lambda.
    HWND handle = &viewer;
    std::thread host([handle, &deleted] {
        // PostMessage only queues the record. Nothing runs until processEvents on the test thread,
        // which is why the count is still 0 after the join.
        PostMessage(handle, CViewerDlg::wmProcessMessageCheck, 0,
                    reinterpret_cast<LPARAM>(new CountedRecord(9, &deleted)));
    });
    host.join();
    EXPECT_EQ(deleted, 0);
    QCoreApplication::processEvents();
    // Image 9 belongs only to form 2, hence its surname in the caption.
    EXPECT_EQ(Caption(viewer), CaptionOf(9, "Третий"));
    EXPECT_EQ(deleted, 1);
    // Other messages are not the viewer's.
    EXPECT_FALSE(viewer.Post(7002, 0, 0));
}

// The viewer is destroyed while the record is still queued, and processEvents must still free it.
TEST(ViewerDlgLifeTest, RecordPostedToAClosedViewerIsFreed) {
    QorTest::App();
    int deleted = 0;
    {
        CViewerDlg viewer;
        viewer.Create();
        EXPECT_TRUE(viewer.Post(CViewerDlg::wmProcessMessageCheck, 0,
                                reinterpret_cast<LPARAM>(new CountedRecord(3, &deleted))));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(deleted, 1);
}

// The host refills the list it lent (a check run again) and hands nothing over when the check
// fails: a click must not reach for an error the list no longer has.
TEST_F(ViewerDlgTest, ClickAfterTheListShrankShowsNoMissingError) {
    // The list is refilled in place (DeleteAll, then form 1 only) without a new hand-over. The old
    // click position of image 9's second line no longer has an error, so no call may reach the
    // application.
    VantisTest::VantisDouble vantis({{9, TRUE, TRUE, "", "", "", "", {{"Имя", "Ёж"}}}});
    ViewerErrors errors(ThreeForms());
    viewer.SetViewerData(&errors.Data(), &vantis.App(), nullptr);
    viewer.OnLast();
    QTextEdit* text = Pane(viewer, CViewerDlg::IdErrorList);
    const long second = LineStart(errors.Data(), 2, 1);
    errors.Data().DeleteAll();
    errors.Add(ThreeForms()[1]);

    ClickAt(text, second + 3);
    EXPECT_TRUE(vantis.CallNames().empty());
    // Stepping lands on an error the list has.
    viewer.OnPrev();
    EXPECT_EQ(Caption(viewer), CaptionOf(7, "Второй"));
    // Lets the application go before the double is destroyed.
    viewer.SetViewerData(&errors.Data(), nullptr, nullptr);
}

TEST_F(ViewerDlgTest, ControlsFollowTheWindowSize) {
    viewer.resize(320, 640);
    // Lets the resize reach the layout code before the geometry is read.
    QCoreApplication::processEvents();
    const QRect client = viewer.widget()->rect();
    // The four buttons share the width less three 5-pixel gaps. The caption runs from y 25 with
    // height 40, and the text runs from y 68 to the bottom.
    const int w = (client.width() - 15) / 4;
    EXPECT_EQ(viewer.GetDlgItem(CViewerDlg::IdFirst)->geometry().topLeft(), QPoint(0, 2));
    EXPECT_EQ(viewer.GetDlgItem(CViewerDlg::IdPrev)->geometry().left(), w + 5);
    EXPECT_EQ(viewer.GetDlgItem(CViewerDlg::IdNext)->geometry().left(), client.width() - 2 * w - 5);
    EXPECT_EQ(viewer.GetDlgItem(CViewerDlg::IdLast)->geometry().left(), client.width() - w);
    EXPECT_EQ(viewer.GetDlgItem(CViewerDlg::IdCaption)->geometry(),
              QRect(0, 25, client.width(), 40));
    EXPECT_EQ(viewer.GetDlgItem(CViewerDlg::IdErrorList)->geometry(),
              QRect(0, 68, client.width(), client.height() - 68));
}

TEST_F(ViewerDlgTest, StandaloneViewerStandsAtTheScreensRightEdge) {
    // A viewer without a main window parent docks itself as a strip 250 wide, with the full height
    // of the available screen area at its right edge.
    const QRect work = viewer.screen()->availableGeometry();
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_EQ(viewer.geometry().width(), 250);
    EXPECT_EQ(viewer.geometry().right(), work.right());
    EXPECT_EQ(viewer.geometry().height(), work.height());

    // Closing hides it; showing docks it again.
    viewer.close();
    // Closing only hides the viewer; ShowWindow(1) places it at the right edge again.
    EXPECT_FALSE(viewer.isVisible());
    viewer.ShowWindow(1);
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_EQ(viewer.geometry().right(), work.right());
    viewer.ShowWindow(0);
    EXPECT_FALSE(viewer.isVisible());
}

// A viewer the station's main window holds, shown as after a failed check.
class ViewerDockTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QorTest::App(); }

    void SetUp() override {
        // The host is sized and the viewer is its child. processEvents lets the docking settle
        // before any test reads geometry.
        host.resize(1000, 700);
        viewer = new CViewerDlg(&host);
        viewer->Create();
        viewer->ShowWindow(1);
        host.show();
        QCoreApplication::processEvents();
    }

    QMainWindow host;
    CViewerDlg* viewer = nullptr;  // the host's child
};

// Inside a main window, the viewer docks on the right, not floating, with a width from 250 to 400.
TEST_F(ViewerDockTest, InAMainWindowItDocksOnTheRight) {
    EXPECT_EQ(host.dockWidgetArea(viewer), Qt::RightDockWidgetArea);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_FALSE(viewer->isFloating());
    EXPECT_GE(viewer->width(), 250);
    EXPECT_LE(viewer->width(), 400);
}

TEST_F(ViewerDockTest, LeftFloatingItStaysFloatingAndDocksWhereItIsDropped) {
    // Top and bottom areas are refused.
    EXPECT_FALSE(viewer->allowedAreas().testFlag(Qt::TopDockWidgetArea));
    EXPECT_FALSE(viewer->allowedAreas().testFlag(Qt::BottomDockWidgetArea));

    viewer->setFloating(true);
    // Once floating, GetEdge reports EdgeFloating, and a hide/show pair keeps it floating.
    EXPECT_EQ(viewer->GetEdge(), CBarDlg::EdgeFloating);
    viewer->ShowWindow(0);
    viewer->ShowWindow(1);
    EXPECT_TRUE(viewer->isFloating());
    EXPECT_TRUE(viewer->isVisible());

    host.addDockWidget(Qt::LeftDockWidgetArea, viewer);
    // After docking on the left, GetEdge reports ABE_LEFT, and closing then showing keeps it in
    // the left area.
    EXPECT_EQ(viewer->GetEdge(), CBarDlg::ABE_LEFT);
    viewer->close();
    viewer->ShowWindow(1);
    EXPECT_EQ(host.dockWidgetArea(viewer), Qt::LeftDockWidgetArea);
    EXPECT_TRUE(viewer->isVisible());
}

}  // namespace
