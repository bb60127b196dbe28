#pragma once

#include "CString.h"
#include "QorDatExport.h"

namespace MACRO {

/// The compiled form of a rule of the scheme, built from the rule's text. For now the tree keeps
/// the text it was given and accepts any text that is not empty; the rule language's compiler
/// takes the place of CreateTree's body.
class QOR_DAT_API CMacroTree {
public:
    CMacroTree();
    ~CMacroTree();
    CMacroTree(const CMacroTree&) = delete;
    CMacroTree& operator=(const CMacroTree&) = delete;

    /// Drops whatever was built before and builds the tree of `text`; 0 when it cannot, the
    /// reason then in GetError().
    int CreateTree(CString text);
    /// Why the last CreateTree failed; empty before any CreateTree and after one that succeeded.
    const CString& GetError() const { return m_Error; }

private:
    CString m_Text;  // the text of the last CreateTree
    CString m_Error;
};

}  // namespace MACRO
