#pragma once

#include "CDialog.h"

/// One-line editor of a single text value. The host sets m_strValue before the dialog and reads
/// it after; Cancel leaves it as it was.
class QOR_CONTROL_API CEditPropertyDlg : public CDialog {
public:
    enum : UINT {
        IDD = 25006,
        IdValue = 25002,
    };

    explicit CEditPropertyDlg(QWidget* parent = nullptr);
    ~CEditPropertyDlg() override;

    /// The value the dialog was opened with.
    CString m_strInitialValue;
    CString m_strValue;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};
