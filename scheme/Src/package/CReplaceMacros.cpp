/*
 * Overwrites the leading characters of a package name with a stored pattern, after checking the
 * pattern against an alphabet; '?' keeps the name's character.
 */
#include "CReplaceMacros.h"

#include "CCommentCreater.h"
#include "UtilText.h"

namespace SCHEME {

CReplaceMacros::~CReplaceMacros() = default;

int CReplaceMacros::Init(const CString& macro, CString* err) {
    CCommentCreater comment(err, "CReplaceMacros::Init");
    const char alphabet[] = "-?0-9";
    if (!UTIL::IsFromAlphabet(alphabet, macro)) {
        CString text;
        text.Format("Макрос названия пакета должен состоять из символов '%s'.", alphabet);
        comment.CreateComment(text, 0);
        return 0;
    }
    m_macros = macro;
    return 1;
}

int CReplaceMacros::ReplacePackage(CString& name, CString* err) const {
    CCommentCreater comment(err, "CReplaceMacros::ReplacePackage");
    if (name.GetLength() < m_macros.GetLength()) {
        comment.CreateComment("Название пакета короче, чем макрос замены.", 0);
        return 0;
    }
    for (int i = 0; i < m_macros.GetLength(); ++i)
        if (m_macros[i] != '?')
            name.SetAt(i, m_macros[i]);
    return 1;
}

}  // namespace SCHEME
