#pragma once

// The filter of an appeal list: region, area and school, subject and exam date, condition and
// criterion in cascading lists, and the person's texts, the row limit and the appeal identifier.
// It reads no database: the lists come from the scheme, the register and the condition and
// criteria tables. The caller copies its filter into `selector` before DoModal and reads it
// back after IDOK (the lists write into it as they change, so after IDCANCEL it may differ).
#include "AppealFrame.h"
#include "CAppealSelector.h"
#include "CDialog.h"
#include "CScheme.h"
#include "QorControlACExport.h"
#include "RbdRegionArray.h"

class QComboBox;

class QOR_CONTROLAC_API CAppealSelectDlg : public CAppealDialog<CDialog> {
public:
    enum : UINT {
        IDD = 5032,
        IdRegion = 2015,
        IdArea = 2016,
        IdSchool = 2017,
        IdSurname = 2018,
        IdSubject = 2019,
        IdName = 2020,
        IdExamDate = 2021,
        IdCriterion = 2022,
        IdSecondName = 2023,
        IdDocumentSeries = 2024,
        IdDocumentNumber = 2025,
        IdRowLimit = 2026,
        IdAppealId = 2027,
        IdAppealIdLabel = 1078,
        IdCondition = 29001,
    };

    explicit CAppealSelectDlg(QWidget* parent = nullptr);
    ~CAppealSelectDlg() override;

    CAppealSelector selector;
    /// Required.
    SCHEME::CScheme* scheme = nullptr;
    /// Required.
    RBD::CRegionArray* regionArray = nullptr;
    /// 1 appeals, 2 rechecks, 3 reviews; others show everything.
    long windowType = 1;

protected:
    /// Without a scheme or a register DoModal shows nothing and returns -1.
    std::vector<AppealFrame::HostObject> RequiredObjects() const override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void OnSelchangeRegion();
    void OnSelchangeArea();
    void OnSelchangeSchool();
    void OnSelchangeSubject();
    void OnSelchangeExamDate();
    void OnSelchangeCondition();
    void OnSelchangeCriterion();

private:
    QComboBox* Combo(UINT id) const;
};
