/*
 * Shows one form of the open document on a scrollable picture of its blank, with one input control
 * per scheme field laid over it. BuildControls makes the controls from the sheet's fields and
 * keeps three lists in step, indexed by field: the controls, the field type codes and the tab
 * orders. ShowSheet copies a form's values into the controls and StoreSheet writes the editable
 * ones back, so a form is stored before another is shown. Tab and Enter shortcuts move between
 * fields by tab order, and PaintSheet draws the blank with a frame around the current field.
 * Printing stores the shown form first, then draws each selected form of the package on its own
 * page.
 */
#include "CQuilletView.h"

#include <algorithm>
#include <vector>

#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QShortcut>

#include "CField.h"
#include "CImageData.h"
#include "CQuilletDoc.h"
#include "CSheet.h"
#include "CSheetConformity.h"
#include "CSheetConformityArray.h"
#include "CSheetField.h"
#include "CSheetFieldArray.h"
#include "CSheetValue.h"
#include "CSubject.h"
#include "CSubjectSheet.h"
#include "FormDrawing.h"
#include "Notifier.h"
#include "ViewControls.h"

namespace {

// Filled with two values of the form being deleted before it is asked.
constexpr char DeleteQuestion[] = "Удалить бланк %s %s?";

}  // namespace

/// The picture of the blank with the frame of the current field; the controls lie on it.
class CQuilletView::SheetWidget : public QWidget {
public:
    explicit SheetWidget(CQuilletView* view) : m_view(view) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // All painting is done by the view, which knows the picture, the current field and the
        // pens.
        m_view->PaintSheet(painter);
    }

private:
    CQuilletView* m_view;
};

// One per sheet field, even for types that get no widget, so field i is always m_controls[i].
struct CQuilletView::Control {
    long type = -1;
    // Owned by the view and deleted in DestroyControls; it is null for field types without a
    // widget and for type 1.
    QWidget* widget = nullptr;
    // Type 1 fields get a group of boxes instead of a single widget.
    std::unique_ptr<CViewBox> group;
};

CQuilletView::CQuilletView(CQuilletDoc* document, QWidget* parent)
    : QScrollArea(parent), m_document(document), m_sheet(new SheetWidget(this)) {
    setWidget(m_sheet);
    // Not resizable: the sheet widget keeps the blank's pixel size, and the scroll bars appear
    // when it is larger than the viewport.
    setWidgetResizable(false);
    setFocusPolicy(Qt::NoFocus);
    // The fields' own order, not Qt's focus chain, leads from field to field, from any control.
    const std::pair<QKeySequence, void (CQuilletView::*)()> keys[] = {
        {QKeySequence(Qt::Key_Tab), &CQuilletView::OnNextField},
        {QKeySequence(Qt::SHIFT | Qt::Key_Tab), &CQuilletView::OnPrevField},
        {QKeySequence(Qt::SHIFT | Qt::Key_Backtab), &CQuilletView::OnPrevField},
        {QKeySequence(Qt::Key_Return), &CQuilletView::OnEnterKey},
        {QKeySequence(Qt::Key_Enter), &CQuilletView::OnEnterKey},
    };
    for (const auto& [sequence, command] : keys) {
        auto* shortcut = new QShortcut(sequence, this);
        // Window context lets each key fire while the focus is in any of the controls, not only in
        // the scroll area, which takes no focus itself.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, command] { (this->*command)(); });
    }
    if (m_document)
        OnUpdate();
}

CQuilletView::~CQuilletView() {
    DestroyControls();
}

const SCHEME::CSheet* CQuilletView::Sheet() const {
    const SCHEME::CSubjectSheet* subjectSheet =
        m_document ? m_document->GetSubjectSheet() : nullptr;
    return subjectSheet ? subjectSheet->GetSheet() : nullptr;
}

QWidget* CQuilletView::GetSheetWidget() const {
    return m_sheet;
}

QWidget* CQuilletView::GetControl(int field) const {
    // Out-of-range indices, negative ones included, give null rather than reaching into
    // m_controls.
    return field >= 0 && field < GetFieldCount() ? m_controls[size_t(field)]->widget : nullptr;
}

