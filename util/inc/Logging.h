#pragma once

// The diagnostic log of the programs and libraries of the system. A program initialises the
// logger once with a configuration; from then on every library of that program writes through
// Trace. A logger slot belongs to the process and thread that initialised it: calls from any other
// thread find no slot and write nothing.
#include "QorUtilExport.h"
#include "t_logger_config_t.h"

namespace QorUtilLibrary::Logging {

namespace Level {
/// Message levels; a text log shows each as its tag ("trc" .. "CRS", "N/A" for any other code).
enum Codes : int {
    Tracing = 0,    // "trc"
    Debug = 1,      // "dbg"
    Info = 2,       // "inf"
    Warning = 3,    // "WRN"
    Error = 4,      // "ERR"
    Assert = 5,     // "ART"
    Exception = 6,  // "EXN"
    Crash = 7,      // "CRS"
};
}  // namespace Level

/// The three-character tag a text log shows for `level`.
QOR_UTIL_API const char* LevelTag(Level::Codes level);

/// Sets up a slot for the calling thread: 1 on success, 0 when the caller already has one or no
/// slot is free. Writes the caller's process id, thread id and module instance into `config`.
QOR_UTIL_API int InitializeLogger(t_logger_config_t& config);
/// Frees the calling thread's slot; returns 0.
QOR_UTIL_API int DeinitializeLogger();
/// Replaces the whole configuration of the caller's slot; the log file already named is kept,
/// and so is the log folder when `config` names none.
QOR_UTIL_API void ChangeConfig(t_logger_config_t& config);

/// Writes one message (printf-style) through the caller's slot when its level is at least the
/// slot's minimum. A message is cut at 2,554 characters. Returns 0 always.
QOR_UTIL_API int Trace(Level::Codes level, const char* module, const char* source_file,
                       const char* function, unsigned long line, const char* format, ...)
    __attribute__((format(printf, 6, 7)));
/// Writes `text` as it stands (never as a format) under Trace's rules. Returns 0.
QOR_UTIL_API int LogString(Level::Codes level, const char* module, const char* source_file,
                           const char* function, unsigned long line, const char* text);

/// Registers a named counter of the caller's slot: 1 with its number in `number` (and a first
/// record of -1, -1), 0 without a slot or when the name or the number is taken.
QOR_UTIL_API int RegisterCounter(const char* name, unsigned& number);
/// Writes a counter record with two values (the record's text stays empty); 0 without a slot or
/// with counters off.
QOR_UTIL_API int LogCounterValue(unsigned& number, double first, double second, const char* text);
/// Writes a memory-status record when the slot's system-state logs are on: 1 when written.
QOR_UTIL_API int LogMemoryInfo(const char* module, unsigned long line, const char* text);
/// Writes a processor-times record (taking a quarter of a second) when the system-state logs are
/// on; 1 whenever the caller has a slot.
QOR_UTIL_API int LogCpuInfo(const char* module, const char* text);
/// Writes the list of running processes when the system-state logs are on; 1 whenever the caller
/// has a slot.
QOR_UTIL_API int LogProcessList(const char* module, const char* text);

}  // namespace QorUtilLibrary::Logging
