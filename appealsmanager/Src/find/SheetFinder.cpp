/*
 * Resolves stored sheet references to files on this machine. The constructor maps or adopts the
 * projects folder and records the canonical forms of that folder and of each mount point as roots.
 * An absolute reference is split into a mount point and parts, then walked folder by folder with
 * lookups that ignore case. A relative one is looked up by name in an index that is built once per
 * folder by walking its tree, then filtered by its trailing folder names. Each result must lie
 * inside a root; this is checked once per index for plain files and once per file for links.
 */
#include "SheetFinder.h"

#include <unistd.h>

#include <algorithm>
#include <system_error>
#include <utility>

#include "PathOnDisk.h"

namespace AppealsManager {

namespace fs = std::filesystem;

namespace {

CString Lower(CString text) {
    text.MakeLower();
    return text;
}

/// The reference with '/' for '\'.
CString Slashed(CString text) {
    text.Replace('\\', '/');
    return text;
}

/// The parts of a path between slashes, "." and empty parts dropped; false for "..".
bool SplitParts(const CString& path, std::vector<CString>* parts) {
    // The loop runs while start is at most the length so that the part after the last slash is
    // also taken. For example, "a\\.\\b/" gives {"a", "b"}, and an empty path gives no parts.
    int start = 0;
    const CString slashed = Slashed(path);
    while (start <= slashed.GetLength()) {
        int end = slashed.Find('/', start);
        if (end < 0)
            end = slashed.GetLength();
        const CString part = slashed.Mid(start, end - start);
        if (part == "..")
            return false;
        if (!part.IsEmpty() && part != ".")
            parts->push_back(part);
        start = end + 1;
    }
    return true;
}

/// A name on disk as the index keys it: the system's text, lower case. Most names are plain
/// ASCII, which needs no conversion.
std::string Key(const std::string& name) {
    // ASCII names are lowered byte by byte; only names with other bytes go through the conversion
    // to the program's text and its lower-casing, so both kinds compare with lower-cased reference
    // names.
    const bool ascii = std::all_of(name.begin(), name.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii)
        return Lower(Platform::FromDiskPath(name)).str();
    std::string key = name;
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}

/// The entry of `folder` named `name` without regard to case (an exact match first).
std::optional<fs::path> ChildNoCase(const fs::path& folder, const CString& name) {
    std::error_code ec;
    // The exact name is tried first, so the folder is listed only when the case differs.
    const fs::path exact = folder / Platform::ToDiskPath(name.str());
    if (fs::exists(exact, ec))
        return exact;
    const std::string wanted = Lower(name).str();
    std::vector<fs::path> matches;
    // A listing error quietly ends the scan, keeping whatever matched so far.
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        if (Key(it->path().filename().string()) == wanted)
            matches.push_back(it->path());
    if (matches.empty())
        return std::nullopt;
    // When several entries differ only in case, the smallest path is taken, so every call makes
    // the same choice.
    return *std::min_element(matches.begin(), matches.end());
}

bool HasExtension(const CString& name) {
    // Any dot counts, so "scan.v2" is taken as already having an extension and gets none added.
    return name.Find('.') >= 0;
}

/// The names to try for `name`: itself when it has an extension, else it with each extension.
std::vector<CString> Candidates(const CString& name, const std::vector<CString>& extensions) {
    if (HasExtension(name))
        return {name};
    std::vector<CString> names;
    for (const CString& extension : extensions)
        names.push_back(name + extension);
    return names;
}

/// Whether `file` lies in `root` (both without links).
bool IsInside(const fs::path& file, const fs::path& root) {
    // Path elements are compared in pairs, so /data2/x is not inside /data. A root ending in a
    // separator has an empty last element, which ends the comparison; for example, root "/data/"
    // gives "/", "data", "", and "/data/x" matches on the first two.
    auto f = file.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++f) {
        if (r->empty() && std::next(r) == root.end())
            break;  // a trailing separator
        if (f == file.end() || *f != *r)
            return false;
    }
    return true;
}

/// A plain folder or file name: no separator, not "." or "..".
bool IsPlainName(const CString& name) {
    return name.FindOneOf("/\\") < 0 && name != "." && name != "..";
}

}  // namespace

const std::vector<CString>& SheetFinder::ImageExtensions() {
    // The order matters: candidates are tried in this order, and the first one that resolves wins.
    static const std::vector<CString> extensions{".tif", ".tiff", ".jpg", ".png"};
    return extensions;
}

const std::vector<CString>& SheetFinder::AudioExtensions() {
    static const std::vector<CString> extensions{".wav", ".mp3", ".ogg"};
    return extensions;
}

