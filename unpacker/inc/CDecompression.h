#pragma once

#include <string>

#include "UnpackerExport.h"

/// Unpacks zip archives (stored, deflated, traditional PKWARE encryption) into a folder and
/// reads the metadata text of an unpacked folder. Paths are 1251 text; '\' is taken as '/'.
class QOR_UNPACKER_API CDecompression {
public:
    /// Unpacks every entry of `archive` under `folder` (created when missing), decrypting with
    /// `password` (may be null). 1 when every entry was written whole; 0 when the archive cannot
    /// be opened, holds an entry that would land outside the folder, a link, too many entries or
    /// too much data, or when an entry cannot be read or written. A failed entry leaves no file
    /// behind, and an earlier file of its name stays as it was.
    int Unzip(const char* archive, const char* folder, const char* password);
    /// Why the last Unzip returned 0, as 1251 text; empty after one that succeeded.
    const std::string& GetLastError() const { return m_lastError; }

    /// The text of "metadata.json" in `folder`, decoded from UTF-8 with CR LF read as LF; empty
    /// when the file cannot be read.
    std::wstring DecompresJSON(const char* folder);

private:
    /// 1251 text as wide characters.
    std::wstring Convert(const char* text);

    std::string m_lastError;
};
