#pragma once

// A notifier for tests: records every box and answers from a queue (the default button once the
// queue is empty). Installs itself for its lifetime.
#include <deque>
#include <vector>

#include "Notifier.h"

namespace Platform {

class RecordingNotifier : public INotifier {
public:
    struct Shown {
        CString text;
        CString caption;
        UINT type;
    };

    RecordingNotifier() : m_previous(GetNotifier()) { SetNotifier(this); }
    ~RecordingNotifier() override { SetNotifier(m_previous); }
    RecordingNotifier(const RecordingNotifier&) = delete;
    RecordingNotifier& operator=(const RecordingNotifier&) = delete;

    void Answer(int id) { m_answers.push_back(id); }
    const std::vector<Shown>& Boxes() const { return m_shown; }

    int MessageBox(const CString& text, const CString& caption, UINT type) override {
        m_shown.push_back({text, caption, type});
        if (m_answers.empty())
            return DefaultAnswer(type);
        int id = m_answers.front();
        m_answers.pop_front();
        return id;
    }

private:
    INotifier* m_previous;
    std::deque<int> m_answers;
    std::vector<Shown> m_shown;
};

}  // namespace Platform
