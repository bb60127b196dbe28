/*
 * Recordset over a subtests table that exchanges 23 columns with member fields in a fixed order.
 * The four text ID fields start as fresh GUID text, so a new record carries distinct identifiers
 * before any row is read. The Tasks long-binary column is guarded: a failed exchange leaves an
 * empty block, and the remaining columns are still exchanged.
 */
#include "CSubtestsRS.h"

#include "CException.h"
#include "CGuid.h"

namespace SCHEME {

CSubtestsRS::CSubtestsRS(CDatabase* database)
    : CRecordset(database),
      m_SubtestID(CGuid::New().AsText()),
      m_HumanTestID(CGuid::New().AsText()),
      m_ParticipantFK(CGuid::New().AsText()),
      m_PackageFK(CGuid::New().AsText()) {
    // Must equal the number of RFX calls in DoFieldExchange: 19 before Tasks, Tasks itself, and 3
    // after it.
    m_nFields = 23;
}

CSubtestsRS::~CSubtestsRS() = default;

void CSubtestsRS::DoFieldExchange(CFieldExchange* fx) {
    fx->SetFieldType(CFieldExchange::outputColumn);
    RFX_Long(fx, "[REGION]", m_REGION);
    RFX_Text(fx, "[SubtestID]", m_SubtestID);
    RFX_Text(fx, "[HumanTestID]", m_HumanTestID);
    RFX_Text(fx, "[ParticipantFK]", m_ParticipantFK);
    RFX_Text(fx, "[PackageFK]", m_PackageFK);
    RFX_Long(fx, "[SubtestType]", m_SubtestType);
    RFX_Byte(fx, "[ModuleCode]", m_ModuleCode);
    RFX_Long(fx, "[TestTypeCode]", m_TestTypeCode);
    RFX_Long(fx, "[WaveCode]", m_WaveCode);
    RFX_Long(fx, "[SubjectCode]", m_SubjectCode);
    RFX_Text(fx, "[SubtestName]", m_SubtestName);
    RFX_Text(fx, "[ExamDate]", m_ExamDate);
    RFX_Long(fx, "[StationCode]", m_StationCode);
    RFX_Text(fx, "[RunupAuditoriumCode]", m_RunupAuditoriumCode);
    RFX_Text(fx, "[AnswerAuditoriumCode]", m_AnswerAuditoriumCode);
    RFX_Long(fx, "[VariantCode]", m_VariantCode);
    RFX_Long(fx, "[ProcessCondition]", m_ProcessCondition);
    RFX_Long(fx, "[ReplicationCondition]", m_ReplicationCondition);
    RFX_Date(fx, "[UpdateDate]", m_UpdateDate);
    // A row whose tasks cannot be read as binary still gives its other columns.
    try {
        RFX_LongBinary(fx, "[Tasks]", m_Tasks);
        // m_binaryInitiated is set only on the Fixup pass, after a row's binary data has been
        // bound into m_Tasks.
        if (fx->m_nOperation == CFieldExchange::Fixup)
            m_binaryInitiated = 1;
    } catch (CException* e) {
        e->Delete();
        // Frees whatever block was attached and zeroes handle and length, so later passes see an
        // empty value instead of a freed handle.
        CLongBinary::FreeBlock(m_Tasks.m_hData);
        m_Tasks.m_hData = nullptr;
        m_Tasks.m_dwDataLength = 0;
    }
    RFX_Long(fx, "[PrimaryMark]", m_PrimaryMark);
    RFX_Long(fx, "[Mark]", m_Mark);
    RFX_Long(fx, "[Minimum]", m_Minimum);
}

}  // namespace SCHEME
