#include "Logging.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "CErrorLogger.h"

namespace QorUtilLibrary::Logging {

namespace {

constexpr int kSlotCount = 64;
constexpr size_t kTraceBufferSize = 2555;

CErrorLogger g_slots[kSlotCount];
// Taking and freeing slots is serialised; the lookup only reads the owners' keys, which are
// atomic, and a slot's other state is touched only by its owner.
std::mutex g_claim;

// Grows whenever a slot is taken or freed, and in a forked child (which must not find its
// parent's slots through ids cached before the fork): what a thread cached is then looked up anew.
std::atomic<unsigned> g_generation{0};
void OnFork() {
    g_generation.fetch_add(1, std::memory_order_acq_rel);
}
const int g_forkHandler = pthread_atfork(nullptr, nullptr, OnFork);

struct Caller {
    unsigned generation = ~0u;
    uint32_t processId = 0;
    uint32_t threadId = 0;
    CErrorLogger* slot = nullptr;
};
thread_local Caller t_caller;

CErrorLogger* FindSlot(const Caller& caller);

const Caller& CurrentCaller() {
    const unsigned generation = g_generation.load(std::memory_order_acquire);
    if (t_caller.generation != generation) {
        t_caller.processId = static_cast<uint32_t>(::getpid());
        t_caller.threadId = static_cast<uint32_t>(::syscall(SYS_gettid));
        t_caller.slot = FindSlot(t_caller);
        t_caller.generation = generation;
    }
    return t_caller;
}

// Every library's messages reach the program's log: slots are keyed by process and thread only.
CErrorLogger* FindSlot(const Caller& caller) {
    for (CErrorLogger& slot : g_slots) {
        if (slot.Initialized() && slot.GetMasterProcessID() == caller.processId &&
            slot.GetMasterThreadID() == caller.threadId)
            return &slot;
    }
    return nullptr;
}

CErrorLogger* CallerSlot() {
    return CurrentCaller().slot;
}

bool Passes(CErrorLogger* slot, Level::Codes level) {
    if (!slot)
        return false;
    const t_logger_config_t& config = slot->GetConfig();
    return config.enabled != 0 && config.min_level >= 0 && level >= config.min_level;
}

void WriteComposed(CErrorLogger* slot, Level::Codes level, const char* module,
                   const char* source_file, const char* function, unsigned long line,
                   const char* text) {
    try {
        slot->WriteRaw(level, module, source_file, function, line, text, nullptr);
    } catch (...) {
        // A message that cannot be written is dropped; logging never breaks its caller.
    }
}

}  // namespace

const char* LevelTag(Level::Codes level) {
    static const char* const tags[] = {"trc", "dbg", "inf", "WRN", "ERR", "ART", "EXN", "CRS"};
    const int code = static_cast<int>(level);
    return code >= 0 && code < 8 ? tags[code] : "N/A";
}

int InitializeLogger(t_logger_config_t& config) {
    (void)g_forkHandler;
    std::lock_guard<std::mutex> lock(g_claim);
    const Caller& caller = CurrentCaller();
    if (caller.slot)
        return 0;
    config.process_id = caller.processId;
    config.thread_id = caller.threadId;
    config.instance = nullptr;
    for (CErrorLogger& slot : g_slots) {
        if (slot.Initialized())
            continue;
        long unused = 0;
        int result = 0;
        try {
            result = slot.TryInitialize(config, unused);
        } catch (...) {
            slot.TryDeinitialize();
        }
        g_generation.fetch_add(1, std::memory_order_acq_rel);
        return result;
    }
    return 0;
}

int DeinitializeLogger() {
    std::lock_guard<std::mutex> lock(g_claim);
    if (CErrorLogger* slot = CallerSlot()) {
        slot->TryDeinitialize();
        g_generation.fetch_add(1, std::memory_order_acq_rel);
    }
    return 0;
}

void ChangeConfig(t_logger_config_t& config) {
    CErrorLogger* slot = CallerSlot();
    if (!slot)
        return;
    // The caller's own record has no folder (the slot made it); taken as it stands, the name
    // base, the record files and the rotation would leave the log's folder.
    t_logger_config_t changed = config;
    if (!changed.folder[0])
        std::memcpy(changed.folder, slot->GetConfig().folder, sizeof changed.folder);
    slot->SetConfig(changed);
}

int Trace(Level::Codes level, const char* module, const char* source_file, const char* function,
          unsigned long line, const char* format, ...) {
    CErrorLogger* slot = CallerSlot();
    if (!Passes(slot, level))
        return 0;
    char buffer[kTraceBufferSize];
    va_list args;
    va_start(args, format);
    if (!format || std::vsnprintf(buffer, sizeof buffer, format, args) < 0)
        buffer[0] = '\0';
    va_end(args);
    WriteComposed(slot, level, module, source_file, function, line, buffer);
    return 0;
}

int LogString(Level::Codes level, const char* module, const char* source_file, const char* function,
              unsigned long line, const char* text) {
    CErrorLogger* slot = CallerSlot();
    if (!Passes(slot, level))
        return 0;
    // The text is never a format: it is cut as Trace cuts a message and written as it stands.
    char buffer[kTraceBufferSize];
    const size_t length = text ? strnlen(text, sizeof buffer - 1) : 0;
    if (length > 0)
        std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    WriteComposed(slot, level, module, source_file, function, line, buffer);
    return 0;
}

int RegisterCounter(const char* name, unsigned& number) {
    CErrorLogger* slot = CallerSlot();
    if (!slot || !slot->RegisterNewCounter(name, number))
        return 0;
    LogCounterValue(number, -1.0, -1.0, name);
    return 1;
}

int LogCounterValue(unsigned& number, double first, double second, const char*) {
    CErrorLogger* slot = CallerSlot();
    if (!slot || !slot->GetConfig().counters)
        return 0;
    try {
        return slot->LogCounter(number, first, second, "");
    } catch (...) {
        return 0;
    }
}

int LogMemoryInfo(const char* module, unsigned long line, const char* text) {
    CErrorLogger* slot = CallerSlot();
    if (!slot || !slot->GetConfig().system_logs)
        return 0;
    try {
        return slot->LogMemoryState(0, module, line, text);
    } catch (...) {
        return 0;
    }
}

int LogCpuInfo(const char* module, const char* text) {
    CErrorLogger* slot = CallerSlot();
    if (!slot)
        return 0;
    if (slot->GetConfig().system_logs) {
        try {
            slot->LogCpuUsage(0, module, text);
        } catch (...) {
        }
    }
    return 1;
}

int LogProcessList(const char* module, const char* text) {
    CErrorLogger* slot = CallerSlot();
    if (!slot)
        return 0;
    if (slot->GetConfig().system_logs) {
        try {
            slot->LogProcessList(0, module, text);
        } catch (...) {
        }
    }
    return 1;
}

}  // namespace QorUtilLibrary::Logging
