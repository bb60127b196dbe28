/*
 * A modal dialog that asks for one file and a comment and fills its member appendix record from
 * them. OnInitDialog copies the host appeal's region and identifier into the record. The browse
 * button writes the chosen path into a read-only edit. On OK, the data exchange reads both fields,
 * checks the path and the file name, and stores the name and comment on the record. The caller
 * reads filePath and appendix after DoModal returns IDOK, and must set appeal before the dialog
 * starts.
 */
#include "CAppealAddAppendixDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "CAppeal.h"
#include "DIRFN.h"
#include "DialogItems.h"
#include "IFileChooser.h"
#include "SearchLayout.h"

using QorControl::ToQt;

CAppealAddAppendixDlg::CAppealAddAppendixDlg(QWidget* parent) : CAppealDialog(IDD, parent) {
    setWindowTitle(ToQt("Добавление приложения"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto* file = new QLineEdit(this);
    // Read-only, so the path can be set only through OnBrowse.
    file->setReadOnly(true);
    QorControl::SetDlgCtrlID(file, IdFile);
    auto* browse = new QPushButton(ToQt("..."), this);
    browse->setAutoDefault(false);
    QorControl::SetDlgCtrlID(browse, IdBrowse);
    auto* text = new QPlainTextEdit(this);
    QorControl::SetDlgCtrlID(text, IdComment);
    grid->addWidget(new QLabel(ToQt("Файл"), this), 0, 0);
    grid->addWidget(file, 0, 1);
    grid->addWidget(browse, 0, 2);
    grid->addWidget(new QLabel(ToQt("Комментарий"), this), 1, 0, Qt::AlignTop);
    grid->addWidget(text, 1, 1, 1, 2);
    layout->addLayout(grid);
    QorControl::Search::AddOkCancel(this, layout, "Добавить", "Отменить");
    QorControl::Search::ResizeInDialogUnits(this, 280, 140);
    QObject::connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    // The edit takes no more than the stored column holds.
    QObject::connect(text, &QPlainTextEdit::textChanged, text, [text] {
        const QString value = text->toPlainText();
        if (value.size() <= kCommentLimit)
            return;
        // Setting the text fires textChanged again, and the blocker keeps this handler from
        // running on its own edit. A paste that ends at kCommentLimit + 10 characters loses its
        // last 10, and the cursor is moved to the end.
        const QSignalBlocker block(text);
        text->setPlainText(value.left(kCommentLimit));
        text->moveCursor(QTextCursor::End);
    });
}

CAppealAddAppendixDlg::~CAppealAddAppendixDlg() = default;

std::vector<AppealFrame::HostObject> CAppealAddAppendixDlg::RequiredObjects() const {
    // OnInitDialog dereferences appeal, so it must be set before the dialog starts.
    return {{"appeal", appeal}};
}

BOOL CAppealAddAppendixDlg::OnInitDialog() {
    // Set before the base call, so the record already names its region and appeal when the
    // dialog's own setup runs.
    appendix.SetREGIONCODE(appeal->GetREGIONCODE());
    appendix.SetAppealFK(appeal->GetAppealID());
    return CAppealDialog::OnInitDialog();
}

void CAppealAddAppendixDlg::OnBrowse() {
    QorUtilLibrary::FileChoice choice;
    // A cancelled choice returns an empty path and leaves the edit unchanged.
    const CString path = QorUtilLibrary::GetFileChooser().OpenFile(choice);
    if (!path.IsEmpty())
        QorControl::SetWindowText(GetDlgItem(IdFile), path);
}

void CAppealAddAppendixDlg::DoDataExchange(CDataExchange* pDX) {
    CAppealDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IdFile, filePath);
    // Checks run only when reading from the controls. Each check follows its own field's exchange,
    // so it sees the freshly read value.
    if (pDX->m_bSaveAndValidate)
        _CheckFilePath(pDX, filePath);
    DDX_Text(pDX, IdComment, comment);
    if (pDX->m_bSaveAndValidate)
        _CheckComment(pDX, comment);
}

void CAppealAddAppendixDlg::_CheckFilePath(CDataExchange* pDX, CString path) {
    // The checks run in this order: an empty path, then a path missing on disk, then a name that
    // CheckFileName refuses.
    if (path.IsEmpty())
        AppealFrame::FailCheck(pDX, IdFile, "Введите имя файла.", MB_ICONINFORMATION);
    if (!DIRFN::IsFileExists(path))
        AppealFrame::FailCheck(pDX, IdFile, "Файл '" + path + "' не существует.",
                               MB_ICONINFORMATION);
    // The same cut as AppendixPages::FileNameOf: the part after the last / or \\.
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    const CString name = path.Mid(slash + 1);
    CString error;
    if (!CObjectAppendix::CheckFileName(name, &error))
        AppealFrame::FailCheck(pDX, IdFile, error, MB_ICONINFORMATION);
    // Only the name goes on the record. The full path stays in filePath, which the caller passes
    // on so that the file can be loaded.
    appendix.SetFileName(name);
}

void CAppealAddAppendixDlg::_CheckComment(CDataExchange*, CString text) {
    appendix.SetAppendixComment(text);
}
