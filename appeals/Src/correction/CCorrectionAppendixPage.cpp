#include "CCorrectionAppendixPage.h"

#include "AppealFrame.h"
#include "AppendixPageParts.h"
#include "CConnectionDB.h"
#include "CCorrectionAddAppendixDlg.h"
#include "CReportCtrl.h"
#include "RbdRegionArray.h"

namespace Parts = CorrectionAppendixParts;

CCorrectionAppendixPage::CCorrectionAppendixPage(SCHEME::CScheme* scheme,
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

CCorrectionAppendixPage::~CCorrectionAppendixPage() = default;

BOOL CCorrectionAppendixPage::OnInitDialog() {
    CCorrectionDataPage::OnInitDialog();
    Parts::Init(this, m_list, readOnly);
    return TRUE;
}

void CCorrectionAppendixPage::resizeEvent(QResizeEvent* event) {
    CCorrectionDataPage::resizeEvent(event);
    OnSize();
}

void CCorrectionAppendixPage::OnSize() {
    Parts::Layout(this, m_list, readOnly);
}

void CCorrectionAppendixPage::UpdatePage(const CCorrection* correction) {
    CCorrectionDataPage::UpdatePage(correction);
    m_list->DeleteAllItems();
    m_shown.clear();
    if (!correction || !correction->GetAppendixes())
        return;
    for (const auto& appendix : *correction->GetAppendixes())
        AddRow(appendix);
}

void CCorrectionAppendixPage::_UpdateItem(long row, const CCorrectionAppendix* appendix) {
    m_list->SetItemData(row, reinterpret_cast<DWORD_PTR>(appendix));
    m_list->SetItemText(row, 0, appendix ? appendix->GetFileName() : CString());
}

void CCorrectionAppendixPage::AddRow(const _smart_ptr_t<CCorrectionAppendix>& appendix) {
    m_shown.push_back(appendix);
    const int row = m_list->InsertItem(m_list->GetItemCount(), "");
    _UpdateItem(row, appendix.get());
}

void CCorrectionAppendixPage::OnOpen() {
    const int row = m_list->GetSelectionMark();
    if (row < 0)
        return (void)AppealFrame::ShowInfo("Выберите приложение для открытия.");
    auto* appendix = reinterpret_cast<CCorrectionAppendix*>(m_list->GetItemData(row));
    if (!appendix)
        return (void)AppealFrame::ShowError("Нулевой указатель на приложение коррекции!");
    AppealFrame::CWaitNotice notice("Загружается приложение...", this);
    CString error;
    // The content is let go whichever way the step ends.
    struct Release {
        CCorrectionAppendix* appendix;
        ~Release() {
            if (appendix->GetAppendixData())
                appendix->GetAppendixData()->FreeData();
        }
    } release{appendix};
    if (!connection || !appendix->LoadData(*connection, &error))
        return (void)notice.ErrorBox(error);
    Parts::WriteAndOpen(*appendix, this, [&notice] { notice.Close(); });
}

bool CCorrectionAppendixPage::StoreFile(const CORRECTIONAPPENDIX& record, const CString& path,
                                        AppealFrame::CWaitNotice& notice) {
    _smart_ptr_t<CCorrectionAppendix> appendix(new CCorrectionAppendix);
    *appendix = record;
    AppealFrame::CTransactionScope transaction(*connection);
    CString error;
    if (!transaction.Begin(&error) || !appendix->LoadFile(path, &error) ||
        !appendix->InsertDB(*connection, &error) || !appendix->SaveData(*connection, &error) ||
        !appendix->InitPointers(*correction, *scheme, *regionArray, &error) ||
        !transaction.Commit(&error)) {
        notice.ErrorBox(error);
        return false;
    }
    if (appendix->GetAppendixData())
        appendix->GetAppendixData()->FreeData();
    // Memory follows the database: listed only once committed.
    correction->GetAppendixes()->Add(appendix);
    AddRow(appendix);
    return true;
}

void CCorrectionAppendixPage::OnMultiAdd() {
    if (!correction)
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
        if (!StoreFile(record, path, notice))
            return;
    }
}

void CCorrectionAppendixPage::OnAdd() {
    if (!correction)
        return;
    CCorrectionAddAppendixDlg dialog(this);
    dialog.correction = const_cast<CCorrection*>(correction);
    if (dialog.DoModal() != IDOK)
        return;
    AppealFrame::CWaitNotice notice("Создается новое приложение...", this);
    StoreFile(dialog.appendix, dialog.filePath, notice);
}

void CCorrectionAppendixPage::OnDelete() {
    const int row = m_list->GetSelectionMark();
    if (row < 0)
        return (void)AppealFrame::ShowInfo("Выберите приложение для удаления.");
    auto* shown = reinterpret_cast<const CCorrectionAppendix*>(m_list->GetItemData(row));
    _smart_ptr_t<CCorrectionAppendix> appendix;
    if (shown && correction && correction->GetAppendixes())
        appendix = correction->GetAppendixes()->GetByID(shown->GetREGIONCODE(),
                                                        shown->GetCorrectionAppendixID());
    if (!appendix)
        return (void)AppealFrame::ShowInfo("Объект не найден в массиве.");
    if (!AppealFrame::AskYesNo(FormatWithText("Удалить приложение '%s'?", appendix->GetFileName()),
                               true))
        return;
    AppealFrame::CWaitNotice notice("Удаляется приложение...", this);
    AppealFrame::CTransactionScope transaction(*connection);
    CString error;
    if (!transaction.Begin(&error) || !appendix->DeleteDB(*connection, &error) ||
        !transaction.Commit(&error))
        return (void)notice.ErrorBox(error);
    correction->GetAppendixes()->Del(appendix);
    m_list->DeleteItem(row);
    // The row's pointer stays valid until here: drop our hold last.
    for (auto it = m_shown.begin(); it != m_shown.end(); ++it) {
        if (it->get() == shown) {
            m_shown.erase(it);
            break;
        }
    }
}
