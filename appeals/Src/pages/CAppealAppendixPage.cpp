/*
 * The appendix page of an appeal. It lists each attached file with its checksum, writes a local
 * copy of each for viewing, and colours the rows whose checksum matches one of the appeal's
 * sheets. UpdatePage clears the list, the copy map and both checksum lists, then collects sheet
 * checksums from the complect and, when needed, from the database. It then fills one row per
 * appendix through _UpdateItem. Each row's item data is the raw appendix pointer, and m_copies
 * maps that pointer to its local copy path. OnOpen, OnDelete and OnFileCRC read the selected row's
 * pointer back. Adding and deleting run inside a transaction and, on failure, mark the appeal as
 * changed elsewhere.
 */
#include "CAppealAppendixPage.h"

#include <string_view>

#include "AppendixCopy.h"
#include "AppendixPageCommon.h"
#include "AppendixTemplate.h"
#include "CAppeal.h"
#include "CAppealAppendix.h"
#include "CBaseSheet.h"
#include "CComplect.h"
#include "CConnectionDB.h"
#include "CHumanTest.h"
#include "CReportCtrl.h"
#include "CSheet_AB.h"
#include "CSheet_E.h"
#include "CSheet_R.h"
#include "RecordLoading.h"

using namespace AppendixTemplate;
using namespace AppendixPages;

namespace {

// A file-wide hook set through SetChecksumViewer. While it is null, OnFileCRC does nothing.
CAppealAppendixPage::ChecksumViewer checksumViewer = nullptr;

/// Whether `crc` is one of `crcs`; an unknown checksum matches nothing.
bool Listed(const CStringArray& crcs, const CString& crc) {
    if (crc.IsEmpty())
        return false;
    for (INT_PTR i = 0; i < crcs.GetSize(); ++i)
        if (crcs[i].CompareNoCase(crc) == 0)
            return true;
    return false;
}

}  // namespace

// Two spellings of one query: LEN and length are the string-length functions of different SQL
// dialects. CollectSheetCrcs picks one by the database's dialect.
const char* const CAppealAppendixPage::kSheetCrcQuery =
    "SELECT CRC, DeleteType\r\n  FROM sht_Sheets_C\r\n WHERE Barcode = ? AND LEN(CRC) > 0\r\n";
const char* const CAppealAppendixPage::kSheetCrcQueryPortable =
    "SELECT CRC, DeleteType\r\n  FROM sht_Sheets_C\r\n WHERE Barcode = ? AND length(CRC) > 0\r\n";

void CAppealAppendixPage::SetChecksumViewer(ChecksumViewer viewer) {
    checksumViewer = viewer;
}

CAppealAppendixPage::CAppealAppendixPage(SCHEME::CScheme* scheme, RBD::CRegionArray* regionArray,
                                         CConnectionDB* connection, int readOnly, QWidget* parent)
    : CAppealAppendixPageBase(scheme, regionArray, connection, readOnly, parent) {
    Connect(this, IdFileCrc, &CAppealAppendixPage::OnFileCRC);
}

CAppealAppendixPage::~CAppealAppendixPage() = default;

CString CAppealAppendixPage::PageName() {
    return "Приложения";
}

CAppealAppendixArray* CAppealAppendixPage::Appendixes() const {
    // Null when no appeal is bound; OnMultiAdd stops on null.
    return appeal ? appeal->GetAppendixes().get() : nullptr;
}

BOOL CAppealAppendixPage::OnInitDialog() {
    CAppealDataPage::OnInitDialog();
    list->SetExtendedStyle(CReportCtrl::LVS_EX_GRIDLINES | CReportCtrl::LVS_EX_FULLROWSELECT |
                           CReportCtrl::LVS_EX_FLATSB);
    list->InsertColumn(0, "Имя файла", CReportCtrl::LVCFMT_LEFT, 150);
    list->InsertColumn(1, "CRC", CReportCtrl::LVCFMT_LEFT, 200);
    HideButtons(this, readOnly);
    return TRUE;
}

CString CAppealAppendixPage::CopyPath(int row) const {
    // The item data holds the pointer that _UpdateItem stored. A row whose copy was never made has
    // no map entry and gives an empty path.
    const auto* appendix = reinterpret_cast<const CAppealAppendix*>(list->GetItemData(row));
    const auto found = m_copies.find(appendix);
    return found == m_copies.end() ? CString() : found->second;
}

void CAppealAppendixPage::UpdatePage(const CAppeal* appeal) {
    CAppealDataPage::UpdatePage(appeal);
    // Rows, copies and checksums all belong to the previous appeal, so they are dropped even when
    // the new appeal is null.
    list->DeleteAllItems();
    m_copies.clear();
    // Only this appeal's sheets colour its rows.
    sheetCrcs.RemoveAll();
    deletedSheetCrcs.RemoveAll();
    if (!appeal)
        return;
    CollectSheetCrcs();
    const _smart_ptr_t<CAppealAppendixData> appendixes = appeal->GetAppendixes();
    if (!appendixes)
        return;
    long row = 0;
    // The counter matches each insert index because the list was emptied above. _UpdateItem then
    // fills the row at that index.
    for (const _smart_ptr_t<CAppealAppendix>& appendix : *appendixes) {
        list->InsertItem(int(row), CString());
        _UpdateItem(row++, appendix.get());
    }
}

