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
#include "TempDir.h"

class DomBridgeFiles : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    QorTest::TempDir m_temp{"dombridge"};
    const std::filesystem::path m_dir = m_temp.Path();
};

using QorTest::ReadBytes;
using QorTest::WriteBytes;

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
    return text + " " + description + (description.empty() ? "" : " ") + "(функция: \"" + function +
           "\", файл: \"WrBaseMSXML.h\")";
}
