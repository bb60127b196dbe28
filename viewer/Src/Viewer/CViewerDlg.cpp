/*
 * Shows one error at a time from a borrowed CViewerData list in a dock bar: step buttons on top, a
 * centred caption pane, and a formatted text pane. The buttons go through Step and clicks in the
 * text pane through OnSelchangeErrorList; both end in ShowText, which rebuilds the panes, marks a
 * line's message and may point the recognition application at that line's field. m_bSelTracking
 * keeps ShowText's own caret moves from re-entering it, and m_bPointing is cleared around every
 * redisplay that is not a click. Post and Send carry wmProcessMessageCheck onto the window's
 * thread, which selects an error by image number.
 */
#include "CViewerDlg.h"

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

#include "CErrorField.h"
#include "CNetNotification.h"
#include "CSheetValueError.h"
#include "CViewerData.h"
#include "ErrorLines.h"
#include "FieldPointer.h"
#include "Logging.h"
#include "Notifier.h"
#include "QtThreadCall.h"
#include "ViewerLayout.h"
#include "ViewerText.h"

namespace {

using QorViewer::Internal::ToQt;

// One character format: bold or regular, height in twips, colour.
QTextCharFormat CharFormat(bool bold, int twips, int red, int green, int blue) {
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("MS Sans Serif")});
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(false);
    // Heights come in twips, twentieths of a point: 170 gives 8.5 pt, 230 gives 11.5 pt.
    format.setFontPointSize(twips / 20.0);
    format.setForeground(QColor(red, green, blue));
    return format;
}

// The document's positions run 0 .. characterCount() - 1 (the last is the closing separator).
int Clamp(const QTextEdit* pane, long position) {
    // The max keeps the upper bound at 0 or more so std::clamp gets lo <= hi; with characterCount
    // 10, position 25 becomes 9 and -3 becomes 0.
    const long last = std::max(0, pane->document()->characterCount() - 1);
    return static_cast<int>(std::clamp(position, 0L, last));
}

void ApplyFormat(QTextEdit* pane, long start, long end, const QTextCharFormat& format) {
    QTextCursor cursor(pane->document());
    cursor.setPosition(Clamp(pane, start));
    // Anchor at start, then keep it while moving to end, so the selection spans both and the
    // format covers it; reversed bounds select the same span.
    cursor.setPosition(Clamp(pane, end), QTextCursor::KeepAnchor);
    cursor.setCharFormat(format);
}

void ApplyToPairs(QTextEdit* pane, const CUIntArray* pairs, const QTextCharFormat& format) {
    if (!pairs)
        return;
    // Entries come as (start, end) pairs; an odd last entry has no partner and is skipped, so five
    // entries format pairs 0-1 and 2-3.
    for (INT_PTR i = 0; i + 1 < pairs->GetSize(); i += 2)
        ApplyFormat(pane, (*pairs)[i], (*pairs)[i + 1], format);
}

// The image number of a caption "Изображение %d \n...": the word after its first blank.
long ImageNumber(const CString& caption) {
    // For a caption "X 12 rest" the first blank precedes "12", the next blank ends the word and
    // strtol gives 12; no blank, or a word that is not a number, gives 0.
    const int blank = caption.Find(' ');
    if (blank < 0)
        return 0;
    CString word = caption.Mid(blank + 1);
    const int next = word.Find(' ');
    if (next >= 0)
        word = word.Left(next);
    return std::strtol(word, nullptr, 10);
}

// The step buttons, left to right, with their pictures and handlers.
struct StepButton {
    UINT id;
    QStyle::StandardPixmap icon;
    void (CViewerDlg::*handler)();
};
// The constructor makes one button per entry and OnInitDialog gives each its icon, both finding
// the buttons again by id.
const StepButton kStepButtons[] = {
    {CViewerDlg::IdFirst, QStyle::SP_MediaSkipBackward, &CViewerDlg::OnFirst},
    {CViewerDlg::IdPrev, QStyle::SP_MediaSeekBackward, &CViewerDlg::OnPrev},
    {CViewerDlg::IdNext, QStyle::SP_MediaSeekForward, &CViewerDlg::OnNext},
    {CViewerDlg::IdLast, QStyle::SP_MediaSkipForward, &CViewerDlg::OnLast},
};

