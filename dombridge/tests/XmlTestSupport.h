#pragma once

// What the bridge's tests share: a private temporary folder kept when a test fails, file bytes,
// and the messages of a caught _wr_xml_error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "WrBaseMSXML.h"

class DomBridgeFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "dombridge-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        if (HasFailure())
            std::cerr << "kept " << m_dir << "\n";
        else
            std::filesystem::remove_all(m_dir);
    }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    std::filesystem::path m_dir;
};

inline std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::vector<std::string> Messages(const _wr_xml_error& e) {
    std::vector<std::string> messages;
    for (int i = 0; i < e.GetSize(); ++i)
        messages.push_back(e.GetAt(i).str());
    return messages;
}

/// The messages a call raises; empty when it raises nothing.
template <class F>
std::vector<std::string> RaisedBy(F&& call) {
    try {
        call();
    } catch (const _wr_xml_error& e) {
        return Messages(e);
    }
    return {};
}

/// One message as the bridge formats it.
inline std::string Message(const std::string& text, const std::string& description,
                           const std::string& function) {
    return text + " " + description + "(функция: \"" + function + "\", файл: \"WrBaseMSXML.h\")";
}
