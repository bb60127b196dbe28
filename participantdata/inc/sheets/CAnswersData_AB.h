/*
 * Groups the answers of one short-answer sheet into two shared arrays, part A and part B, and
 * remembers the sheet they belong to. Either part may be absent until it is set.
 */
#pragma once

// The answers of a short-answer sheet, parts A and B.
#include "CAnswer_AB.h"
#include "QorUseLoadExport.h"
#include "_non_copyable_t.h"
#include "_smart_ptr_t.h"

class CSheet_AB;

class QOR_USELOAD_API CAnswersData_AB : public _non_copyable_t {
public:
    explicit CAnswersData_AB(const CSheet_AB& sheet) : m_sheet(sheet) {}
    ~CAnswersData_AB() override {}

    const CSheet_AB& GetSheet() const { return m_sheet; }
    _smart_ptr_t<CAnswerArray_AB> GetAnswersA() const { return m_AnswersA; }
    void SetAnswersA(const _smart_ptr_t<CAnswerArray_AB>& value) { m_AnswersA = value; }
    _smart_ptr_t<CAnswerArray_AB> GetAnswersB() const { return m_AnswersB; }
    void SetAnswersB(const _smart_ptr_t<CAnswerArray_AB>& value) { m_AnswersB = value; }

    /// The answers of both parts; an absent part counts 0.
    unsigned long GetAmount() const {
        // For 20 answers in A and part B never set, the sum is 20 + 0 = 20.
        return (m_AnswersA ? m_AnswersA->Size() : 0) + (m_AnswersB ? m_AnswersB->Size() : 0);
    }

private:
    // A reference, not a copy: the sheet must outlive this object, and the reference cannot be
    // reseated.
    const CSheet_AB& m_sheet;
    _smart_ptr_t<CAnswerArray_AB> m_AnswersA;
    _smart_ptr_t<CAnswerArray_AB> m_AnswersB;
};
