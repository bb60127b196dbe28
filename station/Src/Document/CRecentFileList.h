#pragma once

#include <vector>

#include "CString.h"

/// The recently used package files, newest first, as whole paths (the menu shows them
/// unshortened). Kept in the profile section "Recent File List" as "File1" .. "FileN".
class CRecentFileList {
public:
    explicit CRecentFileList(int size = 4);

    void ReadList();
    void WriteList() const;
    /// Puts the path first; an entry of the same path moves, the oldest beyond the size goes.
    void Add(const CString& path);
    int GetSize() const { return m_size; }
    const std::vector<CString>& Paths() const { return m_paths; }

private:
    int m_size;
    std::vector<CString> m_paths;
};
