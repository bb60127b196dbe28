#pragma once

// Helpers of the folder, file and window tests: a private temporary folder (kept when the test
// failed, for a look), the registry moved into it, and the one QApplication of the program,
// created on first use so that listing the tests needs no display.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <string>

#include "CString.h"
#include "CodePage.h"

namespace FoldersTest {

inline QApplication& App() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *app;
    static int argc = 1;
    static char name[] = "QorUtilTests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

inline QString ToQt(const CString& text) {
    const std::u16string u = CodePage::Cp1251ToUtf16(text.str());
    return QString::fromUtf16(u.data(), static_cast<qsizetype>(u.size()));
}

class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "qor-folders-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
        ::setenv("QOR_REGISTRY_DIR", (m_path / "registry").c_str(), 1);
    }
    ~TempDir() {
        ::unsetenv("QOR_REGISTRY_DIR");
        std::error_code ec;
        if (!::testing::Test::HasFailure()) {
            std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
            std::filesystem::remove_all(m_path, ec);
        }
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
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

}  // namespace FoldersTest
