// A stored version's link with the scheme object: writing a loaded scheme as a new version and
// reading a version back into a scheme.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CCommentCreater.h"
#include "CDatabase.h"
#include "CDatabaseParam.h"
#include "CExam.h"
#include "CExamArray.h"
#include "CException.h"
#include "CHistoryData.h"
#include "CMarkBorder.h"
#include "CMarkBorderArray.h"
#include "CMemFile.h"
#include "CScheme.h"
#include "CSchemeVersion.h"
#include "CSubject.h"
#include "CSubjectArray.h"
#include "CSubjectSheet.h"
#include "CSubjectSheetArray.h"
#include "CTestType.h"
#include "CTestTypeArray.h"
#include "UtilErrors.h"
#include "UtilTables.h"
#include "model/ModelTrace.h"
#include "schemedb/VersionStatements.h"

namespace SCHEME {

using QorDat::Internal::VersionNumber;
using QorDat::Internal::VersionParam;

// Serializes the scheme into a fresh m_data and returns 1, or 0 with the error added to `error`.
// When the scheme's type code differs from m_typeCode, a converted copy is stamped and saved and
// the caller's scheme keeps its own type. When the types match, the caller's scheme itself
// receives this version's ID and date.
int CSchemeVersion::_LoadData(CScheme& scheme, CString* error) {
    CCommentCreater comment(error, "CSchemeVersion::_LoadData[Scheme]");
    // A new CData is made first, so a failed conversion or save leaves empty data behind rather
    // than bytes held from an earlier call.
    m_data = _smart_ptr_t<CData>(new CData);
    CScheme converted;
    CScheme* target = &scheme;
    if (scheme.GetSchemeTypeCode() != m_typeCode) {
        if (!scheme.Convert(m_typeCode, converted, error)) {
            comment.AddError("Ошибка преобразования данных схемы.");
            return 0;
        }
        target = &converted;
    }
    *target = FILEVERSION{m_versionID, m_versionDate};
    // The memory file grows in 4096-byte steps as the scheme is written.
    CMemFile file(4096);
    if (!target->SaveFile(file, error)) {
        comment.AddError("Ошибка сохранения схемы тестирования.");
        return 0;
    }
    // Detach hands the malloc'ed buffer to the caller, which is why it is released with free once
    // its bytes are copied.
    const ULONGLONG length = file.GetLength();
    BYTE* bytes = file.Detach();
    CByteArray copy;
    copy.SetSize(INT_PTR(length));
    // A zero-length save skips memcpy, because the empty array may have no buffer to copy into.
    if (length)
        memcpy(copy.GetData(), bytes, size_t(length));
    free(bytes);
    m_data->ExchangeByteArray(copy);
    return 1;
}

// Clears the scheme, reads this version's stored bytes through the database overload of _LoadData,
// then parses them with LoadFile. On either failure it returns 0 and the scheme stays cleared or
// partly filled.
int CSchemeVersion::LoadScheme(CScheme& scheme, CDatabase& database, CString* error) {
    CCommentCreater comment(error, "CSchemeVersion::LoadScheme");
    scheme.ClearData();
    if (!_LoadData(database, error)) {
        comment.AddError("Ошибка загрузки данных.");
        return 0;
    }
    // The memory file reads m_data's buffer in place, so m_data must stay alive until LoadFile
    // returns; that is why it is replaced only afterwards.
    CMemFile file(static_cast<BYTE*>(m_data->m_hData), UINT(m_data->m_dwDataLength));
    const int loaded = scheme.LoadFile(file, 0, error);
    // The stored bytes are dropped whether or not parsing succeeded, so the version does not keep
    // the blob.
    m_data = _smart_ptr_t<CData>(new CData);
    if (!loaded) {
        comment.AddError("Ошибка загрузки схемы тестирования.");
        return 0;
    }
    return 1;
}

// Builds a version from the given ID, date and type, optionally filters the scheme's sheets, then
// writes the blob, the version row and the detail rows inside one transaction. Returns an empty
// pointer on any failure.
_smart_ptr_t<CSchemeVersion> CSchemeVersion::CreateDB(CScheme& scheme, const int& sheetsFilter,
                                                      const CString& versionID,
                                                      const CString& versionDate,
                                                      const long& typeCode, CDatabase& database,
                                                      CString* error) {
    CCommentCreater comment(error, "CSchemeVersion::CreateDB");
    _smart_ptr_t<CSchemeVersion> version(new CSchemeVersion);
    version->m_versionID = versionID;
    version->m_versionDate = versionDate;
    version->m_typeCode = typeCode;
    // The header is cloned before any sheet filtering.
    version->m_header->Clone(scheme.GetHeader().get());
    double number = 0;
    // The ID must be numeric as a whole, so "12.5" passes while "12.5a" is rejected before
    // anything touches the database.
    if (!VersionNumber(versionID, number)) {
        comment.CreateComment("Некорректный номер версии схемы.", 0);
        comment.AddError("Ошибка добавления данных в таблицу.");
        return _smart_ptr_t<CSchemeVersion>();
    }
    // With sheetsFilter nonzero, each subject keeps only sheets with codes 3 or 9, and null
    // entries go too. The caller's scheme is edited in place, so both the saved blob and the
    // dat_Sheets rows see the shortened lists.
    if (sheetsFilter)
        for (const auto& testType : *scheme.GetTestTypes())
            for (const auto& subject : *testType->GetSubjects()) {
                auto sheets = subject->GetSheets();
                // Walking down from Size() lets Del(i) remove an entry without shifting those
                // still to visit. `i-- > 0` suits the unsigned index: a size of 3 visits 2, 1, 0,
                // and an empty list runs zero times.
                for (unsigned long i = sheets->Size(); i-- > 0;) {
                    const auto sheet = sheets->Get(i);
                    if (!sheet || (sheet->GetSheetCode() != 3 && sheet->GetSheetCode() != 9))
                        sheets->Del(i);
                }
            }
    // A failure part-way leaves no version behind.
    const bool transaction = database.BeginTrans();
    // The three steps short-circuit, so a failed step skips the ones after it.
    const bool written = version->_LoadData(scheme, error) && version->InsertDB(database, error) &&
                         version->_AddDataDB(scheme, database, error);
    // A failed commit counts as a failed write. The transaction's error text is added only when
    // every write succeeded, since a failed write has already reported its own error.
    if (!written || (transaction && !database.CommitTrans())) {
        if (transaction)
            database.Rollback();
        if (written)
            comment.CreateComment(database.GetTransactionError(), 0);
        comment.AddError("Ошибка добавления данных в таблицу.");
        return _smart_ptr_t<CSchemeVersion>();
    }
    // Once stored, the blob is dropped; the returned version carries only its fields and header.
    version->m_data = _smart_ptr_t<CData>(new CData);
    return version;
}

// Writes the scheme's detail rows under this version ID: test types, their subjects with borders
// and sheets, the waves, then the exams. Null entries are skipped. A CException from any statement
// is caught and turned into a 0 return with its message; rows already written stay until the
// caller's transaction is rolled back.
int CSchemeVersion::_AddDataDB(const CScheme& scheme, CDatabase& database, CString* error) const {
    CCommentCreater comment(error, "CSchemeVersion::_AddDataDB");
    // The ID parameter is built once and reused for every row.
    const CDatabaseParam id = VersionParam(m_versionID);
    try {
        for (const auto& testType : *scheme.GetTestTypes()) {
            if (!testType)
                continue;
            database.ExecuteSQL(
                "INSERT INTO dat_TestTypes\n(TestTypeGlobalID, SchemeVersionID, TestTypeCode, "
                "TestTypeName)\nVALUES (?, ?, ?, ?)",
                {testType->GetTestTypeID(), id, testType->GetTestTypeCode(),
                 testType->GetTestTypeName()});
            for (const auto& subject : *testType->GetSubjects()) {
                if (!subject)
                    continue;
                // NeedThirdCheck is written as 1 for every subject.
                database.ExecuteSQL(
                    "INSERT INTO dat_Subjects\n(SubjectGlobalID, SchemeVersionID, TestTypeCode, "
                    "SubjectCode, SubjectName,\nNeedThirdCheck, TaskAmountA, TaskAmountB, "
                    "TaskAmountC, TaskAmountD)\nVALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, ?)",
                    {subject->GetSubjectID(), id, testType->GetTestTypeCode(),
                     subject->GetSubjectCode(), subject->GetSubjectName(),
                     subject->GetTaskAmountA(), subject->GetTaskAmountB(),
                     subject->GetTaskAmountC(), subject->GetTaskAmountD()});
                // Borders whose low border is 0 get no row.
                for (const auto& border : *subject->GetBorders())
                    if (border && border->GetLowBorder() != 0)
                        database.ExecuteSQL(
                            "INSERT INTO dat_MarkBorders\n(SubjectGlobalID, SchemeVersionID, "
                            "MarkBorder)\nVALUES (?, ?, ?)",
                            {subject->GetSubjectID(), id, border->GetLowBorder()});
                for (const auto& sheet : *subject->GetSheets())
                    if (sheet)
                        database.ExecuteSQL(
                            "INSERT INTO dat_Sheets\n(SheetGlobalID, SchemeVersionID, "
                            "TestTypeCode, SubjectCode, SheetCode, SheetName,\nBatchTypeName, "
                            "IsAuditorium, IsStation, IsDescription, IsBatchID)\nVALUES (?, ?, "
                            "?, ?, ?, ?, ?, ?, ?, ?, ?)",
                            {sheet->GetSubjectSheetID(), id, testType->GetTestTypeCode(),
                             subject->GetSubjectCode(), sheet->GetSheetCode(),
                             sheet->GetSheetName(), sheet->GetBatchTypeName(),
                             sheet->GetIsAuditorium(), sheet->GetIsStation(),
                             sheet->GetIsDescription(), sheet->GetIsPackageID()});
            }
        }
        // Waves come from CExam's fixed list, not from the scheme, so every version gets the same
        // set; each wave's code also serves as its global ID.
        const CEnum* waves = CExam::GetWaves();
        for (const auto& wave : *waves)
            database.ExecuteSQL(
                "INSERT INTO dat_Waves\n(WaveGlobalID, SchemeVersionID, WaveCode, WaveName)\n"
                "VALUES (?, ?, ?, ?)",
                {long(wave.code), id, long(wave.code), wave.name});
        for (const auto& exam : *scheme.GetExams()) {
            if (!exam)
                continue;
            // An exam's test type and subject are looked up by ID to write their codes. An unknown
            // reference stops the whole write with a message naming which link was missing.
            const auto testType = scheme.GetTestTypes()->GetByID(exam->GetTestTypeFK());
            _smart_ptr_t<CSubject> subject;
            if (testType)
                subject = testType->GetSubjects()->GetByID(exam->GetSubjectFK());
            if (!testType || !subject) {
                comment.CreateComment(testType ? "Неизвестная ссылка на предмет."
                                               : "Неизвестная ссылка на вид тестирования.",
                                      0);
                return 0;
            }
            database.ExecuteSQL(
                "INSERT INTO dat_Exams\n(ExamGlobalID, SchemeVersionID, TestTypeCode, "
                "SubjectCode, ExamDate, WaveCode, ExamType)\nVALUES (?, ?, ?, ?, ?, ?, ?)",
                {exam->GetExamID(), id, testType->GetTestTypeCode(), subject->GetSubjectCode(),
                 CDatabaseParam(exam->GetExamDate()), exam->GetWaveCode(), exam->GetExamType()});
        }
    } catch (CException* e) {
        // The message is taken before Delete, since Delete frees the exception.
        const CString text = UTIL::GetExceptionMessage(e);
        e->Delete();
        comment.CreateComment(text, 0);
        QOR_DAT_TRACE(Exception, "Исключение при добавлении данных схемы в БД:\r\n%s\r\n",
                      text.GetString());
        return 0;
    }
    return 1;
}

// Opens sc_History filtered by scheme type, this version's ID, generation and project type, then
// closes it without reading any row. The result says only whether the query could be opened; the
// parameters follow the order of the four placeholders.
int CSchemeVersion::MakeHistoryLog(const CScheme& scheme, CDatabase& database, CString* error) {
    CCommentCreater comment(error, "CSchemeVersion::MakeHistoryLog");
    CHistoryData rows(&database);
    rows.SetParameters({CDatabaseParam(scheme.GetHeader()->GetSchemeTypeCode()),
                        CDatabaseParam(m_versionID),
                        CDatabaseParam(scheme.GetHeader()->GetGenerationCode() & 0xFF),
                        CDatabaseParam(scheme.GetHeader()->GetProjectTypeCode() & 0xFF)});
    CString opened;
    if (!UTIL::OpenTableEx(&rows, "sc_History", CRecordset::forwardOnly,
                           rows.GetCollection().SelectQuery() +
                               "\r\n WHERE SchemeType = ? AND\r\n       SchemeVersion = ? AND"
                               "\r\n       Generation = ? AND\r\n       ProjectType = ?",
                           CRecordset::readOnly, &opened)) {
        QOR_DAT_TRACE(Error, "Ошибка открытия таблицы sc_History:\r\n%s\r\n", opened.GetString());
        // The open error text is passed on as the comment for `error`.
        comment.CreateComment(opened, 1);
        return 0;
    }
    rows.Close();
    return 1;
}

}  // namespace SCHEME
