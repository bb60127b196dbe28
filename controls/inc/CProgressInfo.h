#pragma once

#include <cstdint>

#include "CString.h"
#include "CTime.h"
#include "QorControlExport.h"

/// What the overall progress window is told in one message. The window writes the percentage
/// and the elapsed time back into the record it was sent.
class QOR_CONTROL_API CProgressInfo {
public:
    /// Ranges 100, positions 0, every time stamp now.
    CProgressInfo();

    CString m_strTitle;
    int32_t m_nOverallPos = 0;
    int32_t m_nOverallRange = 100;
    CString m_strCurrentTask;
    CString m_strSecondText;
    int32_t m_nCurrentPos = 0;
    int32_t m_nCurrentRange = 100;
    double m_dPercentage = 0.0;
    CTime m_tStart;
    CTime m_tSecond;
    CTime m_tThird;
    CString m_strElapsed;
};
