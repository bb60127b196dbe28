#pragma once

// Restrictions of an appeal's tasks, keyed by task; the appeal data library fills them.
#include <map>

#include "QorACExport.h"

class QOR_AC_API CAppealRestriction {
public:
    /// Lowest and highest value a task may take.
    struct data_t {
        long low = 0;
        long high = 0;
    };
    using map_t = std::map<long, data_t>;

    CAppealRestriction() = default;
    CAppealRestriction(const CAppealRestriction&) = default;
    CAppealRestriction& operator=(const CAppealRestriction& other) {
        if (this != &other) {
            m_Restrictions.clear();
            m_Restrictions.insert(other.m_Restrictions.begin(), other.m_Restrictions.end());
        }
        return *this;
    }

    const map_t& GetRestrictions() const { return m_Restrictions; }
    map_t& Restrictions() { return m_Restrictions; }

private:
    map_t m_Restrictions;
};
