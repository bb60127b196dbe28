// Reads the bytes as a criteria file: any outcome but a crash, a leak or an accepted table that
// breaks the file's rules is a fault.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "CriteriaText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<QorUseLoad::Internal::CriterionLine> rows;
    long line = 0;
    CString reason;
    const bool read = QorUseLoad::Internal::ParseCriteria(reinterpret_cast<const char*>(data), size,
                                                          rows, line, reason);
    if (!read && (!rows.empty() || reason.IsEmpty()))
        std::abort();
    for (size_t i = 0; read && i < rows.size(); ++i) {
        // Every accepted criterion names a predicate of the library and has a name.
        if (!QorUseLoad::Internal::CriterionCondition(rows[i].predicate) || rows[i].name.IsEmpty())
            std::abort();
        for (size_t j = 0; j < i; ++j)
            if (rows[j].code == rows[i].code)
                std::abort();
    }
    return 0;
}
