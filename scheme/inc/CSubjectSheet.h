#pragma once

// One kind of answer form of a subject: the form layout (sheet) of the scheme it is filled on,
// under a sheet code and name, with its batch type and six flags the station and the packages
// use.
#include "CString.h"
#include "QorDatExport.h"
#include "SchemeLinks.h"
#include "_smart_ptr_t.h"

class CArchive;
class CDatabase;
class CRecordset;

namespace SCHEME {

class CSheet;
class CSubject;
class CTestType;
struct configuration_t;

class QOR_DAT_API CSubjectSheet {
public:
    /// Cleared, not valid until read.
    CSubjectSheet();
    /// Copies every field, the valid flag and the error text included.
    CSubjectSheet(const CSubjectSheet& other) = default;
    /// Copies the stored fields and the links, not the valid flag nor the error text.
    CSubjectSheet& operator=(const CSubjectSheet& other);
    virtual ~CSubjectSheet() = default;

    /// A new shared copy (without the valid flag and the error text); an ID of 0 takes NextID().
    static _smart_ptr_t<CSubjectSheet> Create(const CSubjectSheet& source);
    static long NextID();

    /// Numbers, flags, names and links emptied; the valid flag and the error text stay.
    void ClearSubjectSheet();

    long GetSubjectSheetID() const { return m_subjectSheetID; }
    void SetSubjectSheetID(const long& id) { m_subjectSheetID = id; }
    long GetTestTypeFK() const { return m_testTypeFK; }
    void SetTestTypeFK(const long& id) { m_testTypeFK = id; }
    long GetSubjectFK() const { return m_subjectFK; }
    void SetSubjectFK(const long& id) { m_subjectFK = id; }
    long GetSheetFK() const { return m_sheetFK; }
    void SetSheetFK(const long& id) { m_sheetFK = id; }
    long GetSheetCode() const { return m_sheetCode; }
    void SetSheetCode(const long& code) { m_sheetCode = code; }
    CString GetSheetName() const { return m_sheetName; }
    void SetSheetName(const CString& name) { m_sheetName = name; }
    CString GetBatchTypeName() const { return m_batchTypeName; }
    void SetBatchTypeName(const CString& name) { m_batchTypeName = name; }
    int GetIsAuditorium() const { return m_isAuditorium; }
    void SetIsAuditorium(const int& flag) { m_isAuditorium = flag; }
    int GetIsStation() const { return m_isStation; }
    void SetIsStation(const int& flag) { m_isStation = flag; }
    int GetIsDescription() const { return m_isDescription; }
    void SetIsDescription(const int& flag) { m_isDescription = flag; }
    int GetIsPackageID() const { return m_isPackageID; }
    void SetIsPackageID(const int& flag) { m_isPackageID = flag; }
    int GetIsDatabaseCheck() const { return m_isDatabaseCheck; }
    void SetIsDatabaseCheck(const int& flag) { m_isDatabaseCheck = flag; }
    int GetIsFillupVariant() const { return m_isFillupVariant; }
    void SetIsFillupVariant(const int& flag) { m_isFillupVariant = flag; }
    const CTestType* GetTestType() const { return m_testType; }
    const CSubject* GetSubject() const { return m_subject; }
    const CSheet* GetSheet() const { return m_sheet; }
    int& IsValid() { return m_isValid; }
    const int& IsValid() const { return m_isValid; }
    CString& GetErrorMessage() { return m_errorMessage; }
    const CString& GetErrorMessage() const { return m_errorMessage; }
    void SetErrorMessage(CString text) { m_errorMessage = text; }

    /// "%02d - %s": the sheet code and name.
    CString ToString() const;

    /// Links the test type, the subject and the form layout of the scheme (anything with
    /// GetTestTypes() and GetSheets()); 0 with the reason (replacing the error text) at the
    /// first that is not there.
    template <class Scheme>
    int InitSubjectSheet(const Scheme& scheme, CString* err) {
        using namespace QorDat::Internal;
        const auto testType = FindTestType(scheme, m_testTypeFK);
        m_testType = AsLink<CTestType>(testType.get());
        if (!m_testType)
            return WrongLink(LinkTestType, err);
        const auto subject = FindSubject(*testType, m_subjectFK);
        m_subject = AsLink<CSubject>(subject.get());
        if (!m_subject)
            return WrongLink(LinkSubject, err);
        const auto sheet = FindSheet(scheme, m_sheetFK);
        m_sheet = AsLink<CSheet>(sheet.get());
        return m_sheet ? 1 : WrongLink(LinkSheet, err);
    }

    /// Thirteen columns from `column` of the current row: the twelve of sc_SubjectSheets, then
    /// the test type ID. A NULL ID sets `isNull` and reads nothing more; `column` moves on by
    /// thirteen either way.
    int LoadSubjectSheet(long& column, CRecordset& recordset, int& isNull, CString* err);
    int InsertSubjectSheet(CDatabase& database, CString* err) const;
    int UpdateSubjectSheet(CDatabase& database, CString* err) const;
    int DeleteSubjectSheet(CDatabase& database, CString* err) const;

    /// Reads past one record.
    static void SkipLoad(CArchive& archive, configuration_t& configuration);

    friend QOR_DAT_API CArchive& operator>>(CArchive& archive, CSubjectSheet& sheet);
    friend QOR_DAT_API CArchive& operator<<(CArchive& archive, const CSubjectSheet& sheet);

private:
    enum Link { LinkTestType, LinkSubject, LinkSheet };
    int WrongLink(Link link, CString* err) const;

    long m_subjectSheetID = 0;
    long m_testTypeFK = 0;
    long m_subjectFK = 0;
    long m_sheetFK = 0;
    long m_sheetCode = 0;
    CString m_sheetName;
    CString m_batchTypeName;
    int m_isAuditorium = 0;
    int m_isStation = 0;
    int m_isDescription = 0;
    int m_isPackageID = 0;
    int m_isDatabaseCheck = 0;
    int m_isFillupVariant = 0;
    const CTestType* m_testType = nullptr;
    const CSubject* m_subject = nullptr;
    const CSheet* m_sheet = nullptr;
    int m_isValid = 0;
    CString m_errorMessage;
};

QOR_DAT_API CArchive& operator>>(CArchive& archive, CSubjectSheet& sheet);
QOR_DAT_API CArchive& operator<<(CArchive& archive, const CSubjectSheet& sheet);

}  // namespace SCHEME
