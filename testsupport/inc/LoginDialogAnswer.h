#pragma once

// Answers the log-in object's dialog once it shows: types the login and password and presses
// OK, or cancels. Needs Qt Widgets and the one QApplication of TestApp.h.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>

#include "TestApp.h"

namespace QorTest {

inline void AnswerLoginDialog(bool accept, const CString& login, const CString& password) {
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->objectName(), "loginDialog");
        auto* loginField = dialog->findChild<QLineEdit*>("login");
        auto* passwordField = dialog->findChild<QLineEdit*>("password");
        ASSERT_TRUE(loginField && passwordField);
        EXPECT_EQ(passwordField->echoMode(), QLineEdit::Password);
        loginField->setText(ToQt(login));
        passwordField->setText(ToQt(password));
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
}

}  // namespace QorTest
