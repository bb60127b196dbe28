/*
 * Lists the appendix records held in newAppendixes in a one-column report, one row each, with each
 * row's item data pointing at its record. UpdatePage rebuilds every row from the array. AddRecord
 * checks a file and loads it into a new record, then appends the record and its row. OnDelete
 * removes a record, its cached copy path and its row together. OnOpen writes a local copy of a
 * record's bytes on first open, keeps that path in m_copies keyed by the record pointer, and opens
 * the copy.
 */
#include "CAppealNewAppendixPage.h"

#include "AppendixCopy.h"
#include "AppendixPageCommon.h"
#include "AppendixTemplate.h"
#include "CAppeal.h"
#include "CAppealAppendix.h"
#include "CReportCtrl.h"

using namespace AppendixTemplate;
using namespace AppendixPages;

CAppealNewAppendixPage::CAppealNewAppendixPage(SCHEME::CScheme* scheme,
                                               RBD::CRegionArray* regionArray,
                                               CConnectionDB* connection, int readOnly,
                                               QWidget* parent)
    : CAppealAppendixPageBase(scheme, regionArray, connection, readOnly, parent) {}

CAppealNewAppendixPage::~CAppealNewAppendixPage() = default;

CString CAppealNewAppendixPage::PageName() {
    return "Новые приложения";
}

BOOL CAppealNewAppendixPage::OnInitDialog() {
    CAppealDataPage::OnInitDialog();
    list->SetExtendedStyle(CReportCtrl::LVS_EX_FLATSB | CReportCtrl::LVS_EX_FULLROWSELECT |
                           CReportCtrl::LVS_EX_GRIDLINES);
    list->InsertColumn(0, "Имя файла", CReportCtrl::LVCFMT_LEFT, 350);
    HideButtons(this, readOnly);
    return TRUE;
}

// Rows are inserted in array order, so row i shows the record at position i of newAppendixes;
// without an array the list is left empty.
void CAppealNewAppendixPage::UpdatePage(const CAppeal* appeal) {
    CAppealDataPage::UpdatePage(appeal);
    list->DeleteAllItems();
    if (!newAppendixes)
        return;
    long row = 0;
    for (const _smart_ptr_t<CAppealAppendix>& appendix : *newAppendixes) {
        list->InsertItem(int(row), CString());
        _UpdateItem(row++, appendix.get());
    }
}

void CAppealNewAppendixPage::_UpdateItem(long row, const CAppealAppendix* appendix) {
    // The record pointer kept as item data is how OnOpen and OnDelete get from the selected row
    // back to its record; a null record shows an empty name.
    list->SetItemData(int(row), reinterpret_cast<DWORD_PTR>(appendix));
    list->SetItemText(int(row), 0, appendix ? appendix->GetFileName() : CString());
}

void CAppealNewAppendixPage::OnOpen() {
    const int mark = list->GetSelectionMark();
    if (mark < 0) {
        AppealFrame::ShowInfo("Выберите приложение для открытия.");
        return;
    }
    const auto* appendix = reinterpret_cast<const CAppealAppendix*>(list->GetItemData(mark));
    if (!appendix) {
        AppealFrame::ShowError("Нулевой указатель на приложение апелляции!");
        return;
    }
    AppealFrame::CWaitNotice notice("Загружается приложение...", this);
    CString error;
    // The first open of a record adds an empty entry here. LocalCopy fills it with the copy's
    // path, and later opens reuse that copy while CopyExists reports it present.
    CString& path = m_copies[appendix];
    // The record holds its content until the appeal is stored.
    if (!CopyExists(path) &&
        !AppendixCopy::LocalCopy(AppendixCopy::ViewFolder(), appendix->GetFileName(),
                                 Bytes(*appendix), path, &error))
        return (void)notice.ErrorBox(error);
    if (!OpenCopy(path, &error))
        return (void)notice.ErrorBox(error);
    notice.Close();
}

void CAppealNewAppendixPage::OnDelete() {
    const int mark = list->GetSelectionMark();
    if (mark < 0) {
        AppealFrame::ShowInfo("Выберите приложение для удаления.");
        return;
    }
    // Every record added here has the same empty identifier: the row's own record is the one
    // to go.
    const auto* row = reinterpret_cast<const CAppealAppendix*>(list->GetItemData(mark));
    // Size() as the start value means not found. The search compares pointers, so with three
    // records and the second one selected, position becomes 1.
    unsigned long position = newAppendixes ? newAppendixes->Size() : 0;
    for (unsigned long i = 0; newAppendixes && i < newAppendixes->Size(); ++i)
        if (newAppendixes->Get(i).get() == row) {
            position = i;
            break;
        }
    if (!row || !newAppendixes || position >= newAppendixes->Size()) {
        AppealFrame::ShowInfo("Объект не найден в массиве.");
        return;
    }
    CString question;
    question.Format("Удалить приложение '%s'?", row->GetFileName().GetString());
    if (!AppealFrame::AskYesNo(question, true))
        return;
    AppealFrame::CWaitNotice notice("Удаляется приложение...", this);
    // The cached copy path goes with the record, keyed by the same pointer, before the record
    // leaves the array.
    m_copies.erase(row);
    newAppendixes->Del(position);
    list->DeleteItem(mark);
}

int CAppealNewAppendixPage::AddRecord(_smart_ptr_t<CAppealAppendix> record, const CString& path,
                                      CString* error) {
    // Returns 0 when the page has no appeal or no array, or when the name check, file load or
    // appeal setup fails with error set by that call; the record is then not added. On success the
    // row goes at the end, keeping rows in array order.
    CAppeal* owner = Appeal();
    if (!owner || !newAppendixes)
        return 0;
    record->SetAppeal(owner);
    record->SetObjectAppendixAppeal(owner);
    if (!CObjectAppendix::CheckFileName(record->GetFileName(), error) ||
        !record->LoadFile(path, error) ||
        !record->InitAppealAppendix(*owner, *scheme, *regionArray, error))
        return 0;
    newAppendixes->Add(record);
    const int row = list->InsertItem(list->GetItemCount(), CString());
    _UpdateItem(row, record.get());
    return 1;
}
