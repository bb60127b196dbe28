/*
 * Lets the operator pick a file and type a comment for a new correction appendix, and fills the
 * dialog's appendix record for the caller. The caller sets correction before the modal run, and
 * OnInitDialog copies its region code and ID into the record. On OK, DoDataExchange reads the path
 * and then the comment, checking the path before the record's file name is set. The caller then
 * reads appendix and filePath.
 */
#include "CCorrectionAddAppendixDlg.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "AppendixPageParts.h"
#include "DialogItems.h"
#include "IFileChooser.h"

using QorControl::ToQt;

CCorrectionAddAppendixDlg::CCorrectionAddAppendixDlg(QWidget* parent) : CAppealDialog(IDD, parent) {
    setWindowTitle(ToQt("Добавление приложения"));
    auto* layout = new QGridLayout(this);
    auto* path = new QLineEdit(this);
    QorControl::SetDlgCtrlID(path, IdFilePath);
    path->setMinimumWidth(420);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    QorControl::SetDlgCtrlID(browse, IdBrowse);
    browse->setAutoDefault(false);
    // Browse is not an auto-default button, so Enter reaches the default Add button instead.
    QObject::connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    auto* text = new QPlainTextEdit(this);
    QorControl::SetDlgCtrlID(text, IdComment);
    // The comment column holds 2000 characters: longer typing is cut.
    QObject::connect(text, &QPlainTextEdit::textChanged, text, [text] {
        const QString now = text->toPlainText();
        // setPlainText fires textChanged again, but the text then holds exactly CommentLimit
        // characters, so the second call changes nothing. For example, pasting 2010 characters
        // keeps the first 2000 and puts the cursor at the end.
        if (now.size() > CommentLimit) {
            text->setPlainText(now.left(CommentLimit));
            text->moveCursor(QTextCursor::End);
        }
    });
    layout->addWidget(new QLabel(ToQt("Файл"), this), 0, 0);
    layout->addWidget(path, 0, 1);
    layout->addWidget(browse, 0, 2);
    layout->addWidget(new QLabel(ToQt("Комментарий"), this), 1, 0, Qt::AlignTop);
    layout->addWidget(text, 1, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* add = new QPushButton(ToQt("Добавить"), this);
    QorControl::SetDlgCtrlID(add, IDOK);
    add->setDefault(true);
    QObject::connect(add, &QPushButton::clicked, this, [this] { OnOK(); });
    auto* cancel = new QPushButton(ToQt("Отменить"), this);
    QorControl::SetDlgCtrlID(cancel, IDCANCEL);
    cancel->setAutoDefault(false);
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    buttons->addWidget(add);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 2, 0, 1, 3);
}

CCorrectionAddAppendixDlg::~CCorrectionAddAppendixDlg() = default;

BOOL CCorrectionAddAppendixDlg::OnInitDialog() {
    // correction is dereferenced here, so it must be set before DoModal, as OnAdd on the appendix
    // page does.
    CAppealDialog::OnInitDialog();
    appendix.REGIONCODE = correction->GetREGIONCODE();
    appendix.CorrectionFK = correction->GetCorrectionID();
    return TRUE;
}

void CCorrectionAddAppendixDlg::OnBrowse() {
    QorUtilLibrary::FileChoice choice;
    const CString path = QorUtilLibrary::GetFileChooser().OpenFile(choice);
    // A cancelled chooser gives an empty path, which leaves the typed path as it was.
    if (!path.IsEmpty())
        QorControl::SetWindowText(GetDlgItem(IdFilePath), path);
}

void CCorrectionAddAppendixDlg::DoDataExchange(CDataExchange* pDX) {
    CAppealDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IdFilePath, filePath);
    // Checks run only when reading controls into members, not when filling them.
    if (pDX->m_bSaveAndValidate)
        _CheckFilePath(pDX, filePath);
    DDX_Text(pDX, IdComment, comment);
    if (pDX->m_bSaveAndValidate)
        _CheckComment(pDX, comment);
}

void CCorrectionAddAppendixDlg::_CheckFilePath(CDataExchange* pDX, CString path) {
    if (path.IsEmpty())
        AppealFrame::FailCheck(pDX, IdFilePath, "Введите имя файла.", MB_ICONINFORMATION);
    const QFileInfo file(ToQt(path));
    // A path that names a directory exists but is not a file, so it is rejected too.
    if (!file.exists() || !file.isFile())
        AppealFrame::FailCheck(pDX, IdFilePath, "Файл '" + path + "' не существует.",
                               MB_ICONINFORMATION);
    // Only the name derived by FileNameOf goes into the record; the full path stays in filePath
    // for reading the content later.
    appendix.FileName = CorrectionAppendixParts::FileNameOf(path);
}

void CCorrectionAddAppendixDlg::_CheckComment(CDataExchange*, CString text) {
    appendix.AppendixComment = text;
}
