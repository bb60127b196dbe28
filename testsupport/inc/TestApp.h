#pragma once

// The one QApplication of a test program, created on first use so that listing the tests needs
// no display (the tests run on the offscreen platform), and text helpers for widgets.
#include <QApplication>
#include <QString>

#include "CString.h"
#include "CodePage.h"

namespace QorTest {

inline QApplication& App() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *app;
    static int argc = 1;
    static char name[] = "QorTests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

/// 1251 text as Qt text.
inline QString ToQt(const CString& text) {
    const std::u16string u = CodePage::Cp1251ToUtf16(text.str());
    return QString::fromUtf16(u.data(), static_cast<qsizetype>(u.size()));
}

}  // namespace QorTest
