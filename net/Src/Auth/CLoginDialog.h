#pragma once

#include <QDialog>

#include "CString.h"

class QLineEdit;

namespace QorNet::Internal {

/// Asks the operator for login and password. The password field never shows what is typed.
class CLoginDialog : public QDialog {
public:
    explicit CLoginDialog(QWidget* parent = nullptr);

    /// Shows the dialog modally; false when the operator cancelled. `login` is shown first.
    static bool Ask(CString& login, CString& password);

private:
    QLineEdit* m_login;
    QLineEdit* m_password;
};

}  // namespace QorNet::Internal
