/*
 * Keeps a list of database patches as an XML document with a Scripts root. The root holds one
 * Script element per patch, each carrying an id, a version, a date, an optional comment and guid,
 * a crc and the SQL as CDATA. Patches must stand in strictly increasing version order with ids 1,
 * 2, 3 and so on; AddScript keeps that order and Check verifies it. LoadXML replaces the document
 * only on a good parse, edits work in memory, and Save writes the whole tree back. Failures leave
 * a message for GetLastError.
 */
#include "Script.h"

#include <ctime>
#include <sstream>
#include <utility>

#include "CSimpleCRC.h"
#include "DBVersion.h"
#include "SafeSave.h"
#include "UtilSystemInternal.h"

namespace {

// The default constructor starts from this empty list with no database type, so a new list can be
// filled and then saved under a name.
const char kDefaultDocument[] =
    "<?xml version=\"1.0\" encoding=\"WINDOWS-1251\"?><Scripts dbtype='none'/>";
// The parser drops the declaration, so every save writes it back: the texts stay 1251 bytes and
// a reader must be told so.
const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"WINDOWS-1251\"?>\n";

std::string Text(const char* text) {
    return text ? std::string(text) : std::string();
}

// CRC-32 of the version text followed by the SQL text, as the `crc` attribute stores it.
unsigned int PatchCrc(const std::string& version, const std::string& sql) {
    const std::string bytes = version + sql;
    return CSimpleCRC::GetCrc32(bytes.data(), static_cast<unsigned>(bytes.size()));
}

// The SQL of a patch. A CDATA section cannot hold "]]>", so the writer splits such SQL into
// sections that follow each other; they are read back as one text.
std::string PatchSql(pugi::xml_node patch) {
    std::string sql;
    for (pugi::xml_node part = patch.first_child(); part; part = part.next_sibling()) {
        // Reading stops at the first child that is neither CDATA nor plain text.
        if (part.type() != pugi::node_cdata && part.type() != pugi::node_pcdata)
            break;
        sql += part.value();
    }
    return sql;
}

// XML readers turn CR LF and a lone CR into LF, so the SQL is stored as a reader will see it.
std::string NormaliseLineEnds(const std::string& sql) {
    std::string out;
    out.reserve(sql.size());
    // CR LF and a lone CR each become a single LF, so the stored checksum matches what Check
    // recomputes after a reload.
    for (size_t i = 0; i < sql.size(); ++i) {
        if (sql[i] == '\r') {
            out += '\n';
            if (i + 1 < sql.size() && sql[i + 1] == '\n')
                ++i;
        } else {
            out += sql[i];
        }
    }
    return out;
}

std::string LocalTimeText() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y.%m.%d %H:%M:%S", &local);
    return text;
}

// Overwrites an existing attribute instead of adding a second one with the same name.
void SetAttribute(pugi::xml_node node, const char* name, const char* value) {
    pugi::xml_attribute attr = node.attribute(name);
    if (!attr)
        attr = node.append_attribute(name);
    attr.set_value(value);
}

pugi::xml_node LastPatch(pugi::xml_node root) {
    pugi::xml_node last;
    for (pugi::xml_node patch : root.children("Script"))
        last = patch;
    return last;
}

// Caller texts are compared here, never put into an XPath expression.
pugi::xml_node FindVersion(pugi::xml_node root, const std::string& version) {
    for (pugi::xml_node patch : root.children("Script"))
        if (version == patch.attribute("version").value())
            return patch;
    return pugi::xml_node();
}

}  // namespace

Script::Script() {
    _doc.load_string(kDefaultDocument);
}

// The document stays empty until LoadXML succeeds, and Save refuses to write it until then.
Script::Script(const char* filename) : _filename(Text(filename)) {}

Script::Script(Script&& other) noexcept = default;
Script& Script::operator=(Script&& other) noexcept = default;
Script::~Script() = default;

void Script::SetFilename(const char* filename) {
    _filename = Text(filename);
}

bool Script::LoadXML() {
    if (_filename.empty()) {
        _lastError = "не указан файл";
        return false;
    }
    // A failed parse leaves a partial tree; it must never replace the list, or a later save
    // would write it over the file.
    pugi::xml_document loaded;
    pugi::xml_parse_result result =
        loaded.load_file(QorUtil::Internal::SystemDiskPath(_filename).c_str(), pugi::parse_default,
                         pugi::encoding_auto);
    // On failure the list in memory is kept, and the parser's description is left for
    // GetLastError.
    if (!result) {
        _lastError = result.description();
        return false;
    }
    _doc = std::move(loaded);
    return true;
}

