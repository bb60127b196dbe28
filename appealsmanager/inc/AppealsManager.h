#pragma once

// The appeals manager of this system: finds the scanned sheets and recordings of appeals in the
// projects folder, prints the sheets and saves the recordings. It runs in the host's process,
// created by ProgID like any automation server, together with its print callback.
#include "QorAppealsManagerExport.h"

namespace AppealsManager {

/// Registers the file-system manager and the print callback under their ProgIDs, each unless
/// something (another server, a test double) is registered there already. Safe to call again.
QOR_APPEALS_MANAGER_API void Register();

}  // namespace AppealsManager
