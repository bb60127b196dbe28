#pragma once

// A test type: the top of a scheme's subject tree. It owns its subjects and the interpreters of
// its two package name macro texts.
//
// Scheme file record (little-endian): int32 TestTypeID, int32 TestTypeCode, texts TestTypeName,
// ReplaceMacros, PackageMacros, Description, uint32 subject count, then the subject records. The
// record is the same in every generation; the interpreters and the valid flag are not stored.
#include <exception>

#include "CCommentCreater.h"
#include "CPackageMacros.h"
#include "CReplaceMacros.h"
#include "CString.h"
#include "CSubjectArray.h"
#include "QorDatExport.h"
#include "TESTTYPE.h"
#include "_non_copyable_t.h"
#include "WinTypes.h"
#include "_smart_ptr_t.h"

class CArchive;
class CException;
class CDatabase;
class CRecordset;

namespace SCHEME {

struct configuration_t;

class QOR_DAT_API CTestType : public _non_copyable_t {
public:
    /// Cleared and valid.
    CTestType();
    virtual ~CTestType();

    /// A new test type with the record's fields; an ID of 0 takes NextID().
    static _smart_ptr_t<CTestType> Create(const TESTTYPE& record);
    static long NextID();

    /// Numbers 0, texts empty, a new empty subject array and new empty interpreters. The valid
    /// flag and the error text stay.
    void ClearTestType();
    /// Takes the six stored fields; the subjects stay.
    CTestType& operator=(const TESTTYPE& record);
    operator TESTTYPE() const;

    long GetTestTypeID() const { return m_testTypeID; }
    /// Also the test type ID of every subject.
    void SetTestTypeID(const long& id);
    long GetTestTypeCode() const { return m_testTypeCode; }
    void SetTestTypeCode(const long& code) { m_testTypeCode = code; }
    CString GetTestTypeName() const { return m_testTypeName; }
    void SetTestTypeName(const CString& name) { m_testTypeName = name; }
    /// Setting a macro text does not rebuild its interpreter: InitTestType does.
    CString GetReplaceMacros() const { return m_replaceMacros; }
    void SetReplaceMacros(const CString& text) { m_replaceMacros = text; }
    CString GetPackageMacros() const { return m_packageMacros; }
    void SetPackageMacros(const CString& text) { m_packageMacros = text; }
    CString GetDescription() const { return m_description; }
    void SetDescription(const CString& text) { m_description = text; }
    _smart_ptr_t<CSubjectArray> GetSubjects() const { return m_subjects; }
    _smart_ptr_t<CPackageMacros> GetPackageInterpreter() const { return m_packageInterpreter; }
    _smart_ptr_t<CReplaceMacros> GetReplaceInterpreter() const { return m_replaceInterpreter; }
    int& IsValid() { return m_isValid; }
    const int& IsValid() const { return m_isValid; }
    CString& GetErrorMessage() { return m_errorMessage; }
    const CString& GetErrorMessage() const { return m_errorMessage; }
    void SetErrorMessage(CString text) { m_errorMessage = text; }

    /// "%d - %s": the code and the name.
    CString ToString() const;

    /// Links the subjects to the scheme (anything with GetTestTypes(), GetCheckTypes() and
    /// GetSheets()) and builds both interpreters from the macro texts; 0 with this test type's
    /// line in front of the reason at the first step that fails.
    template <class Scheme>
    int InitTestType(const Scheme& scheme, CString* err) {
        try {
            if (m_subjects->InitSubjectArray(scheme, err) &&
                m_replaceInterpreter->Init(m_replaceMacros, err) &&
                m_packageInterpreter->Init(m_packageMacros, err))
                return 1;
        } catch (const std::exception& e) {
            CCommentCreater(err, "CTestType::InitPointers").CreateComment(e.what(), 0);
        }
        return WrongInit(err);
    }

    /// Reads the record when the test type is the one `configuration` asks for, with only the
    /// subjects it names (all when it names none), filling in their IDs; otherwise reads past it
    /// and sets `skipped`. 1 when the test type is to be kept or was skipped; 0 with the reason,
    /// nothing read, for a configuration that names nothing usable; 0 for the wanted test type
    /// without any of the named subjects. A damaged record leaves as a scheme exception.
    int Precache(CArchive& archive, int& skipped, configuration_t& configuration, CString* err);

    /// Six columns from `column` of the current row: ID, code, name, the two macro texts and the
    /// description. A NULL ID sets `isNull` and reads nothing more; `column` moves on by six.
    int LoadTestType(long& column, CRecordset& recordset, int& isNull, CString* err);
    int InsertTestType(CDatabase& database, CString* err) const;
    int UpdateTestType(CDatabase& database, CString* err) const;
    int DeleteTestType(CDatabase& database, CString* err) const;

    friend QOR_DAT_API CArchive& operator>>(CArchive& archive, CTestType& testType);
    friend QOR_DAT_API CArchive& operator<<(CArchive& archive, const CTestType& testType);

private:
    int WrongInit(CString* err) const;
    void ReadFields(CArchive& archive);
    /// A failure while reading the record leaves as a scheme exception with this test type's line.
    /// `codeInNewLine`: the line of a new scheme exception names the code rather than the ID.
    [[noreturn]] void Failed(CException* cause, ULONGLONG position, bool codeInNewLine);

    long m_testTypeID = 0;
    long m_testTypeCode = 0;
    CString m_testTypeName;
    CString m_replaceMacros;
    CString m_packageMacros;
    CString m_description;
    _smart_ptr_t<CSubjectArray> m_subjects;
    _smart_ptr_t<CReplaceMacros> m_replaceInterpreter;
    _smart_ptr_t<CPackageMacros> m_packageInterpreter;
    int m_isValid = 1;
    CString m_errorMessage;
};

QOR_DAT_API CArchive& operator>>(CArchive& archive, CTestType& testType);
QOR_DAT_API CArchive& operator<<(CArchive& archive, const CTestType& testType);

}  // namespace SCHEME
