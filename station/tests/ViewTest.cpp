/*
 * Drives the station's keying view through Qt and GoogleTest: two tests build bare mark grids, and
 * the rest open a mathematics keying package in a shown, active window, then press keys, click,
 * page and store forms. The fixture's Open must run first; it returns false on any failure so a
 * test can stop at once. The fixture owns the document and the view, and TearDown destroys the
 * view before closing the document. Fields are addressed by their index in the keying sheet's
 * placing order, and values are read or written on the current form either by that index or,
 * through NumberOf, by field number.
 */
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>
#include <memory>

#include "CField.h"
#include "CQuilletView.h"
#include "CSheet.h"
#include "CSheetArray.h"
#include "CSheetField.h"
#include "CSheetFieldArray.h"
#include "CFieldArray.h"
#include "MarkGrid.h"
#include "RecordingNotifier.h"
#include "StationFixture.h"
#include "TypeText.h"
#include "ViewControls.h"

namespace ViewTest {
namespace {

namespace Demo = QorTest::Demo;
using StationTest::Mathematics;
using StationTest::TestDoc;

// Field indices of the keying form, in the sheet's field order.
enum Field : int {
    ImageNumber,
    Surname,
    Static,
    FileList,
    FileButton,
    Grid,
    FirstAnswer,
    // Six short-answer fields follow FirstAnswer, so SubjectCode is index 12 and Score 13,
    // fourteen fields in all as the tab test asserts.
    SubjectCode = FirstAnswer + 6,
    Score,
};

// Applies `edit` to a copy of the record of each field kind whose ID equals `id`, then assigns the
// copy back; tests call it inside the scheme change they hand to Open.
void ChangeKind(SCHEME::CScheme& scheme, long id, const std::function<void(SCHEME::FIELD&)>& edit) {
    for (const auto& kind : *scheme.GetFields())
        if (kind->GetFieldID() == id) {
            SCHEME::FIELD record = *kind;
            edit(record);
            *kind = record;
        }
}

// Sets the tab order of the field at index `field` of the keying sheet. AddSheet gives each placed
// field an order equal to its 1-based number, so ChangeOrder(scheme, Static, 2) makes Static share
// order 2 with Surname.
void ChangeOrder(SCHEME::CScheme& scheme, int field, long order) {
    for (const auto& sheet : *scheme.GetSheets())
        if (sheet->GetSheetID() == Demo::KeyingSheetID) {
            const auto placed = sheet->GetFields()->Get(static_cast<unsigned long>(field));
            SCHEME::SHEETFIELD record = *placed;
            record.FieldOrder = order;
            *placed = record;
        }
}

// A keying package with its view in an active window of 900 by 700 pixels.
class ViewTest : public StationTest::StationTest {
protected:
    // Returns false when Start fails, so each test returns at once instead of using a null
    // document or view.
    bool Open(const ::StationTest::SchemeChange& change = {}) {
        if (!Start(change))
            return false;
        doc = std::make_unique<TestDoc>(context);
        // Answers the new-document dialog with mathematics and "06", matching the demo scheme's
        // KeyingSheetCode 6.
        doc->fillDialog = Mathematics("06");
        EXPECT_TRUE(doc->OnNewDocument());
        view = std::make_unique<CQuilletView>(doc.get());
        doc->SetView(view.get());
        view->resize(900, 700);
        view->show();
        view->activateWindow();
        // Key sends to the focus widget, so the window has to be active before the first field is
        // focused.
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.get()));
        view->FocusFirstField();
        // False after any failed expectation above, so a test does not go on with a half-opened
        // package.
        return !HasFailure();
    }
    void TearDown() override {
        // The view was built on doc.get(), so it goes first, before the document is closed.
        view.reset();
        // Skipped when Open returned before the document was made.
        if (doc)
            doc->OnCloseDocument();
    }
    CSheetValue* Form() const { return doc->GetCurrentSheet(); }
    CString ValueAt(int field) const { return Form()->GetValueAt(field); }
    // The field number SetValueByNumber expects. AddSheet numbers placed fields from 1 in placing
    // order, so NumberOf(Grid) is 6 in the demo scheme.
    long NumberOf(int field) const {
        return doc->GetSubjectSheet()
            ->GetSheet()
            ->GetFields()
            ->Get(unsigned(field))
            ->GetFieldNumber();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Sends the key to whatever holds the focus, as the operator's keyboard would; a null
        // focus fails the test.
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, modifiers);
    }

    std::unique_ptr<TestDoc> doc;
    std::unique_ptr<CQuilletView> view;
};

