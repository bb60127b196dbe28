/*
 * Holds the controls, layout and file steps shared by the correction appendix pages. Build creates
 * the list and buttons and routes every click, and a double click on a row, to one command
 * callback keyed by button id. Init must follow Build, since it looks the buttons up by id to hide
 * them and then calls Layout. Layout stacks the visible buttons in a right strip, and WriteAndOpen
 * saves an appendix to the view folder and opens it, closing the caller's notice before any error
 * box.
 */
#include "AppendixPageParts.h"

#include <QFileInfo>
#include <QPushButton>

#include "AppealFrame.h"
#include "CCorrection.h"
#include "CCorrectionAppendixPageBase.h"
#include "CDialog.h"
#include "CReportCtrl.h"
#include "DialogItems.h"
#include "IFileChooser.h"
#include "IFileOpener.h"
#include "UtilErrors.h"

using QorControl::ToQt;
using Page = CCorrectionAppendixPageBase;

namespace CorrectionAppendixParts {

namespace {

// clang-format off
const struct { UINT id; const char* caption; } Buttons[] = {
    {Page::IdOpen, "Открыть"}, {Page::IdMultiAdd, "Добавить бланки"}, {Page::IdAdd, "Материалы"},
    {Page::IdDelete, "Удалить"}, {Page::IdCrc, "CRC файла"}, {IDOK, "Закрыть"},
};
// clang-format on

bool Editing(UINT id) {
    // These are the buttons a read-only page hides.
    return id == Page::IdMultiAdd || id == Page::IdAdd || id == Page::IdDelete;
}

}  // namespace

CReportCtrl* Build(CDialog* page, std::function<void(UINT)> command) {
    auto* list = new CReportCtrl(page);
    QorControl::SetDlgCtrlID(list, Page::IdList);
    for (const auto& b : Buttons) {
        auto* button = new QPushButton(ToQt(b.caption), page);
        QorControl::SetDlgCtrlID(button, b.id);
        button->setAutoDefault(false);
        // Close is created so its id exists, but it stays hidden and unconnected.
        if (b.id == IDOK) {
            button->hide();
            continue;
        }
        QObject::connect(button, &QPushButton::clicked, page,
                         [command, id = b.id] { command(id); });
    }
    list->SetDoubleClickHandler([command](int row, int) {
        // A double click on empty space gives a negative row and does nothing.
        if (row >= 0)
            command(Page::IdOpen);
    });
    // Starting size only; Layout recomputes positions from whatever size the page has.
    page->resize(508, 238);
    return list;
}

void Init(CDialog* page, CReportCtrl* list, int readOnly) {
    list->SetExtendedStyle(CReportCtrl::LVS_EX_GRIDLINES | CReportCtrl::LVS_EX_FULLROWSELECT |
                           CReportCtrl::LVS_EX_FLATSB);
    list->InsertColumn(0, "Имя файла", CReportCtrl::LVCFMT_LEFT, 400);
    for (const auto& b : Buttons) {
        // The checksum button is hidden on every page.
        if (b.id == Page::IdCrc || (readOnly && Editing(b.id)))
            page->GetDlgItem(b.id)->hide();
    }
    Layout(page, list, readOnly);
}

void Layout(CDialog* page, CReportCtrl* list, int readOnly) {
    const int width = page->width();
    // Example: a 508-pixel page gives a 422-pixel list, with buttons at x 424, each at most 82
    // wide.
    list->setGeometry(0, 0, std::max(0, width - 86), std::max(0, page->height() - 1));
    int top = 2;
    // The checksum button is left out, and hidden editing buttons are skipped so the rest close up
    // with 2-pixel gaps.
    for (UINT id :
         {UINT(Page::IdOpen), UINT(Page::IdMultiAdd), UINT(Page::IdAdd), UINT(Page::IdDelete)}) {
        if (readOnly && Editing(id))
            continue;
        QWidget* button = page->GetDlgItem(id);
        const QSize size = button->sizeHint();
        button->setGeometry(width - 86 + 2, top, std::min(size.width(), 82), size.height());
        top += size.height() + 2;
    }
}

std::vector<CString> ChooseFiles() {
    QorUtilLibrary::FileChoice choice;
    return QorUtilLibrary::GetFileChooser().OpenFiles(choice);
}

CString FileNameOf(const CString& path) {
    return QorControl::FromQt(QFileInfo(ToQt(path)).fileName());
}

bool WriteAndOpen(const CCorrectionAppendix& appendix, QWidget*,
                  const std::function<void()>& closeNotice) {
    // The per-user view folder stands in for the fixed drive folder; the name is checked and
    // the file written whole, readable by the user only.
    const CString folder = CObjectAppendix::DefaultFolder("C:\\ViewAppendix\\");
    CString path, error;
    // An empty folder means it could not be prepared; the system's last error text is shown.
    if (folder.IsEmpty()) {
        closeNotice();
        AppealFrame::ShowNotice(UTIL::QORGetLastErrorText());
        return false;
    }
    if (!appendix.SaveData(folder, path, &error)) {
        closeNotice();
        AppealFrame::ShowError(error);
        return false;
    }
    // GetShellExecError turns the open call's code into text and returns false on failure.
    const int code = QorUtilLibrary::GetFileOpener().ShellOpen("open", path);
    CString text;
    if (!UTIL::GetShellExecError(code, text)) {
        closeNotice();
        AppealFrame::ShowError(text + path);
        return false;
    }
    return true;
}

}  // namespace CorrectionAppendixParts
