/*
 * Reads and writes the station's settings through Profile, all in one section. Read gives each key
 * its default when nothing is stored. Writes are split so a caller stores only the group it
 * changed. The colour helpers convert between COLORREF's 0x00BBGGRR layout and QColor.
 */
#include "StationProfile.h"

#include "Profile.h"

namespace StationProfile {

Values Read() {
    Values values;
    values.departmentCode = Profile::GetProfileString(Section, "DepartmentCode");
    // The profile returns an unsigned value, so going through int lets a stored -1 come back as -1
    // in a long and not as a large positive number.
    values.testTypeCode = long(int(Profile::GetProfileInt(Section, "TestTypeCode", -1)));
    values.subjectCode = long(int(Profile::GetProfileInt(Section, "SubjectCode", -1)));
    values.subjectSheetCode = long(int(Profile::GetProfileInt(Section, "SubjectSheetCode", -1)));
    values.outerColor = Profile::GetProfileInt(Section, "OuterColor", int(DefaultOuterColor));
    values.innerColor = Profile::GetProfileInt(Section, "InnerColor", int(DefaultInnerColor));
    const UINT spacer = Profile::GetProfileInt(Section, "FileSpacer", ';');
    values.fileSpacer = spacer == '#' ? '#' : ';';
    values.saveHeader = int(Profile::GetProfileInt(Section, "SaveHeader", 0));
    values.fileType = int(Profile::GetProfileInt(Section, "FileType", 0));
    return values;
}

void WriteCodes(const Values& values) {
    Profile::WriteProfileString(Section, "DepartmentCode", values.departmentCode);
    Profile::WriteProfileInt(Section, "TestTypeCode", int(values.testTypeCode));
    Profile::WriteProfileInt(Section, "SubjectCode", int(values.subjectCode));
    Profile::WriteProfileInt(Section, "SubjectSheetCode", int(values.subjectSheetCode));
}

void WriteOuterColor(COLORREF color) {
    Profile::WriteProfileInt(Section, "OuterColor", int(color));
}

void WriteInnerColor(COLORREF color) {
    Profile::WriteProfileInt(Section, "InnerColor", int(color));
}

void WriteFormat(char fileSpacer, int saveHeader) {
    // The cast keeps the code non-negative for any char, so '#' is stored as 35 and Read's
    // comparison finds it again.
    Profile::WriteProfileInt(Section, "FileSpacer", static_cast<unsigned char>(fileSpacer));
    Profile::WriteProfileInt(Section, "SaveHeader", saveHeader);
}

void WriteFileType(int fileType) {
    Profile::WriteProfileInt(Section, "FileType", fileType);
}

QColor ToQColor(COLORREF color) {
    // Red is the low byte: DefaultOuterColor 0x7F0000 gives red 0, green 0, blue 127.
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

COLORREF FromQColor(const QColor& color) {
    // This inverts ToQColor; the alpha of `color` is not kept.
    return COLORREF(color.red()) | COLORREF(color.green()) << 8 | COLORREF(color.blue()) << 16;
}

}  // namespace StationProfile
