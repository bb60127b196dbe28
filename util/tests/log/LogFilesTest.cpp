/*
 * Checks the logger's files end to end. Text and binary logs and the name base are compared with
 * golden files, and the checksums with standard check values. It also covers CErrorLogger's direct
 * writes, how the log folder is made, rotation at start and by size, remaking a deleted log, and
 * writes cut short by the file size limit. Most tests use the LogFolderTest fixture and the
 * LogTest helpers: they initialize the logger from a Config, write through Trace or LogString, and
 * read the folder back. Two tests fork a child, so the lowered RLIMIT_FSIZE and the SIGXFSZ
 * handler affect only that process.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <map>
#include <string>

#include "CErrorLogger.h"
#include "CodePage.h"
#include "LogTestSupport.h"
#include "RecordingNotifier.h"
#include "UtilLog.h"
#include "t_logger_message.h"

namespace LogFilesTest {
namespace {

using namespace LogTest;

using LogFileTest = LogFolderTest;
using RotationTest = LogFolderTest;

// Exactly 1 << 20 = 1048576 bytes, so a file holding it already sits at a max_size_mb of 1.
const std::string kMiB(1 << 20, 'o');

// The files of the folder with their contents.
std::map<std::string, std::string> Folder(const std::string& dir) {
    // A name-ordered map makes the comparison independent of directory order. Only regular files
    // are kept, so a folder inside is ignored.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.is_regular_file())
            files[entry.path().filename().string()] = ReadFile(entry.path().string());
    return files;
}

TEST_F(LogFileTest, TextLinesHaveThePrefixAndIndentTheirContinuations) {
    t_logger_config_t config = Config(1);
    ASSERT_EQ(InitializeLogger(config), 1);
    Trace(Level::Error, "QorUtil", "f.cpp", "F", 1, "a\nb\n");
    Trace(Level::Info, "QorUtil", "f.cpp", "F", 2, "one line\r\n");
    // A level code made from a plain number that is not one of the named levels; the golden file
    // fixes how its line looks.
    Trace(static_cast<Level::Codes>(9), "QorUtil", "f.cpp", "F", 3, "x\r\ny\r\n");
    const std::string log = ReadFile(Path("x.qrlg"));
    // MaskDigits hides the time stamps so the fixed golden text can match.
    EXPECT_EQ(MaskDigits(log), Golden("text_continuation/expected.qrlg"));
    // Day, month, four-digit year, time.
    EXPECT_EQ(log[2], '.');
    EXPECT_EQ(log[5], '.');
    EXPECT_EQ(log[10], ' ');
}

TEST_F(LogFileTest, BinaryLogHeaderAndMessageRecordMatchTheGoldenBytes) {
    t_logger_config_t config = Config(2);
    // With crc on, the golden record carries a checksum; the next test leaves it off and expects
    // 0.
    config.crc = 1;
    ASSERT_EQ(InitializeLogger(config), 1);
    Trace(Level::Error, "QorUtil", "Log.cpp", "Run", 42, "Hello %d", 7);
    std::string bytes = ReadFile(Path("x.qrlb"));
    // The replace below touches bytes 30 to 37, which lie inside the 52 checked here.
    ASSERT_GE(bytes.size(), 26u + 26u);
    // 26 is the header, so the record's time starts 4 bytes into the record.
    bytes.replace(26 + 4, 8, std::string(8, '\0'));  // the record's time
    EXPECT_EQ(bytes, Golden("binary_message/expected.qrlb"));
}

TEST_F(LogFileTest, BinaryLogReadsBackWithOneHeaderAndNumberedRecords) {
    t_logger_config_t config = Config(2);
    ASSERT_EQ(InitializeLogger(config), 1);
    const std::string cyrillic = "Ошибка";  // 1251 bytes
    const std::string longText(300, 'L');   // a three-byte length prefix
    Trace(Level::Error, "QorDat", "Scheme.cpp", "LoadFile", 10, "%s", cyrillic.c_str());
    Trace(Level::Tracing, "QorDat", "Scheme.cpp", "LoadFile", 11, "%s", longText.c_str());
    // Null module, file and function names are accepted and give a module checksum of 0.
    Trace(Level::Tracing, nullptr, nullptr, nullptr, 12, "no names");
    const DecodedFile log = Decode(Path("x.qrlb"));
    EXPECT_EQ(log.version, 1.0f);
    EXPECT_EQ(log.kind, 1);
    EXPECT_EQ(log.text, "QOR bin log v.1.0");
    ASSERT_EQ(log.records.size(), 3u);
    const std::string texts[] = {cyrillic, longText, "no names"};
    for (int i = 0; i < 3; ++i) {
        const Record& r = log.records[i];
        EXPECT_EQ(r.kind, 2);
        EXPECT_EQ(r.sequence, i + 1);
        EXPECT_EQ(r.crc, 0);
        // The record time is in whole seconds since the epoch and is allowed 5 seconds of drift
        // from the clock.
        EXPECT_LE(std::abs(r.time - static_cast<int64_t>(::time(nullptr))), 5);
        EXPECT_EQ(DecodeMessage(r.body).text, texts[i]);
        EXPECT_EQ(DecodeMessage(r.body).line, 10 + i);
    }
    // A message built from the same names yields the checksums the logger should have stored; its
    // line and text do not affect them.
    const t_logger_message names(Level::Error, "QorDat", "Scheme.cpp", "LoadFile", 0, "");
    const Message first = DecodeMessage(log.records[0].body);
    // Level::Error is written as 4 in the record.
    EXPECT_EQ(first.level, 4);
    EXPECT_EQ(first.module, names.module_crc);
    EXPECT_EQ(first.function, names.function_crc);
    EXPECT_EQ(DecodeMessage(log.records[2].body).module, 0u);  // CRC-32 of no characters
}

TEST(LogChecksums, MatchTheStandardCheckValues) {
    t_logger_message message(Level::Error, "123456789", "", "", 0, "");
    // The module name "123456789" gives the standard CRC-32 check value.
    EXPECT_EQ(message.module_crc, 0xCBF43926u);
    EXPECT_EQ(message.CalculateCRC("123456789", 9), 0xBB3D);
    // The message's own crc field comes out equal to the 16-bit check of the same nine characters.
    EXPECT_EQ(message.crc, 0xBB3D);
    EXPECT_EQ(message.length, 9);
}

TEST_F(LogFileTest, NameBaseMatchesTheGoldenBytesAndIsRewrittenOnlyForNewNames) {
    t_logger_config_t config = Config(2);
    ASSERT_EQ(InitializeLogger(config), 1);
    Trace(Level::Info, "QorDat", "Scheme.cpp", "LoadFile", 1, "m");
    Trace(Level::Info, "QorDat", "Scheme.cpp", "SaveFile", 1, "m");
    Trace(Level::Info, "QorDat", "Header.cpp", "Verify", 1, "m");
    Trace(Level::Info, "QorUtil", "Log.cpp", "Run", 1, "m");
    // Four messages with three modules, three files and four functions fix the exact bytes of the
    // name base.
    EXPECT_EQ(ReadFile(Path("x.qrld")), Golden("name_base/expected.qrld"));

    std::filesystem::remove(Path("x.qrld"));
    Trace(Level::Info, "QorDat", "Scheme.cpp", "SaveFile", 1, "known");
    // A name already recorded does not rewrite the deleted base file.
    EXPECT_FALSE(Exists(Path("x.qrld")));
    Trace(Level::Info, "QorDat", "Scheme.cpp", "Clear", 1, "new");
    // A new function name rewrites the whole base, so the file comes back.
    EXPECT_NE(ReadFile(Path("x.qrld")).find("Clear"), std::string::npos);
}

TEST_F(LogFileTest, NameBaseOfEarlierRunsIsKeptForTheirRotatedLogs) {
    t_logger_config_t config = Config(2);
    config.rotate_at_start = 1;
    ASSERT_EQ(InitializeLogger(config), 1);
    Trace(Level::Info, "QorDat", "Scheme.cpp", "LoadFile", 1, "first run");
    DeinitializeLogger();
    ASSERT_EQ(InitializeLogger(config), 1);
    Trace(Level::Info, "QorUtil", "Log.cpp", "Run", 1, "second run");
    // The second start moved the first run's binary log to .1, yet the base still holds the first
    // run's names.
    EXPECT_TRUE(Exists(Path("x.qrlb.1")));
    const std::string base = ReadFile(Path("x.qrld"));
    EXPECT_NE(base.find("LoadFile"), std::string::npos);
    EXPECT_NE(base.find("Run"), std::string::npos);
}

TEST_F(LogFileTest, WriteLineAppendsTheTextAsItStands) {
    CErrorLogger logger(CString(Path("plain.log").c_str()), "opening\r\n");
    // "%" is written literally, which shows WriteLine adds no prefix, no newline and no format
    // step.
    EXPECT_EQ(logger.WriteLine("% no prefix"), 1);
    EXPECT_EQ(ReadFile(Path("plain.log")), "opening\r\n% no prefix");

    // Collects the message boxes shown while it lives.
    Platform::RecordingNotifier notifier;
    CErrorLogger nowhere(CString((dir + "/missing/x.log").c_str()), "");
    EXPECT_EQ(nowhere.WriteLine("lost"), 0);
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    // The first 35 characters run through the heading's trailing newline.
    EXPECT_EQ(notifier.Boxes()[0].text.Left(35), "Ошибка при открытии файла журнала!\n");
    EXPECT_EQ(notifier.Boxes()[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
}

TEST_F(LogFileTest, CreateLogPathMapsUnknownFoldersToApplicationData) {
    ASSERT_EQ(setenv("XDG_DATA_HOME", dir.c_str(), 1), 0);
    // An unrecognised code and -1 both end up as 26, the folder under XDG_DATA_HOME.
    for (int csidl : {57, -1}) {
        t_logger_config_t config;
        config.csidl = csidl;
        std::strcpy(config.sub_path, "2026.02\\Quillet.14.2.140.01");
        CErrorLogger logger;
        logger.SetConfig(config);
        EXPECT_EQ(logger.CreateLogPath(), 1);
        EXPECT_EQ(logger.GetConfig().csidl, 26);
        // The backslash of sub_path becomes a path separator.
        EXPECT_EQ(std::string(logger.GetConfig().folder),
                  dir + "/Norvell/2026.02/Quillet.14.2.140.01");
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/Norvell/2026.02/Quillet.14.2.140.01"));

    // The station's configuration: the folder is made, the binary log lands in it.
    t_logger_config_t station;
    station.csidl = 26;
    std::strcpy(station.sub_path, "2026.02\\Quillet.14.2.140.01");
    std::strcpy(station.application, "Quillet");
    station.mode = 2;
    station.min_level = 0;
    station.rotate_at_start = 1;
    station.max_old_files = 10;
    ASSERT_EQ(InitializeLogger(station), 1);
    Trace(Level::Info, "Quillet", "Quillet.cpp", "InitInstance", 1, "start");
    EXPECT_TRUE(Exists(dir + "/Norvell/2026.02/Quillet.14.2.140.01/Quillet.qrlb"));
    unsetenv("XDG_DATA_HOME");
}

TEST_F(LogFileTest, ChangeConfigWithoutAFolderKeepsTheLogFolder) {
    t_logger_config_t config = Config(2);
    ASSERT_EQ(InitializeLogger(config), 1);
    // As a program's own record is after InitializeLogger when the slot made the folder.
    config.folder[0] = '\0';
    config.min_level = Level::Warning;
    // An empty folder in the change keeps the folder already in use.
    ChangeConfig(config);
    Trace(Level::Info, "QorUtil", "Log.cpp", "BelowTheNewMinimum", 1, "m");
    Trace(Level::Error, "QorUtil", "Log.cpp", "AfterTheChange", 1, "m");
    const std::string base = ReadFile(Path("x.qrld"));
    EXPECT_EQ(base.find("BelowTheNewMinimum"), std::string::npos);
    EXPECT_NE(base.find("AfterTheChange"), std::string::npos);
    // Only the Error record passes the raised minimum.
    EXPECT_EQ(Decode(Path("x.qrlb")).records.size(), 1u);
}

TEST_F(LogFileTest, StoreLogStringAppendsTimedLinesAndTextToLogNeedsTheFile) {
    UTIL::StoreLogString(CString(Path("s.log").c_str()), "first");
    UTIL::StoreLogString(CString(Path("s.log").c_str()), "second");
    EXPECT_EQ(MaskDigits(ReadFile(Path("s.log"))),
              "##-##-#### ##:##:##  first\r\n##-##-#### ##:##:##  second\r\n");
    UTIL::TextToLog("lost", CString(Path("t.log").c_str()));
    // TextToLog does not create a missing file; it only appends to one that already exists.
    EXPECT_FALSE(Exists(Path("t.log")));
    WriteFile(Path("t.log"), "");
    UTIL::TextToLog("kept", CString(Path("t.log").c_str()));
    // Its line puts the time before the date and ends with a colon, unlike StoreLogString's
    // date-first line.
    EXPECT_EQ(MaskDigits(ReadFile(Path("t.log"))), "##:##:## ##/##/##: kept\r\n");
}

TEST_F(RotationTest, AtStartRenamesOldestFirstByNumberAndDropsPastTheLimit) {
    // Eleven files: in name order x.qrlb.10 comes before x.qrlb.2, which must not decide.
    WriteFile(Path("x.qrlb"), "current");
    for (int n = 1; n <= 10; ++n)
        WriteFile(Path("x.qrlb." + std::to_string(n)), "old " + std::to_string(n));
    WriteFile(Path("x.qrlbak"), "not a log");
    WriteFile(Path("xy.qrlb"), "another application");
    t_logger_config_t config = Config(2);
    config.rotate_at_start = 1;
    config.max_old_files = 10;
    // The current file becomes .1, each .n becomes .n+1 up to .10, and the old .10 is dropped by
    // max_old_files. x.qrlbak and xy.qrlb do not match the name pattern and stay.
    ASSERT_EQ(InitializeLogger(config), 1);

    std::map<std::string, std::string> expected = {
        {"x.qrlb.1", "current"}, {"x.qrlbak", "not a log"}, {"xy.qrlb", "another application"}};
    for (int n = 1; n <= 9; ++n)
        expected["x.qrlb." + std::to_string(n + 1)] = "old " + std::to_string(n);
    EXPECT_EQ(Folder(dir), expected);
}

TEST_F(RotationTest, AtStartAnEmptyOrMissingCurrentFileRotatesNothing) {
    WriteFile(Path("x.qrlg.1"), "old 1");
    t_logger_config_t config = Config(1);
    config.rotate_at_start = 1;
    // With no current file, nothing is renamed.
    ASSERT_EQ(InitializeLogger(config), 1);
    DeinitializeLogger();
    WriteFile(Path("x.qrlg"), "");
    // An empty current file is not rotated either; .1 keeps its text.
    ASSERT_EQ(InitializeLogger(config), 1);
    std::map<std::string, std::string> expected = {{"x.qrlg", ""}, {"x.qrlg.1", "old 1"}};
    EXPECT_EQ(Folder(dir), expected);
}

TEST_F(RotationTest, MemoryLogIsDeletedAtStart) {
    WriteFile(Path("x.qrlm"), "memory");
    WriteFile(Path("x.qrlg"), "text");
    t_logger_config_t config = Config(1);
    config.system_logs = 1;
    // system_logs deletes the memory log at start and leaves the text log as it was.
    ASSERT_EQ(InitializeLogger(config), 1);
    std::map<std::string, std::string> expected = {{"x.qrlg", "text"}};
    EXPECT_EQ(Folder(dir), expected);
}

TEST_F(RotationTest, LineThatFindsTheSizeLimitStartsANewFile) {
    WriteFile(Path("x.qrlg"), kMiB);
    WriteFile(Path("x.qrlg.1"), "older");
    t_logger_config_t config = Config(1);
    config.max_size_mb = 1;
    ASSERT_EQ(InitializeLogger(config), 1);
    // The first line finds the file at the limit, so the full file becomes .1, the old .1 becomes
    // .2, and the line starts a fresh x.qrlg after its 26-character prefix.
    Trace(Level::Info, "m", "f", "F", 1, "first of the new file\r\n");
    const std::map<std::string, std::string> files = Folder(dir);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files.at("x.qrlg.1"), kMiB);
    EXPECT_EQ(files.at("x.qrlg.2"), "older");
    EXPECT_EQ(files.at("x.qrlg").substr(26), "first of the new file\r\n");
}

TEST_F(RotationTest, BinaryLogRotatesAfterTheRecordThatReachesTheLimit) {
    t_logger_config_t config = Config(2);
    config.max_size_mb = 1;
    ASSERT_EQ(InitializeLogger(config), 1);
    const std::string text(2554, 'b');
    int written = 0;
    // The 1000 cap only ends the loop if rotation never happens.
    while (!Exists(Path("x.qrlb.1")) && written < 1000) {
        LogString(Level::Info, "m", "f", "F", 1, text.c_str());
        ++written;
    }
    ASSERT_TRUE(Exists(Path("x.qrlb.1")));
    const DecodedFile old = Decode(Path("x.qrlb.1"));
    // Every record written, including the one that crossed the limit, stays in the rotated file.
    ASSERT_EQ(static_cast<int>(old.records.size()), written);
    const size_t oldSize = ReadFile(Path("x.qrlb.1")).size();
    EXPECT_GE(oldSize, 1u << 20);
    // Without its last record and the 26 bytes, the file was still under 1 MiB; the limit is
    // checked after a write, not before.
    EXPECT_LT(oldSize - 26 - old.records.back().body.size(), 1u << 20);
    // The new file gets its header with the next record.
    LogString(Level::Info, "m", "f", "F", 1, "next");
    const DecodedFile current = Decode(Path("x.qrlb"));
    ASSERT_EQ(current.records.size(), 1u);
    // Sequence numbers carry on across the rotation instead of restarting at 1.
    EXPECT_EQ(current.records[0].sequence, written + 1);
}

TEST_F(RotationTest, MaxTotalIsInMegabytesAndDeletesOldestFirst) {
    WriteFile(Path("x.qrlg"), kMiB);
    for (int n = 1; n <= 3; ++n)
        WriteFile(Path("x.qrlg." + std::to_string(n)), kMiB + std::to_string(n));
    t_logger_config_t config = Config(1);
    config.max_size_mb = 1;
    config.max_total = 3;
    ASSERT_EQ(InitializeLogger(config), 1);
    Trace(Level::Info, "m", "f", "F", 1, "new\r\n");
    const std::map<std::string, std::string> files = Folder(dir);
    // Three MiB hold the file just moved and the two newest before it; the oldest goes.
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files.at("x.qrlg.1"), kMiB);
    EXPECT_EQ(files.at("x.qrlg.2"), kMiB + "1");
    EXPECT_EQ(files.at("x.qrlg.3"), kMiB + "2");
    EXPECT_EQ(files.at("x.qrlg").substr(26), "new\r\n");

    // The default of 200 keeps every file of an ordinary log.
    DeinitializeLogger();
    t_logger_config_t defaults = Config(1);
    defaults.max_size_mb = 1;
    defaults.max_total = t_logger_config_t().max_total;
    WriteFile(Path("x.qrlg"), kMiB);
    ASSERT_EQ(InitializeLogger(defaults), 1);
    Trace(Level::Info, "m", "f", "F", 1, "newer\r\n");
    // After this rotation the four old files and the new current file all remain, 5 in total.
    EXPECT_EQ(Folder(dir).size(), 5u);
}

TEST_F(RotationTest, CurrentFileThatCannotMoveIsNeverTruncated) {
    WriteFile(Path("x.qrlg"), kMiB);
    // Something that is not a log file holds the name the current file would move to.
    std::filesystem::create_directory(Path("x.qrlg.1"));
    WriteFile(Path("x.qrlg.1/keep"), "k");
    t_logger_config_t config = Config(1);
    config.max_size_mb = 1;
    ASSERT_EQ(InitializeLogger(config), 1);
    Trace(Level::Info, "m", "f", "F", 1, "appended\r\n");
    const std::string log = ReadFile(Path("x.qrlg"));
    // The move fails, so the line is appended after the full megabyte and the file is not emptied.
    ASSERT_GT(log.size(), kMiB.size());
    EXPECT_EQ(log.substr(0, kMiB.size()), kMiB);
    EXPECT_EQ(log.substr(kMiB.size() + 26), "appended\r\n");
    EXPECT_EQ(ReadFile(Path("x.qrlg.1/keep")), "k");
}

TEST_F(LogFileTest, LogDeletedWhileOpenIsMadeAgain) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        t_logger_config_t config = Config(mode);
        ASSERT_EQ(InitializeLogger(config), 1);
        const std::string path = Path(mode == 1 ? "x.qrlg" : "x.qrlb");
        Trace(Level::Info, "m", "f", "F", 1, "before\r\n");
        std::filesystem::remove(path);
        // The open file is checked against its name once a second.
        const time_t start = ::time(nullptr);
        // Busy-waits in 20 ms steps until the wall clock moves to the next second, so the next
        // write rechecks the file.
        while (::time(nullptr) == start)
            usleep(20000);
        Trace(Level::Info, "m", "f", "F", 1, "after\r\n");
        ASSERT_TRUE(Exists(path));
        if (mode == 1)
            EXPECT_EQ(ReadFile(path).substr(26), "after\r\n");
        else
            EXPECT_EQ(Decode(path).records.size(), 1u);
        DeinitializeLogger();
    }
}

TEST_F(LogFileTest, WriteCutShortLeavesNoTornRecord) {
    // The file size limit of a child process makes a write stop halfway.
    const pid_t child = fork();
    if (child == 0) {
        // Ignoring SIGXFSZ makes the over-limit write return short instead of killing the child.
        signal(SIGXFSZ, SIG_IGN);
        t_logger_config_t config = Config(2);
        InitializeLogger(config);
        Trace(Level::Info, "m", "f", "F", 1, "whole");
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        rlimit small = limit;
        // Leaves 30 bytes of room, so the 100-character record is cut partway.
        small.rlim_cur = std::filesystem::file_size(Path("x.qrlb")) + 30;
        setrlimit(RLIMIT_FSIZE, &small);
        Trace(Level::Info, "m", "f", "F", 1, "%s", std::string(100, 'x').c_str());
        // Restores the old limit before the last record, so the logger can go on writing.
        setrlimit(RLIMIT_FSIZE, &limit);
        Trace(Level::Info, "m", "f", "F", 1, "after");
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const DecodedFile log = Decode(Path("x.qrlb"));
    // The cut record is gone: only the records before and after it decode.
    ASSERT_EQ(log.records.size(), 2u);
    EXPECT_EQ(DecodeMessage(log.records[0].body).text, "whole");
    EXPECT_EQ(DecodeMessage(log.records[1].body).text, "after");
}

// The other writer of the torn-record test: when the logger's write finds the size limit, another
// process's record lands in the file before the logger sees the write fail.
int g_otherWriter = -1;
const char kOtherRecord[] = "another writer's record";

// Runs as the child's SIGXFSZ handler. It lifts the soft limit to the hard one just long enough to
// append the other record, then puts the kept limit back, so later writes still fail.
void AppendOtherRecord(int) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlim_t kept = limit.rlim_cur;
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_FSIZE, &limit);
    if (::write(g_otherWriter, kOtherRecord, sizeof kOtherRecord - 1) < 0) {
        // The test below finds the record missing.
    }
    limit.rlim_cur = kept;
    setrlimit(RLIMIT_FSIZE, &limit);
}

TEST_F(LogFileTest, TornRecordIsKeptWhenAnotherWriterAppendedAfterIt) {
    const std::string path = Path("x.qrlb");
    const pid_t child = fork();
    if (child == 0) {
        t_logger_config_t config = Config(2);
        InitializeLogger(config);
        Trace(Level::Info, "m", "f", "F", 1, "whole");
        // Saves the file as it stood before the cut record, for the parent to compare.
        WriteFile(Path("before"), ReadFile(path));
        // Opened with O_APPEND before the limit is lowered, so the handler's record goes to the
        // current end of the file.
        g_otherWriter = ::open(path.c_str(), O_WRONLY | O_APPEND);
        signal(SIGXFSZ, AppendOtherRecord);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = std::filesystem::file_size(path) + 30;
        setrlimit(RLIMIT_FSIZE, &limit);
        Trace(Level::Info, "m", "f", "F", 1, "%s", std::string(100, 'x').c_str());
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Cutting back to the size before the record would take the other writer's record with it.
    const std::string before = ReadFile(Path("before"));
    const std::string after = ReadFile(path);
    const std::string other = kOtherRecord;
    // The 30 torn bytes stay, followed by the other writer's record: the logger did not truncate
    // over it.
    ASSERT_EQ(after.size(), before.size() + 30 + other.size());
    EXPECT_EQ(after.substr(0, before.size()), before);
    EXPECT_EQ(after.substr(after.size() - other.size()), other);
}

}  // namespace
}  // namespace LogFilesTest
