/*
 * Implements the widgets the form view lays over the blank: a line edit for each text field, a
 * group of mark boxes for each mark field, and a button paired with a list for attached image
 * files. Each control takes its geometry from its sheet field, in sheet coordinates, and reports
 * back to the owning view. Focus entering a control makes its field current or redraws the frame.
 * An operator's text edit calls OnOperatorEdit, and box or file changes call OnControlChange. A
 * box group is not a widget itself: its CMarkBox children forward clicks, keys and focus to it.
 * The group keeps the field's value string alongside the value its boxes last showed.
 */
#include "ViewControls.h"

#include <QApplication>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "CField.h"
#include "CQuilletView.h"
#include "CSheetField.h"
#include "IFileChooser.h"
#include "Notifier.h"
#include "StationText.h"
#include "UtilText.h"

namespace {

constexpr char ImageFilter[] =
    "Файлы изображений PNG (*.png)|*.png|Файлы изображений TIF (*.tif)|*.tif|Файлы изображений "
    "TIFF (*.tiff)|*.tiff||";
constexpr char NoSeparatorInPath[] = "Путь к файлу не должен содержать символ ';'.";

// The field's coordinates are used unscaled, because the controls lie on a widget in the sheet's
// own coordinates.
QRect FieldRect(const SCHEME::CSheetField& field) {
    return QRect(int(field.GetLeftTopX()), int(field.GetLeftTopY()), int(field.GetFieldWidth()),
                 int(field.GetFieldHeight()));
}

// Hidden and disabled are the window states a field kind asks for; read-only edits still show
// their text.
void ApplyState(QWidget& control, bool visible, bool readOnly) {
    control.setVisible(visible);
    // Only a read-only control is disabled here; a writable control keeps whatever enabled state
    // it already had.
    if (readOnly)
        control.setEnabled(false);
}

}  // namespace

// After setting the pixel size, the font is stretched horizontally so that its average character
// width becomes averageWidth. For example, a natural average of 10 pixels and a wanted 15 gives
// stretch 150. The stretch is clamped to 1..4000, and a zero width on either side leaves the font
// unstretched.
QFont CellFont(int cellHeight, int averageWidth, bool bold) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(bold);
    // A cell holds the leading above the character: about a sixth of it.
    font.setPixelSize(std::max(1, cellHeight * 5 / 6));
    const int natural = QFontMetrics(font).averageCharWidth();
    if (natural > 0 && averageWidth > 0)
        font.setStretch(std::clamp(100 * averageWidth / natural, 1, 4000));
    return font;
}

// ---- CViewEdit ----

CViewEdit::CViewEdit(CQuilletView* view, QWidget* parent) : QLineEdit(parent), m_view(view) {
    // With click focus only, Qt's Tab chain skips the edit, leaving field moves to the view's own
    // tab order.
    setFocusPolicy(Qt::ClickFocus);
    // textEdited fires only for user edits and not for setText, so SetText never marks the
    // document modified.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { OnEdited(text); });
}

void CViewEdit::Create(const SCHEME::CSheetField& field, bool visible, bool readOnly) {
    const SCHEME::CField* kind = field.GetField();
    QRect rect = FieldRect(field);
    if (kind && kind->GetFieldTypeCode() == 2)
        rect.setBottom(rect.bottom() - 7);
    setGeometry(rect);
    setTextMargins(0, 0, 0, 0);
    // For example, a 25-pixel-high edit gets pixel size 25*5/6 = 20 and an average character width
    // of 25*4/5 = 20.
    setFont(CellFont(rect.height(), rect.height() * 4 / 5, true));
    if (kind && kind->GetMaxTextLength() > 0)
        setMaxLength(int(kind->GetMaxTextLength()));
    setReadOnly(readOnly);
    ApplyState(*this, visible, readOnly);
}

void CViewEdit::SetText(const CString& text) {
    setText(Station::ToQt(text));
    // m_strLast is read back from the widget, so text cut short by the maximum length is what
    // later edits are compared against.
    m_strLast = Station::FromQt(this->text());
}

