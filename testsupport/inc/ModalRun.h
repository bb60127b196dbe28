#pragma once

// Running a dialog's own modal loop in a test: the steps run once the loop has started, and a
// dialog they leave open is closed with LeftOpen, so a test never hangs on a dialog.
#include <QDialog>
#include <QTimer>

namespace QorTest {

/// What RunModal answers for a dialog that was still open after the steps.
inline constexpr int LeftOpen = -2;

/// Calls `dialog.DoModal()`, running `steps` inside its loop; DoModal's result, or LeftOpen.
template <class Dialog, class Steps>
auto RunModal(Dialog& dialog, Steps steps) {
    QTimer::singleShot(0, &dialog, [&dialog, &steps] {
        steps();
        if (dialog.isVisible())
            dialog.QDialog::done(LeftOpen);
    });
    return dialog.DoModal();
}

}  // namespace QorTest
