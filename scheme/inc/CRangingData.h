#pragma once

// One row of a subject's 5-point mark table: the lowest primary score that earns a mark.
// In the scheme file a border is five int32 values (20 bytes): ID, test type ID, subject ID,
// mark, low entry.
#include "CString.h"
#include "QorDatExport.h"
#include "SchemeLinks.h"
#include "_smart_ptr_t.h"

class CArchive;
class CDatabase;
class CRecordset;

namespace SCHEME {

class CSubject;
class CTestType;
struct configuration_t;

class QOR_DAT_API CRangingData {
public:
    CRangingData();
    /// Copies every field, the valid flag and the error text included.
    CRangingData(const CRangingData& other) = default;
    /// Copies the stored fields and the links, not the valid flag nor the error text.
    CRangingData& operator=(const CRangingData& other);
    virtual ~CRangingData() = default;

    /// A new shared copy (without the valid flag and the error text); an ID of 0 takes NextID().
    static _smart_ptr_t<CRangingData> Create(const CRangingData& source);
    static long NextID();

    /// Numbers and links zeroed; the valid flag and the error text stay.
    void ClearRangingData();

    long GetRangingDataID() const { return m_rangingDataID; }
    void SetRangingDataID(const long& id) { m_rangingDataID = id; }
    long GetTestTypeFK() const { return m_testTypeFK; }
    void SetTestTypeFK(const long& id) { m_testTypeFK = id; }
    long GetSubjectFK() const { return m_subjectFK; }
    void SetSubjectFK(const long& id) { m_subjectFK = id; }
    long GetMark100() const { return m_mark100; }
    void SetMark100(const long& mark) { m_mark100 = mark; }
    double GetRating() const { return m_rating; }
    void SetRating(const double& rating) { m_rating = rating; }
    const CTestType* GetTestType() const { return m_testType; }
    const CSubject* GetSubject() const { return m_subject; }
    int& IsValid() { return m_isValid; }
    const int& IsValid() const { return m_isValid; }
    const CString& GetErrorMessage() const { return m_errorMessage; }
    void SetErrorMessage(const CString& text) { m_errorMessage = text; }

    /// "%d - %0.3lf": the mark and the rating.
    CString ToString() const;

    /// Links the test type and the subject of the scheme (anything with GetTestTypes()); 0 with
    /// the reason (replacing the error text) when one of them is not there.
    template <class Scheme>
    int InitRangingData(const Scheme& scheme, CString* err) {
        using namespace QorDat::Internal;
        const auto testType = FindTestType(scheme, m_testTypeFK);
        m_testType = AsLink<CTestType>(testType.get());
        if (!m_testType)
            return WrongLink(true, err);
        const auto subject = FindSubject(*testType, m_subjectFK);
        m_subject = AsLink<CSubject>(subject.get());
        return m_subject ? 1 : WrongLink(false, err);
    }

    /// Five columns from `column` of the current row: ID, subject ID, mark, rating, test type ID.
    /// A NULL ID sets `isNull` and reads nothing more; `column` moves on by five either way.
    int LoadRangingData(long& column, CRecordset& recordset, int& isNull, CString* err);
    int InsertRangingData(CDatabase& database, CString* err) const;
    int UpdateRangingData(CDatabase& database, CString* err) const;
    int DeleteRangingData(CDatabase& database, CString* err) const;

    /// Reads past one record.
    static void SkipLoad(CArchive& archive, configuration_t& configuration);

    friend QOR_DAT_API CArchive& operator>>(CArchive& archive, CRangingData& entry);
    friend QOR_DAT_API CArchive& operator<<(CArchive& archive, const CRangingData& entry);

private:
    int WrongLink(bool testType, CString* err) const;

    long m_rangingDataID = 0;
    long m_testTypeFK = 0;
    long m_subjectFK = 0;
    long m_mark100 = 0;
    double m_rating = 0;
    const CTestType* m_testType = nullptr;
    const CSubject* m_subject = nullptr;
    int m_isValid = 1;
    CString m_errorMessage;
};

QOR_DAT_API CArchive& operator>>(CArchive& archive, CRangingData& entry);
QOR_DAT_API CArchive& operator<<(CArchive& archive, const CRangingData& entry);

}  // namespace SCHEME
