#pragma once

// A record set over the subtest rows of participants' human tests, opened by the caller with a
// statement of its own that yields these 23 columns in this order: [REGION], [SubtestID],
// [HumanTestID], [ParticipantFK], [PackageFK], [SubtestType], [ModuleCode], [TestTypeCode],
// [WaveCode], [SubjectCode], [SubtestName], [ExamDate], [StationCode], [RunupAuditoriumCode],
// [AnswerAuditoriumCode], [VariantCode], [ProcessCondition], [ReplicationCondition],
// [UpdateDate], [Tasks] (long binary), [PrimaryMark], [Mark], [Minimum].
#include "CData.h"
#include "CDatabaseParam.h"
#include "CRecordset.h"
#include "CString.h"
#include "QorDatExport.h"
#include "WinTypes.h"

class CDatabase;

namespace SCHEME {

class QOR_DAT_API CSubtestsRS : public CRecordset {
public:
    /// The four identifiers start as new GUIDs, codes as -1, marks as 0.
    explicit CSubtestsRS(CDatabase* database = nullptr);
    ~CSubtestsRS() override;

    /// 1 once a row's [Tasks] was read; a value that is not binary leaves it empty instead.
    int& IsBinaryInitiated() { return m_binaryInitiated; }

    void DoFieldExchange(CFieldExchange* fx) override;

    long m_REGION = 0;
    CString m_SubtestID;
    CString m_HumanTestID;
    CString m_ParticipantFK;
    CString m_PackageFK;
    long m_SubtestType = -1;
    BYTE m_ModuleCode = 0;
    long m_TestTypeCode = -1;
    long m_WaveCode = -1;
    long m_SubjectCode = -1;
    CString m_SubtestName;
    CString m_ExamDate;
    long m_StationCode = 0;
    CString m_RunupAuditoriumCode;
    CString m_AnswerAuditoriumCode;
    long m_VariantCode = -1;
    long m_ProcessCondition = -1;
    long m_ReplicationCondition = -1;
    DBTimeStamp m_UpdateDate;
    CLongBinary m_Tasks;
    long m_PrimaryMark = 0;
    long m_Mark = 0;
    long m_Minimum = 0;

private:
    int m_binaryInitiated = 0;
};

}  // namespace SCHEME
