#pragma once

// The scheme's exams, sorted by date once linked and indexed by ID.
#include "CCommentCreater.h"
#include "CExam.h"
#include "CString.h"
#include "QorDatExport.h"
#include "_smart_array_t.h"

class CDatabase;

namespace SCHEME {

class QOR_DAT_API CExamArray : public _smart_array_t<CExam> {
public:
    /// The greatest exam ID seen.
    static long LastExamID;

    NumberIndex GetIdMap() const { return m_idMap; }
    _smart_ptr_t<CExam> GetByID(const long& id) const;
    /// The first linked exam of that test type code, subject name and date (exact texts).
    _smart_ptr_t<CExam> GetByNameAndDate(const long& testTypeCode, const CString& subjectName,
                                         const CString& examDate) const;
    /// The first linked exam of that test type code, subject code and date.
    _smart_ptr_t<CExam> GetBySubjectCodeAndDate(const long& testTypeCode, const long& subjectCode,
                                                const CString& examDate) const;
    /// Removes every exam of the subject.
    void DeleteBySubject(const long& subjectID);

    /// Replaces the exams by those of the database with their variants, when the scheme holds
    /// subjects (`schemeType` 2 on). Nothing is linked here.
    int LoadExamArray(const long& schemeType, CDatabase& database, CString* err);

    /// Links every exam; at the first that fails, 0 with this array's line in front of its reason,
    /// the rest unlinked and nothing sorted. Otherwise sorts and rebuilds the index.
    template <class Scheme>
    int InitExamArray(const Scheme& scheme, CString* err) {
        for (const _smart_ptr_t<CExam>& exam : *this) {
            if (exam && !exam->InitExam(scheme, err)) {
                CCommentCreater(err, "CExamArray::InitPointers")
                    .AddError("Ошибка инициализации массива экзаменов.");
                return 0;
            }
        }
        DoSort();
        return RebuildIdIndex(err);
    }
    /// By date text, ascending (equal dates in no fixed order). The index stays.
    void DoSort();

private:
    int RebuildIdIndex(CString* err);

    NumberIndex m_idMap;
};

/// Reads an int32 count and that many exam records into `array` (8 bytes a record counted).
QOR_DAT_API CArchive& operator>>(CArchive& archive, CExamArray& array);
QOR_DAT_API CArchive& operator<<(CArchive& archive, const CExamArray& array);

}  // namespace SCHEME
