/*
 * Routes user messages through a process-wide INotifier installed by SetNotifier, and falls back
 * to stderr and a default button when none is installed. The pointer is atomic so it can be set
 * and read from different threads, but nothing here takes ownership of or deletes the notifier.
 * Text is converted from 1251 to UTF-8 only for stderr.
 */
#include "Notifier.h"

#include <atomic>
#include <cstdio>

#include "CodePage.h"

namespace {

std::atomic<Platform::INotifier*> g_notifier{nullptr};
const char kProgramCaption[] = "Quillet";

void ToStderr(const CString& text, const CString& caption) {
    std::fprintf(stderr, "%s: %s\n", CodePage::Cp1251ToUtf8(caption.str()).c_str(),
                 CodePage::Cp1251ToUtf8(text.str()).c_str());
}

}  // namespace

namespace Platform {

INotifier::~INotifier() = default;

void INotifier::ShowLater(const CString& text, const CString& caption, UINT type) {
    // By default a deferred message is shown right away.
    MessageBox(text, caption, type);
}

// By default notices are ignored.
void INotifier::Notice(NoticeEvent, const CString&, const CString&) {}

void ReportNotice(NoticeEvent event, const CString& caption, const CString& text) {
    if (INotifier* n = GetNotifier())
        n->Notice(event, caption, text);
}

void SetNotifier(INotifier* notifier) {
    g_notifier.store(notifier);
}

INotifier* GetNotifier() {
    return g_notifier.load();
}

int DefaultAnswer(UINT type) {
    static const int kButtons[6][3] = {
        {IDOK, IDOK, IDOK},      {IDOK, IDCANCEL, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE},
        {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO, IDNO},        {IDRETRY, IDCANCEL, IDCANCEL},
    };
    // The low bits pick a row of button sets and the MB_DEFMASK bits pick the default column, with
    // an out-of-range value falling back to 0; row 3, column 2 gives IDCANCEL.
    UINT set = type & MB_TYPEMASK;
    UINT def = (type & MB_DEFMASK) >> 8;
    if (set > 5)
        set = 0;
    if (def > 2)
        def = 0;
    return kButtons[set][def];
}

}  // namespace Platform

int QorMessageBox(const CString& text, const CString& caption, UINT type) {
    if (Platform::INotifier* n = Platform::GetNotifier())
        return n->MessageBox(text, caption, type);
    // Without a notifier, the text is printed and the default button is returned without waiting.
    ToStderr(text, caption);
    return Platform::DefaultAnswer(type);
}

int AfxMessageBox(const CString& text, UINT type, UINT /*helpId*/) {
    // Always uses the fixed program caption; helpId is ignored.
    return QorMessageBox(text, kProgramCaption, type);
}

void AfxMessageBoxLater(const CString& text, UINT type) {
    // No answer is returned, and without a notifier the text is only printed.
    if (Platform::INotifier* n = Platform::GetNotifier())
        n->ShowLater(text, kProgramCaption, type);
    else
        ToStderr(text, kProgramCaption);
}
