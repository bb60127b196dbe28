#pragma once

#include <QMainWindow>
#include <QPrinter>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "FormInterfaces.h"

class CChildFrame;
class CFormatDlg;
class CListDlg;
class CQuilletDoc;
class CRecentFileList;
class QAction;
class QColorDialog;
class QLabel;
class QMdiArea;
class QPageSetupDialog;
class QPrintDialog;
class QPrintPreviewDialog;
class QToolBar;

/// The station's main window: toolbar, status line, the form list docked at a side and the
/// child frame of the open document in the middle. It carries every command of the station and
/// sends each to the object that answers it: the view, the document, itself or the application.
class CMainFrame : public QMainWindow, public IStatusLine {
public:
    enum : int { IDR_MAINFRAME = 128 };

    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    /// Builds the window (OnCreate); FALSE when it cannot.
    virtual BOOL LoadFrame(UINT resourceId);
    int OnCreate();

    void SetStatusText(const CString& text) override;
    CString GetStatusText() const;
    QMdiArea* GetMdiArea() const { return m_area; }
    QToolBar* GetToolBar() const { return m_toolBar; }
    CListDlg* GetFormList() const { return m_formList; }
    /// The status line's indicator panes after the message pane.
    std::vector<QLabel*> GetIndicators() const { return m_indicators; }
    /// The bars in the frame's order: toolbar, status line, form list, then the other docks.
    std::vector<QWidget*> ControlBars() const;

    /// The application's flags: set before LoadFrame.
    void SetDisableNew(int disableNew) { m_nDisableNew = disableNew; }
    int GetDisableNew() const { return m_nDisableNew; }
    void SetInterview(int interview) { m_nInterview = interview; }
    /// "Редактор ручного ввода 2026 [...]", or the interview's own name.
    static CString FrameTitle(int interview);
    /// The caption: the frame title, followed while a package's window is active by " - [", the
    /// package's title and "]", as a multiple-document frame that adds the title shows it.
    void UpdateFrameTitle();
    void SetRecentFiles(const CRecentFileList* recentFiles) { m_recentFiles = recentFiles; }
    /// The application's commands (New, Open, recent files); TRUE when it took the command.
    void SetApplicationHandler(std::function<BOOL(UINT)> handler) {
        m_applicationHandler = std::move(handler);
    }

    QAction* GetAction(UINT id) const;
    /// Whether the command may run now.
    BOOL IsCommandEnabled(UINT id) const;
    /// Enabling, check marks, the recent-file entries and the menu of the moment (128 without a
    /// document, 129 with one). Runs whenever the program has nothing else to do.
    void UpdateCommandUI();
    /// Runs the command as its menu item, button or key would.
    void OnCommand(UINT id);

    /// 128, 129, or 0 while the menu is taken away.
    UINT GetMenuId() const { return m_nMenu; }
    void ShowMenu(UINT id);
    void RemoveMenu();

    CChildFrame* GetActiveChild() const;
    /// The package of the active child window; null without one.
    CQuilletDoc* GetActiveDocument() const;
    QWidget* GetActiveView() const;
    /// The printer the print commands and print setup share.
    QPrinter& GetPrinter() { return *m_printer; }

    void OnOuterColor();
    void OnInnerColor();
    void OnFormat();
    void OnFilePrintSetup();
    void OnFilePrint(BOOL direct);
    void OnFilePrintPreview();
    void OnAppAbout();

protected:
    // The modal dialogs; tests answer them in place of the operator.
    virtual int RunColorDialog(QColorDialog& dialog);
    virtual int RunFormatDialog(CFormatDlg& dialog);
    virtual int RunPageSetupDialog(QPageSetupDialog& dialog);
    virtual int RunPrintDialog(QPrintDialog& dialog);
    virtual int RunPrintPreview(QPrintPreviewDialog& dialog);
    virtual int RunAboutDialog(QDialog& dialog);

    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateActions();
    void ChooseFrameColor(bool outer);
    void RunViewCommand(UINT id);
    void RunDocumentCommand(UINT id);
    void RunFrameCommand(UINT id);
    void UpdateRecentEntries();
    void StartWithAllPages();

    QMdiArea* m_area = nullptr;
    QToolBar* m_toolBar = nullptr;
    CListDlg* m_formList = nullptr;
    std::vector<QLabel*> m_indicators;
    int m_nDisableNew = 0;
    int m_nInterview = 0;
    UINT m_nMenu = 0;
    const CRecentFileList* m_recentFiles = nullptr;
    std::function<BOOL(UINT)> m_applicationHandler;
    std::map<UINT, QAction*> m_actions;
    std::unique_ptr<QPrinter> m_printer;
};