// Owns a posted record until its message is handled.
struct PostedRecord {
    // Held through a shared_ptr by the queued call in Post: when the call runs it takes the
    // pointer and leaves null here; when the call is dropped unrun, this destructor deletes the
    // record.
    explicit PostedRecord(CNetNotification* record) : record(record) {}
    ~PostedRecord() { delete record; }
    PostedRecord(const PostedRecord&) = delete;
    PostedRecord& operator=(const PostedRecord&) = delete;
    CNetNotification* record;
};

}  // namespace

CViewerDlg::CViewerDlg(QWidget* parent)
    : CBarDlg(IDD, parent),
      m_cfCurrent(CharFormat(false, 170, 200, 100, 100)),
      m_cfHead(CharFormat(true, 230, 80, 150, 80)),
      m_cfValue(CharFormat(true, 230, 80, 80, 150)),
      m_cfNormal(CharFormat(false, 170, 100, 100, 100)),
      m_cfCaption(CharFormat(true, 230, 0, 0, 0)) {
    setWindowTitle(ToQt("Просмотр ошибок"));
    // All controls sit on this client widget, which the dock takes as its content; its resize
    // events reach OnSize through the event filter installed below.
    m_pClient = new QWidget(this);
    setWidget(m_pClient);

    // 12 dialog units of the window's font.
    const int buttonHeight = std::max(12 * fontMetrics().height() / 8, 16);
    // Each button's object name is its id, which is how GetDlgItem and Button find it later; with
    // a font 16 pixels high the height is 12 * 16 / 8 = 24, and below about 11 pixels the floor of
    // 16 holds.
    for (const StepButton& step : kStepButtons) {
        auto* button = new QToolButton(m_pClient);
        button->setObjectName(QString::number(step.id));
        button->setAutoRaise(true);
        button->setFixedHeight(buttonHeight);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, step.handler);
    }

    m_pCaption = new QTextEdit(m_pClient);
    m_pCaption->setObjectName(QString::number(IdCaption));
    m_pCaption->setReadOnly(true);
    // Both panes start disabled; ShowText enables only the text pane, so the caption pane never
    // takes input.
    m_pCaption->setEnabled(false);
    m_pCaption->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pCaption->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_pText = new QTextEdit(m_pClient);
    m_pText->setObjectName(QString::number(IdErrorList));
    m_pText->setReadOnly(true);
    m_pText->setEnabled(false);
    m_pText->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pText->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The arrow, not the text beam: a click picks a message rather than a place to type.
    m_pText->viewport()->setCursor(Qt::ArrowCursor);
    // Every caret move fires this, including those ShowText makes itself; m_bSelTracking breaks
    // that loop.
    connect(m_pText, &QTextEdit::cursorPositionChanged, this, &CViewerDlg::OnSelchangeErrorList);

    m_pClient->installEventFilter(this);
    // A non-empty m_rcWindow makes a first floating show go to this rectangle rather than keep the
    // current top-left.
    m_rcWindow = QRect(0, 0, m_nFloatWidth, m_nFloatHeight);
    resize(m_nFloatWidth, m_nFloatHeight);
}

CViewerDlg::~CViewerDlg() {
    // The panes outlive this part of the window while they are taken down.
    m_pClient->removeEventFilter(this);
    disconnect(m_pText, nullptr, this, nullptr);
}

BOOL CViewerDlg::Create() {
    QorUtilLibrary::Logging::LogString(QorUtilLibrary::Logging::Level::Tracing, "QorViewer",
                                       "Src\\ViewerDlg", "CViewerDlg::Create", 76,
                                       "Создание нового документа...\r\n");
    // Only the first call initialises; later calls just return TRUE.
    if (!m_bCreated) {
        m_bCreated = true;
        OnInitDialog();
    }
    return TRUE;
}

BOOL CViewerDlg::OnInitDialog() {
    for (const StepButton& step : kStepButtons)
        Button(step.id)->setIcon(style()->standardIcon(step.icon));
    UpdateButtons();
    return TRUE;
}

QWidget* CViewerDlg::GetDlgItem(UINT id) const {
    return findChild<QWidget*>(QString::number(id));
}

QToolButton* CViewerDlg::Button(UINT id) const {
    return qobject_cast<QToolButton*>(GetDlgItem(id));
}

