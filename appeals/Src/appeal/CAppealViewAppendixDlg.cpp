/*
 * Shows an appendix's file name and checksum and compares that checksum with the ones recorded for
 * the sheets of the appeal's complect. A helper registered during static initialisation lets the
 * appendix page open this dialog with the appendix, appeal and connection set. OnInitDialog builds
 * the report columns, and _UpdateAppendix does the rest: it loads the data if needed, copies it
 * locally, hashes its bytes, then lists sheets AB, R, C and D. Sheet C's rows come from
 * kImageQuery, which walks a tree of image records under the sheet's barcode, and each listed
 * checksum is coloured by whether it matches the appendix's.
 */
#include "CAppealViewAppendixDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>
#include <map>

#include "AppendixCopy.h"
#include "CAppeal.h"
#include "CAppealAppendix.h"
#include "CAppealAppendixPage.h"
#include "CBaseSheet.h"
#include "CComplect.h"
#include "CConnectionDB.h"
#include "CHumanTest.h"
#include "CReportCtrl.h"
#include "CSheet_AB.h"
#include "CSheet_E.h"
#include "CSheet_R.h"
#include "DialogItems.h"
#include "RecordLoading.h"
#include "SearchLayout.h"

using QorControl::ToQt;

// The CTE starts from sheets.CRC rows with no parent whose Code equals the bound barcode. It then
// adds every row whose ParentID is the ImageID of a row already found, carrying the root's Code as
// ParentCode. The outer SELECT numbers rows per ParentCode by DocPosition, so column 0 is nmbr, 5
// is Code and 12 is CRC, the two indexes read below.
const char* const CAppealViewAppendixDlg::kImageQuery =
    "WITH crc (REGION, ImageID, ParentID, ImageType, Code, ParentCode, ProjectName, BatchID,\r\n"
    "          BatchName, DocPosition, BatchPosition, CRC, Calculated, NotActual)\r\n"
    "  AS (SELECT REGION , ImageID, ParentID, ImageType, Code, Code AS ParentCode, ProjectName, "
    "BatchID,\r\n"
    "             BatchName, DocPosition, BatchPosition, CRC, Calculated, NotActual\r\n"
    "        FROM sheets.CRC\r\n"
    "       WHERE ParentID IS NULL AND Code = ?\r\n"
    "       UNION ALL\r\n"
    "      SELECT c.REGION , c.ImageID, c.ParentID, c.ImageType, c.Code, crc.Code AS ParentCode, "
    "c.ProjectName, c.BatchID,\r\n"
    "             c.BatchName, c.DocPosition, c.BatchPosition, c.CRC, c.Calculated, "
    "c.NotActual\r\n"
    "        FROM sheets.CRC AS c\r\n"
    "        JOIN crc\r\n"
    "          ON crc.ImageID = c.ParentID)\r\n"
    "SELECT ROW_NUMBER() OVER (PARTITION BY crc.ParentCode ORDER BY DocPosition) AS nmbr,\r\n"
    "       crc.REGION, crc.ImageID, crc.ParentID, crc.ImageType, crc.Code, crc.ParentCode, "
    "crc.ProjectName, crc.BatchID,\r\n"
    "       crc.BatchName, crc.DocPosition, crc.BatchPosition, crc.CRC, crc.Calculated, "
    "crc.NotActual\r\n"
    "  FROM crc\r\n";

namespace {

/// The page's checksum button opens this dialog for the selected appendix.
void ShowChecksum(QWidget* parent, CAppealAppendix& appendix, CAppeal* appeal,
                  CConnectionDB* connection) {
    // Both links point at the appeal, so _UpdateAppendix can reach the complect through GetAppeal.
    appendix.SetAppeal(appeal);
    appendix.SetObjectAppendixAppeal(appeal);
    CAppealViewAppendixDlg dialog(parent);
    dialog.appendix = &appendix;
    dialog.connection = connection;
    dialog.DoModal();
}

// Runs once during static initialisation and installs ShowChecksum as the page's viewer before any
// dialog is opened.
const bool viewerInstalled = [] {
    CAppealAppendixPage::SetChecksumViewer(&ShowChecksum);
    return true;
}();

// A sheet counts only when it exists and its ID is not null.
bool Present(const CBaseSheet* sheet) {
    return sheet && !sheet->GetSheetID().IsNull();
}

CString ImageNumberText(long value) {
    CString text;
    text.Format("%d", static_cast<int>(value));
    return text;
}

// An empty left value never matches, even an empty right one. Letters compare case-insensitively,
// so "ab12" matches "AB12".
bool SameChecksum(const CString& a, const CString& b) {
    return !a.IsEmpty() && a.CompareNoCase(b) == 0;
}

}  // namespace

