/*
 * Keeps running totals of variant codes while records are read and throws once a total passes its
 * budget. Totals only grow, so one counter spans a whole record or a whole scheme.
 */
#include "exam/ExamCodeBudget.h"

#include "CExam.h"
#include "CExamVariant.h"
#include "CExamVariantArray.h"
#include "CException.h"

namespace QorDat::Internal {

namespace {

// The exception is thrown as a heap pointer, the MFC way, and the limit is written into its text.
[[noreturn]] void Refuse(const char* format, size_t most) {
    CString text;
    text.Format(format, static_cast<unsigned>(most));
    throw new CUserException(text);
}

}  // namespace

void ExamCodeCount::Add(const SCHEME::CExamVariant& variant) {
    m_total += variant.GetVariantCodes()->size();
    if (m_total > kMostExamCodes)
        Refuse("Варианты экзамена содержат более %u кодов.", kMostExamCodes);
}

void SchemeCodeCount::Add(const SCHEME::CExam& exam) {
    // Null variants are skipped and add nothing.
    for (const _smart_ptr_t<SCHEME::CExamVariant>& variant : *exam.GetVariants())
        if (variant)
            m_total += variant->GetVariantCodes()->size();
    if (m_total > kMostSchemeCodes)
        Refuse("Экзамены схемы содержат более %u кодов вариантов.", kMostSchemeCodes);
}

}  // namespace QorDat::Internal
