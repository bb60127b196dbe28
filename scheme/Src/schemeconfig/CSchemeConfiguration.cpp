/*
 * Holds rows of dbo.sc_SchemeConfigurations in memory, grouped by project type code in
 * m_Configurations, and writes them back. LoadConfigurations fills the list. Find, Update and
 * Remove look up and edit it in memory, and Remove also queues the deleted key in m_Removed.
 * SaveConfigurations pushes every entry and queued deletion in one transaction, then copies the
 * server's row IDs back into the entries. SetToBegin and MoveNext walk the list with a cursor that
 * sets m_Current; removing an entry or assigning the object drops that cursor.
 */
#include "CSchemeConfiguration.h"

#include "CCommentCreater.h"
#include "CDatabase.h"
#include "CGuid.h"
#include "CRecordsetEx.h"
#include "ModelTables.h"
#include "QorEdition.h"
#include "Recordset.h"
#include "UtilErrors.h"
#include "UtilTables.h"
#include "element/ElementRecord.h"

namespace SCHEME {

namespace {

constexpr char kTable[] = "dbo.sc_SchemeConfigurations";
// The four placeholders are always bound in this order: project type, base library, generation,
// scheme version.
constexpr char kKeyMatch[] =
    "ProjectTypeCode = ? AND BaseLibrary = ? AND GenerationCode = ? AND SchemeVersion = ?";

// Ignores project type, which callers narrow with equal_range, and also ignores scheme version.
bool SameKey(const configuration_t& c, long library, long generation) {
    return c.BaseLibrary == library && c.GenerationCode == generation;
}

}  // namespace

CSchemeConfiguration::CSchemeConfiguration() = default;

// Copies the current entry, the list and the pending deletions but not the cursor, whose iterator
// would point into the other object's list.
CSchemeConfiguration::CSchemeConfiguration(const CSchemeConfiguration& other)
    : m_Current(other.m_Current),
      m_Configurations(other.m_Configurations),
      m_Removed(other.m_Removed) {}

CSchemeConfiguration& CSchemeConfiguration::operator=(const CSchemeConfiguration& other) {
    if (this != &other) {
        m_Current = other.m_Current;
        m_Configurations = other.m_Configurations;
        m_Removed = other.m_Removed;
        // A cursor belongs to its own list: the copy starts without one.
        m_HasCursor = false;
    }
    return *this;
}

CSchemeConfiguration::~CSchemeConfiguration() = default;

// Appends to m_Configurations without clearing it, so loading twice holds each row twice. A
// nonzero filter keeps only rows of the library's project type and the current release number.
// Rows whose ID cannot be read are skipped. The result is that of QorDat::Internal::Guarded around
// the read loop.
int CSchemeConfiguration::LoadConfigurations(CDatabase& database, int filter, CString* error) {
    CCommentCreater comment(error, "CSchemeConfiguration::LoadConfigurations");
    CString sql =
        "SELECT SchemeConfigurationID, SchemeVersion, SchemeTypeCode, GenerationCode, "
        "ProjectTypeCode, BaseLibrary,\r\n"
        "       Created, Updated, Configuration, Description\r\n"
        "  FROM dbo.sc_SchemeConfigurations AS sc\r\n";
    Database::CRecordsetEx recordset(&database);
    if (filter) {
        sql += " WHERE sc.ProjectTypeCode = ? AND sc.BaseLibrary = ?\r\n";
        recordset.SetParameters({long(LibraryProjectType->code), long(QorEdition::ReleaseNumber)});
    }
    if (!UTIL::OpenTableEx(&recordset, kTable, CRecordset::forwardOnly, sql, CRecordset::readOnly,
                           error)) {
        comment.AddError("");
        return 0;
    }
    return QorDat::Internal::Guarded(comment, [&] {
        while (!recordset.IsEOF()) {
            auto config = std::make_shared<configuration_t>();
            if (ReadNextRow(recordset, config))
                m_Configurations.emplace(config->ProjectTypeCode, config);
            recordset.MoveNext();
        }
        recordset.Close();
    });
}

// Columns are read by their position in the SELECT of LoadConfigurations, so both must change
// together. Only a failed ID read rejects the row; other failed reads leave the member's prior
// value. The Configuration column is read and thrown away.
int CSchemeConfiguration::ReadNextRow(Database::CRecordsetEx& recordset,
                                      std::shared_ptr<configuration_t>& config) {
    if (!Recordset::GetFieldValue(recordset, short(0), config->SchemeConfigurationID))
        return 0;
    Recordset::GetFieldValue(recordset, short(1), config->SchemeVersion);
    Recordset::GetFieldValue(recordset, short(2), config->SchemeTypeCode);
    Recordset::GetFieldValue(recordset, short(3), config->GenerationCode);
    Recordset::GetFieldValue(recordset, short(4), config->ProjectTypeCode);
    Recordset::GetFieldValue(recordset, short(5), config->BaseLibrary);
    Recordset::GetFieldValue(recordset, short(6), config->Created);
    Recordset::GetFieldValue(recordset, short(7), config->Updated);
    CString dropped;
    Recordset::GetFieldValue(recordset, short(8), dropped);
    Recordset::GetFieldValue(recordset, short(9), config->Description);
    return 1;
}

// Returns null when none of the three arguments is usable. If entries of the project type exist
// and neither library nor generation is usable, the first of them is returned; otherwise those
// entries are scanned. If no such entries exist, a known kind with an unknown generation gives
// null; otherwise all kinds are scanned. A scan needs a known generation and matches library and
// generation exactly. Example: with kind 2 absent, library 5 and known generation 6, the result is
// the first entry of any kind with library 5 and generation 6.
std::shared_ptr<configuration_t> CSchemeConfiguration::Find(long projectType, long baseLibrary,
                                                            long generation) const {
    const bool kindKnown = Tables::ProjectTypes()->Exists(projectType);
    const bool libraryGiven = baseLibrary > 0;
    const bool generationKnown = Tables::Generations()->Exists(generation);
    if (!kindKnown && !libraryGiven && !generationKnown)
        return nullptr;
    auto [first, last] = m_Configurations.equal_range(projectType);
    if (first != last) {
        if (!libraryGiven && !generationKnown)
            return first->second;
    } else {
        if (kindKnown && !generationKnown)
            return nullptr;
        // No configuration of that kind: any kind's configuration for the library and
        // generation serves.
        first = m_Configurations.begin();
        last = m_Configurations.end();
    }
    if (!generationKnown)
        return nullptr;
    for (auto it = first; it != last; ++it) {
        if (SameKey(*it->second, baseLibrary, generation))
            return it->second;
    }
    return nullptr;
}

// Edits only the first entry of the kind with the same library and generation, whatever its
// version, and only in memory. An empty version, a null ID or a negative type leaves that field
// alone, but the description is always taken, even when empty. A new version changes the key
// SaveConfigurations matches on, so the next save inserts a new row and leaves the old one in
// place.
int CSchemeConfiguration::Update(long projectType, long baseLibrary, long generation,
                                 CString version, const CGuid& id, long schemeType,
                                 CString /*unused*/, CString description) {
    if (!Tables::ProjectTypes()->Exists(projectType) || baseLibrary <= 0 ||
        !Tables::Generations()->Exists(generation))
        return 0;
    auto [first, last] = m_Configurations.equal_range(projectType);
    for (auto it = first; it != last; ++it) {
        configuration_t& c = *it->second;
        if (!SameKey(c, baseLibrary, generation))
            continue;
        if (!version.IsEmpty() && version != c.SchemeVersion)
            c.SchemeVersion = version;
        if (!id.IsNull() && id.AsText() != c.SchemeConfigurationID.AsText())
            c.SchemeConfigurationID = id;
        if (schemeType >= 0 && schemeType != c.SchemeTypeCode)
            c.SchemeTypeCode = schemeType;
        if (description != c.Description)
            c.Description = description;
        return 1;
    }
    return 0;
}

// Matches all four key parts, removes only the first match and queues its key so the next save
// deletes the row.
int CSchemeConfiguration::Remove(long projectType, long baseLibrary, long generation,
                                 const CString& version) {
    auto [first, last] = m_Configurations.equal_range(projectType);
    for (auto it = first; it != last; ++it) {
        const configuration_t& c = *it->second;
        if (!SameKey(c, baseLibrary, generation) || c.SchemeVersion != version)
            continue;
        if (m_Current == it->second)
            m_Current.reset();
        // Erasing may invalidate the cursor's iterator, so the cursor is dropped even when it
        // pointed elsewhere. SetToBegin must be called again before MoveNext.
        m_HasCursor = false;
        m_Configurations.erase(it);
        m_Removed.push_back({projectType, baseLibrary, generation, version});
        return 1;
    }
    return 0;
}

// All writes run in one transaction. On any failure the transaction is rolled back, and the
// in-memory list and pending deletions stay as they were. For each entry the row is updated, its
// ID is read by key, and the row is inserted if no ID was found; the queued deletes run last.
int CSchemeConfiguration::SaveConfigurations(CDatabase& database, int /*unused*/, CString* error) {
    CCommentCreater comment(error, "CSchemeConfiguration::SaveConfigurations");
    if (m_Configurations.empty() && m_Removed.empty())
        return 1;
    const CDbDialect& dialect = database.GetDialect();
    const CString now = dialect.CurrentDateTime();
    const CString updateSql =
        "UPDATE dbo.sc_SchemeConfigurations\n"
        "   SET SchemeTypeCode = ?, Description = ?, Configuration = ?, Updated = " +
        now + "\n WHERE " + kKeyMatch + "\n   AND (SchemeTypeCode <> ? OR " +
        dialect.IsNull("Description", "''") + " <> ?)";
    const CString insertSql =
        "INSERT INTO dbo.sc_SchemeConfigurations\n"
        "  (SchemeVersion, SchemeTypeCode, GenerationCode, ProjectTypeCode, BaseLibrary,\n"
        "   Created, Updated, Configuration, Description)\n"
        "VALUES (?, ?, ?, ?, ?, " +
        now + ", " + now + ", ?, ?)";
    const CString selectSql =
        CString("SELECT SchemeConfigurationID FROM dbo.sc_SchemeConfigurations WHERE ") + kKeyMatch;
    const CString deleteSql = CString("DELETE FROM dbo.sc_SchemeConfigurations WHERE ") + kKeyMatch;

    // The row's configuration text has no member: it is kept empty.
    const CString configurationText;
    std::vector<CString> ids;
    if (!database.BeginTrans()) {
        comment.CreateComment("Не удалось начать транзакцию.", 0);
        return 0;
    }
    const int ok = QorDat::Internal::Guarded(comment, [&] {
        for (const auto& [kind, config] : m_Configurations) {
            const configuration_t& c = *config;
            const std::vector<CDatabaseParam> key = {c.ProjectTypeCode, c.BaseLibrary,
                                                     c.GenerationCode, c.SchemeVersion};
            database.ExecuteSQL(updateSql, {c.SchemeTypeCode, c.Description, configurationText,
                                            c.ProjectTypeCode, c.BaseLibrary, c.GenerationCode,
                                            c.SchemeVersion, c.SchemeTypeCode, c.Description});
            CString id;
            // The first pass reads an existing ID and inserts the row when there is none. The
            // second pass reads the ID the server gave the new row. If both passes find nothing,
            // the ID stays empty.
            for (int attempt = 0; attempt < 2 && id.IsEmpty(); ++attempt) {
                CRecordset recordset(&database);
                recordset.SetParameters(key);
                recordset.Open(CRecordset::forwardOnly, selectSql, CRecordset::readOnly);
                if (!recordset.IsEOF())
                    Recordset::GetFieldValue(recordset, short(0), id);
                recordset.Close();
                if (id.IsEmpty() && attempt == 0)
                    database.ExecuteSQL(
                        insertSql,
                        {c.SchemeVersion, c.SchemeTypeCode, c.GenerationCode, c.ProjectTypeCode,
                         c.BaseLibrary, configurationText, c.Description});
            }
            // Pushed even when empty, so ids keeps one slot per entry in iteration order.
            ids.push_back(id);
        }
        for (const Key& k : m_Removed)
            database.ExecuteSQL(deleteSql, {k.projectType, k.baseLibrary, k.generation, k.version});
    });
    if (!ok) {
        database.Rollback();
        return 0;
    }
    if (!database.CommitTrans()) {
        database.Rollback();
        comment.CreateComment("Не удалось завершить транзакцию.", 0);
        return 0;
    }
    // Cleared only after the commit, so a failed save keeps the deletions for a retry.
    m_Removed.clear();
    // The server's IDs only: versions, type codes and descriptions stay as the list holds them.
    size_t i = 0;
    // Relies on the list being walked in the same order as in the save loop, so ids[i] belongs to
    // this entry.
    for (auto& entry : m_Configurations)
        entry.second->SchemeConfigurationID = ids[i++];
    return 1;
}

int CSchemeConfiguration::SetToBegin() {
    if (m_Configurations.empty()) {
        m_HasCursor = false;
        return 0;
    }
    m_Cursor = m_Configurations.begin();
    m_HasCursor = true;
    m_Current = m_Cursor->second;
    return 1;
}

// Needs SetToBegin first. At the last entry it returns 0 without moving, so m_Current stays on
// that entry. With two entries, SetToBegin gives the first, MoveNext gives the second, and the
// next MoveNext returns 0.
int CSchemeConfiguration::MoveNext() {
    if (!m_HasCursor || m_Cursor == m_Configurations.end())
        return 0;
    auto next = std::next(m_Cursor);
    if (next == m_Configurations.end())
        return 0;
    m_Cursor = next;
    m_Current = m_Cursor->second;
    return 1;
}

}  // namespace SCHEME
