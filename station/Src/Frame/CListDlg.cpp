/*
 * A dock bar listing the current package's forms, with four read-only header lines above a tree of
 * rows. Each row keeps a pointer to its `CSheetValue` in column 0's user data, and `FormOf` reads
 * it back. Choosing a row stores the view's sheet, makes that form current in the document and
 * redraws the view. Changes made by the code itself set `m_filling`, so the selection signals they
 * raise are ignored. `CResizableDlgBar` keeps separate docked and floating sizes and answers the
 * size for each layout mode. Rows can be sorted by a column's field value. `NextSheet` and
 * `PrevSheet` step the selection and show the form.
 */
#include "CListDlg.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "CQuilletDoc.h"
#include "CSheetValue.h"
#include "CSheetValueArray.h"
#include "StationResources.h"
#include "StationText.h"

namespace {

// Database field codes of the list's columns: image number, surname, name, second name.
constexpr long ColumnCodes[] = {1, 15, 16, 17};
// Initial pixel widths, matched to the columns by index.
constexpr int ColumnWidths[] = {60, 100, 100, 100};

// Field 1 as a number padded to three digits: "7" gives "007", text that is not a number gives
// "000", and 1234 stays "1234".
CString ImageNumber(const CSheetValue& form) {
    CString text;
    text.Format("%03d", std::atoi(form.GetValueByDatabaseFieldCode(1, 1)));
    return text;
}

// A null item gives null; the item only points at the form and does not own it.
CSheetValue* FormOf(const QTreeWidgetItem* item) {
    return item ? static_cast<CSheetValue*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

}  // namespace

// Both sizes start from the dialog resource's pixel size.
CResizableDlgBar::CResizableDlgBar(UINT dialogId, QWidget* parent)
    : QDockWidget(parent),
      m_sizeDocked(StationResources::DialogPixels(dialogId)),
      m_sizeFloating(m_sizeDocked) {
    setObjectName(QString::number(dialogId));
}

// Docked and stretched, the bar takes the full length along its dock side and the docked size
// across. Docked otherwise, it keeps the docked size; `LM_MRUWIDTH` returns the last floating
// size. Any other mode is a drag: `length` becomes the floating height under `LM_LENGTHY`, else
// its width, and also the docked one when `m_bChangeDockedSize` is set. For example, length 300
// with `LM_LENGTHY` sets the floating height to 300.
QSize CResizableDlgBar::CalcDynamicLayout(int length, DWORD mode) {
    constexpr int FullLength = 32767;
    if ((mode & (LM_HORZDOCK | LM_VERTDOCK)) && (mode & LM_STRETCH))
        return (mode & LM_HORZ) ? QSize(FullLength, m_sizeDocked.height())
                                : QSize(m_sizeDocked.width(), FullLength);
    if (mode & (LM_HORZDOCK | LM_VERTDOCK))
        return m_sizeDocked;
    if (mode & LM_MRUWIDTH)
        return m_sizeFloating;
    if (mode & LM_LENGTHY) {
        m_sizeFloating.setHeight(length);
        if (m_bChangeDockedSize)
            m_sizeDocked.setHeight(length);
    } else {
        m_sizeFloating.setWidth(length);
        if (m_bChangeDockedSize)
            m_sizeDocked.setWidth(length);
    }
    return m_sizeFloating;
}

QSize CResizableDlgBar::sizeHint() const {
    // Qt asks for the size matching the bar's current state.
    return isFloating() ? m_sizeFloating : m_sizeDocked;
}

CListDlg::CListDlg(QWidget* parent) : CResizableDlgBar(IDD, parent) {
    setWindowTitle(Station::ToQt("Список бланков"));
    setFont(StationResources::DialogFont());
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(5);
    // The order fixes `m_lines` indexes 0 to 3, which the four `Set...Text` setters use.
    const int ids[] = {IdDepartment, IdTestType, IdSubject, IdSheet};
    for (int i = 0; i < 4; ++i) {
        m_lines[i] = new QLineEdit(body);
        m_lines[i]->setObjectName(QString::number(ids[i]));
        m_lines[i]->setReadOnly(true);
        m_lines[i]->setEnabled(false);
        m_lines[i]->setFixedHeight(20);
        layout->addWidget(m_lines[i]);
    }
    m_list = new QTreeWidget(body);
    m_list->setObjectName(QString::number(IdList));
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setAllColumnsShowFocus(true);
    m_list->setColumnCount(4);
    // Only the first two columns are labelled.
    m_list->setHeaderLabels(
        {Station::ToQt("Лист"), Station::ToQt("Первые ФИО"), QString(), QString()});
    for (int column = 0; column < 4; ++column)
        m_list->setColumnWidth(column, ColumnWidths[column]);
    m_list->header()->setSectionsClickable(true);
    // Grid lines; a style sheet for items must name the selection's colours too.
    m_list->setStyleSheet(
        QStringLiteral("QTreeWidget::item { border: 1px solid #d0d0d0; }"
                       "QTreeWidget::item:selected { background: palette(highlight); color: "
                       "palette(highlighted-text); }"));
    layout->addWidget(m_list, 1);
    setWidget(body);

    connect(m_list->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { SortByColumn(column); });
    // Both signals are needed, as clicking the row already current raises no change. `ShowForm`
    // then returns early, because the form is already the document's current sheet.
    connect(m_list, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
                if (!m_filling)
                    OnRowChosen(item);
            });
    connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        if (!m_filling)
            OnRowChosen(item);
    });
    // The filter catches the page keys before the window's shortcuts see them.
    m_list->installEventFilter(this);
    // The list starts disabled and empty until a package is loaded.
    EnableList(FALSE);
}

