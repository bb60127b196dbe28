/*
 * Tests CResizeDialog's minimum size and CEditEx's key handling. The dialog's minimum comes from
 * one of three sources: the size it is first shown at, its layout when no size is given, or
 * SetMinWidthHeight. OnSizing then grows a dragged rectangle to that minimum. Minimums are
 * compared with the window frame included, so Frame measures the frame the window system adds. The
 * last test puts the edit beside a default button and checks that the keys typed stay in the edit.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include "CEditEx.h"
#include "CResizeDialog.h"
#include "TestApp.h"

namespace ResizeDialogTest {
namespace {

/// Frame around the client area as the window system draws it (none offscreen).
CSize Frame(const QWidget& window) {
    // frameGeometry includes the decorations while width and height do not; when offscreen both
    // match and the result is 0, 0.
    return CSize(window.frameGeometry().width() - window.width(),
                 window.frameGeometry().height() - window.height());
}

TEST(ResizeDialogTest, InitialSizeIsTheMinimum) {
    QorTest::App();
    CResizeDialog dialog;
    dialog.resize(300, 200);
    dialog.show();
    const CSize frame = Frame(dialog);
    // The minimum is the shown size plus the frame, so it is in outer-window terms.
    EXPECT_EQ(dialog.GetMinSize(), CSize(300 + frame.cx, 200 + frame.cy));
    dialog.resize(100, 50);
    // A smaller resize is held at the 300 by 200 client size.
    EXPECT_EQ(dialog.width(), 300);
    EXPECT_EQ(dialog.height(), 200);
    dialog.resize(500, 400);
    EXPECT_EQ(dialog.width(), 500);
}

TEST(ResizeDialogTest, UnsizedDialogTakesItsLaidOutSize) {
    QorTest::App();
    CResizeDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* content = new QWidget(&dialog);
    content->setFixedSize(250, 120);
    layout->addWidget(content);
    // InitDialog before show takes the laid-out size as the minimum. The fixed 250 by 120 content
    // plus layout margins gives at least that.
    dialog.InitDialog();
    const CSize before = dialog.GetMinSize();
    dialog.show();
    EXPECT_EQ(before, CSize(dialog.width(), dialog.height()));
    EXPECT_GE(before.cx, 250);
    EXPECT_GE(before.cy, 120);
}

TEST(ResizeDialogTest, GivenMinimumStaysOverTheInitialSize) {
    QorTest::App();
    CResizeDialog dialog;
    dialog.SetMinWidthHeight(500, 400);
    dialog.resize(600, 450);
    dialog.show();
    EXPECT_EQ(dialog.GetMinSize(), CSize(500, 400));
    const CSize frame = Frame(dialog);
    // The given minimum includes the frame, so Qt's client minimumSize is that minimum less the
    // frame.
    EXPECT_EQ(dialog.minimumSize(), QSize(500 - frame.cx, 400 - frame.cy));
}

TEST(ResizeDialogTest, SizingKeepsLeftAndTopEdges) {
    QorTest::App();
    CResizeDialog dialog;
    dialog.SetMinWidthHeight(308, 227);
    // clang-format off
    struct Case { CRect dragged; CRect expected; };
    const Case cases[] = {
        {{50, 10, 300, 200}, {50, 10, 358, 237}},   // left edge pushed past the minimum
        {{0, 0, 400, 300},   {0, 0, 400, 300}},     // above the minimum: unchanged
        {{20, 40, 20, 500},  {20, 40, 328, 500}},
    };
    // clang-format on
    for (const Case& c : cases) {
        CRect rect = c.dragged;
        // Rectangles below 308 by 227 keep their left and top and extend right and bottom: 50 +
        // 308 = 358 and 10 + 227 = 237. In the third case only the width is short, so right
        // becomes 20 + 308 = 328.
        dialog.OnSizing(0, &rect);
        EXPECT_EQ(rect.left, c.expected.left);
        EXPECT_EQ(rect.top, c.expected.top);
        EXPECT_EQ(rect.right, c.expected.right);
        EXPECT_EQ(rect.bottom, c.expected.bottom);
    }
}

TEST(EditExTest, EnterAndTabStayInTheEdit) {
    QorTest::App();
    CDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* edit = new CEditEx(&dialog);
    auto* other = new QPushButton(QStringLiteral("OK"), &dialog);
    other->setDefault(true);
    layout->addWidget(edit);
    layout->addWidget(other);
    // OK ends the dialog, so a dialog still visible afterwards shows that Return never reached the
    // default button.
    QObject::connect(other, &QPushButton::clicked, &dialog, [&dialog] { dialog.EndDialog(IDOK); });
    dialog.show();
    dialog.activateWindow();
    edit->setFocus();
    // Passes if the window became active or the edit already has focus; either way the keys below
    // go to the edit.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog) || edit->hasFocus());

    QTest::keyClick(edit, Qt::Key_A);
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Tab);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(edit->hasFocus());
    // Return and Tab are inserted as text; Escape adds nothing and does not close the dialog.
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("a\n\t"));
}

}  // namespace
}  // namespace ResizeDialogTest