void CViewerDlg::SetViewerData(CViewerData* data, IDispatch* application, CString* error) {
    if (!data)
        return;
    if (data->GetSize() < 1) {
        // With m_pData null, ShowText and Step do nothing and the panes keep whatever they last
        // showed.
        m_pData = nullptr;
        AfxMessageBox("Ошибок не обнаружено.", MB_OK | MB_ICONINFORMATION);
    } else {
        m_pData = data;
        // Each error builds its text and border arrays here, before anything is shown; ShowText
        // reads them back.
        for (long i = 0; i < data->GetSize(); ++i)
            if (CSheetValueError* sheetError = data->GetAt(i))
                sheetError->CreateTextAndBorders(nullptr, error);
        m_nCurrent = 0;
        // Pointing is off for this first display, so handing over a list does not move the
        // recognition application.
        m_bPointing = FALSE;
        ShowText(0);
        m_bPointing = TRUE;
    }
    // The wrapper keeps a reference of its own; the caller keeps theirs.
    if (application)
        application->AddRef();
    m_app.AttachDispatch(application);
}

void CViewerDlg::ShowWindow(int showCommand) {
    // Pointing stays off while the window is shown or hidden, so any redisplay during that cannot
    // move the application.
    m_bPointing = FALSE;
    if (showCommand != 0)
        DockAtEdge();
    else
        hide();
    m_bPointing = TRUE;
}

void CViewerDlg::ShowText(long position) {
    if (!m_pData || m_pData->GetSize() < 1)
        return;
    // The host may have refilled the list with fewer errors without handing it over again.
    CSheetValueError* sheetError = m_pData->GetAt(m_nCurrent);
    if (!sheetError)
        return;

    // Tracking stays off until the end, so setPlainText and the caret moves below do not call back
    // into ShowText through OnSelchangeErrorList.
    m_bSelTracking = FALSE;
    m_pText->setUpdatesEnabled(false);
    // Read before setPlainText resets the scroll, so a click can restore it afterwards.
    const int firstVisible = m_pText->verticalScrollBar()->value();

    m_pText->setPlainText(ToQt(sheetError->GetAverageText()));
    // The whole text gets the normal format first, then head and value spans over it; where spans
    // overlap, the later format wins.
    ApplyFormat(m_pText, 0, m_pText->document()->characterCount(), m_cfNormal);
    ApplyToPairs(m_pText, sheetError->GetHeadBorders(), m_cfHead);
    ApplyToPairs(m_pText, sheetError->GetValueBorders(), m_cfValue);

    m_pCaption->setPlainText(ToQt(sheetError->GetCaption()));
    {
        QTextCursor cursor(m_pCaption->document());
        cursor.select(QTextCursor::Document);
        cursor.setCharFormat(m_cfCaption);
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        // Merging centres the caption while keeping its other block properties.
        cursor.mergeBlockFormat(centred);
    }

    using namespace QorViewer::Internal;
    const CUIntArray* borders = sheetError->GetErrorBorders();
    // Without error borders the default line -1 is used, so no error field is looked up.
    const ErrorLine line = borders ? FindErrorLine(*borders, position) : ErrorLine();
    if (const CUIntArray* values = sheetError->GetValueBorders()) {
        // Example: line spans 40..80, value pairs (10,20), (45,52), (60,70); the first pair inside
        // is (45,52), so 52..80, the message after the value, gets the current format.
        const long message = MessageStart(*values, line);
        if (message >= 0)
            ApplyFormat(m_pText, message, line.end, m_cfCurrent);
    }

    const CErrorField* field = nullptr;
    // Line numbers index the error fields one to one; a line of -1 sends null, which
    // SendErrorFieldData ignores.
    if (line.line >= 0 && sheetError->GetErrorFields())
        field = sheetError->GetErrorFields()->GetAt(line.line);
    SendErrorFieldData(field);

    QTextCursor caret(m_pText->document());
    caret.setPosition(0);
    // The caret returns to 0 while tracking is off, so this move is not taken for a click.
    m_pText->setTextCursor(caret);
    // After a click the pane keeps its place; a step starts at the top.
    m_pText->verticalScrollBar()->setValue(position != 0 ? firstVisible : 0);

    m_pText->setEnabled(true);
    m_pText->setUpdatesEnabled(true);
    m_pText->viewport()->update();
    UpdateButtons();
    m_bSelTracking = TRUE;
}

void CViewerDlg::OnSelchangeErrorList() {
    // For a plain click selectionStart is the caret position; for a drag it is the lower end.
    if (m_bSelTracking)
        ShowText(m_pText->textCursor().selectionStart());
}

