#pragma once

// The utility library's text layer holds 1251 character literals that a fuzz build cannot
// compile. A fuzz target that reaches the rules or form values includes this once: the checks the
// rules call get plain versions with the same kind of answer, and the formatting of answers,
// which no fuzzed path needs, stops the run.
#include <vector>

#include "CString.h"
#include "UtilText.h"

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

void UTIL::TransformToFormat(CString, long, CString&) {
    __builtin_trap();
}
