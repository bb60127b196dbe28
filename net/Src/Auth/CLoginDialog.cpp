/*
 * Builds a modal login dialog with a login field, a masked password field and OK and Cancel
 * buttons. It converts text both ways between the program's 1251-encoded CString and Qt's UTF-16
 * strings.
 */
#include "CLoginDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "CodePage.h"

namespace QorNet::Internal {

namespace {

// CString text is treated as 1251 and widened to UTF-16 before Qt receives it; FromQt below
// narrows it back the same way.
QString ToQt(const CString& text) {
    const std::u16string u = CodePage::Cp1251ToUtf16(text.str());
    return QString::fromUtf16(u.data(), static_cast<qsizetype>(u.size()));
}

CString FromQt(const QString& text) {
    const std::u16string u(reinterpret_cast<const char16_t*>(text.utf16()),
                           static_cast<size_t>(text.size()));
    return CString(CodePage::Utf16ToCp1251(u).c_str());
}

}  // namespace

// The fields, buttons and layout all take this dialog as their parent, so Qt deletes them together
// with the dialog.
CLoginDialog::CLoginDialog(QWidget* parent)
    : QDialog(parent), m_login(new QLineEdit(this)), m_password(new QLineEdit(this)) {
    setObjectName("loginDialog");
    setWindowTitle(ToQt("Вход в систему"));
    m_login->setObjectName("login");
    m_password->setObjectName("password");
    m_password->setEchoMode(QLineEdit::Password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(ToQt("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout(this);
    form->addRow(ToQt("Пользователь:"), m_login);
    form->addRow(ToQt("Пароль:"), m_password);
    form->addRow(buttons);
}

bool CLoginDialog::Ask(CString& login, CString& password) {
    CLoginDialog dialog;
    dialog.m_login->setText(ToQt(login));
    // When a login is already known, the cursor goes straight to the password field.
    if (!login.IsEmpty())
        dialog.m_password->setFocus();
    // On cancel, the caller's login and password strings are left unchanged.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    login = FromQt(dialog.m_login->text());
    password = FromQt(dialog.m_password->text());
    return true;
}

}  // namespace QorNet::Internal