// Adds the checksums of the complect's R, AB and C sheets to sheetCrcs. It dereferences appeal,
// which UpdatePage checks first. When the stored sheets are not enough, it reads the checksummed
// rows for the C sheet's barcode. Rows with DeleteType 3 go to deletedSheetCrcs and all others to
// sheetCrcs.
void CAppealAppendixPage::CollectSheetCrcs() {
    const _smart_ptr_t<CHumanTest> test = appeal->GetHumanTest();
    const _smart_ptr_t<CComplect> complect = test ? test->GetComplect() : _smart_ptr_t<CComplect>();
    if (!complect)
        return;
    CString sheet2Crc, sheet2Barcode;
    if (const auto r = complect->GetSheet_R())
        sheetCrcs.Add(r->GetCRC());
    if (const auto ab = complect->GetSheet_AB())
        sheetCrcs.Add(ab->GetCRC());
    if (const auto c = complect->GetSheet_C()) {
        sheetCrcs.Add(c->GetCRC());
        sheet2Crc = c->GetCRC();
        sheet2Barcode = c->GetBarcode();
    }
    // Complect type 0 with a checksum on C stops here. Type 0 without one, or any other type, goes
    // on to the query, which runs with an empty barcode when the complect has no C sheet.
    if (complect->GetComplectType() == 0 && !sheet2Crc.IsEmpty())
        return;
    if (!connection)
        return;
    CDatabase& database = *connection->GetDatabasePtr();
    const CString sql =
        database.GetDialect().AsWrittenOr(CString(kSheetCrcQuery), CString(kSheetCrcQueryPortable));
    CString error;
    const int ok = QorUseLoad::ForEachRow(
        database, sql, {CDatabaseParam(sheet2Barcode)},
        [this](CRecordset& rs) {
            CString crc, deleteType;
            rs.GetFieldValue(short(0), crc);
            rs.GetFieldValue(short(1), deleteType);
            // Rows with an empty checksum are skipped and add nothing to either list.
            if (crc.IsEmpty())
                return true;
            if (std::atol(deleteType.GetString()) == 3)
                deletedSheetCrcs.Add(crc);
            else
                sheetCrcs.Add(crc);
            return true;
        },
        &error);
    // A failed read only shows a notice. The checksums already taken from the complect still
    // colour the rows.
    if (!ok)
        AppealFrame::ShowNotice(error);
}

void CAppealAppendixPage::_UpdateItem(long row, CAppealAppendix* appendix) {
    const int r = int(row);
    // The item data is set before the null check, so a null appendix leaves a blank row, which
    // OnOpen reports as a null pointer.
    list->SetItemData(r, reinterpret_cast<DWORD_PTR>(appendix));
    if (!appendix)
        return;
    list->SetItemText(r, 0, appendix->GetFileName());
    CString error;
    // A name that CheckFileName refuses keeps its row, but it gets no copy, checksum or colour.
    if (!CObjectAppendix::CheckFileName(appendix->GetFileName(), &error)) {
        AppealFrame::ShowNotice(error);
        return;
    }
    const CString folder = AppendixCopy::ViewFolder();
    if (folder.IsEmpty()) {
        AppealFrame::ShowNotice("Не удалось создать папку для просмотра приложений.");
        return;
    }
    // Content that is not yet loaded is read from the database. Without a connection, or after a
    // failed load, the row keeps only its name.
    if (!appendix->IsLoaded() &&
        (!connection || !appendix->LoadData(*connection->GetDatabasePtr(), &error)))
        return;
    CString path;
    const std::string_view bytes = Bytes(*appendix);
    const int copied =
        AppendixCopy::LocalCopy(folder, appendix->GetFileName(), bytes, path, &error);
    // The checksum is taken from the same bytes before FreeContent releases them, and only when
    // the copy was written.
    const CString crc = copied ? AppendixCopy::Checksum(bytes) : CString();
    FreeContent(*appendix);
    if (!copied)
        return;
    m_copies[appendix] = path;
    list->SetItemText(r, 1, crc);
    // sheetCrcs is checked first, so a checksum in both lists shows in the sheet colour. A
    // checksum in neither list keeps the default colour.
    COLORREF color = CReportCtrl::kDefaultColor;
    if (Listed(sheetCrcs, crc))
        color = SheetColor;
    else if (Listed(deletedSheetCrcs, crc))
        color = DeletedSheetColor;
    list->SetItemTextColor(r, -1, color);
}

