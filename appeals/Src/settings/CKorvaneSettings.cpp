/*
 * Holds the network server, login and password pairs, folders, print flags and view folder. It
 * moves them to and from either the application profile, when `m_Section` is null, or the registry
 * under a path built from the project options. Loading and saving both pass through _Correct,
 * which gives empty folders defaults and creates them on disk. After a successful load or save,
 * the view folder becomes CObjectAppendix's default. Passwords are wiped in _Clear and in the
 * destructor, and the load and save methods return 1 or 0 with the error text added through
 * CCommentCreater.
 */
#include "CKorvaneSettings.h"

#include "CCommentCreater.h"
#include "CObjectAppendix.h"
#include "CProjectOptions.h"
#include "DIRFN.h"
#include "Notifier.h"
#include "Profile.h"
#include "UtilRegistry.h"
#include "settings/WipeText.h"

namespace {

// This is both the profile section name and the last part of the registry path.
const char kSection[] = "KorvaneSettings";

/// "SOFTWARE\<key>\KorvaneSettings\" with the key of the options file. A file that cannot be
/// read and an empty key are shown, and the caller goes on with what it has.
CString KeyPath(const char* scope) {
    // The options are loaded on every call. With the key "Proj" the path is
    // "SOFTWARE\Proj\KorvaneSettings\", and each value name is appended to it.
    Options::CProjectOptions options(1, CString());
    CString error;
    if (!options.Load(&error))
        AfxMessageBox(error, MB_OK);
    const CString key = options.RegistryEntry();
    if (key.IsEmpty())
        AfxMessageBox(CString("Внимание! Настройки проекта не прочитаны!\n") + scope, MB_OK);
    CString path;
    path.Format("SOFTWARE\\%s\\%s\\", key.GetString(), kSection);
    return path;
}

CString SectionError(const CString& path) {
    CString text;
    text.Format("Ошибка в разделе %s системного реестра.", path.GetString());
    return text;
}

/// A stored value into `member`, which a value that cannot be read leaves as it was.
template <class T>
bool ReadValue(HKEY section, const CString& path, T& member) {
    // Reading into a temporary leaves the member untouched when the read fails.
    T value{};
    if (!Registry::GetValue(section, path, value))
        return false;
    member = value;
    return true;
}

/// The folder and its missing parents; a failure is for whoever uses the folder to meet.
void CreateFolder(const CString& folder) {
    DIRFN::CreateDirectoryA(folder, nullptr);
}

}  // namespace

CKorvaneSettings::CKorvaneSettings(HKEY section) : m_Section(section) {
    _Clear();
}

CKorvaneSettings::CKorvaneSettings(const CKorvaneSettings& other) = default;

// Every field is copied before _Correct runs, so empty folders get defaults and are created, even
// on self-assignment.
CKorvaneSettings& CKorvaneSettings::operator=(const CKorvaneSettings& other) {
    if (this != &other) {
        m_NetworkServer = other.m_NetworkServer;
        m_UserID = other.m_UserID;
        m_UserLogin = other.m_UserLogin;
        m_UserPassword = other.m_UserPassword;
        m_SqlLogin = other.m_SqlLogin;
        m_SqlPassword = other.m_SqlPassword;
        m_DesktopProjects = other.m_DesktopProjects;
        m_ImageSheets = other.m_ImageSheets;
        m_PrintList = other.m_PrintList;
        m_PrintAll = other.m_PrintAll;
        m_NotPrintR = other.m_NotPrintR;
        m_Section = other.m_Section;
        m_AnotherSheetsC = other.m_AnotherSheetsC;
        m_PrintAddComplect = other.m_PrintAddComplect;
        m_ViewAppendix = other.m_ViewAppendix;
    }
    _Correct();
    return *this;
}

// Wiping the password text here comes before the strings themselves are destroyed.
CKorvaneSettings::~CKorvaneSettings() {
    QorControlAC::Internal::WipeText(m_UserPassword);
    QorControlAC::Internal::WipeText(m_SqlPassword);
}

// m_ViewAppendix and m_Section are left as they are.
void CKorvaneSettings::_Clear() {
    m_NetworkServer.Empty();
    m_UserLogin.Empty();
    QorControlAC::Internal::WipeText(m_UserPassword);
    m_SqlLogin.Empty();
    QorControlAC::Internal::WipeText(m_SqlPassword);
    m_DesktopProjects.Empty();
    m_ImageSheets.Empty();
    m_UserID = 0;
    m_PrintList = 0;
    m_PrintAll = 0;
    m_NotPrintR = 0;
    m_AnotherSheetsC = 0;
}

void CKorvaneSettings::_Correct() {
    // There are no drive letters here: the folders default into the user's own folders.
    if (m_DesktopProjects.IsEmpty()) {
        DIRFN::GetSpecialFolder(m_DesktopProjects, CSIDL_PROFILE);
        m_DesktopProjects += '/';
    }
    if (m_ImageSheets.IsEmpty()) {
        DIRFN::GetSpecialFolder(m_ImageSheets, CSIDL_APPDATA);
        m_ImageSheets += "/APPEAL/IMAGES/";
    }
    // The folders are created on each correction, which includes after a load, after an assignment
    // and before a save.
    CreateFolder(m_DesktopProjects);
    CreateFolder(m_ImageSheets);
}

