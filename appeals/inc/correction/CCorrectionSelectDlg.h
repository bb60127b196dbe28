#pragma once

// The filter of a correction list: region, area and school in cascading lists, the condition,
// the beginnings of the names and the document, the row limit and the correction identifier.
// It reads no database. The lists write their codes into `selector` as they change, also when
// the dialog is then cancelled; the texts and the row limit only through "Выбрать".
#include "AppealFrame.h"
#include "CCorrection.h"
#include "CDialog.h"
#include "QorControlACExport.h"
#include "RbdRegionArray.h"

class QComboBox;

class QOR_CONTROLAC_API CCorrectionSelectDlg : public CAppealDialog<CDialog> {
public:
    enum : UINT {
        IDD = 5028,
        IdRegion = 2015,
        IdArea = 2016,
        IdSchool = 2017,
        IdSurname = 2018,
        IdName = 2020,
        IdSecondName = 2023,
        IdDocumentSeries = 2024,
        IdDocumentNumber = 2025,
        IdRowLimit = 2026,
        IdCorrectionId = 2027,
        IdCondition = 29001,
    };

    explicit CCorrectionSelectDlg(QWidget* parent = nullptr);
    ~CCorrectionSelectDlg() override;

    CCorrectionSelector selector;
    /// Required; borrowed.
    RBD::CRegionArray* regionArray = nullptr;

protected:
    /// Without a register DoModal shows nothing and returns -1.
    std::vector<AppealFrame::HostObject> RequiredObjects() const override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void OnSelchangeRegion();
    void OnSelchangeArea();
    void OnSelchangeSchool();
    void OnSelchangeCondition();

private:
    QComboBox* Combo(UINT id) const;
};
