/*
 * A resizable dialog shows a given text read-only in a plain text edit, with buttons that copy it
 * to the clipboard or save it to a file. QORMessageBox runs it modally. The constructor stores the
 * text and its length plus one for the terminating zero, and the copy and save handlers both pass
 * the characters without that zero. The edit gets the text through DoDataExchange, and
 * OnInitDialog then scrolls it to the top.
 */
#include "MessageBoxDlg.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>
#include <string_view>

#include "DialogItems.h"
#include "Notifier.h"
#include "SafeSave.h"

using QorControl::ToQt;

MessageBoxDlg::MessageBoxDlg(const char* text, QWidget* parent)
    : CDialog(IDD, parent), m_pText(text ? text : ""), m_nLength(std::strlen(m_pText) + 1) {
    setWindowTitle(ToQt("Внимание! Это окно можно увеличить."));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    auto* edit = new QPlainTextEdit(this);
    edit->setReadOnly(true);
    // A read-only edit still shows where the caret is, as the system's edit did.
    edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QorControl::SetDlgCtrlID(edit, IdText);
    layout->addWidget(edit, 1);
    auto* buttons = new QHBoxLayout;
    auto* copy = new QPushButton(ToQt("Скопировать в буфер обмена"), this);
    auto* save = new QPushButton(ToQt("Сохранить в файл"), this);
    QorControl::SetDlgCtrlID(copy, IdCopy);
    QorControl::SetDlgCtrlID(save, IdSave);
    buttons->addWidget(copy);
    buttons->addWidget(save);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // Opens about 90 average characters wide and 20 lines high in the dialog's font.
    resize(fontMetrics().averageCharWidth() * 90, fontMetrics().height() * 20);
    QObject::connect(copy, &QPushButton::clicked, this, [this] { OnCopy(); });
    QObject::connect(save, &QPushButton::clicked, this, [this] { OnSave(); });
}

MessageBoxDlg::~MessageBoxDlg() = default;

void MessageBoxDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // A copy: the exchange only fills the edit, the caller's characters stay as they were.
    CString text(m_pText);
    DDX_Text(pDX, IdText, text);
}

BOOL MessageBoxDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    setWindowIcon(m_hIcon);
    // The cursor goes to the start, so a long text opens at its top rather than at its end.
    if (auto* edit = qobject_cast<QPlainTextEdit*>(GetDlgItem(IdText))) {
        edit->moveCursor(QTextCursor::Start);
        edit->ensureCursorVisible();
    }
    return TRUE;
}

void MessageBoxDlg::OnCopy() {
    // Qt gives other programs the text with their own line breaks.
    QString text = ToQt(CString(std::string_view(m_pText, m_nLength - 1)));
    // CRLF pairs become single newlines, so "a\r\nb" reaches the clipboard as "a\nb".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QGuiApplication::clipboard()->setText(text);
}

BOOL MessageBoxDlg::ChooseFileName(CString& path) {
    const QString chosen = QFileDialog::getSaveFileName(
        this, QString(), QString(),
        QStringLiteral("Text files (*.txt);;SQL files (*.sql);;All files (*.*)"));
    // An empty name means the file dialog was cancelled, and the caller then saves nothing.
    if (chosen.isEmpty())
        return FALSE;
    path = QorControl::FromQt(chosen);
    return TRUE;
}

void MessageBoxDlg::OnSave() {
    CString path;
    if (!ChooseFileName(path))
        return;
    CString error;
    // Writes the text's characters without the terminating zero; on failure the error text filled
    // by the save is shown and the dialog stays open.
    if (!Platform::SaveFileAtomically(path, std::string_view(m_pText, m_nLength - 1), &error))
        AfxMessageBox(error, MB_OK);
}

void QORMessageBox(const char* text) {
    // With no parent the dialog is tied to no window, and DoModal blocks until it is closed.
    MessageBoxDlg dialog(text, nullptr);
    dialog.DoModal();
}
