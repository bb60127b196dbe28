#pragma once

// Helpers of the options library that it does not export.
#include <string>

#include "CString.h"

namespace Options::Internal {

/// Writes a failure text into the caller's error text the way the whole system does: keep 0
/// replaces it, keep 1 puts the text and a line feed in front of what is there. QorOptions lies
/// below the utility library, so it cannot use CCommentCreater itself.
void SetError(CString* target, const CString& text, int keep = 0);

/// Folder (1251 text, no trailing separator) of the loaded module `moduleName`, or of the
/// program when the name is empty or no such module is loaded.
std::string ModuleFolder(const std::string& moduleName);

/// "/" followed by `fileName` with '\' taken as '/'; "/settings.xml" for an empty name.
std::string FileNameInFolder(const std::string& fileName);

/// The name on disk of a 1251 path: UTF-8, '\' taken as '/'.
std::string DiskPath(const std::string& path);

/// The document as UTF-8 for the XML reader, whatever its declaration says: marked text is
/// decoded by its byte-order mark, valid unmarked UTF-8 is taken as it is, and anything else is
/// code page 1251. CR LF pairs become LF as a text-mode read gives. False, with the reader's
/// message in `refusal` and its line in `line`, when marked text does not decode.
bool DocumentAsUtf8(const std::string& bytes, std::string& document, std::string& refusal,
                    unsigned long& line);

/// Replaces the file at `diskPath` with `bytes` through a temporary file beside it, so a failed
/// write leaves the old file as it was. On failure `reason` holds the writer's short message.
bool WriteFileReplacing(const std::string& diskPath, const std::string& bytes, std::string& reason);

}  // namespace Options::Internal