void CAppealAppendixPage::OnOpen() {
    const int mark = list->GetSelectionMark();
    if (mark < 0) {
        AppealFrame::ShowInfo("Выберите приложение для открытия.");
        return;
    }
    auto* appendix = reinterpret_cast<CAppealAppendix*>(list->GetItemData(mark));
    if (!appendix) {
        AppealFrame::ShowError("Нулевой указатель на приложение!");
        return;
    }
    AppealFrame::CWaitNotice notice("Загружается приложение...", this);
    CString error;
    // operator[] inserts an empty path for a row with no copy. CopyExists treats that path as
    // missing, so the copy is made below.
    CString path = m_copies[appendix];
    if (!CopyExists(path)) {
        // The copy has gone since the row was shown: make it again.
        if (!appendix->IsLoaded() &&
            (!connection || !appendix->LoadData(*connection->GetDatabasePtr(), &error)))
            return (void)notice.ErrorBox(error);
        const int copied = AppendixCopy::LocalCopy(
            AppendixCopy::ViewFolder(), appendix->GetFileName(), Bytes(*appendix), path, &error);
        FreeContent(*appendix);
        if (!copied)
            return (void)notice.ErrorBox(error);
        m_copies[appendix] = path;
    }
    if (!OpenCopy(path, &error))
        return (void)notice.ErrorBox(error);
    notice.Close();
}

void CAppealAppendixPage::OnFileCRC() {
    const int mark = list->GetSelectionMark();
    if (mark < 0) {
        AppealFrame::ShowInfo("Выберите приложение для просмотра CRC файла.");
        return;
    }
    auto* appendix = reinterpret_cast<CAppealAppendix*>(list->GetItemData(mark));
    // A null row pointer or no registered viewer makes the click do nothing.
    if (appendix && checksumViewer)
        checksumViewer(this, *appendix, Appeal(), connection);
}

void CAppealAppendixPage::OnDelete() {
    const int mark = list->GetSelectionMark();
    if (mark < 0) {
        AppealFrame::ShowInfo("Выберите приложение для удаления.");
        return;
    }
    const auto* row = reinterpret_cast<const CAppealAppendix*>(list->GetItemData(mark));
    const _smart_ptr_t<CAppealAppendixData> appendixes =
        appeal ? appeal->GetAppendixes() : _smart_ptr_t<CAppealAppendixData>();
    // The row's pointer is used only for its region and identifier. The record is looked up again
    // in the appeal's array, so a row with no matching stored appendix is reported rather than
    // deleted.
    const _smart_ptr_t<CAppealAppendix> found =
        row && appendixes ? appendixes->GetByID(row->GetREGIONCODE(), row->GetAppealAppendixID())
                          : _smart_ptr_t<CAppealAppendix>();
    if (!found) {
        AppealFrame::ShowInfo("Объект не найден в массиве.");
        return;
    }
    CString question;
    question.Format("Удалить приложение '%s'?", found->GetFileName().GetString());
    if (!AppealFrame::AskYesNo(question, true))
        return;
    AppealFrame::CWaitNotice notice("Удаляется приложение...", this);
    AppealFrame::CTransactionScope transaction(*connection);
    CString error;
    if (!transaction.Begin(&error) ||
        !found->DeleteAppealAppendix(*connection->GetDatabasePtr(), &error) ||
        !transaction.Commit(&error)) {
        transaction.Rollback();
        // Another station deleted the appendix, or the commit's outcome is unknown: the dialog
        // reads the appeal again, so that a retry acts on the stored appendixes.
        ChangedElsewhere();
        return (void)notice.ErrorBox(error);
    }
    // Local state changes only after a commit. The copy entry is erased while found still holds
    // the record, then the array entry and the list row are removed.
    m_copies.erase(found.get());
    appendixes->Del(found);
    list->DeleteItem(mark);
    ChangeStored();
}

// Stores the record and its file in one transaction, then initialises the record against the
// scheme, adds it to the appeal's array and appends its row. It returns 1 on success, or 0 with
// error set. ChangeStored runs once the commit succeeds, so if InitAppealAppendix fails
// afterwards, the record is stored but not listed.
int CAppealAppendixPage::AddRecord(_smart_ptr_t<CAppealAppendix> record, const CString& path,
                                   CString* error) {
    CAppeal* owner = Appeal();
    record->SetAppeal(owner);
    record->SetObjectAppendixAppeal(owner);
    {
        AppealFrame::CTransactionScope transaction(*connection);
        // The file is read after Begin. A failure at either step returns before anything is
        // inserted, without a rollback or ChangedElsewhere.
        if (!transaction.Begin(error) || !record->LoadFile(path, error))
            return 0;
        if (!record->InsertAppealAppendix(*connection->GetDatabasePtr(), error) ||
            !transaction.Commit(error)) {
            transaction.Rollback();
            // A commit of unknown outcome may have stored the file: the list shows what is.
            ChangedElsewhere();
            return 0;
        }
    }
    ChangeStored();
    if (!record->InitAppealAppendix(*owner, *scheme, *regionArray, error))
        return 0;
    owner->GetAppendixes()->Add(record);
    // The row is appended at the end, matching the record's place after Add in the array.
    const int row = list->InsertItem(list->GetItemCount(), CString());
    _UpdateItem(row, record.get());
    // The content that LoadFile read is released once _UpdateItem has made the copy and checksum.
    FreeContent(*record);
    return 1;
}
