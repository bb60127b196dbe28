/*
 * Keeps the recent paths in memory and mirrors them to the profile. ReadList fills the list from
 * the numbered entries and skips empty ones. Add reorders and trims the list in memory only.
 * WriteList stores it back.
 */
#include "CRecentFileList.h"

#include <algorithm>

#include "Profile.h"

namespace {
constexpr char Section[] = "Recent File List";

// Entries are counted from one: index 0 gives "File1".
CString Entry(int index) {
    CString entry;
    entry.Format("File%d", index + 1);
    return entry;
}
}  // namespace

CRecentFileList::CRecentFileList(int size) : m_size(size) {}

void CRecentFileList::ReadList() {
    m_paths.clear();
    for (int i = 0; i < m_size; ++i) {
        const CString path = Profile::GetProfileString(Section, Entry(i));
        if (!path.IsEmpty())
            m_paths.push_back(path);
    }
}

void CRecentFileList::WriteList() const {
    for (int i = 0; i < m_size; ++i)
        Profile::WriteProfileString(Section, Entry(i),
                                    i < int(m_paths.size()) ? m_paths[i].GetString() : nullptr);
}

void CRecentFileList::Add(const CString& path) {
    if (path.IsEmpty())
        return;
    // Dropping every equal path before inserting keeps each path once; e.g. A,B,C,D plus C gives
    // C,A,B,D.
    m_paths.erase(std::remove(m_paths.begin(), m_paths.end(), path), m_paths.end());
    m_paths.insert(m_paths.begin(), path);
    if (int(m_paths.size()) > m_size)
        m_paths.resize(m_size);
}
