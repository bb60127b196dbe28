#pragma once

// Finds the files of sheet items. References come from stored records, so they are outside
// input: a relative name is looked up below the projects folder, an absolute one only through
// the mapping table, ".." is refused, and whatever is found must lie inside the projects folder
// or a mapped mount point once links are resolved. Names compare without case, as they did on
// the Windows shares the records were written on.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "CString.h"
#include "ManagerSettings.h"
#include "QorAppealsManagerExport.h"

namespace AppealsManager {

class QOR_APPEALS_MANAGER_API SheetFinder {
public:
    /// Extensions tried, in order, for an image reference without one.
    static const std::vector<CString>& ImageExtensions();
    /// Extensions of audio recordings, in the order tried.
    static const std::vector<CString>& AudioExtensions();

    SheetFinder(const CString& projectsFolder, std::vector<PathMapping> mappings);

    /// The projects folder on disk (after mapping); empty when none was given.
    const std::filesystem::path& ProjectsFolder() const { return m_projects; }
    /// Whether the projects folder can be read.
    bool IsReady() const;

    /// The image file of `reference` (a stored file name or path) in `project`; none when it
    /// is missing or refused.
    std::optional<std::filesystem::path> FindImage(const CString& reference,
                                                   const CString& project);
    /// The recording named `name` (without extension) in `project`.
    std::optional<std::filesystem::path> FindAudio(const CString& name, const CString& project);

    /// A Windows drive or share reference or a rooted path, which only the mapping table turns
    /// into a file of this machine.
    static bool IsAbsoluteReference(const CString& reference);
    /// The mount point and the rest of an absolute reference by the first mapping whose prefix it
    /// starts with (without case, at a folder boundary); none when no mapping applies.
    std::optional<std::filesystem::path> Map(const CString& reference) const;
    /// The folder an item is saved into on this machine: a Windows drive or share path only
    /// through the mapping table; none for a path with "..".
    std::optional<std::filesystem::path> TargetFolder(const CString& folder) const;

private:
    struct Mapped {
        std::filesystem::path mountPoint;
        std::vector<CString> parts;
    };
    std::optional<Mapped> MapParts(const CString& reference) const;
    /// The files below a folder by their lower-case names, read once per finder.
    struct Index {
        /// Whether the folder lies inside a root; then so does every file in it that is no link.
        bool confined = false;
        std::vector<std::filesystem::path> folders;
        struct File {
            size_t folder;
            std::string name;
            bool link;
        };
        /// Lower-case name -> where the file is and its name on disk.
        std::unordered_multimap<std::string, File> files;
    };

    const Index& IndexOf(const std::filesystem::path& folder);
    std::optional<std::filesystem::path> FindBelow(const CString& project,
                                                   const std::vector<CString>& folders,
                                                   const std::vector<CString>& names);
    bool Confined(const std::filesystem::path& file) const;
    bool Inside(const std::filesystem::path& real) const;

    std::filesystem::path m_projects;
    std::vector<PathMapping> m_mappings;
    /// The projects folder and the mount points without links, where found files must lie.
    std::vector<std::filesystem::path> m_roots;
    std::map<std::filesystem::path, Index> m_indexes;
    /// Project folders found, by lower-case name.
    std::map<std::string, std::optional<std::filesystem::path>> m_projectFolders;
};

}  // namespace AppealsManager
