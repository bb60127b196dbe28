/*
 * Writes an application's log to files in a per-user folder, either as text lines (mode 1) or as
 * binary records (mode 2), and keeps side files for counters, memory, CPU and process lists. A
 * message goes from Write through WriteRaw, which formats it, to WriteText or WriteBinary, which
 * build it in a reused line buffer and append it through one kept descriptor whose size is tracked
 * in m_fileSize. Binary records carry CRCs of module, file and function names, and the names
 * themselves are saved to a ".qrld" name base beside the logs. Rotation renames "name" to
 * "name.1", "name.1" to "name.2" and so on, at start, at a size limit and under a total limit.
 * TryInitialize or the config constructor sets the folder and path that every write relies on.
 */
#include "CErrorLogger.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "CException.h"
#include "CFile.h"
#include "CFileException.h"
#include "CodePage.h"
#include "LogBytes.h"
#include "Notifier.h"
#include "SafeSave.h"
#include "UtilErrors.h"
#include "t_logger_counter.h"
#include "t_logger_cpu_info.h"
#include "t_logger_mem_info.h"
#include "t_logger_message.h"
#include "t_log_process_list.h"

namespace QorUtilLibrary::Logging {

using namespace QorUtil::Internal;

namespace {

constexpr size_t kLineBufferSize = 2147483;
constexpr int kMaxWriteLine = 6399;
constexpr int kApplicationData = 26;

// Turns a stored path into the form used for system calls: the text is converted from code page
// 1251 to UTF-8 and each backslash becomes a slash, so "logs\\app.qrlg" becomes "logs/app.qrlg".
std::string DiskPath(const char* path) {
    std::string disk = CodePage::Cp1251ToUtf8(path);
    std::replace(disk.begin(), disk.end(), '\\', '/');
    return disk;
}

// Copies `text` into a fixed field; false (field untouched) when it does not fit, since a cut
// path would name another file.
bool CopyField(char* field, size_t size, const CString& text) {
    // A text of length size-1 still fits with its terminator; one of length size does not.
    if (static_cast<size_t>(text.GetLength()) >= size)
        return false;
    std::memcpy(field, text.GetString(), text.GetLength() + 1);
    return true;
}

// Every special folder of the logs maps to the user's data folder.
CString SpecialFolder() {
    // XDG_DATA_HOME is used only when absolute, then HOME plus "/.local/share"; with neither, the
    // empty result makes CreateLogPath fail.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return CodePage::Utf8ToCp1251(xdg);
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return CodePage::Utf8ToCp1251(home) + "/.local/share";
    return CString();
}

// Creates a folder and any missing parents: for "/a/b/c" it makes "/a", "/a/b" and "/a/b/c" in
// turn, letting EEXIST pass. The result is true only when the path ends up a directory; an
// existing non-directory gives false at once.
bool MakeFolders(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    for (size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
        const std::string part = at == std::string::npos ? path : path.substr(0, at);
        if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
        if (at == std::string::npos)
            break;
    }
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Converts a POSIX time to 100-nanosecond ticks counted from a fixed earlier epoch: the seconds
// are shifted by a constant offset and scaled by 10^7, and the nanoseconds are divided by 100, so
// tv_nsec 250 adds 2 ticks.
ULONGLONG FileTime(const timespec& t) {
    return (static_cast<ULONGLONG>(t.tv_sec) + 11644473600ULL) * 10000000ULL +
           static_cast<ULONGLONG>(t.tv_nsec) / 100;
}

// The rotation number of a log file's name: 0 for the current file, N for "name.N"; false when
// the name is not one of the log's.
bool RotationNumber(const std::string& name, const std::string& base, unsigned long& number) {
    if (name == base) {
        number = 0;
        return true;
    }
    // At least one character must follow the dot, so "app.qrlg." and "app.qrlgx" are both
    // rejected.
    if (name.size() < base.size() + 2 || name.compare(0, base.size(), base) != 0 ||
        name[base.size()] != '.')
        return false;
    const std::string digits = name.substr(base.size() + 1);
    // At most nine digits, so the value stays below 10^9; "app.qrlg.0" parses but is refused
    // below, since 0 is kept for the current file.
    if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(),
                                          [](unsigned char c) { return c >= '0' && c <= '9'; }))
        return false;
    number = std::strtoul(digits.c_str(), nullptr, 10);
    return number > 0;
}

// Appends all of `bytes`. A write that fails halfway is cut back off, so no torn record stays in
// the file, but only while the part is known to be the file's end: what another writer appended
// meanwhile is never cut.
bool AppendBytes(int fd, const std::string& bytes, ULONGLONG sizeBefore) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A write cut short by a signal is retried; a short positive write advances done, and the
        // loop writes the rest.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            struct stat st {};
            // The cut is made only when the file's size is exactly its old size plus what this
            // call wrote, that is, when nobody else has appended in between.
            if (done > 0 && ::fstat(fd, &st) == 0 &&
                static_cast<ULONGLONG>(st.st_size) == sizeBefore + done &&
                ::ftruncate(fd, static_cast<off_t>(sizeBefore)) != 0) {
                // The torn part stays; the next record still carries its own length.
            }
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

int OpenForAppend(const std::string& diskPath) {
    // O_APPEND makes each write land at the file's end even when other processes write to the same
    // file; O_CLOEXEC keeps the descriptor out of child programs.
    return ::open(diskPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
}

}  // namespace

CErrorLogger::CErrorLogger() = default;

// Sets up only the folder and the path; the name base and rotation are left untouched.
CErrorLogger::CErrorLogger(t_logger_config_t& config) {
    m_config = config;
    if (!m_config.folder[0])
        CreateLogPath();
    // The text extension is always used here, whatever m_config.mode says; a path that does not
    // fit leaves m_logFilePath as it was.
    CopyField(m_logFilePath, sizeof m_logFilePath, FilePath(".qrlg"));
    m_initialized.store(1, std::memory_order_release);
}

// Names the log by a given path and, for non-empty text, appends that text at once through
// WriteLine.
CErrorLogger::CErrorLogger(const CString& path, const CString& text) {
    CopyField(m_logFilePath, sizeof m_logFilePath, path);
    if (!text.IsEmpty())
        WriteLine(text);
}

// Built through operator=, so the copy shares no descriptor with other and opens its own on its
// first write.
CErrorLogger::CErrorLogger(const CErrorLogger& other) {
    *this = other;
}

CErrorLogger& CErrorLogger::operator=(const CErrorLogger& other) {
    if (this == &other)
        return *this;
    // The descriptor is not copied: this object's own is closed and reopened on the next write,
    // and the cached name CRCs and time stamps are reset so they are recomputed for it.
    CloseLogFile();
    m_masterProcessId.store(other.m_masterProcessId.load());
    m_masterThreadId.store(other.m_masterThreadId.load());
    m_masterInstance.store(other.m_masterInstance.load());
    m_recordSequence = other.m_recordSequence;
    m_lineSequence = other.m_lineSequence;
    m_lineBuffer = other.m_lineBuffer;
    std::memcpy(m_logFilePath, other.m_logFilePath, sizeof m_logFilePath);
    m_initialized.store(other.m_initialized.load());
    m_config = other.m_config;
    m_nameBase = other.m_nameBase;
    m_lastNamesKnown = false;
    m_counters = other.m_counters;
    m_prefixSecond = -1;
    m_checkedSecond = -1;
    return *this;
}

CErrorLogger::~CErrorLogger() {
    TryDeinitialize();
}

// Returns 0 both when this object already has a master process and is initialized, in which case
// nothing changes, and when no log path can be made; it returns 1 after a full set-up.
int CErrorLogger::TryInitialize(t_logger_config_t config, long&) {
    if (m_masterProcessId.load() != 0 && Initialized())
        return 0;
    m_lineSequence = 1;
    m_recordSequence = 1;
    m_config = config;
    CloseLogFile();
    // Without a configured folder, one under the user's data folder is made; if that fails, folder
    // stays empty and set-up returns 0 just below.
    if (!m_config.folder[0])
        CreateLogPath();
    const char* extension = m_config.mode == 2 ? ".qrlb" : ".qrlg";
    if (!m_config.folder[0] || !CopyField(m_logFilePath, sizeof m_logFilePath, FilePath(extension)))
        return 0;
    // The name base is that of the log now named, never one left from an earlier owner: a name
    // already in memory is not written again, so it would be missing from this log's file.
    m_nameBase.clear();
    m_lastNamesKnown = false;
    // Loaded after the clear, so names from earlier runs of this same log are back in memory and
    // UpdateLogDb keeps them when it rewrites the file.
    if (m_config.mode == 2)
        LoadLogDb();
    std::vector<log_file_info_t> files;
    ULONGLONG total = 0;
    // A non-empty current file is moved to ".1" and older ones are shifted, so this run starts a
    // fresh file. With system_logs the ".qrlm" files are rotated the same way, except that a
    // current ".qrlm" is deleted rather than renamed.
    if (m_config.rotate_at_start) {
        GatherStatistics(extension, total, files);
        CheckRotation(RotateAtStart, files);
    }
    if (m_config.system_logs) {
        files.clear();
        GatherStatistics(".qrlm", total, files);
        CheckRotation(RotateAtStart, files);
    }
    // Set last, after the path and the rotation, so the object counts as initialized only once
    // those are done.
    m_masterProcessId.store(m_config.process_id);
    m_masterThreadId.store(m_config.thread_id);
    m_masterInstance.store(m_config.instance);
    m_initialized.store(1, std::memory_order_release);
    return 1;
}

// Closes the log and clears the master IDs, so TryInitialize can set the logger up again with
// another config; it returns 0 in every case.
int CErrorLogger::TryDeinitialize() {
    CloseLogFile();
    m_initialized.store(0, std::memory_order_release);
    m_masterProcessId.store(0);
    m_masterThreadId.store(0);
    m_masterInstance.store(nullptr);
    return 0;
}

void CErrorLogger::SetConfig(t_logger_config_t& config) {
    m_config = config;
}
void CErrorLogger::SetMasterProcessID(unsigned long id) {
    m_masterProcessId.store(static_cast<uint32_t>(id));
}
void CErrorLogger::SetMasterThreadID(unsigned long id) {
    m_masterThreadId.store(static_cast<uint32_t>(id));
}
void CErrorLogger::SetMasterInstance(HINSTANCE instance) {
    m_masterInstance.store(instance);
}
unsigned long CErrorLogger::GetMasterProcessID() const {
    return m_masterProcessId.load(std::memory_order_acquire);
}
unsigned long CErrorLogger::GetMasterThreadID() const {
    return m_masterThreadId.load(std::memory_order_acquire);
}
HINSTANCE CErrorLogger::GetMasterInstance() const {
    return m_masterInstance.load(std::memory_order_acquire);
}

// For example, folder "/data/logs", application "svc" and ".qrlg" give "/data/logs/svc.qrlg".
CString CErrorLogger::FilePath(const char* extension) const {
    CString path;
    path.Format("%s/%s%s", m_config.folder, m_config.application, extension);
    return path;
}

// Builds the folder from the user's data folder, a fixed subfolder and sub_path, with backslashes
// turned into slashes and trailing slashes cut, so sub_path "a\\b\\" ends in ".../a/b". It returns
// 1 only when the path fits in m_config.folder and exists as a directory afterwards. An
// out-of-range csidl is reset to the default constant.
int CErrorLogger::CreateLogPath() {
    if (static_cast<unsigned>(m_config.csidl) > 56)
        m_config.csidl = kApplicationData;
    const CString base = SpecialFolder();
    if (base.IsEmpty())
        return 0;
    CString sub = m_config.sub_path;
    sub.Replace('\\', '/');
    CString folder = base + "/Norvell/" + sub;
    while (folder.GetLength() > 1 && folder[folder.GetLength() - 1] == '/')
        folder.Truncate(folder.GetLength() - 1);
    if (!CopyField(m_config.folder, sizeof m_config.folder, folder))
        return 0;
    return MakeFolders(DiskPath(m_config.folder)) ? 1 : 0;
}

// Opens at most once, and an open m_fd is reused. The file's size, device and inode are taken from
// the descriptor at open, and RecheckLogFile later compares the path against that device and
// inode.
bool CErrorLogger::OpenLogFile() {
    if (m_fd >= 0)
        return true;
    if (!m_logFilePath[0])
        return false;
    m_fd = OpenForAppend(DiskPath(m_logFilePath));
    if (m_fd < 0)
        return false;
    struct stat st {};
    // If fstat fails, the size is taken as 0, so the next binary write puts a header first, and
    // the zeroed device and inode make a later recheck reopen the file.
    m_fileSize = ::fstat(m_fd, &st) == 0 ? static_cast<ULONGLONG>(st.st_size) : 0;
    m_fileDevice = st.st_dev;
    m_fileInode = st.st_ino;
    return true;
}

void CErrorLogger::RecheckLogFile(LONGLONG now) {
    // Once a second the open file is compared with what the path names: a log deleted or moved
    // away by someone else is opened anew, as it was when every message opened it.
    if (m_fd < 0 || now == m_checkedSecond)
        return;
    m_checkedSecond = now;
    struct stat st {};
    if (::stat(DiskPath(m_logFilePath).c_str(), &st) != 0 || st.st_dev != m_fileDevice ||
        st.st_ino != m_fileInode) {
        CloseLogFile();
        return;
    }
    // For the same file, the size is refreshed, which takes in what other writers appended since,
    // so the size-limit check sees those bytes too.
    m_fileSize = static_cast<ULONGLONG>(st.st_size);
}

void CErrorLogger::CloseLogFile() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_fileSize = 0;
}

