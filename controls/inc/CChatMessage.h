#pragma once

#include "CString.h"
#include "QorControlExport.h"
#include "WinTypes.h"

/// One message of a record's chat.
struct QOR_CONTROL_API CChatMessage {
    /// 1 regional operator, 2 federal operator, 0 unknown.
    LONG level = 0;
    CString operatorName;
    CString time;
    CString message;
};
