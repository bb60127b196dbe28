#pragma once

// One row of a subject's 5-point mark table: the lowest primary score that earns a mark.
// In the scheme file a border is five int32 values (20 bytes): ID, test type ID, subject ID,
// mark, low border.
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

class QOR_DAT_API CMarkBorder {
public:
    CMarkBorder();
    /// Copies every field, the valid flag and the error text included.
    CMarkBorder(const CMarkBorder& other) = default;
    /// Copies the stored fields and the links, not the valid flag nor the error text.
    CMarkBorder& operator=(const CMarkBorder& other);
    virtual ~CMarkBorder() = default;

    /// A new shared copy (without the valid flag and the error text); an ID of 0 takes NextID().
    static _smart_ptr_t<CMarkBorder> Create(const CMarkBorder& source);
    static long NextID();

    /// Numbers and links zeroed; the valid flag and the error text stay.
    void ClearMarkBorder();

    long GetMarkBorderID() const { return m_markBorderID; }
    void SetMarkBorderID(const long& id) { m_markBorderID = id; }
    long GetTestTypeFK() const { return m_testTypeFK; }
    void SetTestTypeFK(const long& id) { m_testTypeFK = id; }
    long GetSubjectFK() const { return m_subjectFK; }
    void SetSubjectFK(const long& id) { m_subjectFK = id; }
    long GetMark5() const { return m_mark5; }
    void SetMark5(const long& mark) { m_mark5 = mark; }
    long GetLowBorder() const { return m_lowBorder; }
    void SetLowBorder(const long& border) { m_lowBorder = border; }
    const CTestType* GetTestType() const { return m_testType; }
    const CSubject* GetSubject() const { return m_subject; }
    int& IsValid() { return m_isValid; }
    const int& IsValid() const { return m_isValid; }
    const CString& GetErrorMessage() const { return m_errorMessage; }
    void SetErrorMessage(const CString& text) { m_errorMessage = text; }

    /// "%d - %d": the low border and the mark.
    CString ToString() const;

    /// Links the test type and the subject of the scheme (anything with GetTestTypes()); 0 with
    /// the reason (replacing the error text) when one of them is not there.
    template <class Scheme>
    int InitMarkBorder(const Scheme& scheme, CString* err) {
        using namespace QorDat::Internal;
        const auto testType = FindTestType(scheme, m_testTypeFK);
        m_testType = AsLink<CTestType>(testType.get());
        if (!m_testType)
            return WrongLink(true, err);
        const auto subject = FindSubject(*testType, m_subjectFK);
        m_subject = AsLink<CSubject>(subject.get());
        return m_subject ? 1 : WrongLink(false, err);
    }

    /// Five columns from `column` of the current row: ID, subject ID, mark, low border, test type
    /// ID. A NULL ID sets `isNull` and reads nothing more; `column` moves on by five either way.
    int LoadMarkBorder(long& column, CRecordset& recordset, int& isNull, CString* err);
    int InsertMarkBorder(CDatabase& database, CString* err) const;
    int UpdateMarkBorder(CDatabase& database, CString* err) const;
    int DeleteMarkBorder(CDatabase& database, CString* err) const;

    /// Reads past one record.
    static void SkipLoad(CArchive& archive, configuration_t& configuration);

    friend QOR_DAT_API CArchive& operator>>(CArchive& archive, CMarkBorder& border);
    friend QOR_DAT_API CArchive& operator<<(CArchive& archive, const CMarkBorder& border);

private:
    int WrongLink(bool testType, CString* err) const;

    long m_markBorderID = 0;
    long m_testTypeFK = 0;
    long m_subjectFK = 0;
    long m_mark5 = 0;
    long m_lowBorder = 0;
    const CTestType* m_testType = nullptr;
    const CSubject* m_subject = nullptr;
    int m_isValid = 1;
    CString m_errorMessage;
};

QOR_DAT_API CArchive& operator>>(CArchive& archive, CMarkBorder& border);
QOR_DAT_API CArchive& operator<<(CArchive& archive, const CMarkBorder& border);

}  // namespace SCHEME
