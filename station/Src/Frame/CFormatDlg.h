#pragma once

#include <QDialog>

#include "CString.h"
#include "WinTypes.h"

class QCheckBox;
class QComboBox;

/// "Форматы...": the file type, the CSV delimiter and whether a CSV file starts with the field
/// names. Closing it by either button keeps the file type and the delimiter in the profile;
/// "Применить" also takes the header switch and hands the format to the current package.
class CFormatDlg : public QDialog {
public:
    enum : int {
        IDD = 139,
        IdFileType = 1014,
        IdDelimiter = 1015,
        IdHeader = 1016,
        IdOk = 1,
        IdCancel = 2
    };

    explicit CFormatDlg(QWidget* parent = nullptr);
    ~CFormatDlg() override;

    /// Fills the lists from the values read from the profile.
    BOOL OnInitDialog();
    /// "Применить": the header switch from its box.
    void OnOK();
    void OnCancel();
    int DoModal();
    /// Writes the three values to the profile as the dialog closes, whichever way it closes.
    void done(int result) override;

    QWidget* GetDlgItem(int id) const;

    /// 0 CSV, 1 XML.
    int m_nFileType = 0;
    char m_cDelimiter = ';';
    int m_nHeader = 0;

private:
    void OnSelectFileType();
    void OnSelectDelimiter();

    QComboBox* m_fileType;
    QComboBox* m_delimiter;
    QCheckBox* m_header;
};

/// The About box: the program's icon, name and the texts of its version resource.
class CAboutDlg : public QDialog {
public:
    enum : int { IDD = 100, IdClose = 2 };

    explicit CAboutDlg(QWidget* parent = nullptr);
    /// The two lines of text the box shows.
    static CString ProgramLine();
    static CString VersionLine();
};
