#pragma once

#include "CDialog.h"

/// A page of a CPropertySheet: a child dialog whose data is checked when the sheet's OK button
/// leaves it, and applied with OnApply.
class QOR_CONTROL_API CPropertyPage : public CDialog {
public:
    explicit CPropertyPage(UINT templateId = 0, const CString& caption = CString());
    ~CPropertyPage() override;

    CString GetCaption() const { return m_caption; }
    void SetCaption(const CString& caption) { m_caption = caption; }

    /// UpdateData(TRUE): FALSE keeps the page (and the sheet) open.
    virtual BOOL OnKillActive();
    /// Takes the page's values over; FALSE keeps the sheet open. TRUE here.
    virtual BOOL OnApply();

protected:
    // Enter and Escape belong to the sheet, not to the page.
    void OnOK() override;
    void OnCancel() override;

private:
    CString m_caption;
};
