/*
 * Wraps a script's text and type, but neither Execute nor Exec runs anything and both return 0;
 * Execute only records a not-supported comment for JavaScript through CCommentCreater.
 */
#include "CQorScript.h"

#include "CCommentCreater.h"

namespace MACRO {

// The scheme pointer is not stored.
CQorScript::CQorScript(const CString& text, SCHEME::CScheme*, ScriptType::Codes type)
    : m_ScriptText(text), m_ScriptType(type) {}

CQorScript::CQorScript(const CString& text, CSheetValue* sheet, ScriptType::Codes type)
    : m_ScriptText(text), m_ScriptType(type), m_SheetValue(sheet) {}

CQorScript::CQorScript(const CString& text, ScriptType::Codes type)
    : m_ScriptText(text), m_ScriptType(type) {}

int CQorScript::Execute(CString* error) {
    CCommentCreater comment(error, "CQorScript::Execute");
    if (m_ScriptType == ScriptType::JavaScript)
        comment.CreateComment("JavaScript в этой версии не поддерживается!", 0);
    return 0;
}

int CQorScript::Exec(const CString&, ScriptType::Codes, CString*) {
    return 0;
}

}  // namespace MACRO
