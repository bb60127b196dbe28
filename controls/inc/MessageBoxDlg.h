#pragma once

#include <QIcon>

#include "CDialog.h"

/// A box for a long text: a read-only edit the user may enlarge, with buttons that copy the text
/// to the clipboard or save it to a file.
class QOR_CONTROL_API MessageBoxDlg : public CDialog {
public:
    enum : UINT {
        IDD = 320,
        IdText = 1015,
        IdCopy = 1030,
        IdSave = 1040,
    };

    /// `text` (code page 1251) is borrowed for the dialog's lifetime and never written.
    explicit MessageBoxDlg(const char* text, QWidget* parent = nullptr);
    ~MessageBoxDlg() override;

    /// Puts the text on the clipboard.
    void OnCopy();
    /// Asks for a file and writes the text into it, without a terminating zero.
    void OnSave();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// The file the user chose to save into; FALSE when the choice was cancelled.
    virtual BOOL ChooseFileName(CString& path);

private:
    const char* m_pText;
    size_t m_nLength;
    QIcon m_hIcon;
};

/// Shows `text` in a MessageBoxDlg without a parent and waits until it is closed.
QOR_CONTROL_API void QORMessageBox(const char* text);
