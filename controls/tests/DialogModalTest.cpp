// The kit's modal run when OnInitDialog decides the dialog's fate itself: ending it there, or
// showing the window there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QShowEvent>

#include <functional>

#include "CDialog.h"
#include "ModalRun.h"
#include "TestApp.h"

namespace DialogModalTest {
namespace {

/// A dialog whose OnInitDialog runs the test's start and counts its showings.
class StartDialog : public CDialog {
public:
    explicit StartDialog(std::function<void(StartDialog&)> start) : m_start(std::move(start)) {}

    using CDialog::accept;
    using CDialog::reject;
    int shown = 0;

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        m_start(*this);
        return TRUE;
    }
    void showEvent(QShowEvent* event) override {
        ++shown;
        CDialog::showEvent(event);
    }

private:
    std::function<void(StartDialog&)> m_start;
};

TEST(DialogModal, EndedInOnInitDialogRanItsLoopAndShowedTheWindow) {
    QorTest::App();
    struct Case {
        const char* how;
        std::function<void(StartDialog&)> end;
        INT_PTR result;
        int shown;
    };
    // clang-format off
    const Case cases[] = {
        {"EndDialog(IDCANCEL)", [](StartDialog& d) { d.EndDialog(IDCANCEL); },     IDCANCEL, 0},
        {"EndDialog(IDOK)",     [](StartDialog& d) { d.EndDialog(IDOK); },         IDOK,     0},
        {"EndDialog(42)",       [](StartDialog& d) { d.EndDialog(42); },           42,       0},
        {"reject",              [](StartDialog& d) { d.reject(); },                IDCANCEL, 0},
        {"accept",              [](StartDialog& d) { d.accept(); },                IDOK,     0},
        {"show, EndDialog(7)",  [](StartDialog& d) { d.show(); d.EndDialog(7); },  7,        1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        StartDialog dialog(c.end);
        bool loopRan = false;
        // Were the fault back, the steps would run inside the loop and end it with LeftOpen.
        EXPECT_EQ(QorTest::RunModal(dialog, [&] { loopRan = true; }), c.result);
        EXPECT_FALSE(loopRan);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.shown, c.shown);
    }
}

TEST(DialogModal, ShowInOnInitDialogHungTheModalRun) {
    QorTest::App();
    StartDialog dialog([](StartDialog& d) { d.show(); });
    QWidget* modal = nullptr;
    bool loopRan = false;
    const INT_PTR result = QorTest::RunModal(dialog, [&] {
        loopRan = true;
        // Dialogs the code under test opens are found as the active modal widget.
        modal = QApplication::activeModalWidget();
        dialog.EndDialog(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(loopRan);
    EXPECT_EQ(modal, &dialog);
    EXPECT_EQ(dialog.shown, 1);
    // Shown plainly later, the window is modeless again.
    dialog.show();
    EXPECT_FALSE(dialog.isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    dialog.hide();
}

}  // namespace
}  // namespace DialogModalTest
