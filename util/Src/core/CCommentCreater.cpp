/*
 * Writes text into a caller-owned string, either replacing it or putting the new text in front of
 * what was there.
 */
#include "CCommentCreater.h"

#include <utility>

CCommentCreater::CCommentCreater(CString* target, CString scopeName)
    : m_scopeName(std::move(scopeName)), m_target(target) {}

CCommentCreater::~CCommentCreater() = default;

void CCommentCreater::CreateComment(CString text, int keep, int /*unused*/) {
    if (!m_target)
        return;
    CString former = *m_target;
    *m_target = text;
    // With keep set, a newline separates the new and old text unless the new text already ends in
    // one.
    if (keep) {
        if (text.IsEmpty() || text[text.GetLength() - 1] != '\n')
            *m_target += '\n';
        *m_target += former;
    }
}

void CCommentCreater::AddError(CString text) {
    CreateComment(std::move(text), 1, 1);
}
