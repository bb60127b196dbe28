/*
 * Computes a five-level mark for one human test from its primary mark and subject code. get_mark5
 * picks a rule by subject: a band table, or fixed thresholds that for some ranges need sums read
 * through ReadValue. The readers share members: GetSum and GetCMarks leave their value in
 * m_partSum, SumParts gathers part sums into m_algebraSum, m_geometrySum or m_thirdSum, and
 * GetSubjectSummary overwrites m_primaryMark.
 */
#include "scaler_t.h"

#include <utility>

#include "CDatabase.h"
#include "CRecordset.h"
#include "Recordset.h"
#include "UtilErrors.h"
#include "UtilTables.h"
#include "results/ResultStatements.h"

namespace ResultSql = QorDat::Internal::ResultSql;
using QorDat::Internal::Statement;

namespace {

const char kNoMarks[] = "\nНет баллов для данного теста!";
const char kFinalMarksTable[] = "[sht_FinalMarks_C]";

/// Upper limits of P for the marks 2, 3, 4 and 5; above the last the mark is 1.
struct Bands {
    long limits[4];
};

// clang-format off
const std::pair<long, Bands> kBandTable[] = {
    {3,  {{8, 18, 29, 40}}},
    {5,  {{4, 11, 17, 22}}},
    {6,  {{12, 25, 36, 46}}},
    {7,  {{12, 23, 34, 44}}},
    {8,  {{11, 19, 26, 32}}},
    {12, {{14, 24, 33, 39}}},
    {18, {{6, 13, 18, 23}}},
    {9,  {{28, 45, 58, 70}}},
    {10, {{28, 45, 58, 70}}},
    {11, {{28, 45, 58, 70}}},
    {13, {{28, 45, 58, 70}}},
};
// clang-format on

const Bands* FindBands(long subjectCode) {
    for (const auto& [code, bands] : kBandTable)
        if (code == subjectCode)
            return &bands;
    return nullptr;
}

// Returns 2 for the first limit the mark does not exceed, plus one per limit passed. With {8, 18,
// 29, 40}, 20 stops at 29 and gives 4; 41 passes all four and gives 1.
long BandMark(const Bands& bands, long primaryMark) {
    for (int i = 0; i < 4; ++i)
        if (primaryMark <= bands.limits[i])
            return i + 2;
    return 1;
}

bool IsForeignLanguage(long subjectCode) {
    return subjectCode == 9 || subjectCode == 10 || subjectCode == 11 || subjectCode == 13;
}

void Append(CString* error, const char* text) {
    if (error)
        *error += text;
}

}  // namespace

scaler_t::scaler_t(CDatabase* database, CGuid humanTest, long primaryMark, long subjectCode)
    : m_database(database),
      m_humanTest(humanTest),
      m_primaryMark(primaryMark),
      m_subjectCode(subjectCode) {}

// Writes value and returns 1 only when column 0 of the first row is read. Otherwise it returns 0
// and value keeps its old content. isNull becomes 1 only for an empty result or an unreadable
// field, and then kNoMarks is appended.
int scaler_t::ReadValue(const Statement& statement, const char* table, const char* openFailure,
                        long& value, int& isNull, CString* error) {
    isNull = 0;
    if (!m_database) {
        Append(error, openFailure);
        return 0;
    }
    try {
        CRecordset rs(m_database);
        rs.SetParameters(statement.params);
        if (!UTIL::OpenTable(&rs, table, CRecordset::forwardOnly, statement.sql,
                             CRecordset::readOnly, error)) {
            Append(error, openFailure);
            return 0;
        }
        long read = 0;
        isNull = rs.IsEOF() || !Recordset::GetFieldValue(rs, short(0), read) ? 1 : 0;
        rs.Close();
        if (isNull) {
            Append(error, kNoMarks);
            return 0;
        }
        value = read;
        return 1;
    } catch (CException* e) {
        // An exception replaces the error text instead of appending to it. The caught object is
        // deleted here.
        if (error)
            *error = UTIL::GetExceptionMessage(e);
        e->Delete();
        return 0;
    }
}

int scaler_t::GetSum(long taskType, const std::vector<long>& taskNumbers, int& isNull,
                     CString* error) {
    // With no database a default dialect only builds the text; ReadValue then fails on the null
    // database.
    const CDbDialect dialect = m_database ? m_database->GetDialect() : CDbDialect();
    return ReadValue(ResultSql::CategorySum(dialect, taskType, taskNumbers, m_humanTest.AsText()),
                     kFinalMarksTable, "\nОшибка открытия sht_FinalMarks_C !", m_partSum, isNull,
                     error);
}

int scaler_t::GetCMarks(int mode, int& isNull, CString* error) {
    return ReadValue(ResultSql::AnswerSum(mode, m_humanTest.AsText()), kFinalMarksTable,
                     "\nОшибка открытия таблицы sht_FinalMarks_C !", m_partSum, isNull, error);
}

