/*
 * A modeless notice box holding one QDialog with a centred, word-wrapped label, built by Create
 * and removed by Destroy or the destructor. Caption and text are stored even without a dialog, so
 * Report always passes the latest pair to Platform::ReportNotice when the box is shown, hidden or
 * closed. Create removes any earlier box first, so there is at most one at a time.
 */
#include "CStaticNotifyDialog.h"
#include "QtText.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "CString.h"
#include "CodePage.h"
#include "Notifier.h"

namespace {

using QorUtil::Internal::ToQt;

}  // namespace

CStaticNotifyDialog::CStaticNotifyDialog(QWidget* parent) : m_pParent(parent) {}

CStaticNotifyDialog::~CStaticNotifyDialog() {
    Destroy();
}

int CStaticNotifyDialog::Create(const char* caption, const char* text) {
    Destroy();
    auto* dialog = new QDialog(m_pParent);
    dialog->setObjectName(QStringLiteral("notify"));
    m_label = new QLabel(dialog);
    m_label->setObjectName(QStringLiteral("text"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(m_label);
    dialog->setMinimumSize(375, 80);
    m_dialog = dialog;
    SetCaption(caption);
    SetText(text);
    dialog->adjustSize();
    // Centred on the parent's top-level window when there is one, otherwise on the primary
    // screen's available area.
    const QWidget* over = m_pParent ? m_pParent->window() : nullptr;
    QRect area = over ? over->frameGeometry() : QRect();
    if (!over)
        if (QScreen* screen = QGuiApplication::primaryScreen())
            area = screen->availableGeometry();
    dialog->move(area.center() - dialog->rect().center());
    dialog->show();
    Report(Platform::NoticeEvent::Shown);
    // The caller works on this thread right after; let the box reach the screen first.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // 1 only when the box is actually visible after the event pass.
    return m_dialog && m_dialog->isVisible() ? 1 : 0;
}

int CStaticNotifyDialog::Destroy() {
    if (m_dialog) {
        delete m_dialog.data();
        Report(Platform::NoticeEvent::Closed);
    }
    // The label belonged to the deleted dialog, so its pointer must not outlive it.
    m_label = nullptr;
    return 1;
}

void CStaticNotifyDialog::SetCaption(const char* text) {
    m_caption = text;
    if (m_dialog)
        m_dialog->setWindowTitle(ToQt(text));
}

void CStaticNotifyDialog::SetText(const char* text) {
    m_text = text;
    if (m_dialog && m_label) {
        m_label->setText(ToQt(text));
        m_label->repaint();  // the caller may not return to the event loop before its next step
    }
}

void CStaticNotifyDialog::ShowWindow(int command) {
    if (!m_dialog)
        return;
    // Any command other than SW_HIDE shows the box; a request that matches its current state is
    // ignored, so no repeated report is sent.
    const bool show = command != SW_HIDE;
    if (m_dialog->isVisible() == show)
        return;
    m_dialog->setVisible(show);
    Report(show ? Platform::NoticeEvent::Shown : Platform::NoticeEvent::Hidden);
}

void CStaticNotifyDialog::Report(Platform::NoticeEvent event) const {
    Platform::ReportNotice(event, m_caption, m_text);
}
