#pragma once

// Essay archives: a zip of scanned essays with "metadata.json", the list of participants. The
// archive is unpacked into a private folder of its own; the participants become forms of the
// essay layout, 31 to a form, their images attached from that folder.
#include <string>
#include <vector>

#include "CString.h"
#include "QorDatExport.h"
#include "_smart_ptr_t.h"

class CSheetValue;
class CSheetValueArray;

namespace SCHEME {
class CSubjectSheet;
}

namespace QorDat::Internal {

/// The archive password: the "Пароль архивов эссе" value of the global settings, or the
/// password the archives have always been made with.
QOR_DAT_API CString EssayArchivePassword();

/// Turns the participants listed in `metadata` (the text of "metadata.json") into new essay
/// forms of the subject sheet in `forms`, numbered on from the package's forms, their images
/// attached from `folder`, where each must be a file of its own. The package is only read.
/// 1, or 0 with the reason in `error`.
QOR_DAT_API int ReadEssayMetadata(const CSheetValueArray& package, const CString& folder,
                                  const std::string& metadata,
                                  const SCHEME::CSubjectSheet* subjectSheet,
                                  std::vector<_smart_ptr_t<CSheetValue>>& forms, CString* error);

/// Reads the essay archive at `path` into the package: its forms are appended and `formIndex`
/// becomes the index of the package's last form. The folder the archive was unpacked into is
/// recorded among the package's temporary folders. Returns the package's form count, or 0 with
/// the reason in `error`; a failed load leaves the package and `formIndex` as they were and no
/// unpacked file behind. A path without "ESSAY_" returns 0 without a message.
QOR_DAT_API int LoadEssayArchive(CSheetValueArray& package, const CString& path,
                                 const SCHEME::CSubjectSheet* subjectSheet, long& formIndex,
                                 CString* error);

}  // namespace QorDat::Internal
