/*
 * Keeps a record's exam variants and indexes them by a source key made from the technology and
 * zone codes. GetBySource trusts an index entry only after checking it against the element, and
 * otherwise scans the array. Merge compares the rows the array stands for with the stored rows of
 * its exams and changes only the difference, in one transaction. Reading counts every variant's
 * codes in an ExamCodeCount, so an oversized record stops with a CUserException while it is read.
 */
#include "CExamVariantArray.h"

#include <set>
#include <tuple>

#include "CArchive.h"
#include "CDatabase.h"
#include "exam/ExamCodeBudget.h"
#include "exam/ExamVariantRows.h"
#include "marks/MarkRecords.h"

namespace SCHEME {

using namespace QorDat::Internal;

namespace {

// Three numbers and an empty range text.
constexpr ULONGLONG kSmallestExamVariant = 13;
// The key is built from the same two codes that GetBySource checks.
long SourceKeyOf(const CExamVariant& variant) {
    return CExamVariantArray::SourceKey(variant.GetTechnologyCode(), variant.GetZoneCode());
}

}  // namespace

_smart_ptr_t<CExamVariant> CExamVariantArray::GetBySource(const long& technologyCode,
                                                          const long& zoneCode) const {
    const long key = SourceKey(technologyCode, zoneCode);
    // The key alone may be shared by other pairs (zone 100 and on), so both codes are compared.
    const auto found = m_sourceMap.find(key);
    // An entry is used only if its position lies inside the array and the element there holds both
    // codes. A stale or shared key therefore falls through to the scan, which returns the first
    // match, or an empty pointer when nothing matches.
    if (found != m_sourceMap.end() && found->second >= 0 &&
        static_cast<unsigned long>(found->second) < Size()) {
        const _smart_ptr_t<CExamVariant>& variant = Get(static_cast<unsigned long>(found->second));
        if (variant && variant->GetTechnologyCode() == technologyCode &&
            variant->GetZoneCode() == zoneCode)
            return variant;
    }
    for (const _smart_ptr_t<CExamVariant>& variant : *this)
        if (variant && variant->GetTechnologyCode() == technologyCode &&
            variant->GetZoneCode() == zoneCode)
            return variant;
    return _smart_ptr_t<CExamVariant>();
}

void CExamVariantArray::DoSort() {
    // Orders by technology code, then by zone code.
    SortElements([](const CExamVariant& a, const CExamVariant& b) {
        if (a.GetTechnologyCode() != b.GetTechnologyCode())
            return a.GetTechnologyCode() < b.GetTechnologyCode();
        return a.GetZoneCode() < b.GetZoneCode();
    });
}

void CExamVariantArray::RebuildSourceIndex() {
    // The map stores positions in the current order, so it needs a rebuild after DoSort or any
    // change, or GetBySource falls back to scanning.
    RebuildIndex(m_sourceMap, SourceKeyOf);
}

int CExamVariantArray::Merge(CDatabase& database, CString* err) const {
    CCommentCreater comment(err, "CExamVariantArray::Merge");
    if (Size() == 0)
        return 1;
    const _smart_ptr_t<CExamVariant>& first = Get(0);
    if (!first) {
        comment.CreateComment("Нет варианта в позиции №1", 0);
        return 0;
    }
    // Only the first element's exam has its unwanted stored rows deleted. Rows of other exams in
    // the array are read, and may be inserted, but are never deleted. The set drops repeated
    // codes.
    const long exam = first->GetExamFK();
    std::set<ExamVariantRow> wanted;
    std::set<long> exams = {exam};
    for (const _smart_ptr_t<CExamVariant>& variant : *this) {
        if (!variant)
            continue;
        for (long code : *variant->GetVariantCodes())
            wanted.emplace(variant->GetExamFK(), variant->GetTechnologyCode(),
                           variant->GetZoneCode(), code);
        exams.insert(variant->GetExamFK());
    }
    // No code at all would leave the exam without any stored variant: refused, nothing changed.
    if (wanted.empty()) {
        comment.CreateComment("Нет кодов вариантов для сохранения.", 0);
        return 0;
    }
    return ExecuteInTransaction(database, comment, [&] {
        const std::set<ExamVariantRow> stored = StoredExamVariantRows(database, exams);
        for (const ExamVariantRow& row : stored) {
            // Example: stored (7,1,1,10) and (7,1,1,11), wanted (7,1,1,11) and (7,1,1,12). Row 10
            // is deleted, row 12 inserted, and row 11 is left untouched.
            if (std::get<0>(row) != exam || wanted.count(row))
                continue;
            database.ExecuteSQL(
                "DELETE FROM sc_ExamVariants\n"
                "WHERE (ExamFK = ? AND TechnologyCode = ? AND ZoneCode = ? AND VariantCode = ?)",
                {std::get<0>(row), std::get<1>(row), std::get<2>(row), std::get<3>(row)});
        }
        std::vector<ExamVariantRow> missing;
        for (const ExamVariantRow& row : wanted)
            if (!stored.count(row))
                missing.push_back(row);
        InsertExamVariantRows(database, missing);
    });
}

CArchive& operator>>(CArchive& archive, CExamVariantArray& array) {
    ExamCodeCount codes;
    // kSmallestExamVariant is the least byte size of one element handed to ReadElements. Each
    // element read adds its codes to the count, which throws past kMostExamCodes.
    ReadElements<CExamVariant>(archive, array, kSmallestExamVariant,
                               [&](const CExamVariant& variant) { codes.Add(variant); });
    return archive;
}

CArchive& operator<<(CArchive& archive, const CExamVariantArray& array) {
    WriteElements(archive, array);
    return archive;
}

}  // namespace SCHEME
