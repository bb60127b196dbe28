#include "CEditEx.h"

#include <QKeyEvent>

CEditEx::CEditEx(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(false);
}

CEditEx::~CEditEx() = default;

bool CEditEx::event(QEvent* event) {
    // Tab is taken before the focus chain sees it.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

void CEditEx::keyPressEvent(QKeyEvent* event) {
    QPlainTextEdit::keyPressEvent(event);
    // Whatever the text does not use stays here and never reaches the dialog.
    event->accept();
}
