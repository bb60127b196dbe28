/*
 * Asks the process's file chooser for an open or save path and keeps asking until `OnFileNameOK`
 * accepts the name, so a refusal box always comes before the chooser reopens. The start folder is
 * the document's own folder, else the last folder kept in the profile, else `HOME`. An accepted
 * path writes its folder back to the profile. The base check lets an "ESSAY_" zip through and
 * otherwise hands the upper-cased title to the scheme. The save-as variant instead checks the
 * title as typed, then its length, then a digit test-type code at position 6, then that type's
 * package pattern.
 */
#include "CFileDlg.h"

#include <cstdlib>
#include <filesystem>

#include "CPackageMacros.h"
#include "CScheme.h"
#include "CTestType.h"
#include "CTestTypeArray.h"
#include "Notifier.h"
#include "PathOnDisk.h"
#include "Profile.h"

namespace {

// A title must be longer than this, so at least 9 characters, which keeps `title[6]` in range
// below.
constexpr int ShortestPackageTitle = 8;

// Cuts at the later of either separator: "/a/b.b2p" gives "/a", "/x" gives "/" (slash at 0), and
// "b.b2p" gives an empty string.
CString FolderOf(const CString& path) {
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    return slash > 0 ? path.Left(slash) : slash == 0 ? CString("/") : CString();
}

bool IsFolder(const CString& folder) {
    // The error_code overload keeps `is_directory` from throwing on a bad or unreadable path, so
    // such a path counts as no folder.
    std::error_code error;
    return !folder.IsEmpty() &&
           std::filesystem::is_directory(Platform::ToDiskPath(folder.str()), error);
}

// Without either, the user's home folder: the working folder is wherever the station was started
// from (a source checkout, a desktop launcher's folder), never where packages are kept.
CString StartFolder(const CString& documentPath) {
    // The document's folder wins over the profile's, so a package opened elsewhere starts the next
    // dialog beside it.
    const CString own = FolderOf(documentPath);
    if (IsFolder(own))
        return own;
    const CString last =
        Profile::GetProfileString(CFileDlg::FolderSection, CFileDlg::FolderEntry, "");
    if (IsFolder(last))
        return last;
    // With `HOME` unset the folder stays empty and the chooser gets no start folder.
    const char* home = std::getenv("HOME");
    const CString homeFolder = home ? Platform::FromDiskPath(home) : CString();
    return IsFolder(homeFolder) ? homeFolder : CString();
}

// Returns false so a check can refuse in one statement: `return ShowRefusal(...)`.
bool ShowRefusal(const CString& error) {
    AfxMessageBox(error, MB_OK | MB_ICONSTOP);
    return false;
}

}  // namespace

CFileDlg::CFileDlg(const SCHEME::CScheme& scheme, BOOL openFileDialog,
                   const CString& defaultExtension, const CString& fileName, DWORD flags,
                   const CString& filter)
    : m_scheme(scheme), m_bOpenFileDialog(openFileDialog), m_nFlags(flags) {
    m_choice.fileName = fileName;
    m_choice.filter = filter;
    m_choice.defaultExtension = defaultExtension;
}

CFileDlg::~CFileDlg() = default;

int CFileDlg::DoModal() {
    QorUtilLibrary::IFileChooser& chooser = QorUtilLibrary::GetFileChooser();
    // Set once; later rounds of the loop reuse `m_choice` with only the file name changed.
    m_choice.folder = StartFolder(m_strDocumentPath);
    for (;;) {
        const CString path =
            m_bOpenFileDialog ? chooser.OpenFile(m_choice) : chooser.SaveFile(m_choice);
        // An empty path is how the chooser reports cancel.
        if (path.IsEmpty())
            return IDCANCEL;
        // A refused name keeps the dialog open on what was typed.
        m_choice.fileName = path;
        if (OnFileNameOK(path)) {
            m_strPathName = path;
            // A bare name with no separator has no folder, and the profile keeps its old entry.
            if (const CString folder = FolderOf(path); !folder.IsEmpty())
                Profile::WriteProfileString(FolderSection, FolderEntry, folder);
            return IDOK;
        }
    }
}

// "C:\pk\a.b.b2p" gives "a.b": only the last dot is cut.
CString CFileDlg::FileTitle(const CString& path) {
    CString name = path;
    const int slash = std::max(name.ReverseFind('/'), name.ReverseFind('\\'));
    if (slash >= 0)
        name = name.Mid(slash + 1);
    const int point = name.ReverseFind('.');
    return point >= 0 ? name.Left(point) : name;
}

CString CFileDlg::FileExtension(const CString& path) {
    // With no separator, -1 + 1 reads from 0, the whole path; "dir.x/file" gives no extension,
    // since only the part after the slash is searched.
    const CString name = path.Mid(std::max(path.ReverseFind('/'), path.ReverseFind('\\')) + 1);
    const int point = name.ReverseFind('.');
    return point >= 0 ? name.Mid(point + 1) : CString();
}

BOOL CFileDlg::OnFileNameOK(const CString& path) {
    // Case is folded both ways, so "essay_1.ZIP" is taken as an essay archive without the scheme's
    // check.
    CString title = FileTitle(path);
    title.MakeUpper();
    CString extension = FileExtension(path);
    extension.MakeLower();
    if (extension == "zip" && title.Left(6) == "ESSAY_")
        return TRUE;
    CString error;
    if (!m_scheme.FileNameCheck(title, &error))
        return ShowRefusal(error);
    return TRUE;
}

CFileDlgEx::CFileDlgEx(const SCHEME::CScheme& scheme, const CString& fileName)
    : CFileDlg(scheme, FALSE, "b2p", fileName, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, Filter),
      m_nFilterIndex(1 + int(Profile::GetProfileInt("Filter", "FilterIndex", 0) % 2)) {}

BOOL CFileDlgEx::OnFileNameOK(const CString& path) {
    // Unlike the base check, the title goes to the scheme as typed, not upper-cased.
    const CString title = FileTitle(path);
    CString error;
    if (!m_scheme.FileNameCheck(title, &error))
        return ShowRefusal(error);
    if (title.GetLength() <= ShortestPackageTitle) {
        error.Format("Длина имени файла должна быть больше %d символов", ShortestPackageTitle);
        return ShowRefusal(error);
    }
    // A non-digit asks for code -1; a null test type refuses with that character shown.
    const char typeCharacter = title[6];
    const auto testType = m_scheme.GetTestTypes()->GetByCode(
        typeCharacter >= '0' && typeCharacter <= '9' ? long(typeCharacter - '0') : -1);
    if (!testType) {
        error.Format("Неверный код вида тестирования (%c).", typeCharacter);
        return ShowRefusal(error);
    }
    const SCHEME::CPackageMacros& macros = *testType->GetPackageInterpreter();
    // The pattern and the parts below are read from what follows the first `StaticLength`
    // characters.
    const CString rest = title.Mid(SCHEME::CPackageMacros::StaticLength);
    if (!macros.VerifyPackage(rest))
        return ShowRefusal("Имя файла-пакета не соответствует шаблону!");
    CString value;
    for (const char letter : {'S', 'E'}) {
        // Cleared each round so the box shows only the failing part's reason.
        error.Empty();
        if (!macros.GetData(letter, rest, value, &error))
            return ShowRefusal(error);
    }
    // The part 'I' is read as the others are; a name without it is still taken.
    macros.GetData('I', rest, value, nullptr);
    return TRUE;
}
