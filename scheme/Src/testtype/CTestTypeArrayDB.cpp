// The subject tree loaded from the scheme database: one joined query per level, read once in a
// forward pass, each row attached to parents found through caches that change only when the
// row's keys do.
#include "CCategory.h"
#include "CCategoryArray.h"
#include "CCommentCreater.h"
#include "CDatabase.h"
#include "CException.h"
#include "CMarkBorder.h"
#include "CMarkBorderArray.h"
#include "CRangingData.h"
#include "CRangingDataArray.h"
#include "CRecordset.h"
#include "CScalingData.h"
#include "CScalingDataArray.h"
#include "CSubject.h"
#include "CSubjectArray.h"
#include "CSubjectSheet.h"
#include "CSubjectSheetArray.h"
#include "CTask.h"
#include "CTaskArray.h"
#include "CTasksConfig.h"
#include "CTestTypeArray.h"
#include "CVariant.h"
#include "CVariantArray.h"
#include "Recordset.h"
#include "UtilErrors.h"
#include "UtilTables.h"
#include "model/ModelTrace.h"

namespace SCHEME {

namespace {

/// Opens a query forward-only and read-only; a failure keeps the opener's text behind an empty
/// line.
bool OpenQuery(CRecordset& rs, const char* name, const char* sql, CCommentCreater& comment,
               CString* err) {
    // Forward-only and read-only fit how EachRow consumes the rows: one pass, no edits.
    if (UTIL::OpenTable(&rs, name, CRecordset::forwardOnly, sql, CRecordset::readOnly, err))
        return true;
    comment.CreateComment("", 1);
    return false;
}

/// The current test type and subject of a query's rows.
class ParentCache {
public:
    // Holds a reference to the array, so the array must outlive the cache.
    explicit ParentCache(const CTestTypeArray& testTypes) : m_testTypes(testTypes) {}

    /// The subject of the row's keys; null with the reference message in place of the error
    /// text when there is none.
    CSubject* Subject(long testTypeFK, long subjectFK, CCommentCreater& comment) {
        // Fast path: a row whose subject ID matches the last one returns the cached subject
        // without any lookup. This check compares only subjectFK, and it pays off because each
        // query orders by TestTypeFK and then SubjectFK.
        if (m_subject && m_subject->GetSubjectID() == subjectFK)
            return m_subject.get();
        // The test type is looked up again only when the row's testTypeFK differs from the cached
        // one.
        if (!m_testType || m_testType->GetTestTypeID() != testTypeFK) {
            m_testType = m_testTypes.GetByID(testTypeFK);
            if (!m_testType) {
                comment.CreateComment("Неизвестная ссылка на вид тестирования.", 0);
                return nullptr;
            }
        }
        // The subject is searched only within the current test type. A failed search leaves
        // m_subject null, so the next row looks it up again.
        m_subject = m_testType->GetSubjects()->GetByID(subjectFK);
        if (!m_subject) {
            comment.CreateComment("Неизвестная ссылка на предмет.", 0);
            return nullptr;
        }
        return m_subject.get();
    }

private:
    const CTestTypeArray& m_testTypes;
    // Both caches stay null until the first successful lookup.
    _smart_ptr_t<CTestType> m_testType;
    _smart_ptr_t<CSubject> m_subject;
};

/// The variant that opens each row of the task queries, attached to its subject when the row
/// starts a new one.
class VariantRows {
public:
    explicit VariantRows(const CTestTypeArray& testTypes) : m_parents(testTypes) {}

