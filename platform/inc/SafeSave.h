#pragma once

// The one way a user's file is saved: the new contents go to a private temporary file beside the
// target, which replaces the target only once every byte is on disk. A failed or interrupted
// save leaves the old file exactly as it was and no temporary file behind.
#include <cstddef>
#include <functional>
#include <string_view>

#include "CString.h"
#include "QorPlatformExport.h"
#include "WinTypes.h"

namespace Platform {

/// Where a writer callback puts the contents of a file being saved.
class QOR_PLATFORM_API SafeSaveSink {
public:
    virtual ~SafeSaveSink();
    /// Appends bytes; false once a write has failed (the save then fails whatever the writer
    /// returns).
    virtual bool Write(const void* data, size_t size) = 0;
    bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
};

/// Produces a file's contents; returns false (with a reason in `error`, if it likes) to abandon
/// the save.
using SafeSaveWriter = std::function<bool(SafeSaveSink& sink, CString* error)>;

/// Replaces the file at `path` (code page 1251, '\' accepted as '/') with `bytes`. TRUE on
/// success; FALSE with a Russian text naming the file in `error` (replacing what it held), and
/// then the old file is untouched.
QOR_PLATFORM_API BOOL SaveFileAtomically(const CString& path, std::string_view bytes,
                                         CString* error);

/// The same for contents too large to hold in memory: `writer` streams them into the sink.
QOR_PLATFORM_API BOOL SaveFileAtomically(const CString& path, const SafeSaveWriter& writer,
                                         CString* error);

}  // namespace Platform