void CViewEdit::OnEdited(const QString& text) {
    const CString now = Station::FromQt(text);
    // The document is reported modified only when the text really differs from the last known
    // text.
    if (now != m_strLast && m_view)
        m_view->OnOperatorEdit();
    m_strLast = now;
}

void CViewEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // m_bEntered makes the field current only once per focus stay, until the next focus-out. On
    // that first entry the cursor is moved to the end of the text without selecting.
    if (!m_bEntered) {
        if (m_view)
            m_view->SetCurrentControl(this);
        m_bEntered = true;
        end(false);
    }
}

void CViewEdit::focusOutEvent(QFocusEvent* event) {
    m_bEntered = false;
    QLineEdit::focusOutEvent(event);
}

// ---- CMarkBox ----

CMarkBox::CMarkBox(CViewBox* group, QWidget* parent) : QAbstractButton(parent), m_group(group) {
    setFocusPolicy(Qt::ClickFocus);
    // With a group, the button is a checkable mark box that reports clicks to its group. Without a
    // group, it is the attachment button, and a click opens the file choice.
    if (m_group) {
        setCheckable(true);
        connect(this, &QAbstractButton::clicked, this, [this] { m_group->OnBoxClicked(this); });
    } else {
        connect(this, &QAbstractButton::clicked, this, [this] { SelectImageFiles(); });
    }
}

void CMarkBox::Create(const SCHEME::CSheetField& field, bool visible, bool readOnly,
                      CViewComboBox* list) {
    m_list = list;
    setGeometry(FieldRect(field));
    ApplyState(*this, visible, readOnly);
}

void CMarkBox::SetText(const CString& text) {
    m_strText = text;
    setText(Station::ToQt(text));
}

// Nothing changes when there is no list or no file is chosen. If any chosen path holds ';', the
// whole choice is rejected with a message, and the list keeps its old value.
void CMarkBox::SelectImageFiles() {
    if (!m_list)
        return;
    QorUtilLibrary::FileChoice choice;
    choice.filter = ImageFilter;
    choice.defaultExtension = "png";
    const std::vector<CString> paths = QorUtilLibrary::GetFileChooser().OpenFiles(choice);
    if (paths.empty())
        return;
    // The list keeps its paths joined with ";": a path holding one would come back as two.
    CString joined;
    for (const CString& path : paths) {
        if (path.Find(';') >= 0) {
            AfxMessageBox(NoSeparatorInPath, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        if (!joined.IsEmpty())
            joined += ";";
        joined += path;
    }
    m_list->SetValue(joined);
    // The chosen files are part of the form now: closing must offer to save them.
    if (CQuilletView* view = m_list->GetView())
        view->OnControlChange();
}

// A mark box is drawn as the style's check indicator, on or off. The attachment button is drawn as
// a push button with its text, sunken while pressed.
void CMarkBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    if (m_group) {
        option.state |= isChecked() ? QStyle::State_On : QStyle::State_Off;
        if (isDown())
            option.state |= QStyle::State_Sunken;
        painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, option);
        return;
    }
    option.text = text();
    if (isDown())
        option.state |= QStyle::State_Sunken;
    else
        option.state |= QStyle::State_Raised;
    painter.drawControl(QStyle::CE_PushButton, option);
}

void CMarkBox::keyPressEvent(QKeyEvent* event) {
    if (!m_group) {
        // Keys do nothing on the attachment button: only a click opens the file choice.
        event->ignore();
        return;
    }
    const int key = event->key();
    // Digits 1 to 9 toggle the group's box at that 1-based place in box order, which need not be
    // this box. The operator can mark any of the first nine boxes while the focus is on any box of
    // the group.
    if (key >= Qt::Key_1 && key <= Qt::Key_9) {
        m_group->ToggleBox(key - Qt::Key_0);
        m_group->StoreValue();
        return;
    }
    // Other keys go to the button's own handling, and the boxes are stored afterwards in case that
    // changed them.
    QAbstractButton::keyPressEvent(event);
    m_group->StoreValue();
}

void CMarkBox::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    if (m_group)
        m_group->OnBoxFocusIn();
}

