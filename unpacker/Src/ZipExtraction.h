#pragma once

// The unpacking itself, kept out of the exported class.
#include <zip.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Unpacker::Internal {

/// What one archive may hold before we refuse it: essay archives are a few scans and a text.
struct Limits {
    uint64_t maxEntries = 10000;
    uint64_t maxTotalSize = uint64_t(2) << 30;
    // A deflated entry larger than ratioFloor may not grow more than maxRatio times.
    uint64_t maxRatio = 200;
    uint64_t ratioFloor = uint64_t(1) << 20;
};

/// One entry as it will be written: its path components below the target folder.
struct PlannedEntry {
    uint64_t index = 0;
    std::vector<std::string> parts;
    bool directory = false;
    uint64_t size = 0;
    unsigned mode = 0644;
    int64_t modified = -1;
};

/// A stored name (raw bytes) as UTF-8 for the disk. Valid UTF-8 is taken as it is: names with the
/// UTF-8 flag always are (libzip refuses to open an archive whose flagged name is not), and some
/// tools write UTF-8 without the flag. Anything else comes from Russian Windows tools (Explorer's
/// compressed folders, 7-Zip, WinRAR), which write the OEM code page 866.
std::string EntryNameAsUtf8(const std::string& raw);

/// Splits a stored name into components below the target folder; false for an absolute name, a
/// drive prefix, or an empty, "." or ".." component. A trailing separator marks a folder.
bool SplitEntryName(const std::string& name, std::vector<std::string>& parts, bool& directory);

/// Checks every entry before anything is written; false when the archive must be refused.
bool PlanArchive(zip_t* archive, const Limits& limits, std::vector<PlannedEntry>& plan);

/// Writes the planned entries under the folder `baseFd`; stops at the first failure.
bool ExtractPlanned(zip_t* archive, int baseFd, const std::vector<PlannedEntry>& plan,
                    const char* password);

}  // namespace Unpacker::Internal
