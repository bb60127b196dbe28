#pragma once

// The appeal commission's decision on an appeal on procedure (at most one): its number, date and
// chairman; an editable page enters them through CAppealAddDecisionDlg or deletes them, each
// stored at once in a transaction of its own.
#include <QDate>

#include <functional>

#include "AppealFrame.h"
#include "CAppealDataPage.h"
#include "CAppealDecisionData.h"
#include "CDialog.h"
#include "COleDateTime.h"
#include "QorControlACExport.h"

class CReportCtrl;
class QPushButton;

class QOR_CONTROLAC_API CAppealDecisionPage : public CAppealDataPage {
public:
    enum : UINT {
        IDD = 5015,
        IdList = 1047,
        IdAdd = 5039,
        IdDelete = 5040,
    };

    CAppealDecisionPage(SCHEME::CScheme* scheme, RBD::CRegionArray* regionArray,
                        CConnectionDB* connection, int readOnly, QWidget* parent = nullptr);
    ~CAppealDecisionPage() override;

    void UpdatePage(const CAppeal* appeal) override;
    /// Non-zero for appeals on procedure (type 2) only.
    int PageActive() override;
    CString PageName() override;

    virtual void OnAdd();
    virtual void OnDelete();

protected:
    BOOL OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;

    CReportCtrl* list;

private:
    QPushButton* m_add;
    QPushButton* m_delete;
};

class QOR_CONTROLAC_API CAppealAddDecisionDlg : public CAppealDialog<CDialog> {
public:
    enum : UINT {
        IDD = 5021,
        IdNumber = 5071,
        IdHidden = 5072,
        IdResponsible = 5073,
        IdDate = 1080,
    };

    explicit CAppealAddDecisionDlg(QWidget* parent = nullptr);
    ~CAppealAddDecisionDlg() override;

    APPEALDECISION appealDecision;
    CString decisionNumber;
    COleDateTime decisionDate;
    CString responsible;
    /// Non-zero: the stored data are shown, nothing can be changed or accepted.
    int readOnly = 0;
    const CAppeal* appeal = nullptr;
    /// Today's date for the date check and the picker's start.
    std::function<QDate()> today = [] { return QDate::currentDate(); };

protected:
    std::vector<AppealFrame::HostObject> RequiredObjects() const override {
        return {{"appeal", appeal}};
    }
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void _CheckDecisionNumber(CDataExchange* pDX, CString number);
    void _CheckDecisionDate(CDataExchange* pDX, COleDateTime date);
    void _CheckResponsible(CDataExchange* pDX, CString text);
};
