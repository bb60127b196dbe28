#include "CAppealNewAppendixPage.h"

#include "AppendixCopy.h"
#include "AppendixPageCommon.h"
#include "AppendixTemplate.h"
#include "CAppeal.h"
#include "CAppealAddAppendixDlg.h"
#include "CAppealAppendix.h"
#include "CReportCtrl.h"

using namespace AppendixTemplate;
using namespace AppendixPages;

CAppealNewAppendixPage::CAppealNewAppendixPage(SCHEME::CScheme* scheme,
                                               RBD::CRegionArray* regionArray,
                                               CConnectionDB* connection, int readOnly,
                                               QWidget* parent)
    : CAppealDataPage(scheme, regionArray, connection, readOnly, parent) {
    list = Build(this);
    Connect(this, IdOpen, &CAppealNewAppendixPage::OnOpen);
    Connect(this, IdMultiAdd, &CAppealNewAppendixPage::OnMultiAdd);
    Connect(this, IdMaterials, &CAppealNewAppendixPage::OnAditionalAdd);
    Connect(this, IdDelete, &CAppealNewAppendixPage::OnDelete);
    list->SetDoubleClickHandler([this](int row, int) {
        if (row >= 0)
            OnOpen();
    });
}

CAppealNewAppendixPage::~CAppealNewAppendixPage() = default;

CString CAppealNewAppendixPage::PageName() {
    return "Новые приложения";
}

CAppeal* CAppealNewAppendixPage::Appeal() const {
    return const_cast<CAppeal*>(appeal);
}

BOOL CAppealNewAppendixPage::OnInitDialog() {
    CAppealDataPage::OnInitDialog();
    list->SetExtendedStyle(CReportCtrl::LVS_EX_FLATSB | CReportCtrl::LVS_EX_FULLROWSELECT |
                           CReportCtrl::LVS_EX_GRIDLINES);
    list->InsertColumn(0, "Имя файла", CReportCtrl::LVCFMT_LEFT, 350);
    HideButtons(this, readOnly);
    return TRUE;
}

void CAppealNewAppendixPage::resizeEvent(QResizeEvent* event) {
    CAppealDataPage::resizeEvent(event);
    Layout(this);
}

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
    m_copies.erase(row);
    newAppendixes->Del(position);
    list->DeleteItem(mark);
}

void CAppealNewAppendixPage::OnAditionalAdd() {
    OnAdd();
}

int CAppealNewAppendixPage::AddNew(_smart_ptr_t<CAppealAppendix> record, const CString& path,
                                   CString* error) {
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

void CAppealNewAppendixPage::OnAdd() {
    CAppealAddAppendixDlg dialog(this);
    dialog.appeal = Appeal();
    if (dialog.DoModal() != IDOK)
        return;
    AppealFrame::CWaitNotice notice("Создается новое приложение...", this);
    CString error;
    if (!AddNew(_smart_ptr_t<CAppealAppendix>(new CAppealAppendix(dialog.appendix)),
                dialog.filePath, &error))
        return (void)notice.ErrorBox(error);
}

void CAppealNewAppendixPage::OnMultiAdd() {
    CAppeal* owner = Appeal();
    if (!owner || !newAppendixes)
        return;
    const std::vector<CString> paths = ChooseSheets(*owner, settings);
    if (paths.empty())
        return;
    AppealFrame::CWaitNotice notice("Создается новое приложение...", this);
    CString error;
    for (const CString& path : paths)
        if (!AddNew(SheetRecord(*owner, path), path, &error))
            return (void)notice.ErrorBox(error);
}