SheetFinder::SheetFinder(const CString& projectsFolder, std::vector<PathMapping> mappings)
    : m_mappings(std::move(mappings)) {
    // The projects folder is tried through the mappings first. Otherwise only a relative path or
    // one starting with a slash is used as it stands, so an unmapped drive path such as "S:\\x"
    // leaves m_projects empty and the finder not ready.
    if (!projectsFolder.IsEmpty()) {
        if (const auto mapped = Map(projectsFolder))
            m_projects = *mapped;
        else if (!IsAbsoluteReference(projectsFolder) || Slashed(projectsFolder).GetAt(0) == '/')
            m_projects = Platform::ToDiskPath(projectsFolder.str());
    }
    std::error_code ec;
    // Roots are stored canonical so that containment compares resolved paths; a root that does not
    // resolve is left out, and nothing below it passes Inside.
    if (!m_projects.empty())
        if (fs::path root = fs::canonical(m_projects, ec); !ec)
            m_roots.push_back(std::move(root));
    for (const PathMapping& mapping : m_mappings)
        if (fs::path root = fs::canonical(Platform::ToDiskPath(mapping.mountPoint.str()), ec); !ec)
            m_roots.push_back(std::move(root));
}

bool SheetFinder::IsReady() const {
    std::error_code ec;
    // Ready needs a folder the process can list and enter, not just one that exists.
    return !m_projects.empty() && fs::is_directory(m_projects, ec) &&
           ::access(m_projects.c_str(), R_OK | X_OK) == 0;
}

bool SheetFinder::IsAbsoluteReference(const CString& reference) {
    const CString slashed = Slashed(reference);
    if (slashed.Left(1) == "/")
        return true;
    // A drive reference is one ASCII letter followed by a colon, so "c:foo" also counts.
    return slashed.GetLength() >= 2 && slashed.GetAt(1) == ':' &&
           ((slashed.GetAt(0) >= 'A' && slashed.GetAt(0) <= 'Z') ||
            (slashed.GetAt(0) >= 'a' && slashed.GetAt(0) <= 'z'));
}

std::optional<SheetFinder::Mapped> SheetFinder::MapParts(const CString& reference) const {
    // Matching uses the lower-cased, slashed reference, but the parts are split from the original
    // reference so they keep their case.
    const CString slashed = Lower(Slashed(reference));
    for (const PathMapping& mapping : m_mappings) {
        CString prefix = Lower(Slashed(mapping.prefix));
        // Trailing slashes are removed from the prefix, so "S:/" and "S:" behave alike.
        prefix.TrimRight('/');
        if (prefix.IsEmpty() || slashed.Left(prefix.GetLength()) != prefix)
            continue;
        // A match must end at a folder boundary: prefix "s:/data" matches "S:\\Data\\x" but not
        // "s:/database".
        if (slashed.GetLength() > prefix.GetLength() && slashed.GetAt(prefix.GetLength()) != '/')
            continue;
        Mapped mapped{Platform::ToDiskPath(mapping.mountPoint.str()), {}};
        // The first matching mapping decides; a ".." in the rest refuses the reference rather than
        // trying later mappings.
        if (!SplitParts(reference.Mid(prefix.GetLength()), &mapped.parts))
            return std::nullopt;
        return mapped;
    }
    return std::nullopt;
}

std::optional<fs::path> SheetFinder::Map(const CString& reference) const {
    const auto mapped = MapParts(reference);
    if (!mapped)
        return std::nullopt;
    fs::path path = mapped->mountPoint;
    for (const CString& part : mapped->parts)
        path /= Platform::ToDiskPath(part.str());
    return path;
}

std::optional<fs::path> SheetFinder::TargetFolder(const CString& folder) const {
    std::vector<CString> parts;
    if (folder.IsEmpty() || !SplitParts(folder, &parts))
        return std::nullopt;
    const CString slashed = Slashed(folder);
    // Drive paths and "//" share paths are resolved only through the mapping table and give none
    // when unmapped; a single-slash rooted path or a relative path is taken as a local path.
    if (IsAbsoluteReference(folder) && (slashed.GetAt(0) != '/' || slashed.Left(2) == "//"))
        return Map(folder);
    return fs::path(Platform::ToDiskPath(folder.str()));
}

