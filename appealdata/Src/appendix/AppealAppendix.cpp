// Appendix files, the appendix tables by object type and the attachment collections.
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "AppealRows.h"
#include "CAppeal.h"
#include "CAttachments.h"
#include "CObjectAppendix.h"
#include "CodePage.h"
#include "RecordLoading.h"
#include "SafeSave.h"
#include "UtilErrors.h"

namespace AppendixTables {

// clang-format off
const char* const Tables[7] = {
    "ac_AppealAppendixes", "ac_AppealAppendixes", "ac_CancellationAppendixes",
    "ac_CorrectionAppendixes", "ac_PersonCorrectionAppendixes", "ac_UnstickAppendixes", "",
};
// Indexed like Tables: entry i names the key column of Tables[i]. Entries 0 and 1 both serve the
// appeal table, and TableIndex never chooses the empty last entry.
const char* const AppendixKeys[7] = {
    "AppealAppendixID", "AppealAppendixID", "AppendixID",
    "CorrectionAppendixID", "CorrectionAppendixID", "UnstickAppendixID", "",
};
// The column holding the owning object's identifier; Initiate filters on it and Store fills it on
// insert. Entries 3 and 4 share the column name but not the table.
const char* const OwnerKeys[7] = {
    "AppealFK", "AppealFK", "CancellationFK", "CorrectionFK", "CorrectionFK", "UnstickFK", "",
};
// clang-format on

}  // namespace AppendixTables

namespace {

using QorAC::Internal::SetError;

// Builds the refusal text CheckFileName hands back, quoting the rejected name as given.
CString BadNameText(const CString& name) {
    CString text;
    text.Format("Недопустимое имя файла '%s'.", name.GetString());
    return text;
}

/// The appendix table entry of an object type; -1 for a type without one.
int TableIndex(long type) {
    // Maps object type 1 to entry 0 up to type 6 to entry 5; zero, negatives and 7 or more give
    // -1. Initiate and Store check for -1 before indexing.
    return type >= 1 && type <= 6 ? static_cast<int>(type - 1) : -1;
}

}  // namespace

using QorAC::Internal::MakeData;

// ---- CObjectAppendix ------------------------------------------------------------------------

void CObjectAppendix::ClearData() {
    // Drops the reference to the content block along with the owner pointers. m_PathLength follows
    // m_Path, so it goes back to zero with it.
    m_Path.Empty();
    m_PathLength = 0;
    m_Appeal = nullptr;
    m_Correction = nullptr;
    m_Cancellation = nullptr;
    m_AppendixData = _smart_ptr_t<CData>();
}

// Returns 1 for a usable bare file name, or 0 with the text set when error is given. Example:
// "a..b.pdf" is refused because it contains "..", even though it is a single path component.
int CObjectAppendix::CheckFileName(const CString& name, CString* error) {
    // Names come from the database: one written by any station must not steer a file out of
    // the folder it is shown from.
    bool bad = name.IsEmpty() || name == "." || name == ".." || name.Find("..") >= 0;
    // Checks each byte. Control characters, DEL, both slashes and ':' are refused; bytes of 0x80
    // and above pass, so CP1251 letters are allowed.
    for (int i = 0; !bad && i < name.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        bad = c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':';
    }
    if (bad) {
        SetError(error, BadNameText(name));
        return 0;
    }
    return 1;
}

// Reads the whole file into a new data block. Content and path change only after both the read and
// the allocation succeed, so a failure keeps the previous content and path.
int CObjectAppendix::LoadFile(const CString& path, CString* error) {
    CString native = path;
    // Backslashes become '/', and the CP1251 text is converted to UTF-8 before the file is opened
    // by that name.
    native.Replace('\\', '/');
    std::ifstream in(CodePage::Cp1251ToUtf8(native.str()), std::ios::binary);
    if (!in) {
        CString text;
        text.Format("Не удалось открыть файл '%s'.", path.GetString());
        SetError(error, text);
        return 0;
    }
    // Reads to end of stream, so an empty file gives a zero-length block request.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    _smart_ptr_t<CData> block = MakeData(bytes.data(), bytes.size());
    if (!block) {
        SetError(error, "Недостаточно памяти.");
        return 0;
    }
    m_AppendixData = block;
    m_Path = path;
    m_PathLength = path.GetLength();
    return 1;
}

// With no content block, or a block without data, an empty file is written. The file is written
// atomically before its permissions are set.
int CObjectAppendix::SaveFile(const CString& path, CString* error) const {
    std::string_view bytes;
    if (m_AppendixData && m_AppendixData->m_hData)
        bytes = std::string_view(static_cast<const char*>(m_AppendixData->m_hData),
                                 m_AppendixData->DataLength());
    if (!Platform::SaveFileAtomically(path, bytes, error))
        return 0;
    // After saving, the same slash and code-page conversion is applied so the permission change
    // reaches the file just written. Mode 0600 leaves it readable and writable only by its owner.
    // The call's result does not change the return value.
    CString native = path;
    native.Replace('\\', '/');
    ::chmod(CodePage::Cp1251ToUtf8(native.str()).c_str(), 0600);
    return 1;
}

