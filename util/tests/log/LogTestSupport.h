#pragma once

// Shared by the logger tests: a private folder per test (kept when the test fails), a
// configuration in it and an independent reader of the binary log files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Logging.h"
#include "TempDir.h"

namespace LogTest {

using namespace QorUtilLibrary::Logging;

inline std::string ReadFile(const std::string& path) {
    return QorTest::ReadBytes(path);
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    QorTest::WriteBytes(path, bytes);
}

inline bool Exists(const std::string& path) {
    return std::filesystem::exists(path);
}

inline std::string Golden(const std::string& relative) {
    return ReadFile(std::string(QOR_TEST_DATA_DIR) + "/log/" + relative);
}

/// A test with its own log folder; the slot of the test's thread is freed afterwards.
class LogFolderTest : public ::testing::Test {
protected:
    void TearDown() override { DeinitializeLogger(); }
    std::string Path(const std::string& name) const { return dir + "/" + name; }
    /// Every level written, no rotation, no size limit.
    t_logger_config_t Config(int mode, const char* application = "x") const {
        t_logger_config_t config;
        std::strcpy(config.folder, dir.c_str());
        std::strcpy(config.application, application);
        config.mode = mode;
        config.min_level = 0;
        config.rotate_at_start = 0;
        config.max_size_mb = 0;
        return config;
    }

    QorTest::TempDir temp{"qorlog"};
    const std::string dir = temp.Path().string();
};

/// Reads what a binary log file holds, with its own rules for the layout.
class Reader {
public:
    explicit Reader(const std::string& data) : m_data(data) {}
    template <class T>
    T Get() {
        T value{};
        if (m_data.size() - m_pos < sizeof value)
            throw std::runtime_error("short read");
        std::memcpy(&value, m_data.data() + m_pos, sizeof value);
        m_pos += sizeof value;
        return value;
    }
    std::string String() {
        uint32_t n = Get<uint8_t>();
        if (n == 0xFF) {
            n = Get<uint16_t>();
            if (n == 0xFFFF)
                n = Get<uint32_t>();
        }
        if (m_data.size() - m_pos < n)
            throw std::runtime_error("short string");
        std::string text = m_data.substr(m_pos, n);
        m_pos += n;
        return text;
    }
    std::string Bytes(size_t n) {
        if (m_data.size() - m_pos < n)
            throw std::runtime_error("short body");
        std::string bytes = m_data.substr(m_pos, n);
        m_pos += n;
        return bytes;
    }
    bool AtEnd() const { return m_pos == m_data.size(); }

private:
    std::string m_data;
    size_t m_pos = 0;
};

struct Record {
    int32_t kind;
    int64_t time;
    int32_t source;
    int32_t sequence;
    uint16_t crc;
    std::string body;
};

struct DecodedFile {
    float version = 0;
    int32_t kind = -1;
    std::string text;
    std::vector<Record> records;
};

/// A record file: its header, then records up to the end (each body as its length says).
inline DecodedFile Decode(const std::string& path) {
    Reader in(ReadFile(path));
    DecodedFile file;
    file.version = in.Get<float>();
    file.kind = in.Get<int32_t>();
    file.text = in.String();
    while (!in.AtEnd()) {
        Record r;
        r.kind = in.Get<int32_t>();
        r.time = in.Get<int64_t>();
        r.source = in.Get<int32_t>();
        r.sequence = in.Get<int32_t>();
        r.crc = in.Get<uint16_t>();
        const int32_t length = in.Get<int32_t>();
        r.body = in.Bytes(static_cast<size_t>(length));
        file.records.push_back(r);
    }
    return file;
}

struct Message {
    int32_t level;
    uint32_t module, file, function;
    int32_t line;
    std::string text;
};

inline Message DecodeMessage(const std::string& body) {
    Reader in(body);
    Message m;
    m.level = in.Get<int32_t>();
    m.module = in.Get<uint32_t>();
    m.file = in.Get<uint32_t>();
    m.function = in.Get<uint32_t>();
    m.line = in.Get<int32_t>();
    m.text = in.String();
    EXPECT_TRUE(in.AtEnd());
    return m;
}

/// Digits become '#', so a line's time does not matter.
inline std::string MaskDigits(std::string text) {
    for (char& c : text)
        if (c >= '0' && c <= '9')
            c = '#';
    return text;
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace LogTest
