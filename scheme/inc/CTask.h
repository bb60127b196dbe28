#pragma once

// One exercise of a variant's paper: its numbers, the check type that judges its answers with
// the check parameters, its equating data, the "incorrect" mark and its answer categories.
#include <vector>

#include "CCategoryArray.h"
#include "CCheckTypeArray.h"
#include "CDatabaseParam.h"
#include "CEnum.h"
#include "CString.h"
#include "QorDatExport.h"
#include "_smart_ptr_t.h"

class CArchive;
class CDatabase;
class CRecordset;

namespace SCHEME {

class CCheckType;
class CVariant;
struct configuration_t;

class QOR_DAT_API CTask {
public:
    CTask();
    /// Copies share the category array.
    CTask(const CTask& other) = default;
    /// Copies everything but the valid flag and the error text; the categories are shared.
    CTask& operator=(const CTask& other);
    virtual ~CTask() = default;

    /// A new shared copy sharing the categories; an ID of 0 takes NextID(), and then an author
    /// task ID of 0 takes the new ID.
    static _smart_ptr_t<CTask> Create(const CTask& source);
    static long NextID();
    /// The task types: 0 A, 1 B, 2 C, 3 D.
    static const CEnum& GetTaskTypes();

    /// Numbers and texts emptied, a new empty category array, resolved pointers null.
    void ClearTask();

    long GetTaskID() const { return m_taskID; }
    void SetTaskID(const long& id) { m_taskID = id; }
    long GetVariantFK() const { return m_variantFK; }
    void SetVariantFK(const long& id) { m_variantFK = id; }
    long GetMainNumber() const { return m_mainNumber; }
    void SetMainNumber(const long& number) { m_mainNumber = number; }
    long GetTaskTypeCode() const { return m_taskTypeCode; }
    void SetTaskTypeCode(const long& code) { m_taskTypeCode = code; }
    long GetTaskNumber() const { return m_taskNumber; }
    void SetTaskNumber(const long& number) { m_taskNumber = number; }
    int GetIsIncorrect() const { return m_isIncorrect; }
    void SetIsIncorrect(const int& incorrect) { m_isIncorrect = incorrect; }
    long GetAnchorNumber() const { return m_anchorNumber; }
    void SetAnchorNumber(const long& number) { m_anchorNumber = number; }
    long GetCheckTypeCode() const { return m_checkTypeCode; }
    void SetCheckTypeCode(const long& code) { m_checkTypeCode = code; }
    long GetNumberParam() const { return m_numberParam; }
    void SetNumberParam(const long& param) { m_numberParam = param; }
    CString GetStringParam() const { return m_stringParam; }
    void SetStringParam(CString param) { m_stringParam = param; }
    long GetAuthorTaskID() const { return m_authorTaskID; }
    void SetAuthorTaskID(const long& id) { m_authorTaskID = id; }
    CString GetEquatMethod() const { return m_equatMethod; }
    void SetEquatMethod(const CString& method) { m_equatMethod = method; }
    CString GetEquatParam() const { return m_equatParam; }
    void SetEquatParam(const CString& param) { m_equatParam = param; }
    /// A new shared reference to the task's own category array.
    _smart_ptr_t<CCategoryArray> GetCategories() const { return m_categories; }
    const CVariant* GetVariant() const { return m_variant; }
    const CEnum::CItem* GetTaskType() const { return m_taskType; }
    const CCheckType* GetCheckType() const { return m_checkType; }
    int& IsValid() { return m_isValid; }
    const int& IsValid() const { return m_isValid; }
    CString GetErrorMessage() const { return m_errorMessage; }
    void SetErrorMessage(const CString& text) { m_errorMessage = text; }

    /// "Задание %c%02d": the task type's letter and the number within the type.
    CString ToString() const;

    /// Links the categories, the variant (null for none; `variantID` is its ID), the task type
    /// and the check type taken from `checkTypes`.
    int InitTask(const CCheckTypeArray& checkTypes, const CVariant* variant, const long& variantID,
                 CString* err);
    /// The same against the owning scheme and variant (anything with GetCheckTypes() and
    /// GetVariantID()).
    template <class Scheme, class Variant>
    int InitTask(const Scheme& scheme, const Variant& variant, CString* err) {
        const auto checkTypes = scheme.GetCheckTypes();
        return InitTask(checkTypes ? *checkTypes : CCheckTypeArray(), &variant,
                        variant.GetVariantID(), err);
    }

    /// Judges one answer: the score becomes the code of the category it earns. 0 when the check
    /// cannot run (no check type, or its function not bound).
    int DoCheck(const long& number, const CString& answer, long& score, CString* err) const;

    /// Thirteen columns from `column` of the current row.
    int LoadTask(long& column, CRecordset& recordset, int& isNull, CString* err);
    int InsertTask(CDatabase& database, CString* err) const;
    int UpdateTask(CDatabase& database, CString* err) const;
    int DeleteTask(CDatabase& database, CString* err) const;

    /// Copies the task's categories into the result cache table dat_Categories (rows matched by
    /// category ID are updated, others inserted). `variants` is not used.
    int CacheCategories(std::vector<long>& variants, CDatabase& database, CString* err) const;
    /// Removes the task's categories from the result cache.
    int ClearCache(CDatabase& database, CString* err) const;

    /// Reads past one task record with its categories.
    static void SkipLoad(CArchive& archive, configuration_t& configuration);

    friend QOR_DAT_API CArchive& operator>>(CArchive& archive, CTask& task);
    friend QOR_DAT_API CArchive& operator<<(CArchive& archive, const CTask& task);

private:
    /// The values of a row of sc_Tasks, in column order.
    std::vector<CDatabaseParam> RowValues() const;

    long m_taskID = 0;
    long m_variantFK = 0;
    long m_mainNumber = 0;
    long m_taskTypeCode = 0;
    long m_taskNumber = 0;
    int m_isIncorrect = 0;
    long m_anchorNumber = 0;
    long m_checkTypeCode = 0;
    long m_numberParam = 0;
    CString m_stringParam;
    long m_authorTaskID = 0;
    CString m_equatMethod;
    CString m_equatParam;
    _smart_ptr_t<CCategoryArray> m_categories;
    const CVariant* m_variant = nullptr;
    const CEnum::CItem* m_taskType = nullptr;
    const CCheckType* m_checkType = nullptr;
    int m_isValid = 1;
    CString m_errorMessage;
};

QOR_DAT_API CArchive& operator>>(CArchive& archive, CTask& task);
QOR_DAT_API CArchive& operator<<(CArchive& archive, const CTask& task);

}  // namespace SCHEME