CViewEdit* CQuilletView::GetEdit(int field) const {
    // The cast gives null when the field's widget is of another type, so these getters double as
    // type checks.
    return dynamic_cast<CViewEdit*>(GetControl(field));
}

CViewBox* CQuilletView::GetBoxGroup(int field) const {
    return field >= 0 && field < GetFieldCount() ? m_controls[size_t(field)]->group.get() : nullptr;
}

CMarkBox* CQuilletView::GetButton(int field) const {
    return dynamic_cast<CMarkBox*>(GetControl(field));
}

CViewComboBox* CQuilletView::GetList(int field) const {
    return dynamic_cast<CViewComboBox*>(GetControl(field));
}

void CQuilletView::OnUpdate() {
    const SCHEME::CSheet* sheet = Sheet();
    const _smart_ptr_t<SCHEME::CImageData> image =
        sheet ? sheet->GetImage() : _smart_ptr_t<SCHEME::CImageData>();
    // Without a sheet image nothing is rebuilt and the previous controls and picture stay.
    if (!image || !image->GetBitmap())
        return;
    m_picture = QPixmap::fromImage(*image->GetBitmap());
    m_sheet->resize(int(image->GetWidth()), int(image->GetHeight()));
    BuildControls();
    if (IFormList* list = m_document->GetFormList())
        list->FillList(m_document->GetPackage());
    // Cleared so that no later StoreSheet writes the rebuilt controls' values into the previously
    // shown form.
    m_pShown = nullptr;
    ShowSheet(m_document->GetCurrentSheet(), FALSE);
    m_sheet->update();
}

void CQuilletView::DestroyControls() {
    for (auto& control : m_controls) {
        // Deleting a child widget removes it from the sheet widget, which then no longer deletes
        // it again.
        delete control->widget;
        control->group.reset();
    }
    m_controls.clear();
}

void CQuilletView::BuildControls() {
    DestroyControls();
    const SCHEME::CSheet* sheet = Sheet();
    if (!sheet)
        return;
    // Field names from the sheet's conformities for database fields 21, 22 and 23; a missing
    // conformity leaves that name empty and switches its counting off.
    CString names[3];
    if (const auto conformities = sheet->GetConformities())
        for (int t = 0; t < 3; ++t)
            if (const auto conformity = conformities->GetByDatabaseField(21 + t))
                names[t] = conformity->GetSheetFieldName();
    const SCHEME::CSubject* subject = m_document->GetSubjectSheet()->GetSubject();
    long counts[3] = {0, 0, 0};

    m_fieldKinds.clear();
    m_tabOrders.clear();
    m_nCurrentField = m_nFirstField = m_nLastField = -1;
    m_nMinOrder = m_nMaxOrder = 0;
    m_frameRect = QRect();
    CViewComboBox* lastList = nullptr;

    const _smart_ptr_t<SCHEME::CSheetFieldArray> fields = sheet->GetFields();
    for (unsigned long i = 0; fields && i < fields->Size(); ++i) {
        const SCHEME::CSheetField& field = *fields->Get(i);
        const SCHEME::CField* kind = field.GetField();
        const long type = kind ? kind->GetFieldTypeCode() : -1;
        const bool visible = kind && kind->GetIsVisible();
        const bool readOnly = kind && kind->GetIsReadOnly();
        m_fieldKinds.push_back(type);
        // Only visible, editable fields take part in tab navigation; order 0 means the field is
        // never moved to.
        int order = visible && !readOnly ? int(field.GetFieldOrder()) : 0;
        const CString name = kind ? kind->GetFieldName() : CString();
        // Counts the fields that match names[t]; once the count passes the subject's maximum for
        // t, the field drops out of navigation. With a maximum of 3, the fourth matching field
        // gets order 0.
        auto over = [&](int t) {
            ++counts[t];
            if (subject && counts[t] > subject->GetTaskAmountMax(t))
                order = 0;
        };
        if (type == 1 && !names[0].IsEmpty() && name == names[0])
            over(0);
        // A type 0 field is counted against names[1] first and only otherwise against names[2], so
        // it counts once at most.
        if (type == 0 && !names[1].IsEmpty() && name == names[1])
            over(1);
        else if (type == 0 && !names[2].IsEmpty() && name == names[2])
            over(2);

        auto control = std::make_unique<Control>();
        control->type = type;
        switch (type) {
            case 0:
            case 2: {
                auto* edit = new CViewEdit(this, m_sheet);
                edit->Create(field, visible, readOnly);
                // A type 2 edit whose route type has code 1 starts with its own field number as
                // text.
                if (type == 2 && kind->GetRouteType() && kind->GetRouteType()->code == 1) {
                    CString number;
                    number.Format("%ld", field.GetFieldNumber());
                    edit->SetText(number);
                }
                control->widget = edit;
                break;
            }
            case 1:
                control->group = std::make_unique<CViewBox>(this);
                control->group->Create(field, m_sheet);
                break;
            case 5: {
                auto* button = new CMarkBox(nullptr, m_sheet);
                // A mark box is tied to the most recent combo box built before it in field order,
                // or to none if no combo box came earlier.
                button->Create(field, visible, readOnly, lastList);
                control->widget = button;
                break;
            }
            case 6: {
                lastList = new CViewComboBox(this, m_sheet);
                lastList->Create(field, visible, readOnly);
                control->widget = lastList;
                break;
            }
            default:
                break;
        }
        m_controls.push_back(std::move(control));

        m_tabOrders.push_back(order);
        if (order > 0) {
            const bool first = m_nFirstField < 0;
            // The >= lets a later field with the same highest order become the last field, while
            // the < below keeps the earliest field with the lowest order as the first. Orders 0,
            // 3, 1, 3 give first field 2 and last field 3.
            if (first || order >= m_nMaxOrder) {
                m_nMaxOrder = order;
                m_nLastField = int(i);
            }
            if (first || order < m_nMinOrder) {
                m_nMinOrder = order;
                m_nFirstField = int(i);
            }
        }
    }
    FocusFirstField();
}

