// Compiles the bytes as a rule text and, when it compiles, runs it twice (variables and node
// values carry over from one form to the next). Whatever the text, compiling ends with the tree
// or a message, and a run with a result or a run error: never a crash, a hang, an escaping
// exception or a leak.
#include <cstdint>
#include <string>

#include "CMacroTree.h"
#include "UtilText.h"

// The text functions hold 1251 character literals that a fuzz build cannot compile; the rules
// get plain stand-ins with the same kind of answer.
int UTIL::IsNumber(CString text) {
    text.Remove(' ');
    if (text.IsEmpty())
        return 0;
    for (int i = text[0] == '-' ? 1 : 0; i < text.GetLength(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return 0;
    return 1;
}

int UTIL::IsDouble(char separator, CString text) {
    text.Remove(separator);
    return IsNumber(text);
}

int UTIL::IsFromAlphabet(CString alphabet, CString text) {
    for (int i = 0; i < text.GetLength(); ++i)
        if (alphabet.Find(text[i]) < 0)
            return 0;
    return 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CString text(reinterpret_cast<const char*>(data), static_cast<int>(size));
    MACRO::CMacroTree tree;
    if (tree.CreateTree(text)) {
        tree.Execute(nullptr);
        tree.Execute(nullptr);
    }
    return 0;
}
