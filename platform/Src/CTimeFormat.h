#pragma once

// Calendar arithmetic and the strftime-style formatter shared by the time classes.
#include <cstdint>
#include <ctime>

#include "CString.h"

namespace QorPlatform::Internal {

/// Days from 1970-01-01 to the given date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t year, int month, int day);
/// The date `days` days after 1970-01-01.
void CivilFromDays(int64_t days, int& year, int& month, int& day);
int DaysInMonth(int year, int month);

/// Formats `t` with the C locale's strftime codes (as the framework's C runtime gave them) and the
/// '#' flag; tm_gmtoff and tm_zone are used for %z and %Z.
CString FormatTm(const char* format, const struct tm& t);

}  // namespace QorPlatform::Internal
