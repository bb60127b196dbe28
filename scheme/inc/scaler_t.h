#pragma once

// The 5-point mark of one participant's result: from the primary mark alone through the bands
// of the subject, or, for the subjects whose rules need them, with sums read from the result
// tables.
#include <vector>

#include "CGuid.h"
#include "CString.h"
#include "QorDatExport.h"

class CDatabase;

namespace QorDat::Internal {
struct Statement;
}

class QOR_DAT_API scaler_t {
public:
    /// `database` is the caller's open connection, used only by the rules that read results.
    scaler_t(CDatabase* database, CGuid humanTest, long primaryMark, long subjectCode);

    void SetRegionCode(long regionCode) { m_regionCode = regionCode; }
    /// 1 when a rule set the mark; 0 for a subject without rules (mark 1) and when the result
    /// data could not be read (mark unchanged, the reason in the error message).
    int get_mark5(long& mark);
    CString get_error_message() const { return m_error; }

private:
    int GetSum(long taskType, const std::vector<long>& taskNumbers, int& isNull, CString* error);
    int GetCMarks(int mode, int& isNull, CString* error);
    int GetSubjectSummary(int& isNull, CString* error);
    int GetABSolvedCount(int& isNull, CString* error);
    int GetAlgebraMark(int& isNull, CString* error);
    int GetGeometryMark(int& isNull, CString* error);
    int GetRMathMark(int& isNull, CString* error);
    /// Column 0 of the statement's first row; a NULL or no row at all is a failure.
    int ReadValue(const QorDat::Internal::Statement& statement, const char* table,
                  const char* openFailure, long& value, int& isNull, CString* error);
    /// Adds up the category sums of (task type, task numbers) parts into `total`.
    int SumParts(const std::vector<std::pair<long, std::vector<long>>>& parts, long& total,
                 int& isNull, CString* error);

    CString m_error;
    CDatabase* m_database = nullptr;
    CGuid m_humanTest{CGuid::NullGuid};
    long m_primaryMark = 0;
    long m_subjectCode = 0;
    long m_regionCode = 0;
    long m_mark = 2;
    long m_partSum = 0;
    long m_abCount = 0;
    long m_algebraSum = 0;
    long m_geometrySum = 0;
    long m_thirdSum = 0;
};
