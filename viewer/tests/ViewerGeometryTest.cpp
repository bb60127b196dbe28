/*
 * Tests the pure geometry and text-position helpers behind the viewer without a window: CutToEdge
 * for strips docked to a screen edge, LayOutViewer for placing the controls, and FindErrorLine and
 * MessageStart for mapping a text position to an error line and its message.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "BarGeometry.h"
#include "CBarDlg.h"
#include "ErrorLines.h"
#include "ViewerLayout.h"

namespace {

using namespace QorViewer::Internal;

CUIntArray Array(std::initializer_list<UINT> values) {
    CUIntArray array;
    for (UINT value : values)
        array.Add(value);
    return array;
}

// Left and right strips take the given width (250) at full height; top and bottom take the given
// height (300) at full width. The right strip starts at 1024 - 250 = 774 and the bottom one at 768
// - 300 = 468. A floating bar gets the whole area.
TEST(BarGeometryTest, BarTakesTheStripAlongItsEdge) {
    const QRect screen(0, 0, 1024, 768);
    struct Case {
        int edge;
        QRect expected;
    };
    // clang-format off
    const Case cases[] = {
        {CBarDlg::ABE_LEFT,     QRect(0, 0, 250, 768)},
        {CBarDlg::ABE_TOP,      QRect(0, 0, 1024, 300)},
        {CBarDlg::ABE_RIGHT,    QRect(774, 0, 250, 768)},
        {CBarDlg::ABE_BOTTOM,   QRect(0, 468, 1024, 300)},
        {CBarDlg::EdgeFloating, screen},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(CutToEdge(c.edge, screen, 250, 300), c.expected) << "edge " << c.edge;
    // A work area that does not start at the origin keeps its offset.
    EXPECT_EQ(CutToEdge(CBarDlg::ABE_RIGHT, QRect(100, 30, 800, 500), 250, 300),
              QRect(650, 30, 250, 500));
}

// The button width is (width - 15) / 4. For 300 that is 71, so previous sits at 71 + 5 = 76, next
// at 300 - 142 - 5 = 153 and last at 300 - 71 = 229. Buttons sit at y 2 with the passed row height
// of 20.
TEST(ViewerLayoutTest, ButtonsShareTheTopRowAndTheTextFillsTheRest) {
    struct Case {
        QRect client;
        int first, prev, next, last, width;
    };
    // clang-format off
    const Case cases[] = {
        {QRect(0, 0, 300, 600), 0, 76, 153, 229, 71},
        {QRect(0, 0, 250, 300), 0, 63, 129, 192, 58},
        // 17 / 4 truncates to 4.
        {QRect(0, 0, 32, 300),  0, 9,  19,  28,  4},
        // Narrower than the gaps: -5 / 4 truncates towards zero.
        {QRect(0, 0, 10, 300),  0, 4,  7,   11,  -1},
    };
    // clang-format on
    for (const Case& c : cases) {
        const ViewerLayout layout = LayOutViewer(c.client, 20);
        SCOPED_TRACE(c.client.width());
        EXPECT_EQ(layout.first, QRect(c.first, 2, c.width, 20));
        EXPECT_EQ(layout.prev, QRect(c.prev, 2, c.width, 20));
        EXPECT_EQ(layout.next, QRect(c.next, 2, c.width, 20));
        EXPECT_EQ(layout.last, QRect(c.last, 2, c.width, 20));
        EXPECT_EQ(layout.caption, QRect(0, 25, c.client.width(), 40));
        EXPECT_EQ(layout.text, QRect(0, 68, c.client.width(), c.client.height() - 68));
    }
}

// Line i runs from borders[i] up to borders[i + 1]. The last border closes the last line, and
// positions at or beyond it still map to that line.
TEST(ErrorLinesTest, PositionFindsItsLine) {
    const CUIntArray borders = Array({0, 10, 25});
    struct Case {
        long position, line, start, end;
    };
    // clang-format off
    const Case cases[] = {
        {0,   0, 0,  10},
        {9,   0, 0,  10},
        {10,  1, 10, 25},
        {24,  1, 10, 25},
        // At or past the last border: the last line.
        {25,  1, 10, 25},
        {400, 1, 10, 25},
    };
    // clang-format on
    for (const Case& c : cases) {
        const ErrorLine line = FindErrorLine(borders, c.position);
        EXPECT_EQ(line.line, c.line) << c.position;
        EXPECT_EQ(line.start, c.start) << c.position;
        EXPECT_EQ(line.end, c.end) << c.position;
    }
}

// Before the first border the result is line -1, spanning from 0 to that border. One border alone,
// or none, gives no line; with none, the end is 0.
TEST(ErrorLinesTest, NoLineBeforeTheFirstBorderOrWithoutLines) {
    ErrorLine line = FindErrorLine(Array({5, 10}), 3);
    EXPECT_EQ(line.line, -1);
    EXPECT_EQ(line.start, 0);
    EXPECT_EQ(line.end, 5);

    line = FindErrorLine(Array({0}), 0);
    EXPECT_EQ(line.line, -1);

    line = FindErrorLine(CUIntArray(), 7);
    EXPECT_EQ(line.line, -1);
    EXPECT_EQ(line.end, 0);
}

// The values are start/end pairs. The result is the end of a value lying wholly inside the line:
// (2, 4) within 0..10 gives 4, and (12, 15) within 10..25 gives 15.
TEST(ErrorLinesTest, MessageStartsAfterTheFirstValueInsideTheLine) {
    const CUIntArray values = Array({2, 4, 12, 15, 17, 20});
    EXPECT_EQ(MessageStart(values, ErrorLine{0, 0, 10}), 4);
    EXPECT_EQ(MessageStart(values, ErrorLine{1, 10, 25}), 15);
    // A value that starts before the line is not the line's.
    EXPECT_EQ(MessageStart(values, ErrorLine{0, 3, 10}), -1);
    // Nor one that runs past its end.
    EXPECT_EQ(MessageStart(values, ErrorLine{0, 10, 14}), -1);
    EXPECT_EQ(MessageStart(CUIntArray(), ErrorLine{0, 0, 10}), -1);
}

}  // namespace