// Each case builds a grid of 10-pixel boxes on a 15-pixel pitch and walks its entries in route
// order. GetBoxAt takes the 0-based entry, counting masked ones, while GetBox takes the 1-based
// number among created boxes only. With route 0, 2 by 2 and mask 0xB (bits 0, 1 and 3), entry 2
// has no box, so entry 3 at cell (1, 1) is box 3 and the count is 3.
TEST(MarkGrid, BoxesAreNumberedByRouteAndMask) {
    QorTest::App();
    struct Case {
        long route;
        int columns, rows;
        long mask;
        // Top-left cell of each grid entry, by box number; (-1, -1) where no box exists.
        std::vector<std::pair<int, int>> cells;
    };
    // clang-format off
    const Case cases[] = {
        {0, 2, 2, 0x0000000B, {{0, 0}, {0, 1}, {-1, -1}, {1, 1}}},
        {1, 3, 2, -1, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}},
        {2, 3, 2, -1, {{0, 1}, {0, 0}, {1, 1}, {1, 0}, {2, 1}, {2, 0}}},
        {7, 2, 1, -1, {{1, 0}, {-1, -1}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        // Parent of the boxes, destroyed with each case.
        QWidget parent;
        CViewBox group(nullptr);
        // Boxes of 10 pixels 5 apart from (100, 200).
        const MarkGrid::Layout layout{c.columns,
                                      c.rows,
                                      c.route,
                                      c.mask,
                                      QRect(100, 200, c.columns * 15 - 5, c.rows * 15 - 5),
                                      10};
        group.Create(layout, false, &parent);
        int existing = 0;
        for (size_t n = 0; n < c.cells.size(); ++n) {
            CMarkBox* box = group.GetBoxAt(int(n));
            const auto [column, row] = c.cells[n];
            if (column < 0) {
                EXPECT_EQ(box, nullptr) << n;
                continue;
            }
            ++existing;
            ASSERT_NE(box, nullptr) << n;
            // Cell (column, row) lies at 100 + 15 column, 200 + 15 row; route 2's entry 0 is cell
            // (0, 1), so its box is at (100, 215).
            EXPECT_EQ(box->geometry(), QRect(100 + column * 15, 200 + row * 15, 10, 10)) << n;
            // `existing` counts the boxes met so far, so box numbers must skip the masked entries.
            EXPECT_EQ(group.GetBox(existing), box) << n;
        }
        EXPECT_EQ(group.GetBoxCount(), existing);
    }
}

// Single-choice grids take a box number: "3" checks box 3, while "0", negative numbers and text
// are accepted with no box checked. Multiple grids take one flag per box and reject a string of
// the wrong length.
TEST(MarkGrid, ValuesCheckAndStoreBoxesInBoxOrder) {
    QorTest::App();
    struct Case {
        bool single;
        int boxes;
        const char* value;
        BOOL accepted;
        const char* checked;  // one character per box after SetValue
    };
    // clang-format off
    const Case shown[] = {
        {true,  5, "3",    TRUE,  "00100"},
        {true,  5, "-1",   TRUE,  "00000"},
        {true,  5, "-2",   TRUE,  "00000"},
        {true,  5, "0",    TRUE,  "00000"},
        {true,  5, "abc",  TRUE,  "00000"},
        {false, 4, "0101", TRUE,  "0101"},
        {false, 4, "010",  FALSE, "0000"},
    };
    // StoreValue writes back what the boxes show. A single-choice grid gives the checked box's
    // number, "-1" with none checked and "-2" with two checked; a multiple grid gives one flag per
    // box.
    const std::pair<std::pair<bool, const char*>, const char*> stored[] = {
        {{true,  "00100"}, "3"},
        {{true,  "00000"}, "-1"},
        {{true,  "01010"}, "-2"},
        {{false, "0101"},  "0101"},
    };
    // clang-format on
    auto make = [](QWidget& parent, bool single, int boxes) {
        auto group = std::make_unique<CViewBox>(nullptr);
        // One row, route 0, every box shown: 10-pixel boxes 20 apart, so five boxes span 90
        // pixels.
        group->Create(MarkGrid::Layout{boxes, 1, 0, -1, QRect(0, 0, boxes * 20 - 10, 10), 10},
                      single, &parent);
        return group;
    };
    for (const Case& c : shown) {
        SCOPED_TRACE(c.value);
        QWidget parent;
        const auto group = make(parent, c.single, c.boxes);
        EXPECT_EQ(group->SetValue(c.value), c.accepted);
        for (int k = 1; k <= c.boxes; ++k)
            EXPECT_EQ(group->GetBox(k)->isChecked(), c.checked[k - 1] == '1') << k;
        // A rejected value leaves GetValue empty; an accepted one comes back as given, even "abc".
        EXPECT_EQ(group->GetValue(), c.accepted ? c.value : "");
    }
    for (const auto& [boxes, value] : stored) {
        SCOPED_TRACE(value);
        QWidget parent;
        const int count = int(std::strlen(boxes.second));
        const auto group = make(parent, boxes.first, count);
        for (int k = 1; k <= count; ++k)
            group->GetBox(k)->setChecked(boxes.second[k - 1] == '1');
        group->StoreValue();
        EXPECT_EQ(group->GetValue(), value);
    }
}

TEST_F(ViewTest, TabShiftTabAndEnterFollowTheTabOrderWithWrap) {
    if (!Open())
        return;
    // The subject keys four short answers: the fifth and sixth fields are left out.
    // clang-format off
    const int orders[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0, 13, 14};
    // clang-format on
    ASSERT_EQ(view->GetFieldCount(), int(std::size(orders)));
    // A tab order of 0 marks a field that Tab never visits.
    for (int i = 0; i < view->GetFieldCount(); ++i)
        EXPECT_EQ(view->GetTabOrder(i), orders[i]) << i;

    EXPECT_EQ(view->GetCurrentField(), ImageNumber);
    EXPECT_EQ(QApplication::focusWidget(), view->GetControl(ImageNumber));
    // Shift+Tab from the first field wraps to Score, and Tab from Score wraps back to ImageNumber.
    // Return and keypad Enter move like Tab, and after FirstAnswer + 3 Tab skips the two
    // zero-order answers to reach SubjectCode.
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int field;
    };
    // clang-format off
    const Step steps[] = {
        {Qt::Key_Backtab, Qt::ShiftModifier, Score},
        {Qt::Key_Backtab, Qt::ShiftModifier, SubjectCode},
        {Qt::Key_Tab,     Qt::NoModifier,    Score},
        {Qt::Key_Tab,     Qt::NoModifier,    ImageNumber},
        {Qt::Key_Tab,     Qt::NoModifier,    Surname},
        {Qt::Key_Return,  Qt::NoModifier,    Static},
        {Qt::Key_Tab,     Qt::NoModifier,    FileList},
        {Qt::Key_Enter,   Qt::KeypadModifier, FileButton},
        {Qt::Key_Tab,     Qt::NoModifier,    Grid},
        {Qt::Key_Tab,     Qt::NoModifier,    FirstAnswer},
        {Qt::Key_Backtab, Qt::ShiftModifier, Grid},
        {Qt::Key_Tab,     Qt::NoModifier,    FirstAnswer},
        {Qt::Key_Tab,     Qt::NoModifier,    FirstAnswer + 1},
        {Qt::Key_Tab,     Qt::NoModifier,    FirstAnswer + 2},
        {Qt::Key_Tab,     Qt::NoModifier,    FirstAnswer + 3},
        {Qt::Key_Tab,     Qt::NoModifier,    SubjectCode},
        {Qt::Key_Tab,     Qt::NoModifier,    Score},
        {Qt::Key_Tab,     Qt::NoModifier,    ImageNumber},
    };
    // clang-format on
    for (const Step& step : steps) {
        Key(step.key, step.modifiers);
        EXPECT_EQ(view->GetCurrentField(), step.field) << step.key;
    }
    // Text fields and mark grids take the focus; the others only become current.
    view->OnNextField();
    // The last step left ImageNumber current, so the next field is Surname, whose edit takes the
    // focus.
    EXPECT_EQ(QApplication::focusWidget(), view->GetControl(Surname));
    view->OnNextField();
    view->OnNextField();
    // Static and FileList become current in turn but leave the focus on Surname's edit.
    EXPECT_EQ(QApplication::focusWidget(), view->GetControl(Surname));
    view->OnNextField();
    view->OnNextField();
    // After FileButton comes Grid, which hands the focus to its first box in box order.
    EXPECT_EQ(QApplication::focusWidget(), view->GetBoxGroup(Grid)->GetBox(1));
}

