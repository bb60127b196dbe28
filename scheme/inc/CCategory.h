#pragma once

// One score level of a task: its code is the points it gives, its value the keys ("#" between
// them) that earn them through the check, its exception value the answers that earn them outright.
#include "CString.h"
#include "QorDatExport.h"
#include "_smart_ptr_t.h"

class CArchive;
class CDatabase;
class CRecordset;

namespace SCHEME {

class CCheckTypeArray;
class CTask;
struct configuration_t;

class QOR_DAT_API CCategory {
public:
    CCategory();
    CCategory(const CCategory& other) = default;
    /// Copies everything but the valid flag and the error text.
    CCategory& operator=(const CCategory& other);
    virtual ~CCategory() = default;

    /// A new shared copy; an ID of 0 takes NextID().
    static _smart_ptr_t<CCategory> Create(const CCategory& source);
    static long NextID();

    void ClearCategory();

    long GetCategoryID() const { return m_categoryID; }
    void SetCategoryID(const long& id) { m_categoryID = id; }
    long GetTaskFK() const { return m_taskFK; }
    void SetTaskFK(const long& id) { m_taskFK = id; }
    long GetCategoryCode() const { return m_categoryCode; }
    void SetCategoryCode(const long& code) { m_categoryCode = code; }
    CString GetCategoryValue() const { return m_categoryValue; }
    void SetCategoryValue(const CString& value) { m_categoryValue = value; }
    CString GetExceptionValue() const { return m_exceptionValue; }
    void SetExceptionValue(const CString& value) { m_exceptionValue = value; }
    const CTask* GetTask() const { return m_task; }
    int& IsValid() { return m_isValid; }
    const int& IsValid() const { return m_isValid; }
    CString GetErrorMessage() const { return m_errorMessage; }
    void SetErrorMessage(const CString& text) { m_errorMessage = text; }

    /// "Категория №%02d" with the code.
    CString ToString() const;

    /// Links the category to its task. For a task of type B the value is reduced to the check
    /// type's alphabet and the "#" separators, with `checkTypes` giving the task's check type.
    int InitCategory(const CCheckTypeArray& checkTypes, const CTask& task, CString* err);
    /// The same against the owning scheme (anything with GetCheckTypes()).
    template <class Scheme>
    int InitCategory(const Scheme& scheme, const CTask& task, CString* err);

    /// Five columns from `column` of the current row.
    int LoadCategory(long& column, CRecordset& recordset, int& isNull, CString* err);
    int InsertCategory(CDatabase& database, CString* err) const;
    int UpdateCategory(CDatabase& database, CString* err) const;
    int DeleteCategory(CDatabase& database, CString* err) const;

    /// Reads past one category record.
    static void SkipLoad(CArchive& archive, configuration_t& configuration);

    friend QOR_DAT_API CArchive& operator>>(CArchive& archive, CCategory& category);
    friend QOR_DAT_API CArchive& operator<<(CArchive& archive, const CCategory& category);

private:
    long m_categoryID = 0;
    long m_taskFK = 0;
    long m_categoryCode = 0;
    CString m_categoryValue;
    CString m_exceptionValue;
    const CTask* m_task = nullptr;
    int m_isValid = 1;
    CString m_errorMessage;
};

QOR_DAT_API CArchive& operator>>(CArchive& archive, CCategory& category);
QOR_DAT_API CArchive& operator<<(CArchive& archive, const CCategory& category);

}  // namespace SCHEME
