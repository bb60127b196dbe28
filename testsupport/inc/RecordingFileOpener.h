#pragma once

// A file opener for tests: records every request and answers with a launch result code from a
// queue (33, handed over, once the queue is empty); nothing is ever started. Installs itself for
// its lifetime. A test program that includes this links QorUtil.
#include <deque>
#include <vector>

#include "IFileOpener.h"

namespace QorTest {

class RecordingFileOpener : public QorUtilLibrary::IFileOpener {
public:
    struct Asked {
        CString verb;
        CString path;
    };

    RecordingFileOpener() : m_previous(QorUtilLibrary::SetFileOpener(this)) {}
    ~RecordingFileOpener() override { QorUtilLibrary::SetFileOpener(m_previous); }
    RecordingFileOpener(const RecordingFileOpener&) = delete;
    RecordingFileOpener& operator=(const RecordingFileOpener&) = delete;

    /// The next request gives `code` (2: file not found, 31: no program for its type, ...).
    void Answer(int code) { m_answers.push_back(code); }
    const std::vector<Asked>& Requests() const { return m_asked; }

    int ShellOpen(const CString& verb, const CString& path) override {
        m_asked.push_back({verb, path});
        if (m_answers.empty())
            return 33;
        const int code = m_answers.front();
        m_answers.pop_front();
        return code;
    }

private:
    QorUtilLibrary::IFileOpener* m_previous;
    std::deque<int> m_answers;
    std::vector<Asked> m_asked;
};

}  // namespace QorTest
