#pragma once

#include <QMainWindow>

#include "FormInterfaces.h"

class QMdiArea;

/// The station's main window: the child frames of the open document in its middle, the status
/// line at its foot. It is shown before the scheme loads, so a start-up error box has a window
/// under it. Toolbar, menus and the form list come with the station's commands.
class CMainFrame : public QMainWindow, public IStatusLine {
public:
    enum : int { IDR_MAINFRAME = 128 };

    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    /// Builds the window (title "Quillet", status line); FALSE when it cannot.
    virtual BOOL LoadFrame(UINT resourceId);
    void SetStatusText(const CString& text) override;
    CString GetStatusText() const;
    QMdiArea* GetMdiArea() const { return m_area; }

private:
    QMdiArea* m_area = nullptr;
};
