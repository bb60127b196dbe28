#pragma once

// What the correction appendix pages share: the list of a correction's appendices with its
// open, add and delete steps. A page says where its appendices live and what storing, loading
// and removing one takes.
#include <vector>

#include "CCorrection.h"
#include "CCorrectionDataPage.h"
#include "QorControlACExport.h"

class CReportCtrl;
namespace AppealFrame {
class CWaitNotice;
}

class QOR_CONTROLAC_API CCorrectionAppendixPageBase : public CCorrectionDataPage {
public:
    enum : UINT {
        IdList = 2028,
        IdOpen = 5034,
        IdMultiAdd = 5039,
        IdAdd = 5041,
        IdDelete = 5040,
        IdCrc = 29036,
    };

    ~CCorrectionAppendixPageBase() override;

    void UpdatePage(const CCorrection* correction) override;
    virtual void _UpdateItem(long row, const CCorrectionAppendix* appendix);

    CReportCtrl* List() const { return m_list; }

    void OnOpen();
    void OnMultiAdd();
    void OnAditionalAdd() { OnAdd(); }
    void OnAdd();
    void OnDelete();

protected:
    CCorrectionAppendixPageBase(SCHEME::CScheme* scheme, RBD::CRegionArray* regionArray,
                                CConnectionDB* connection, int readOnly, QWidget* parent);

    BOOL OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;
    void OnSize();

    /// The appendices the page lists and adds to; null when there are none to work on.
    virtual CCorrectionAppendixArray* Appendixes() const = 0;
    /// Opens the appendix of a row; `notice` is the step's.
    virtual void Open(CCorrectionAppendix& appendix, AppealFrame::CWaitNotice& notice);
    /// Fills `appendix` (its record set) from the file at `path` and keeps it; false with `error`.
    virtual bool Store(CCorrectionAppendix& appendix, const CString& path, CString* error) = 0;
    /// The listed appendix a row shows; null when it is gone.
    virtual _smart_ptr_t<CCorrectionAppendix> Find(const CCorrectionAppendix* shown) const;
    /// Lets go of `appendix` where it is kept; false with `error`.
    virtual bool Remove(CCorrectionAppendix& appendix, CString* error);

private:
    /// Stores one file as a new appendix and lists it; false after showing the error.
    bool AddFile(const CORRECTIONAPPENDIX& record, const CString& path,
                 AppealFrame::CWaitNotice& notice);
    void AddRow(const _smart_ptr_t<CCorrectionAppendix>& appendix);

    CReportCtrl* m_list = nullptr;
    /// What the rows' item data point at, kept alive while listed.
    std::vector<_smart_ptr_t<CCorrectionAppendix>> m_shown;
};
