#pragma once

// The appendices stored with a correction: opened into the view folder, added and deleted at
// once in the database, one transaction per file.
#include <vector>

#include "CCorrection.h"
#include "CCorrectionDataPage.h"
#include "QorControlACExport.h"

class CReportCtrl;
namespace AppealFrame {
class CWaitNotice;
}

class QOR_CONTROLAC_API CCorrectionAppendixPage : public CCorrectionDataPage {
public:
    enum : UINT {
        IdList = 2028,
        IdOpen = 5034,
        IdMultiAdd = 5039,
        IdAdd = 5041,
        IdDelete = 5040,
        IdCrc = 29036,
    };

    CCorrectionAppendixPage(SCHEME::CScheme* scheme, RBD::CRegionArray* regionArray,
                            CConnectionDB* connection, int readOnly, QWidget* parent = nullptr);
    ~CCorrectionAppendixPage() override;

    void UpdatePage(const CCorrection* correction) override;
    CString PageName() override { return "Приложения"; }
    virtual void _UpdateItem(long row, const CCorrectionAppendix* appendix);

    CReportCtrl* List() const { return m_list; }

    void OnOpen();
    void OnMultiAdd();
    void OnAditionalAdd() { OnAdd(); }
    void OnAdd();
    void OnDelete();

protected:
    BOOL OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;
    void OnSize();

private:
    /// Stores one file as a new appendix and lists it; false after showing the error.
    bool StoreFile(const CORRECTIONAPPENDIX& record, const CString& path,
                   AppealFrame::CWaitNotice& notice);
    void AddRow(const _smart_ptr_t<CCorrectionAppendix>& appendix);

    CReportCtrl* m_list = nullptr;
    /// What the rows' item data point at, kept alive while listed.
    std::vector<_smart_ptr_t<CCorrectionAppendix>> m_shown;
};