CListDlg::~CListDlg() = default;

bool CListDlg::eventFilter(QObject* watched, QEvent* event) {
    // Page keys move the list's selection a page, as the list itself does, rather than reaching
    // the window's next and previous form commands.
    if (watched == m_list && event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown) &&
            key->modifiers() == Qt::NoModifier) {
            // An accepted `ShortcutOverride` makes Qt deliver the key to the list as an ordinary
            // key press instead of firing a shortcut.
            event->accept();
            return true;
        }
    }
    return CResizableDlgBar::eventFilter(watched, event);
}

QWidget* CListDlg::GetDlgItem(int id) const {
    return findChild<QWidget*>(QString::number(id));
}

void CListDlg::SetDepartmentText(const CString& text) {
    m_lines[0]->setText(Station::ToQt(text));
}

void CListDlg::SetTestTypeText(const CString& text) {
    m_lines[1]->setText(Station::ToQt(text));
}

void CListDlg::SetSubjectText(const CString& text) {
    m_lines[2]->setText(Station::ToQt(text));
}

void CListDlg::SetSheetText(const CString& text) {
    m_lines[3]->setText(Station::ToQt(text));
}

void CListDlg::SetHeaderLines(const CString& department, const CString& testType,
                              const CString& subject, const CString& sheet) {
    SetDepartmentText(department);
    SetTestTypeText(testType);
    SetSubjectText(subject);
    SetSheetText(sheet);
}

void CListDlg::EnableList(BOOL enable) {
    m_list->setEnabled(enable != FALSE);
    // Disabling also clears the rows, under `m_filling` so no choice is signalled; enabling does
    // not refill.
    if (!enable) {
        m_filling = true;
        m_list->clear();
        m_filling = false;
    }
}

// `columns` limits which fields are written: 2 gives image number and surname, 4 all the codes in
// `ColumnCodes`.
QTreeWidgetItem* CListDlg::NewRow(CSheetValue* form, int columns) {
    auto* item = new QTreeWidgetItem;
    item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(form)));
    item->setText(0, Station::ToQt(ImageNumber(*form)));
    for (int column = 1; column < columns; ++column)
        item->setText(column,
                      Station::ToQt(form->GetValueByDatabaseFieldCode(ColumnCodes[column], 1)));
    return item;
}

// Null entries in the package get no row. The first row is selected without showing its form,
// since `SelectRow` runs under `m_filling`.
void CListDlg::FillList(CSheetValueArray& package) {
    m_filling = true;
    m_list->clear();
    for (const auto& form : package)
        if (form)
            m_list->addTopLevelItem(NewRow(form.get(), 2));
    m_filling = false;
    SelectRow(0);
}

// The new row becomes the selected last row, but the document's current sheet is left as it was.
void CListDlg::AddRow(CSheetValue* form) {
    if (!form)
        return;
    m_filling = true;
    m_list->addTopLevelItem(NewRow(form, 4));
    m_filling = false;
    SelectRow(m_list->topLevelItemCount() - 1);
}

// Refreshes columns 0 and 1 only; a form with no row changes nothing.
void CListDlg::UpdateRow(CSheetValue* form) {
    for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_list->topLevelItem(row);
        if (FormOf(item) == form) {
            item->setText(0, Station::ToQt(ImageNumber(*form)));
            item->setText(1, Station::ToQt(form->GetValueByDatabaseFieldCode(15, 1)));
            return;
        }
    }
}

