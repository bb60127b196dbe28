#pragma once

// One version of a subject's exam paper, known inside its subject by its code: the number of
// tasks of each type, the paper's tasks and its scaling table. Copies share the two arrays.
//
// Scheme file record: int32 ID, test type ID, subject ID, code and the four task amounts, the
// author's code as a text, then the tasks and the scaling entries, each an int32 count followed
// by the records.
#include <vector>

#include "CScalingDataArray.h"
#include "CString.h"
#include "CTaskArray.h"
#include "QorDatExport.h"
#include "SchemeLinks.h"
#include "_smart_ptr_t.h"

class CArchive;
class CDatabase;
class CRecordset;

namespace SCHEME {

class CCategory;
class CSubject;
class CTask;
class CTestType;
struct configuration_t;

class QOR_DAT_API CVariant {
public:
    /// Empty, valid, with new empty task and scaling arrays.
    CVariant();
    /// Copies every field, the valid flag and the error text included; the arrays are shared.
    CVariant(const CVariant& other) = default;
    CVariant& operator=(const CVariant& other) = default;
    virtual ~CVariant() = default;

    /// A new shared copy (sharing the arrays); an ID of 0 takes NextID().
    static _smart_ptr_t<CVariant> Create(const CVariant& source);
    static long NextID();

    /// Numbers and texts emptied, new empty arrays (the shared ones are let go), valid, links
    /// null.
    void ClearVariant();

    long GetVariantID() const { return m_variantID; }
    void SetVariantID(const long& id) { m_variantID = id; }
    long GetTestTypeFK() const { return m_testTypeFK; }
    void SetTestTypeFK(const long& id) { m_testTypeFK = id; }
    long GetSubjectFK() const { return m_subjectFK; }
    void SetSubjectFK(const long& id) { m_subjectFK = id; }
    long GetVariantCode() const { return m_variantCode; }
    void SetVariantCode(const long& code) { m_variantCode = code; }
    long GetTaskAmountA() const { return m_taskAmountA; }
    void SetTaskAmountA(const long& amount) { m_taskAmountA = amount; }
    long GetTaskAmountB() const { return m_taskAmountB; }
    void SetTaskAmountB(const long& amount) { m_taskAmountB = amount; }
    long GetTaskAmountC() const { return m_taskAmountC; }
    void SetTaskAmountC(const long& amount) { m_taskAmountC = amount; }
    long GetTaskAmountD() const { return m_taskAmountD; }
    void SetTaskAmountD(const long& amount) { m_taskAmountD = amount; }
    CString GetAuthorCode() const { return m_authorCode; }
    void SetAuthorCode(const CString& code) { m_authorCode = code; }
    /// A new shared reference to the variant's own task array.
    _smart_ptr_t<CTaskArray> GetTasks() const { return m_tasks; }
    /// A new shared reference to the variant's own scaling array.
    _smart_ptr_t<CScalingDataArray> GetScalings() const { return m_scalings; }
    const CTestType* GetTestType() const { return m_testType; }
    const CSubject* GetSubject() const { return m_subject; }
    int& IsValid() { return m_isValid; }
    const int& IsValid() const { return m_isValid; }
    CString& GetErrorMessage() { return m_errorMessage; }
    const CString& GetErrorMessage() const { return m_errorMessage; }
    void SetErrorMessage(CString text) { m_errorMessage = text; }

    /// The amount of task type 0 (A) to 3 (D); the sum of the four for any other type.
    long GetTaskAmount(const long& taskType) const;
    /// The highest primary mark of the paper for one task type (-1: all): over its tasks, the
    /// number of answer categories less one.
    long GetPrimaryMark(const long& taskType) const;

    /// "Вариант №%03d" with the code.
    CString ToString() const;

    /// Links the tasks and the scaling entries to this variant, then the test type and the
    /// subject of the scheme (anything with GetTestTypes() and GetCheckTypes()); 0 with the
    /// reason at the first that fails.
    template <class Scheme>
    int InitVariant(const Scheme& scheme, CString* err) {
        using namespace QorDat::Internal;
        if (!m_tasks->InitTaskArray(scheme, *this, err) ||
            !m_scalings->InitScalingDataArray(scheme, *this, err))
            return WrongArrays(err);
        const auto testType = FindTestType(scheme, m_testTypeFK);
        m_testType = AsLink<CTestType>(testType.get());
        if (!m_testType)
            return WrongLink(true, err);
        const auto subject = FindSubject(*testType, m_subjectFK);
        m_subject = AsLink<CSubject>(subject.get());
        return m_subject ? 1 : WrongLink(false, err);
    }

    /// Nine columns from `column` of the current row: ID, subject ID, code, the four task
    /// amounts, the author's code, the test type ID. A NULL ID sets `isNull` and reads nothing
    /// more; `column` moves on by nine either way.
    int LoadVariant(long& column, CRecordset& recordset, int& isNull, CString* err);
    int InsertVariant(CDatabase& database, CString* err) const;
    int UpdateVariant(CDatabase& database, CString* err) const;
    int DeleteVariant(CDatabase& database, CString* err) const;

    /// Appends the variant's tasks to `tasks` and, when `categories` is given, each task's
    /// categories right after it. The variant keeps them.
    void AddCacheableUnits(std::vector<CTask*>* tasks, std::vector<CCategory*>* categories) const;
    /// Copies the tasks, each with its categories, into the result cache (dat_Tasks and
    /// dat_Categories); a task whose categories cannot be copied is left out.
    int CacheTasks(std::vector<long>& variants, CDatabase& database, CString* err) const;
    /// Removes the tasks and their categories from the result cache.
    int ClearCache(CDatabase& database, CString* err) const;

    /// Reads past one record with its tasks and scaling entries. A damaged record fails as the
    /// reader does, so a skip never goes on from the middle of a record.
    static void SkipLoad(CArchive& archive, configuration_t& configuration);

    friend QOR_DAT_API CArchive& operator>>(CArchive& archive, CVariant& variant);
    friend QOR_DAT_API CArchive& operator<<(CArchive& archive, const CVariant& variant);

private:
    int WrongArrays(CString* err) const;
    int WrongLink(bool testType, CString* err) const;

    long m_variantID = 0;
    long m_testTypeFK = 0;
    long m_subjectFK = 0;
    long m_variantCode = 0;
    long m_taskAmountA = 0;
    long m_taskAmountB = 0;
    long m_taskAmountC = 0;
    long m_taskAmountD = 0;
    CString m_authorCode;
    _smart_ptr_t<CTaskArray> m_tasks;
    _smart_ptr_t<CScalingDataArray> m_scalings;
    const CTestType* m_testType = nullptr;
    const CSubject* m_subject = nullptr;
    int m_isValid = 1;
    CString m_errorMessage;
};

QOR_DAT_API CArchive& operator>>(CArchive& archive, CVariant& variant);
QOR_DAT_API CArchive& operator<<(CArchive& archive, const CVariant& variant);

}  // namespace SCHEME
