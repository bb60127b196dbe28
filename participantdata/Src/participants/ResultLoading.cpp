// What the dialogs load of a human test on demand: its subtest through the scheme library's
// subtest recordset, and the data of its computer-delivered exam form.
#include "CDatabase.h"
#include "CHumanTest.h"
#include "CRecordset.h"
#include "CSubtestsRS.h"
#include "RecordLoading.h"
#include "TaskAnswers.h"
#include "UtilErrors.h"

using QorUseLoad::CRowReader;

namespace {

// The message is copied before Delete() because Delete() releases the exception object; a null
// error just drops the message.
void Fail(CException* e, CString* error) {
    if (error)
        *error = UTIL::GetExceptionMessage(e);
    e->Delete();
}

}  // namespace

// Returns 1 after handing the subtest to SetSubTest. It returns 0 on a database exception or on
// Tasks bytes that fail to decode, and SetSubTest is not called in that case, so the held subtest
// stays as it was.
int CHumanTest::LoadSubtests(CDatabase& database, CString* error) {
    _smart_ptr_t<CSubTest> subTest;
    long rows = 0;
    try {
        SCHEME::CSubtestsRS rs(&database);
        // The two values fill the statement's two placeholders in order: REGION first, then the
        // human test's id as text.
        rs.SetParameters({CDatabaseParam(m_REGIONCODE), CDatabaseParam(m_HumanTestID.AsText())});
        rs.Open(CRecordset::forwardOnly,
                "SELECT REGION, SubtestID, HumanTestID, ParticipantFK, PackageFK, SubtestType, "
                "ModuleCode, TestTypeCode, WaveCode, SubjectCode, SubtestName, ExamDate, "
                "StationCode, RunupAuditoriumCode, AnswerAuditoriumCode, VariantCode, "
                "ProcessCondition, ReplicationCondition, UpdateDate, Tasks, PrimaryMark, Mark, "
                "Minimum FROM dbo.res_SubTests WHERE REGION = ? AND HumanTestID = ? "
                "ORDER BY SubtestType, SubtestID",
                CRecordset::readOnly);
        // Rows are ordered by SubtestType and then SubtestID, so the kept subtest is the one with
        // the lowest type. For example, three matching rows give a subtest built from the first
        // row, with m_RowCount set to 3.
        for (; !rs.IsEOF(); rs.MoveNext()) {
            // The human test keeps its first subtest; the others are counted.
            if (rows++ > 0)
                continue;
            subTest = _smart_ptr_t<CSubTest>(new CSubTest);
            CSubTest& s = *subTest;
            s.m_RegionCode = rs.m_REGION;
            s.m_SubTestID = CGuid(rs.m_SubtestID);
            s.m_HumanTestID = CGuid(rs.m_HumanTestID);
            s.m_ParticipantFK = CGuid(rs.m_ParticipantFK);
            s.m_PackageFK = CGuid(rs.m_PackageFK);
            // Each of the four ids is turned into text, passed through UpperGuid and parsed back
            // before the subtest keeps it.
            for (CGuid* id :
                 {&s.m_SubTestID, &s.m_HumanTestID, &s.m_ParticipantFK, &s.m_PackageFK}) {
                CString text = id->AsText();
                QorUseLoad::UpperGuid(text);
                *id = CGuid(text);
            }
            s.m_SubtestType = rs.m_SubtestType;
            s.m_ModuleCode = rs.m_ModuleCode;
            s.m_TestTypeCode = rs.m_TestTypeCode;
            s.m_WaveCode = rs.m_WaveCode;
            s.m_SubjectCode = rs.m_SubjectCode;
            s.m_SubtestName = rs.m_SubtestName;
            s.m_ExamDate = rs.m_ExamDate;
            s.m_StationCode = rs.m_StationCode;
            s.m_VariantCode = rs.m_VariantCode;
            s.m_ProcessCondition = rs.m_ProcessCondition;
            s.m_PrimaryMark = rs.m_PrimaryMark;
            s.m_Mark = rs.m_Mark;
            // A subtest without stored answers has an empty list.
            s.m_Answers = _smart_ptr_t<CAnswerArray>(new CAnswerArray);
            // Decoding runs only when the binary is initiated and has data. If it fails, the
            // method returns 0 with error already set by DecodeTaskAnswers, and the held subtest
            // is left unchanged.
            if (rs.IsBinaryInitiated() && rs.m_Tasks.m_hData &&
                !QorUseLoad::Internal::DecodeTaskAnswers(
                    static_cast<const unsigned char*>(rs.m_Tasks.m_hData),
                    rs.m_Tasks.m_dwDataLength, *s.m_Answers, error))
                return 0;
        }
    } catch (CException* e) {
        Fail(e, error);
        return 0;
    }
    // With no matching rows subTest stays empty, and SetSubTest receives the empty pointer.
    if (subTest)
        subTest->m_RowCount = rows;
    SetSubTest(subTest);
    return 1;
}

