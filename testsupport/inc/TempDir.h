#pragma once

// A private temporary folder for one test: removed when the test passed, kept (and named on
// stderr) when it failed, for a look at what was left.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>

#include "CString.h"
#include "CodePage.h"

namespace QorTest {

class TempDir {
public:
    explicit TempDir(const char* prefix = "qor-test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
        else
            ADD_FAILURE() << "cannot create a temporary folder from " << pattern;
    }
    ~TempDir() {
        if (m_path.empty())
            return;
        if (::testing::Test::HasFailure()) {
            std::cerr << "temporary folder kept: " << m_path.string() << "\n";
            return;
        }
        std::error_code ec;
        // A test may have taken write rights away to provoke a failure.
        for (auto it = std::filesystem::recursive_directory_iterator(m_path, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_directory(ec) && !it->is_symlink(ec))
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ec);
        }
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    /// A path below the folder, as a plain string.
    std::string File(const std::filesystem::path& below) const { return (m_path / below).string(); }
    /// The folder (or a path below it, given in 1251) as the system's 1251 text.
    CString Text(const CString& below = CString()) const {
        CString path(CodePage::Utf8ToCp1251(m_path.string()));
        return below.IsEmpty() ? path : path + "/" + below;
    }
    void Write(const std::filesystem::path& below, const std::string& bytes) const {
        std::filesystem::create_directories((m_path / below).parent_path());
        std::ofstream(m_path / below, std::ios::binary) << bytes;
    }
    std::string Read(const std::filesystem::path& below) const {
        std::ifstream file(m_path / below, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

private:
    std::filesystem::path m_path;
};

/// Whole-file helpers for paths outside a TempDir.
inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

/// The names of the entries directly in `folder`.
inline std::set<std::string> EntryNames(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

}  // namespace QorTest
