#pragma once

// The demo scheme of the tests, built once per fuzz run, for targets that read package files
// into its forms. Include once, beside SchemeStandIns.h and TextStandIns.h.
#include "CSubjectSheet.h"
#include "DemoScheme.h"
#include "UtilText.h"

// The demo scheme's answer categories are linked once; package files never read them, so they
// keep their text as it is.
void UTIL::TransformToAlphabet(CString, CString&) {}

namespace QorFuzz {

/// The linked demo scheme; the run stops when it does not link.
inline const SCHEME::CScheme& DemoScheme() {
    static const _smart_ptr_t<SCHEME::CScheme> scheme = QorTest::Demo::MakeScheme();
    if (!scheme)
        __builtin_trap();
    return *scheme;
}

/// The registration sheet (Фамилия, Имя, Отметка) of the unified exam's Russian language.
inline const SCHEME::CSubjectSheet* DemoRegistrationSheet() {
    static const SCHEME::CSubjectSheet* const sheet = QorTest::Demo::RussianSheet(DemoScheme());
    return sheet;
}

}  // namespace QorFuzz
