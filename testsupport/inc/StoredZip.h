#pragma once

// A zip archive built in memory from stored (uncompressed) entries, as the tests of archive
// readers give them. Needs QorUtil (the CRC).
#include <string>
#include <utility>
#include <vector>

#include "CSimpleCRC.h"

namespace QorTest {

namespace Detail {

inline void Put(std::string& out, unsigned long value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

}  // namespace Detail

/// A zip archive of stored (uncompressed) entries, name (UTF-8) and bytes each.
inline std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& entries) {
    using Detail::Put;
    std::string out;
    std::string directory;
    for (const auto& [name, bytes] : entries) {
        const unsigned long crc = CSimpleCRC::GetCrc32(bytes.data(), unsigned(bytes.size()));
        const unsigned long offset = out.size();
        for (std::string* part : {&out, &directory}) {
            const bool central = part == &directory;
            Put(*part, central ? 0x02014B50 : 0x04034B50, 4);
            if (central)
                Put(*part, 20, 2);  // made by
            Put(*part, 20, 2);      // needed to extract
            Put(*part, 0x0800, 2);  // UTF-8 names
            Put(*part, 0, 2);       // stored
            Put(*part, 0, 4);       // time and date
            Put(*part, crc, 4);
            Put(*part, bytes.size(), 4);
            Put(*part, bytes.size(), 4);
            Put(*part, name.size(), 2);
            Put(*part, 0, 2);
            if (central) {
                Put(*part, 0, 2);  // comment
                Put(*part, 0, 2);  // disk
                Put(*part, 0, 2);  // internal attributes
                Put(*part, 0, 4);  // external attributes
                Put(*part, offset, 4);
            }
            *part += name;
        }
        out += bytes;
    }
    const unsigned long start = out.size();
    out += directory;
    Put(out, 0x06054B50, 4);
    Put(out, 0, 4);
    Put(out, entries.size(), 2);
    Put(out, entries.size(), 2);
    Put(out, directory.size(), 4);
    Put(out, start, 4);
    Put(out, 0, 2);
    return out;
}

}  // namespace QorTest
