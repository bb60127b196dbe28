// The scheme loaded from the scheme database in one pass over one connection.
#include <functional>

#include "CCommentCreater.h"
#include "CDataBaseInfo.h"
#include "CDatabase.h"
#include "CDbDialect.h"
#include "CException.h"
#include "CRecordset.h"
#include "CScheme.h"
#include "CSubject.h"
#include "CSubjectArray.h"
#include "CTasksConfig.h"
#include "Logging.h"
#include "QorDatConstants.h"
#include "Recordset.h"
#include "UtilErrors.h"
#include "UtilTables.h"
#include "element/TableProbe.h"
#include "model/ModelTrace.h"

namespace SCHEME {

namespace {

// Loads a scheme of one type from the database. AnalyzeGenerationVersionDB first checks which
// tables exist; then each collection loads in a fixed order while OnLoading reports progress, and
// generation 6 and later also loads subject criteria. A failed step ends with a finished progress
// report and LoadFailed added to the error. CDataBaseInfo runs one query that reports which scheme
// tables exist and the size of the newest stored version. LoadExtra loads task settings for the
// subjects of test type 6.
const char* const LoadFailed = "Ошибка загрузки схемы тестирования.";

}  // namespace

// ClearData runs first, so a failed load leaves a cleared scheme. m_IsEmpty is reset once every
// collection has loaded. m_IsValid is set only after the criteria and, when initPointers is
// nonzero, InitPointers have also succeeded.
int CScheme::LoadDB(const long& schemeType, CDatabase& database, const int& initPointers,
                    CString* error) {
    CCommentCreater comment(error, "CScheme::LoadDB");
    ClearData();
    // Set before the range check, so an invalid type is still stored in the header.
    m_Header->SetSchemeTypeCode(schemeType);
    if (schemeType < 1 || schemeType > 4) {
        comment.CreateComment("Некорректный тип схемы тестирования", 0);
        comment.AddError(LoadFailed);
        return 0;
    }
    // Reports 100 percent with finished set to 1, so progress ends even on failure.
    const auto fail = [&](const char* text) {
        OnLoading(100, text, 1);
        comment.AddError(LoadFailed);
        return 0;
    };
    OnLoading(0, "Анализ БД...", 0);
    if (!AnalyzeGenerationVersionDB(database, error))
        return fail("Ошибка анализа БД!");

    OnLoading(2, "Загрузка типов проверки...", 0);
    if (!m_CheckTypes->LoadDB(schemeType, database, error))
        return fail("Ошибка загрузки типов проверок!");
    OnLoading(5, "Загрузка видов тестирования...", 0);
    m_TestTypes->SetSchemePtr(this);
    m_TestTypes->SetProgress([this](long percent, const CString& text, int finished) {
        OnLoading(percent, text, finished);
    });
    const int testTypes = m_TestTypes->LoadTestTypeArray(schemeType, database, error);
    // The callback captures this, so it is removed once the test types are loaded.
    m_TestTypes->SetProgress(nullptr);
    if (!testTypes)
        return fail("Ошибка загрузки видов тестирования!");
    OnLoading(75, "Загрузка экзаменов...", 0);
    if (!m_Exams->LoadExamArray(schemeType, database, error))
        return fail("Ошибка загрузки экзаменов!");

    // Steps run in array order and stop at the first failure; percent only drives the progress
    // report.
    struct Step {
        long percent;
        const char* text;
        const char* failure;
        std::function<int()> load;
    };
    const Step steps[] = {
        {75, "Загрузка коллекции полей...", "Ошибка загрузки коллекции полей!",
         [&] { return m_Fields->LoadDB(schemeType, database, error); }},
        {81, "Загрузка правил...", "Ошибка загрузки правил!",
         [&] { return m_Rules->LoadDB(schemeType, database, error); }},
        {83, "Загрузка бланков...", "Ошибка загрузки бланков!",
         [&] { return m_Sheets->LoadDB(schemeType, database, error); }},
        {93, "Загрузка регионов...", "Ошибка загрузки регионов!",
         [&] { return m_Regions->LoadDB(schemeType, database, error); }},
        {96, "Загрузка кураторов...", "Ошибка загрузки кураторов!",
         [&] { return m_Curators->LoadDB(schemeType, database, error); }},
        {99, "Загрузка представительств...", "Ошибка загрузки представительств!",
         [&] { return m_Departments->LoadDB(schemeType, database, error); }},
    };
    for (const Step& step : steps) {
        OnLoading(step.percent, step.text, 0);
        if (!step.load())
            return fail(step.failure);
    }
    OnLoading(100, "Схема загружена", 1);
    m_IsEmpty = 0;
    m_Header->AddSupported(QorDat::SchemeLibraryVersion);
    // This failure does not go through fail, so progress has already reported the scheme as
    // loaded.
    if (m_Header->GetGenerationCode() >= 6 &&
        !m_TestTypes->LoadSubjectsCriteries(database, error)) {
        comment.AddError(LoadFailed);
        return 0;
    }
    if (initPointers && !InitPointers(error)) {
        comment.AddError("Ошибка инициализации схемы тестирования.");
        return 0;
    }
    m_IsValid = 1;
    return 1;
}

// Reads one row of three 0/1 flags, one per table, and sets generation 6 only when all three
// tables exist; otherwise the header's generation is left alone. Missing tables are not an error:
// 0 comes only from a failed open or an exception.
int CScheme::AnalyzeGenerationVersionDB(CDatabase& database, CString* error) {
    CCommentCreater comment(error, "CScheme::AnalyzeGenerationVersionDB");
    const CDbDialect& dialect = database.GetDialect();
    CString sql;
    sql.Format(
        "SELECT CASE WHEN %s THEN 1 ELSE 0 END AS t_id,\r\n"
        "       CASE WHEN %s THEN 1 ELSE 0 END AS tc_id,\r\n"
        "       CASE WHEN %s THEN 1 ELSE 0 END AS sc_id",
        dialect.ObjectExists("'dbo.sc_TasksConfiguration'").GetString(),
        dialect.ObjectExists("'dbo.sc_ThirdChecks'").GetString(),
        dialect.ObjectExists("'dbo.sc_SchemeConfigurations'").GetString());
    try {
        CRecordset rs(&database);
        if (!UTIL::OpenTable(&rs, "[Objects_ids]", CRecordset::forwardOnly, sql,
                             CRecordset::readOnly, error)) {
            comment.CreateComment("", 1);
            return 0;
        }
        long ids[3] = {0, 0, 0};
        // With no row, every flag stays 0.
        if (!rs.IsEOF())
            for (short i = 0; i < 3; ++i)
                Recordset::GetFieldValue(rs, i, ids[i]);
        rs.Close();
        if (ids[0] > 0 && ids[1] > 0 && ids[2] > 0)
            m_Header->SetGeneration(6);
    } catch (CException* e) {
        comment.CreateComment(UTIL::GetExceptionMessage(e), 0);
        e->Delete();
        return 0;
    }
    return 1;
}

int CScheme::LoadExtra(CDatabase& database, CString* error) {
    // A missing test type is not an error, and the results of LoadFromVersion are ignored, so this
    // always returns 1.
    const auto testType = m_TestTypes->GetByCode(6);
    if (!testType)
        return 1;
    for (const auto& subject : *testType->GetSubjects())
        if (subject && subject->GetTasksConfig())
            subject->GetTasksConfig()->LoadFromVersion(database, subject.get(), error);
    return 1;
}

int CScheme::HasTable(CDatabase& database, CString& table, int& exists, CString* error) {
    return QorDat::Internal::HasTable(database, table, exists, error);
}

// The single row holds four values: whether history exists, whether both sc_TestTypes and sc_Exams
// exist, the count of stored versions, and the data length of one version.
CString CDataBaseInfo::Query(const CDbDialect& dialect) {
    // With several stored versions the size is the newest one's.
    CString sql;
    sql.Format(
        "SELECT CASE WHEN %s THEN 1 ELSE 0 END AS HasHistory,\r\n"
        "CASE WHEN %s AND %s THEN 1 ELSE 0 END AS IsMasterScheme,\r\n"
        "CASE WHEN %s THEN(SELECT COUNT(SchemeVersionID) FROM dat_SchemeVersions) ELSE 0 END AS "
        "HasSchemeVersion,\r\n"
        "CASE WHEN %s THEN(SELECT %s FROM dat_SchemeVersions WHERE SchemeVersionID = (SELECT "
        "MAX(SchemeVersionID) FROM dat_SchemeVersions)) ELSE 0 END AS SchemeVersionSize",
        dialect.ObjectExists("'dbo.sc_History'").GetString(),
        dialect.ObjectExists("'dbo.sc_TestTypes'").GetString(),
        dialect.ObjectExists("'sc_Exams'").GetString(),
        dialect.ObjectExists("'dbo.dat_SchemeVersions'").GetString(),
        dialect.ObjectExists("'dbo.dat_SchemeVersions'").GetString(),
        dialect.DataLength("SchemeData").GetString());
    return sql;
}

// Only rows whose first column can be read are taken, and a later row overwrites an earlier one.
// On a failed open or an exception it returns 0 and leaves the flags as they were.
int CDataBaseInfo::LoadDB(CDatabase& database, CString* error) {
    QOR_DAT_TRACE(Tracing, "Загрузка информации о схеме из БД...\r\n");
    try {
        CRecordset rs(&database);
        if (!UTIL::OpenTable(&rs, "OBJECT_ID('dbo.sc_History')", CRecordset::forwardOnly,
                             Query(database.GetDialect()), CRecordset::readOnly, error)) {
            QOR_DAT_TRACE(Error, "Ошибка выполнения запроса:\r\n%s\r\n",
                          error ? error->GetString() : "");
            return 0;
        }
        while (!rs.IsEOF()) {
            long value = 0;
            if (Recordset::GetFieldValue(rs, short(0), value)) {
                long values[4] = {0, 0, 0, 0};
                for (short i = 0; i < 4; ++i)
                    Recordset::GetFieldValue(rs, i, values[i]);
                m_hasHistory = values[0];
                m_hasMasterScheme = values[1];
                m_hasSchemeVersion = values[2];
                m_schemeVersionSize = values[3];
            }
            rs.MoveNext();
        }
        rs.Close();
    } catch (CException* e) {
        QOR_DAT_TRACE(Exception, "Ошибка загрузки информации о схеме:\r\n%s\r\n",
                      UTIL::GetExceptionMessage(e).GetString());
        e->Delete();
        return 0;
    }
    return 1;
}

}  // namespace SCHEME
