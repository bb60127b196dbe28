#pragma once

#include <vector>

#include "CString.h"
#include "WinTypes.h"

/// The files attached to one block of a form: one entry per file in each list, in the order they
/// were attached.
struct sv_attachment {
    std::vector<CString> FilePaths;
    /// A digest text per file as AddAttachment records it.
    std::vector<CString> Digests;
    /// Size in bytes when the file was attached.
    std::vector<LONGLONG> FileSizes;
};
