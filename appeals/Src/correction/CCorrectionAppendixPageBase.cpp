/*
 * Shows a correction's appendices as a one-column list and runs open, add, multi-add and delete on
 * them. Each row holds a raw appendix pointer as item data, while m_shown holds a smart pointer
 * per row so those pointers stay valid; UpdatePage rebuilds both together. Database work goes
 * through Open, Store, Find and Remove, which the derived page supplies its own versions of. Here
 * Remove reports success without any work and Find matches by pointer identity. A new appendix
 * joins the correction's array and the list only after Store succeeds.
 */
#include "CCorrectionAppendixPageBase.h"

#include "AppealFrame.h"
#include "AppendixPageParts.h"
#include "CCorrectionAddAppendixDlg.h"
#include "CReportCtrl.h"

namespace Parts = CorrectionAppendixParts;

CCorrectionAppendixPageBase::CCorrectionAppendixPageBase(SCHEME::CScheme* scheme,
                                                         RBD::CRegionArray* regionArray,
                                                         CConnectionDB* connection, int readOnly,
                                                         QWidget* parent)
    : CCorrectionDataPage(scheme, regionArray, connection, readOnly, parent) {
    // Maps each button id to its handler; any other id does nothing.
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

CCorrectionAppendixPageBase::~CCorrectionAppendixPageBase() = default;

BOOL CCorrectionAppendixPageBase::OnInitDialog() {
    CCorrectionDataPage::OnInitDialog();
    Parts::Init(this, m_list, readOnly);
    return TRUE;
}

void CCorrectionAppendixPageBase::resizeEvent(QResizeEvent* event) {
    CCorrectionDataPage::resizeEvent(event);
    OnSize();
}

void CCorrectionAppendixPageBase::OnSize() {
    Parts::Layout(this, m_list, readOnly);
}

void CCorrectionAppendixPageBase::UpdatePage(const CCorrection* correction) {
    CCorrectionDataPage::UpdatePage(correction);
    // Rows and m_shown are cleared together so that every row's pointer is again held by m_shown
    // after the rebuild.
    m_list->DeleteAllItems();
    m_shown.clear();
    const CCorrectionAppendixArray* appendixes = Appendixes();
    // Without a correction the list stays empty.
    if (!appendixes)
        return;
    for (const auto& appendix : *appendixes)
        AddRow(appendix);
}

void CCorrectionAppendixPageBase::_UpdateItem(long row, const CCorrectionAppendix* appendix) {
    // The raw pointer is the row's link to its appendix; a null pointer gives an empty name.
    m_list->SetItemData(row, reinterpret_cast<DWORD_PTR>(appendix));
    m_list->SetItemText(row, 0, appendix ? appendix->GetFileName() : CString());
}

void CCorrectionAppendixPageBase::AddRow(const _smart_ptr_t<CCorrectionAppendix>& appendix) {
    // The smart pointer is kept before the row exists, so no row ever shows a pointer that nothing
    // holds.
    m_shown.push_back(appendix);
    const int row = m_list->InsertItem(m_list->GetItemCount(), "");
    _UpdateItem(row, appendix.get());
}

void CCorrectionAppendixPageBase::OnOpen() {
    const int row = m_list->GetSelectionMark();
    if (row < 0)
        return (void)AppealFrame::ShowInfo("Выберите приложение для открытия.");
    auto* appendix = reinterpret_cast<CCorrectionAppendix*>(m_list->GetItemData(row));
    // A row without item data is reported instead of opened.
    if (!appendix)
        return (void)AppealFrame::ShowError("Нулевой указатель на приложение коррекции!");
    AppealFrame::CWaitNotice notice("Загружается приложение...", this);
    Open(*appendix, notice);
}

void CCorrectionAppendixPageBase::Open(CCorrectionAppendix& appendix,
                                       AppealFrame::CWaitNotice& notice) {
    // WriteAndOpen is given a callback that closes the wait notice.
    Parts::WriteAndOpen(appendix, this, [&notice] { notice.Close(); });
}

bool CCorrectionAppendixPageBase::AddFile(const CORRECTIONAPPENDIX& record, const CString& path,
                                          AppealFrame::CWaitNotice& notice) {
    // The new appendix takes every field of the prepared record before it is stored.
    _smart_ptr_t<CCorrectionAppendix> appendix(new CCorrectionAppendix);
    *appendix = record;
    CString error;
    if (!Store(*appendix, path, &error)) {
        notice.ErrorBox(error);
        return false;
    }
    // Memory follows where the appendix is kept: listed only once stored.
    Appendixes()->Add(appendix);
    AddRow(appendix);
    return true;
}

void CCorrectionAppendixPageBase::OnMultiAdd() {
    // Adding needs both a correction and its appendix array.
    if (!correction || !Appendixes())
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
        // Stops at the first failing file; the files stored before it stay in the array and the
        // list.
        if (!AddFile(record, path, notice))
            return;
    }
}

void CCorrectionAppendixPageBase::OnAdd() {
    if (!correction || !Appendixes())
        return;
    CCorrectionAddAppendixDlg dialog(this);
    // The dialog only reads the correction's region code and ID in its OnInitDialog.
    dialog.correction = const_cast<CCorrection*>(correction);
    if (dialog.DoModal() != IDOK)
        return;
    AppealFrame::CWaitNotice notice("Создается новое приложение...", this);
    // The result is not needed here: AddFile has already shown any error.
    AddFile(dialog.appendix, dialog.filePath, notice);
}

_smart_ptr_t<CCorrectionAppendix> CCorrectionAppendixPageBase::Find(
    const CCorrectionAppendix* shown) const {
    _smart_ptr_t<CCorrectionAppendix> found;
    if (const CCorrectionAppendixArray* appendixes = Appendixes()) {
        // The loop does not stop at a match, so the last element with this address is returned; an
        // unknown pointer gives an empty result.
        for (const auto& candidate : *appendixes) {
            if (candidate.get() == shown)
                found = candidate;
        }
    }
    return found;
}

// Reports success without touching the database; CCorrectionAppendixPage supplies its own Remove
// that deletes the row in a transaction.
bool CCorrectionAppendixPageBase::Remove(CCorrectionAppendix&, CString*) {
    return true;
}

void CCorrectionAppendixPageBase::OnDelete() {
    const int row = m_list->GetSelectionMark();
    if (row < 0)
        return (void)AppealFrame::ShowInfo("Выберите приложение для удаления.");
    auto* shown = reinterpret_cast<const CCorrectionAppendix*>(m_list->GetItemData(row));
    // Resolves the row's pointer to the array's element; if none matches, nothing is deleted.
    _smart_ptr_t<CCorrectionAppendix> appendix = Find(shown);
    if (!appendix)
        return (void)AppealFrame::ShowInfo("Объект не найден в массиве.");
    if (!AppealFrame::AskYesNo(FormatWithText("Удалить приложение '%s'?", appendix->GetFileName()),
                               true))
        return;
    AppealFrame::CWaitNotice notice("Удаляется приложение...", this);
    CString error;
    if (!Remove(*appendix, &error))
        return (void)notice.ErrorBox(error);
    // The array drops the appendix before the row goes, while m_shown still holds it.
    Appendixes()->Del(appendix);
    m_list->DeleteItem(row);
    // The row's pointer stays valid until here: drop our hold last.
    for (auto it = m_shown.begin(); it != m_shown.end(); ++it) {
        if (it->get() == shown) {
            m_shown.erase(it);
            break;
        }
    }
}
