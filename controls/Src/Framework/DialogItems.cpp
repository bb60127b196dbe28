/*
 * Gives Qt widgets the control-id and window-text calls of the dialog framework. Ids live in a
 * dynamic property on each widget, and lookup searches all of a dialog's descendants. Text crosses
 * between CString's bytes and QString's UTF-16 through CodePage. GetWindowText and SetWindowText
 * pick which text to use by the widget's type, falling back to the window title.
 */
#include "DialogItems.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

#include "CodePage.h"

namespace QorControl {

namespace {

// Id 0 stands for no id: widgets without this property report 0, and GetDlgItem never searches for
// it.
const char kIdProperty[] = "qorCtrlId";

QString ToLineBreaks(const CString& text) {
    QString qt = ToQt(text);
    qt.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return qt;
}

// Multi-line editors use a bare \n while CString text uses \r\n. Pairs are collapsed first so that
// none doubles: "a\r\nb\nc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
CString FromLineBreaks(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\n'), QStringLiteral("\r\n"));
    return FromQt(text);
}

}  // namespace

QString ToQt(const CString& text) {
    const std::u16string u = CodePage::Cp1251ToUtf16(text.str());
    return QString::fromUtf16(u.data(), static_cast<qsizetype>(u.size()));
}

CString FromQt(const QString& text) {
    return CString(CodePage::Utf16ToCp1251(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), text.size())));
}

void SetDlgCtrlID(QWidget* control, UINT id) {
    if (control)
        control->setProperty(kIdProperty, QVariant::fromValue(id));
}

UINT GetDlgCtrlID(const QWidget* control) {
    if (!control)
        return 0;
    const QVariant id = control->property(kIdProperty);
    return id.isValid() ? id.value<UINT>() : 0;
}

QWidget* GetDlgItem(const QWidget* dialog, UINT id) {
    if (!dialog || id == 0)
        return nullptr;
    // findChildren searches recursively, so controls nested inside child widgets are found too; if
    // two share an id, the first one found wins.
    for (QWidget* child : dialog->findChildren<QWidget*>()) {
        if (GetDlgCtrlID(child) == id)
            return child;
    }
    return nullptr;
}

CString GetWindowText(const QWidget* window) {
    if (!window)
        return CString();
    if (auto* edit = qobject_cast<const QLineEdit*>(window))
        return FromQt(edit->text());
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(window))
        return FromLineBreaks(edit->toPlainText());
    if (auto* edit = qobject_cast<const QTextEdit*>(window))
        return FromLineBreaks(edit->toPlainText());
    if (auto* combo = qobject_cast<const QComboBox*>(window))
        return FromQt(combo->currentText());
    if (auto* button = qobject_cast<const QAbstractButton*>(window))
        return FromQt(button->text());
    if (auto* label = qobject_cast<const QLabel*>(window))
        return FromQt(label->text());
    return FromQt(window->windowTitle());
}

void SetWindowText(QWidget* window, const CString& text) {
    if (!window)
        return;
    // The casts run in order and the first match sets the text; a non-editable QComboBox changes
    // only when the text matches one of its items.
    if (auto* edit = qobject_cast<QLineEdit*>(window))
        edit->setText(ToQt(text));
    else if (auto* edit = qobject_cast<QPlainTextEdit*>(window))
        edit->setPlainText(ToLineBreaks(text));
    else if (auto* edit = qobject_cast<QTextEdit*>(window))
        edit->setPlainText(ToLineBreaks(text));
    else if (auto* combo = qobject_cast<QComboBox*>(window))
        combo->setCurrentText(ToQt(text));
    else if (auto* button = qobject_cast<QAbstractButton*>(window))
        button->setText(ToQt(text));
    else if (auto* label = qobject_cast<QLabel*>(window))
        label->setText(ToQt(text));
    else
        window->setWindowTitle(ToQt(text));
}

}  // namespace QorControl