bool CErrorLogger::AppendToLogFile(const std::string& bytes) {
    if (!OpenLogFile())
        return false;
    if (!AppendBytes(m_fd, bytes, m_fileSize)) {
        // Opened again for the next message, which finds the file as it then is.
        CloseLogFile();
        return false;
    }
    m_fileSize += bytes.size();
    return true;
}

// Formats in two passes: vsnprintf on one copy of the list measures the length n, then a second
// copy writes at most kLineBufferSize-1 characters plus a terminator, which is popped afterwards.
// Each pass needs its own va_copy because a va_list can be walked only once. Without arguments the
// text is used as it stands, not as a format. Mode 2 goes to WriteBinary, mode 1 to WriteText, and
// any other mode writes nothing and returns 0.
int CErrorLogger::WriteRaw(Level::Codes level, const char* module, const char* source_file,
                           const char* function, unsigned long line, const char* text,
                           va_list* arguments) {
    std::string formatted;
    const char* body = text ? text : "";
    size_t length;
    if (arguments) {
        va_list measure;
        va_copy(measure, *arguments);
        const int n = std::vsnprintf(nullptr, 0, body, measure);
        va_end(measure);
        // A format error reported by vsnprintf drops the message.
        if (n < 0)
            return 0;
        formatted.resize(std::min(static_cast<size_t>(n), kLineBufferSize - 1) + 1);
        va_list args;
        va_copy(args, *arguments);
        std::vsnprintf(formatted.data(), formatted.size(), body, args);
        va_end(args);
        formatted.pop_back();
        body = formatted.c_str();
        length = formatted.size();
    } else {
        length = std::strlen(body);
    }
    if (m_config.mode == 2)
        return WriteBinary(level, module, source_file, function, line, body, length);
    if (m_config.mode == 1)
        return WriteText(level, body, length);
    return 0;
}