TEST_F(ViewTest, OfTwoFieldsWithOneTabOrderTabVisitsTheFirst) {
    if (!Open([](SCHEME::CScheme& scheme) { ChangeOrder(scheme, Static, 2); }))
        return;
    // Static now shares order 2 with Surname. Surname comes first in field order, so it is the one
    // Tab and Shift+Tab reach, and Static is skipped both ways.
    view->OnNextField();
    EXPECT_EQ(view->GetCurrentField(), Surname);
    view->OnNextField();
    EXPECT_EQ(view->GetCurrentField(), FileList);
    view->OnPrevField();
    EXPECT_EQ(view->GetCurrentField(), Surname);
    // The mouse still reaches the second.
    QTest::mouseClick(view->GetControl(Static), Qt::LeftButton);
    EXPECT_EQ(view->GetCurrentField(), Static);
}

TEST_F(ViewTest, DigitKeysToggleBoxesOfASingleChoiceGrid) {
    if (!Open([](SCHEME::CScheme& scheme) {
            ChangeKind(scheme, Demo::MarkGridFieldID, [](SCHEME::FIELD& f) { f.IsSingle = 1; });
        }))
        return;
    CViewBox* group = view->GetBoxGroup(Grid);
    ASSERT_NE(group, nullptr);
    // Box 5 is checked beforehand, so the first press shows that a digit replaces an earlier
    // choice.
    group->GetBox(5)->setChecked(true);
    // clang-format off
    const std::pair<const char*, const char*> presses[] = {{"2", "2"}, {"2", "-1"}};
    // clang-format on
    for (const auto& [digit, value] : presses) {
        SCOPED_TRACE(value);
        // Cleared each round so that IsModified reflects the key press alone.
        doc->SetModifiedFlag(FALSE);
        // The key moved the current field on to FirstAnswer, so each round gives the grid the
        // focus again.
        group->FocusFirst();
        ASSERT_EQ(view->GetCurrentField(), Grid);
        // The first press of 2 checks box 2 alone and gives "2"; the second unchecks it and gives
        // "-1".
        Key(Qt::Key(Qt::Key_0 + std::atoi(digit)));
        EXPECT_EQ(group->GetValue(), value);
        for (int k = 1; k <= group->GetBoxCount(); ++k)
            EXPECT_EQ(group->GetBox(k)->isChecked(), k == 2 && CString(value) == "2") << k;
        EXPECT_EQ(view->GetCurrentField(), FirstAnswer);
        EXPECT_TRUE(doc->IsModified());
    }
}

