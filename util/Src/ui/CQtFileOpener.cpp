/*
 * Stands in for the shell's "open" action on a local file, handing it to QDesktopServices and
 * returning shell-style codes: 33 when the file is handed on, and an error code otherwise. Before
 * the desktop service is asked, the file must exist and be a regular, non-executable, readable
 * file.
 */
#include "CQtFileOpener.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>
#include <cerrno>

#include "DiskPath.h"

namespace QorUtilLibrary {

namespace {

// Launch result codes as the shell gives them.
constexpr int kLaunched = 33, kFileNotFound = 2, kPathNotFound = 3, kAccessDenied = 5,
              kNoAssociation = 31;

}  // namespace

int CQtFileOpener::ShellOpen(const CString& verb, const CString& path) {
    // Only the "open" action, in any case, is supported.
    if (verb.CompareNoCase("open") != 0)
        return kNoAssociation;
    if (path.IsEmpty())
        return kFileNotFound;
    const std::filesystem::path disk = QorUtil::Internal::DiskPath(path);
    struct stat info {};
    if (::stat(disk.c_str(), &info) != 0) {
        if (errno == EACCES)
            return kAccessDenied;
        std::error_code ignored;
        const std::filesystem::path folder =
            disk.has_parent_path() ? disk.parent_path() : std::filesystem::path(".");
        // A missing file in an existing folder gives file-not-found; a missing folder gives
        // path-not-found.
        return std::filesystem::is_directory(folder, ignored) ? kFileNotFound : kPathNotFound;
    }
    // Directories, files with any execute bit set, and files the process cannot read are refused
    // as access denied.
    if (!S_ISREG(info.st_mode) || (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0 ||
        ::access(disk.c_str(), R_OK) != 0)
        return kAccessDenied;
    // Opening through the desktop service needs a GUI application.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return kNoAssociation;
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(std::filesystem::absolute(disk)));
    return QDesktopServices::openUrl(url) ? kLaunched : kNoAssociation;
}

}  // namespace QorUtilLibrary
