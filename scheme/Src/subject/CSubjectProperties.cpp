/*
 * Keeps the properties of one subject as an array of shared property objects and syncs them with
 * the sc_SubjectProperties table. Look-ups scan the array for a property of a given type, and for
 * alternatives also a given code. AddByValue and ChangeValue build on that search and raise
 * m_hasChanges. LoadDB replaces the array with the subject's rows and records their (subject,
 * type, code) keys in m_storedRows. MergeDB later upserts the current keys and deletes stored keys
 * that are no longer present, so it relies on LoadDB or an earlier MergeDB having filled
 * m_storedRows.
 */
#include "CSubjectProperties.h"

#include <map>
#include <vector>

#include "CCommentCreater.h"
#include "CDatabase.h"
#include "CRecordset.h"
#include "CSubjectPropertyData.h"
#include "Logging.h"
#include "QorDatConstants.h"
#include "Recordset.h"
#include "UtilErrors.h"
#include "UtilTables.h"
#include "config/BlockCount.h"

// Traces through the shared logger with this module's name, the source file and line, and a
// function label prefixed with the class name; level must be a member name of Logging::Level.
#define PROPERTIES_TRACE(level, function, ...)                                                    \
    ::QorUtilLibrary::Logging::Trace(::QorUtilLibrary::Logging::Level::level, QorDat::ModuleName, \
                                     __FILE__, "SCHEME::CSubjectProperties::" function, __LINE__, \
                                     __VA_ARGS__)