TEST_F(ViewTest, GridOfMoreCellsThanMaskBitsCountsItsCreatedBoxes) {
    if (!Open())
        return;
    CViewBox* group = view->GetBoxGroup(Grid);
    ASSERT_NE(group, nullptr);
    // The demo grid is 6 by 8 with mask -1, so all 48 cells get boxes.
    ASSERT_EQ(group->GetBoxCount(), int(Demo::MarkGridColumns * Demo::MarkGridRows));
    CString value;
    for (int k = 0; k < group->GetBoxCount(); ++k)
        value += (k % 3 == 0 || k > 40) ? "1" : "0";
    Form()->SetValueByNumber(value, NumberOf(Grid));
    // ShowSheet loads the form's value into the boxes.
    view->ShowSheet(FALSE);
    EXPECT_EQ(group->GetValue(), value);
    for (int k = 1; k <= group->GetBoxCount(); ++k)
        EXPECT_EQ(group->GetBox(k)->isChecked(), value[k - 1] == '1') << k;
    // The form's value is emptied first, so the next assertion passes only if StoreSheet wrote it
    // back from the boxes.
    Form()->SetValueByNumber("", NumberOf(Grid));
    view->StoreSheet();
    EXPECT_EQ(ValueAt(Grid), value);
}

TEST_F(ViewTest, AttachmentButtonFillsTheListWithJoinedPaths) {
    if (!Open())
        return;
    // A real file in the test directory, chosen alongside a path that does not exist.
    dir.Write("a.png", "picture");
    const CString picture = dir.Text("a.png");
    // The list's value joins the chosen paths with ';'.
    const CString joined = picture + ";/nowhere/b.tif";
    struct Case {
        std::vector<CString> chosen;
        CString value;
        std::vector<QString> items;
        const char* message;
    };
    const Case cases[] = {
        {{picture, "/nowhere/b.tif"}, joined, {"a.png", "/nowhere/b.tif"}, nullptr},
        {{}, joined, {"a.png", "/nowhere/b.tif"}, nullptr},
        {{"/tmp/x;y.png"},
         joined,
         {"a.png", "/nowhere/b.tif"},
         "Путь к файлу не должен содержать символ ';'."},
        {{picture}, picture, {"a.png"}, nullptr},
    };
    auto* list = view->GetList(FileList);
    auto* button = view->GetButton(FileButton);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(button, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.GetString());
        QorTest::RecordingFileChooser chooser;
        Platform::RecordingNotifier boxes;
        // Cancelling leaves the list and the modified flag untouched. A path containing ';' is
        // refused with a message box, since that character joins the value.
        if (c.chosen.empty())
            chooser.Cancel();
        else
            chooser.Answer(c.chosen);
        doc->SetModifiedFlag(FALSE);
        button->click();
        // The document is modified only when something was chosen and accepted.
        EXPECT_EQ(bool(doc->IsModified()), !c.chosen.empty() && !c.message);
        ASSERT_EQ(chooser.Requests().size(), 1u);
        // Each click opens exactly one chooser, whose default extension is png.
        EXPECT_EQ(chooser.Requests()[0].choice.defaultExtension, "png");
        EXPECT_EQ(list->GetValue(), c.value);
        ASSERT_EQ(list->count(), int(c.items.size()));
        for (int i = 0; i < list->count(); ++i)
            EXPECT_EQ(list->itemText(i), c.items[size_t(i)]);
        ASSERT_EQ(boxes.Boxes().size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(boxes.Boxes()[0].text, c.message);
        }
    }
    // After the last case the list holds the single picture, and StoreSheet writes it into the
    // form.
    view->StoreSheet();
    EXPECT_EQ(ValueAt(FileList), picture);

    // Keys on the button open nothing.
    QorTest::RecordingFileChooser chooser;
    // Space and Return on the button open no chooser; only a click does.
    QTest::keyClick(button, Qt::Key_Space);
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_TRUE(chooser.Requests().empty());
}

