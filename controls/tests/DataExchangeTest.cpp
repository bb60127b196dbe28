/*
 * Tests DDX_Check, which binds int members to a check box and a radio button in both directions.
 * UpdateData(FALSE) moves member values into the controls, and UpdateData(TRUE) reads the control
 * states back, including states changed by real mouse clicks.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QRadioButton>
#include <QtTest/QTest>

#include "CDialog.h"
#include "DialogItems.h"
#include "TestApp.h"

namespace DataExchangeTest {
namespace {

/// A dialog with one check box and one radio button bound to two members.
class CheckDialog : public CDialog {
public:
    // Ids through which DDX_Check finds the two controls; 4711 in the exchange matches neither.
    enum : UINT { IdBox = 1001, IdRadio = 1002 };

    CheckDialog() {
        box = new QCheckBox(QStringLiteral("box"), this);
        QorControl::SetDlgCtrlID(box, IdBox);
        radio = new QRadioButton(QStringLiteral("radio"), this);
        QorControl::SetDlgCtrlID(radio, IdRadio);
    }

    // Bound to the check box: 0 unchecked, 1 checked, 2 partially checked.
    int boxValue = 0;
    int radioValue = 0;
    QCheckBox* box;
    QRadioButton* radio;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Check(pDX, IdBox, boxValue);
        DDX_Check(pDX, IdRadio, radioValue);
        DDX_Check(pDX, 4711, boxValue);  // no such control: nothing happens
    }
};

// Values 0, 1 and 2 map to the three check states; any other value, such as 7 or -1, shows
// unchecked and reads back as 0.
TEST(DataExchangeTest, CheckBoxesShowAndGiveTheirState) {
    QorTest::App();
    struct Case {
        int value;
        Qt::CheckState shown;
        int read;
    };
    // clang-format off
    const Case cases[] = {
        {0,  Qt::Unchecked,        0},
        {1,  Qt::Checked,          1},
        {2,  Qt::PartiallyChecked, 2},
        {7,  Qt::Unchecked,        0},
        {-1, Qt::Unchecked,        0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        CheckDialog dialog;
        dialog.boxValue = c.value;
        ASSERT_TRUE(dialog.UpdateData(FALSE));
        EXPECT_EQ(dialog.box->checkState(), c.shown);
        // A value no control state produces, so the read-back result can only come from the
        // control.
        dialog.boxValue = -5;
        ASSERT_TRUE(dialog.UpdateData(TRUE));
        EXPECT_EQ(dialog.boxValue, c.read);
    }
}

TEST(DataExchangeTest, ClickedBoxesAreReadBack) {
    QorTest::App();
    CheckDialog dialog;
    dialog.boxValue = 2;
    dialog.radioValue = 0;
    // Shown before the real mouse clicks.
    dialog.show();
    ASSERT_TRUE(dialog.UpdateData(FALSE));
    // radioValue 0 leaves the radio button unchecked.
    EXPECT_FALSE(dialog.radio->isChecked());
    // A three-state box goes on from "neither" to checked.
    QTest::mouseClick(dialog.box, Qt::LeftButton);
    // Clicking the unchecked radio button checks it, which is read back as 1.
    QTest::mouseClick(dialog.radio, Qt::LeftButton);
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.boxValue, 1);
    EXPECT_EQ(dialog.radioValue, 1);
    // A second click moves the box from checked to unchecked, read back as 0.
    QTest::mouseClick(dialog.box, Qt::LeftButton);
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.boxValue, 0);
}

}  // namespace
}  // namespace DataExchangeTest
