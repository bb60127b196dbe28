/*
 * The base for both appendix pages. It builds the shared template and wires the open, add-sheets,
 * materials and delete buttons, and a double click on a row, to the page's handlers. It lays the
 * controls out again on each resize. Adding one file runs the add dialog and passes its record to
 * AddRecord. Adding sheets picks files with ChooseSheets and adds one record per path, stopping at
 * the first failure. CAppealAppendixPage supplies OnOpen, OnDelete, AddRecord and Appendixes.
 */
#include "CAppealAppendixPageBase.h"

#include "AppendixPageCommon.h"
#include "AppendixTemplate.h"
#include "CAppeal.h"
#include "CAppealAddAppendixDlg.h"
#include "CAppealAppendix.h"
#include "CReportCtrl.h"

using namespace AppendixTemplate;
using namespace AppendixPages;

CAppealAppendixPageBase::CAppealAppendixPageBase(SCHEME::CScheme* scheme,
                                                 RBD::CRegionArray* regionArray,
                                                 CConnectionDB* connection, int readOnly,
                                                 QWidget* parent)
    : CAppealDataPage(scheme, regionArray, connection, readOnly, parent) {
    list = Build(this);
    Connect(this, IdOpen, &CAppealAppendixPageBase::OnOpen);
    Connect(this, IdMultiAdd, &CAppealAppendixPageBase::OnMultiAdd);
    Connect(this, IdMaterials, &CAppealAppendixPageBase::OnAditionalAdd);
    Connect(this, IdDelete, &CAppealAppendixPageBase::OnDelete);
    // A double click outside any row gives a negative row and is ignored.
    list->SetDoubleClickHandler([this](int row, int) {
        if (row >= 0)
            OnOpen();
    });
}

CAppealAppendixPageBase::~CAppealAppendixPageBase() = default;

CAppeal* CAppealAppendixPageBase::Appeal() const {
    // The page edits the appendices of the dialog's own appeal record.
    return const_cast<CAppeal*>(appeal);
}

void CAppealAppendixPageBase::resizeEvent(QResizeEvent* event) {
    CAppealDataPage::resizeEvent(event);
    Layout(this);
}

void CAppealAppendixPageBase::OnAditionalAdd() {
    OnAdd();
}

void CAppealAppendixPageBase::OnAdd() {
    CAppealAddAppendixDlg dialog(this);
    dialog.appeal = Appeal();
    if (dialog.DoModal() != IDOK)
        return;
    AppealFrame::CWaitNotice notice("Создается новое приложение...", this);
    CString error;
    // The dialog's record is copied into a new heap object, so it outlives the dialog. The full
    // path for loading comes from filePath.
    if (!AddRecord(_smart_ptr_t<CAppealAppendix>(new CAppealAppendix(dialog.appendix)),
                   dialog.filePath, &error))
        return (void)notice.ErrorBox(error);
}

void CAppealAppendixPageBase::OnMultiAdd() {
    CAppeal* owner = Appeal();
    // Stops quietly without an appeal or an appendix array.
    if (!owner || !Appendixes())
        return;
    const std::vector<CString> paths = ChooseSheets(*owner, settings);
    if (paths.empty())
        return;
    AppealFrame::CWaitNotice notice("Создается новое приложение...", this);
    CString error;
    // Each record is stored in its own transaction inside AddRecord. Files added before a failure
    // stay added when the loop stops.
    for (const CString& path : paths) {
        const _smart_ptr_t<CAppealAppendix> record = SheetRecord(*owner, path);
        if (!CObjectAppendix::CheckFileName(record->GetFileName(), &error) ||
            !AddRecord(record, path, &error))
            return (void)notice.ErrorBox(error);
    }
}
