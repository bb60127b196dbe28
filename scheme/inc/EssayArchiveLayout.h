#pragma once

// Which form layout the forms of an essay archive have: the archive's name names no test type,
// subject or sheet, so the scheme's essay test type decides. The package reader and the station
// ask the same function.
#include "QorDatExport.h"

namespace SCHEME {

class CScheme;
class CSubject;
class CSubjectSheet;
class CTestType;

/// Test type 1, its subject of code 1 (else its first subject) and that subject's first answer
/// form. 1 when the scheme has all three; otherwise 0 with what was found set and the rest null.
QOR_DAT_API int EssayArchiveLayout(const CScheme& scheme, CTestType*& testType, CSubject*& subject,
                                   CSubjectSheet*& subjectSheet);

}  // namespace SCHEME
