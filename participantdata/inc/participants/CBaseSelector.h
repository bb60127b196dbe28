#pragma once

// The base of every list filter: the row limit of the lists (50 by default).
#include "QorUseLoadExport.h"

class QOR_USELOAD_API CBaseSelector {
public:
    CBaseSelector() = default;
    CBaseSelector(const CBaseSelector&) = default;
    CBaseSelector(CBaseSelector&&) = default;
    CBaseSelector& operator=(const CBaseSelector&) = default;
    CBaseSelector& operator=(CBaseSelector&&) = default;
    virtual ~CBaseSelector() {}

    virtual void ClearData() {}

    long GetRowLimit() const { return m_RowLimit; }
    void SetRowLimit(const long& value) { m_RowLimit = value; }

    /// Whether record `count` (counted from 1) lies beyond the limit. (QorUseLoad)
    bool IsEnough(const long& count) const;
    /// The number of a list's `count` records to show: at most the limit. (QorUseLoad)
    long GetEnoughAmount(const long& count) const;

private:
    long m_RowLimit = 50;
};
