#pragma once

// The changed tasks of an appeal: one row per task whose answer or mark the commission changed,
// its plain form a dialog fills, and the appeal's list of them. Clearing, initialising, storing
// and the look-ups are the appeal data library's.
#include <vector>

#include "CEnum.h"
#include "CGuid.h"
#include "CString.h"
#include "QorACExport.h"
#include "_non_copyable_t.h"
#include "_smart_array_t.h"
#include "_smart_ptr_t.h"

class CAppeal;
class CDatabase;
class CRecordset;
namespace RBD {
class CRegion;
class CRegionArray;
}  // namespace RBD
namespace SCHEME {
class CScheme;
}  // namespace SCHEME

struct QOR_AC_API APPEALTASK {
    APPEALTASK() : AppealTaskID(CString()), AppealFK(CString()) {}
    APPEALTASK(const APPEALTASK&) = default;
    APPEALTASK& operator=(const APPEALTASK& other) {
        if (this != &other) {
            REGIONCODE = other.REGIONCODE;
            AppealTaskID = other.AppealTaskID;
            AppealFK = other.AppealFK;
            TaskTypeCode = other.TaskTypeCode;
            TaskNumber = other.TaskNumber;
            OldValue = other.OldValue;
            NewValue = other.NewValue;
            Code = other.Code;
        }
        return *this;
    }

    long REGIONCODE = 0;
    CGuid AppealTaskID;
    CGuid AppealFK;
    long TaskTypeCode = 0;
    long TaskNumber = 0;
    CString OldValue;
    CString NewValue;
    /// Set by the interview dialogs.
    long Code = 0;
};

class QOR_AC_API CAppealTask : public _non_copyable_t {
public:
    CAppealTask() : m_AppealTaskID(CString()), m_AppealFK(CString()) { ClearAppealTask(); }
    ~CAppealTask() override {}

    long GetREGIONCODE() const { return m_REGIONCODE; }
    void SetREGIONCODE(const long& value) { m_REGIONCODE = value; }
    CGuid GetAppealTaskID() const { return m_AppealTaskID; }
    void SetAppealTaskID(const CGuid& value) { m_AppealTaskID = value; }
    CGuid GetAppealFK() const { return m_AppealFK; }
    void SetAppealFK(const CGuid& value) { m_AppealFK = value; }
    long GetTaskTypeCode() const { return m_TaskTypeCode; }
    void SetTaskTypeCode(const long& value) { m_TaskTypeCode = value; }
    long GetTaskNumber() const { return m_TaskNumber; }
    void SetTaskNumber(const long& value) { m_TaskNumber = value; }
    CString GetOldValue() const { return m_OldValue; }
    void SetOldValue(const CString& value) { m_OldValue = value; }
    CString GetNewValue() const { return m_NewValue; }
    void SetNewValue(const CString& value) { m_NewValue = value; }
    const RBD::CRegion* GetREGION() const { return m_REGION; }
    const CAppeal* GetAppeal() const { return m_Appeal; }
    const CEnum::CItem* GetTaskType() const { return m_TaskType; }

    /// Values back to empty, pointers to null. (QorAC)
    void ClearAppealTask();
    /// Points the task at its appeal, region and task type. (QorAC)
    int InitAppealTask(const CAppeal& appeal, const SCHEME::CScheme& scheme,
                       const RBD::CRegionArray& regions, CString* error);
    /// Stores, changes or removes the task's row in the caller's transaction. (QorAC)
    int InsertAppealTask(CDatabase& database, CString* error) const;
    int UpdateAppealTask(CDatabase& database, CString* error) const;
    int DeleteAppealTask(CDatabase& database, CString* error) const;
    /// Takes the stored values of the plain form. (QorAC)
    CAppealTask& operator=(const APPEALTASK& task);

private:
    friend class CAppealTaskData;
    int LoadAppealTask(long& column, CRecordset& rs, int& flag, CString* error, bool check);

    long m_REGIONCODE = 0;
    CGuid m_AppealTaskID;
    CGuid m_AppealFK;
    long m_TaskTypeCode = 0;
    long m_TaskNumber = 0;
    CString m_OldValue;
    CString m_NewValue;
    const RBD::CRegion* m_REGION = nullptr;
    const CAppeal* m_Appeal = nullptr;
    const CEnum::CItem* m_TaskType = nullptr;
};

class QOR_AC_API CAppealTaskArray : public _smart_array_t<CAppealTask> {
public:
    /// The task with this region and identifier; empty when none. (QorAC)
    _smart_ptr_t<CAppealTask> GetByID(const long& region, const CGuid& id) const;
    /// The task of this type and number; empty when none. (QorAC)
    _smart_ptr_t<CAppealTask> GetByNumber(const long& taskTypeCode, const long& taskNumber) const;
};

class QOR_AC_API CAppealTaskData : public CAppealTaskArray {
public:
    explicit CAppealTaskData(const CAppeal& appeal) : m_Appeal(appeal) { ClearAppealTaskData(); }
    /// Shares the tasks of `other`.
    CAppealTaskData(const CAppealTaskData& other)
        : CAppealTaskArray(other), m_Appeal(other.m_Appeal) {}
    virtual ~CAppealTaskData() {}

    const CAppeal& GetAppeal() const { return m_Appeal; }

    /// Lets go of every task. (QorAC)
    void ClearAppealTaskData();
    /// Reads the appeal's tasks. (QorAC)
    int LoadAppealTaskData(CDatabase& database, CString* error);
    /// Reads the tasks of several appeals (distinct ones) with one statement. (QorAC)
    static int LoadAppealTaskData(const std::vector<CAppealTaskData*>& lists, CDatabase& database,
                                  CString* error);
    /// Initialises every task. (QorAC)
    int InitAppealTaskData(const SCHEME::CScheme& scheme, const RBD::CRegionArray& regions,
                           CString* error);

private:
    const CAppeal& m_Appeal;
};
