#pragma once

// The station's values in the application profile, section "Settings": the codes last chosen
// for a new package, the frame colours of the form view and the CSV format of saved packages.
#include <QColor>

#include "CString.h"
#include "WinTypes.h"

namespace StationProfile {

inline constexpr char Section[] = "Settings";
inline constexpr COLORREF DefaultOuterColor = 0x7F0000;
inline constexpr COLORREF DefaultInnerColor = 127;

struct Values {
    CString departmentCode;
    long testTypeCode = -1;
    long subjectCode = -1;
    long subjectSheetCode = -1;
    COLORREF outerColor = DefaultOuterColor;
    COLORREF innerColor = DefaultInnerColor;
    /// ';' or '#'; any other stored character reads as ';'.
    char fileSpacer = ';';
    int saveHeader = 0;
    /// 0 CSV, 1 XML: kept for the format dialog only; a saved file's format follows its name.
    int fileType = 0;
};

Values Read();
/// The four codes of the last new package.
void WriteCodes(const Values& values);
void WriteOuterColor(COLORREF color);
void WriteInnerColor(COLORREF color);
void WriteFormat(char fileSpacer, int saveHeader);
void WriteFileType(int fileType);

QColor ToQColor(COLORREF color);
COLORREF FromQColor(const QColor& color);

}  // namespace StationProfile
