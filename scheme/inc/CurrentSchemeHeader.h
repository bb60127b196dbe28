#pragma once

// The header of the scheme file being read or written, shared by the whole process: the element
// readers and writers ask it for the format generation to decide which blocks a record carries.
// The scheme's file reader and writer set it before the bodies; it starts as a default header of
// the obsolete generation (-1). It is not locked: one scheme file is read or written at a time.
#include <memory>

#include "CSchemeHeader.h"
#include "QorDatExport.h"

namespace SCHEME {

extern QOR_DAT_API std::shared_ptr<CSchemeHeader> CurrentSchemeHeader;

/// The current header's generation; the obsolete generation when there is none.
QOR_DAT_API long CurrentGenerationCode();

}  // namespace SCHEME