// Fills a local object from two queries on the same key. It assigns that object to m_TovoData only
// when both queries succeed, so a failure leaves the previous data in place.
int CHumanTest::LoadTovoData(CDatabase& database, CString* error) {
    CTOvoExtendedData data;
    const std::vector<CDatabaseParam> key{CDatabaseParam(m_REGIONCODE),
                                          CDatabaseParam(m_HumanTestID.AsText())};
    int ok = QorUseLoad::ForEachRow(
        database,
        "SELECT ContainerName, FileName, Place, CheckSum, AnswersCount, ComputerHashID, "
        "AgreementDate, IsReserveStation, FinishType, StationType, StationVersion "
        "FROM dbo.res_TovoData WHERE REGION = ? AND HumanTestFK = ?",
        key,
        [&](CRecordset& rs) {
            // The reads follow the SELECT list column by column; reordering one without the other
            // hands values to the wrong setters. Every row overwrites the same fields, so with
            // several rows the last one remains, and with no rows SetIsLoaded(1) is never reached.
            long column = 0;
            CRowReader row(rs, column);
            CString text = row.Text();
            data.SetContainerName(text);
            text = row.Text();
            data.SetFileName(text);
            text = row.Text();
            data.SetPlace(text);
            text = row.Text();
            data.SetCheckSum(text);
            long number = row.Long();
            data.SetAnswersCount(number);
            text = row.Text();
            data.SetComputerHashID(text);
            text = row.Text();
            data.SetAgreementDate(text);
            int flag = row.Int();
            data.SetIsReserveStation(flag);
            number = row.Long();
            data.SetFinishType(number);
            number = row.Long();
            data.SetStationType(number);
            text = row.Text();
            data.SetStationVersion(text);
            data.SetIsLoaded(1);
            return true;
        },
        error);
    if (!ok)
        return 0;
    ok = QorUseLoad::ForEachRow(
        database,
        "SELECT AnswerCode, AnswerValue FROM dbo.res_TovoAnswers "
        "WHERE REGION = ? AND HumanTestFK = ? ORDER BY AnswerCode, ValueNumber",
        key,
        [&](CRecordset& rs) {
            long column = 0;
            CRowReader row(rs, column);
            const long code = row.Long();
            std::vector<CTOvoExtendedData::tovo_marks_data_t>& answers = data.GetAnswers();
            // Rows arrive sorted by AnswerCode, so equal codes are adjacent and a new entry starts
            // only when the code changes. For example, rows (3,a), (3,b), (5,c) give code 3 with
            // values a and b, and code 5 with value c.
            if (answers.empty() || answers.back().code != code)
                answers.push_back({static_cast<int32_t>(code), {}, {}});
            answers.back().values.push_back(row.Text());
            return true;
        },
        error);
    if (!ok)
        return 0;
    m_TovoData = data;
    return 1;
}
