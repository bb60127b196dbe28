/*
 * Tests the per-thread logger slots. InitializeLogger gives the calling thread a slot and fills in
 * the process and thread ids of the configuration it is passed; the thread's later log calls go to
 * that slot; DeinitializeLogger frees it. With mode 1, lines go to "<application>.qrlg" in the
 * test's folder. In each line the level tag sits at columns 21 to 23 and the message starts at
 * column 26, which is how the checks here read lines. The cases cover a repeated initialization,
 * threads without a slot, level filtering, literal text, the length cut, concurrent writers, a
 * full table and a forked child.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "CErrorLogger.h"
#include "LogTestSupport.h"
#include "Logging.h"

namespace LoggingTest {
namespace {

using namespace LogTest;

// Passes a printf-style format with fixed module, file and function names, and the caller's line
// number, to Trace.
#define LOG_AT(level, ...) Trace(level, "QorUtil", "LoggingTest.cpp", "Test", __LINE__, __VA_ARGS__)

using SlotTest = LogFolderTest;

TEST_F(SlotTest, SecondInitializeFromSameThreadKeepsTheFirstConfiguration) {
    t_logger_config_t first = Config(1, "first");
    // A return of 1 means the slot was taken. The call also writes the process and thread ids back
    // into the configuration, so it must be an lvalue.
    EXPECT_EQ(InitializeLogger(first), 1);
    EXPECT_EQ(first.process_id, static_cast<uint32_t>(getpid()));
    EXPECT_NE(first.thread_id, 0u);

    t_logger_config_t second = Config(1, "second");
    // A second call from a thread that already holds a slot returns 0 and leaves the first
    // configuration in force, so "kept" goes to first.qrlg.
    EXPECT_EQ(InitializeLogger(second), 0);
    LOG_AT(Level::Error, "kept\r\n");
    EXPECT_TRUE(Exists(Path("first.qrlg")));
    EXPECT_FALSE(Exists(Path("second.qrlg")));

    // Freed, the thread can take a slot again.
    EXPECT_EQ(DeinitializeLogger(), 0);
    // With the slot freed, this line is dropped. Each file then holds exactly one line: "kept" in
    // first.qrlg and "again" in second.qrlg.
    LOG_AT(Level::Error, "dropped\r\n");
    EXPECT_EQ(InitializeLogger(second), 1);
    LOG_AT(Level::Error, "again\r\n");
    EXPECT_EQ(Lines(ReadFile(Path("first.qrlg"))).size(), 1u);
    EXPECT_EQ(Lines(ReadFile(Path("second.qrlg"))).size(), 1u);
}

TEST_F(SlotTest, OtherThreadsFindNoSlotAndWriteNothing) {
    t_logger_config_t config = Config(1);
    ASSERT_EQ(InitializeLogger(config), 1);
    std::thread worker([] {
        // The worker has no slot of its own. The log call writes nothing, the calls that return a
        // result return 0, and its DeinitializeLogger leaves the main thread's slot in place.
        LOG_AT(Level::Crash, "from a worker\r\n");
        unsigned number = 0;
        EXPECT_EQ(RegisterCounter("c", number), 0);
        EXPECT_EQ(LogCpuInfo("QorUtil", "cpu"), 0);
        EXPECT_EQ(DeinitializeLogger(), 0);  // does not free the main thread's slot
    });
    worker.join();
    LOG_AT(Level::Crash, "from main\r\n");
    const std::vector<std::string> lines = Lines(ReadFile(Path("x.qrlg")));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("from main"), std::string::npos);
}

TEST_F(SlotTest, MinimumLevelAndEnabledDecideWhatIsWritten) {
    struct Case {
        int minLevel;
        int enabled;
        // One three-letter tag per written line, joined with spaces. A min_level of -1, or enabled
        // set to 0, writes no line at all.
        const char* expectedTags;  // of levels 0..7 and 9, in order
    } cases[] = {
        {0, 1, "trc dbg inf WRN ERR ART EXN CRS N/A "},
        {3, 1, "WRN ERR ART EXN CRS N/A "},
        {-1, 1, ""},
        {0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minLevel);
        // All cases share one folder and file name, so the previous case's lines are removed
        // first.
        std::filesystem::remove(Path("x.qrlg"));
        t_logger_config_t config = Config(1);
        config.min_level = c.minLevel;
        config.enabled = c.enabled;
        ASSERT_EQ(InitializeLogger(config), 1);
        for (int level : {0, 1, 2, 3, 4, 5, 6, 7, 9})
            LOG_AT(static_cast<Level::Codes>(level), "m\r\n");
        // Frees the slot so that the next case's InitializeLogger can again return 1.
        DeinitializeLogger();
        std::string tags;
        for (const std::string& line : Lines(ReadFile(Path("x.qrlg"))))
            tags += line.substr(21, 3) + " ";
        EXPECT_EQ(tags, c.expectedTags);
    }
}

TEST_F(SlotTest, LogStringTextIsNeverAFormat) {
    t_logger_config_t config = Config(1);
    ASSERT_EQ(InitializeLogger(config), 1);
    const char* text = "100% done %s %n %d\r\n";
    LogString(Level::Info, "QorUtil", "LoggingTest.cpp", "Test", 1, text);
    LOG_AT(Level::Info, "%s", text);
    const std::vector<std::string> lines = Lines(ReadFile(Path("x.qrlg")));
    ASSERT_EQ(lines.size(), 2u);
    // The text is written as given: "%s", "%n" and "%d" stay literal, and only the trailing "\n"
    // is lost to Lines.
    EXPECT_EQ(lines[0].substr(26), "100% done %s %n %d\r");
    // Everything from column 19 on, tag and text included, must match between the two calls. Only
    // the leading time may differ.
    EXPECT_EQ(lines[0].substr(19), lines[1].substr(19));
}

TEST_F(SlotTest, LongMessageIsCutAt2554Characters) {
    t_logger_config_t config = Config(1);
    ASSERT_EQ(InitializeLogger(config), 1);
    const std::string longText(5000, 'z');
    LOG_AT(Level::Info, "%s", longText.c_str());
    LogString(Level::Info, "QorUtil", "LoggingTest.cpp", "Test", 1, longText.c_str());
    const std::string log = ReadFile(Path("x.qrlg"));
    // Each call writes 5000 'z' characters, and each line is cut to a 26-character prefix plus
    // 2554 characters. The file is therefore 2 × (26 + 2554) = 5160 bytes.
    EXPECT_EQ(log.size(), 2u * (26 + 2554));
}

TEST_F(SlotTest, TwoThreadsLoggingAtOnceWriteWholeLinesToTheirOwnSlots) {
    constexpr int kLines = 2000;
    const std::string payload(200, 'p');
    std::latch ready(2);
    auto run = [&](const char* name) {
        t_logger_config_t config = Config(1);
        ASSERT_EQ(InitializeLogger(config), 1);
        ready.arrive_and_wait();
        for (int i = 0; i < kLines; ++i)
            LOG_AT(Level::Info, "%s %d %s end\r\n", name, i, payload.c_str());
        DeinitializeLogger();
    };
    std::thread a(run, "A");
    std::thread b(run, "B");
    a.join();
    b.join();

    int next[2] = {0, 0};
    for (const std::string& line : Lines(ReadFile(Path("x.qrlg")))) {
        ASSERT_GT(line.size(), 26u);
        // 0 for thread A's lines and 1 for B's. next[who] is the counter value that thread's next
        // line must carry, so any torn, interleaved or reordered line fails the check.
        const int who = line[26] == 'B';
        ASSERT_EQ(line.substr(26), std::string(who ? "B " : "A ") + std::to_string(next[who]) +
                                       " " + payload + " end\r");
        ++next[who];
    }
    EXPECT_EQ(next[0], kLines);
    EXPECT_EQ(next[1], kLines);
}

TEST_F(SlotTest, SixtyFifthInitializationFailsWithinTheTable) {
    constexpr int kThreads = 64;
    std::atomic<int> taken{0};
    // The count includes the main thread, which waits here until all 64 workers have tried to
    // initialize.
    std::latch initialised(kThreads + 1);
    std::latch release(1);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&] {
            t_logger_config_t config = Config(1);
            taken += InitializeLogger(config);
            initialised.arrive_and_wait();
            release.wait();
            DeinitializeLogger();
        });
    }
    initialised.arrive_and_wait();
    EXPECT_EQ(taken.load(), kThreads);
    t_logger_config_t config = Config(1);
    // All 64 slots are held by workers that are blocked on release, so this 65th call finds no
    // slot.
    EXPECT_EQ(InitializeLogger(config), 0);
    release.count_down();
    for (std::thread& t : threads)
        t.join();
    // The workers have freed their slots on exit, so the table has room again. TearDown frees this
    // slot.
    EXPECT_EQ(InitializeLogger(config), 1);
}

TEST_F(SlotTest, ForkedChildDoesNotWriteThroughItsParentsSlot) {
    t_logger_config_t config = Config(1);
    ASSERT_EQ(InitializeLogger(config), 1);
    LOG_AT(Level::Info, "parent\r\n");
    const pid_t child = fork();
    if (child == 0) {
        LOG_AT(Level::Info, "child\r\n");
        // _exit skips atexit handlers and stdio flushing, so the child runs none of the test
        // binary's shutdown. Only the parent's line may reach the file.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(Lines(ReadFile(Path("x.qrlg"))).size(), 1u);
}

}  // namespace
}  // namespace LoggingTest

#undef LOG_AT
