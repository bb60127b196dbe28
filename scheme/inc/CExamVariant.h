#pragma once

// One form in which an exam is delivered: a delivery technology, a zone and the variant codes
// used in that form. Copies share the code list.
//
// Scheme file record (little-endian int32; text as an archive string): ExamFK, TechnologyCode,
// ZoneCode, the variant codes as a range text ("1-5,7"; empty for none).
#include <tuple>
#include <vector>

#include "CEnum.h"
#include "CString.h"
#include "QorDatExport.h"
#include "_smart_ptr_t.h"

class CArchive;
class CDatabase;
class CRecordset;

namespace SCHEME {

class CExam;

class QOR_DAT_API CExamVariant {
public:
    using Codes = std::vector<long>;

    /// The delivery technologies, built once.
    static const CEnum* GetTechnologies();

    /// Cleared: codes 0, a new empty code list, no links, valid.
    CExamVariant();
    /// Copies every field; the code list is shared.
    CExamVariant(const CExamVariant& other) = default;
    /// Copies the three codes and shares the code list; the links become null, the valid flag
    /// and the error text stay.
    CExamVariant& operator=(const CExamVariant& other);
    virtual ~CExamVariant() = default;

    /// A new cleared variant assigned from `source`.
    static _smart_ptr_t<CExamVariant> Create(const CExamVariant& source);

    void ClearExamVariant();

    long GetExamFK() const { return m_examFK; }
    void SetExamFK(const long& id) { m_examFK = id; }
    long GetTechnologyCode() const { return m_technologyCode; }
    void SetTechnologyCode(const long& code) { m_technologyCode = code; }
    long GetZoneCode() const { return m_zoneCode; }
    void SetZoneCode(const long& code) { m_zoneCode = code; }
    _smart_ptr_t<Codes> GetVariantCodes() const { return m_variantCodes; }
    /// Replaces the content of the shared code list: every holder sees the change. 0, the list
    /// unchanged, when the range text stands for more than Text::kMostRangeNumbers codes.
    [[nodiscard]] int SetVariantCodes(const CString& range);
    /// Shares `codes` from now on.
    void SetVariantCodes(const _smart_ptr_t<Codes>& codes) { m_variantCodes = codes; }
    /// The code list as a range text ("1-5,7").
    CString GetVariantCodesString() const;
    const CExam* GetExam() const { return m_exam; }
    const CEnum::CItem* GetTechnology() const { return m_technology; }
    int& IsValid() { return m_isValid; }
    const int& IsValid() const { return m_isValid; }
    CString& GetErrorMessage() { return m_errorMessage; }
    const CString& GetErrorMessage() const { return m_errorMessage; }
    void SetErrorMessage(CString text) { m_errorMessage = text; }

    /// "(%s)" with the range text of the codes.
    CString ToString() const;
    /// The number of positions at which the two code lists differ, positions past the end of
    /// either list counting as different.
    long CompareCodes(const _smart_ptr_t<CExamVariant>& other, CString* err) const;

    /// Links the exam and the technology; 0 with the reason (replacing the error text) for no
    /// exam or a technology code the table does not hold. The scheme is not asked.
    template <class Scheme>
    int InitExamVariant(const Scheme& /*scheme*/, const CExam* exam, CString* err) {
        return Link(exam, err);
    }

    /// Four columns from `column` of the current row: the first is not read, then ExamFK,
    /// TechnologyCode, ZoneCode. A NULL ExamFK sets `isNull` and reads nothing more; `column`
    /// moves on by four.
    int LoadExamVariant(long& column, CRecordset& recordset, int& isNull, CString* err);
    /// Stores the codes of this variant: one row per distinct code.
    int InsertExamVariant(CDatabase& database, CString* err) const;
    /// Replaces the stored codes of this variant's exam, technology and zone.
    int UpdateExamVariant(CDatabase& database, CString* err) const;
    int DeleteExamVariant(CDatabase& database, CString* err) const;

    friend QOR_DAT_API CArchive& operator>>(CArchive& archive, CExamVariant& variant);
    friend QOR_DAT_API CArchive& operator<<(CArchive& archive, const CExamVariant& variant);

private:
    int Link(const CExam* exam, CString* err);
    /// This variant's rows of sc_ExamVariants: ExamFK, TechnologyCode, ZoneCode and each code.
    std::vector<std::tuple<long, long, long, long>> Rows(const std::vector<long>& codes) const;

    long m_examFK = 0;
    long m_technologyCode = 0;
    long m_zoneCode = 0;
    _smart_ptr_t<Codes> m_variantCodes;
    const CExam* m_exam = nullptr;
    const CEnum::CItem* m_technology = nullptr;
    int m_isValid = 1;
    CString m_errorMessage;
};

QOR_DAT_API CArchive& operator>>(CArchive& archive, CExamVariant& variant);
QOR_DAT_API CArchive& operator<<(CArchive& archive, const CExamVariant& variant);

}  // namespace SCHEME