// ---- CAppealAppendix ------------------------------------------------------------------------

void CAppealAppendix::ClearAppealAppendix() {
    // Resets only this class's fields; the base part keeps its content, path and owner pointers.
    m_REGIONCODE = 0;
    m_AppealAppendixID = CString();
    m_AppealFK = CString();
    m_OriginalFileName.Empty();
    m_FileName.Empty();
    m_AppendixComment.Empty();
    m_REGION = nullptr;
}

// Copies the base part first (content block, path and owner pointers), then this class's fields.
// Self-assignment is skipped.
CAppealAppendix& CAppealAppendix::operator=(const CAppealAppendix& other) {
    if (this != &other) {
        CObjectAppendix::operator=(other);
        m_REGIONCODE = other.m_REGIONCODE;
        m_AppealAppendixID = other.m_AppealAppendixID;
        m_AppealFK = other.m_AppealFK;
        m_OriginalFileName = other.m_OriginalFileName;
        m_FileName = other.m_FileName;
        m_AppendixComment = other.m_AppendixComment;
        m_REGION = other.m_REGION;
    }
    return *this;
}

// Joins folder and name with a single '/'. Example: folder "out\docs" and name "a.pdf" give
// "out/docs/a.pdf". An empty folder leaves the bare name, relative to the working directory.
// `path` is set only when the save succeeds.
int CAppealAppendix::SaveData(const CString& folder, CString& path, CString* error) const {
    if (!CheckFileName(m_FileName, error))
        return 0;
    CString target = folder;
    target.Replace('\\', '/');
    if (!target.IsEmpty() && target[target.GetLength() - 1] != '/')
        target += '/';
    target += m_FileName;
    if (!SaveFile(target, error))
        return 0;
    path = target;
    return 1;
}

// Linear search that skips null entries and returns the first entry matching both region and
// identifier, or an empty pointer when none matches.
_smart_ptr_t<CAppealAppendix> CAppealAppendixArray::GetByID(const long& region,
                                                            const CGuid& id) const {
    for (const _smart_ptr_t<CAppealAppendix>& appendix : *this)
        if (appendix && appendix->GetREGIONCODE() == region &&
            appendix->GetAppealAppendixID() == id)
            return appendix;
    return _smart_ptr_t<CAppealAppendix>();
}

void CAppealAppendixData::ClearAppealAppendixData() {
    Clear();
}

// ---- CAttachments ---------------------------------------------------------------------------

int CAttachments::Add(const CString& name, const CString& originalName, const void* data,
                      unsigned long size, CString* error) {
    (void)originalName;
    // originalName is not used. Nothing reaches the database here: the entry is marked Insert, and
    // Store writes it later. A refused name or a failed allocation leaves the collection
    // unchanged.
    if (!CObjectAppendix::CheckFileName(name, error))
        return 0;
    Entry entry;
    entry.id = CGuid::New().AsText();
    entry.name = name;
    entry.data = MakeData(data, size);
    if (!entry.data) {
        SetError(error, "Недостаточно памяти.");
        return 0;
    }
    entry.action = Database::Insert;
    m_Entries.push_back(std::move(entry));
    return 1;
}

// Entries marked Delete are still listed, with that action, until Store drops them. `data` points
// into the block held by the entry, so it stays valid only while that entry keeps the block.
int CAttachments::GetAt(unsigned long index, CString& name, const void*& data, unsigned long& size,
                        Database::ActionType& action) const {
    if (index >= m_Entries.size())
        return 0;
    const Entry& entry = m_Entries[index];
    name = entry.name;
    data = entry.data ? entry.data->m_hData : nullptr;
    size = entry.data ? static_cast<unsigned long>(entry.data->DataLength()) : 0;
    action = entry.action;
    return 1;
}

// flag is not used, and a bad name or a failed allocation returns 0 without any text. An entry
// still marked Insert stays Insert, so Store inserts the new content rather than updating a row
// that does not exist yet. Any other action, including Delete, becomes Update.
int CAttachments::ChangeAt(unsigned long index, const CString& name, const void* data,
                           unsigned long size, int flag) {
    (void)flag;
    if (index >= m_Entries.size() || !CObjectAppendix::CheckFileName(name, nullptr))
        return 0;
    _smart_ptr_t<CData> block = MakeData(data, size);
    if (!block)
        return 0;
    Entry& entry = m_Entries[index];
    entry.name = name;
    // A new block, so copies of the collection keep the content they had.
    entry.data = block;
    if (entry.action != Database::Insert)
        entry.action = Database::Update;
    return 1;
}

