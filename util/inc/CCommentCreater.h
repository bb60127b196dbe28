#pragma once

#include "CString.h"
#include "QorUtilExport.h"

/// Writes a function's failure text into its caller's error text (which may be null). With the
/// keep flag set the new message goes in front of what the callees wrote, one step per line, so
/// the final text reads from the outermost step to the innermost cause.
class QOR_UTIL_API CCommentCreater {
public:
    explicit CCommentCreater(CString* target = nullptr, CString scopeName = CString());
    CCommentCreater(const CCommentCreater&) = default;
    CCommentCreater& operator=(const CCommentCreater&) = default;
    virtual ~CCommentCreater();

    /// Replaces the target's text (keep = 0) or puts the text and a line feed in front of it.
    /// The third argument is kept for callers and has no effect.
    void CreateComment(CString text, int keep = 1, int unused = 1);
    /// CreateComment with the keep flag set.
    void AddError(CString text);

private:
    CString m_scopeName;
    CString* m_target;
};
