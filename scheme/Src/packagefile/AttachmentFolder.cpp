/*
 * Stores attachment files under one private folder created on first use. CreateAttachment checks
 * the name with IsBareFileName before anything is created, makes the folder through Make, puts a
 * repeated name into a numbered sub-folder and opens the new file for writing.
 */
#include "AttachmentFolder.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "CFile.h"
#include "CFileException.h"
#include "PathOnDisk.h"

namespace QorDat::Internal {

namespace fs = std::filesystem;

bool AttachmentFolder::Make(CString* error) {
    // A non-empty path means the folder already exists, so later calls reuse it.
    if (!m_folder.Path().IsEmpty())
        return true;
    CString reason;
    if (!m_folder.Make("qor-package", reason)) {
        if (error)
            error->Format("Не удалось создать временную папку для вложенных файлов: %s.",
                          reason.GetString());
        return false;
    }
    return true;
}

bool AttachmentFolder::CreateAttachment(const CString& name, CFile& file, CString& path,
                                        CString* error) {
    if (!IsBareFileName(name)) {
        if (error)
            error->Format("Недопустимое имя вложенного файла '%s'.", name.GetString());
        return false;
    }
    if (!Make(error))
        return false;
    CString folder = m_folder.Path();
    std::error_code ec;
    // An error while checking existence counts as a clash, so the file goes to a fresh sub-folder
    // instead.
    if (fs::exists(Platform::ToDiskPath((folder + "/" + name).str()), ec) || ec) {
        // Another form carried a file of this name: it keeps its own.
        folder.AppendFormat("/%u", ++m_subFolders);
        if (!fs::create_directory(Platform::ToDiskPath(folder.str()), ec) || ec) {
            if (error)
                error->Format("Не удалось создать папку '%s'.", folder.GetString());
            return false;
        }
        // Gives the sub-folder owner-only access, replacing any other permission bits.
        fs::permissions(Platform::ToDiskPath(folder.str()), fs::perms::owner_all,
                        fs::perm_options::replace, ec);
    }
    path = folder + "/" + name;
    CFileException failure;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, &failure)) {
        if (error) {
            char text[512];
            failure.GetErrorMessage(text, sizeof text);
            *error = text;
        }
        return false;
    }
    return true;
}

bool IsBareFileName(const CString& name) {
    // Both separator styles are refused, so the name stays bare however the path is joined.
    if (name.IsEmpty() || name == "." || name == "..")
        return false;
    for (char ch : name.str())
        if (ch == '/' || ch == '\\' || ch == '\0')
            return false;
    return true;
}

}  // namespace QorDat::Internal
