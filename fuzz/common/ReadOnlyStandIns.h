#pragma once

// The alphabet functions of the utility library's text layer hold 1251 character literals that a
// fuzz build cannot compile. A fuzz target whose code only reads includes this once: nothing it
// runs prepares an answer, so turning a text into an answer's alphabet stops the run.
#include "CString.h"
#include "UtilText.h"

void UTIL::TransformToAlphabet(CString, CString&) {
    __builtin_trap();
}
