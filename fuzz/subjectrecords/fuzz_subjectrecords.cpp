// Reads the bytes as each record a subject holds: a variant with its tasks and scaling entries, a
// subject sheet, a mark border, a ranging and a scaling entry. Whatever the bytes, a reader must
// end with the element read or a scheme exception (a scaling entry, read inside its variant, lets
// the archive's own exception through), never a crash, another escaping exception, an oversized
// allocation or a leak; what reads is written back and must read again to the same bytes.
#include <cstdint>
#include <string>

#include "CArchiveException.h"
#include "CMarkBorder.h"
#include "CRangingData.h"
#include "CScalingData.h"
#include "CSchemeException.h"
#include "CSubjectSheet.h"
#include "CVariant.h"
#include "FuzzRecord.h"
#include "ReadOnlyStandIns.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using SCHEME::CSchemeException;
    using namespace QorFuzz;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ReadAndWriteBack<SCHEME::CVariant, CSchemeException>(bytes);
    ReadAndWriteBack<SCHEME::CSubjectSheet, CSchemeException>(bytes);
    ReadAndWriteBack<SCHEME::CMarkBorder, CSchemeException>(bytes);
    ReadAndWriteBack<SCHEME::CRangingData, CSchemeException>(bytes);
    ReadAndWriteBack<SCHEME::CScalingData, CArchiveException>(bytes);
    return 0;
}
