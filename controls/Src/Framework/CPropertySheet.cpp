/*
 * Hosts property pages as tabs above a row of OK, Cancel and Apply buttons, each tagged with a
 * control id so GetDlgItem can find it. A page is initialised lazily, when it first becomes the
 * current tab or when it is the start page as the sheet initialises. OK validates the current
 * page, then applies every initialised page in tab order, and closes only if all of them succeed.
 * Apply validates and applies the current page alone.
 */
#include "CPropertySheet.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QTabWidget>

#include "CPropertyPage.h"
#include "DialogItems.h"

CPropertySheet::CPropertySheet(const CString& caption, QWidget* parent, UINT selectPage)
    : CDialog(0, parent), m_tabs(new QTabWidget(this)), m_firstPage(selectPage) {
    setWindowTitle(QorControl::ToQt(caption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* apply = new QPushButton(QStringLiteral("Apply"), this);
    QorControl::SetDlgCtrlID(ok, IDOK);
    QorControl::SetDlgCtrlID(cancel, IDCANCEL);
    QorControl::SetDlgCtrlID(apply, IdApply);
    ok->setDefault(true);
    for (QPushButton* button : {ok, cancel, apply})
        buttons->addWidget(button);
    layout->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    QObject::connect(apply, &QPushButton::clicked, this, [this] {
        // OnApply runs only when the current page validates; with no pages nothing happens.
        if (CPropertyPage* page = GetActivePage(); page && page->OnKillActive())
            page->OnApply();
    });
    // A page is initialised when it is first shown.
    QObject::connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (CPropertyPage* page = GetPage(index))
            page->InitDialog();
    });
}

CPropertySheet::~CPropertySheet() {
    // The pages belong to the caller: take them out before the tabs go.
    for (CPropertyPage* page : m_pages) {
        if (page)
            page->setParent(nullptr);
    }
}

void CPropertySheet::AddPage(CPropertyPage* page) {
    if (!page)
        return;
    m_pages.push_back(page);
    m_tabs->addTab(page, QorControl::ToQt(page->GetCaption()));
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
    return index >= 0 && index < GetPageCount() ? m_pages[size_t(index)] : nullptr;
}

CPropertyPage* CPropertySheet::GetActivePage() const {
    return GetPage(GetActiveIndex());
}

int CPropertySheet::GetActiveIndex() const {
    return m_tabs->currentIndex();
}

BOOL CPropertySheet::SetActivePage(int index) {
    if (!GetPage(index))
        return FALSE;
    m_tabs->setCurrentIndex(index);
    return TRUE;
}

BOOL CPropertySheet::OnInitDialog() {
    // An out-of-range start page is ignored and the tab widget's current tab stays; initialising
    // that page again is harmless because InitDialog runs OnInitDialog only once.
    if (GetPage(int(m_firstPage)))
        m_tabs->setCurrentIndex(int(m_firstPage));
    if (CPropertyPage* page = GetActivePage())
        page->InitDialog();
    return TRUE;
}

void CPropertySheet::OnOK() {
    CPropertyPage* active = GetActivePage();
    if (active && !active->OnKillActive())
        return;
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = m_pages[size_t(i)];
        // Pages never shown are skipped because their controls were never loaded. The first page
        // whose OnApply fails is brought to the front and the sheet stays open, while earlier
        // pages have already applied.
        if (page && page->IsInitialised() && !page->OnApply()) {
            m_tabs->setCurrentIndex(i);
            return;
        }
    }
    EndDialog(IDOK);
}
