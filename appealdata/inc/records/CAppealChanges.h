#pragma once

// The mark change of an appeal: primary and scaled marks before and after, per-task entries and
// the times of the change. Clearing, the destructor and the recordset are the appeal data
// library's.
#include <cstdint>
#include <utility>
#include <vector>

#include "CGuid.h"
#include "CRecordset.h"
#include "CString.h"
#include "QorACExport.h"

class QOR_AC_API CAppealChanges {
public:
    /// One task's entry.
    using task_data_t = int32_t;

    CAppealChanges() : m_AppealID(CString()) { Clear(); }
    CAppealChanges(const CAppealChanges& other) = default;
    CAppealChanges& operator=(const CAppealChanges& other) = default;
    /// (QorAC)
    ~CAppealChanges();

    long GetRegionCode() const { return m_RegionCode; }
    void SetRegionCode(const long& value) { m_RegionCode = value; }
    CGuid GetAppealID() const { return m_AppealID; }
    void SetAppealID(const CGuid& value) { m_AppealID = value; }
    long GetOldPrimaryMark() const { return m_OldPrimaryMark; }
    void SetOldPrimaryMark(const long& value) { m_OldPrimaryMark = value; }
    long GetOldMark100() const { return m_OldMark100; }
    void SetOldMark100(const long& value) { m_OldMark100 = value; }
    long GetOldMark5() const { return m_OldMark5; }
    void SetOldMark5(const long& value) { m_OldMark5 = value; }
    long GetNewPrimaryMark() const { return m_NewPrimaryMark; }
    void SetNewPrimaryMark(const long& value) { m_NewPrimaryMark = value; }
    long GetNewMark100() const { return m_NewMark100; }
    void SetNewMark100(const long& value) { m_NewMark100 = value; }
    long GetNewMark5() const { return m_NewMark5; }
    void SetNewMark5(const long& value) { m_NewMark5 = value; }
    std::vector<task_data_t> GetTasksInfo() const { return m_TasksInfo; }
    void SetTasksInfo(const std::vector<task_data_t>& value) { m_TasksInfo = value; }
    CString GetCreateDate() const { return m_CreateDate; }
    CString GetUpdateDate() const { return m_UpdateDate; }
    CString GetProcessDate() const { return m_ProcessDate; }

    /// Every value back to empty. (QorAC)
    void Clear();

private:
    friend class CAppealChangesRS;

    long m_RegionCode = 0;
    CGuid m_AppealID;
    long m_OldPrimaryMark = 0;
    long m_OldMark100 = 0;
    long m_OldMark5 = 0;
    long m_NewPrimaryMark = 0;
    long m_NewMark100 = 0;
    long m_NewMark5 = 0;
    std::vector<task_data_t> m_TasksInfo;
    CString m_CreateDate;
    CString m_UpdateDate;
    CString m_ProcessDate;
};

/// Reads the mark change rows of one appeal; the times come as local "%d.%m.%Y %H:%M:%S".
/// (QorAC)
class QOR_AC_API CAppealChangesRS : public CRecordset {
public:
    explicit CAppealChangesRS(CDatabase* database = nullptr);
    ~CAppealChangesRS() override;

    /// Reads the change of the appeal into `changes`; an appeal without one leaves it cleared.
    int Load(const CGuid& appealId, CAppealChanges& changes, CString* error);
    /// Reads the changes of several appeals (distinct ones) with one statement.
    int Load(const std::vector<std::pair<CGuid, CAppealChanges*>>& changes, CString* error);
};
