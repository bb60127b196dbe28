/*
 * A folder picker built on Qt's own (non-native) file dialog, whose path box always shows the
 * folder being looked at and whose confirm step turns the box text into one folder path. The
 * constructor starts in the given folder or, when that is empty, in the last path read from the
 * profile. accept resolves the box text, takes a file's folder when a file is picked, and offers
 * to create a missing folder. Every choice goes through SetSelectedPath, which also updates the
 * shared static last path and the profile entry.
 */
#include "CSelectFolderDialog.h"
#include "QtText.h"

#include <QLineEdit>
#include <algorithm>
#include <filesystem>

#include "CodePage.h"
#include "DIRFN.h"
#include "DiskPath.h"
#include "Notifier.h"
#include "Profile.h"

unsigned int CSelectFolderDialog::m_nPathEditID = 102;
// Shared by every instance: each constructor reloads it from the profile, and each SetSelectedPath
// overwrites it.
CString CSelectFolderDialog::m_sLastPath;

namespace {

using QorUtil::Internal::FromQt;
using QorUtil::Internal::ToQt;

const char kSection[] = "LastPath";
const char kEntry[] = "LastPath";

// True only for a non-empty path ending in a backslash or slash; accept uses it so that "C:\tmp"
// is stored as "C:\tmp\".
bool FolderEndsWithSlash(const CString& path) {
    return !path.IsEmpty() &&
           (path[path.GetLength() - 1] == '\\' || path[path.GetLength() - 1] == '/');
}

}  // namespace

CSelectFolderDialog::CSelectFolderDialog(CString initialFolder, CString filter, int showFiles,
                                         unsigned long flags, QWidget* parent)
    : QFileDialog(parent), m_sTitle("Выбор директории"), m_sInitialFolder(initialFolder) {
    // Our own widgets, so the confirm button and the path box behave the same everywhere.
    setOption(QFileDialog::DontUseNativeDialog, true);
    (void)flags;  // the system dialog's style bits have no meaning here
    if (showFiles) {
        setFileMode(QFileDialog::AnyFile);
        // A non-zero showFiles lists files under the filter, and an empty filter lists every file
        // ("*").
        setNameFilter(filter.IsEmpty() ? QStringLiteral("*") : ToQt(filter));
    } else {
        setFileMode(QFileDialog::Directory);
        setOption(QFileDialog::ShowDirsOnly, true);
    }
    m_sLastPath = CString(Profile::GetProfileString(kSection, kEntry));
    if (m_sInitialFolder.IsEmpty())
        m_sInitialFolder = m_sLastPath;
    if (!m_sInitialFolder.IsEmpty())
        setDirectory(
            QString::fromStdString(QorUtil::Internal::DiskPath(m_sInitialFolder).string()));
    // Runs after m_sInitialFolder is settled, so the path box starts with the same folder the
    // dialog opened in.
    OnInitDialog();
    // Every folder the user enters replaces whatever was typed in the box with that folder's
    // absolute path.
    connect(this, &QFileDialog::directoryEntered, this, [this] { OnFolderChange(); });
}

CSelectFolderDialog::~CSelectFolderDialog() = default;

int CSelectFolderDialog::OnInitDialog() {
    setWindowTitle(ToQt(m_sTitle));
    setLabelText(QFileDialog::Accept, QStringLiteral(u"Выбрать"));
    setLabelText(QFileDialog::FileName, QStringLiteral(u"Текущая директория:"));
    // Hides the file-type widgets found by Qt's internal object names; when a name is not found,
    // nothing is hidden.
    for (const char* name : {"fileTypeCombo", "fileTypeLabel"})
        if (QWidget* w = findChild<QWidget*>(QLatin1String(name)))
            w->hide();
    if (auto* box = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        box->setText(ToQt(m_sInitialFolder));
    return 1;
}

CString CSelectFolderDialog::PathBoxText() const {
    if (auto* box = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        return FromQt(box->text());
    return CString();
}

void CSelectFolderDialog::OnFolderChange() {
    if (auto* box = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        box->setText(directory().absolutePath());
}

// Takes the folder part of the box text, keeping its trailing separator: "C:\data\a.txt" gives a
// slash index of 7 and "C:\data\". A text with no separator gives -1 and an empty path.
int CSelectFolderDialog::OnFileNameOK() {
    if (m_sSelectedPath.IsEmpty()) {
        CString chosen = PathBoxText();
        // The later of the two separator kinds wins, so mixed separators still give the last one.
        int slash = std::max(chosen.ReverseFind('\\'), chosen.ReverseFind('/'));
        m_sSelectedPath = chosen.Left(slash + 1);
    }
    // Always 0; callers look at m_sSelectedPath instead.
    return 0;
}

void CSelectFolderDialog::accept() {
    CString path = PathBoxText();
    const CString shown = FromQt(directory().absolutePath());
    if (path.IsEmpty())
        path = shown;
    else if (path[0] != '/' && path[0] != '\\')
        path = DIRFN::IOSlash(shown, 1) + path;  // typed relative to the folder shown
    // A file picked while files are listed: its folder is the choice.
    std::error_code ec;
    // The error_code form turns a failed check into "not a file" instead of an exception.
    if (std::filesystem::is_regular_file(QorUtil::Internal::DiskPath(path), ec)) {
        // Fills m_sSelectedPath only while it is empty, so a path left by an earlier accept is the
        // one reused here.
        OnFileNameOK();
        // An empty result keeps the dialog open.
        if (!m_sSelectedPath.IsEmpty()) {
            SetSelectedPath(m_sSelectedPath);
            QDialog::done(QDialog::Accepted);
        }
        return;
    }
    // The separator is added before the checks, so the stored folder always ends in one.
    if (!FolderEndsWithSlash(path))
        path += '\\';
    const CString question =
        "Директория по указанному пути '" + path + "' не существует.\nСоздать директорию?";
    // Answering No, or a failed creation, returns with the dialog still open.
    if (!DIRFN::IsDirectoryExist(path)) {
        if (AfxMessageBox(question, MB_ICONQUESTION | MB_YESNO) != IDYES)
            return;
        if (!DIRFN::CreateDirectoryA(path, nullptr)) {
            AfxMessageBox("Ошибка создания директории '" + path + "'.", MB_ICONERROR);
            return;
        }
    }
    // Checked again after a creation, so the dialog only closes as accepted on a folder that
    // exists.
    if (DIRFN::IsDirectoryExist(path)) {
        SetSelectedPath(path);
        QDialog::done(QDialog::Accepted);
        return;
    }
    AfxMessageBox(question, MB_ICONQUESTION | MB_YESNO);
}

CString CSelectFolderDialog::GetSelectedPath() const {
    return m_sSelectedPath;
}

void CSelectFolderDialog::SetSelectedPath(CString path) {
    m_sSelectedPath = path;
    m_sLastPath = path;
    Profile::WriteProfileString(kSection, kEntry, path);
}

// The new title also takes effect at once, not only at the next OnInitDialog.
void CSelectFolderDialog::SetTitle(CString title) {
    m_sTitle = title;
    setWindowTitle(ToQt(m_sTitle));
}
