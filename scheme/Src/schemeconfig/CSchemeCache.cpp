/*
 * Keeps exam dates in m_ExamDates, adding a date only when a linear search finds no equal date
 * already there.
 */
#include "CSchemeCache.h"

#include <algorithm>

namespace SCHEME {

void CSchemeCache::AddDistinct(const CString& date) {
    if (std::find(m_ExamDates.begin(), m_ExamDates.end(), date) == m_ExamDates.end())
        m_ExamDates.push_back(date);
}

}  // namespace SCHEME
