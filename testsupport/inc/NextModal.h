#pragma once

// Answering a modal dialog that the code under test opens itself (an add-dialog behind a
// button): the steps run once the next modal dialog shows, and a dialog they leave open is
// rejected, so a test never hangs on it.
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace QorTest {

/// Runs `steps` with the next modal dialog of type T that shows, from inside its loop; other
/// modal windows (a wait notice) are passed over.
template <class T>
void OnNextModalOf(std::function<void(T&)> steps) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, steps = std::move(steps)] {
        QPointer<T> dialog = dynamic_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        steps(*dialog);
        if (dialog && dialog->isVisible())
            static_cast<QDialog*>(dialog.data())->reject();
    });
    timer->start();
}

/// Runs `steps` with the next modal dialog that shows, from inside its loop.
inline void OnNextModal(std::function<void(QDialog&)> steps) {
    OnNextModalOf<QDialog>(std::move(steps));
}

}  // namespace QorTest
