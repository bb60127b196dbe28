#pragma once

// The appeal station's settings: the appeals manager's network server, the folders of desktop
// projects and of sheet images, the station user's logins and the printing choices. Stored under
// "KorvaneSettings" in the registry below a root, or in the application profile without one.
// The user's identifier, logins and passwords are never stored.
#include "CString.h"
#include "QorControlACExport.h"
#include "Registry.h"
#include "WinTypes.h"

class QOR_CONTROLAC_API CKorvaneSettings {
public:
    /// Empty texts and zero flags; `section` is the registry root, null for the profile.
    explicit CKorvaneSettings(HKEY section = nullptr);
    /// Copies every value as it is.
    CKorvaneSettings(const CKorvaneSettings& other);
    /// Copies every value, then corrects the folders (which creates them).
    CKorvaneSettings& operator=(const CKorvaneSettings& other);
    /// Overwrites the passwords before their memory is let go.
    ~CKorvaneSettings();

    /// Reads the stored values: 1, or 0 with "Ошибка в разделе ... системного реестра." in front
    /// of the error text when one of the first seven is missing (those after it keep their
    /// values). The view folder is read last and is empty when missing.
    int LoadRegistry(CString* error = nullptr);
    /// Corrects the folders and writes the stored values: 1, or 0 with the same error.
    int SaveRegistry(CString* error = nullptr);

    /// Texts empty, identifier and the four flags 0; the root, the second-set flag and the view
    /// folder stay.
    void _Clear();
    /// An empty desktop-projects folder becomes the home folder, an empty image folder
    /// "APPEAL/IMAGES/" in the user's data folder; both folders are created when missing, and a
    /// folder that cannot be created is left to whoever uses it.
    void _Correct();

    CString GetNetworkServer() const { return m_NetworkServer; }
    CString& GetNetworkServerRef() { return m_NetworkServer; }
    void SetNetworkServer(const CString& value) { m_NetworkServer = value; }
    long GetUserID() const { return m_UserID; }
    long& GetUserIDRef() { return m_UserID; }
    void SetUserID(const long& value) { m_UserID = value; }
    CString GetUserLogin() const { return m_UserLogin; }
    CString& GetUserLoginRef() { return m_UserLogin; }
    void SetUserLogin(const CString& value) { m_UserLogin = value; }
    CString GetUserPassword() const { return m_UserPassword; }
    CString& GetUserPasswordRef() { return m_UserPassword; }
    void SetUserPassword(const CString& value) { m_UserPassword = value; }
    CString GetSqlLogin() const { return m_SqlLogin; }
    CString& GetSqlLoginRef() { return m_SqlLogin; }
    void SetSqlLogin(const CString& value) { m_SqlLogin = value; }
    CString GetSqlPassword() const { return m_SqlPassword; }
    CString& GetSqlPasswordRef() { return m_SqlPassword; }
    void SetSqlPassword(const CString& value) { m_SqlPassword = value; }
    CString GetDesktopProjects() const { return m_DesktopProjects; }
    CString& GetDesktopProjectsRef() { return m_DesktopProjects; }
    void SetDesktopProjects(const CString& value) { m_DesktopProjects = value; }
    CString GetImageSheets() const { return m_ImageSheets; }
    CString& GetImageSheetsRef() { return m_ImageSheets; }
    void SetImageSheets(const CString& value) { m_ImageSheets = value; }
    int GetPrintList() const { return m_PrintList; }
    int& GetPrintListRef() { return m_PrintList; }
    void SetPrintList(const int& value) { m_PrintList = value; }
    int GetPrintAll() const { return m_PrintAll; }
    int& GetPrintAllRef() { return m_PrintAll; }
    void SetPrintAll(const int& value) { m_PrintAll = value; }
    int GetNotPrintR() const { return m_NotPrintR; }
    int& GetNotPrintRRef() { return m_NotPrintR; }
    void SetNotPrintR(const int& value) { m_NotPrintR = value; }
    HKEY GetSection() const { return m_Section; }
    HKEY& GetSectionRef() { return m_Section; }
    void SetSection(const HKEY& value) { m_Section = value; }
    int GetAnotherSheetsC() const { return m_AnotherSheetsC; }
    int& GetAnotherSheetsCRef() { return m_AnotherSheetsC; }
    void SetAnotherSheetsC(const int& value) { m_AnotherSheetsC = value; }
    bool GetPrintAddComplect() const { return m_PrintAddComplect; }
    bool& GetPrintAddComplectRef() { return m_PrintAddComplect; }
    void SetPrintAddComplect(const bool& value) { m_PrintAddComplect = value; }
    /// The user's folder where appendices are shown; empty for the cache folder.
    CString GetViewAppendix() const { return m_ViewAppendix; }
    CString& GetViewAppendixRef() { return m_ViewAppendix; }
    void SetViewAppendix(const CString& value) { m_ViewAppendix = value; }

private:
    CString m_NetworkServer;
    long m_UserID = 0;
    CString m_UserLogin;
    CString m_UserPassword;
    CString m_SqlLogin;
    CString m_SqlPassword;
    CString m_DesktopProjects;
    CString m_ImageSheets;
    int m_PrintList = 0;
    int m_PrintAll = 0;
    int m_NotPrintR = 0;
    HKEY m_Section = nullptr;
    int m_AnotherSheetsC = 0;
    bool m_PrintAddComplect = false;
    CString m_ViewAppendix;
};
