#pragma once

#include <QDialog>

#include "CDataExchange.h"
#include "Notifier.h"
#include "QorControlExport.h"
#include "WinTypes.h"

/// The dialogs' common base: initialisation once before the first showing, the data exchange,
/// and OK and Cancel as overridable steps. A dialog with a parent given to Create is a child
/// window (a page).
class QOR_CONTROL_API CDialog : public QDialog {
public:
    explicit CDialog(UINT templateId = 0, QWidget* parent = nullptr);
    ~CDialog() override;

    /// Runs the dialog modally; IDOK or IDCANCEL (whatever EndDialog was given). When
    /// OnInitDialog ends the dialog, its result comes back at once and no window shows.
    virtual INT_PTR DoModal();
    /// Makes the dialog a child of `parent` and initialises it; TRUE on success.
    virtual BOOL Create(UINT templateId, QWidget* parent);

    /// Runs OnInitDialog unless it already ran; showing the dialog does this too.
    BOOL InitDialog();
    bool IsInitialised() const { return m_initialised; }

    /// The exchange in one direction: TRUE, or FALSE when a check failed.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    void EndDialog(int result);
    /// Ends the dialog with `result` (EndDialog, accept and reject come here).
    void done(int result) override;
    QWidget* GetDlgItem(UINT id) const;
    UINT GetTemplateId() const { return m_templateId; }

protected:
    /// Fills the controls (UpdateData(FALSE)); TRUE.
    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(CDataExchange* pDX);
    /// UpdateData(TRUE), then the dialog ends with IDOK.
    virtual void OnOK();
    /// The dialog ends with IDCANCEL.
    virtual void OnCancel();

    void accept() override;
    void reject() override;
    void showEvent(QShowEvent* event) override;

private:
    UINT m_templateId;
    bool m_initialised = false;
    bool m_ended = false;
};
