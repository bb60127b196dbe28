/*
 * Drives CEditPropertyDlg with real key presses and button clicks. Showing the dialog fills its
 * edit from m_strValue; OK stores the typed text back, and cancel keeps the old value.
 * m_strInitialValue keeps the value the dialog opened with.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include "CEditPropertyDlg.h"
#include "DialogItems.h"
#include "TestApp.h"
#include "TypeText.h"

namespace EditPropertyDlgTest {
namespace {

/// Opens the editor on `value`, replaces the text with `typed` and presses the button `id`.
struct Edited {
    // The dialog's result(): IDOK or IDCANCEL, depending on the button pressed.
    int result;
    // m_strInitialValue after closing; equals the value the dialog opened with.
    CString initial;
    CString value;
};

Edited Edit(const CString& value, const QString& typed, UINT id) {
    CEditPropertyDlg dialog;
    // Set before show(), because showing is what fills the edit, as the next check shows.
    dialog.m_strValue = value;
    dialog.show();
    auto* edit = qobject_cast<QLineEdit*>(dialog.GetDlgItem(CEditPropertyDlg::IdValue));
    EXPECT_EQ(QorControl::GetWindowText(edit), value);
    // Select-all plus Delete empties the edit, so the typed text replaces the old value.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QorTest::TypeText(edit, typed);
    auto* button = qobject_cast<QPushButton*>(dialog.GetDlgItem(id));
    QTest::mouseClick(button, Qt::LeftButton);
    // Copies the results out before the dialog is destroyed at the end of this function.
    return {dialog.result(), dialog.m_strInitialValue, dialog.m_strValue};
}

TEST(EditPropertyDlgTest, ValueRoundTrip) {
    QorTest::App();
    // Guillemets and Cyrillic text must survive typing and storing unchanged.
    const Edited changed = Edit("Старое значение", QString::fromUtf8(u8"Новое «значение» 2"), IDOK);
    EXPECT_EQ(changed.result, IDOK);
    EXPECT_EQ(changed.initial, CString("Старое значение"));
    EXPECT_EQ(changed.value, CString("Новое «значение» 2"));

    const Edited cancelled = Edit("Старое значение", QString::fromUtf8(u8"другое"), IDCANCEL);
    EXPECT_EQ(cancelled.result, IDCANCEL);
    // Cancel discards the typed text, leaving the original value.
    EXPECT_EQ(cancelled.value, CString("Старое значение"));

    // A null QString types nothing, so OK stores an empty value.
    const Edited emptied = Edit("Старое значение", QString(), IDOK);
    EXPECT_EQ(emptied.value, CString());
}

// Without any exchange, the caption and button texts are set and both values start empty.
TEST(EditPropertyDlgTest, CaptionAndButtons) {
    QorTest::App();
    CEditPropertyDlg dialog;
    EXPECT_EQ(QorControl::GetWindowText(&dialog), CString("Редактирование параметра"));
    EXPECT_EQ(QorControl::GetWindowText(dialog.GetDlgItem(IDOK)), CString("Изменить"));
    EXPECT_EQ(QorControl::GetWindowText(dialog.GetDlgItem(IDCANCEL)), CString("Отмена"));
    EXPECT_EQ(dialog.m_strValue, CString());
    EXPECT_EQ(dialog.m_strInitialValue, CString());
}

}  // namespace
}  // namespace EditPropertyDlgTest