CAppealViewAppendixDlg::CAppealViewAppendixDlg(QWidget* parent) : CAppealDialog(IDD, parent) {
    (void)viewerInstalled;
    setWindowTitle(ToQt("CRC файла приложения"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int line = 0;
    for (const auto& [label, id] : {std::pair{"Файл", IdFile}, std::pair{"CRC", IdCrc}}) {
        auto* edit = new QLineEdit(this);
        edit->setReadOnly(true);
        // Read-only, yet shown as a normal field.
        QPalette palette = edit->palette();
        // Both the current and the Disabled Base colours take the active one, so the read-only
        // field keeps an editable look.
        palette.setColor(QPalette::Base, palette.color(QPalette::Active, QPalette::Base));
        palette.setColor(QPalette::Disabled, QPalette::Base,
                         palette.color(QPalette::Active, QPalette::Base));
        edit->setPalette(palette);
        QorControl::SetDlgCtrlID(edit, id);
        grid->addWidget(new QLabel(ToQt(label), this), line, 0);
        grid->addWidget(edit, line++, 1);
    }
    layout->addLayout(grid);
    list = new CReportCtrl(this);
    QorControl::SetDlgCtrlID(list, IdList);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(list, 1);
    auto* buttons = new QHBoxLayout;
    auto* close = new QPushButton(ToQt("Закрыть"), this);
    QorControl::SetDlgCtrlID(close, IDCANCEL);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    QObject::connect(close, &QPushButton::clicked, this, &QDialog::reject);
    QorControl::Search::ResizeInDialogUnits(this, 400, 200);
}

CAppealViewAppendixDlg::~CAppealViewAppendixDlg() = default;

std::vector<AppealFrame::HostObject> CAppealViewAppendixDlg::RequiredObjects() const {
    std::vector<AppealFrame::HostObject> objects = {{"appendix", appendix}};
    // A connection is listed only while the appendix's data still has to be loaded.
    if (appendix && !appendix->IsLoaded())
        objects.push_back({"connection", connection});
    return objects;
}

BOOL CAppealViewAppendixDlg::OnInitDialog() {
    CAppealDialog::OnInitDialog();
    list->SetExtendedStyle(CReportCtrl::LVS_EX_GRIDLINES | CReportCtrl::LVS_EX_FULLROWSELECT |
                           CReportCtrl::LVS_EX_FLATSB);
    // clang-format off
    const struct { const char* caption; int width; } columns[] = {
        {"Тип", 30}, {"Файл", 180}, {"Код", 180}, {"Изображение", 30}, {"CRC", 180},
    };
    // clang-format on
    int column = 0;
    // The five columns take label, file, code, image number and CRC, the order addRow fills them
    // in.
    for (const auto& c : columns)
        list->InsertColumn(column++, c.caption, CReportCtrl::LVCFMT_LEFT, c.width);
    _UpdateAppendix();
    return TRUE;
}

void CAppealViewAppendixDlg::_UpdateAppendix() {
    auto* record = dynamic_cast<CAppealAppendix*>(appendix);
    // Anything other than a CAppealAppendix leaves the dialog empty.
    if (!record)
        return;
    CString error;
    // The checksum is always that of the appendix's own content.
    const bool loadedHere = !record->IsLoaded();
    // Data loaded here is freed here after hashing, and data the caller had already loaded is left
    // in place.
    if (loadedHere && (!connection || !record->LoadData(*connection->GetDatabasePtr(), &error))) {
        AppealFrame::ShowError(error);
        return;
    }
    const _smart_ptr_t<CData> data = record->GetAppendixData();
    // Missing data or a null handle gives an empty view, which is still copied and hashed.
    const std::string_view bytes =
        data && data->m_hData
            ? std::string_view(static_cast<const char*>(data->m_hData), data->DataLength())
            : std::string_view();
    CString path;
    const int copied = AppendixCopy::LocalCopy(AppendixCopy::ViewFolder(), record->GetFileName(),
                                               bytes, path, &error);
    // The hash is taken only after a successful copy. The data is freed before the error check so
    // it is released on both paths.
    const CString checksum = copied ? AppendixCopy::Checksum(bytes) : CString();
    if (loadedHere && data)
        data->FreeData();
    if (!copied) {
        AppealFrame::ShowError(error);
        return;
    }
    QorControl::SetWindowText(GetDlgItem(IdFile), record->GetFileName());
    QorControl::SetWindowText(GetDlgItem(IdCrc), checksum);

    // Rows are cleared before the complect lookup, so an appeal without a test or complect shows
    // the file and checksum with an empty list.
    list->DeleteAllItems();
    const CAppeal* appeal = record->GetAppeal();
    const _smart_ptr_t<CHumanTest> test =
        appeal ? appeal->GetHumanTest() : _smart_ptr_t<CHumanTest>();
    const _smart_ptr_t<CComplect> complect = test ? test->GetComplect() : _smart_ptr_t<CComplect>();
    if (!complect)
        return;
    auto addRow = [this](const CString& label, const CString& file, const CString& code,
                         const CString& image, const CString& crc, COLORREF color) {
        const int row = list->InsertItem(list->GetItemCount(), label);
        list->SetItemText(row, 1, file);
        list->SetItemText(row, 2, code);
        list->SetItemText(row, 3, image);
        list->SetItemText(row, 4, crc);
        list->SetItemTextColor(row, -1, color);
    };
    auto addSheet = [&](const char* label, const CBaseSheet& sheet, COLORREF color) {
        addRow(label, sheet.GetFileName(), sheet.GetBarcode(),
               ImageNumberText(sheet.GetImageNumber()), sheet.GetCRC(), color);
    };
    auto matchColor = [&](const CString& crc) {
        return SameChecksum(crc, checksum) ? COLORREF(Green) : COLORREF(Red);
    };
    if (const auto sheet = complect->GetSheet_AB(); Present(sheet.get()))
        addSheet("#1", *sheet, matchColor(sheet->GetCRC()));
    if (const auto sheet = complect->GetSheet_R(); Present(sheet.get()))
        addSheet("#R", *sheet, matchColor(sheet->GetCRC()));
    if (const auto sheet = complect->GetSheet_C(); Present(sheet.get())) {
        std::map<CString, CString> images;
        if (connection) {
            CDatabase& database = *connection->GetDatabasePtr();
            // PostgreSQL names a self-referencing WITH as such; the rest runs as written.
            const CString written(kImageQuery);
            // Mid(4) drops the leading "WITH", so "WITH crc (..." becomes "WITH RECURSIVE crc
            // (...". AsWrittenOr picks between the two texts by the database's dialect.
            const CString sql = database.GetDialect().AsWrittenOr(
                written, "WITH RECURSIVE" + written.Mid(int(std::strlen("WITH"))));
            const int ok = QorUseLoad::ForEachRow(
                database, sql, {CDatabaseParam(sheet->GetBarcode())},
                [&images](CRecordset& rs) {
                    CString code, crc;
                    rs.GetFieldValue(short(5), code);
                    rs.GetFieldValue(short(12), crc);
                    // Keyed by CRC, two images with one checksum keep the later row's code, and
                    // the rows come out in CRC order rather than by DocPosition.
                    images[crc] = code;
                    return true;
                },
                &error);
            // A failed query shows a notice, drops any rows already collected and falls through to
            // the single "#2" row below.
            if (!ok) {
                AppealFrame::ShowNotice(error);
                images.clear();
            }
        }
        // Types 0 and 1 are scanned complects; the others carry stored copies of sheet 2.
        const bool stored = complect->GetComplectType() >= 2;
        for (const auto& [crc, code] : images) {
            const bool own = code == sheet->GetBarcode();
            // The label is "#" plus the code's third character, so a code "AB3X" gives "#3", and a
            // code of two characters or fewer gives just "#".
            const CString label = "#" + (code.GetLength() > 2 ? code.Mid(2, 1) : CString());
            // A mismatch is red. A match is teal for complect types 2 and up and green otherwise.
            const COLORREF color = !SameChecksum(crc, checksum) ? COLORREF(Red)
                                   : stored                     ? COLORREF(Teal)
                                                                : COLORREF(Green);
            // Only the image whose code equals the sheet's barcode shows the sheet's file name and
            // image number. The others show just code and CRC.
            addRow(label, own ? sheet->GetFileName() : CString(), code,
                   own ? ImageNumberText(sheet->GetImageNumber()) : CString(), crc, color);
        }
        // With no images, whether from no connection, a failed query or no rows, sheet C is listed
        // once, in red, without a comparison.
        if (images.empty())
            addSheet("#2", *sheet, Red);
    }
    // Sheet D is listed in black, without comparing its checksum.
    if (const auto sheet = complect->GetSheet_D(); Present(sheet.get()))
        addSheet("#D", *sheet, Black);
}
