#pragma once

// Appendices collected in memory while a correction is confirmed: the owning dialog keeps them
// with their content; nothing is written to the database here.
#include <vector>

#include "CCorrection.h"
#include "CCorrectionDataPage.h"
#include "QorControlACExport.h"

class CReportCtrl;
namespace AppealFrame {
class CWaitNotice;
}

class QOR_CONTROLAC_API CCorrectionNewAppendixPage : public CCorrectionDataPage {
public:
    enum : UINT {
        IdList = 2028,
        IdOpen = 5034,
        IdMultiAdd = 5039,
        IdAdd = 5041,
        IdDelete = 5040,
        IdCrc = 29036,
    };

    CCorrectionNewAppendixPage(SCHEME::CScheme* scheme, RBD::CRegionArray* regionArray,
                               CConnectionDB* connection, int readOnly, QWidget* parent = nullptr);
    ~CCorrectionNewAppendixPage() override;

    void UpdatePage(const CCorrection* correction) override;
    CString PageName() override { return "Новые приложения"; }
    virtual void _UpdateItem(long row, const CCorrectionAppendix* appendix);

    CReportCtrl* List() const { return m_list; }

    void OnOpen();
    void OnMultiAdd();
    void OnAditionalAdd() { OnAdd(); }
    void OnAdd();
    void OnDelete();

    /// The owning dialog's list; set by it right after the page is created.
    CCorrectionAppendixArray* newAppendixes = nullptr;

protected:
    BOOL OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;
    void OnSize();

private:
    /// Reads one file into a new appendix and lists it; false after showing the error.
    bool AddFile(const CORRECTIONAPPENDIX& record, const CString& path,
                 AppealFrame::CWaitNotice& notice);
    void AddRow(const _smart_ptr_t<CCorrectionAppendix>& appendix);

    CReportCtrl* m_list = nullptr;
};
