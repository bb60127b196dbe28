#include "CMacroTree.h"

namespace MACRO {

CMacroTree::CMacroTree() = default;

CMacroTree::~CMacroTree() = default;

int CMacroTree::CreateTree(CString text) {
    m_Text = text;
    m_Error.Empty();
    if (m_Text.IsEmpty()) {
        m_Error = "Текст правила не может быть пустым.";
        return 0;
    }
    return 1;
}

}  // namespace MACRO