void CQuilletView::FocusField(int field) {
    if (field < 0 || field >= GetFieldCount())
        return;
    const Control& control = *m_controls[size_t(field)];
    // Only edits and box groups take focus here; other field types are left as they are.
    if (control.type == 0 && control.widget)
        control.widget->setFocus(Qt::TabFocusReason);
    else if (control.type == 1 && control.group)
        control.group->FocusFirst();
}

void CQuilletView::FocusFirstField() {
    // With fields but no navigable one, the current field is still 0, so painting and
    // EnsureVisible have a field to use.
    m_nCurrentField = GetFieldCount() > 0 ? 0 : -1;
    if (m_nFirstField < 0)
        return;
    FocusField(m_nFirstField);
    m_nCurrentField = m_nFirstField;
}

QRect CQuilletView::ControlRect(int field) const {
    if (field < 0 || field >= GetFieldCount())
        return QRect();
    const Control& control = *m_controls[size_t(field)];
    // A box group's own rectangle takes precedence over any widget geometry.
    if (control.group)
        return control.group->GetRect();
    return control.widget ? control.widget->geometry() : QRect();
}

void CQuilletView::SetCurrentControl(const void* control) {
    // The old frame area is repainted before the index moves, so the frame left behind is erased.
    RedrawFrame();
    for (int i = 0; i < GetFieldCount(); ++i) {
        const Control& entry = *m_controls[size_t(i)];
        // The pointer is compared with both the widget and the box group, since a focus change can
        // come from either.
        if (entry.widget == control || (entry.group && entry.group.get() == control)) {
            // Only edits and box groups move the frame rectangle; for other types the index moves
            // and the old rectangle stays.
            if (entry.type == 0 || entry.type == 1)
                m_frameRect = ControlRect(i);
            m_nCurrentField = i;
            RedrawFrame();
            return;
        }
    }
}

void CQuilletView::RedrawFrame() {
    if (m_frameRect.isNull())
        m_sheet->update();
    else
        m_sheet->update(m_frameRect.adjusted(-10, -10, 10, 10));
}

void CQuilletView::MoveTo(int field) {
    m_nCurrentField = field;
    FocusField(field);
    m_frameRect = ControlRect(field);
    RedrawFrame();
    EnsureVisible();
}

