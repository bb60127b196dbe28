#pragma once
// What the stored scheme versions share: the version ID as the number the table holds, and the
// header read from a stored scheme's leading bytes.
#include "CDatabaseParam.h"
#include "CSchemeHeader.h"
#include "CString.h"
#include "Collections.h"
#include "QorDatExport.h"

namespace QorDat::Internal {

/// Leading bytes of a stored scheme read to list it: a header with a long list of supported
/// versions or long texts needs more, and is then read whole.
constexpr long HeaderBytes = 4096;

/// The version ID text as a number: 1 when the whole text is one ("12.5"), else 0.
QOR_DAT_API int VersionNumber(const CString& versionID, double& number);
/// The version ID bound as the number it stands for, so it is matched exactly.
QOR_DAT_API CDatabaseParam VersionParam(const CString& versionID);
/// Reads a scheme header from the leading bytes of a scheme file: 1 when a valid header was read
/// whole.
QOR_DAT_API int ReadHeader(const CByteArray& bytes, SCHEME::CSchemeHeader& header);

}  // namespace QorDat::Internal
