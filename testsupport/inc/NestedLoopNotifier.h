#pragma once

// A recording notifier that runs the event loop while a box is up, as a modal message box does:
// whatever was posted before the box (a close box's click) runs inside it, and may ask its own
// box. Boxes are recorded and answered as RecordingNotifier does; MostOpen says how many were up
// at once. With `modal`, a modal dialog stands for the box while its loop runs, as the station's
// boxes do.
#include <QDialog>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>

#include "RecordingNotifier.h"

namespace Platform {

class NestedLoopNotifier : public RecordingNotifier {
public:
    explicit NestedLoopNotifier(bool modal = false) : m_modal(modal) {}

    int MostOpen() const { return m_mostOpen; }

    int MessageBox(const CString& text, const CString& caption, UINT type) override {
        const int answer = RecordingNotifier::MessageBox(text, caption, type);
        ++m_open;
        m_mostOpen = std::max(m_mostOpen, m_open);
        // The loop ends once what was posted before it has run.
        if (m_modal) {
            QDialog box;
            box.setModal(true);
            QTimer::singleShot(0, &box, [&box] { box.done(0); });
            box.exec();
        } else {
            QEventLoop loop;
            QTimer::singleShot(0, &loop, &QEventLoop::quit);
            loop.exec();
        }
        --m_open;
        return answer;
    }

private:
    bool m_modal;
    int m_open = 0;
    int m_mostOpen = 0;
};

}  // namespace Platform
