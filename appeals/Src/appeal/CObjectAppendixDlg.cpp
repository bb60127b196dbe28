/*
 * Dialog that lists the file attachments of one object and lets the user add files from disk, open
 * a copy with the default program, save a copy, or remove an entry. The CAttachments list is
 * reached through a pointer handed over by SetAttachments, which also loads it from the database
 * the first time. Rows of the list control match entries by index, and each row's item data is
 * that entry's data pointer. Opening and saving both go through SaveFile: opening writes into a
 * per-process private folder, and saving writes into the folder the user picked, under the entry's
 * own name.
 */
#include "CObjectAppendixDlg.h"

#include <sys/stat.h>

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <mutex>
#include <string_view>

#include "CAttachments.h"
#include "CConnectionDB.h"
#include "CObjectAppendix.h"
#include "CReportCtrl.h"
#include "CodePage.h"
#include "DIRFN.h"
#include "DialogItems.h"
#include "IFileChooser.h"
#include "IFileOpener.h"
#include "OwnedFolder.h"
#include "SafeSave.h"
#include "SearchLayout.h"

using QorControl::ToQt;

// Subfolder name passed to OwnedFolder::Make when the private folder for opened copies is first
// created.
const char* const CObjectAppendixDlg::temporary_subfolder = "~QorAttachments";

namespace {

// Pipe-separated filter with a single all-files entry, closed by a double pipe.
constexpr const char* kFilter = "Все файлы (*.*)|*.*||";

/// The private folder of opened copies: made on first use, kept until the process ends.
const CString& AttachmentFolder(CString* error) {
    // The mutex makes sure concurrent first calls create only one folder. An empty Path means the
    // folder is not made yet or Make failed, so a later call tries again and the reason goes to
    // the caller.
    static std::mutex lock;
    static QorUtil::OwnedFolder folder;
    std::lock_guard<std::mutex> hold(lock);
    if (folder.Path().IsEmpty()) {
        CString reason;
        if (!folder.Make(CObjectAppendixDlg::temporary_subfolder, reason) && error)
            *error = reason;
    }
    return folder.Path();
}

// Each pending database action gets its own row text color; None and any other value fall back to
// black.
COLORREF ActionColor(Database::ActionType action) {
    switch (action) {
        case Database::Insert:
            return RGB(0, 119, 0);
        case Database::Update:
            return RGB(255, 81, 19);
        case Database::Delete:
            return RGB(119, 0, 0);
        default:
            return RGB(0, 0, 0);
    }
}

// Takes the last separator of either kind, e.g. "a/b\\c.txt" gives "a/b"; a path with no separator
// gives an empty string.
CString FolderOf(const CString& path) {
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    return slash < 0 ? CString() : path.Left(slash);
}

// With no separator the position is -1, so Mid(0) returns the whole path; "a/b\\c.txt" gives
// "c.txt".
CString FileNameOf(const CString& path) {
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    return path.Mid(slash + 1);
}

}  // namespace

CObjectAppendixDlg::CObjectAppendixDlg(CConnectionDB* connection, CGuid& objectId,
                                       ObjectType::Codes type, QWidget* parent)
    : CAppealDialog(IDD, parent), connection(connection), objectId(objectId) {
    const CEnum& types = ObjectTypeTexts();
    // An unknown type code leaves objectType null, and SetAttachments then falls back to
    // ObjectType::Appeal.
    objectType = types.Exists(type) ? types.ByCode(type) : nullptr;
    auto* layout = new QHBoxLayout(this);
    fileList = new CReportCtrl(this);
    QorControl::SetDlgCtrlID(fileList, IdList);
    fileList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Stretch factor 1 lets the list take all spare width, while the button column keeps its
    // natural size.
    layout->addWidget(fileList, 1);
    auto* column = new QVBoxLayout;
    // clang-format off
    const struct { UINT id; const char* text; void (CObjectAppendixDlg::*handler)(); } buttons[] = {
        {IdOpen, "Открыть", &CObjectAppendixDlg::OnOpenFile},
        {IdAddSheets, "Добавить бланки", &CObjectAppendixDlg::OnAddFile},
        {IdMaterials, "Материалы", &CObjectAppendixDlg::OnAdditionalFile},
        {IdDelete, "Удалить", &CObjectAppendixDlg::OnDeleteFile},
        {IdCrc, "CRC файла", &CObjectAppendixDlg::OnCrcFile},
        {IdSave, "Сохранить", &CObjectAppendixDlg::OnSaveFile},
        {IDOK, "Закрыть", &CObjectAppendixDlg::OnOK},
    };
    // clang-format on
    for (const auto& b : buttons) {
        auto* button = new QPushButton(ToQt(b.text), this);
        // Without autodefault, a focused button does not become the dialog's default, so Enter
        // does not trigger it.
        button->setAutoDefault(false);
        QorControl::SetDlgCtrlID(button, b.id);
        // The stretch placed before the close button pushes it to the bottom of the column.
        if (b.id == IDOK)
            column->addStretch(1);
        column->addWidget(button);
        // The member-function pointer is captured by value, so each lambda calls its own row's
        // handler after the table goes out of scope.
        QObject::connect(button, &QPushButton::clicked, this,
                         [this, handler = b.handler] { (this->*handler)(); });
    }
    // The template leaves "Закрыть" invisible; OnInitDialog shows it.
    GetDlgItem(IDOK)->hide();
    layout->addLayout(column);
    QorControl::Search::ResizeInDialogUnits(this, 255, 119);
}

