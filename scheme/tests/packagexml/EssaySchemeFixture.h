#pragma once

// The demo scheme's essay form for the archive tests (the once-per-form fields and 31 rows of
// participant fields, the first answer form of the essay test type), and stored zips.
#include <string>
#include <utility>
#include <vector>

#include "CDepartmentArray.h"
#include "CScheme.h"
#include "CSimpleCRC.h"
#include "CSubjectSheet.h"
#include "DemoScheme.h"

namespace QorTest::Essay {

inline constexpr long SheetCode = Demo::EssaySheetCode;
inline constexpr long Rows = Demo::EssayRows;
/// Essay archives opened by name take the essay test type's subject of code 1 and its first sheet.
inline constexpr long TestTypeCode = Demo::EssayTestTypeCode;
inline constexpr long SubjectCode = Demo::EssaySubjectCode;

inline _smart_ptr_t<SCHEME::CScheme> MakeScheme() {
    return Demo::MakeScheme();
}

inline const SCHEME::CSubjectSheet* SubjectSheet(const SCHEME::CScheme& scheme) {
    return Demo::EssaySheet(scheme);
}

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

}  // namespace QorTest::Essay
