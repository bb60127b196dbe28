#pragma once

// The package file dialogs: the process's file chooser asks for the path, and the dialog keeps
// asking while the name it gives does not fit the scheme (the box with the reason comes first).
#include "CString.h"
#include "IFileChooser.h"
#include "WinTypes.h"

namespace SCHEME {
class CScheme;
}

/// Open and save dialog of package files. Any name but an essay archive ("ESSAY_....zip") must
/// be one the scheme reads.
class CFileDlg {
public:
    enum : DWORD {
        OFN_OVERWRITEPROMPT = 0x00000002,
        OFN_HIDEREADONLY = 0x00000004,
        OFN_FILEMUSTEXIST = 0x00001000,
    };
    static constexpr char OpenFilter[] = "B2P файлы (*.b2p)|*.b2p|";

    CFileDlg(const SCHEME::CScheme& scheme, BOOL openFileDialog, const CString& defaultExtension,
             const CString& fileName, DWORD flags, const CString& filter);
    virtual ~CFileDlg();
    CFileDlg(const CFileDlg&) = delete;
    CFileDlg& operator=(const CFileDlg&) = delete;

    /// The dialog starts in the folder of this document (the current one); without one, or
    /// when that folder is gone, in the folder last chosen in a package dialog.
    void SetDocumentPath(const CString& path) { m_strDocumentPath = path; }
    /// IDOK with the chosen path, whose folder is kept as the last one; IDCANCEL when the
    /// operator cancelled.
    int DoModal();
    CString GetPathName() const { return m_strPathName; }
    BOOL IsOpenDialog() const { return m_bOpenFileDialog; }
    DWORD GetFlags() const { return m_nFlags; }
    const QorUtilLibrary::FileChoice& GetChoice() const { return m_choice; }

    /// Whether the dialog may close on `path`; a refused name has had its box shown.
    virtual BOOL OnFileNameOK(const CString& path);

    /// The name of a path without folder and extension, and its extension.
    static CString FileTitle(const CString& path);
    static CString FileExtension(const CString& path);
    /// Where the folder last chosen is kept in the profile.
    static constexpr char FolderSection[] = "Settings";
    static constexpr char FolderEntry[] = "LastFolder";

protected:
    const SCHEME::CScheme& m_scheme;
    QorUtilLibrary::FileChoice m_choice;

private:
    BOOL m_bOpenFileDialog;
    DWORD m_nFlags;
    CString m_strPathName;
    CString m_strDocumentPath;
};

/// The save-as dialog: the name must also be long enough and fit its test type's package-name
/// pattern.
class CFileDlgEx : public CFileDlg {
public:
    static constexpr char Filter[] = "B2P файлы (*.b2p)|*.b2p||";

    CFileDlgEx(const SCHEME::CScheme& scheme, const CString& fileName);

    BOOL OnFileNameOK(const CString& path) override;
    /// The filter the dialog starts on: 1 + the profile's "FilterIndex" (section "Filter") mod 2.
    int GetFilterIndex() const { return m_nFilterIndex; }

private:
    int m_nFilterIndex;
};
