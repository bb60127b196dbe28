#pragma once

// How a package file's name picks its format, and the header values a package takes from the
// file name and the first form when the format has no header of its own.
#include "CString.h"
#include "QorDatExport.h"

namespace QorDat::Internal {

/// Format codes of package files, as GetFileType reports them.
enum PackageFormat : int {
    FormatUnknown = -1,
    FormatCsv = 0,
    FormatXml = 1,
    FormatBin = 2,
    FormatB2p = 3,
    FormatZip = 4,
};

/// A package path taken apart; '\' and '/' both end a folder.
struct PackageFileName {
    CString folder;     // everything before the last separator (empty without one)
    CString fileName;   // everything after it
    CString baseName;   // the file name before its last full stop (all of it without one)
    CString extension;  // after the last full stop, empty without one
};

QOR_DAT_API PackageFileName SplitPackagePath(const CString& path);

/// The format an extension (any letter case) selects, or FormatUnknown. Essay archives are read
/// only, so for saving "ZIP" is unknown too.
QOR_DAT_API PackageFormat PackageFormatOfExtension(const CString& extension, bool forSaving);

/// The exam date a first form's date value gives the header: DD-MM-YYYY and DD-MM-YY become
/// YYYY.MM.DD (a two-digit year in this century); anything else is kept as written.
QOR_DAT_API CString HeaderExamDate(const CString& formValue);

/// The name and extension of a path without its folder ('\' or '/').
QOR_DAT_API CString PathBaseName(const CString& path);

}  // namespace QorDat::Internal
