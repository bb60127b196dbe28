// The memory-status table the scheme library takes around its loading steps. It is diagnostic
// output: it goes to the program's log at the debug level, never to the terminal of every start.
#include <string>
#include <vector>

#include "CConsoleTable.h"
#include "Logging.h"
#include "UtilSystem.h"
#include "t_logger_mem_info.h"

namespace {

// Right-aligns the value in seven characters so the number columns line up. Wider values just run
// longer.
CString Number(long value) {
    CString text;
    text.Format("%7ld", value);
    return text;
}

// Fills a MEMORYSTATUSEX from a fresh t_logger_mem_info reading, which is taken with empty text.
void ReadMemoryStatus(MEMORYSTATUSEX& status) {
    const QorUtilLibrary::Logging::t_logger_mem_info now{CString()};
    status = MEMORYSTATUSEX{};
    status.dwLength = sizeof status;
    status.dwMemoryLoad = now.memory_load;
    status.ullTotalPhys = now.total_phys;
    status.ullAvailPhys = now.avail_phys;
    status.ullTotalPageFile = now.total_page_file;
    status.ullAvailPageFile = now.avail_page_file;
    status.ullTotalVirtual = now.total_virtual;
    status.ullAvailVirtual = now.avail_virtual;
    status.ullAvailExtendedVirtual = now.avail_extended_virtual;
}

// One log line a table line, so each keeps the log's time and level in front of it; the table's
// blank lines are left out.
void LogTable(const CString& table) {
    const std::string& text = table.str();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // Strips a trailing carriage return. Otherwise a CRLF table would end up with doubled line
        // ends once the line end below is added.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        start = end + 1;
        if (line.empty())
            continue;
        // Each log line carries its own line end, because LogString writes the text as it stands.
        line += "\r\n";
        QorUtilLibrary::Logging::LogString(QorUtilLibrary::Logging::Level::Debug, "QorUtil",
                                           __FILE__, "UTIL::DumpMemoryStatus", __LINE__,
                                           line.c_str());
    }
}

}  // namespace

namespace UTIL {

void DumpMemoryStatus(MEMORYSTATUSEX* current, MEMORYSTATUSEX* earlier, const char* title) {
    MEMORYSTATUSEX temporary{};
    // When the caller passes current, the fresh reading lands in its structure. It can then be
    // passed back as earlier on a later call to show the change.
    MEMORYSTATUSEX& now = current ? *current : temporary;
    ReadMemoryStatus(now);

    struct Row {
        const char* name;
        long value;
        long before;
        const char* unit;
    };
    // Byte counts become whole kilobytes, rounding down: 1536 bytes show as 1.
    const auto kb = [](DWORDLONG bytes) { return static_cast<long>(bytes / 1024); };
    const MEMORYSTATUSEX zero{};
    // Without earlier, the rows' before values come from a zeroed structure. They go unused,
    // because the change column is then left out.
    const MEMORYSTATUSEX& then = earlier ? *earlier : zero;
    const Row rows[] = {
        {"Использовано", static_cast<long>(now.dwMemoryLoad), static_cast<long>(then.dwMemoryLoad),
         "%"},
        {"Всего памяти", kb(now.ullTotalPhys), kb(then.ullTotalPhys), "кб"},
        {"Свободно памяти", kb(now.ullAvailPhys), kb(then.ullAvailPhys), "кб"},
        {"Файл подкачки", kb(now.ullTotalPageFile), kb(then.ullTotalPageFile), "кб"},
        {"Доступно в файле подкачки", kb(now.ullAvailPageFile), kb(then.ullAvailPageFile), "кб"},
        {"Виртуальной памяти", kb(now.ullTotalVirtual), kb(then.ullTotalVirtual), "кб"},
        {"Доступно виртуальной памяти", kb(now.ullAvailVirtual), kb(then.ullAvailVirtual), "кб"},
        {"Доступно расш. вирт. памяти", kb(now.ullAvailExtendedVirtual),
         kb(then.ullAvailExtendedVirtual), "кб"},
    };

    CConsoleTable table(80, false, 0, 1, title != nullptr);
    if (title) {
        // The header has one cell for each column a row fills. That is the title plus two blanks,
        // with a third blank when the change column is present.
        std::vector<const char*> header = {title, "", ""};
        if (earlier)
            header.push_back("");
        table.SetHeader(header);
    }
    for (const Row& row : rows) {
        const CString value = Number(row.value);
        // The change is now minus before. For example, 4000 kB free now against 5000 kB earlier
        // shows -1000.
        const CString change = Number(row.value - row.before);
        if (earlier)
            table.AddRow({row.name, value.GetString(), change.GetString(), row.unit});
        else
            table.AddRow({row.name, value.GetString(), row.unit});
    }
    LogTable(table.GetString());
}

}  // namespace UTIL
