/*
 * Splits package file names into fixed-position fields and checks them against the length and
 * origin rules. SplitPackageName reads each field through Part, which turns positions past the end
 * into empty text, and LeadingNumber turns those fields into numbers. The checks return 1, or 0
 * with a message.
 */
#include "PackageName.h"

namespace QorDat::Internal {

namespace {

/// The characters [from, from + count) that the name has.
CString Part(const CString& name, int from, int count) {
    // A start at or past the end gives empty text, so a short name reads as missing fields.
    if (from >= name.GetLength())
        return CString();
    return name.Mid(from, count);
}

}  // namespace

long LeadingNumber(const CString& text) {
    long value = 0;
    // Reading stops at the first non-digit: "07A" gives 7, while "A7" and empty text give 0.
    for (int i = 0; i < text.GetLength() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

PackageNameParts SplitPackageName(const CString& name) {
    PackageNameParts parts;
    // Example: "77010521XYZ" gives department "7701", region 77, subject 5 from "05" and test type
    // 2. Position 7 is not read, and the rest is "XYZ".
    parts.department = Part(name, 0, 4);
    parts.regionText = Part(name, 0, 2);
    parts.subjectText = Part(name, 4, 2);
    parts.testTypeText = Part(name, 6, 1);
    parts.region = LeadingNumber(parts.regionText);
    parts.subject = LeadingNumber(parts.subjectText);
    parts.testType = LeadingNumber(parts.testTypeText);
    // A name of exactly 8 characters has an empty rest.
    parts.rest =
        name.GetLength() > MinPackageNameLength ? name.Mid(MinPackageNameLength) : CString();
    return parts;
}

int CheckPackageNameLength(const CString& name, CString& message) {
    if (name.GetLength() >= MinPackageNameLength)
        return 1;
    message.Format("Длина имени файла должна быть не менее %d символов.", MinPackageNameLength);
    return 0;
}

int CheckPackageNameOrigin(const CString& name, long useMode, int innerUseMode,
                           const CString& departmentCode, CString& message) {
    if (innerUseMode)
        return 1;
    // With department "7701", the name must begin "77", and in use mode 1 it must also have "01"
    // at positions 2-3.
    const CString region = departmentCode.Left(2);
    if (name.Left(2) != region) {
        message.Format("Код региона должен быть '%s'.", region.GetString());
        return 0;
    }
    const CString point = departmentCode.Right(2);
    if (useMode == 1 && Part(name, 2, 2) != point) {
        message.Format("Код пункта обработки должен быть '%s'.", point.GetString());
        return 0;
    }
    return 1;
}

bool IsNoSheetCode(const CString& code) {
    return code.IsEmpty() || code == "#P" || code == "#S" || code == "0P" || code == "0S";
}

bool IsOwnDepartment(const CString& nameDepartment, const CString& registryDepartment) {
    // An empty department in the name never matches, even when the registry's is empty too.
    return !nameDepartment.IsEmpty() && nameDepartment == registryDepartment;
}

}  // namespace QorDat::Internal