bool Script::Save() {
    // A document without a root is a file that never loaded: writing it would empty the file.
    if (_filename.empty() || !_doc.document_element())
        return false;
    std::ostringstream out;
    out << kDeclaration;
    // The declaration was written by hand above, so the library's own is suppressed to avoid
    // writing two.
    _doc.save(out, "\t", pugi::format_default | pugi::format_no_declaration, pugi::encoding_auto);
    return Platform::SaveFileAtomically(CString(_filename), out.str(), nullptr) != FALSE;
}

bool Script::SaveAs(const char* filename) {
    SetFilename(filename);
    return Save();
}

std::string Script::GetType() const {
    return _doc.child("Scripts").attribute("dbtype").value();
}

// A missing root or attribute reads as 0.
int Script::IsSingle() const {
    return _doc.child("Scripts").attribute("single").as_int();
}

int Script::IsOnce() const {
    return _doc.child("Scripts").attribute("apply_once").as_int();
}

void Script::SetType(const char* dbtype, int single, int once) {
    pugi::xml_node root = _doc.child("Scripts");
    if (!root)
        return;
    SetAttribute(root, "dbtype", Text(dbtype).c_str());
    SetAttribute(root, "single", std::to_string(single).c_str());
    SetAttribute(root, "apply_once", std::to_string(once).c_str());
    _modified = 1;
}

int Script::NoOfRecs() const {
    int count = 0;
    for (pugi::xml_node patch = _doc.child("Scripts").child("Script"); patch;
         patch = patch.next_sibling("Script"))
        ++count;
    return count;
}

// Returns the first and last patches in file order. With versions increasing, these are the lowest
// and the highest, and an empty list gives empty strings.
std::string Script::GetMinVer() const {
    return _doc.child("Scripts").child("Script").attribute("version").value();
}

std::string Script::GetMaxVer() const {
    return LastPatch(_doc.child("Scripts")).attribute("version").value();
}

bool Script::AddScript(const char* version, const char* sql, const char* comment,
                       const char* guid) {
    pugi::xml_node root = _doc.child("Scripts");
    if (!root) {
        _lastError = "отсутствует элемент Scripts";
        return false;
    }
    const std::string versionText = Text(version);
    pugi::xml_node last = LastPatch(root);
    // The new version must be strictly above the last patch's: after 1.4, adding 1.4 or 1.3 fails.
    // An empty list accepts any version.
    if (last && !(DBVersion(last.attribute("version").value()) < DBVersion(versionText.c_str()))) {
        _lastError = "неправильный номер версии";
        return false;
    }

    // This id is provisional; Rebuild below renumbers every patch anyway.
    const int id = NoOfRecs() + 1;
    pugi::xml_node patch = root.append_child("Script");
    patch.append_attribute("id").set_value(id);
    patch.append_attribute("version").set_value(versionText.c_str());
    if (comment && *comment)
        patch.append_attribute("comment").set_value(comment);
    if (guid && *guid)
        patch.append_attribute("guid").set_value(guid);
    patch.append_attribute("date").set_value(LocalTimeText().c_str());
    const std::string body = NormaliseLineEnds(Text(sql));
    // The checksum is taken over the normalised body, the same text that is written as CDATA.
    patch.append_attribute("crc").set_value(PatchCrc(versionText, body));
    patch.append_child(pugi::node_cdata).set_value(body.c_str());
    _modified = 1;
    // Renumbers the ids and recomputes every crc, so gaps or stale checksums anywhere in the list
    // are overwritten as well.
    Rebuild();
    return true;
}

// Removes the first patch with exactly this version. Nothing is renumbered here, so Check reports
// the id gap until Rebuild runs.
void Script::DeleteRec(const char* version) {
    pugi::xml_node root = _doc.child("Scripts");
    pugi::xml_node patch = FindVersion(root, Text(version));
    if (patch)
        root.remove_child(patch);
}

// Numbers the patches 1, 2, 3 in file order and stores a fresh crc for each, built from its
// current version and SQL. Always returns true.
bool Script::Rebuild() {
    unsigned int id = 0;
    for (pugi::xml_node patch : _doc.child("Scripts").children("Script")) {
        ++id;
        SetAttribute(patch, "id", std::to_string(id).c_str());
        const unsigned int crc = PatchCrc(patch.attribute("version").value(), PatchSql(patch));
        SetAttribute(patch, "crc", std::to_string(crc).c_str());
    }
    return true;
}

