#pragma once

#include <QFont>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "CPage.h"
#include "CString.h"
#include "MessageTarget.h"
#include "QorControlExport.h"

class QTabBar;

/// A row of tabs that switches between pages shown one at a time in its own area. A host
/// derives from it and adds its pages in CreatePages. The pages are not owned. The owner is told
/// of every change of the current page with wmChangeCAStatus (wParam 0, lParam the index).
class QOR_CONTROL_API CTabControl : public QWidget {
public:
    static constexpr UINT wmChangeCAStatus = 6068;
    static constexpr UINT wmChangeCAStatusValue = 1025;

    explicit CTabControl(QWidget* parent = nullptr);
    ~CTabControl() override;

    /// Keeps the owner (when not null), sets the tab font, creates the pages and shows the
    /// first; FALSE when CreatePages fails.
    BOOL Initialize(HWND owner);
    /// Adds no page here; a host's control adds its pages with AddPage.
    virtual BOOL CreatePages();

    /// Appends a tab and its page (a null page stands for a window that could not be made).
    void AddPage(CPage* page, const CString& title);

    /// UpdatePage(value) and then SetHandle(owner) on every page.
    void UpdatePages(int value);
    /// LoadData on every page in order; the first failure ends it and is returned.
    BOOL LoadData(CString* error);
    void ClearSelectors();
    /// The page shown; null when the current index names no page.
    CPage* ActivePage();
    /// Makes a page current; null when the index is out of range.
    CPage* ActivatePage(int index);

    /// Tabs below the pages instead of above.
    void SetBottomTabs(bool bottom);
    QTabBar* GetTabBar() const { return m_tabs; }
    int GetCurrentPage() const { return m_current; }
    int GetPageCount() const { return int(m_pages.size()); }
    HWND GetOwnerHandle() const { return m_owner; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CPage* PageAt(int index) const;
    void UpdateState();
    void Layout();

    HWND m_owner = nullptr;
    std::vector<QPointer<CPage>> m_pages;  // a page may go before the control
    int m_current = 0;
    QFont m_font;
    QTabBar* m_tabs;
    bool m_bottom = false;
};
