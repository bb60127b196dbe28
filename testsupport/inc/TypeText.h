#pragma once

// Typing into widgets in tests. Qt Test's keyClicks cannot type Cyrillic, so every character
// goes as its own key event carrying the character's text.
#include <QString>
#include <QWidget>
#include <QtTest/QTest>

namespace QorTest {

/// Types `text` into `widget` one character at a time; "\n" presses Enter.
inline void TypeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c == QChar('\n'))
            QTest::keyClick(widget, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

}  // namespace QorTest
