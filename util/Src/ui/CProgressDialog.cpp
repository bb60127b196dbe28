#include "CProgressDialog.h"
#include "QtText.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include <memory>

#include "CodePage.h"
#include "QtThreadCall.h"

namespace {

using QorUtil::Internal::ToQt;

// wParam is unsigned: "-1" arrives as all bits set, and the range is a 32-bit signed number.
int32_t AsInt(WPARAM v) {
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}
int32_t AsInt(LPARAM v) {
    return static_cast<int32_t>(v);
}

}  // namespace

CProgressDialog::CProgressDialog(QWidget* /*parent: the window is always top-level*/)
    : QDialog(nullptr),
      m_bar(new QProgressBar(this)),
      m_step(new QLabel(this)),
      m_position(new QLabel(this)) {
    m_bar->setObjectName(QStringLiteral("progress"));
    m_bar->setTextVisible(false);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_step->setObjectName(QStringLiteral("step"));
    m_position->setObjectName(QStringLiteral("position"));
    m_position->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Room for the number before it is known: with the caller busy no layout pass widens it.
    m_position->setMinimumWidth(
        m_position->fontMetrics().horizontalAdvance(QStringLiteral("000000")));
    auto* row = new QHBoxLayout;
    row->addWidget(m_step, 1);
    row->addWidget(m_position);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_bar);
    layout->addLayout(row);
    setMinimumWidth(520);
}

CProgressDialog::~CProgressDialog() = default;

int CProgressDialog::Create() {
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    // The caller usually works on this thread without returning to the event loop; let the
    // window reach the screen first, or it stays blank until the work is done.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return isVisible() ? 1 : 0;
}

BOOL CProgressDialog::Destroy() {
    return close() ? TRUE : FALSE;
}

LRESULT CProgressDialog::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PROGRESS_TITLE:
            return OnProgressTitle(wParam, lParam);
        case WM_PROGRESS_RANGE:
            return OnProgressRange(wParam, lParam);
        case WM_PROGRESS_TEXT:
            return OnProgressText(wParam, lParam);
        case WM_PROGRESS_DATA:
            return OnProgressData(wParam, lParam);
        default:
            return 0;
    }
}

LRESULT CProgressDialog::Send(UINT message, WPARAM wParam, LPARAM lParam) {
    return QorUtilLibrary::CallOnObjectThread(this,
                                              [&] { return Dispatch(message, wParam, lParam); });
}

bool CProgressDialog::Post(UINT message, WPARAM wParam, LPARAM lParam) {
    // The pointed-to texts belong to the sender, who may free them as soon as Post returns.
    std::shared_ptr<CString> text;
    std::shared_ptr<PROGRESS_DATA> data;
    switch (message) {
        case WM_PROGRESS_TITLE:
        case WM_PROGRESS_TEXT:
            if (!lParam)
                return false;
            text = std::make_shared<CString>(*reinterpret_cast<const CString*>(lParam));
            lParam = reinterpret_cast<LPARAM>(text.get());
            break;
        case WM_PROGRESS_DATA:
            if (!lParam)
                return false;
            data = std::make_shared<PROGRESS_DATA>(*reinterpret_cast<const PROGRESS_DATA*>(lParam));
            lParam = reinterpret_cast<LPARAM>(data.get());
            break;
        case WM_PROGRESS_RANGE:
            break;
        default:
            return false;
    }
    return QMetaObject::invokeMethod(
        this, [this, message, wParam, lParam, text, data] { Dispatch(message, wParam, lParam); },
        Qt::QueuedConnection);
}

// The bar clamps as the system's did; Qt would ignore a value outside the range.
void CProgressDialog::SetBarValue(int value) {
    m_bar->setValue(qBound(m_bar->minimum(), value, m_bar->maximum()));
}

// Painted at once, as the bar paints itself: the sender may be a loop on this thread that
// returns to the event loop only when it is done.
void CProgressDialog::SetStep(const QString& text) {
    m_step->setText(text);
    m_step->repaint();
}

LRESULT CProgressDialog::OnProgressTitle(WPARAM, LPARAM lParam) {
    if (lParam)
        setWindowTitle(ToQt(*reinterpret_cast<const CString*>(lParam)));
    return 0;
}

LRESULT CProgressDialog::OnProgressRange(WPARAM wParam, LPARAM lParam) {
    if (AsInt(wParam) != -1)
        m_bar->setRange(0, AsInt(wParam));
    if (AsInt(lParam) != -1) {
        SetBarValue(AsInt(lParam));
        m_position->setText(QString::number(AsInt(lParam)));
        m_position->repaint();
    }
    return 0;
}

LRESULT CProgressDialog::OnProgressText(WPARAM, LPARAM lParam) {
    if (lParam)
        SetStep(ToQt(*reinterpret_cast<const CString*>(lParam)));
    return 0;
}

LRESULT CProgressDialog::OnProgressData(WPARAM, LPARAM lParam) {
    if (!lParam)
        return 0;
    const auto& data = *reinterpret_cast<const PROGRESS_DATA*>(lParam);
    setWindowTitle(ToQt(data.title));
    if (data.range != -1)
        m_bar->setRange(0, data.range);
    if (data.position != -1)
        SetBarValue(data.position);
    SetStep(ToQt(data.text));
    return 0;
}
