#pragma once

#include <cstdint>

#include "QorNetExport.h"

/// A list filter's row limit: 50 unless set; 0 or less reads every row.
class QOR_NET_API CNetBaseSelector {
public:
    CNetBaseSelector() = default;
    virtual void ClearData() { m_nStringAmount = kDefaultAmount; }

    /// True when the limit is not 0 and smaller than `count` (a negative limit counts).
    int IsEnough(const int32_t& count) const {
        return m_nStringAmount != 0 && m_nStringAmount < count;
    }
    /// The smaller of `count` and the limit; a limit of 0 or less is no limit.
    int32_t GetEnoughAmount(const int32_t& count) const {
        return m_nStringAmount > 0 && m_nStringAmount < count ? m_nStringAmount : count;
    }
    int32_t GetStringAmount() const { return m_nStringAmount; }
    void SetStringAmount(int32_t amount) { m_nStringAmount = amount; }

    static constexpr int32_t kDefaultAmount = 50;

protected:
    int32_t m_nStringAmount = kDefaultAmount;
};