void CViewerDlg::SendErrorFieldData(const CErrorField* field) {
    // Nothing happens without a field, while pointing is off, or when no application dispatch is
    // held.
    if (!field || !m_bPointing || !m_app.m_lpDispatch)
        return;
    QorViewer::Internal::PointAtField(m_app, field->GetPageNumber(), field->GetFullFieldName());
}

void CViewerDlg::UpdateButtons() {
    const long count = m_pData ? m_pData->GetSize() : 0;
    // Example: with three errors and current 0, First and Prev are off and Next and Last on; at
    // current 2 it is the reverse; with no list all four are off.
    Button(IdFirst)->setEnabled(m_pData && m_nCurrent > 0);
    Button(IdPrev)->setEnabled(m_pData && m_nCurrent > 0);
    Button(IdNext)->setEnabled(m_pData && m_nCurrent < count - 1);
    Button(IdLast)->setEnabled(m_pData && m_nCurrent < count - 1);
}

void CViewerDlg::Step(long index) {
    if (!m_pData || m_pData->GetSize() < 1)
        return;
    // Out-of-range indexes are clamped, so a step past either end shows the first or last error
    // again.
    m_nCurrent = std::clamp(index, 0L, m_pData->GetSize() - 1);
    // Pointing is off, so a step never moves the application; position 0 also scrolls the pane
    // back to the top.
    m_bPointing = FALSE;
    ShowText(0);
    m_bPointing = TRUE;
    // ShowText returns before updating the buttons when the entry is null; this call keeps them in
    // step with m_nCurrent anyway.
    UpdateButtons();
}

void CViewerDlg::OnFirst() {
    Step(0);
}

void CViewerDlg::OnPrev() {
    Step(m_nCurrent - 1);
}

void CViewerDlg::OnNext() {
    Step(m_nCurrent + 1);
}

void CViewerDlg::OnLast() {
    if (m_pData)
        Step(m_pData->GetSize() - 1);
}

LRESULT CViewerDlg::OnProcessMessageCheck(WPARAM, LPARAM lParam) {
    // The unique_ptr owns the record at once, so it is deleted on every return path, also when no
    // list is held.
    std::unique_ptr<CNetNotification> record(reinterpret_cast<CNetNotification*>(lParam));
    if (!record || !m_pData)
        return 0;
    // Every match calls Step, so when several captions carry the same number the last one ends up
    // current; no match leaves the current error unchanged.
    for (long i = 0; i < m_pData->GetSize(); ++i) {
        const CSheetValueError* sheetError = m_pData->GetAt(i);
        if (sheetError && ImageNumber(sheetError->GetCaption()) == record->GetParam())
            Step(i);
    }
    return 0;
}

bool CViewerDlg::Post(UINT message, WPARAM wParam, LPARAM lParam) {
    // Only this message is handled; any other is refused with false and its lParam is left alone.
    if (message != wmProcessMessageCheck)
        return false;
    auto posted = std::make_shared<PostedRecord>(reinterpret_cast<CNetNotification*>(lParam));
    return QMetaObject::invokeMethod(
        this,
        [this, wParam, posted] {
            // Nulling the holder before the call moves ownership into OnProcessMessageCheck, so
            // the record is freed exactly once.
            OnProcessMessageCheck(wParam,
                                  reinterpret_cast<LPARAM>(std::exchange(posted->record, nullptr)));
        },
        Qt::QueuedConnection);
}

LRESULT CViewerDlg::Send(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != wmProcessMessageCheck)
        return 0;
    // The lambda captures by reference, which needs CallOnObjectThread to return only after the
    // lambda has run.
    return QorUtilLibrary::CallOnObjectThread(
        this, [&] { return OnProcessMessageCheck(wParam, lParam); });
}

void CViewerDlg::OnSize() {
    const QorViewer::Internal::ViewerLayout layout =
        QorViewer::Internal::LayOutViewer(m_pClient->rect(), Button(IdFirst)->height());
    Button(IdFirst)->setGeometry(layout.first);
    Button(IdPrev)->setGeometry(layout.prev);
    Button(IdNext)->setGeometry(layout.next);
    Button(IdLast)->setGeometry(layout.last);
    m_pCaption->setGeometry(layout.caption);
    m_pText->setGeometry(layout.text);
    m_pClient->update();
}

bool CViewerDlg::eventFilter(QObject* watched, QEvent* event) {
    // Only resizes of the client widget trigger layout; every event still goes on to the base
    // filter.
    if (watched == m_pClient && event->type() == QEvent::Resize)
        OnSize();
    return CBarDlg::eventFilter(watched, event);
}
