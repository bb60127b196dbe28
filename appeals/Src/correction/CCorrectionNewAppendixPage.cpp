#include "CCorrectionNewAppendixPage.h"

#include "AppealFrame.h"
#include "AppendixPageParts.h"
#include "CCorrectionAddAppendixDlg.h"
#include "CReportCtrl.h"
#include "RbdRegionArray.h"

namespace Parts = CorrectionAppendixParts;

CCorrectionNewAppendixPage::CCorrectionNewAppendixPage(SCHEME::CScheme* scheme,
                                                       RBD::CRegionArray* regionArray,
                                                       CConnectionDB* connection, int readOnly,
                                                       QWidget* parent)
    : CCorrectionDataPage(scheme, regionArray, connection, readOnly, parent) {
    m_list = Parts::Build(this, [this](UINT id) {
        switch (id) {
            case IdOpen:
                return OnOpen();
            case IdMultiAdd:
                return OnMultiAdd();
            case IdAdd:
                return OnAditionalAdd();
            case IdDelete:
                return OnDelete();
            default:
                return;
        }
    });
}

CCorrectionNewAppendixPage::~CCorrectionNewAppendixPage() = default;

BOOL CCorrectionNewAppendixPage::OnInitDialog() {
    CCorrectionDataPage::OnInitDialog();
    Parts::Init(this, m_list, readOnly);
    return TRUE;
}

void CCorrectionNewAppendixPage::resizeEvent(QResizeEvent* event) {
    CCorrectionDataPage::resizeEvent(event);
    OnSize();
}

void CCorrectionNewAppendixPage::OnSize() {
    Parts::Layout(this, m_list, readOnly);
}

void CCorrectionNewAppendixPage::UpdatePage(const CCorrection* correction) {
    CCorrectionDataPage::UpdatePage(correction);
    m_list->DeleteAllItems();
    if (!newAppendixes)
        return;
    for (const auto& appendix : *newAppendixes)
        AddRow(appendix);
}

void CCorrectionNewAppendixPage::_UpdateItem(long row, const CCorrectionAppendix* appendix) {
    m_list->SetItemData(row, reinterpret_cast<DWORD_PTR>(appendix));
    m_list->SetItemText(row, 0, appendix ? appendix->GetFileName() : CString());
}

void CCorrectionNewAppendixPage::AddRow(const _smart_ptr_t<CCorrectionAppendix>& appendix) {
    const int row = m_list->InsertItem(m_list->GetItemCount(), "");
    _UpdateItem(row, appendix.get());
}

void CCorrectionNewAppendixPage::OnOpen() {
    const int row = m_list->GetSelectionMark();
    if (row < 0)
        return (void)AppealFrame::ShowInfo("Выберите приложение для открытия.");
    auto* appendix = reinterpret_cast<const CCorrectionAppendix*>(m_list->GetItemData(row));
    if (!appendix)
        return (void)AppealFrame::ShowError("Нулевой указатель на приложение коррекции!");
    AppealFrame::CWaitNotice notice("Загружается приложение...", this);
    // The content stays in memory: the dialog hands it over.
    Parts::WriteAndOpen(*appendix, this, [&notice] { notice.Close(); });
}

bool CCorrectionNewAppendixPage::AddFile(const CORRECTIONAPPENDIX& record, const CString& path,
                                         AppealFrame::CWaitNotice& notice) {
    _smart_ptr_t<CCorrectionAppendix> appendix(new CCorrectionAppendix);
    *appendix = record;
    CString error;
    if (!appendix->LoadFile(path, &error) ||
        !appendix->InitPointers(*correction, *scheme, *regionArray, &error)) {
        notice.ErrorBox(error);
        return false;
    }
    newAppendixes->Add(appendix);
    AddRow(appendix);
    return true;
}

void CCorrectionNewAppendixPage::OnMultiAdd() {
    if (!correction || !newAppendixes)
        return;
    const std::vector<CString> paths = Parts::ChooseFiles();
    if (paths.empty())
        return;
    AppealFrame::CWaitNotice notice("Создается новое приложение...", this);
    for (const CString& path : paths) {
        CORRECTIONAPPENDIX record;
        record.REGIONCODE = correction->GetREGIONCODE();
        record.CorrectionFK = correction->GetCorrectionID();
        record.FileName = Parts::FileNameOf(path);
        if (!AddFile(record, path, notice))
            return;
    }
}

void CCorrectionNewAppendixPage::OnAdd() {
    if (!correction || !newAppendixes)
        return;
    CCorrectionAddAppendixDlg dialog(this);
    dialog.correction = const_cast<CCorrection*>(correction);
    if (dialog.DoModal() != IDOK)
        return;
    AppealFrame::CWaitNotice notice("Создается новое приложение...", this);
    AddFile(dialog.appendix, dialog.filePath, notice);
}

void CCorrectionNewAppendixPage::OnDelete() {
    const int row = m_list->GetSelectionMark();
    if (row < 0)
        return (void)AppealFrame::ShowInfo("Выберите приложение для удаления.");
    // The row's own appendix: every new one has the same empty identifier, so a look-up by key
    // would find the region's first.
    auto* shown = reinterpret_cast<const CCorrectionAppendix*>(m_list->GetItemData(row));
    _smart_ptr_t<CCorrectionAppendix> appendix;
    if (newAppendixes) {
        for (const auto& candidate : *newAppendixes) {
            if (candidate.get() == shown)
                appendix = candidate;
        }
    }
    if (!appendix)
        return (void)AppealFrame::ShowInfo("Объект не найден в массиве.");
    if (!AppealFrame::AskYesNo(FormatWithText("Удалить приложение '%s'?", appendix->GetFileName()),
                               true))
        return;
    AppealFrame::CWaitNotice notice("Удаляется приложение...", this);
    m_list->DeleteItem(row);
    newAppendixes->Del(appendix);
}
