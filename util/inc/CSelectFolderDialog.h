#pragma once

#include <QFileDialog>

#include "CString.h"
#include "QorUtilExport.h"

/// A file dialog reshaped to pick a folder. A typed folder that does not exist is offered for
/// creation; the folder chosen is remembered in the profile value "LastPath".
class QOR_UTIL_API CSelectFolderDialog : public QFileDialog {
public:
    /// Starts in `initialFolder`, else in the folder chosen last. Files are listed only when
    /// `showFiles` is non-zero (limited to `filter` when it is given).
    explicit CSelectFolderDialog(CString initialFolder = CString(), CString filter = CString(),
                                 int showFiles = 0, unsigned long flags = 0x80006,
                                 QWidget* parent = nullptr);
    ~CSelectFolderDialog() override;

    /// The folder confirmed, with a trailing backslash.
    CString GetSelectedPath() const;
    /// Sets the folder and stores it in the profile.
    void SetSelectedPath(CString path);
    void SetTitle(CString title);

    /// The confirm button: creates a missing folder when the user agrees and closes the dialog
    /// once the folder exists.
    void accept() override;

    static unsigned int m_nPathEditID;
    static CString m_sLastPath;

protected:
    int OnInitDialog();
    /// A file chosen (files shown): its folder is taken when none was selected yet.
    int OnFileNameOK();
    /// Puts the folder being shown into the path box.
    void OnFolderChange();

private:
    CString PathBoxText() const;

    CString m_sSelectedPath;
    CString m_sTitle;
    CString m_sInitialFolder;
    int m_nFlag = 0;
};
