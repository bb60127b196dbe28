#pragma once

// How many variant codes the exam records of a scheme file may expand to. Each range text alone
// is capped, but a record holds any number of variants and a scheme any number of exams, so a
// small damaged file could still stand for hundreds of millions of codes.
#include <cstddef>

namespace SCHEME {
class CExam;
class CExamVariant;
}  // namespace SCHEME

namespace QorDat::Internal {

// A real exam lists some tens of codes (three digits) for each of its few technologies and
// zones, a couple of thousand at most, and a scheme holds about a hundred exams. The budgets
// stand hundreds of times above an exam and ten times above a whole scheme, and still hold a
// damaged file to some tens of megabytes of codes.
constexpr size_t kMostExamCodes = 500000;
constexpr size_t kMostSchemeCodes = 2000000;

/// Counts the codes of one exam record's variants as they are read.
class ExamCodeCount {
public:
    /// Throws CUserException once the variants read stand for more than kMostExamCodes codes.
    void Add(const SCHEME::CExamVariant& variant);

private:
    size_t m_total = 0;
};

/// Counts the codes of a scheme's exams as they are read, kept or not.
class SchemeCodeCount {
public:
    /// Throws CUserException once the exams read stand for more than kMostSchemeCodes codes.
    void Add(const SCHEME::CExam& exam);

private:
    size_t m_total = 0;
};

}  // namespace QorDat::Internal