    // Failed stops the query. NoVariant means the row's variant part is null and the caller skips
    // the row. Read means Current() holds the row's variant.
    enum Result { Failed, NoVariant, Read };
    /// Reads the row's variant from `column` on (which moves past it).
    Result Next(CRecordset& rs, long& column, CCommentCreater& comment, CString* err) {
        int isNull = 0;
        // The row's variant is always loaded into the scratch object. The scratch is handed over
        // only when the row starts a new variant.
        if (!m_scratch->LoadVariant(column, rs, isNull, err)) {
            comment.AddError("Ошибка загрузки данных варианта.");
            return Failed;
        }
        if (isNull)
            return NoVariant;
        CSubject* subject =
            m_parents.Subject(m_scratch->GetTestTypeFK(), m_scratch->GetSubjectFK(), comment);
        if (!subject)
            return Failed;
        // In the joined queries a variant repeats on every row of its tasks. Rows with the same
        // variant ID as the current one reuse the attached variant, and the scratch copy is
        // overwritten by the next row.
        if (!m_current || m_current->GetVariantID() != m_scratch->GetVariantID()) {
            subject->GetVariants()->Add(m_scratch);
            m_current = m_scratch;
            // A new scratch object keeps the next row's load from overwriting the variant just
            // attached.
            m_scratch = _smart_ptr_t<CVariant>(new CVariant);
        }
        return Read;
    }
    // Null until the first Read.
    const _smart_ptr_t<CVariant>& Current() const { return m_current; }

private:
    ParentCache m_parents;
    _smart_ptr_t<CVariant> m_scratch{new CVariant};
    _smart_ptr_t<CVariant> m_current;
};

/// Runs `row` for every row of the query; a database failure replaces the error text.
template <class Row>
int EachRow(CDatabase& database, const char* name, const char* sql, CCommentCreater& comment,
            CString* err, Row row) {
    // The try covers the open, every row and the close. A caught CException has its message put in
    // as the comment and is deleted, as MFC requires for caught exception pointers.
    try {
        CRecordset rs(&database);
        if (!OpenQuery(rs, name, sql, comment, err))
            return 0;
        while (!rs.IsEOF()) {
            // A row callback that returns false ends the query with 0, before MoveNext.
            if (!row(rs))
                return 0;
            rs.MoveNext();
        }
        rs.Close();
    } catch (CException* e) {
        comment.CreateComment(UTIL::GetExceptionMessage(e), 0);
        e->Delete();
        return 0;
    }
    return 1;
}

}  // namespace

void CTestTypeArray::ReportProgress(long percent, const CString& text, int finished) const {
    // The progress callback is optional; without one, nothing is reported.
    if (m_progress)
        m_progress(percent, text, finished);
}

int CTestTypeArray::LoadTestTypeArray(const long& schemeType, CDatabase& database, CString* err) {
    QOR_DAT_TRACE(Debug, "Загрузка видов тестирования.\r\n");
    CCommentCreater comment(err, "CTestTypeArray::LoadTestTypeArray");
    // The array is emptied first, so even an early success leaves it empty.
    Clear();
    SetDataSize(0);
    // Scheme types below 2 load nothing and succeed; types above 4 are refused.
    if (schemeType < 2)
        return 1;
    if (schemeType > 4) {
        comment.CreateComment("Некорректный тип схемы тестирования.", 0);
        comment.AddError("Ошибка загрузки массива видов тестирования.");
        return 0;
    }
    // The loaders are chained with &&, so the first failure stops the rest. Type 3 adds tasks and
    // sheets. Type 4 adds categories, which also read tasks, followed by sheets, scaling, ranging
    // and borders. Scaling must come after categories, because it attaches to variants that the
    // category query creates.
    bool loaded = _LoadSubjects(database, err) && LoadSubjectsCriteries(database, err);
    if (loaded && schemeType == 3)
        loaded = _LoadTasks(database, err) && _LoadSheets(database, err);
    if (loaded && schemeType == 4)
        loaded = _LoadCategories(database, err) && _LoadSheets(database, err) &&
                 _LoadScaling(database, err) && _LoadRanging(database, err) &&
                 _LoadBorders(database, err);
    if (!loaded) {
        comment.AddError("Ошибка загрузки массива видов тестирования.");
        return 0;
    }
    // The structure check runs only after every loader has succeeded.
    if (!_CheckData(schemeType, err)) {
        comment.AddError("Структура данных некорректна.");
        return 0;
    }
    QOR_DAT_TRACE(Debug, "Видов тестирования загружено: %lu\r\n", Size());
    return 1;
}

int CTestTypeArray::LoadSubjectsCriteries(CDatabase& database, CString* err) {
    CCommentCreater comment(err, "CTestTypeArray::LoadSubjectsCriteries");
    try {
        for (const auto& testType : *this) {
            if (!testType)
                continue;
            // Each subject's criteria error text goes to a local string and is discarded, so only
            // an exception fails this pass.
            for (const auto& subject : *testType->GetSubjects())
                if (subject && subject->GetTasksConfig()) {
                    // A subject without stored criteria keeps what it has.
                    CString ignored;
                    subject->GetTasksConfig()->LoadDB(database, subject.get(), &ignored);
                }
        }
    } catch (CException* e) {
        comment.CreateComment(UTIL::GetExceptionMessage(e), 0);
        e->Delete();
        return 0;
    }
    return 1;
}

int CTestTypeArray::_LoadSubjects(CDatabase& database, CString* err) {
    CCommentCreater comment(err, "CTestTypeArray::_LoadSubjects");
    long count = 0;
    // The subject count is read only when m_scheme is set; it serves solely to scale progress.
    if (m_scheme && !EachRow(database, "[sc_Subjects]", "SELECT COUNT(SubjectID) FROM sc_Subjects",
                             comment, err, [&](CRecordset& rs) {
                                 Recordset::GetFieldValue(rs, short(0), count);
                                 return true;
                             }))
        return 0;

    // Scratch objects: each row is loaded into them, and they are replaced only when handed over.
    _smart_ptr_t<CTestType> testType(new CTestType);
    _smart_ptr_t<CSubject> subject(new CSubject);
    _smart_ptr_t<CTestType> previous;
    // Counts every row of the joined query from 1, for progress.
    long row = 1;
    const int read = EachRow(
        database, "[sc_TestTypes x sc_Subjects]",
        "SELECT sc_TestTypes.*,\n       sc_Subjects.*\n  FROM sc_TestTypes\n  LEFT OUTER JOIN "
        "sc_Subjects\n    ON sc_TestTypes.TestTypeID = sc_Subjects.TestTypeFK\n ORDER BY "
        "sc_TestTypes.TestTypeCode, sc_Subjects.SubjectCode",
        comment, err, [&](CRecordset& rs) {
            long column = 0;
            int isNull = 0;
            // One column counter runs through the row: the six test type columns first, then the
            // subject's eleven, matching "sc_TestTypes.*, sc_Subjects.*".
            if (!testType->LoadTestType(column, rs, isNull, err)) {
                comment.AddError("Ошибка загрузки данных вида тестирования.");
                return false;
            }
            if (isNull)
                return true;
            // Rows come ordered by test type code, so a test type's rows are adjacent. A new ID
            // adds the scratch test type and replaces it; otherwise the scratch is overwritten by
            // the next row.
            if (!previous || previous->GetTestTypeID() != testType->GetTestTypeID()) {
                Add(testType);
                previous = testType;
                testType = _smart_ptr_t<CTestType>(new CTestType);
            }
            if (count >= 1 && m_scheme)
                ReportProgress(row * 68 / count + 6, "Загружаются предметы...", 0);
            if (!subject->LoadSubject(column, rs, isNull, err)) {
                comment.AddError("Ошибка загрузки данных предмета.");
                return false;
            }
            // A null subject is a test type without subjects, produced by the left join; that row
            // adds only the test type.
            if (!isNull) {
                previous->GetSubjects()->Add(subject);
                subject = _smart_ptr_t<CSubject>(new CSubject);
            }
            ++row;
            return true;
        });
    if (!read)
        return 0;

    // After the query, each subject runs the configuration, properties and third-check loads in
    // that order. The first failure stops the whole pass, with the subject's code (7 prints as
    // "07") and name in the message.
    for (const auto& each : *this)
        for (const auto& s : *each->GetSubjects()) {
            struct Step {
                int (CSubject::*load)(CDatabase&, CString*);
                const char* message;
            };
            for (const Step& step :
                 {Step{&CSubject::LoadConfiguration, "Ошибка загрузки конфигурации предмета"},
                  Step{&CSubject::LoadProperties, "Ошибка загрузки свойств предмета"},
                  Step{&CSubject::LoadThirdCheckRules,
                       "Ошибка загрузки третьих проверок предмета"}}) {
                // Calls the loader through its member pointer on the subject.
                if (!((*s).*step.load)(database, err)) {
                    CString text;
                    text.Format("%s (%02ld - %s)", step.message, s->GetSubjectCode(),
                                s->GetSubjectName().GetString());
                    comment.AddError(text);
                    return 0;
                }
            }
        }
    return 1;
}

int CTestTypeArray::_LoadTasks(CDatabase& database, CString* err) {
    CCommentCreater comment(err, "CTestTypeArray::_LoadTasks");
    VariantRows variants(*this);
    _smart_ptr_t<CTask> task(new CTask);
    // The loaders read the row in SELECT order: the variant columns and its subject's TestTypeFK,
    // then the task columns. The ORDER BY keeps each subject's and each variant's rows together
    // for VariantRows.
    return EachRow(
        database, "[sc_Variants x sc_Tasks]",
        "SELECT sc_Variants.*,\n       sc_Subjects.TestTypeFK,\n       sc_Tasks.*\n  FROM "
        "sc_Subjects\n INNER JOIN sc_Variants\n    ON (sc_Subjects.SubjectID = "
        "sc_Variants.SubjectFK)\n  LEFT OUTER JOIN sc_Tasks\n    ON (sc_Variants.VariantID = "
        "sc_Tasks.VariantFK)\nORDER BY sc_Subjects.TestTypeFK, sc_Variants.SubjectFK,\n         "
        "sc_Variants.VariantCode, sc_Tasks.TaskTypeCode, sc_Tasks.TaskNumber",
        comment, err, [&](CRecordset& rs) {
            long column = 0;
            const VariantRows::Result read = variants.Next(rs, column, comment, err);
            // A row without a variant is skipped, and a failed variant read stops the query.
            if (read != VariantRows::Read)
                return read == VariantRows::NoVariant;
            const _smart_ptr_t<CVariant>& current = variants.Current();
            int isNull = 0;
            if (!task->LoadTask(column, rs, isNull, err)) {
                comment.AddError("Ошибка загрузки данных задания.");
                return false;
            }
            // A null task is a variant without tasks, produced by the left join; the variant is
            // still attached.
            if (!isNull) {
                current->GetTasks()->Add(task);
                task = _smart_ptr_t<CTask>(new CTask);
            }
            return true;
        });
}

int CTestTypeArray::_LoadCategories(CDatabase& database, CString* err) {
    CCommentCreater comment(err, "CTestTypeArray::_LoadCategories");
    VariantRows variants(*this);
    _smart_ptr_t<CTask> task(new CTask), currentTask;
    _smart_ptr_t<CCategory> category(new CCategory);
    // Each task repeats once per category on the joined rows, so tasks are deduplicated by ID as
    // well as variants.
    return EachRow(
        database, "[sc_Variants x sc_Tasks x sc_Categories]",
        "SELECT sc_Variants.*,\n       sc_Subjects.TestTypeFK,\n       sc_Tasks.*, "
        "sc_Categories.*\n  FROM sc_Subjects\n INNER JOIN sc_Variants\n    ON "
        "(sc_Subjects.SubjectID = sc_Variants.SubjectFK)\n  LEFT OUTER JOIN sc_Tasks\n    ON "
        "(sc_Variants.VariantID = sc_Tasks.VariantFK)\n  LEFT OUTER JOIN sc_Categories\n    ON "
        "(sc_Tasks.TaskID = sc_Categories.TaskFK)\nORDER BY sc_Subjects.TestTypeFK, "
        "sc_Variants.SubjectFK,\n         sc_Variants.VariantCode, sc_Tasks.TaskTypeCode,\n     "
        "    sc_Tasks.TaskNumber, sc_Categories.CategoryCode",
        comment, err, [&](CRecordset& rs) {
            long column = 0;
            const VariantRows::Result read = variants.Next(rs, column, comment, err);
            if (read != VariantRows::Read)
                return read == VariantRows::NoVariant;
            const _smart_ptr_t<CVariant>& current = variants.Current();
            int taskNull = 0;
            if (!task->LoadTask(column, rs, taskNull, err)) {
                comment.AddError("Ошибка загрузки данных задания.");
                return false;
            }
            // A row only adds its task when the task ID differs from the last one added. Otherwise
            // the scratch task is reused for the next row.
            if (!taskNull && (!currentTask || currentTask->GetTaskID() != task->GetTaskID())) {
                current->GetTasks()->Add(task);
                currentTask = task;
                task = _smart_ptr_t<CTask>(new CTask);
            }
            int categoryNull = 0;
            if (!category->LoadCategory(column, rs, categoryNull, err)) {
                comment.AddError("Ошибка загрузки данных категории.");
                return false;
            }
            // The category goes to currentTask, which at this point is the task of this row. The
            // currentTask check covers rows before any task has been added.
            if (!taskNull && !categoryNull && currentTask) {
                currentTask->GetCategories()->Add(category);
                category = _smart_ptr_t<CCategory>(new CCategory);
            }
            return true;
        });
}

namespace {

/// A loader of one element per row attached to its subject: `load` reads it, `array` gives the
/// subject's array for it.
template <class Element, class Load, class ArrayOf>
int LoadSubjectRows(const CTestTypeArray& testTypes, CDatabase& database, const char* name,
                    const char* sql, const char* message, CCommentCreater& comment, CString* err,
                    Load load, ArrayOf array) {
    // Each query reads the element's columns first, with its subject's TestTypeFK after them, so
    // the element itself supplies both keys to the cache.
    ParentCache parents(testTypes);
    _smart_ptr_t<Element> element(new Element);
    return EachRow(database, name, sql, comment, err, [&](CRecordset& rs) {
        long column = 0;
        int isNull = 0;
        // Calls the element's loader through its member pointer.
        if (!((*element).*load)(column, rs, isNull, err)) {
            comment.AddError(message);
            return false;
        }
        // A null row is skipped, but a row with an unknown test type or subject stops the whole
        // query.
        if (isNull)
            return true;
        CSubject* subject =
            parents.Subject(element->GetTestTypeFK(), element->GetSubjectFK(), comment);
        if (!subject)
            return false;
        // `array` selects which of the subject's arrays receives the element.
        array(*subject)->Add(element);
        element = _smart_ptr_t<Element>(new Element);
        return true;
    });
}

}  // namespace

int CTestTypeArray::_LoadSheets(CDatabase& database, CString* err) {
    CCommentCreater comment(err, "CTestTypeArray::_LoadSheets");
    // The inner join yields only subjects that have sheets. Sorting by TestTypeFK and then
    // SubjectFK lets the parent cache hit on consecutive rows.
    return LoadSubjectRows<CSubjectSheet>(
        *this, database, "[sc_Sheets]",
        "SELECT sc_SubjectSheets.*,\n       sc_Subjects.TestTypeFK\n  FROM sc_Subjects\n INNER "
        "JOIN sc_SubjectSheets\n    ON (sc_Subjects.SubjectID = sc_SubjectSheets.SubjectFK)\nORDER "
        "BY sc_Subjects.TestTypeFK, sc_SubjectSheets.SubjectFK,\n         "
        "sc_SubjectSheets.SheetCode",
        "Ошибка загрузки данных бланка.", comment, err, &CSubjectSheet::LoadSubjectSheet,
        [](CSubject& subject) { return subject.GetSheets(); });
}

int CTestTypeArray::_LoadRanging(CDatabase& database, CString* err) {
    CCommentCreater comment(err, "CTestTypeArray::_LoadRanging");
    // Within a subject, ranging rows arrive and are added in Mark100 order.
    return LoadSubjectRows<CRangingData>(
        *this, database, "[sc_Ranging]",
        "SELECT sc_RangingData.*,\n       sc_Subjects.TestTypeFK\n  FROM sc_Subjects\n INNER JOIN "
        "sc_RangingData\n    ON (sc_Subjects.SubjectID = sc_RangingData.SubjectFK)\nORDER BY "
        "sc_Subjects.TestTypeFK, sc_RangingData.SubjectFK, sc_RangingData.Mark100",
        "Ошибка загрузки данных ранжирования.", comment, err, &CRangingData::LoadRangingData,
        [](CSubject& subject) { return subject.GetRangings(); });
}

int CTestTypeArray::_LoadBorders(CDatabase& database, CString* err) {
    CCommentCreater comment(err, "CTestTypeArray::_LoadBorders");
    // Within a subject, border rows arrive and are added in Mark5 order.
    return LoadSubjectRows<CMarkBorder>(
        *this, database, "[sc_MarkBorders]",
        "SELECT sc_MarkBorders.*,\n       sc_Subjects.TestTypeFK\n  FROM sc_Subjects\n INNER JOIN "
        "sc_MarkBorders\n    ON (sc_Subjects.SubjectID = sc_MarkBorders.SubjectFK)\n ORDER BY "
        "sc_Subjects.TestTypeFK, sc_MarkBorders.SubjectFK, sc_MarkBorders.Mark5",
        "Ошибка загрузки данных оценок.", comment, err, &CMarkBorder::LoadMarkBorder,
        [](CSubject& subject) { return subject.GetBorders(); });
}

int CTestTypeArray::_LoadScaling(CDatabase& database, CString* err) {
    CCommentCreater comment(err, "CTestTypeArray::_LoadScaling");
    ParentCache parents(*this);
    _smart_ptr_t<CVariant> current;
    _smart_ptr_t<CScalingData> entry(new CScalingData);
    // The two keys are the first two columns, and the scaling columns start at index 2. Rows are
    // ordered by variant within each subject, so each variant is looked up once.
    return EachRow(
        database, "[sc_ScalingData]",
        "SELECT sc_Subjects.TestTypeFK,\n       sc_Variants.SubjectFK,\n       "
        "sc_ScalingData.*\n  FROM sc_Subjects\n INNER JOIN sc_Variants\n    ON "
        "(sc_Subjects.SubjectID = sc_Variants.SubjectFK)\n INNER JOIN sc_ScalingData\n    ON "
        "(sc_Variants.VariantID = sc_ScalingData.VariantFK)\nORDER BY sc_Subjects.TestTypeFK, "
        "sc_Variants.SubjectFK,\n         sc_ScalingData.VariantFK, sc_ScalingData.Mark100",
        comment, err, [&](CRecordset& rs) {
            long testTypeFK = 0, subjectFK = 0;
            Recordset::GetFieldValue(rs, short(0), testTypeFK);
            Recordset::GetFieldValue(rs, short(1), subjectFK);
            long column = 2;
            int isNull = 0;
            if (!entry->LoadScalingData(column, rs, isNull, err)) {
                comment.AddError("Ошибка загрузки данных шкалирования.");
                return false;
            }
            if (isNull)
                return true;
            // The parent cache and the variant search run only when the row's VariantFK changes.
            // The variant must already exist in the subject, which the category load provides.
            if (!current || current->GetVariantID() != entry->GetVariantFK()) {
                CSubject* subject = parents.Subject(testTypeFK, subjectFK, comment);
                if (!subject)
                    return false;
                current = subject->GetVariants()->GetByID(entry->GetVariantFK());
                if (!current) {
                    comment.CreateComment("Неизвестная ссылка на вариант.", 0);
                    return false;
                }
            }
            // Every non-null scaling row is attached, so the entry is replaced each time.
            current->GetScalings()->Add(entry);
            entry = _smart_ptr_t<CScalingData>(new CScalingData);
            return true;
        });
}

int CTestTypeArray::_CheckData(const long& schemeType, CString* err) {
    CCommentCreater comment(err, "CTestTypeArray::_CheckData");
    for (const auto& testType : *this) {
        if (!testType)
            continue;
        for (const auto& subject : *testType->GetSubjects()) {
            if (!subject)
                continue;
            for (const auto& variant : *subject->GetVariants()) {
                if (!variant)
                    continue;
                // For each variant, the tasks of each type code 0..3 must number exactly
                // TaskAmountA..D. Tasks with codes outside 0..3 are not counted. Amounts A=2 and
                // B=1 with tasks of types 0, 0 and 1 pass.
                long counts[4] = {0, 0, 0, 0};
                for (const auto& task : *variant->GetTasks())
                    if (task && task->GetTaskTypeCode() >= 0 && task->GetTaskTypeCode() <= 3)
                        ++counts[task->GetTaskTypeCode()];
                if (counts[0] != variant->GetTaskAmountA() ||
                    counts[1] != variant->GetTaskAmountB() ||
                    counts[2] != variant->GetTaskAmountC() ||
                    counts[3] != variant->GetTaskAmountD()) {
                    CString text;
                    text.Format("Некорректное число заданий в варианте '%s' предмета '%s'.",
                                variant->ToString().GetString(), subject->ToString().GetString());
                    comment.CreateComment(text, 0);
                    return 0;
                }
                // The amount for -1 bounds each main number. Each task number must lie in 1..the
                // amount of its own type; a type 1 task with B=3 may be numbered 1 to 3.
                const long total = variant->GetTaskAmount(-1);
                for (const auto& task : *variant->GetTasks()) {
                    if (!task)
                        continue;
                    if (task->GetMainNumber() < 1 || task->GetMainNumber() > total ||
                        task->GetTaskNumber() < 1 ||
                        task->GetTaskNumber() > variant->GetTaskAmount(task->GetTaskTypeCode())) {
                        CString text;
                        text.Format(
                            "Некорректный номер задания '%s' в варианте '%s' предмета "
                            "'%s'.",
                            task->ToString().GetString(), variant->ToString().GetString(),
                            subject->ToString().GetString());
                        comment.CreateComment(text, 0);
                        return 0;
                    }
                }
                // The category rule applies only to scheme type 4: every task needs at least two
                // categories.
                if (schemeType != 4)
                    continue;
                for (const auto& task : *variant->GetTasks()) {
                    if (!task)
                        continue;
                    const long categories = long(task->GetCategories()->Size());
                    if (categories >= 2)
                        continue;
                    CString text;
                    if (categories == 0)
                        text.Format("Некорректное число категорий (%ld)", categories);
                    else
                        text.Format(
                            "Некорректное число категорий (%ld) задания [%ld '%s'] в "
                            "варианте '%s' предмета '%s' .",
                            categories, task->GetTaskID(), task->ToString().GetString(),
                            variant->ToString().GetString(), subject->ToString().GetString());
                    // The first task with fewer than two categories fails the whole check, just as
                    // the first failure of either earlier rule does.
                    comment.CreateComment(text, 0);
                    return 0;
                }
            }
        }
    }
    return 1;
}

}  // namespace SCHEME