CObjectAppendixDlg::~CObjectAppendixDlg() = default;

// Exposes the attachments pointer under the key "attachments"; it stays null until SetAttachments
// runs.
std::vector<AppealFrame::HostObject> CObjectAppendixDlg::RequiredObjects() const {
    return {{"attachments", attachments}};
}

// Only the pointer is kept, so the list must outlive the dialog. Initiation runs once per list,
// needs a connection, and uses region 0. A failure is shown but the pointer stays set.
void CObjectAppendixDlg::SetAttachments(CAttachments& list) {
    attachments = &list;
    if (list.IsInitiated() || !connection)
        return;
    long region = 0;
    CString error;
    const ObjectType::Codes type =
        objectType ? static_cast<ObjectType::Codes>(objectType->code) : ObjectType::Appeal;
    if (!list.Initiate(region, type, objectId, *connection->GetDatabasePtr(), &error))
        AppealFrame::ShowError(error);
}

BOOL CObjectAppendixDlg::OnInitDialog() {
    CAppealDialog::OnInitDialog();
    fileList->SetExtendedStyle(421);
    // Column 0 has no header and UpdateFile puts no text in it; the name goes in column 1 and the
    // size in column 2.
    fileList->InsertColumn(0, CString(), CReportCtrl::LVCFMT_LEFT, 30);
    fileList->InsertColumn(1, "Имя файла", CReportCtrl::LVCFMT_LEFT, 170);
    fileList->InsertColumn(2, "Размер", CReportCtrl::LVCFMT_LEFT, 70);
    GetDlgItem(IDOK)->show();
    // The list is filled here only if SetAttachments was called before the dialog opened.
    if (attachments)
        UpdateFilesList();
    // Bits 0 to 6 of hiddenButtons index kButtons, e.g. hiddenButtons = 5 hides kButtons[0] and
    // kButtons[2].
    for (int bit = 0; bit < 7; ++bit)
        if (hiddenButtons & (1u << bit))
            GetDlgItem(kButtons[bit])->hide();
    return TRUE;
}

void CObjectAppendixDlg::UpdateFilesList() {
    // Existing rows are overwritten in place, rows past the current count are appended, and
    // entries that GetAt rejects are skipped.
    for (unsigned long index = 0; index < attachments->Size(); ++index) {
        CString name;
        const void* data = nullptr;
        unsigned long size = 0;
        Database::ActionType action = Database::None;
        if (attachments->GetAt(index, name, data, size, action))
            UpdateFile(index, name, data, size, action);
    }
}

void CObjectAppendixDlg::UpdateFile(unsigned long& index, CString& name, const void*& data,
                                    unsigned long size, Database::ActionType action) {
    const int row = int(index);
    // A new row is inserted only when the index reaches the row count, so rows are expected to be
    // appended in index order.
    if (row >= fileList->GetItemCount())
        fileList->InsertItem(row, CString(), reinterpret_cast<DWORD_PTR>(data));
    fileList->SetItemData(row, reinterpret_cast<DWORD_PTR>(data));
    fileList->SetItemText(row, 1, name);
    CString text;
    // The size is cast to int before formatting, so a 2048-byte entry shows as "2048".
    text.Format("%d", static_cast<int>(size));
    fileList->SetItemText(row, 2, text);
    fileList->SetItemTextColor(row, -1, ActionColor(action));
}

void CObjectAppendixDlg::OnAddFile() {
    AddFile();
}

// Both the blanks button and the materials button run the same AddFile.
void CObjectAppendixDlg::OnAdditionalFile() {
    AddFile();
}

void CObjectAppendixDlg::AddFile() {
    if (!attachments)
        return;
    QorUtilLibrary::FileChoice choice;
    choice.filter = kFilter;
    choice.defaultExtension = "*";
    // Cancelling the chooser gives an empty vector, and the method then does nothing.
    const std::vector<CString> paths = QorUtilLibrary::GetFileChooser().OpenFiles(choice);
    CString errors;
    for (const CString& path : paths) {
        CObjectAppendix file;
        CString error;
        // The index is read before Add, and the new entry is read back at that position to draw
        // its row.
        const unsigned long index = attachments->Size();
        const _smart_ptr_t<CData> content =
            file.LoadFile(path, &error) ? file.GetAppendixData() : _smart_ptr_t<CData>();
        if (content &&
            attachments->Add(FileNameOf(path), path, content->m_hData,
                             static_cast<unsigned long>(content->DataLength()), &error)) {
            CString name;
            const void* data = nullptr;
            unsigned long size = 0;
            Database::ActionType action = Database::None;
            unsigned long row = index;
            if (attachments->GetAt(index, name, data, size, action))
                UpdateFile(row, name, data, size, action);
            continue;
        }
        errors += error + "\r\n";
    }
    // Every file that could be read is in; the others are named once, together.
    if (!errors.IsEmpty())
        AppealFrame::ShowNotice(errors);
}

