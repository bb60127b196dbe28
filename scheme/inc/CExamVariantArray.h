#pragma once

// The variants of one exam, sorted by technology and zone once linked and indexed by
// technology x 100 + zone.
#include "CCommentCreater.h"
#include "CExamVariant.h"
#include "CString.h"
#include "QorDatExport.h"
#include "_smart_array_t.h"

namespace SCHEME {

class QOR_DAT_API CExamVariantArray : public _smart_array_t<CExamVariant> {
public:
    /// The index key of a technology and a zone.
    static long SourceKey(long technologyCode, long zoneCode) {
        return technologyCode * 100 + zoneCode;
    }

    NumberIndex GetIdMap() const { return m_sourceMap; }
    /// The variant of that technology and zone; empty when none.
    _smart_ptr_t<CExamVariant> GetBySource(const long& technologyCode, const long& zoneCode) const;

    /// Links every variant to `exam`; at the first that fails, 0 with this array's line in front
    /// of its reason. Otherwise sorts and rebuilds the index.
    template <class Scheme>
    int InitExamVariantArray(const Scheme& scheme, const CExam* exam, CString* err) {
        for (const _smart_ptr_t<CExamVariant>& variant : *this) {
            if (variant && !variant->InitExamVariant(scheme, exam, err)) {
                CCommentCreater(err, "CExamVariantArray::InitPointers")
                    .AddError("Ошибка инициализации массива вариантов экзамена.");
                return 0;
            }
        }
        DoSort();
        RebuildSourceIndex();
        return 1;
    }
    /// By technology, then zone, ascending (equal pairs in no fixed order). The index stays.
    void DoSort();

    /// Stores the code lists of every variant for the first variant's exam in one statement:
    /// rows of that exam the array no longer holds are removed, missing ones added, other exams'
    /// rows left alone.
    int Merge(CDatabase& database, CString* err) const;

private:
    void RebuildSourceIndex();

    NumberIndex m_sourceMap;
};

/// Reads an int32 count and that many variant records into `array` (8 bytes a record counted).
QOR_DAT_API CArchive& operator>>(CArchive& archive, CExamVariantArray& array);
QOR_DAT_API CArchive& operator<<(CArchive& archive, const CExamVariantArray& array);

}  // namespace SCHEME
