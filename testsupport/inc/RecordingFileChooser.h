#pragma once

// A file chooser for tests: records every request and answers from a queue (none, as on Cancel,
// once the queue is empty). Installs itself for its lifetime. A test program that includes this
// links QorUtil.
#include <deque>
#include <vector>

#include "IFileChooser.h"

namespace QorTest {

class RecordingFileChooser : public QorUtilLibrary::IFileChooser {
public:
    enum class Kind { Open, OpenSeveral, Save, Folder };
    struct Asked {
        Kind kind;
        QorUtilLibrary::FileChoice choice;
    };

    RecordingFileChooser() : m_previous(QorUtilLibrary::SetFileChooser(this)) {}
    ~RecordingFileChooser() override { QorUtilLibrary::SetFileChooser(m_previous); }
    RecordingFileChooser(const RecordingFileChooser&) = delete;
    RecordingFileChooser& operator=(const RecordingFileChooser&) = delete;

    /// The next request chooses `path`.
    void Answer(const CString& path) { m_answers.push_back({path}); }
    /// The next request chooses `paths` (several files).
    void Answer(std::vector<CString> paths) { m_answers.push_back(std::move(paths)); }
    /// The next request is cancelled.
    void Cancel() { m_answers.push_back({}); }
    const std::vector<Asked>& Requests() const { return m_asked; }

    CString OpenFile(const QorUtilLibrary::FileChoice& choice) override {
        return First(Next(Kind::Open, choice));
    }
    std::vector<CString> OpenFiles(const QorUtilLibrary::FileChoice& choice) override {
        return Next(Kind::OpenSeveral, choice);
    }
    CString SaveFile(const QorUtilLibrary::FileChoice& choice) override {
        return First(Next(Kind::Save, choice));
    }
    CString Folder(const QorUtilLibrary::FileChoice& choice) override {
        return First(Next(Kind::Folder, choice));
    }

private:
    std::vector<CString> Next(Kind kind, const QorUtilLibrary::FileChoice& choice) {
        m_asked.push_back({kind, choice});
        if (m_answers.empty())
            return {};
        std::vector<CString> paths = std::move(m_answers.front());
        m_answers.pop_front();
        return paths;
    }
    static CString First(const std::vector<CString>& paths) {
        return paths.empty() ? CString() : paths.front();
    }

    QorUtilLibrary::IFileChooser* m_previous;
    std::deque<std::vector<CString>> m_answers;
    std::vector<Asked> m_asked;
};

}  // namespace QorTest