// Walks the patches in order and stops at the first problem, leaving its description for
// GetLastError. Ids must run 1, 2, 3, versions must strictly increase, and each crc must match the
// patch's version and SQL.
bool Script::Check() {
    int previousId = 0;
    std::string previousVersion;
    for (pugi::xml_node patch : _doc.child("Scripts").children("Script")) {
        pugi::xml_attribute id = patch.attribute("id");
        if (!id) {
            _lastError = "отсутствует атрибут id";
            return false;
        }
        // previousId starts at 0, so the first patch must have id 1.
        if (id.as_int() != previousId + 1) {
            _lastError = "нарушен порядок следования патчей по id " + std::to_string(id.as_int()) +
                         " - " + std::to_string(previousId);
            return false;
        }
        pugi::xml_attribute version = patch.attribute("version");
        if (!version) {
            _lastError = "отсутствует атрибут version";
            return false;
        }
        const std::string versionText = version.value();
        if (!previousVersion.empty() &&
            !(DBVersion(previousVersion.c_str()) < DBVersion(versionText.c_str()))) {
            _lastError = "нарушен порядок следования патчей по номеру версии " + previousVersion +
                         " - " + versionText;
            return false;
        }
        pugi::xml_attribute crc = patch.attribute("crc");
        if (!crc) {
            _lastError = "отсутствует атрибут crc для" + versionText;
            return false;
        }
        // The same checksum that AddScript and Rebuild store.
        if (PatchCrc(versionText, PatchSql(patch)) != crc.as_uint()) {
            _lastError = "Не совпадает контрольная сумма для " + versionText;
            return false;
        }
        previousId = id.as_int();
        previousVersion = versionText;
    }
    return true;
}

bool Script::GetRecord(int index, CString& dbtype, CString& version, CString& date, CString& guid,
                       CString& comment, std::string& sql) {
    pugi::xml_node root = _doc.child("Scripts");
    pugi::xml_node patch;
    // A negative index, or one past the last patch, finds nothing: with three patches, indexes 0
    // to 2 work and 3 fails.
    if (index >= 0) {
        int i = 0;
        for (patch = root.child("Script"); patch && i < index; patch = patch.next_sibling("Script"))
            ++i;
    }
    if (!patch) {
        _lastError = "неправильный номер записи";
        return false;
    }
    // The database type comes from the root and the rest from the patch; absent attributes read as
    // empty.
    dbtype = root.attribute("dbtype").value();
    version = patch.attribute("version").value();
    date = patch.attribute("date").value();
    guid = patch.attribute("guid").value();
    comment = patch.attribute("comment").value();
    sql = PatchSql(patch);
    return true;
}

bool Script::GetRecord(int index, CString& dbtype, CString& version, CString& date, CString& guid,
                       CString& comment, CString& sql) {
    std::string text;
    if (!GetRecord(index, dbtype, version, date, guid, comment, text))
        return false;
    sql = std::move(text);
    return true;
}

// An exact match is tried first. Failing that, the last dotted part is dropped, so 3.2.1 finds a
// patch stored as 3.2.
bool Script::GetSQLByVer(const char* version, std::string& sql, std::string& comment) {
    pugi::xml_node root = _doc.child("Scripts");
    const std::string wanted = Text(version);
    pugi::xml_node patch = FindVersion(root, wanted);
    if (!patch) {
        const size_t dot = wanted.rfind('.');
        // A version with no dot is simply looked up a second time.
        patch = FindVersion(root, dot == std::string::npos ? wanted : wanted.substr(0, dot));
    }
    if (!patch) {
        _lastError = "неправильный номер версии " + wanted;
        return false;
    }
    sql = PatchSql(patch);
    comment = patch.attribute("comment").value();
    return true;
}

// Finds the next patch above the given version that applies to the caller. It takes the first
// shared patch (one without a guid) above that version and, when a guid is given, the first patch
// with that guid above it. The lower of the two goes into next. For example, with given 1.5,
// shared 1.0 and 2.0, and owned 1.7, next is 1.7. Patches with another guid are never chosen.
bool Script::HasVer(const char* version, const char* guid, std::string& next) {
    const DBVersion given(version);
    pugi::xml_node root = _doc.child("Scripts");
    DBVersion owned;
    DBVersion common;
    const bool haveOwner = guid && *guid;
    for (pugi::xml_node patch : root.children("Script")) {
        pugi::xml_attribute owner = patch.attribute("guid");
        const DBVersion v(patch.attribute("version").value());
        if (!owner) {
            // Only the first hit in file order is kept, which is the lowest one when the list is
            // in version order.
            if (common.empty() && given < v)
                common = v;
        } else if (haveOwner && owned.empty() && std::string(owner.value()) == guid && given < v) {
            owned = v;
        }
    }
    // A zero version stands for no candidate.
    DBVersion chosen;
    if (!owned.empty() && !common.empty())
        chosen = owned < common ? owned : common;
    else
        chosen = owned.empty() ? common : owned;
    if (chosen.empty())
        return false;
    next = static_cast<std::string>(chosen);
    return true;
}

std::string Script::GetLastError() const {
    return _lastError;
}
