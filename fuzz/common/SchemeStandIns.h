#pragma once

// The utility library's text, system and registry layers hold 1251 character literals that a
// fuzz build cannot compile. A fuzz target that links the scheme model includes this once
// (beside TextStandIns.h): a fuzz run makes no random text, prints no memory tables and has no
// registry. What a target does with answer alphabets (UTIL::TransformToAlphabet) it says itself
// (ReadOnlyStandIns.h when nothing it runs prepares an answer).
#include "CString.h"
#include "UtilRegistry.h"
#include "UtilSystem.h"
#include "UtilText.h"

CString UTIL::GenerateRandomString(unsigned char) {
    __builtin_trap();
}
void UTIL::DumpMemoryStatus(MEMORYSTATUSEX*, MEMORYSTATUSEX*, const char*) {}
int UTIL::GetRegistryKeyValue(HKEY, CString, CString&, CString*) {
    return 0;
}
int UTIL::GetRegistryKeyValue(HKEY, CString, long&, CString*) {
    return 0;
}
int Registry::GetValue(HKEY, CString, CString&) {
    return 0;
}