int CErrorLogger::Write(Level::Codes level, const char* module, const char* source_file,
                        const char* function, unsigned long line, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = WriteRaw(level, module, source_file, function, line, format, &args);
    va_end(args);
    return result;
}

// Lays out a line as "dd.mm.yyyy hh:mm:ss [TAG] text" in m_lineBuffer; the date part is formatted
// only when the second changes and is otherwise reused from m_prefixTime.
int CErrorLogger::WriteText(Level::Codes level, const char* text, size_t length) {
    const time_t now = ::time(nullptr);
    RecheckLogFile(static_cast<LONGLONG>(now));
    if (static_cast<LONGLONG>(now) != m_prefixSecond) {
        struct tm local {};
        localtime_r(&now, &local);
        std::snprintf(m_prefixTime, sizeof m_prefixTime, "%02d.%02d.%d %02d:%02d:%02d",
                      local.tm_mday, local.tm_mon + 1, local.tm_year + 1900, local.tm_hour,
                      local.tm_min, local.tm_sec);
        m_prefixSecond = static_cast<LONGLONG>(now);
    }
    m_lineBuffer.clear();
    m_lineBuffer += m_prefixTime;
    m_lineBuffer += " [";
    m_lineBuffer += LevelTag(level);
    m_lineBuffer += "] ";
    // Continuation lines start under the first character of the text.
    const size_t indent = m_lineBuffer.size();
    const char* end = text + length;
    // Each newline is kept, and the line after it gets the prefix's width in spaces: with a
    // 26-character prefix, "a\nb" becomes "a\n", then 26 spaces, then "b".
    for (const char* p = text; p < end;) {
        const char* feed = static_cast<const char*>(std::memchr(p, '\n', end - p));
        const char* stop = feed ? feed + 1 : end;
        m_lineBuffer.append(p, stop - p);
        if (feed && stop < end)
            m_lineBuffer.append(indent, ' ');
        p = stop;
        // The loop stops once the buffer is full, and the resize below cuts it to exactly
        // kLineBufferSize-1 bytes, so a very long message is cut rather than refused.
        if (m_lineBuffer.size() >= kLineBufferSize - 1)
            break;
    }
    if (m_lineBuffer.size() > kLineBufferSize - 1)
        m_lineBuffer.resize(kLineBufferSize - 1);

    // max_size_mb is in MiB, so 5 gives 5<<20 = 5242880 bytes. The check comes before the append,
    // so a line is never split across two files, and the file that crosses the limit is rotated on
    // the next message.
    const ULONGLONG limit = static_cast<ULONGLONG>(m_config.max_size_mb) << 20;
    if (m_config.max_size_mb > 0 && OpenLogFile() && m_fileSize >= limit)
        RotateAtSizeLimit();
    if (!AppendToLogFile(m_lineBuffer))
        return 0;
    // Counted only when the line was written.
    ++m_lineSequence;
    return 1;
}

