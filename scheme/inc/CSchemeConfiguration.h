#pragma once

#include <map>
#include <memory>
#include <vector>

#include "CString.h"
#include "QorDatExport.h"
#include "configuration_t.h"

class CDatabase;
class CGuid;
namespace Database {
class CRecordsetEx;
}

namespace SCHEME {

/// The scheme configurations of an installation (dbo.sc_SchemeConfigurations), kept by test kind
/// in the order they were added, with a cursor over them.
class QOR_DAT_API CSchemeConfiguration {
public:
    using List = std::multimap<long, std::shared_ptr<configuration_t>>;

    CSchemeConfiguration();
    /// Shares the configurations and the current one; the cursor is set by SetToBegin.
    CSchemeConfiguration(const CSchemeConfiguration& other);
    CSchemeConfiguration& operator=(const CSchemeConfiguration& other);
    ~CSchemeConfiguration();

    /// Adds the stored configurations to the list (which is not emptied first); with `filter`
    /// only those of this library's test kind and release.
    int LoadConfigurations(CDatabase& database, int filter, CString* error);
    /// Writes every configuration of the list (inserted, or its stored row updated), takes the
    /// server's IDs back, and deletes the rows given to Remove since the last save. Other stored
    /// rows are left alone. One transaction: on failure nothing is changed.
    int SaveConfigurations(CDatabase& database, int unused, CString* error);

    /// The configuration for the test kind, library and generation, or null.
    std::shared_ptr<configuration_t> Find(long projectType, long baseLibrary,
                                          long generation) const;
    /// Changes the matching configuration: a non-empty version, a non-empty ID, a type code of 0
    /// or more and the description (always) replace the stored ones; 1 when one matched.
    int Update(long projectType, long baseLibrary, long generation, CString version,
               const CGuid& id, long schemeType, CString unused, CString description);
    /// Takes the configuration off the list; the next save deletes its stored row. 1 when one
    /// matched.
    int Remove(long projectType, long baseLibrary, long generation, const CString& version);

    int SetToBegin();
    int MoveNext();
    std::shared_ptr<configuration_t> GetCurrentConfiguration() const { return m_Current; }
    const List& GetConfigurations() const { return m_Configurations; }

protected:
    int ReadNextRow(Database::CRecordsetEx& recordset, std::shared_ptr<configuration_t>& config);

    struct Key {
        long projectType;
        long baseLibrary;
        long generation;
        CString version;
    };

    std::shared_ptr<configuration_t> m_Current;
    List::iterator m_Cursor;
    bool m_HasCursor = false;
    List m_Configurations;
    std::vector<Key> m_Removed;
};

}  // namespace SCHEME
