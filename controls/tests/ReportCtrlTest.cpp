/*
 * Tests CReportCtrl, a Qt list control driven through list-view style calls: row and column
 * editing, check boxes, per-cell colours, stable sorting, click callbacks and column fitting after
 * a load. The fixture builds a 400 by 300 list with three columns. Add appends a row and fills its
 * three texts. Order reads back each row's item data, so a test can compare row order as a vector.
 * Some tests call the API directly; others show the widget, wait until it is exposed, and drive it
 * with mouse and help events through the viewport and header.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <tuple>
#include <vector>

#include "CReportCtrl.h"
#include "TestApp.h"

namespace ReportCtrlTest {
namespace {

/// A list with three columns and, when asked, check boxes.
class ReportCtrlTest : public ::testing::Test {
protected:
    // Every test starts from the same three columns, with the third right-aligned. Index checks
    // below rely on exactly three columns; for example, SetItemText(0, 3, ...) is out of range.
    void SetUp() override {
        list.resize(400, 300);
        list.InsertColumn(0, "Фамилия", CReportCtrl::LVCFMT_LEFT, 120);
        list.InsertColumn(1, "Имя", CReportCtrl::LVCFMT_LEFT, 100);
        list.InsertColumn(2, "Код", CReportCtrl::LVCFMT_RIGHT, 60);
    }

    // Inserting at GetItemCount() makes the returned row the new last index. Columns 1 and 2 are
    // set afterwards because InsertItem takes only the first column's text.
    int Add(const char* surname, const char* name, const char* code, DWORD_PTR data) {
        const int row = list.InsertItem(list.GetItemCount(), surname, data);
        list.SetItemText(row, 1, name);
        list.SetItemText(row, 2, code);
        return row;
    }

    // Item data serves as each row's identity, so comparing this vector before and after inserts,
    // deletes or sorts shows where every row went without reading texts.
    std::vector<DWORD_PTR> Order() const {
        std::vector<DWORD_PTR> order;
        for (int row = 0; row < list.GetItemCount(); ++row)
            order.push_back(list.GetItemData(row));
        return order;
    }

    // Members are built in declaration order, so the application exists before the list widget is
    // constructed.
    QApplication& app = QorTest::App();
    CReportCtrl list;
};

TEST_F(ReportCtrlTest, RowsKeepTextsAndValuesWherever) {
    Add("Петров", "Пётр", "2", 20);
    Add("Сидоров", "Иван", "3", 30);
    EXPECT_EQ(list.InsertItem(0, "Иванов", 10), 0);
    // With three rows already present, index 99 lands at 3, the end.
    EXPECT_EQ(list.InsertItem(99, "Яковлев", 40), 3);  // past the end: appended
    EXPECT_EQ(list.GetColumnCount(), 3);
    EXPECT_EQ(list.GetHeaderText(1), CString("Имя"));
    // Иванов, inserted at 0, pushed the two added rows to 1 and 2, and Яковлев came last, giving
    // data 10, 20, 30, 40.
    EXPECT_EQ(Order(), (std::vector<DWORD_PTR>{10, 20, 30, 40}));
    EXPECT_EQ(list.GetItemText(1, 1), CString("Пётр"));
    EXPECT_EQ(list.GetItemText(0, 1), CString());  // never set
    // Looks rows up by their data: 30 sits at row 2, and a value no row holds gives -1.
    EXPECT_EQ(list.FindItemData(30), 2);
    EXPECT_EQ(list.FindItemData(99), -1);

    EXPECT_TRUE(list.SetItemData(3, 41));
    EXPECT_EQ(list.GetItemData(3), DWORD_PTR(41));
    // Deleting row 1 (Петров) shifts the later rows up: Сидоров moves from 2 to 1, and the data 41
    // moves from 3 to 2.
    EXPECT_TRUE(list.DeleteItem(1));
    EXPECT_EQ(Order(), (std::vector<DWORD_PTR>{10, 30, 41}));
    EXPECT_EQ(list.GetItemText(1, 0), CString("Сидоров"));

    // Out of range: nothing changes, nothing reads.
    EXPECT_FALSE(list.SetItemText(5, 0, "x"));
    // Column 3 is past the fixture's columns 0 to 2.
    EXPECT_FALSE(list.SetItemText(0, 3, "x"));
    EXPECT_FALSE(list.SetItemData(-1, 1));
    // After the delete only rows 0 to 2 remain, so row 3 is past the end.
    EXPECT_FALSE(list.DeleteItem(3));
    EXPECT_EQ(list.GetItemText(7, 0), CString());
    // Reads out of range return an empty string and data 0 rather than failing.
    EXPECT_EQ(list.GetItemData(7), DWORD_PTR(0));

    // A column inserted before others moves their texts along.
    list.InsertColumn(0, "№");
    // With the new column at 0, Сидоров's surname is now read from column 1, and the new column
    // holds no text.
    EXPECT_EQ(list.GetItemText(1, 1), CString("Сидоров"));
    EXPECT_EQ(list.GetItemText(1, 0), CString());
    // Deleting that column shifts the texts back, so column 0 holds the surname again.
    EXPECT_TRUE(list.DeleteColumn(0));
    EXPECT_EQ(list.GetItemText(1, 0), CString("Сидоров"));

    // Only rows are removed; the fitting test further down reloads rows under columns that
    // survived this call.
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(ReportCtrlTest, ChecksByCallAndByClick) {
    // Check boxes are combined with grid lines and full-row selection, and ticking the box must
    // still work with both turned on.
    list.SetExtendedStyle(CReportCtrl::LVS_EX_GRIDLINES | CReportCtrl::LVS_EX_CHECKBOXES |
                          CReportCtrl::LVS_EX_FULLROWSELECT);
    for (int i = 0; i < 4; ++i)
        Add("Ф", "И", "1", DWORD_PTR(i));
    // SetCheck with one argument checks the row; passing FALSE as the second argument clears it.
    EXPECT_TRUE(list.SetCheck(1));
    EXPECT_TRUE(list.SetCheck(3));
    // Checked rows come back as ascending row indexes.
    EXPECT_EQ(list.GetCheckedItems(), (std::vector<int>{1, 3}));
    EXPECT_TRUE(list.SetCheck(3, FALSE));
    EXPECT_FALSE(list.GetCheck(3));
    // Only rows 0 to 3 exist, so row 4 is refused.
    EXPECT_FALSE(list.SetCheck(4));
    list.SetAllChecks(TRUE);
    EXPECT_EQ(list.GetCheckedItems(), (std::vector<int>{0, 1, 2, 3}));
    list.SetAllChecks(FALSE);
    EXPECT_TRUE(list.GetCheckedItems().empty());

    // The operator ticks the box of row 2.
    list.show();
    // Clicks need a mapped, exposed widget; visualRect and the synthetic clicks depend on real
    // geometry.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    const QModelIndex index = list.model()->index(2, 0);
    // The model reports the box state through Qt::CheckStateRole, which the view draws.
    EXPECT_EQ(index.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    const QRect cell = list.visualRect(index);
    // The box's exact x position depends on the style, so the probe starts 4 pixels into the cell
    // and steps right by 4. It stops once row 2 is checked or the cell centre is reached. The loop
    // halts right after a successful hit, so a second click cannot untick the box again.
    QPoint box(cell.left() + 4, cell.center().y());
    for (; box.x() < cell.center().x() && !list.GetCheck(2); box.rx() += 4)
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, box);
    EXPECT_TRUE(list.GetCheck(2));
    // Only row 2 is checked, so the click toggled exactly one row.
    EXPECT_EQ(list.GetCheckedItems(), (std::vector<int>{2}));
}

// A row colour is set with column -1. A cell's own colour wins over its row's colour. Setting the
// row colour again clears the cell overrides.
TEST_F(ReportCtrlTest, CellColourGoesBeforeItsRowsAndRowColourResetsCells) {
    Add("А", "Б", "1", 1);
    Add("В", "Г", "2", 2);
    // COLORREF packs 0x00BBGGRR. So red 0x77 has only the red byte set, teal 0x777700 has green
    // and blue at 0x77, and RGB(0, 119, 0) is green only.
    const COLORREF green = RGB(0, 119, 0), red = 0x77, teal = 0x777700;
    // With no colour set, the getter gives kDefaultColor and the model gives no ForegroundRole, so
    // the view keeps its palette.
    EXPECT_EQ(list.GetItemTextColor(0, 0), CReportCtrl::kDefaultColor);
    EXPECT_FALSE(list.model()->index(0, 0).data(Qt::ForegroundRole).isValid());

    // Column -1 applies green to the whole of row 0.
    EXPECT_TRUE(list.SetItemTextColor(0, -1, green));
    EXPECT_TRUE(list.SetItemTextColor(0, 2, red));
    // Background colours are kept apart from text colours, here for row 1, column 1 only.
    EXPECT_TRUE(list.SetItemBkColor(1, 1, teal));
    // clang-format off
    struct Case { int row, column; COLORREF text, back; } cases[] = {
        {0, 0, green, CReportCtrl::kDefaultColor},
        {0, 2, red,   CReportCtrl::kDefaultColor},
        {0, -1, green, CReportCtrl::kDefaultColor},
        {1, 0, CReportCtrl::kDefaultColor, CReportCtrl::kDefaultColor},
        {1, 1, CReportCtrl::kDefaultColor, teal},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Cases: (0,2) shows the cell's red over the row's green, (0,-1) reads the row's own
        // colour, and (1,0) has none. The streamed suffix names the failing cell.
        EXPECT_EQ(list.GetItemTextColor(c.row, c.column), c.text) << c.row << ',' << c.column;
        EXPECT_EQ(list.GetItemBkColor(c.row, c.column), c.back) << c.row << ',' << c.column;
    }
    // What the view paints: 0x00BBGGRR read as red, green, blue.
    const QModelIndex cell = list.model()->index(0, 2);
    // Cell (0,2) has its own red 0x77, which reads back from 0x00BBGGRR as QColor(0x77, 0, 0).
    EXPECT_EQ(cell.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0x77, 0, 0));
    // Cell (0,1) has no colour of its own, so the model paints it in the row's green.
    EXPECT_EQ(list.model()->index(0, 1).data(Qt::ForegroundRole).value<QBrush>().color(),
              QColor(0, 119, 0));
    // teal 0x777700 has BB = 0x77, GG = 0x77 and RR = 0, so the background brush is QColor(0,
    // 0x77, 0x77).
    EXPECT_EQ(list.model()->index(1, 1).data(Qt::BackgroundRole).value<QBrush>().color(),
              QColor(0, 0x77, 0x77));

    // A colour for the whole row is the row's again, in every cell.
    EXPECT_TRUE(list.SetItemTextColor(0, -1, 0));
    // Setting row 0 to black (0) replaced the red that cell (0,2) had, so a cell override does not
    // outlive a new row colour.
    EXPECT_EQ(list.GetItemTextColor(0, 2), COLORREF(0));
    EXPECT_TRUE(list.SetItemTextColor(0, -1, CReportCtrl::kDefaultColor));
    // Setting the row back to kDefaultColor leaves the cell at the default too, not red.
    EXPECT_EQ(list.GetItemTextColor(0, 2), CReportCtrl::kDefaultColor);
    // Column 3 and row 2 lie past the three columns and two rows, so both calls fail.
    EXPECT_FALSE(list.SetItemTextColor(0, 3, red));
    EXPECT_FALSE(list.SetItemTextColor(2, 0, red));
}

// The comparison answers three ways; rows it calls equal stay in the order they were listed.
TEST_F(ReportCtrlTest, SortingKeepsTiesInOrderAndMovesEverythingWithItsRow) {
    // Check boxes are on so the sort can be seen to carry a check along with its row.
    list.SetExtendedStyle(CReportCtrl::LVS_EX_CHECKBOXES);
    struct Person {
        const char* surname;
        int code;
    };
    // clang-format off
    static const Person people[] = {
        {"Петров", 3}, {"Иванов", 1}, {"Сидоров", 3}, {"Алексеев", 2}, {"Борисов", 1},
        {"Яковлев", 3},
    };
    // clang-format on
    for (const Person& p : people) {
        CString code;
        code.Format("%d", p.code);
        // The item data is the Person's address, which the comparer casts back to read the code.
        Add(p.surname, "", code, DWORD_PTR(&p));
    }
    list.SetCheck(2);                   // Сидоров
    list.SetItemTextColor(5, 0, 0x77);  // Яковлев
    // The selection mark is a row index, so after a sort it has to follow Петров to his new row.
    list.SetSelectionMark(0);           // Петров

    // Returns -1, 0 or 1 from the two codes. A nonzero lParam negates the result, so one comparer
    // sorts both ways.
    const auto byCode = [](DWORD_PTR a, DWORD_PTR b, LPARAM descending) {
        const int left = reinterpret_cast<const Person*>(a)->code;
        const int right = reinterpret_cast<const Person*>(b)->code;
        const int order = left < right ? -1 : left > right ? 1 : 0;
        return descending ? -order : order;
    };
    // Ascending, with ties in listed order: code 1 gives Иванов, Борисов; code 2 gives Алексеев;
    // code 3 gives Петров, Сидоров, Яковлев.
    ASSERT_TRUE(list.SortItems(byCode, 0));
    const auto surnames = [this] {
        std::vector<CString> texts;
        for (int row = 0; row < list.GetItemCount(); ++row)
            texts.push_back(list.GetItemText(row, 0));
        return texts;
    };
    EXPECT_EQ(surnames(), (std::vector<CString>{"Иванов", "Борисов", "Алексеев", "Петров",
                                                "Сидоров", "Яковлев"}));
    // Сидоров was checked at row 2 and now sits at row 4; the check moved with him.
    EXPECT_EQ(list.GetCheckedItems(), (std::vector<int>{4}));
    // Яковлев stays last, so his colour is still found at row 5.
    EXPECT_EQ(list.GetItemTextColor(5, 0), COLORREF(0x77));
    // Петров, marked at row 0, is now at row 3.
    EXPECT_EQ(list.GetSelectionMark(), 3);

    // Descending from the sorted list: the code-3 rows come first in their current order Петров,
    // Сидоров, Яковлев, then Алексеев, then Иванов and Борисов.
    ASSERT_TRUE(list.SortItems(byCode, 1));
    EXPECT_EQ(surnames(), (std::vector<CString>{"Петров", "Сидоров", "Яковлев", "Алексеев",
                                                "Иванов", "Борисов"}));
    // Петров is first again, so the mark returns to row 0.
    EXPECT_EQ(list.GetSelectionMark(), 0);

    // Every row equal: nothing moves.
    ASSERT_TRUE(list.SortItems([](DWORD_PTR, DWORD_PTR, LPARAM) { return 0; }, 0));
    // Яковлев was third after the descending sort and stays third when every comparison answers 0.
    EXPECT_EQ(list.GetItemText(2, 0), CString("Яковлев"));
    // A null comparer is refused with FALSE and nothing is sorted.
    EXPECT_FALSE(list.SortItems(nullptr, 0));
}

// Each handler pushes a kind letter with the row and column it was given. The clicks then hit a
// cell, empty space and a header section, and the entries are compared in order.
TEST_F(ReportCtrlTest, ClicksReachTheirHandlersWithRowAndColumn) {
    Add("Иванов", "Иван", "1", 1);
    Add("Петров", "Пётр", "2", 2);
    struct Click {
        char kind;
        int row, column;
    };
    std::vector<Click> clicks;
    list.SetClickHandler([&](int row, int column) { clicks.push_back({'c', row, column}); });
    list.SetDoubleClickHandler([&](int row, int column) { clicks.push_back({'d', row, column}); });
    // The right-click handler also gets a point, which is ignored here.
    list.SetRightClickHandler([&](int row, int column, QPoint) {
        clicks.push_back({'r', row, column});
    });
    list.SetColumnClickHandler([&](int row, int column) { clicks.push_back({'h', row, column}); });
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));

    // Centre of row 1, column 1, in viewport coordinates, as mouseClick on the viewport expects.
    const QPoint second = list.visualRect(list.model()->index(1, 1)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second);
    // A left click also moves the selection mark to the clicked row.
    EXPECT_EQ(list.GetSelectionMark(), 1);
    // The expected list shows that the double click adds only a 'd' entry, with no extra 'c'.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, second);
    QTest::mouseClick(list.viewport(), Qt::RightButton, {}, second);
    // A point near the bottom-left of the viewport lies below both rows, so the click handler gets
    // -1, -1.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      QPoint(5, list.viewport()->height() - 5));
    const QHeaderView* header = list.header();
    // A click inside header section 2 reaches the column handler with row -1 and column 2.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));

    // Converted to tuples because Click has no operator==, while std::tuple compares element by
    // element.
    std::vector<std::tuple<char, int, int>> seen;
    for (const Click& c : clicks)
        seen.emplace_back(c.kind, c.row, c.column);
    const std::vector<std::tuple<char, int, int>> expected = {
        {'c', 1, 1}, {'d', 1, 1}, {'r', 1, 1}, {'c', -1, -1}, {'h', -1, 2}};
    EXPECT_EQ(seen, expected);
}

// The appeal list showed "…" for its identifiers and cut headings: after a load every column
// fits its heading and its texts, within a cap whose cells show their whole text as a tool tip.
TEST_F(ReportCtrlTest, LoadedColumnsFitHeadingsAndTextsWithinACap) {
    // 400 copies of 'x' give a text wider than the cap; it fills the third column on a wide load.
    const QString longest = QString(QLatin1Char('x')).repeated(400);
    // clang-format off
    const struct { const char* heading; int width; const char* text; } columns[] = {
        {"Номер документа",  10, "7"},                                    // the heading is wider
        {"ID",               10, "0F3A9C2E-1B7D-4E6A-9C1F-00A1B2C3D4E5"}, // the text is wider
        {"Учреждение",       10, nullptr},                                // past the cap
        {"Комментарий",     300, "да"},                                   // wider as given
        {"Скрытый",           0, "не видно"},                             // hidden stays hidden
    };
    // clang-format on
    CReportCtrl fitted;
    fitted.resize(800, 300);
    for (int c = 0; c < 5; ++c)
        fitted.InsertColumn(c, columns[c].heading, CReportCtrl::LVCFMT_LEFT, columns[c].width);
    // Refills three rows. A null text in the table takes the long x string on a wide load and a
    // short school name otherwise.
    const auto load = [&](bool wide) {
        fitted.DeleteAllItems();
        for (int row = 0; row < 3; ++row) {
            fitted.InsertItem(row, columns[0].text);
            for (int c = 1; c < 5; ++c)
                fitted.SetItemText(row, c,
                                   columns[c].text ? CString(columns[c].text)
                                   : wide          ? CString(longest.toLatin1().constData())
                                                   : CString("000101 - Гимназия"));
        }
        // Lets queued events run before widths are read, so any fitting the load triggers is in
        // place.
        QCoreApplication::processEvents();
    };
    // A column counts as whole when both its first cell's size hint and its heading's size hint
    // fit within its current width.
    const auto whole = [&](int column) {
        const QModelIndex cell = fitted.model()->index(0, column);
        return fitted.sizeHintForIndex(cell).width() <= fitted.columnWidth(column) &&
               fitted.header()->sectionSizeHint(column) <= fitted.columnWidth(column);
    };
    load(true);
    // The cap is kWidestColumnChars average character widths in the list's own font.
    const int cap = fitted.fontMetrics().averageCharWidth() * CReportCtrl::kWidestColumnChars;
    EXPECT_TRUE(whole(0));
    // The heading is wider than '7', so the width equals the heading hint exactly.
    EXPECT_EQ(fitted.columnWidth(0), fitted.header()->sectionSizeHint(0));
    EXPECT_TRUE(whole(1));
    // The identifier is wider than its heading, so the width exceeds the heading hint.
    EXPECT_GT(fitted.columnWidth(1), fitted.header()->sectionSizeHint(1));
    // The 400-character text would need more than the cap, so the column stops exactly at the cap.
    EXPECT_EQ(fitted.columnWidth(2), cap);
    // A given width of 300 already fits 'да' and the heading, so it is kept rather than shrunk.
    EXPECT_EQ(fitted.columnWidth(3), 300);
    // Width 0 keeps the column hidden even though every row has text in it.
    EXPECT_EQ(fitted.columnWidth(4), 0);

    // The capped cell shows its whole text on hover; a whole one shows none.
    fitted.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fitted));
    // Sends a ToolTip help event at the centre of row 1's cell, as hovering would. Returns the tip
    // shown, or an empty string when none is visible.
    const auto tip = [&](int column) {
        const QPoint at = fitted.visualRect(fitted.model()->index(1, column)).center();
        QHelpEvent hover(QEvent::ToolTip, at, fitted.viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(fitted.viewport(), &hover);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // Column 1 is whole, so hovering shows no tip.
    EXPECT_EQ(tip(1), QString());
    // Column 2 is capped, so its tip carries the whole 400-character text.
    EXPECT_EQ(tip(2), longest);

    // The next load fits again: the school column narrows to its shorter names.
    load(false);
    EXPECT_TRUE(whole(2));
    // The short name fits in less than the cap, so the column narrowed from where the wide load
    // left it.
    EXPECT_LT(fitted.columnWidth(2), cap);
}

}  // namespace
}  // namespace ReportCtrlTest