int CErrorLogger::WriteBinary(Level::Codes level, const char* module, const char* source_file,
                              const char* function, unsigned long line, const char* text,
                              size_t length) {
    // Most messages come from where the last one came from: their names are known already.
    const char* names[3] = {module ? module : "", source_file ? source_file : "",
                            function ? function : ""};
    // The CRCs are recomputed only when a name differs from the previous message's; a name never
    // seen before also rewrites the whole name file through UpdateLogDb.
    bool known = m_lastNamesKnown;
    for (int i = 0; i < 3 && known; ++i)
        known = m_lastNameTexts[i] == names[i];
    if (!known) {
        for (int i = 0; i < 3; ++i) {
            m_lastNames[i] = NameCrc(names[i]);
            m_lastNameTexts[i] = names[i];
        }
        m_lastNamesKnown = true;
        if (AddToNameBase(m_lastNames[0], names[0], m_lastNames[1], names[1], m_lastNames[2],
                          names[2]))
            UpdateLogDb();
    }
    const uint32_t moduleCrc = m_lastNames[0];
    const uint32_t fileCrc = m_lastNames[1];
    const uint32_t functionCrc = m_lastNames[2];
    // The record is put together in the line buffer, so a message costs no allocation.
    const int32_t sequence = m_lineSequence++;
    const LONGLONG now = static_cast<LONGLONG>(::time(nullptr));
    RecheckLogFile(now);
    if (!OpenLogFile())
        return 0;
    m_lineBuffer.clear();
    // An empty file gets the binary header first, in the same append as the record.
    if (m_fileSize == 0)
        m_lineBuffer = t_log_header_t(BinaryLogKind).Serialize();
    // BeginRecord returns the record's start in the buffer, and EndRecord takes that offset back
    // once the body is in, adding a CRC only when m_config.crc is set.
    const size_t at = BeginRecord(m_lineBuffer, MessageKind, now, 0, sequence);
    PutMessageBody(m_lineBuffer, level, moduleCrc, fileCrc, functionCrc, static_cast<int32_t>(line),
                   std::string_view(text, length));
    EndRecord(m_lineBuffer, at, m_config.crc != 0);
    if (!AppendToLogFile(m_lineBuffer))
        return 0;
    // Unlike text mode, the limit is checked after the append, so the file is rotated as soon as a
    // record takes it to the limit.
    const ULONGLONG limit = static_cast<ULONGLONG>(m_config.max_size_mb) << 20;
    if (m_config.max_size_mb > 0 && m_fileSize >= limit)
        RotateAtSizeLimit();
    return 1;
}