void CMarkBox::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    if (!m_group)
        return;
    // Focus moving to another box of the same group keeps the group entered; only focus leaving
    // the group ends it.
    auto* next = dynamic_cast<CMarkBox*>(QApplication::focusWidget());
    if (!next || next->GetGroup() != m_group)
        m_group->OnBoxFocusOut();
}

// ---- CViewBox ----

CViewBox::CViewBox(CQuilletView* view) : m_view(view) {}

// The group owns its boxes and deletes them itself. They are parented to the widget passed to
// Create, so deleting them also removes them from that widget.
CViewBox::~CViewBox() {
    for (CMarkBox* box : m_boxes)
        delete box;
}

void CViewBox::Create(const SCHEME::CSheetField& field, QWidget* parent) {
    const SCHEME::CField* kind = field.GetField();
    Create(MarkGrid::LayoutOf(field), kind && kind->GetIsSingle(), parent);
}

// m_grid holds one entry per grid number, null where the mask has no box, and m_boxes holds the
// existing boxes in number order. GetBoxAt looks a box up by grid number, and GetBox by its
// 1-based place in m_boxes.
void CViewBox::Create(const MarkGrid::Layout& layout, bool single, QWidget* parent) {
    m_bSingle = single;
    const std::vector<QRect> cells = MarkGrid::Cells(layout);
    m_grid.assign(cells.size(), nullptr);
    for (size_t n = 0; n < cells.size(); ++n) {
        if (cells[n].isNull())
            continue;
        auto* box = new CMarkBox(this, parent);
        box->setGeometry(cells[n]);
        box->show();
        m_grid[n] = box;
        m_boxes.push_back(box);
    }
}

CMarkBox* CViewBox::GetBox(int k) const {
    return k >= 1 && k <= GetBoxCount() ? m_boxes[size_t(k - 1)] : nullptr;
}

CMarkBox* CViewBox::GetBoxAt(int number) const {
    return number >= 0 && size_t(number) < m_grid.size() ? m_grid[size_t(number)] : nullptr;
}

// A multiple-choice value needs exactly one character per box; otherwise it is refused and the
// boxes are left alone. A value equal to the current one changes nothing. Single-choice values are
// always accepted, and an out-of-range one just checks no box.
BOOL CViewBox::SetValue(const CString& text) {
    if (!m_bSingle && text.GetLength() != GetBoxCount())
        return FALSE;
    if (text == m_strValue)
        return TRUE;
    m_strValue = text;
    Check(MarkGrid::Checked(text, m_bSingle, GetBoxCount()));
    return TRUE;
}

// A refused value still becomes the group's value while every box shows unchecked. For example, a
// 5-box multiple-choice field given "101" shows all boxes clear: m_strShown becomes "00000" and
// m_strValue stays "101" until the operator changes a box.
void CViewBox::ShowValue(const CString& text) {
    if (SetValue(text))
        return;
    Check(std::vector<bool>(m_boxes.size(), false));
    m_strValue = text;
}

// Expects an entry for every box in m_boxes. m_strShown records what the boxes now show, so
// StoreValue can tell whether the operator changed anything.
void CViewBox::Check(const std::vector<bool>& checked) {
    for (size_t k = 0; k < m_boxes.size(); ++k)
        m_boxes[k]->setChecked(checked[k]);
    m_strShown = MarkGrid::ValueOf(checked, m_bSingle);
}

void CViewBox::StoreValue() {
    std::vector<bool> checked;
    checked.reserve(m_boxes.size());
    for (CMarkBox* box : m_boxes)
        checked.push_back(box->isChecked());
    const CString value = MarkGrid::ValueOf(checked, m_bSingle);
    // Boxes as they were shown keep the form's own value, even one they could not show.
    if (value == m_strShown)
        return;
    m_strShown = value;
    // OnControlChange is reported only when the new value differs from the group's value, which
    // then takes on the new value.
    if (value != m_strValue && m_view)
        m_view->OnControlChange();
    m_strValue = value;
}

