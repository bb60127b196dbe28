#include "CQtNotifier.h"

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <iterator>

#include "QtText.h"
#include "QtThreadCall.h"

namespace QorUtilLibrary {

namespace {

using QorUtil::Internal::ToQt;

struct ButtonSet {
    QMessageBox::StandardButton buttons[3];
    int count;
};

// The button sets of MB_OK .. MB_RETRYCANCEL in the order the box shows them.
const ButtonSet kButtonSets[] = {
    {{QMessageBox::Ok}, 1},
    {{QMessageBox::Ok, QMessageBox::Cancel}, 2},
    {{QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore}, 3},
    {{QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}, 3},
    {{QMessageBox::Yes, QMessageBox::No}, 2},
    {{QMessageBox::Retry, QMessageBox::Cancel}, 2},
};

const ButtonSet& ButtonsOf(UINT type) {
    const UINT set = type & MB_TYPEMASK;
    return kButtonSets[set < std::size(kButtonSets) ? set : 0];
}

QMessageBox::Icon IconOf(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONHAND:
            return QMessageBox::Critical;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONEXCLAMATION:
            return QMessageBox::Warning;
        case MB_ICONASTERISK:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

int AnswerOf(QMessageBox::StandardButton button) {
    switch (button) {
        case QMessageBox::Ok:
            return IDOK;
        case QMessageBox::Abort:
            return IDABORT;
        case QMessageBox::Retry:
            return IDRETRY;
        case QMessageBox::Ignore:
            return IDIGNORE;
        case QMessageBox::Yes:
            return IDYES;
        case QMessageBox::No:
            return IDNO;
        default:
            return IDCANCEL;  // closed without a button of its own
    }
}

/// A box over the active window, so that it is seen above the station's main window.
QMessageBox* MakeBox(const CString& text, const CString& caption, UINT type) {
    auto* box = new QMessageBox(QApplication::activeWindow());
    box->setObjectName(QStringLiteral("notifier"));
    box->setWindowTitle(ToQt(caption));
    box->setText(ToQt(text));
    box->setIcon(IconOf(type));
    const ButtonSet& set = ButtonsOf(type);
    for (int i = 0; i < set.count; ++i)
        box->addButton(set.buttons[i]);
    int def = int((type & MB_DEFMASK) >> 8);
    if (def >= set.count)
        def = 0;
    box->setDefaultButton(set.buttons[def]);
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

}  // namespace

CQtNotifier::CQtNotifier() : m_previous(Platform::GetNotifier()), m_guiThread(new QObject) {
    Platform::SetNotifier(this);
}

CQtNotifier::~CQtNotifier() {
    if (Platform::GetNotifier() == this)
        Platform::SetNotifier(m_previous);
}

int CQtNotifier::MessageBox(const CString& text, const CString& caption, UINT type) {
    return int(CallOnObjectThread(m_guiThread.get(), [&]() -> LRESULT {
        std::unique_ptr<QMessageBox> box(MakeBox(text, caption, type));
        box->exec();
        return AnswerOf(box->standardButton(box->clickedButton()));
    }));
}

void CQtNotifier::ShowLater(const CString& text, const CString& caption, UINT type) {
    // Copied: the caller's texts may be gone when the GUI thread gets to the box. A box still
    // queued when the notifier goes is dropped with it.
    QMetaObject::invokeMethod(
        m_guiThread.get(),
        [text, caption, type] {
            QMessageBox* box = MakeBox(text, caption, type);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->show();
        },
        Qt::QueuedConnection);
}

}  // namespace QorUtilLibrary