// Closes the descriptor first so the current file can be renamed, then moves it to ".1" with older
// ones shifted and, when max_total is set, drops the oldest files beyond that total; the next
// OpenLogFile then creates a fresh file.
void CErrorLogger::RotateAtSizeLimit() {
    CloseLogFile();
    std::vector<log_file_info_t> files;
    ULONGLONG total = 0;
    GatherStatistics(m_config.mode == 2 ? ".qrlb" : ".qrlg", total, files);
    CheckRotation(RotateForced | RotateTotalLimit, files);
    // Never truncated: when the current file could not be moved, writing goes on at its end.
    OpenLogFile();
}

// Appends text through CFile rather than the kept descriptor, cut to kMaxWriteLine characters. On
// a file error a message box is shown, the exception object is deleted and 0 is returned.
int CErrorLogger::WriteLine(const CString& text) {
    const CString line = text.Left(kMaxWriteLine);
    try {
        CFile file(m_logFilePath, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite |
                                      CFile::shareDenyWrite);
        file.SeekToEnd();
        file.Write(line.GetString(), static_cast<UINT>(line.GetLength()));
        file.Close();
    } catch (CFileException* e) {
        AfxMessageBox(
            CString("Ошибка при открытии файла журнала!\n") + UTIL::GetExceptionMessage(e),
            MB_OK | MB_ICONERROR);
        e->Delete();
        return 0;
    } catch (CException* e) {
        AfxMessageBox(CString("Ошибка записи журнала!\n") + UTIL::GetExceptionMessage(e),
                      MB_OK | MB_ICONERROR);
        e->Delete();
        return 0;
    }
    // The kept descriptor's size is refreshed from the file, so a later failed binary append cuts
    // back to the right size and the header check sees the bytes written here.
    if (m_fd >= 0) {
        struct stat st {};
        if (::fstat(m_fd, &st) == 0)
            m_fileSize = static_cast<ULONGLONG>(st.st_size);
    }
    return 1;
}

int CErrorLogger::LogMessage(t_logger_message& message) {
    return AppendRecord(message, m_logFilePath, BinaryLogKind, m_config.crc != 0);
}

