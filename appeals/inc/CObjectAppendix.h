#pragma once

// The base of the appendix classes: where appendices are shown. Where that folder lies is the
// appeal data library's.
#include "CString.h"
#include "QorControlACExport.h"

class QOR_CONTROLAC_API CObjectAppendix {
public:
    /// The folder, with a trailing separator, where appendices are written to be shown: the one
    /// set with SetDefaultFolder, else the folder named as the last name of `base` in the user's
    /// cache folder (`base` is "C:\ViewAppendix\" where the system was first used). Missing
    /// folders are created readable by the user only; empty when it cannot be created. (QorAC)
    static CString DefaultFolder(CString base);
    /// Sets the folder DefaultFolder gives for the whole process; empty goes back to the cache
    /// folder. The appeal-station settings set it when they are loaded or saved. (QorAC)
    static void SetDefaultFolder(const CString& folder);
};
