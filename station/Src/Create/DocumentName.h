#pragma once

// The package's document name that the new-package dialog builds while the choices change: it
// becomes the title of the new document and the stem of its file name. Eleven characters, then
// an optional suffix:
//   1-4 department code, 5-6 subject "%02d", 7 test type (first digit), 8 "0", 9 "-",
//   10-11 sheet "%02d", then "-<exam point>-<auditorium>--<date without points>".
#include <map>

#include "CString.h"

namespace SCHEME {
class CExam;
}

namespace DocumentName {

inline constexpr char Initial[] = "_______0-__";
inline constexpr int StemLength = 11;

/// Characters 1-4: the code, or "____" when it is empty.
void SetDepartment(CString& name, const CString& code);
/// Characters 5-6: "%02d", or "__" for 0.
void SetSubject(CString& name, long code);
/// Character 7: the first digit of the code, or "_" for 0.
void SetTestType(CString& name, long code);
/// Characters 10-11: "%02d", or "__" for 0.
void SetSheet(CString& name, long code);

/// Puts the suffix behind the first 11 characters. Without an exam point code or an exam date
/// the name is cut to 11 characters. The exam point code is padded in place with leading zeros
/// (6 characters for test type 9, else 4), a copy of the auditorium code to 4; the exam date
/// (yyyy.MM.dd) loses its points.
void AppendSuffix(CString& name, CString& examPoint, const CString& auditorium,
                  const CString& examDate, long testTypeCode);

/// `text` with leading zeros up to `width` characters; longer texts stay as they are.
CString PadWithZeros(const CString& text, int width);

/// An exam point or auditorium code as the operator may type it: digits only, or empty. Blanks
/// at either end are not looked at.
bool IsCodeText(const CString& text);

/// The refusal of a date that no exam of the subject has: the list of the dates in map order
/// (yyyy.MM.dd), runs of consecutive days as one line " first - last", or the note that the
/// subject has none.
CString DateRefusalText(const std::map<CString, SCHEME::CExam*>& examDates);

}  // namespace DocumentName