TEST_F(ViewTest, CurrentFieldIsFramedInTheOuterAndInnerColours) {
    if (!Open())
        return;
    // The frame colours come from the document's pens; they must differ for the two frames to be
    // told apart.
    const QColor outer = doc->GetOuterPen().color(), inner = doc->GetInnerPen().color();
    ASSERT_NE(outer, inner);
    struct Case {
        int field;
        QPoint pixel;
        QColor colour;
    };
    // Text field at (40, 60): the outer frame 4 pixels out. The grid's first box in box order
    // is the bottom of its first column, at (40, 550): the inner frame 3 pixels out.
    // clang-format off
    const Case cases[] = {
        {ImageNumber, {36, 70},  outer},
        {Grid,        {35, 400}, outer},
        {Grid,        {37, 560}, inner},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Advances from the current field, wrapping past Score when needed, until the case's field
        // is current and framed.
        while (view->GetCurrentField() != c.field)
            view->OnNextField();
        // Grabs the sheet widget's own pixels, so the positions are those of the page layout.
        const QImage image = view->GetSheetWidget()->grab().toImage();
        EXPECT_EQ(image.pixelColor(c.pixel), c.colour) << c.field;
    }
}

TEST_F(ViewTest, EnsureVisibleScrollsTheFieldsCornerIntoSight) {
    if (!Open())
        return;
    // Shrinks the window so the answer column at x 420 starts out of view.
    view->resize(300, 200);
    struct Case {
        int field;
        int horizontal, vertical;
    };
    // Answers lie at (420, 270 + 50 k); a field already in sight does not scroll.
    // clang-format off
    const Case cases[] = {
        {FirstAnswer + 3, 395, 395},
        {ImageNumber,     15,  35},
        {Surname,         15,  85},
        {Static,          15,  85},
    };
    // clang-format on
    for (const Case& c : cases) {
        while (view->GetCurrentField() != c.field)
            view->OnNextField();
        // Scrolling puts the field's top-left corner 25 pixels in from the view's corner:
        // FirstAnswer + 3 at (420, 420) gives 395 both ways, and ImageNumber at (40, 60) gives 15
        // and 35.
        EXPECT_EQ(view->horizontalScrollBar()->value(), c.horizontal) << c.field;
        // Static at (40, 160) is already in sight with the view scrolled to 85, so the bars keep
        // Surname's values.
        EXPECT_EQ(view->verticalScrollBar()->value(), c.vertical) << c.field;
    }
}

