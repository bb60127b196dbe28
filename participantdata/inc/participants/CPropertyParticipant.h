#pragma once

// Fifteen further texts of a participant, as a plain record.
#include "CString.h"
#include "QorUseLoadExport.h"

class QOR_USELOAD_API CPropertyParticipant {
public:
    CString m_Text01, m_Text02, m_Text03, m_Text04, m_Text05, m_Text06, m_Text07, m_Text08,
        m_Text09, m_Text10, m_Text11, m_Text12, m_Text13, m_Text14, m_Text15;
};
