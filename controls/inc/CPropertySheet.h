#pragma once

#include <QPointer>
#include <vector>

#include "CDialog.h"
#include "CPropertyPage.h"
#include "CString.h"

class QPushButton;
class QTabWidget;

/// A dialog of tabbed pages with OK, Cancel and Apply (id 12321) buttons. OK checks the active
/// page and applies every page that was shown; any refusal keeps the sheet open.
class QOR_CONTROL_API CPropertySheet : public CDialog {
public:
    enum : UINT { IdApply = 12321 };

    explicit CPropertySheet(const CString& caption, QWidget* parent = nullptr, UINT selectPage = 0);
    ~CPropertySheet() override;

    /// Adds a page (not owned; its window becomes the sheet's child).
    void AddPage(CPropertyPage* page);
    int GetPageCount() const { return int(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    BOOL SetActivePage(int index);
    QTabWidget* GetTabControl() const { return m_tabs; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    QTabWidget* m_tabs;
    std::vector<QPointer<CPropertyPage>> m_pages;  // a page may go before the sheet
    UINT m_firstPage;
};
