#pragma once

// One logger slot: the configuration, the current log file and what the binary log needs (the
// name base and the counters). The slot table and the free functions of Logging.h are the
// interface the system uses; the members are there for hosts and tests.
#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "CString.h"
#include "Logging.h"
#include "QorUtilExport.h"
#include "WinTypes.h"
#include "counter_info_t.h"
#include "log_file_info_t.h"
#include "module_map_t.h"
#include "t_logger_config_t.h"

namespace QorUtilLibrary::Logging {

class t_logger_base_message;
class t_logger_message;

/// Rotation flags of CheckRotation.
enum RotationFlags : long {
    RotateAtStart = 0x01,
    RotateForced = 0x02,
    RotateTotalLimit = 0x20,
};

class QOR_UTIL_API CErrorLogger {
public:
    /// A free slot.
    CErrorLogger();
    /// A logger without an owner writing the text log of `config` (folder made when empty).
    explicit CErrorLogger(t_logger_config_t& config);
    /// A logger without an owner on the log file `path`; a non-empty `text` is written first.
    CErrorLogger(const CString& path, const CString& text);
    /// Copies everything but the open file.
    CErrorLogger(const CErrorLogger& other);
    CErrorLogger& operator=(const CErrorLogger& other);
    ~CErrorLogger();

    /// Takes the slot for the configuration's process and thread: names the log file, makes the
    /// folder and rotates at start as configured. 0 when the slot is taken or the log file
    /// cannot be named. The second argument is not read.
    int TryInitialize(t_logger_config_t config, long& unused);
    /// Frees the slot (the maps and sequences are kept for its next owner); returns 0.
    int TryDeinitialize();

    /// Writes one message. With `arguments` null the text is written as it stands; otherwise it
    /// is the format of `arguments`. 1 when written.
    int WriteRaw(Level::Codes level, const char* module, const char* source_file,
                 const char* function, unsigned long line, const char* text, va_list* arguments);
    int Write(Level::Codes level, const char* module, const char* source_file, const char* function,
              unsigned long line, const char* format, ...) __attribute__((format(printf, 7, 8)));
    /// Appends `text` to the log file as it stands (at most 6,399 characters); a failure is
    /// shown in a message box and gives 0.
    int WriteLine(const CString& text);
    /// Appends one message record to the binary log (the file header first when it is empty).
    int LogMessage(t_logger_message& message);
    /// Rewrites the name base file whole; 0 when it cannot be written (the old one stays).
    int UpdateLogDb();
    /// Rotates the listed files of one log (flags RotationFlags): the highest number first,
    /// each to the next number, never over an existing file; deletes what the limits do not
    /// keep. 1 when at least one file was renamed.
    int CheckRotation(long flags, std::vector<log_file_info_t>& files);
    /// Lists the log's files of one extension, the current file first, then by number; adds
    /// their sizes to `total`. Returns 0.
    int GatherStatistics(const char* extension, ULONGLONG& total,
                         std::vector<log_file_info_t>& files);
    /// Makes the log folder from the special folder and `sub_path` and creates it: 1 when it
    /// exists.
    int CreateLogPath();

    int LogCounter(unsigned& number, double first, double second, const char* text);
    int LogMemoryState(long number, const char* module, unsigned long line, const char* text);
    int LogCpuUsage(long number, const char* module, const char* text);
    int LogProcessList(long number, const char* module, const char* text);
    int RegisterNewCounter(const char* name, unsigned& number);
    counter_info_t* FindCounter(const char* name, unsigned number, int& found);
    std::map<unsigned, counter_info_t>& GetCounters() { return m_counters; }

    t_logger_config_t& GetConfig() { return m_config; }
    void SetConfig(t_logger_config_t& config);
    int Initialized() const { return m_initialized.load(std::memory_order_acquire); }
    void SetMasterProcessID(unsigned long id);
    void SetMasterThreadID(unsigned long id);
    void SetMasterInstance(HINSTANCE instance);
    unsigned long GetMasterProcessID() const;
    unsigned long GetMasterThreadID() const;
    HINSTANCE GetMasterInstance() const;
    /// The current log file.
    const char* GetLogFilePath() const { return m_logFilePath; }
    const std::map<uint32_t, module_map_t>& GetNameBase() const { return m_nameBase; }

private:
    int WriteText(Level::Codes level, const char* text, size_t length);
    int WriteBinary(Level::Codes level, const char* module, const char* source_file,
                    const char* function, unsigned long line, const char* text, size_t length);
    bool AddToNameBase(uint32_t moduleCrc, const char* module, uint32_t fileCrc,
                       const char* source_file, uint32_t functionCrc, const char* function);
    void LoadLogDb();
    /// Appends a record to `path`, with the file header of `headerKind` when the file is empty.
    int AppendRecord(t_logger_base_message& record, const CString& path, int32_t headerKind,
                     bool withCrc);
    bool OpenLogFile();
    void RecheckLogFile(LONGLONG now);
    void CloseLogFile();
    bool AppendToLogFile(const std::string& bytes);
    void RotateAtSizeLimit();
    CString FilePath(const char* extension) const;
    void ResetSlot();

    std::atomic<uint32_t> m_masterProcessId{0};
    std::atomic<uint32_t> m_masterThreadId{0};
    std::atomic<HINSTANCE> m_masterInstance{nullptr};
    int32_t m_recordSequence = 1;
    int32_t m_lineSequence = 1;
    std::string m_lineBuffer;  // grows when the slot writes, not before
    char m_logFilePath[260] = {};
    std::atomic<int32_t> m_initialized{0};
    t_logger_config_t m_config;
    std::map<uint32_t, module_map_t> m_nameBase;
    std::map<unsigned, counter_info_t> m_counters;
    // The names of the last message, known to be in the name base.
    uint32_t m_lastNames[3] = {};
    std::string m_lastNameTexts[3];
    bool m_lastNamesKnown = false;

    // The log file stays open between messages; every message is written out before Trace
    // returns. The size is kept here so the size limit needs no call per message.
    int m_fd = -1;
    ULONGLONG m_fileSize = 0;
    unsigned long m_fileDevice = 0;
    unsigned long m_fileInode = 0;
    LONGLONG m_checkedSecond = -1;
    // The local time of the text prefix, made once a second.
    LONGLONG m_prefixSecond = -1;
    char m_prefixTime[64] = {};
};

}  // namespace QorUtilLibrary::Logging