void CListDlg::DeleteRow(CSheetValue* form) {
    // Keeps the last matching row if the form appears twice.
    int removed = -1;
    for (int row = 0; row < m_list->topLevelItemCount(); ++row)
        if (FormOf(m_list->topLevelItem(row)) == form)
            removed = row;
    if (removed < 0)
        return;
    m_filling = true;
    delete m_list->takeTopLevelItem(removed);
    m_filling = false;
    CQuilletDoc* document = CQuilletDoc::GetCurrent();
    // Emptiness is judged from the document's package, not from the list.
    if (document && document->GetPackage().Size() == 0) {
        document->SetCurrentSheet(nullptr);
        return;
    }
    const int rows = m_list->topLevelItemCount();
    if (rows == 0)
        return;
    // Selects the row now at the removed index, or the new last row. With 5 rows, removing row 4
    // selects 3, and removing row 1 selects the row that was 2.
    const int row = std::min(removed, rows - 1);
    SelectRow(row);
    // Store is false, so the view's sheet is not saved before switching.
    ShowForm(FormOf(m_list->topLevelItem(row)), false);
}

// A row out of range gives a null item and nothing happens. `m_filling` keeps the selection from
// showing a form; callers call `ShowForm` themselves where they need it.
void CListDlg::SelectRow(int row) {
    QTreeWidgetItem* item = m_list->topLevelItem(row);
    if (!item)
        return;
    m_filling = true;
    m_list->setCurrentItem(item);
    item->setSelected(true);
    m_list->scrollToItem(item);
    m_filling = false;
}

void CListDlg::NextSheet() {
    const int mark = GetSelectionMark();
    // Nothing happens with no selection or on the last row.
    if (mark < 0 || mark + 1 >= m_list->topLevelItemCount())
        return;
    SelectRow(mark + 1);
    ShowForm(FormOf(m_list->topLevelItem(mark + 1)), true);
}

void CListDlg::PrevSheet() {
    const int mark = GetSelectionMark();
    if (mark <= 0)
        return;
    SelectRow(mark - 1);
    ShowForm(FormOf(m_list->topLevelItem(mark - 1)), true);
}

void CListDlg::OnRowChosen(QTreeWidgetItem* item) {
    if (CSheetValue* form = FormOf(item))
        ShowForm(form, true);
}

// With `store`, a form already current is skipped and the view's edits are saved into the old
// sheet before the switch. Without it, both steps are skipped.
void CListDlg::ShowForm(CSheetValue* form, bool store) {
    CQuilletDoc* document = CQuilletDoc::GetCurrent();
    if (!document || !form || (store && document->GetCurrentSheet() == form))
        return;
    IFormView* view = document->GetView();
    if (store && view)
        view->StoreSheet();
    document->SetCurrentSheet(form);
    if (view)
        view->ShowSheet(FALSE);
}

void CListDlg::SortByColumn(int column) {
    // Columns outside 0 to 3 would index past `ColumnCodes`.
    if (column < 0 || column > 3)
        return;
    CSheetValue* selected = FormOf(m_list->currentItem());
    std::vector<QTreeWidgetItem*> items;
    m_filling = true;
    // Rows are taken out and re-added, so their items and form pointers survive the sort.
    while (m_list->topLevelItemCount() > 0)
        items.push_back(m_list->takeTopLevelItem(0));
    const long code = ColumnCodes[column];
    // The sort is stable and always ascending, so clicking the same header again keeps the order.
    // Column 0 sorts by field 1's text, not by the padded number shown.
    std::stable_sort(items.begin(), items.end(), [code](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return FormOf(a)->GetValueByDatabaseFieldCode(code, 1).Compare(
                   FormOf(b)->GetValueByDatabaseFieldCode(code, 1)) < 0;
    });
    for (QTreeWidgetItem* item : items)
        m_list->addTopLevelItem(item);
    m_filling = false;
    // Reselects the form that was current, wherever the sort moved it.
    for (int row = 0; row < m_list->topLevelItemCount(); ++row)
        if (FormOf(m_list->topLevelItem(row)) == selected)
            SelectRow(row);
}

int CListDlg::GetRowCount() const {
    return m_list->topLevelItemCount();
}

CSheetValue* CListDlg::GetRowForm(int row) const {
    return FormOf(m_list->topLevelItem(row));
}

CString CListDlg::GetRowText(int row, int column) const {
    const QTreeWidgetItem* item = m_list->topLevelItem(row);
    return item ? Station::FromQt(item->text(column)) : CString();
}

int CListDlg::GetSelectionMark() const {
    QTreeWidgetItem* item = m_list->currentItem();
    // -1 when no row is current.
    return item ? m_list->indexOfTopLevelItem(item) : -1;
}