namespace SCHEME {

namespace {

// TableName goes into SQL text, while TableLabel is the name handed to the table-opening helpers.
constexpr char TableName[] = "dbo.sc_SubjectProperties";
constexpr char TableLabel[] = "[sc_SubjectProperties]";
// The order must match the five parameters MergeDB binds for each row: subject, type, code, value,
// comment.
constexpr char Columns[] = "SubjectID, PropertyType, PropertyCode, PropertyValue, Comment";
// Least bytes of a property record: two numbers and two empty texts.
constexpr ULONGLONG MinPropertyBytes = 2 * 4 + 2;

// Every constructor and loader of CSubjectProperty sets the type item through TypeItem, so it is
// read directly here.
long TypeCode(const CSubjectProperty& property) {
    return property.GetPropertyType()->code;
}

}  // namespace

CSubjectProperties::~CSubjectProperties() = default;

// Logs the code and name of the owning subject, both taken from m_view for m_owner.
void CSubjectProperties::LogCreated() const {
    PROPERTIES_TRACE(Debug, "CSubjectProperties",
                     "Инициализация свойств для предмета %02ld - %s\r\n",
                     m_view->subjectCode(m_owner), m_view->subjectName(m_owner).GetString());
}

// Scans every slot and keeps the last property whose type code equals type and lies in 1..4. For
// Alternative the property code must also equal code; for other types code plays no part. index
// gets the slot of that last match and is left untouched when nothing matches, so callers preset
// it. Null slots are skipped. Example: Oral entries at slots 1 and 3 yield slot 3.
const CSubjectProperty* CSubjectProperties::GetByTypeCode(SubjectPropertyType::Codes type,
                                                          long& index, long code) const {
    const CSubjectProperty* found = nullptr;
    for (unsigned long pos = 0; pos < Size(); ++pos) {
        const CSubjectProperty* property = Get(pos).get();
        if (!property)
            continue;
        const long typeCode = TypeCode(*property);
        if (typeCode != type || typeCode < 1 || typeCode > 4)
            continue;
        if (type == SubjectPropertyType::Alternative && property->GetPropertyCode() != code)
            continue;
        index = long(pos);
        found = property;
    }
    return found;
}

// Adds only when no property of that type exists (for Alternative, of that type and code); an
// existing one keeps its value. The collection is flagged as changed only when something is added.
void CSubjectProperties::AddByValue(SubjectPropertyType::Codes type, long code, CString value,
                                    CString comment) {
    long index = -1;
    if (GetByTypeCode(type, index, code))
        return;
    Add(_smart_ptr_t<CSubjectProperty>(
        new CSubjectProperty(GetOwnerID(), type, code, value, comment)));
    m_hasChanges = 1;
}

// Returns 0 and adds nothing when no matching property exists, and 1 otherwise. m_hasChanges is
// raised only when the stored value really differs from value.
int CSubjectProperties::ChangeValue(SubjectPropertyType::Codes type, long code, CString value,
                                    CString) {
    long index = -1;
    if (!GetByTypeCode(type, index, code))
        return 0;
    CSubjectProperty* property = Get(static_cast<unsigned long>(index)).get();
    if (property->GetPropertyValue() != value) {
        property->SetPropertyValue(value);
        m_hasChanges = 1;
    }
    return 1;
}

// Looks up with code 0, so for Alternative only a property with code 0 is found. When nothing is
// found the literal text "<NULL>" is returned.
CString CSubjectProperties::operator[](SubjectPropertyType::Codes type) const {
    long index = -1;
    const CSubjectProperty* property = GetByTypeCode(type, index, 0);
    return property ? property->GetPropertyValue() : CString("<NULL>");
}

// Copies type, code and value of each non-null property of other through AddByValue. Types already
// present here therefore keep their own values, and the copied properties get empty comments.
int CSubjectProperties::Clone(CSubjectProperties* other) {
    if (!other || other == this)
        return 0;
    for (const auto& property : *other)
        if (property)
            AddByValue(SubjectPropertyType::Codes(TypeCode(*property)), property->GetPropertyCode(),
                       property->GetPropertyValue(), CString());
    return 0;
}

// m_hasChanges becomes 1 if any property was held and 0 otherwise; the data size is reset together
// with the array.
void CSubjectProperties::DeleteAll() {
    m_hasChanges = Size() > 0 ? 1 : 0;
    Clear();
    SetDataSize(0);
}

// The return value says whether the check ran, and exists carries the answer. The dialect's
// table-exists query is run and column 0 is read as a number; exists is 1 only when that number is
// exactly 1. If the open fails, exists is set to 0 and 0 is returned. An MFC exception is logged,
// deleted, and 0 is returned with exists unchanged.
int CSubjectProperties::HasTable(CDatabase& database, int& exists, CString* error) {
    PROPERTIES_TRACE(Debug, "HasTable", "Проверка наличия таблицы в БД...");
    try {
        CRecordset rs(&database);
        if (!UTIL::OpenTable(&rs, TableLabel, CRecordset::forwardOnly,
                             database.GetDialect().TableExistsQuery(TableName),
                             CRecordset::readOnly, error)) {
            PROPERTIES_TRACE(Error, "HasTable", "Ошибка поиска таблицы!\r\n%s\r\n",
                             error ? error->GetString() : "");
            exists = 0;
            return 0;
        }
        long value = 0;
        Recordset::GetFieldValue(rs, short(0), value);
        rs.Close();
        exists = value == 1 ? 1 : 0;
        return 1;
    } catch (CException* e) {
        PROPERTIES_TRACE(Exception, "HasTable", "Ошибка открытия таблицы:\r\n'%s'\r\n",
                         UTIL::GetExceptionMessage(e).GetString());
        e->Delete();
        return 0;
    }
}

// Reads the owner's rows, ordered by type and code, into a local array and a local key set. These
// are swapped in only after the whole recordset has been read, so a failed open or an exception
// leaves the current properties and m_storedRows as they were. Errors reach error through
// CCommentCreater.
int CSubjectProperties::LoadDB(CDatabase& database, CString* error) {
    PROPERTIES_TRACE(Debug, "LoadDB", "Загрузка свойств предмета...");
    CCommentCreater comment(error, "CSubjectProperties::LoadDB");
    const long owner = GetOwnerID();
    _smart_array_t<CSubjectProperty> rows;
    std::set<RowKey> stored;
    try {
        CSubjectPropertyData rs(&database);
        CString sql = rs.GetCollection().SelectQuery();
        // The collection's base SELECT uses the alias sprp, which this filter and ordering rely
        // on; the single ? binds the owner ID set on the next line.
        sql += "\r\n WHERE sprp.SubjectID = ?\r\n ORDER BY sprp.PropertyType, sprp.PropertyCode";
        rs.SetParameters({CDatabaseParam(owner)});
        if (!UTIL::OpenTableEx(&rs, TableLabel, CRecordset::forwardOnly, sql, CRecordset::readOnly,
                               error))
            return 0;
        while (!rs.IsEOF()) {
            auto* property = new CSubjectProperty;
            *property = rs;
            rows.Add(_smart_ptr_t<CSubjectProperty>(property));
            // The key uses the owner ID rather than the row's SubjectID; the two agree because of
            // the WHERE filter.
            stored.emplace(owner, TypeCode(*property), long(property->GetPropertyCode()));
            rs.MoveNext();
        }
        rs.Close();
    } catch (CException* e) {
        comment.CreateComment(UTIL::GetExceptionMessage(e), 0);
        e->Delete();
        return 0;
    }
    _smart_array_t<CSubjectProperty>::operator=(std::move(rows));
    m_storedRows = std::move(stored);
    return 1;
}

// Returns 0 when the table is absent, so nothing is saved and m_hasChanges stays as it was.
// Otherwise it upserts all current rows in one statement and then deletes stored keys that are
// missing from the current set. On success m_storedRows becomes the current key set and
// m_hasChanges is cleared.
int CSubjectProperties::MergeDB(CDatabase& database, CString* error) {
    PROPERTIES_TRACE(Debug, "MergeDB", "Сохранение (слияние) свойств предмета...");
    int exists = 0;
    if (!HasTable(database, exists, error)) {
        PROPERTIES_TRACE(Error, "MergeDB",
                         "Ошибка проверки наличия таблицы свойств предмета в БД!\r\n");
        return 0;
    }
    if (!exists)
        return 0;

    // The table holds one row per subject, type and code: of properties sharing a key the last
    // one is saved, as look-ups find the last one too. Every row carries the owner's ID.
    const long owner = GetOwnerID();
    // The std::map also orders the rows by key, so the VALUES list below is built in key order.
    std::map<RowKey, const CSubjectProperty*> rows;
    for (const auto& property : *this)
        if (property)
            rows[RowKey(owner, TypeCode(*property), property->GetPropertyCode())] = property.get();

    const CDbDialect& dialect = database.GetDialect();
    // BeginTrans may return false; the statements then run outside a transaction and neither
    // rollback nor commit is attempted.
    const bool transaction = database.BeginTrans();
    try {
        if (!rows.empty()) {
            CString values;
            std::vector<CDatabaseParam> params;
            for (const auto& [key, property] : rows) {
                // Builds one placeholder group per row, separated by commas; two rows give "(?, ?,
                // ?, ?, ?), (?, ?, ?, ?, ?)" with ten parameters in matching order.
                values += values.IsEmpty() ? "(?, ?, ?, ?, ?)" : ", (?, ?, ?, ?, ?)";
                params.emplace_back(std::get<0>(key));
                params.emplace_back(std::get<1>(key));
                params.emplace_back(std::get<2>(key));
                params.emplace_back(property->GetPropertyValue());
                params.emplace_back(property->GetComment());
            }
            database.ExecuteSQL(dialect.MergeValues(TableName, Columns, 3, values, 0), params);
        }
        // Keys that were loaded or saved earlier and no longer appear are deleted one by one; with
        // an empty collection, every stored key is deleted.
        for (const RowKey& key : m_storedRows)
            if (!rows.count(key))
                database.ExecuteSQL(
                    "DELETE FROM dbo.sc_SubjectProperties WHERE SubjectID = ? AND "
                    "PropertyType = ? AND PropertyCode = ?",
                    {CDatabaseParam(std::get<0>(key)), CDatabaseParam(std::get<1>(key)),
                     CDatabaseParam(std::get<2>(key))});
    } catch (CException* e) {
        if (transaction)
            database.Rollback();
        PROPERTIES_TRACE(Exception, "MergeDB", "Ошибка слияния таблицы:\r\n'%s'\r\n",
                         UTIL::GetExceptionMessage(e).GetString());
        e->Delete();
        return 0;
    }
    // A failed commit rolls back and leaves m_storedRows and m_hasChanges untouched, so a later
    // merge repeats the same work.
    if (transaction && !database.CommitTrans()) {
        database.Rollback();
        PROPERTIES_TRACE(Error, "MergeDB", "Ошибка слияния таблицы:\r\n'%s'\r\n", "COMMIT");
        return 0;
    }
    // From here m_storedRows mirrors what the table holds for this owner.
    m_storedRows.clear();
    for (const auto& [key, property] : rows)
        m_storedRows.insert(key);
    m_hasChanges = 0;
    return 1;
}

// Reads the record count and passes it with MinPropertyBytes to CheckBlockCount. It then reads and
// discards that many properties.
void CSubjectProperties::SkipLoad(CArchive& ar, configuration_t& configuration) {
    long count = 0;
    ar >> count;
    QorDat::Internal::CheckBlockCount(ar, count, MinPropertyBytes);
    for (long i = 0; i < count; ++i)
        CSubjectProperty::SkipLoad(ar, configuration);
}

}  // namespace SCHEME
