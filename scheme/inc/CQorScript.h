#pragma once

#include "CString.h"
#include "QorDatExport.h"

class CSheetValue;

namespace SCHEME {
class CScheme;
}

namespace ScriptType {
/// Kinds of scripts a host may hand over.
enum Codes : int {
    JavaScript = 1,
};
}  // namespace ScriptType

namespace MACRO {

class CRuleError;

/// A script a host program hands to the library, bound to a scheme or a form. Scripts are not
/// run by this library: JavaScript is refused with a message and every other kind does nothing.
/// Rules are compiled and run by CMacroTree instead.
class QOR_DAT_API CQorScript {
public:
    /// The scheme is not kept.
    CQorScript(const CString& text, SCHEME::CScheme* scheme, ScriptType::Codes type);
    CQorScript(const CString& text, CSheetValue* sheet, ScriptType::Codes type);
    CQorScript(const CString& text, ScriptType::Codes type);
    CQorScript(const CQorScript&) = default;
    CQorScript& operator=(const CQorScript&) = default;
    ~CQorScript() = default;

    void SetSheetValue(CSheetValue* sheet) { m_SheetValue = sheet; }
    void SetRuleError(CRuleError* error) { m_RuleError = error; }
    const CString& GetScriptText() const { return m_ScriptText; }
    ScriptType::Codes GetScriptType() const { return m_ScriptType; }
    CSheetValue* GetSheetValue() const { return m_SheetValue; }
    CRuleError* GetRuleError() const { return m_RuleError; }

    /// Runs nothing and returns 0; a JavaScript script says why in `error`.
    int Execute(CString* error = nullptr);
    /// Runs nothing and returns 0.
    static int Exec(const CString& text, ScriptType::Codes type, CString* error = nullptr);

private:
    CString m_ScriptText;
    ScriptType::Codes m_ScriptType;
    CSheetValue* m_SheetValue = nullptr;
    CRuleError* m_RuleError = nullptr;
};

}  // namespace MACRO
