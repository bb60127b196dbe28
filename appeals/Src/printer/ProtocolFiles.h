#pragma once

// Where the protocol template is found and what its saved copies are called.
#include <string>

#include "CString.h"
#include "QorControlACExport.h"
#include "WinTypes.h"

namespace AppendixPrinterFiles {

/// The template beside the library, else the first readable one in the XDG data folders
/// (sub-folder "qor"). Empty when none is readable; `beside` gets the path beside the library.
QOR_CONTROLAC_API CString FindTemplate(CString& beside);
/// FindTemplate with the library in `libraryFolder` (UTF-8).
QOR_CONTROLAC_API CString FindTemplateIn(const std::string& libraryFolder, CString& beside);

/// The copy's file name in `folder` (which ends in a separator).
QOR_CONTROLAC_API CString CopyName(const CString& folder, BOOL javExam, short kind, BOOL oral,
                                   BOOL oralFull);

}  // namespace AppendixPrinterFiles
