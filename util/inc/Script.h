#pragma once

#include <cstdint>
#include <string>

#include <pugixml.hpp>

#include "CString.h"
#include "QorUtilExport.h"

/// The XML file of a database's SQL patch scripts, held in memory: patches in version order,
/// each with its id, version, date, optional comment and owner identifier, and a CRC-32 of its
/// version and SQL. Nothing runs the SQL here; failures give false and a last-error text.
class QOR_UTIL_API Script {
public:
    /// An empty patch list for the database kind "none"; no file name.
    Script();
    /// An empty document that loads from and saves to `filename`; nothing is read yet.
    explicit Script(const char* filename);
    Script(Script&& other) noexcept;
    Script& operator=(Script&& other) noexcept;
    ~Script();

    void SetFilename(const char* filename);
    /// Reads the file; false with the parser's description (or "не указан файл"), and then the
    /// list in memory stays as it was.
    bool LoadXML();
    /// Writes the document to the file, one tab per level; the old file survives a failure. A
    /// document that never loaded is not written.
    bool Save();
    bool SaveAs(const char* filename);

    /// The database kind and the two flags of the list; empty and 0 when absent.
    std::string GetType() const;
    int IsSingle() const;
    int IsOnce() const;
    void SetType(const char* dbtype, int single, int once);

    /// Number of patches.
    int NoOfRecs() const;
    /// Version of the first and of the last patch; empty when there is none.
    std::string GetMinVer() const;
    std::string GetMaxVer() const;

    /// Appends a patch whose version must be above the last one; CR LF line ends of the SQL are
    /// stored as LF. Renumbers and re-checksums the list. Needs a loaded or new list.
    bool AddScript(const char* version, const char* sql, const char* comment, const char* guid);
    /// Removes the first patch of that version, if any; the others keep their ids.
    void DeleteRec(const char* version);
    /// Numbers the patches from 1 and recomputes every checksum; always true.
    bool Rebuild();
    /// True when ids run 1, 2, ..., versions rise and every checksum matches.
    bool Check();

    /// The list's database kind and the patch at a 0-based index.
    bool GetRecord(int index, CString& dbtype, CString& version, CString& date, CString& guid,
                   CString& comment, CString& sql);
    bool GetRecord(int index, CString& dbtype, CString& version, CString& date, CString& guid,
                   CString& comment, std::string& sql);
    /// SQL and comment of a version; a version not in the list is retried without its last
    /// number ("1.0.0.7" finds "1.0.0").
    bool GetSQLByVer(const char* version, std::string& sql, std::string& comment);
    /// The first patch version above `version`, among the patches of owner `guid` (may be null)
    /// and those without an owner, whichever is lower; false when there is none.
    bool HasVer(const char* version, const char* guid, std::string& next);

    std::string GetLastError() const;

private:
    pugi::xml_document _doc;
    int32_t _modified = 0;
    std::string _filename;
    std::string _lastError;
};