// For the log's own path, the kept descriptor and its tracked size are used; for any other path,
// the file is opened, written and closed within this call. Either way, an empty file gets a header
// of headerKind before the record.
int CErrorLogger::AppendRecord(t_logger_base_message& record, const CString& path,
                               int32_t headerKind, bool withCrc) {
    std::string bytes;
    if (path == m_logFilePath) {
        if (!OpenLogFile())
            return 0;
        if (m_fileSize == 0)
            bytes = t_log_header_t(headerKind).Serialize();
        bytes += record.Serialize(withCrc);
        return AppendToLogFile(bytes) ? 1 : 0;
    }
    const int fd = OpenForAppend(DiskPath(path));
    if (fd < 0)
        return 0;
    struct stat st {};
    const ULONGLONG size = ::fstat(fd, &st) == 0 ? static_cast<ULONGLONG>(st.st_size) : 0;
    if (size == 0)
        bytes = t_log_header_t(headerKind).Serialize();
    bytes += record.Serialize(withCrc);
    const bool ok = AppendBytes(fd, bytes, size);
    ::close(fd);
    return ok ? 1 : 0;
}

// Adds to a three-level map of module, file and function, each keyed by CRC; an existing CRC keeps
// its first name. It returns true when any level got a new entry, which is what makes WriteBinary
// rewrite the name file.
bool CErrorLogger::AddToNameBase(uint32_t moduleCrc, const char* module, uint32_t fileCrc,
                                 const char* source_file, uint32_t functionCrc,
                                 const char* function) {
    bool added = false;
    auto m = m_nameBase.find(moduleCrc);
    if (m == m_nameBase.end()) {
        m = m_nameBase.emplace(moduleCrc, module_map_t()).first;
        m->second.crc = moduleCrc;
        m->second.name = module;
        added = true;
    }
    auto f = m->second.files.find(fileCrc);
    if (f == m->second.files.end()) {
        f = m->second.files.emplace(fileCrc, module_map_t::file_t()).first;
        f->second.name = source_file;
        added = true;
    }
    if (f->second.functions.emplace(functionCrc, CString(function)).second)
        added = true;
    return added;
}

// The layout is the header, the module count, then for each module its CRC, name and file count,
// for each file its CRC, name and function count, and for each function its CRC and name.
// LoadLogDb reads the same order back.
int CErrorLogger::UpdateLogDb() {
    std::string bytes = t_log_header_t(NameBaseKind).Serialize();
    Put<uint32_t>(bytes, static_cast<uint32_t>(m_nameBase.size()));
    for (const auto& [moduleCrc, module] : m_nameBase) {
        Put<uint32_t>(bytes, moduleCrc);
        PutString(bytes, module.name.str());
        Put<uint32_t>(bytes, static_cast<uint32_t>(module.files.size()));
        for (const auto& [fileCrc, file] : module.files) {
            Put<uint32_t>(bytes, fileCrc);
            PutString(bytes, file.name.str());
            Put<uint32_t>(bytes, static_cast<uint32_t>(file.functions.size()));
            for (const auto& [functionCrc, function] : file.functions) {
                Put<uint32_t>(bytes, functionCrc);
                PutString(bytes, function.str());
            }
        }
    }
    // Written whole beside the old one and moved over it, so a crash never leaves the binary
    // logs without their names.
    return Platform::SaveFileAtomically(FilePath(".qrld"), bytes, nullptr) ? 1 : 0;
}

// The name base left by earlier runs: its names resolve the records of the rotated binary logs,
// so they are kept when this run adds its own. A file that does not read whole is not taken.
void CErrorLogger::LoadLogDb() {
    const std::string disk = DiskPath(FilePath(".qrld"));
    FILE* f = std::fopen(disk.c_str(), "rbe");
    if (!f)
        return;
    std::string data;
    char buffer[65536];
    size_t n;
    // Reading stops after the chunk that brings the data to 64 MiB or beyond.
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0 && data.size() < (64u << 20))
        data.append(buffer, n);
    std::fclose(f);

    ByteReader in(data);
    float version = 0;
    int32_t kind = -1;
    CString text;
    uint32_t modules = 0;
    // The version and the header's string are read only to get past them; the kind is the only
    // value checked.
    if (!in.Get(version) || !in.Get(kind) || kind != NameBaseKind || !in.GetString(text) ||
        !in.Get(modules))
        return;
    // Built in a local map and moved in only at the end, so any short read leaves m_nameBase as it
    // was.
    std::map<uint32_t, module_map_t> base;
    for (uint32_t i = 0; i < modules; ++i) {
        module_map_t module;
        uint32_t files = 0;
        if (!in.Get(module.crc) || !in.GetString(module.name) || !in.Get(files))
            return;
        for (uint32_t j = 0; j < files; ++j) {
            uint32_t fileCrc = 0;
            uint32_t functions = 0;
            module_map_t::file_t file;
            if (!in.Get(fileCrc) || !in.GetString(file.name) || !in.Get(functions))
                return;
            for (uint32_t k = 0; k < functions; ++k) {
                uint32_t functionCrc = 0;
                CString name;
                if (!in.Get(functionCrc) || !in.GetString(name))
                    return;
                file.functions.emplace(functionCrc, name);
            }
            module.files.emplace(fileCrc, std::move(file));
        }
        base.emplace(module.crc, std::move(module));
    }
    m_nameBase = std::move(base);
}

