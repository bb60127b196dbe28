/*
 * Sets all three stored times to the current time at construction.
 */
#include "CProgressInfo.h"

CProgressInfo::CProgressInfo()
    : m_tStart(CTime::GetCurrentTime()), m_tSecond(m_tStart), m_tThird(m_tStart) {}