void CQuilletView::OnNextField() {
    if (!m_bControlsShown || m_nCurrentField < 0)
        return;
    RedrawFrame();
    const int order = m_tabOrders[size_t(m_nCurrentField)];
    // At or past the highest order the move wraps to the first field. Otherwise the next higher
    // order that exists wins, and among fields with the same order the one with the lowest index:
    // from order 2, with orders 4 and 5 present and no 3, the move goes to the field with order 4.
    if (order >= m_nMaxOrder) {
        MoveTo(m_nFirstField);
        return;
    }
    for (int next = order + 1; next <= m_nMaxOrder; ++next)
        for (int i = 0; i < GetFieldCount(); ++i)
            if (m_tabOrders[size_t(i)] == next) {
                MoveTo(i);
                return;
            }
}

void CQuilletView::OnPrevField() {
    if (!m_bControlsShown || m_nCurrentField < 0)
        return;
    RedrawFrame();
    const int order = m_tabOrders[size_t(m_nCurrentField)];
    // A current field with order 0, such as one outside navigation, is at or below the lowest
    // order too, so this moves to the last field.
    if (order <= m_nMinOrder) {
        MoveTo(m_nLastField);
        return;
    }
    for (int next = order - 1; next >= m_nMinOrder; --next)
        for (int i = 0; i < GetFieldCount(); ++i)
            if (m_tabOrders[size_t(i)] == next) {
                MoveTo(i);
                return;
            }
}

void CQuilletView::EnsureVisible() {
    const SCHEME::CSheet* sheet = Sheet();
    if (!sheet || m_nCurrentField < 0)
        return;
    // Uses the scheme's field coordinates rather than the widget geometry; a field already wholly
    // in view causes no scroll.
    const _smart_ptr_t<SCHEME::CSheetField> field = sheet->GetFields()->Get(m_nCurrentField);
    const QRect rect(int(field->GetLeftTopX()), int(field->GetLeftTopY()),
                     int(field->GetFieldWidth()), int(field->GetFieldHeight()));
    const int h = horizontalScrollBar()->value(), v = verticalScrollBar()->value();
    const QRect seen(QPoint(h, v), viewport()->size());
    if (seen.contains(rect))
        return;
    // Puts the field 25 pixels inside the top-left corner; the scroll bars clamp values that fall
    // outside their range.
    horizontalScrollBar()->setValue(rect.left() - 25);
    verticalScrollBar()->setValue(rect.top() - 25);
}

void CQuilletView::ShowControls(BOOL show) {
    for (int i = 0; i < GetFieldCount(); ++i) {
        Control& control = *m_controls[size_t(i)];
        const SCHEME::CField* kind = Sheet()->GetFields()->Get(i)->GetField();
        // A field the scheme marks invisible stays hidden even when the controls are shown; only
        // edits and box groups are toggled.
        const bool visible = show && kind && kind->GetIsVisible();
        if (control.type == 0 && control.widget)
            control.widget->setVisible(visible);
        else if (control.type == 1 && control.group)
            control.group->SetVisible(visible);
    }
    // While this is false, Tab and Shift+Tab do nothing.
    m_bControlsShown = show;
}

bool CQuilletView::HoldsForm(const CSheetValue* form) const {
    if (!form || !m_document)
        return false;
    // From the end: the form shown when one is added is the one added before it.
    const CSheetValueArray& package = m_document->GetPackage();
    for (unsigned long i = package.Size(); i > 0; --i)
        if (package.Get(i - 1).get() == form)
            return true;
    return false;
}

void CQuilletView::StoreSheet() {
    // The shown form may have left the package, and then nothing is written to it.
    if (HoldsForm(m_pShown))
        StoreSheet(m_pShown);
}