// k is a 1-based place in box order, and a missing box is ignored. In single choice every other
// box is cleared, and the value is stored at once before focus moves to the next field.
void CViewBox::ToggleBox(int k) {
    CMarkBox* box = GetBox(k);
    if (!box)
        return;
    box->setChecked(!box->isChecked());
    box->setFocus(Qt::OtherFocusReason);
    if (!m_bSingle)
        return;
    for (CMarkBox* other : m_boxes)
        if (other != box)
            other->setChecked(false);
    if (m_view) {
        StoreValue();
        m_view->OnNextField();
    }
}

void CViewBox::FocusFirst() {
    // m_bInGroup prevents re-entry: the focus-in caused by setFocus below finds the flag already
    // set and only redraws the frame.
    if (m_bInGroup || m_boxes.empty())
        return;
    if (m_view)
        m_view->SetCurrentControl(this);
    m_bInGroup = true;
    m_boxes.front()->setFocus(Qt::TabFocusReason);
}

void CViewBox::OnBoxClicked(CMarkBox* box) {
    // A click in a group not yet entered first enters the group through its first box, then moves
    // the focus back to the clicked box before storing.
    if (!m_bInGroup) {
        FocusFirst();
        box->setFocus(Qt::MouseFocusReason);
    }
    StoreValue();
}

void CViewBox::OnBoxFocusIn() {
    if (!m_bInGroup) {
        if (m_view)
            m_view->SetCurrentControl(this);
        m_bInGroup = true;
    }
    if (m_view)
        m_view->RedrawFrame();
}

void CViewBox::OnBoxFocusOut() {
    m_bInGroup = false;
    if (m_view)
        m_view->RedrawFrame();
}

// The union of the box rectangles; it is empty for a group without boxes.
QRect CViewBox::GetRect() const {
    QRect rect;
    for (const CMarkBox* box : m_boxes)
        rect = rect.united(box->geometry());
    return rect;
}

void CViewBox::SetVisible(bool visible) {
    for (CMarkBox* box : m_boxes)
        box->setVisible(visible);
}

// The outer pen frames the given rect, grown by 5 at the top and left. The inner pen frames the
// focused box, shifted 3 up and left, or frames the whole field again when no box has focus.
void CViewBox::DrawFrames(QPainter& painter, const QPen& outer, const QPen& inner,
                          const QRect& rect) const {
    const QRect around(QPoint(rect.left() - 5, rect.top() - 5), rect.bottomRight());
    painter.setBrush(Qt::NoBrush);
    painter.setPen(outer);
    painter.drawRect(around);
    painter.setPen(inner);
    for (const CMarkBox* box : m_boxes) {
        if (box->hasFocus()) {
            const QRect cell = box->geometry();
            painter.drawRect(QRect(QPoint(cell.left() - 3, cell.top() - 3),
                                   QPoint(cell.right() - 2, cell.bottom() - 2)));
            return;
        }
    }
    painter.drawRect(around);
}

// ---- CViewComboBox ----

CViewComboBox::CViewComboBox(CQuilletView* view, QWidget* parent)
    : QComboBox(parent), m_view(view) {
    setFocusPolicy(Qt::ClickFocus);
}

void CViewComboBox::Create(const SCHEME::CSheetField& field, bool visible, bool readOnly) {
    setGeometry(FieldRect(field));
    ApplyState(*this, visible, readOnly);
}

// Each part of the value, split on ';', becomes one item. An item shows just the file name when
// the path names an existing file, and otherwise the path as given. An empty value leaves the list
// empty, while m_strValue always keeps the full joined text.
void CViewComboBox::SetValue(const CString& text) {
    m_strValue = text;
    clear();
    if (text.IsEmpty())
        return;
    CStringArray items;
    if (text.Find(';') >= 0)
        UTIL::ParseText(text, items, ';');
    else
        items.Add(text);
    for (int i = 0; i < int(items.GetSize()); ++i) {
        const QString path = Station::ToQt(items[i]);
        const QFileInfo file(path);
        addItem(file.exists() && file.isFile() ? file.fileName() : path);
    }
    setCurrentIndex(0);
    update();
}

// Gaining focus here does not make the list's field current; it only redraws the frame.
void CViewComboBox::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    if (m_view)
        m_view->RedrawFrame();
}
