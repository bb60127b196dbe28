#pragma once

// A notifier for tests: records every box and answers from a queue (the default button once the
// queue is empty), and keeps the boxes and the notice windows' shows, hides and closes in one
// log in the order they happened. Installs itself for its lifetime.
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
    /// One entry of the log: a box, or what befell a notice window (caption and text as it
    /// showed them).
    struct Logged {
        enum Kind { Box, NoticeShown, NoticeHidden, NoticeClosed } kind;
        CString text;
        CString caption;
        UINT type = 0;
    };

    RecordingNotifier() : m_previous(GetNotifier()) { SetNotifier(this); }
    ~RecordingNotifier() override { SetNotifier(m_previous); }
    RecordingNotifier(const RecordingNotifier&) = delete;
    RecordingNotifier& operator=(const RecordingNotifier&) = delete;

    void Answer(int id) { m_answers.push_back(id); }
    const std::vector<Shown>& Boxes() const { return m_shown; }
    const std::vector<Logged>& Log() const { return m_log; }

    int MessageBox(const CString& text, const CString& caption, UINT type) override {
        m_shown.push_back({text, caption, type});
        m_log.push_back({Logged::Box, text, caption, type});
        if (m_answers.empty())
            return DefaultAnswer(type);
        int id = m_answers.front();
        m_answers.pop_front();
        return id;
    }

    void Notice(NoticeEvent event, const CString& caption, const CString& text) override {
        const Logged::Kind kind = event == NoticeEvent::Shown    ? Logged::NoticeShown
                                  : event == NoticeEvent::Hidden ? Logged::NoticeHidden
                                                                 : Logged::NoticeClosed;
        m_log.push_back({kind, text, caption, 0});
    }

private:
    INotifier* m_previous;
    std::deque<int> m_answers;
    std::vector<Shown> m_shown;
    std::vector<Logged> m_log;
};

}  // namespace Platform