int CKorvaneSettings::LoadRegistry(CString* error) {
    CCommentCreater comment(error, "CKorvaneSettings::LoadRegistry");
    // A null section selects the profile. Missing integer entries read as 0 there, and this branch
    // always goes on to succeed.
    if (!m_Section) {
        m_NetworkServer = Profile::GetProfileString(kSection, "NetworkServer");
        m_DesktopProjects = Profile::GetProfileString(kSection, "DesktopProjects");
        m_ImageSheets = Profile::GetProfileString(kSection, "ImageSheets");
        m_PrintList = int(Profile::GetProfileInt(kSection, "PrintList", 0));
        m_PrintAll = int(Profile::GetProfileInt(kSection, "PrintAll", 0));
        m_NotPrintR = int(Profile::GetProfileInt(kSection, "NotPrintR", 0));
        m_AnotherSheetsC = int(Profile::GetProfileInt(kSection, "AnotherSheetsC", 0));
        m_ViewAppendix = Profile::GetProfileString(kSection, "ViewAppendix");
    } else {
        const CString path = KeyPath("CKorvaneSettings::LoadRegistry");
        // The first missing value stops the reading; the members after it keep what they held.
        const bool read = ReadValue(m_Section, path + "NetworkServer", m_NetworkServer) &&
                          ReadValue(m_Section, path + "DesktopProjects", m_DesktopProjects) &&
                          ReadValue(m_Section, path + "ImageSheets", m_ImageSheets) &&
                          ReadValue(m_Section, path + "PrintList", m_PrintList) &&
                          ReadValue(m_Section, path + "PrintAll", m_PrintAll) &&
                          ReadValue(m_Section, path + "NotPrintR", m_NotPrintR) &&
                          ReadValue(m_Section, path + "AnotherSheetsC", m_AnotherSheetsC);
        // A failed read returns before _Correct and before the default folder is set.
        if (!read) {
            comment.AddError(SectionError(path));
            return 0;
        }
        // Stores written before the view folder was kept have none.
        if (!Registry::GetValue(m_Section, path + "ViewAppendix", m_ViewAppendix))
            m_ViewAppendix.Empty();
    }
    // Both branches reach this point, so empty folders get defaults before anything uses them.
    _Correct();
    CObjectAppendix::SetDefaultFolder(m_ViewAppendix);
    return 1;
}

int CKorvaneSettings::SaveRegistry(CString* error) {
    CCommentCreater comment(error, "CKorvaneSettings::SaveRegistry");
    // Correcting before writing means an empty folder is stored as its default.
    _Correct();
    if (!m_Section) {
        // Every write is tried and any failure reported: a lost setting is not a saved one.
        bool written = true;
        written &= Profile::WriteProfileString(kSection, "NetworkServer", m_NetworkServer) != 0;
        // Only the profile branch passes the folders through DIRFN::IOSlash; the registry branch
        // writes them as they are.
        written &= Profile::WriteProfileString(kSection, "DesktopProjects",
                                               DIRFN::IOSlash(m_DesktopProjects, 1)) != 0;
        written &= Profile::WriteProfileString(kSection, "ImageSheets",
                                               DIRFN::IOSlash(m_ImageSheets, 1)) != 0;
        written &= Profile::WriteProfileInt(kSection, "PrintList", m_PrintList) != 0;
        written &= Profile::WriteProfileInt(kSection, "PrintAll", m_PrintAll) != 0;
        written &= Profile::WriteProfileInt(kSection, "NotPrintR", m_NotPrintR) != 0;
        written &= Profile::WriteProfileInt(kSection, "AnotherSheetsC", m_AnotherSheetsC) != 0;
        written &= Profile::WriteProfileString(kSection, "ViewAppendix", m_ViewAppendix) != 0;
        if (!written) {
            comment.AddError(SectionError(Profile::GetSectionPath(kSection)));
            return 0;
        }
    } else {
        const CString path = KeyPath("CKorvaneSettings::SaveRegistry");
        // Here && stops at the first failed write, so the values after it are not written, unlike
        // the profile branch.
        const bool written =
            Registry::SetValue(m_Section, path + "NetworkServer", m_NetworkServer) &&
            Registry::SetValue(m_Section, path + "DesktopProjects", m_DesktopProjects) &&
            Registry::SetValue(m_Section, path + "ImageSheets", m_ImageSheets) &&
            Registry::SetValue(m_Section, path + "PrintList", m_PrintList) &&
            Registry::SetValue(m_Section, path + "PrintAll", m_PrintAll) &&
            Registry::SetValue(m_Section, path + "NotPrintR", m_NotPrintR) &&
            Registry::SetValue(m_Section, path + "AnotherSheetsC", m_AnotherSheetsC) &&
            Registry::SetValue(m_Section, path + "ViewAppendix", m_ViewAppendix);
        if (!written) {
            comment.AddError(SectionError(path));
            return 0;
        }
    }
    // The default folder changes only after every write succeeded.
    CObjectAppendix::SetDefaultFolder(m_ViewAppendix);
    return 1;
}
