#pragma once

// Running a dialog's own modal loop in a test: the steps run once the loop has started, and a
// dialog they leave open is closed with LeftOpen, so a test never hangs on a dialog.
#include <QDialog>
#include <QTimer>

namespace QorTest {

/// What RunModal answers for a dialog that was still open after the steps.
inline constexpr int LeftOpen = -2;

/// Calls `dialog.DoModal()`, running `steps` inside its loop once the dialog shows; DoModal's
/// result, or LeftOpen. A dialog that runs events while it starts (a wait notice in
/// OnInitDialog) is waited for; one that ends before it shows never runs the steps.
template <class Dialog, class Steps>
auto RunModal(Dialog& dialog, Steps steps) {
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &dialog, [&dialog, &steps, &timer] {
        if (!dialog.isVisible()) {
            timer.start(0);
            return;
        }
        steps();
        if (dialog.isVisible())
            dialog.QDialog::done(LeftOpen);
    });
    timer.start(0);
    return dialog.DoModal();
}

}  // namespace QorTest