void CObjectAppendixDlg::OnDeleteFile() {
    const int row = fileList->GetSelectionMark();
    if (row < 0 || !attachments) {
        AppealFrame::ShowInfo("Выберите приложение для удаления.");
        return;
    }
    CString name;
    const void* data = nullptr;
    unsigned long size = 0;
    Database::ActionType action = Database::None;
    if (!attachments->GetAt(row, name, data, size, action))
        return;
    // An entry still pending Insert has no database row, so it is dropped from both the list and
    // the control.
    if (action == Database::Insert) {
        attachments->RemoveAt(row);
        fileList->DeleteItem(row);
        return;
    }
    // For any other entry, the row is read again at the same index after RemoveAt and redrawn, so
    // the entry's new action shows in its color.
    attachments->RemoveAt(row);
    attachments->GetAt(row, name, data, size, action);
    unsigned long index = row;
    UpdateFile(index, name, data, size, action);
    AppealFrame::ShowError("Файл помечен для удаления");
}

void CObjectAppendixDlg::OnCrcFile() {}

void CObjectAppendixDlg::OnOK() {
    EndDialog(IDOK);
}

// Returns 1 on success and 0 on failure. An empty folder is replaced with the private folder and
// written back through the reference; path receives the full written path.
int CObjectAppendixDlg::SaveFile(long& index, CString& folder, CString& path, CString* error) {
    CString name;
    const void* data = nullptr;
    unsigned long size = 0;
    Database::ActionType action = Database::None;
    if (!attachments ||
        !attachments->GetAt(static_cast<unsigned long>(index), name, data, size, action))
        return 0;
    if (folder.IsEmpty()) {
        folder = AttachmentFolder(error);
        if (folder.IsEmpty())
            return 0;
    }
    // The entry's name may come from the database: it must not lead out of the folder.
    if (!CObjectAppendix::CheckFileName(name, error))
        return 0;
    path.Format("%s/%s", folder.GetString(), name.GetString());
    // A null data pointer is written as an empty file.
    const std::string_view bytes(static_cast<const char*>(data), data ? size : 0);
    if (!Platform::SaveFileAtomically(path, bytes, error))
        return 0;
    CString native = path;
    native.Replace('\\', '/');
    ::chmod(CodePage::Cp1251ToUtf8(native.str()).c_str(), 0600);
    return 1;
}

int CObjectAppendixDlg::PreviewFile(CString* error) {
    const int row = fileList->GetSelectionMark();
    if (row < 0) {
        AppealFrame::ShowInfo("Выберите приложение для открытия.");
        if (error)
            error->Empty();
        return 0;
    }
    // The wait notice stays up until the method returns, covering both writing the copy and
    // launching the program.
    AppealFrame::CWaitNotice notice("Загружается приложение...", this);
    long index = row;
    CString folder, path, text;
    if (!SaveFile(index, folder, path, &text) ||
        !QorUtilLibrary::OpenWithDefaultProgram(path, text)) {
        if (error)
            *error = text;
        return 0;
    }
    return 1;
}

void CObjectAppendixDlg::OnOpenFile() {
    CString error;
    // An empty error means the no-selection case, which PreviewFile already reported.
    if (!PreviewFile(&error) && !error.IsEmpty())
        AppealFrame::ShowError(error);
}

void CObjectAppendixDlg::OnSaveFile() {
    const int row = fileList->GetSelectionMark();
    if (row < 0 || !attachments) {
        AppealFrame::ShowInfo("Выберите приложение для сохранения.");
        return;
    }
    CString name;
    const void* data = nullptr;
    unsigned long size = 0;
    Database::ActionType action = Database::None;
    if (!attachments->GetAt(row, name, data, size, action))
        return;
    QorUtilLibrary::FileChoice choice;
    choice.fileName = name;
    choice.filter = kFilter;
    const CString chosen = QorUtilLibrary::GetFileChooser().SaveFile(choice);
    if (chosen.IsEmpty())
        return;
    // The file takes the entry's own name, so a file of that name is replaced only on request.
    CString folder = FolderOf(chosen);
    CString target = folder + "/" + name;
    // A name that fails the check skips the question; SaveFile then rejects it and reports the
    // reason.
    if (CObjectAppendix::CheckFileName(name, nullptr) && DIRFN::IsFileExists(target)) {
        CString question;
        question.Format("Файл '%s' уже существует. Заменить?", target.GetString());
        if (!AppealFrame::AskYesNo(question, true))
            return;
    }
    long index = row;
    CString path, error;
    if (SaveFile(index, folder, path, &error))
        AppealFrame::ShowNotice("Сохранение произведено успешно!");
    else
        AppealFrame::ShowError(error);
}