int scaler_t::GetSubjectSummary(int& isNull, CString* error) {
    const CDbDialect dialect = m_database ? m_database->GetDialect() : CDbDialect();
    // The oral part of a language has the written part's code plus 20.
    return ReadValue(ResultSql::LanguageSummary(dialect, m_subjectCode + 20, m_humanTest.AsText()),
                     "[res_HumanTests]",
                     "\nОшибка получения данных о первичных баллах для иностранного языка!",
                     m_primaryMark, isNull, error);
}

int scaler_t::GetABSolvedCount(int& isNull, CString* error) {
    return ReadValue(ResultSql::ABSolvedCount(m_humanTest.AsText()), "[res_Marks]",
                     "\nОшибка получения данных о первичных баллах!", m_abCount, isNull, error);
}

// m_partSum is reset around each read, so one part's value never carries into the next. A failed
// read returns 0 with total holding only the parts summed so far.
int scaler_t::SumParts(const std::vector<std::pair<long, std::vector<long>>>& parts, long& total,
                       int& isNull, CString* error) {
    total = 0;
    m_partSum = 0;
    for (const auto& [taskType, numbers] : parts) {
        if (!GetSum(taskType, numbers, isNull, error))
            return 0;
        total += m_partSum;
        m_partSum = 0;
    }
    return 1;
}

int scaler_t::GetAlgebraMark(int& isNull, CString* error) {
    return SumParts({{0, {1, 2, 3}}, {1, {1, 2, 3, 4, 5}}, {2, {1, 2, 3}}}, m_algebraSum, isNull,
                    error);
}

int scaler_t::GetGeometryMark(int& isNull, CString* error) {
    return SumParts({{1, {6, 7, 8, 9, 10}}, {2, {4, 5, 6}}}, m_geometrySum, isNull, error);
}

int scaler_t::GetRMathMark(int& isNull, CString* error) {
    return SumParts({{0, {4}}, {1, {11, 12, 13, 14, 15, 16}}}, m_thirdSum, isNull, error);
}

// Returns 1 when a rule produced the mark. On a failed read it returns 0 and the mark keeps the
// old m_mark; for an unknown subject it returns 0 with mark 1. Each case writes mark, m_mark and
// m_error, the last from run.
int scaler_t::get_mark5(long& mark) {
    CString run;
    int isNull = 0;
    int result = 1;
    long value = m_mark;
    const long p = m_primaryMark;
    // A rule that cannot read its data leaves the mark as it was and fails: a mark made up
    // without the data must not pass for a computed one.
    auto unread = [&] {
        value = m_mark;
        result = 0;
    };
    if (const Bands* bands = FindBands(m_subjectCode)) {
        // BandMark reads m_primaryMark, not p, so for a foreign language it sees the sum
        // GetSubjectSummary has just stored.
        if (IsForeignLanguage(m_subjectCode) && !GetSubjectSummary(isNull, &run))
            unread();
        else
            value = BandMark(*bands, m_primaryMark);
    } else if (m_subjectCode == 1) {
        // The answer sum is read only when p is above 27. For example, p = 30 with a sum of 4
        // gives 4; a sum of 3 gives 3.
        if (p <= 17)
            value = 2;
        else if (p <= 27)
            value = 3;
        else if (!GetCMarks(0, isNull, &run))
            unread();
        else if (p <= 36)
            value = m_partSum <= 3 ? 3 : 4;
        else
            value = m_partSum <= 5 ? 4 : 5;
    } else if (m_subjectCode == 2) {
        // Any failed part read stops the chain. Every part must reach its minimum and p must be at
        // least 8. For example, p = 16 with parts 3, 2, 2 gives 4, and p above 38 gives 1.
        if (!GetAlgebraMark(isNull, &run) || !GetGeometryMark(isNull, &run) ||
            !GetRMathMark(isNull, &run))
            unread();
        else if (m_algebraSum < 3 || m_geometrySum < 2 || m_thirdSum < 2 || p < 8)
            value = 2;
        else
            value = p <= 15 ? 3 : p <= 22 ? 4 : p <= 38 ? 5 : 1;
    } else if (m_subjectCode == 4) {
        // Only p from 27 to 34 reads the sum, over all task numbers of type 2.
        if (p <= 8)
            value = 2;
        else if (p <= 17)
            value = 3;
        else if (p <= 26)
            value = 4;
        else if (p >= 35)
            value = 1;
        else if (!GetCMarks(1, isNull, &run))
            unread();
        else
            value = m_partSum >= 5 ? 5 : 4;
    } else {
        // This replaces any text already in run.
        run = "Ошибка! Критерии для предмета не найдены";
        value = 1;
        result = 0;
    }
    m_mark = value;
    mark = value;
    m_error = run;
    return result;
}
