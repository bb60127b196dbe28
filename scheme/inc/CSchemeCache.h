#pragma once

#include <vector>

#include "CString.h"
#include "QorDatExport.h"

namespace SCHEME {

/// The distinct exam dates of a loaded scheme, in order of first appearance.
class QOR_DAT_API CSchemeCache {
public:
    void AddDate(CString date) { m_ExamDates.push_back(date); }
    /// Rebuilds the dates from the exams, walked in array order; equal texts count once.
    template <class ExamArray>
    void AddDatesFromExams(const ExamArray* exams) {
        Clear();
        if (!exams)
            return;
        for (unsigned long i = 0; i < exams->Size(); ++i)
            AddDistinct(exams->Get(i)->GetExamDate());
    }
    void Clear() { m_ExamDates.clear(); }
    const std::vector<CString>& GetExamDates() const { return m_ExamDates; }

private:
    void AddDistinct(const CString& date);

    std::vector<CString> m_ExamDates;
};

}  // namespace SCHEME