// Storing a form used to write an empty text into every editable field without a keyed
// control, static fields among them: paging wiped the subject code the form was made with.
TEST_F(ViewTest, StoringAFormNoLongerEmptiesItsStaticFields) {
    if (!Open())
        return;
    CSheetValue* first = Form();
    // Filled when the form was made, from the mathematics subject's code 2 written in two digits.
    ASSERT_EQ(ValueAt(Static), "02");
    view->OnAddSheet();
    ASSERT_NE(Form(), first);
    // Showing with TRUE stores the form on view first, so this paging runs a store over the added
    // form.
    view->ShowSheet(first, TRUE);
    for (const auto& form : doc->GetPackage())
        EXPECT_EQ(form->GetValueAt(Static), "02");
    EXPECT_EQ(view->GetEdit(Static)->text(), "02");
}

TEST_F(ViewTest, PagingKeepsACheckedConditionAndAnOperatorsEditResetsIt) {
    if (!Open())
        return;
    CSheetValue* first = Form();
    view->OnAddSheet();
    CSheetValue* second = Form();
    first->SetValueByNumber("Иванов", NumberOf(Surname));
    second->SetValueByNumber("Петров", NumberOf(Surname));
    // The condition is set directly. Paging with FALSE shows a form without storing, and must
    // leave both the condition and the modified flag alone.
    doc->GetPackage().SetCondition(19);
    doc->SetModifiedFlag(FALSE);
    for (CSheetValue* form : {first, second, first}) {
        view->ShowSheet(form, FALSE);
        EXPECT_EQ(doc->GetPackage().GetCondition(), 19);
        EXPECT_FALSE(doc->IsModified());
    }
    EXPECT_EQ(view->GetEdit(Surname)->text(), QString::fromUtf16(u"Иванов"));

    // A mark box changes the form, not the condition.
    QTest::mouseClick(view->GetBoxGroup(Grid)->GetBox(3), Qt::LeftButton);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetPackage().GetCondition(), 19);

    doc->SetModifiedFlag(FALSE);
    QorTest::TypeText(view->GetEdit(Surname), QString::fromUtf16(u"а"));
    // Typing into a text edit replaces the condition with 12.
    EXPECT_EQ(doc->GetPackage().GetCondition(), 12);
    EXPECT_TRUE(doc->IsModified());
    view->StoreSheet();
    // The typed letter is appended to the surname shown, and StoreSheet writes the result into the
    // first form.
    EXPECT_EQ(first->GetValueAt(Surname), "Иванова");
}

