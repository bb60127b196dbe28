#pragma once

// One appendix with its checksum beside the participant's scanned sheets and theirs, so the
// operator sees whether the appended file is one of the participant's own sheet images. It only
// reads; the appendix is written to the view folder as its local copy.
#include "AppealFrame.h"
#include "CDialog.h"
#include "CString.h"
#include "QorControlACExport.h"

class CConnectionDB;
class CObjectAppendix;
class CReportCtrl;

class QOR_CONTROLAC_API CAppealViewAppendixDlg : public CAppealDialog<CDialog> {
public:
    enum : UINT {
        IDD = 5029,
        IdFile = 2027,
        IdCrc = 5088,
        IdList = 2028,
    };
    enum : COLORREF {
        Green = 0x7700,
        Red = 0x77,
        Teal = 0x777700,
        Black = 0,
    };

    explicit CAppealViewAppendixDlg(QWidget* parent = nullptr);
    ~CAppealViewAppendixDlg() override;

    /// Required: an appeal appendix whose appeal pointer is set.
    CObjectAppendix* appendix = nullptr;
    /// Required when the appendix's content is not loaded.
    CConnectionDB* connection = nullptr;
    CReportCtrl* list = nullptr;

    /// The stored images of a sheet in SQL Server's words, with the barcode bound; PostgreSQL
    /// runs it as WITH RECURSIVE.
    static const char* const kImageQuery;

protected:
    std::vector<AppealFrame::HostObject> RequiredObjects() const override;
    BOOL OnInitDialog() override;
    /// Shows the appendix, its checksum and the sheets' rows.
    void _UpdateAppendix();
};
