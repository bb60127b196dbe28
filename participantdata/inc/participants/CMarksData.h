/*
 * Holds the marks of one human test on several scales, together with the results of its four
 * parts, A to D. Each part result is a shared CTestResult with a primary mark and a result text. A
 * CMarksData keeps a reference to the human test passed to its constructor, so that test must
 * outlive it. Both classes are non-copyable.
 */
#pragma once

// The marks of a human test on every scale, with the results of its parts.
#include "CString.h"
#include "QorUseLoadExport.h"
#include "_non_copyable_t.h"
#include "_smart_ptr_t.h"

class CHumanTest;

/// The result of one part: its primary mark and result text.
class QOR_USELOAD_API CTestResult : public _non_copyable_t {
public:
    CTestResult() { ClearTestResult(); }
    ~CTestResult() override {}

    long GetPrimaryMark() const { return m_PrimaryMark; }
    void SetPrimaryMark(const long& value) { m_PrimaryMark = value; }
    CString GetTestResult() const { return m_TestResult; }
    void SetTestResult(const CString& value) { m_TestResult = value; }

    /// Mark 0, text empty. (QorUseLoad)
    void ClearTestResult();

private:
    long m_PrimaryMark = 0;
    CString m_TestResult;
};

class QOR_USELOAD_API CMarksData : public _non_copyable_t {
public:
    // The reference cannot be rebound, so a marks object stays tied to this human test for its
    // whole life.
    explicit CMarksData(const CHumanTest& humanTest) : m_humanTest(humanTest) { ClearMarksData(); }
    ~CMarksData() override {}

    const CHumanTest& GetHumanTest() const { return m_humanTest; }
    long GetPrimaryMark() const { return m_PrimaryMark; }
    void SetPrimaryMark(const long& value) { m_PrimaryMark = value; }
    long GetPercentMark() const { return m_PercentMark; }
    void SetPercentMark(const long& value) { m_PercentMark = value; }
    long GetMark100() const { return m_Mark100; }
    void SetMark100(const long& value) { m_Mark100 = value; }
    long GetMark5() const { return m_Mark5; }
    void SetMark5(const long& value) { m_Mark5 = value; }
    long GetMarkX() const { return m_MarkX; }
    void SetMarkX(const long& value) { m_MarkX = value; }
    double GetRating() const { return m_Rating; }
    void SetRating(const double& value) { m_Rating = value; }
    _smart_ptr_t<CTestResult> GetResultA() const { return m_ResultA; }
    _smart_ptr_t<CTestResult> GetResultB() const { return m_ResultB; }
    _smart_ptr_t<CTestResult> GetResultC() const { return m_ResultC; }
    _smart_ptr_t<CTestResult> GetResultD() const { return m_ResultD; }
    // All four parts are replaced together. Because they are held by smart pointer, the result
    // objects may also be held elsewhere, and changes made to them there show here too.
    void SetResults(const _smart_ptr_t<CTestResult>& a, const _smart_ptr_t<CTestResult>& b,
                    const _smart_ptr_t<CTestResult>& c, const _smart_ptr_t<CTestResult>& d) {
        m_ResultA = a;
        m_ResultB = b;
        m_ResultC = c;
        m_ResultD = d;
    }

    /// Marks 0, no part results. (QorUseLoad)
    void ClearMarksData();

private:
    const CHumanTest& m_humanTest;
    long m_PrimaryMark = 0;
    long m_PercentMark = 0;
    long m_Mark100 = 0;
    long m_Mark5 = 0;
    long m_MarkX = 0;
    // The only mark kept as a fraction; every other mark is a whole number.
    double m_Rating = 0;
    _smart_ptr_t<CTestResult> m_ResultA;
    _smart_ptr_t<CTestResult> m_ResultB;
    _smart_ptr_t<CTestResult> m_ResultC;
    _smart_ptr_t<CTestResult> m_ResultD;
};