// A form whose stored marks had the wrong length (empty in a loaded file, say) could not be
// shown, so the previous form's marks stayed in the boxes and the next store wrote them into it.
TEST_F(ViewTest, MarksOfOneFormWereWrittenIntoAnother) {
    if (!Open())
        return;
    CSheetValue* first = Form();
    view->OnAddSheet();
    CSheetValue* second = Form();
    CViewBox* group = view->GetBoxGroup(Grid);
    // 48 flags, one per box of the 6 by 8 grid, so the first form's marks can be shown.
    const CString marks = "101100" + CString('0', 42);
    const CString path = dir.Text(doc->GetTitle() + ".b2p");
    // Both of the second form's values have the wrong length, empty and four flags, so its marks
    // cannot be shown in the grid.
    for (const char* own : {"", "0101"}) {
        SCOPED_TRACE(own);
        first->SetValueByNumber(marks, NumberOf(Grid));
        second->SetValueByNumber(own, NumberOf(Grid));
        // Shown without storing, so the loop's first store writes the first form's own marks back.
        view->ShowSheet(first, FALSE);
        for (CSheetValue* form : {second, first, second}) {
            view->ShowSheet(form, TRUE);
            for (int k = 1; k <= group->GetBoxCount(); ++k)
                EXPECT_EQ(group->GetBox(k)->isChecked(), form == first && marks[k - 1] == '1') << k;
        }
        CString error;
        ASSERT_TRUE(doc->SaveToFile(path, &error)) << error.GetString();
        // After paging and saving, each form still holds the value it was given.
        EXPECT_EQ(second->GetValueAt(Grid), own);
        EXPECT_EQ(first->GetValueAt(Grid), marks);
    }

    // Once the operator marks a box, the group's value replaces the one it could not show.
    QTest::mouseClick(group->GetBox(2), Qt::LeftButton);
    view->ShowSheet(first, TRUE);
    EXPECT_EQ(second->GetValueAt(Grid), "01" + CString('0', 46));
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(ViewTest, AddingAndDeletingForms) {
    if (!Open())
        return;
    Platform::RecordingNotifier boxes;
    // With a single form, OnDeleteSheet asks nothing and deletes nothing.
    view->OnDeleteSheet();
    EXPECT_TRUE(boxes.Boxes().empty()) << "one form is never deleted";

    CSheetValue* first = Form();
    doc->SetModifiedFlag(FALSE);
    view->OnAddSheet();
    EXPECT_EQ(doc->GetPackage().Size(), 2u);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(view->GetShownSheet(), Form());
    // The added form's image number follows the first form's 1.
    EXPECT_EQ(ValueAt(ImageNumber), "2");
    Form()->SetValueByNumber("Сидоров", NumberOf(Surname));

    // clang-format off
    const std::pair<int, size_t> answers[] = {{IDNO, 2u}, {IDYES, 1u}};
    // clang-format on
    for (const auto& [answer, left] : answers) {
        // The recorder answers the next question box: IDNO keeps both forms, IDYES deletes the
        // current one.
        boxes.Answer(answer);
        view->OnDeleteSheet();
        EXPECT_EQ(doc->GetPackage().Size(), left);
    }
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    // The question names the form by its image number and surname.
    EXPECT_EQ(boxes.Boxes()[1].text, "Удалить бланк 2 Сидоров?");
    EXPECT_EQ(boxes.Boxes()[1].type, UINT(MB_YESNO | MB_ICONQUESTION));
    // Once the second form is deleted, the first becomes current and shown again.
    EXPECT_EQ(Form(), first);
    EXPECT_EQ(view->GetShownSheet(), first);
}

// A new form's number follows the largest in the package, however the others got theirs: keyed
// by the operator into an older form, freed by a deleted form, rewritten by renumbering.
TEST_F(ViewTest, ANewFormsNumberFollowsTheLargestOfThePackage) {
    if (!Open())
        return;
    Platform::RecordingNotifier boxes;
    auto added = [&] {
        view->OnAddSheet();
        return ValueAt(ImageNumber);
    };
    // Replaces the shown form's image number as the operator would, then stores it.
    auto key = [&](CSheetValue* form, const char* number) {
        view->ShowSheet(form, TRUE);
        view->GetEdit(ImageNumber)->selectAll();
        QorTest::TypeText(view->GetEdit(ImageNumber), number);
        view->StoreSheet();
    };
    // Shows the form first so OnDeleteSheet acts on it, with the question answered yes beforehand.
    auto remove = [&](CSheetValue* form) {
        view->ShowSheet(form, TRUE);
        boxes.Answer(IDYES);
        view->OnDeleteSheet();
    };
    // The form at the package's end, where OnAddSheet put the newest.
    auto last = [&] { return doc->GetPackage().Get(doc->GetPackage().Size() - 1).get(); };
    CSheetValue* first = Form();
    EXPECT_EQ(added(), "2");
    CSheetValue* second = Form();
    EXPECT_EQ(added(), "3");
    // The numbers are now 40, 2 and 3, so the next is 41.
    key(first, "40");
    EXPECT_EQ(added(), "41");
    // Deleting 41 leaves 40 as the largest, so 41 is handed out again.
    remove(last());
    EXPECT_EQ(added(), "41");
    key(first, "5");
    remove(last());
    // Removing the latest 41 leaves 5, 2 and 3, so the next is 6.
    EXPECT_EQ(added(), "6");
    remove(second);
    // The form numbered 6 is rekeyed as 1, giving 5, 3 and 1 before the next add.
    key(last(), "1");
    EXPECT_EQ(added(), "6") << "5, 3, 1, with 2 and 6 gone";
    doc->OnRenumber();
    // The next number after renumbering is 5, so the four forms' largest is then 4.
    EXPECT_EQ(added(), "5");
}

}  // namespace
}  // namespace ViewTest
