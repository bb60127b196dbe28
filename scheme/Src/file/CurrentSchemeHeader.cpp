/*
 * A process-wide shared header starts as a default-built header. CurrentGenerationCode copies the
 * pointer and reads the generation through the copy, and gives Obsolete when the pointer is null.
 */
#include "CurrentSchemeHeader.h"

#include "ModelTables.h"

namespace SCHEME {

std::shared_ptr<CSchemeHeader> CurrentSchemeHeader = std::make_shared<CSchemeHeader>();

long CurrentGenerationCode() {
    const std::shared_ptr<CSchemeHeader> header = CurrentSchemeHeader;
    return header ? header->GetGenerationCode() : SchemeGeneration::Obsolete;
}

}  // namespace SCHEME
