/*
 * Takes a package path apart into folder, file name, base name and extension, maps an extension to
 * a package format, and turns a form's date value into the header's exam date. It works only on
 * positions within the strings and never touches a file on disk.
 */
#include "PackageFileName.h"

#include <algorithm>

namespace QorDat::Internal {

namespace {

int LastSeparator(const CString& path) {
    // ReverseFind gives -1 when a character is absent, so the larger result is the last separator
    // of either kind, or -1 with neither; PathBaseName then takes from 0.
    return std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
}

}  // namespace

PackageFileName SplitPackagePath(const CString& path) {
    PackageFileName parts;
    const int slash = LastSeparator(path);
    if (slash >= 0) {
        parts.folder = path.Left(slash);
        parts.fileName = path.Mid(slash + 1);
    } else {
        parts.fileName = path;
    }
    // Only the file name is searched, so a dot in a folder does not count; ".csv" gives an empty
    // base name and the extension csv.
    const int dot = parts.fileName.ReverseFind('.');
    if (dot >= 0) {
        parts.baseName = parts.fileName.Left(dot);
        parts.extension = parts.fileName.Mid(dot + 1);
    } else {
        parts.baseName = parts.fileName;
    }
    return parts;
}

PackageFormat PackageFormatOfExtension(const CString& extension, bool forSaving) {
    static const struct {
        const char* extension;
        PackageFormat format;
        bool saved;
    } kFormats[] = {
        {"CSV", FormatCsv, true}, {"XML", FormatXml, true},  {"BIN", FormatBin, true},
        {"B2P", FormatB2p, true}, {"ZIP", FormatZip, false},
    };
    CString upper = extension;
    upper.MakeUpper();
    for (const auto& row : kFormats)
        if (upper == row.extension)
            return !forSaving || row.saved ? row.format : FormatUnknown;
    return FormatUnknown;
}

CString HeaderExamDate(const CString& formValue) {
    const int length = formValue.GetLength();
    // Only a value with '-' at positions 2 and 5 is rewritten: dd-mm-yyyy becomes yyyy.mm.dd from
    // its last four characters, and a shorter dd-mm-yy becomes 20yy.mm.dd.
    if (length < 6 || formValue[2] != '-' || formValue[5] != '-')
        return formValue;
    CString date = formValue;
    date.Replace('-', '.');
    const CString dayMonth = date.Mid(2, 4);  // ".MM."
    if (length >= 10)
        return date.Right(4) + dayMonth + date.Left(2);
    return CString("20") + date.Right(2) + dayMonth + date.Left(2);
}

CString PathBaseName(const CString& path) {
    return path.Mid(LastSeparator(path) + 1);
}

}  // namespace QorDat::Internal
