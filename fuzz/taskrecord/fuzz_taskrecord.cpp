// Reads the bytes as a task record with its answer categories, and again as a check type record.
// Whatever the bytes, a reader must end with the element read or a scheme exception, never a
// crash, another escaping exception, an oversized allocation or a leak; what reads is written
// back, and that must read again to the same bytes (the input may spell a text in a longer form
// than the writer uses).
#include <cstdint>
#include <string>

#include "CCheckType.h"
#include "CSchemeException.h"
#include "CTask.h"
#include "FuzzRecord.h"
#include "ReadOnlyStandIns.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    QorFuzz::ReadAndWriteBack<SCHEME::CTask, SCHEME::CSchemeException>(bytes);
    QorFuzz::ReadAndWriteBack<SCHEME::CCheckType, SCHEME::CSchemeException>(bytes);
    return 0;
}
