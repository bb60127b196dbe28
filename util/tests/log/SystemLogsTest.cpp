/*
 * Tests the logger's binary outputs: counter files, memory records, the memory status table,
 * process lists and CPU records. Counters are registered per slot and each gets its own numbered
 * .qrlc file, and only when counters are on. Memory and process records go to the binary log (mode
 * 2, .qrlb) or to a separate file, and only when system_logs is on. Each file is read back with
 * Decode from the support header. The body layouts checked here are: memory, two 32-bit words then
 * seven 64-bit values then the text; counter, two doubles then a text; process list, a count then
 * one entry per process.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "CErrorLogger.h"
#include "LogTestSupport.h"
#include "Logging.h"
#include "UtilSystem.h"
#include "t_logger_cpu_info.h"

namespace SystemLogsTest {
namespace {

using namespace LogTest;

using SystemLogTest = LogFolderTest;

// Two 32-bit words and seven 64-bit values make 8 + 56 = 64 bytes. The test expects the same
// number in statusSize.
struct MemoryBody {
    uint32_t statusSize, load;
    uint64_t values[7];
    std::string text;
};

MemoryBody DecodeMemory(const std::string& body) {
    Reader in(body);
    MemoryBody m;
    m.statusSize = in.Get<uint32_t>();
    m.load = in.Get<uint32_t>();
    for (uint64_t& v : m.values)
        v = in.Get<uint64_t>();
    m.text = in.String();
    EXPECT_TRUE(in.AtEnd());
    return m;
}

// A slot keeps its counters from one owner to the next, so the numbers here are relative to
// what the slot already holds.
TEST_F(SystemLogTest, CountersAreNumberedInOrderAndWriteTheirOwnFiles) {
    // Counters are written only with config.counters set. Without it they still register, as the
    // next test shows.
    t_logger_config_t config = Config(1);
    config.counters = 1;
    ASSERT_EQ(InitializeLogger(config), 1);
    unsigned first = 0, again = 0, second = 0;
    EXPECT_EQ(RegisterCounter("numbered loaded", first), 1);
    EXPECT_GE(first, 1u);
    // Registering a known name again returns 0. A new name takes the next number, so second ==
    // first + 1.
    EXPECT_EQ(RegisterCounter("numbered loaded", again), 0);
    EXPECT_EQ(RegisterCounter("numbered saved", second), 1);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(LogCounterValue(second, 1.5, 2.5, "not written"), 1);

    char name[32];
    // Names the counter's own file with its number in two digits; for example, counter 3 writes
    // "x[03].qrlc".
    std::snprintf(name, sizeof name, "x[%02u].qrlc", second);
    const DecodedFile file = Decode(Path(name));
    EXPECT_EQ(file.kind, 3);
    EXPECT_EQ(file.text, "QOR counter v.1.0");
    ASSERT_EQ(file.records.size(), 2u);
    // The file holds a first record with -1.0 for both values, then the logged 1.5 and 2.5.
    // Sequences run from 0, and the text given to LogCounterValue is stored empty.
    const double values[2][2] = {{-1.0, -1.0}, {1.5, 2.5}};
    for (int i = 0; i < 2; ++i) {
        const Record& r = file.records[i];
        EXPECT_EQ(r.kind, 3);
        EXPECT_EQ(r.source, static_cast<int32_t>(second));
        EXPECT_EQ(r.sequence, i);
        EXPECT_EQ(r.crc, 0);
        Reader body(r.body);
        EXPECT_EQ(body.Get<double>(), values[i][0]);
        EXPECT_EQ(body.Get<double>(), values[i][1]);
        EXPECT_EQ(body.String(), "");
        EXPECT_TRUE(body.AtEnd());
    }
    // Counter values never reach the text log.
    EXPECT_FALSE(Exists(Path("x.qrlg")));
}

TEST_F(SystemLogTest, CountersOffStillRegisterButWriteNothing) {
    t_logger_config_t config = Config(1);
    ASSERT_EQ(InitializeLogger(config), 1);
    unsigned number = 0;
    EXPECT_EQ(RegisterCounter("unwritten", number), 1);
    EXPECT_EQ(LogCounterValue(number, 1, 2, ""), 0);
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(SystemLogTest, MemoryRecordsGoToTheBinaryLogOrTheirOwnFile) {
    struct Case {
        int mode;
        const char* file;
        int headerKind;
        const char* headerText;
    } cases[] = {
        {2, "x.qrlb", 1, "QOR bin log v.1.0"},
        {1, "x.qrlm", 4, "QOR mem info v.1.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        t_logger_config_t config = Config(c.mode);
        config.system_logs = 1;
        // With crc on, each record carries a nonzero checksum. The counter records above, written
        // without it, carry 0.
        config.crc = 1;
        ASSERT_EQ(InitializeLogger(config), 1);
        EXPECT_EQ(LogMemoryInfo("QorDat", 1, "До инициализации"), 1);
        EXPECT_EQ(LogMemoryInfo("QorDat", 2, "После инициализации"), 1);
        DeinitializeLogger();

        const DecodedFile file = Decode(Path(c.file));
        EXPECT_EQ(file.kind, c.headerKind);
        EXPECT_EQ(file.text, c.headerText);
        ASSERT_EQ(file.records.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            const Record& r = file.records[i];
            EXPECT_EQ(r.kind, 4);
            // Memory records are numbered from 1, whereas counter records start at 0.
            EXPECT_EQ(r.sequence, i + 1);
            EXPECT_NE(r.crc, 0);
            const MemoryBody m = DecodeMemory(r.body);
            EXPECT_EQ(m.statusSize, 64u);
            EXPECT_LE(m.load, 100u);
            EXPECT_GT(m.values[0], 0u);           // total physical memory
            EXPECT_LE(m.values[1], m.values[0]);  // available of it
            EXPECT_GE(m.values[2], m.values[0]);  // with swap
            // The caller's text is stored byte for byte.
            EXPECT_EQ(m.text, i == 0 ? "До инициализации" : "После инициализации");
        }
    }
}

// The memory table the scheme library takes while it loads is diagnostic output: it goes to the
// log at the debug level, a log line a table line, and never to the terminal.
TEST_F(SystemLogTest, MemoryStatusTableGoesToTheLogAtDebugLevelNotToTheTerminal) {
    // Table lines are written at level 1, so min_level 1 logs them and min_level 2 leaves no file.
    for (int minLevel : {1, 2}) {
        SCOPED_TRACE(minLevel);
        std::filesystem::remove(Path("x.qrlg"));
        t_logger_config_t config = Config(1);
        config.min_level = minLevel;
        ASSERT_EQ(InitializeLogger(config), 1);
        MEMORYSTATUSEX first{};
        testing::internal::CaptureStderr();
        UTIL::DumpMemoryStatus(&first, nullptr, nullptr);
        MEMORYSTATUSEX earlier = first;
        // 2 × 1024 is taken off the earlier total. The difference row for total memory must then
        // show 2 in the "кб" column.
        earlier.ullTotalPhys -= 2 * 1024;
        MEMORYSTATUSEX second{};
        UTIL::DumpMemoryStatus(&second, &earlier, "Scheme >> loading...");
        // The table must not reach the terminal. stderr is captured across both DumpMemoryStatus
        // calls and must stay empty.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        DeinitializeLogger();

        // DumpMemoryStatus also fills in the caller's structure, and these are sanity checks on
        // the values it read.
        EXPECT_EQ(first.dwLength, sizeof first);
        EXPECT_GT(first.ullTotalPhys, 0u);
        EXPECT_LE(first.ullAvailPhys, first.ullTotalPhys);
        EXPECT_LE(first.dwMemoryLoad, 100u);
        EXPECT_GE(first.ullTotalPageFile, first.ullTotalPhys);
        EXPECT_LE(first.ullAvailVirtual, first.ullTotalVirtual);
        if (minLevel > 1) {
            EXPECT_FALSE(Exists(Path("x.qrlg")));
            continue;
        }
        // Each log line: its time, its level's tag, the table line.
        std::vector<std::string> rows;
        for (const std::string& line : Lines(ReadFile(Path("x.qrlg")))) {
            ASSERT_GT(line.size(), 27u);
            EXPECT_EQ(line.substr(21, 3), "dbg");
            EXPECT_EQ(line.back(), '\r');
            // Takes the text from column 26 up to the trailing '\r'. Only lines starting with '|'
            // are table rows.
            const std::string text = line.substr(26, line.size() - 27);
            if (!text.empty() && text[0] == '|')
                rows.push_back(text);
        }
        ASSERT_EQ(rows.size(), 17u);
        // The first eight rows are value rows of the form label | number | unit.
        for (size_t i = 0; i < 8; ++i)
            EXPECT_TRUE(std::regex_search(rows[i], std::regex(R"(^\| .+ \| +\d+ \| +\S+ \|$)")))
                << rows[i];
        EXPECT_EQ(rows[7].find("| Доступно расш. вирт. памяти"), 0u) << rows[7];
        // Row 8 is the caption row for the second dump, with its three value cells left blank.
        EXPECT_TRUE(std::regex_search(
            rows[8], std::regex(R"(^\| +Scheme >> loading\.\.\. \| +\| +\| +\|$)")))
            << rows[8];
        EXPECT_TRUE(
            std::regex_search(rows[10], std::regex("Всего памяти \\| +\\d+ \\| +2 \\| кб \\|$")))
            << rows[10];
    }
}

TEST_F(SystemLogTest, SystemStateIsWrittenOnlyWhenItsLogsAreOn) {
    t_logger_config_t config = Config(1);
    ASSERT_EQ(InitializeLogger(config), 1);
    // system_logs is off here. The memory call returns 0; the CPU and process calls return 1, yet
    // nothing at all is written.
    EXPECT_EQ(LogMemoryInfo("QorDat", 1, "m"), 0);
    EXPECT_EQ(LogCpuInfo("QorDat", "c"), 1);
    EXPECT_EQ(LogProcessList("QorDat", "p"), 1);
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(SystemLogTest, ProcessListInAnEmptyBinaryLogHasTheHeaderAndThisProcess) {
    // Mode 2 with system_logs on sends the process list into a fresh x.qrlb as its only record,
    // with sequence 1.
    t_logger_config_t config = Config(2);
    config.system_logs = 1;
    ASSERT_EQ(InitializeLogger(config), 1);
    EXPECT_EQ(LogProcessList("QorUtil", "p"), 1);
    const DecodedFile file = Decode(Path("x.qrlb"));
    EXPECT_EQ(file.kind, 1);
    ASSERT_EQ(file.records.size(), 1u);
    EXPECT_EQ(file.records[0].kind, 6);
    EXPECT_EQ(file.records[0].sequence, 1);

    Reader in(file.records[0].body);
    const uint32_t count = in.Get<uint32_t>();
    bool foundSelf = false;
    for (uint32_t i = 0; i < count; ++i) {
        // Each entry starts with the fixed value 296, followed by the executable's name and 17
        // 32-bit fields.
        EXPECT_EQ(in.Get<int32_t>(), 296);
        const std::string exe = in.String();
        uint32_t fields[17];
        for (uint32_t& f : fields)
            f = in.Get<uint32_t>();
        // Field 7 holds the process id and field 6 the parent's. This process's own entry is found
        // by its id.
        if (fields[7] == static_cast<uint32_t>(getpid())) {
            foundSelf = true;
            EXPECT_EQ(exe, "QorUtilTests");
            EXPECT_EQ(fields[6], static_cast<uint32_t>(getppid()));
            EXPECT_GE(fields[0], 1u);   // threads
            EXPECT_GT(fields[10], 0u);  // working set
        }
    }
    // The whole body must be used up by exactly count entries.
    EXPECT_TRUE(in.AtEnd());
    EXPECT_TRUE(foundSelf);
}

TEST(CpuLoad, IsTheShareOfTimeNotIdle) {
    struct Case {
        unsigned long long idle, kernel, user;  // passed between the samples
        bool read;
        float load;
    } cases[] = {
        {250, 500, 500, true, 0.75f},
        {1000, 1000, 0, true, 0.0f},
        {0, 0, 0, true, 1.0f},
        {0, 0, 0, false, -1.0f},
    };
    for (const Case& c : cases) {
        // Only the sample fields are set: a previous reading of 1000, 5000 and 7000, and a current
        // reading offset by the case's deltas.
        t_logger_cpu_info info("");
        info.previous_idle_time = 1000;
        info.previous_kernel_time = 5000;
        info.previous_user_time = 7000;
        info.idle_time = 1000 + c.idle;
        info.kernel_time = 5000 + c.kernel;
        info.user_time = 7000 + c.user;
        info.times_read = c.read;
        EXPECT_FLOAT_EQ(info.GetCPULoad(), c.load);
    }
}

TEST(CpuRecord, BodyIsThreeTimesAndTheText) {
    t_logger_cpu_info info("cpu");
    info.idle_time = 1;
    info.kernel_time = 2;
    info.user_time = 3;
    // Set so that the time's eight bytes are all distinct and their order shows in the output.
    info.time = 0x0102030405060708LL;
    const std::string bytes = info.Serialize(false);
    const std::string expected =
        std::string("\x05\0\0\0", 4) + "\x08\x07\x06\x05\x04\x03\x02\x01" + std::string(8, '\0') +
        std::string("\0\0", 2) + std::string("\x1C\0\0\0", 4) +
        std::string("\x01\0\0\0\0\0\0\0", 8) + std::string("\x02\0\0\0\0\0\0\0", 8) +
        std::string("\x03\0\0\0\0\0\0\0", 8) +
        "\x03"
        "cpu";
    // Serialize(false) is compared with the expected bytes all at once: the record fields, the
    // body length, the three times and the length-prefixed "cpu".
    EXPECT_EQ(bytes, expected);
}

}  // namespace
}  // namespace SystemLogsTest
