#pragma once

// The demo scheme's essay form for the archive tests (the once-per-form fields and 31 rows of
// participant fields, the first answer form of the essay test type).
#include "CDepartmentArray.h"
#include "CScheme.h"
#include "CSubjectSheet.h"
#include "DemoScheme.h"

namespace QorTest::Essay {

inline constexpr long SheetCode = Demo::EssaySheetCode;
inline constexpr long Rows = Demo::EssayRows;
/// Essay archives opened by name take the essay test type's subject of code 1 and its first sheet.
inline constexpr long TestTypeCode = Demo::EssayTestTypeCode;
inline constexpr long SubjectCode = Demo::EssaySubjectCode;

inline _smart_ptr_t<SCHEME::CScheme> MakeScheme() {
    return Demo::MakeScheme();
}

inline const SCHEME::CSubjectSheet* SubjectSheet(const SCHEME::CScheme& scheme) {
    return Demo::EssaySheet(scheme);
}

}  // namespace QorTest::Essay
