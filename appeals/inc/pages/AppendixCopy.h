#pragma once

// The local copy of an appendix: the file an operator opens and whose checksum the dialogs show.
// Copies of one stored name live side by side as "name", "stem (2).ext", "stem (3).ext", ...;
// a copy is found again by its content, so showing an appendix twice writes it once.
#include <string_view>

#include "CString.h"
#include "QorControlACExport.h"

namespace AppendixCopy {

/// The folder appendices are shown from ("C:\ViewAppendix\" where the system began).
QOR_CONTROLAC_API CString ViewFolder();
/// The n-th name of `name` (n from 2): "%s (%d)%s" of the stem, n and the extension with its
/// dot; a name without a dot counts wholly as extension.
QOR_CONTROLAC_API CString NumberedName(const CString& name, int n);
/// SHA-1 of the bytes as upper-case hex.
QOR_CONTROLAC_API CString Checksum(std::string_view bytes);
/// SHA-1 of a file as upper-case hex; empty when it cannot be read.
QOR_CONTROLAC_API CString FileChecksum(const CString& path);
/// The copy of `bytes` stored as `name` in `folder` (ending in a separator): the first of the
/// name and its numbered names holding the same bytes, else `bytes` written (readable by the
/// user only) under the first free one. 1 with its path; 0 with the reason for a name that is
/// not a plain file name, a missing folder or a failed write (nothing is written then).
QOR_CONTROLAC_API int LocalCopy(const CString& folder, const CString& name, std::string_view bytes,
                                CString& path, CString* error);

}  // namespace AppendixCopy

namespace AppendixCopy {

/// Whether sheets may be appended from any folder, not only from the appeal's own image folder;
/// 0 until the host sets it.
QOR_CONTROLAC_API int FreeImageFolder();
QOR_CONTROLAC_API void SetFreeImageFolder(int free);

}  // namespace AppendixCopy