const SheetFinder::Index& SheetFinder::IndexOf(const fs::path& folder) {
    // Each folder is indexed at most once per finder; later calls reuse the stored index.
    auto found = m_indexes.find(folder);
    if (found != m_indexes.end())
        return found->second;
    Index& index = m_indexes[folder];
    std::error_code ec;
    // canonical runs before ec is tested, so a folder that does not resolve is marked not
    // confined.
    index.confined = Inside(fs::canonical(folder, ec)) && !ec;
    index.folders.push_back(folder);
    // This is a depth-first walk with a stack of positions in folders; each file stores its
    // folder's position instead of a full path.
    std::vector<size_t> pending{0};
    while (!pending.empty()) {
        const size_t current = pending.back();
        pending.pop_back();
        // A folder that cannot be listed is skipped, and ec is cleared after each folder so that
        // one error does not stop the whole walk.
        for (auto it = fs::directory_iterator(index.folders[current], ec);
             !ec && it != fs::directory_iterator(); it.increment(ec)) {
            std::error_code typeError;
            const bool link = it->is_symlink(typeError);
            // Folder links are not followed: a project cannot pull in another tree by a link.
            if (it->is_directory(typeError)) {
                if (!link) {
                    index.folders.push_back(it->path());
                    pending.push_back(index.folders.size() - 1);
                }
                continue;
            }
            // Every link that does not point to a folder is kept and marked, so its target is
            // checked only if it is picked.
            if (!link && !it->is_regular_file(typeError))
                continue;
            std::string name = it->path().filename().string();
            std::string key = Key(name);
            // A multimap is used because the same lower-case name can occur in several folders.
            index.files.emplace(std::move(key), Index::File{current, std::move(name), link});
        }
        ec.clear();
    }
    return index;
}

bool SheetFinder::Inside(const fs::path& real) const {
    for (const fs::path& root : m_roots)
        if (IsInside(real, root))
            return true;
    return false;
}

bool SheetFinder::Confined(const fs::path& file) const {
    std::error_code ec;
    const fs::path real = fs::canonical(file, ec);
    return !ec && fs::is_regular_file(real, ec) && Inside(real);
}

std::optional<fs::path> SheetFinder::FindBelow(const CString& project,
                                               const std::vector<CString>& folders,
                                               const std::vector<CString>& names) {
    // A project must be a single plain name, so it cannot lead outside the projects folder.
    if (!IsReady() || (!project.IsEmpty() && !IsPlainName(project)))
        return std::nullopt;
    fs::path folder = m_projects;
    if (!project.IsEmpty()) {
        // Project lookups are cached by lower-case name, misses included, so a missing project
        // costs one folder scan per finder.
        auto known = m_projectFolders.find(Lower(project).str());
        if (known == m_projectFolders.end())
            known = m_projectFolders.emplace(Lower(project).str(), ChildNoCase(m_projects, project))
                        .first;
        if (!known->second)
            return std::nullopt;
        folder = *known->second;
    }
    const Index& index = IndexOf(folder);
    for (const CString& name : names) {
        std::vector<std::pair<fs::path, bool>> files;
        // Candidate names are tried in order, and the first name with a fitting, contained file
        // wins.
        const auto [first, last] = index.files.equal_range(Lower(name).str());
        for (auto it = first; it != last; ++it)
            files.emplace_back(index.folders[it->second.folder] / it->second.name, it->second.link);
        // Sorting by path makes the choice among files with the same name independent of hash
        // order.
        std::sort(files.begin(), files.end());
        for (const auto& [file, link] : files) {
            // The folders the reference names must be the file's last folders.
            fs::path parent = file.parent_path();
            bool fits = true;
            // Folders are compared from the innermost outward: "a/b/x.tif" needs the file's parent
            // to be named b and its grandparent a, in any case.
            for (auto it = folders.rbegin(); fits && it != folders.rend(); ++it) {
                fits = Key(parent.filename().string()) == Lower(*it).str();
                parent = parent.parent_path();
            }
            // A file that is no link lies where the walk found it, inside the folder.
            if (fits && (link ? Confined(file) : index.confined))
                return file;
        }
    }
    return std::nullopt;
}

std::optional<fs::path> SheetFinder::FindImage(const CString& reference, const CString& project) {
    if (IsAbsoluteReference(reference)) {
        const auto mapped = MapParts(reference);
        if (!mapped || mapped->parts.empty())
            return std::nullopt;
        // The stored path may differ in case from the files: walk it folder by folder.
        fs::path folder = mapped->mountPoint;
        for (size_t i = 0; i + 1 < mapped->parts.size(); ++i) {
            const auto next = ChildNoCase(folder, mapped->parts[i]);
            if (!next)
                return std::nullopt;
            folder = *next;
        }
        // Extensions are tried only on the last part, and every result, link or not, must pass
        // Confined.
        for (const CString& name : Candidates(mapped->parts.back(), ImageExtensions()))
            if (const auto file = ChildNoCase(folder, name); file && Confined(*file))
                return file;
        return std::nullopt;
    }
    std::vector<CString> parts;
    // A relative reference that contains ".." or has no parts finds nothing.
    if (!SplitParts(reference, &parts) || parts.empty())
        return std::nullopt;
    const std::vector<CString> names = Candidates(parts.back(), ImageExtensions());
    parts.pop_back();
    return FindBelow(project, parts, names);
}

std::optional<fs::path> SheetFinder::FindAudio(const CString& name, const CString& project) {
    // An audio name must be a single plain name; any folder part refuses it.
    if (name.IsEmpty() || !IsPlainName(name))
        return std::nullopt;
    return FindBelow(project, {}, Candidates(name, AudioExtensions()));
}

}  // namespace AppealsManager
