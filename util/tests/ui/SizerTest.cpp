/*
 * Tests the layout helpers. COneDimentionSizerLCF computes a control's new position and length
 * along one axis when the parent's length changes. CSizerLCF combines two such rules to move a
 * real widget. CSizeFixerLCF keeps a dragged window rectangle at least as large as the window was
 * at Initialize. Problems come back as negative codes, and a rule that failed or was never
 * initialised makes GetNewCoordinates or PlaceControl return -7.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "COneDimentionSizerLCF.h"
#include "CSizeFixerLCF.h"
#include "CSizerLCF.h"
#include "FoldersTestSupport.h"

TEST(COneDimentionSizerLCF, RulesFollowTheParent) {
    struct Case {
        int parent, pos, len;
        unsigned char style;
        int newParent;
        int init, result, newPos, newLen;
    } cases[] = {
        {100, 10, 30, 0x01 | 0x10, 200, 0, 0, 10, 30},   // length and offset kept
        {100, 10, 30, 0x02 | 0x40, 200, 0, 0, 10, 130},  // both margins kept
        {100, 10, 30, 0x04 | 0x20, 200, 0, 0, 70, 60},   // proportion, centred
        {100, 10, 30, 0x04 | 0x20, 55, 0, 0, 19, 16},    // truncated toward zero
        {100, 10, 60, 0x01 | 0x40, 50, 0, -8, -40, 60},  // parent shrank below the control
        {100, 10, 30, 0x02 | 0x10, 60, 0, -8, 10, -10},  // margin larger than the parent
        {100, 50, 30, 0x01 | 0x10, 60, 0, -9, 50, 30},   // far edge outside
        {100, 10, 30, 0x03 | 0x10, 200, -4, -7, 0, 0},
        {100, 10, 30, 0x01, 200, -5, -7, 0, 0},
        {100, 10, 30, 0x01 | 0x30, 200, -6, -7, 0, 0},
        {100, 10, 30, 0x10, 200, -3, -7, 0, 0},
        {100, 10, 130, 0x01 | 0x10, 200, -1, -7, 0, 0},
        {100, -1, 30, 0x01 | 0x10, 200, -2, -7, 0, 0},
        {100, 80, 30, 0x01 | 0x10, 200, -2, -7, 0, 0},
    };
    // Traced: for 0x04 | 0x20 and a parent of 200, the length scales to 30 * 200 / 100 = 60 and
    // the position is 200 / 2 - 60 / 2 = 70. At a parent of 55 the length is 16 and the position
    // is 27 - 8 = 19. For 0x02 | 0x40 at 200, the margins 10 and 60 give a length of 200 - 10 - 60
    // = 130.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << int(c.style) << " pos " << c.pos << " len "
                                        << c.len << " -> " << c.newParent);
        COneDimentionSizerLCF rule;
        EXPECT_EQ(rule.Initialize(c.parent, c.pos, c.len, c.style), c.init);
        int pos = 0, len = 0;
        // Results of -8 and -9 still write pos and len, as in the shrinking-parent cases: -40 for
        // a kept right margin of 30, and -10 when the margins exceed the parent. Only a failed
        // Initialize skips that check.
        EXPECT_EQ(rule.GetNewCoordinates(c.newParent, pos, len), c.result);
        if (c.init == 0) {
            EXPECT_EQ(pos, c.newPos);
            EXPECT_EQ(len, c.newLen);
        }
    }
}

TEST(COneDimentionSizerLCF, FailedInitializeForgetsAnEarlierRule) {
    COneDimentionSizerLCF rule;
    ASSERT_EQ(rule.Initialize(100, 10, 30, 0x01 | 0x10), 0);
    // The failed call discards the earlier good rule, so the rule then reports -7 as if it had
    // never been initialised.
    EXPECT_EQ(rule.Initialize(100, 10, 30, 0x01), -5);
    int pos = 0, len = 0;
    EXPECT_EQ(rule.GetNewCoordinates(100, pos, len), -7);
}

TEST(CSizeFixerLCF, GrowsTheDraggedRectangleToTheMinimum) {
    FoldersTest::App();
    CSizeFixerLCF fixer;
    CRect rect(10, 20, 260, 270);
    // Before Initialize no minimum is known, so OnSizing answers 0 and leaves the rectangle as
    // dragged. Initialize with no window also fails, returning 0.
    EXPECT_EQ(fixer.OnSizing(1, &rect), 0);
    EXPECT_EQ(rect, CRect(10, 20, 260, 270));
    EXPECT_EQ(fixer.Initialize(nullptr), 0);

    QWidget window;
    window.resize(300, 200);
    ASSERT_EQ(fixer.Initialize(&window), 1);
    // Whichever side is dragged, a rectangle that is too narrow grows on the right to 10 + 300 =
    // 310, while its height of 250 already meets the minimum of 200.
    for (unsigned side : {1u, 3u, 8u}) {  // left, top, bottom-right: always right and bottom
        CRect dragged(10, 20, 260, 270);
        EXPECT_EQ(fixer.OnSizing(side, &dragged), 1);
        EXPECT_EQ(dragged, CRect(10, 20, 310, 270));
    }
    CRect small(5, 5, 50, 50);
    fixer.OnSizing(2, &small);
    // Here both sizes are short, giving 5 + 300 = 305 and 5 + 200 = 205.
    EXPECT_EQ(small, CRect(5, 5, 305, 205));
}

TEST(CSizerLCF, PlacesTheControlOrLeavesItOnError) {
    FoldersTest::App();
    CSizerLCF sizer;
    CRect parentRect(0, 0, 200, 100);
    EXPECT_EQ(sizer.PlaceControl(&parentRect), -7);  // rules not initialised
    EXPECT_EQ(sizer.Initialize(nullptr, &parentRect, 0x11, 0x11), -10);
    // A failed Initialize leaves the sizer unusable, just as before any Initialize.
    EXPECT_EQ(sizer.PlaceControl(&parentRect), -7);
    QWidget orphan;
    EXPECT_EQ(sizer.Initialize(&orphan, &parentRect, 0x11, 0x11), -13);

    QWidget parent;
    parent.resize(200, 100);
    auto* control = new QWidget(&parent);
    control->setGeometry(10, 10, 60, 20);
    EXPECT_EQ(sizer.Initialize(control, nullptr, 0x11, 0x11), -12);
    EXPECT_EQ(sizer.Initialize(control, &parentRect, 0x01, 0x11), -5);
    // Right-anchored horizontally, stretched vertically.
    ASSERT_EQ(sizer.Initialize(control, &parentRect, 0x01 | 0x40, 0x02 | 0x10), 0);
    CRect wider(0, 0, 300, 150);
    EXPECT_EQ(sizer.PlaceControl(&wider), 0);
    EXPECT_EQ(control->geometry(), QRect(110, 10, 60, 70));
    CRect tiny(0, 0, 40, 150);
    // At a width of 40 the position would be 40 - 130 - 60 = -150, so PlaceControl answers -8 and
    // the control keeps its last geometry.
    EXPECT_EQ(sizer.PlaceControl(&tiny), -8);
    EXPECT_EQ(control->geometry(), QRect(110, 10, 60, 70));
}
