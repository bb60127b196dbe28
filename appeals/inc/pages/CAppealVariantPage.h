#pragma once

// The variant change of an appeal on a result (at most one): the registered and the answered
// variant; an editable page adds it through CAppealAddVariantDlg or deletes it, each stored at
// once in a transaction of its own.
#include "AppealFrame.h"
#include "CAppealDataPage.h"
#include "CAppealVariantData.h"
#include "CDialog.h"
#include "QorControlACExport.h"

class CReportCtrl;
class QPushButton;

class QOR_CONTROLAC_API CAppealVariantPage : public CAppealDataPage {
public:
    enum : UINT {
        IDD = 5013,
        IdList = 2028,
        IdAdd = 5039,
        IdDelete = 5040,
    };

    CAppealVariantPage(SCHEME::CScheme* scheme, RBD::CRegionArray* regionArray,
                       CConnectionDB* connection, int readOnly, QWidget* parent = nullptr);
    ~CAppealVariantPage() override;

    void UpdatePage(const CAppeal* appeal) override;
    /// Non-zero for appeals on a result (type 1) only.
    int PageActive() override;
    CString PageName() override;

    virtual void OnAdd();
    virtual void OnDelete();

protected:
    BOOL OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CReportCtrl* m_list;
    QPushButton* m_add;
    QPushButton* m_delete;
};

class QOR_CONTROLAC_API CAppealAddVariantDlg : public CAppealDialog<CDialog> {
public:
    enum : UINT {
        IDD = 5019,
        IdOldVariant = 5064,
        IdNewVariant = 5066,
    };

    explicit CAppealAddVariantDlg(QWidget* parent = nullptr);
    ~CAppealAddVariantDlg() override;

    APPEALVARIANT appealVariant;
    const CAppeal* appeal = nullptr;

protected:
    std::vector<AppealFrame::HostObject> RequiredObjects() const override {
        return {{"appeal", appeal}};
    }
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void _CheckNewVariantCode(CDataExchange* pDX, long code);
    void _CheckOldVariantCode(CDataExchange* pDX, long code);
};