void CQuilletView::StoreSheet(CSheetValue* form) {
    const SCHEME::CSheet* sheet = Sheet();
    if (!form || !sheet)
        return;
    // Only what an operator can change goes back: static, structured and picture fields keep
    // the values the form holds.
    for (int i = 0; i < GetFieldCount(); ++i) {
        const SCHEME::CSheetField& field = *sheet->GetFields()->Get(i);
        const SCHEME::CField* kind = field.GetField();
        // Invisible and read-only fields are skipped, so their values in the form stay as they
        // were.
        if (!kind || !kind->GetIsVisible() || kind->GetIsReadOnly())
            continue;
        const Control& control = *m_controls[size_t(i)];
        CString text;
        switch (control.type) {
            case 0:
                text = static_cast<CViewEdit*>(control.widget)->GetText();
                break;
            case 1:
                text = control.group->GetValue();
                break;
            case 5:
                text = static_cast<CMarkBox*>(control.widget)->GetText();
                break;
            case 6:
                text = static_cast<CViewComboBox*>(control.widget)->GetValue();
                break;
            default:
                continue;
        }
        // Values are written by the field's number, while ShowSheet reads them by field index.
        form->SetValueByNumber(text, field.GetFieldNumber());
    }
    m_document->FormChanged(*form);
    if (IFormList* list = m_document->GetFormList())
        list->UpdateRow(form);
}

void CQuilletView::ShowSheet(BOOL store) {
    if (m_document)
        ShowSheet(m_document->GetCurrentSheet(), store);
}

void CQuilletView::ShowSheet(CSheetValue* form, BOOL store) {
    if (!form || !m_document)
        return;
    // The store runs before m_pShown changes, so the values go into the form that was on screen.
    if (store)
        StoreSheet();
    // Whatever the current-sheet change and the control setters do to the modified flag, showing a
    // form leaves it as it was.
    const BOOL modified = m_document->IsModified();
    m_document->SetCurrentSheet(form);
    m_pShown = form;
    for (int i = 0; i < GetFieldCount(); ++i) {
        Control& control = *m_controls[size_t(i)];
        const CString value = form->GetValueAt(i);
        switch (control.type) {
            case 0:
            case 2:
                static_cast<CViewEdit*>(control.widget)->SetText(value);
                break;
            case 1:
                control.group->ShowValue(value);
                break;
            case 5:
                static_cast<CMarkBox*>(control.widget)->SetText(value);
                break;
            case 6:
                static_cast<CViewComboBox*>(control.widget)->SetValue(value);
                break;
            default:
                break;
        }
    }
    m_document->SetModifiedFlag(modified);
    // With an empty package the controls are hidden, and PaintSheet draws nothing.
    ShowControls(m_document->GetPackage().Size() > 0);
    m_sheet->update();
}

void CQuilletView::OnOperatorEdit() {
    if (!m_document)
        return;
    m_document->SetModifiedFlag(TRUE);
    CSheetValueArray& package = m_document->GetPackage();
    // Only conditions 19 and 20 change, to 12; every other condition stays as it is.
    if (package.GetCondition() == 19 || package.GetCondition() == 20)
        package.SetCondition(12);
}

void CQuilletView::OnControlChange() {
    if (m_document)
        m_document->SetModifiedFlag(TRUE);
}

void CQuilletView::PaintSheet(QPainter& painter) {
    if (!m_document || m_document->GetPackage().Size() == 0 || m_picture.isNull())
        return;
    painter.drawPixmap(0, 0, m_picture);
    if (m_nCurrentField < 0 || m_nCurrentField >= GetFieldCount())
        return;
    const Control& control = *m_controls[size_t(m_nCurrentField)];
    painter.setBrush(Qt::NoBrush);
    if ((control.type == 0 || control.type == 2) && control.widget) {
        // The painted geometry is kept, so the next RedrawFrame repaints the area where this frame
        // was drawn.
        m_frameRect = control.widget->geometry();
        painter.setPen(m_document->GetOuterPen());
        // An edit at (100, 50), 80 by 20, has right 179 and bottom 69, so the frame runs from (96,
        // 46) to (178, 68).
        painter.drawRect(QRect(QPoint(m_frameRect.left() - 4, m_frameRect.top() - 4),
                               QPoint(m_frameRect.right() - 1, m_frameRect.bottom() - 1)));
    } else if (control.type == 1 && control.group) {
        m_frameRect = control.group->GetRect();
        control.group->DrawFrames(painter, m_document->GetOuterPen(), m_document->GetInnerPen(),
                                  m_frameRect);
    } else if (control.type == 6 && control.widget) {
        // A combo box records its rectangle but gets no frame drawn.
        m_frameRect = control.widget->geometry();
    }
}

