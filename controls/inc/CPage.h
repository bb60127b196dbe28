#pragma once

#include "CDialog.h"
#include "MessageTarget.h"

/// A page of a CTabControl. Enter and Escape do not close it; a host's page overrides what it
/// needs of the update, loading and reset steps the tab control broadcasts.
class QOR_CONTROL_API CPage : public CDialog {
public:
    explicit CPage(UINT templateId = 0, QWidget* parent = nullptr);
    ~CPage() override;

    virtual void SetHandle(HWND owner);
    virtual HWND GetHandle();
    virtual void UpdatePage(int value);
    /// TRUE here.
    virtual BOOL LoadData(CString* error);
    virtual void ClearSelector();

protected:
    void OnOK() override;
    void OnCancel() override;
};