// An unsaved insert is erased outright, so every later index shifts down by one. A stored entry
// stays in place, marked Delete, so Store can remove its row.
int CAttachments::RemoveAt(unsigned long index) {
    if (index >= m_Entries.size())
        return 0;
    if (m_Entries[index].action == Database::Insert)
        m_Entries.erase(m_Entries.begin() + static_cast<std::ptrdiff_t>(index));
    else
        m_Entries[index].action = Database::Delete;
    return 1;
}

// Rows are collected into a local vector, and the collection, type, owner and region change only
// when the whole query succeeds. region is recorded but not used in the query. Rows come ordered
// by file name, then by key.
int CAttachments::Initiate(long& region, ObjectType::Codes type, CGuid& id, CDatabase& database,
                           CString* error) {
    const int table = TableIndex(type);
    if (table < 0) {
        CString text;
        text.Format("Неизвестный тип объекта: %d.", static_cast<int>(type));
        SetError(error, text);
        return 0;
    }
    // Table and column names come from the constant tables only.
    CString sql;
    sql.Format("SELECT %s, FileName, FileData FROM dbo.%s WHERE %s = ? ORDER BY FileName, %s",
               AppendixTables::AppendixKeys[table], AppendixTables::Tables[table],
               AppendixTables::OwnerKeys[table], AppendixTables::AppendixKeys[table]);
    std::vector<Entry> entries;
    const int ok = QorUseLoad::ForEachRow(
        database, sql, {CDatabaseParam(id.AsText())},
        [&](CRecordset& rs) {
            Entry entry;
            CDBVariant value;
            // Upper-cases the identifier so it compares equal to the other upper-case identifiers
            // kept by the loaders.
            rs.GetFieldValue(short(0), entry.id);
            QorUseLoad::UpperGuid(entry.id);
            rs.GetFieldValue(short(1), entry.name);
            rs.GetFieldValue(short(2), value);
            entry.data = MakeData(value.m_binary.data(), value.m_binary.size());
            // Loaded rows start as None, so Store issues no statement for them until they are
            // changed or removed.
            entry.action = Database::None;
            entries.push_back(std::move(entry));
            return true;
        },
        error);
    if (!ok)
        return 0;
    m_Entries = std::move(entries);
    m_Type = type;
    m_RegionCode = region;
    m_ObjectID = id;
    m_Initiated = 1;
    return 1;
}

// Requires a successful Initiate first. It issues one statement per changed entry, in collection
// order, and stops at the first failure.
int CAttachments::Store(CDatabase& database, CString* error) {
    const int table = TableIndex(m_Type);
    if (table < 0 || !m_Initiated) {
        SetError(error, "Вложения не инициализированы.");
        return 0;
    }
    const char* name = AppendixTables::Tables[table];
    const char* key = AppendixTables::AppendixKeys[table];
    const char* owner = AppendixTables::OwnerKeys[table];
    CString insert, update, remove;
    insert.Format("INSERT INTO dbo.%s (REGION, %s, %s, FileName, FileData) VALUES (?, ?, ?, ?, ?)",
                  name, key, owner);
    update.Format("UPDATE dbo.%s SET FileName = ?, FileData = ? WHERE %s = ?", name, key);
    remove.Format("DELETE FROM dbo.%s WHERE %s = ?", name, key);
    for (const Entry& entry : m_Entries) {
        // The content parameter is built for every entry, including those that only delete or
        // issue no statement.
        const CDatabaseParam content = QorAC::Internal::ContentParam(entry.data);
        int ok = 1;
        switch (entry.action) {
            case Database::Insert:
                ok = QorUseLoad::Execute(
                    database, insert,
                    {CDatabaseParam(m_RegionCode), CDatabaseParam(entry.id),
                     CDatabaseParam(m_ObjectID.AsText()), CDatabaseParam(entry.name), content},
                    error);
                break;
            case Database::Update:
                // An attachment another station removed must not look stored.
                ok = QorUseLoad::ExecuteChange(
                    database, update,
                    {CDatabaseParam(entry.name), content, CDatabaseParam(entry.id)},
                    "Приложение удалено другой станцией.", error);
                break;
            case Database::Delete:
                ok = QorUseLoad::Execute(database, remove, {CDatabaseParam(entry.id)}, error);
                break;
            case Database::None:
                break;
        }
        // The caller rolls its transaction back; the entries keep their actions for a retry.
        if (!ok)
            return 0;
    }
    // Runs only after every statement has succeeded. Deleted entries are dropped and the rest are
    // set to None, so a second Store writes nothing. Indexes of the surviving entries shift down
    // past each dropped one.
    std::vector<Entry> stored;
    for (Entry& entry : m_Entries)
        if (entry.action != Database::Delete) {
            entry.action = Database::None;
            stored.push_back(std::move(entry));
        }
    m_Entries = std::move(stored);
    return 1;
}