void CQuilletView::OnAddSheet() {
    if (!m_document)
        return;
    CSheetValue* form = m_document->AddSheet();
    // Passing TRUE stores the form shown until now before the new one replaces it.
    ShowSheet(form, TRUE);
    FocusFirstField();
    EnsureVisible();
    m_document->SetModifiedFlag(TRUE);
    // Adding the first form is when the sheet starts to be painted at all.
    if (m_document->GetPackage().Size() == 1)
        m_sheet->update();
}

void CQuilletView::OnDeleteSheet() {
    if (!m_document)
        return;
    CSheetValue* form = m_document->GetCurrentSheet();
    CSheetValueArray& package = m_document->GetPackage();
    // At least two forms are needed, so the package never becomes empty through this command.
    if (!form || package.Size() < 2)
        return;
    CString question;
    question.Format(DeleteQuestion, form->GetValueByDatabaseFieldCode(1, 1).GetString(),
                    form->GetValueByDatabaseFieldCode(15, 1).GetString());
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    unsigned long index = 0;
    while (index < package.Size() && package.Get(index).get() != form)
        ++index;
    if (index == package.Size())
        return;
    // The form lives until its row and its controls have let go of it.
    const _smart_ptr_t<CSheetValue> removed = package.Get(index);
    package.Del(index);
    if (m_pShown == form)
        m_pShown = nullptr;
    m_document->SetCurrentSheet(nullptr);
    if (IFormList* list = m_document->GetFormList())
        list->DeleteRow(form);
    // The form now at the same position is shown, or the new last one: removing index 2 of 3 shows
    // index 1, and removing index 0 shows the new index 0.
    CSheetValue* next = package.Get(std::min<unsigned long>(index, package.Size() - 1)).get();
    ShowSheet(next, FALSE);
    m_document->SetModifiedFlag(TRUE);
}

void CQuilletView::OnNextSheet() {
    if (IFormList* list = m_document ? m_document->GetFormList() : nullptr)
        list->NextSheet();
}

void CQuilletView::OnPrevSheet() {
    if (IFormList* list = m_document ? m_document->GetFormList() : nullptr)
        list->PrevSheet();
}

int CQuilletView::GetPageCount() const {
    // At least one page, even for an empty package or no document.
    return m_document ? std::max(1, int(m_document->GetPackage().Size())) : 1;
}

void CQuilletView::Print(QPrinter& printer) {
    const SCHEME::CSheet* sheet = Sheet();
    if (!m_document || !sheet)
        return;
    // Edits still in the controls go into the shown form first, so they are printed.
    StoreSheet();
    CSheetValueArray& package = m_document->GetPackage();
    int from = printer.fromPage(), to = printer.toPage();
    if (printer.printRange() != QPrinter::PageRange || from <= 0 || to <= 0) {
        from = 1;
        to = GetPageCount();
    }
    // The range is clamped to the package, so an empty package prints no form.
    to = std::min(to, int(package.Size()));
    std::vector<int> pages;
    for (int p = from; p <= to; ++p)
        pages.push_back(p);
    // Qt leaves the page order to the program, and the copies too where the device cannot make
    // them (a PDF file): the dialog offers both.
    if (printer.pageOrder() == QPrinter::LastPageFirst)
        std::reverse(pages.begin(), pages.end());
    // When the device makes copies itself, each page is drawn once here.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    const bool collate = printer.collateCopies();
    std::vector<int> sheets;
    for (int c = 0; c < (collate ? copies : 1); ++c)
        for (const int p : pages)
            sheets.insert(sheets.end(), size_t(collate ? 1 : copies), p);
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    // The area starts at the origin with the printable size, since the painter is already placed
    // at the printable rectangle.
    const QRect area(0, 0, page.width(), page.height());
    for (size_t k = 0; k < sheets.size(); ++k) {
        if (k > 0)
            printer.newPage();
        // Page p is form p - 1 of the package.
        if (const CSheetValue* form = package.Get(static_cast<unsigned long>(sheets[k] - 1)).get())
            FormDrawing::DrawForm(painter, area, *sheet, *form);
    }
    painter.end();
}
