#pragma once

// The answers of a human test, parts A to D.
#include "CString.h"
#include "QorUseLoadExport.h"
#include "_non_copyable_t.h"
#include "_smart_array_t.h"
#include "_smart_ptr_t.h"

class CHumanTest;

/// One answer: as written, its replacing value and its category.
class QOR_USELOAD_API CAnswer : public _non_copyable_t {
public:
    CAnswer() { ClearData(); }
    ~CAnswer() override {}

    CString GetAnswerValue() const { return m_AnswerValue; }
    void SetAnswerValue(const CString& value) { m_AnswerValue = value; }
    CString GetReplaceValue() const { return m_ReplaceValue; }
    void SetReplaceValue(const CString& value) { m_ReplaceValue = value; }
    long GetCategoryValue() const { return m_CategoryValue; }
    void SetCategoryValue(const long& value) { m_CategoryValue = value; }

    /// Texts empty, category 0. (QorUseLoad)
    void ClearData();

private:
    CString m_AnswerValue;
    CString m_ReplaceValue;
    long m_CategoryValue = 0;
};

class QOR_USELOAD_API CAnswerArray : public _smart_array_t<CAnswer> {
public:
    /// The answer of task `number` (the first is 1); empty when there is none. (QorUseLoad)
    _smart_ptr_t<CAnswer> GetByNumber(const long& number) const;
};

class QOR_USELOAD_API CAnswersData : public _non_copyable_t {
public:
    explicit CAnswersData(const CHumanTest& humanTest) : m_humanTest(humanTest) { ClearData(); }
    ~CAnswersData() override {}

    const CHumanTest& GetHumanTest() const { return m_humanTest; }
    _smart_ptr_t<CAnswerArray> GetAnswersA() const { return m_AnswersA; }
    _smart_ptr_t<CAnswerArray> GetAnswersB() const { return m_AnswersB; }
    _smart_ptr_t<CAnswerArray> GetAnswersC() const { return m_AnswersC; }
    _smart_ptr_t<CAnswerArray> GetAnswersD() const { return m_AnswersD; }
    /// The answers of part `type` (0 to 3 for A to D); empty for any other. (QorUseLoad)
    _smart_ptr_t<CAnswerArray> GetAnswers(long type) const;
    /// Sets the answers of part `type` (0 to 3); 0 for any other. (QorUseLoad)
    int SetAnswers(long type, const _smart_ptr_t<CAnswerArray>& answers);

    /// Four empty parts. (QorUseLoad)
    void ClearData();

private:
    const CHumanTest& m_humanTest;
    _smart_ptr_t<CAnswerArray> m_AnswersA;
    _smart_ptr_t<CAnswerArray> m_AnswersB;
    _smart_ptr_t<CAnswerArray> m_AnswersC;
    _smart_ptr_t<CAnswerArray> m_AnswersD;
};
