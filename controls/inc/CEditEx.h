#pragma once

#include <QPlainTextEdit>

#include "QorControlExport.h"

/// A multi-line edit that keeps every key: Enter and Tab typed into it stay in the text instead
/// of pressing the dialog's default button or moving the focus.
class QOR_CONTROL_API CEditEx : public QPlainTextEdit {
public:
    explicit CEditEx(QWidget* parent = nullptr);
    ~CEditEx() override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
