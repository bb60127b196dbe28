#pragma once

// One expert check protocol: who checked what, its image, and the sheets it covers by barcode
// with their alternative assignments. Its clearing and loading are the participant data
// library's.
#include <map>

#include "CGuid.h"
#include "CString.h"
#include "CTime.h"
#include "QorUseLoadExport.h"
#include "_non_copyable_t.h"
#include "_smart_array_t.h"

class CRecordset;

class QOR_USELOAD_API CProtocol : public _non_copyable_t {
public:
    /// The alternative assignment of one sheet of the protocol.
    struct _alt_t {
        short alt = 0;
        int value = 0;
    };
    using Alternatives = std::map<CString, _alt_t>;

    CProtocol() : m_ProtocolID(CString()), m_PackageFK(CString()) { ClearData(); }
    ~CProtocol() override {}

    CString GetProtocolCode() const { return m_ProtocolCode; }
    void SetProtocolCode(const CString& value) { m_ProtocolCode = value; }
    long GetProjectProtocolID() const { return m_ProjectProtocolID; }
    void SetProjectProtocolID(const long& value) { m_ProjectProtocolID = value; }
    long GetExpertCode() const { return m_ExpertCode; }
    void SetExpertCode(const long& value) { m_ExpertCode = value; }
    long GetTestTypeCode() const { return m_TestTypeCode; }
    void SetTestTypeCode(const long& value) { m_TestTypeCode = value; }
    long GetSubjectCode() const { return m_SubjectCode; }
    void SetSubjectCode(const long& value) { m_SubjectCode = value; }
    long GetProtocolTypeCode() const { return m_ProtocolTypeCode; }
    void SetProtocolTypeCode(const long& value) { m_ProtocolTypeCode = value; }
    CString GetImagePath() const { return m_ImagePath; }
    void SetImagePath(const CString& value) { m_ImagePath = value; }
    CString GetImageCrc() const { return m_ImageCrc; }
    void SetImageCrc(const CString& value) { m_ImageCrc = value; }
    long GetRegionCode() const { return m_RegionCode; }
    void SetRegionCode(const long& value) { m_RegionCode = value; }
    long GetExamID() const { return m_ExamID; }
    void SetExamID(const long& value) { m_ExamID = value; }
    CString GetExamDate() const { return m_ExamDate; }
    void SetExamDate(const CString& value) { m_ExamDate = value; }
    long GetDeleteType() const { return m_DeleteType; }
    void SetDeleteType(const long& value) { m_DeleteType = value; }
    long GetProjectBatchID() const { return m_ProjectBatchID; }
    void SetProjectBatchID(const long& value) { m_ProjectBatchID = value; }
    CTime GetBeginTime() const { return m_BeginTime; }
    void SetBeginTime(const CTime& value) { m_BeginTime = value; }
    CTime GetEndTime() const { return m_EndTime; }
    void SetEndTime(const CTime& value) { m_EndTime = value; }
    Alternatives& GetAlts() { return m_Alts; }

    /// Adds the barcode with alternative 0 and value 0: 1; 0, changing nothing, when the
    /// protocol already covers it.
    int AddBarcode(const CString& barcode) { return m_Alts.try_emplace(barcode).second ? 1 : 0; }
    /// Sets the barcode's alternative and value: 1 when it was added, 0 when it was there.
    int SetAlternative(const CString& barcode, short alt, int value) {
        const auto [at, added] = m_Alts.insert_or_assign(barcode, _alt_t{alt, value});
        (void)at;
        return added ? 1 : 0;
    }

    /// Every stored value back to its empty state, times 0, no sheets. (QorUseLoad)
    void ClearData();

private:
    friend class CExpertProtocol;
    int _LoadProtocol(long& column, CRecordset& rs, int& flag, CString* error, bool check);

    CString m_ProtocolCode;
    long m_ProjectProtocolID = 0;
    long m_ExpertCode = 0;
    long m_TestTypeCode = 0;
    long m_SubjectCode = 0;
    long m_ProtocolTypeCode = 0;
    CString m_ImagePath;
    CString m_ImageCrc;
    long m_RegionCode = 0;
    CGuid m_ProtocolID;
    CGuid m_PackageFK;
    long m_ExamID = 0;
    CString m_ExamDate;
    long m_DeleteType = 0;
    long m_ProjectBatchID = 0;
    CTime m_BeginTime{0};
    CTime m_EndTime{0};
    Alternatives m_Alts;
};

using CProtocolArray = _smart_array_t<CProtocol>;