// Lists the folder's regular files named application plus extension, such as "app.qrlg" and
// "app.qrlg.N", whose names fit in a log_file_info_t. They are sorted by rotation number with the
// current file first, and their sizes are added to total. When none exist, one entry with the bare
// name is added, so the caller still has the current file to work on. It returns 0 in every case.
int CErrorLogger::GatherStatistics(const char* extension, ULONGLONG& total,
                                   std::vector<log_file_info_t>& files) {
    const std::string base = CodePage::Cp1251ToUtf8(
        (CString(m_config.application) + (extension ? extension : "")).str());
    const std::string folder = DiskPath(m_config.folder);
    std::vector<std::pair<unsigned long, log_file_info_t>> found;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            unsigned long number = 0;
            if (!RotationNumber(entry->d_name, base, number))
                continue;
            struct stat st {};
            if (::stat((folder + "/" + entry->d_name).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
                continue;
            log_file_info_t info;
            if (!CopyField(info.name, sizeof info.name,
                           CString(CodePage::Utf8ToCp1251(entry->d_name))))
                continue;
            // st_ctim is the time of the last status change.
            info.creation_time = FileTime(st.st_ctim);
            info.last_write_time = FileTime(st.st_mtim);
            info.size = static_cast<ULONGLONG>(st.st_size);
            found.emplace_back(number, info);
        }
        ::closedir(dir);
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    if (found.empty()) {
        log_file_info_t info;
        CopyField(info.name, sizeof info.name, CString(CodePage::Utf8ToCp1251(base)));
        files.push_back(info);
        return 0;
    }
    for (const auto& [number, info] : found) {
        files.push_back(info);
        total += info.size;
    }
    return 0;
}

// Decides whether to rotate, then renames or deletes each log entry in files. A name is split into
// a stem and a number: "app.qrlg" has stem "app.qrlg" and number 0, and "app.qrlg.3" has stem
// "app.qrlg" and number 3; other names are skipped. It returns 1 when at least one file was
// renamed.
int CErrorLogger::CheckRotation(long flags, std::vector<log_file_info_t>& files) {
    struct Entry {
        unsigned long number;
        std::string stem;  // the current file's name
        const log_file_info_t* info;
    };
    std::vector<Entry> entries;
    for (const log_file_info_t& info : files) {
        const std::string name = info.name;
        const size_t dot = name.rfind('.');
        if (dot == std::string::npos)
            continue;
        const std::string extension = name.substr(dot + 1);
        if (extension == "qrlg" || extension == "qrlc" || extension == "qrlb" ||
            extension == "qrlm" || extension == "qrld") {
            entries.push_back({0, name, &info});
            continue;
        }
        unsigned long number = 0;
        if (!RotationNumber(name, name.substr(0, dot), number))
            continue;  // not a log file: left alone
        entries.push_back({number, name.substr(0, dot), &info});
    }
    // Oldest last: the total limit keeps the newest files that fit.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.number < b.number; });

    bool rotate = false;
    if (flags & RotateAtStart) {
        // Only a current file with something in it is moved away.
        rotate = !entries.empty() && entries.front().number == 0 && entries.front().info->size > 0;
    } else if (flags & RotateForced) {
        rotate = true;
    }
    if (flags & RotateTotalLimit)
        rotate = true;
    if (!rotate || entries.empty())
        return 0;

    // Sizes are rounded down to whole KiB and summed from the current file towards the oldest; the
    // first rotated file that takes the sum past max_total MiB is dropped, and so is every older
    // one. For example, with a 1 MiB limit and sizes of 700, 300 and 200 KiB, the sum reaches 1200
    // KiB at the third file, so it is removed.
    std::vector<bool> keep(entries.size(), true);
    if ((flags & RotateTotalLimit) && m_config.max_total > 0) {
        const ULONGLONG limit = static_cast<ULONGLONG>(m_config.max_total) << 20;
        ULONGLONG sum = 0;
        bool over = false;
        for (size_t i = 0; i < entries.size(); ++i) {
            sum += entries[i].info->size & ~static_cast<ULONGLONG>(1023);
            // The current file is always kept: it is what was just written.
            if (entries[i].number != 0 && (over || sum > limit)) {
                over = true;
                keep[i] = false;
            }
        }
    }

    int renamed = 0;
    // Walked from the highest number down, so "name.3" has become "name.4" before "name.2" is
    // renamed to "name.3".
    for (size_t k = entries.size(); k-- > 0;) {
        const Entry& e = entries[k];
        const CString full = CString(m_config.folder) + "/" + CString(e.info->name);
        const unsigned long next = e.number + 1;
        const std::string extension = e.stem.substr(e.stem.rfind('.') + 1);
        // Removed instead of renamed: a current counter or memory file, any file whose new number
        // would exceed max_old_files (with 3, "name.3" is deleted and "name.2" becomes "name.3"),
        // and any file the total limit dropped.
        const bool remove = (e.number == 0 && (extension == "qrlc" || extension == "qrlm")) ||
                            (m_config.max_old_files > 0 &&
                             next > static_cast<unsigned long>(m_config.max_old_files)) ||
                            !keep[k];
        if (remove) {
            ::unlink(DiskPath(full).c_str());
            continue;
        }
        CString target;
        target.Format("%s/%s.%lu", m_config.folder, e.stem.c_str(), next);
        // Never over an existing file: that file would be lost.
        if (::renameat2(AT_FDCWD, DiskPath(full).c_str(), AT_FDCWD, DiskPath(target).c_str(),
                        RENAME_NOREPLACE) == 0)
            ++renamed;
    }
    return renamed > 0 ? 1 : 0;
}

// Returns 0 without a change when a counter with that name, or with the number passed in, is
// already registered. Otherwise it assigns the next number, the count plus one, and returns 1.
int CErrorLogger::RegisterNewCounter(const char* name, unsigned& number) {
    int found = 0;
    FindCounter(name, number, found);
    if (found)
        return 0;
    number = static_cast<unsigned>(m_counters.size() + 1);
    counter_info_t counter;
    counter.number = number;
    counter.name = name;
    m_counters[number] = counter;
    return 1;
}

// A non-empty name matches by name, and any counter also matches on its number; the first match in
// map order wins.
counter_info_t* CErrorLogger::FindCounter(const char* name, unsigned number, int& found) {
    for (auto& [key, counter] : m_counters) {
        if ((name && name[0] && counter.name == name) || counter.number == number) {
            found = 1;
            return &counter;
        }
    }
    found = 0;
    return nullptr;
}

// For an unregistered number, the record is written without setting its source and sequence. Mode
// 2 puts the record into the main binary log, and other modes into a per-counter file, so number 7
// gives "app[07].qrlc".
int CErrorLogger::LogCounter(unsigned& number, double first, double second, const char* text) {
    t_logger_counter record(first, second, CString(text));
    auto counter = m_counters.find(number);
    if (counter != m_counters.end()) {
        record.source = static_cast<int32_t>(number);
        record.sequence = counter->second.sequence++;
    }
    if (m_config.mode == 2)
        return AppendRecord(record, m_logFilePath, BinaryLogKind, false);
    CString path;
    path.Format("%s/%s[%02u].qrlc", m_config.folder, m_config.application, number);
    return AppendRecord(record, path, CounterKind, false);
}

// Memory and process-list records share m_recordSequence, which TryInitialize resets to 1.
int CErrorLogger::LogMemoryState(long number, const char*, unsigned long, const char* text) {
    t_logger_mem_info record{CString(text)};
    record.source = static_cast<int32_t>(number);
    record.sequence = m_recordSequence++;
    if (m_config.mode == 2)
        return AppendRecord(record, m_logFilePath, BinaryLogKind, m_config.crc != 0);
    return AppendRecord(record, FilePath(".qrlm"), MemoryKind, m_config.crc != 0);
}

// The CPU sample is taken at the call; it goes to the binary log in mode 2 and to a ".qrlu" file
// otherwise, never with a CRC.
int CErrorLogger::LogCpuUsage(long, const char*, const char* text) {
    t_logger_cpu_info record{CString(text)};
    record.TakeSample();
    if (m_config.mode == 2)
        return AppendRecord(record, m_logFilePath, BinaryLogKind, false);
    return AppendRecord(record, FilePath(".qrlu"), CpuKind, false);
}

// Routed like LogMemoryState: to the binary log in mode 2, otherwise to a ".qrlp" file.
int CErrorLogger::LogProcessList(long number, const char*, const char*) {
    t_log_process_list record;
    record.GetProcessList(nullptr);
    record.source = static_cast<int32_t>(number);
    record.sequence = m_recordSequence++;
    if (m_config.mode == 2)
        return AppendRecord(record, m_logFilePath, BinaryLogKind, m_config.crc != 0);
    return AppendRecord(record, FilePath(".qrlp"), ProcessListKind, m_config.crc != 0);
}

}  // namespace QorUtilLibrary::Logging
