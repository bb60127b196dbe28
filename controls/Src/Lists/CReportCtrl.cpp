/*
 * Implements a report-style list control on a QTreeView backed by ReportModel, a flat table model
 * that keeps rows, columns, texts, colours, checks and per-row data words in vectors. Callers
 * address rows and columns by index. The control checks the ranges and forwards to the model,
 * whose signals make the view repaint. Columns are fitted to their content once per event-loop
 * pass after rows, columns or a reset arrive. Mouse clicks, double clicks and header clicks go to
 * optional callbacks with the row and column, -1 for none.
 */
#include "CReportCtrl.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <numeric>
#include <optional>

#include "DialogItems.h"

namespace QorControl {

namespace {

// COLORREF keeps red in the low byte, then green, then blue: 0x0000FF gives pure red and 0xFF0000
// pure blue.
QColor ToColor(COLORREF color) {
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

}  // namespace

/// The rows of a report list, kept as plain vectors so that filling and sorting cost no more
/// than the texts themselves.
class ReportModel : public QAbstractTableModel {
public:
    // kDefaultColor means unset: a cell falls back to its row, and a row falls back to the view's
    // palette.
    struct Colors {
        COLORREF text = CReportCtrl::kDefaultColor;
        COLORREF back = CReportCtrl::kDefaultColor;
    };
    // texts may be shorter than the column list, and missing cells read as empty strings.
    struct Row {
        std::vector<QString> texts;
        std::vector<Colors> cellColors;  // empty until a cell gets one
        Colors colors;
        // An opaque word the caller attaches; FindItemData searches by it and the sort comparison
        // receives it.
        DWORD_PTR data = 0;
        bool checked = false;
    };
    // format selects the alignment; width is also the floor that FitColumns keeps, and 0 keeps the
    // column out of fitting.
    struct Column {
        QString heading;
        int format = CReportCtrl::LVCFMT_LEFT;
        int width = -1;  // the least width the caller gave; -1 none
    };

    // Whether column 0 shows a check box; each row's checked flag is kept either way.
    bool checkBoxes = false;
    std::vector<Column> columns;
    std::vector<Row> rows;

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(columns.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid())
            return {};
        const Row& row = rows[size_t(index.row())];
        const size_t column = size_t(index.column());
        switch (role) {
            case Qt::DisplayRole:
                return column < row.texts.size() ? row.texts[column] : QString();
            case Qt::CheckStateRole:
                if (checkBoxes && column == 0)
                    return row.checked ? Qt::Checked : Qt::Unchecked;
                return {};
            case Qt::ForegroundRole:
            case Qt::BackgroundRole: {
                // A default colour returns no value, so the view's palette applies.
                const COLORREF color = Color(row, int(column), role == Qt::ForegroundRole);
                if (color == CReportCtrl::kDefaultColor)
                    return {};
                return QBrush(ToColor(color));
            }
            case Qt::TextAlignmentRole: {
                const int format = columns[column].format;
                // Only an exact LVCFMT_RIGHT or LVCFMT_CENTER changes the alignment; any other
                // format aligns left.
                const Qt::Alignment horizontal =
                    format == CReportCtrl::LVCFMT_RIGHT    ? Qt::AlignRight
                    : format == CReportCtrl::LVCFMT_CENTER ? Qt::AlignHCenter
                                                           : Qt::AlignLeft;
                return QVariant::fromValue(horizontal | Qt::AlignVCenter);
            }
            default:
                return {};
        }
    }

    // The view toggles a check through here. Only column 0 accepts it, and only while check boxes
    // are on. The change goes through SetChecked, so it emits the same signal as SetCheck.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid() || role != Qt::CheckStateRole || !checkBoxes || index.column() != 0)
            return false;
        SetChecked(index.row(), value.toInt() == Qt::Checked);
        return true;
    }

    // ItemIsUserCheckable lets the view toggle checks even though editing is turned off.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags flags = QAbstractTableModel::flags(index);
        if (checkBoxes && index.column() == 0)
            flags |= Qt::ItemIsUserCheckable;
        return flags;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < int(columns.size()))
            return columns[size_t(section)].heading;
        return {};
    }

    // A cell's own colour wins over its row's: a grey row background with cell 2 set to yellow
    // paints cell 2 yellow and the rest grey.
    static COLORREF Color(const Row& row, int column, bool text) {
        if (column >= 0 && size_t(column) < row.cellColors.size()) {
            const Colors& cell = row.cellColors[size_t(column)];
            const COLORREF own = text ? cell.text : cell.back;
            if (own != CReportCtrl::kDefaultColor)
                return own;
        }
        return text ? row.colors.text : row.colors.back;
    }

    // Callers check the row. Column -1 targets the whole row and clears the same channel in every
    // cell, while a cell colour grows cellColors only as far as that column.
    void SetColor(int row, int column, bool text, COLORREF color) {
        Row& r = rows[size_t(row)];
        if (column < 0) {
            (text ? r.colors.text : r.colors.back) = color;
            // A colour for the whole row replaces the cells' own.
            for (Colors& cell : r.cellColors)
                (text ? cell.text : cell.back) = CReportCtrl::kDefaultColor;
        } else {
            if (r.cellColors.size() <= size_t(column))
                r.cellColors.resize(size_t(column) + 1);
            (text ? r.cellColors[size_t(column)].text : r.cellColors[size_t(column)].back) = color;
        }
        RowChanged(row);
    }

    void SetChecked(int row, bool checked) {
        rows[size_t(row)].checked = checked;
        emit dataChanged(index(row, 0), index(row, 0), {Qt::CheckStateRole});
    }

    // Without columns there is no valid index to name, so nothing is emitted.
    void RowChanged(int row) {
        if (!columns.empty())
            emit dataChanged(index(row, 0), index(row, int(columns.size()) - 1));
    }

    // The position is clamped and returned: with 3 rows, 10 appends at 3 and -1 inserts at 0.
    int InsertRow(int at, Row row) {
        at = std::clamp(at, 0, int(rows.size()));
        beginInsertRows({}, at, at);
        rows.insert(rows.begin() + at, std::move(row));
        endInsertRows();
        return at;
    }

    // Callers check the range; the begin and end calls keep the view's selection and scroll state
    // in step.
    void RemoveRow(int at) {
        beginRemoveRows({}, at, at);
        rows.erase(rows.begin() + at);
        endRemoveRows();
    }

    void Clear() {
        beginResetModel();
        rows.clear();
        endResetModel();
    }

    // Rows whose texts or colours stop before the new column need no shift, since missing entries
    // already read as empty or default.
    int InsertColumn(int at, Column column) {
        at = std::clamp(at, 0, int(columns.size()));
        beginInsertColumns({}, at, at);
        columns.insert(columns.begin() + at, std::move(column));
        for (Row& row : rows) {
            if (size_t(at) < row.texts.size())
                row.texts.insert(row.texts.begin() + at, QString());
            if (size_t(at) < row.cellColors.size())
                row.cellColors.insert(row.cellColors.begin() + at, Colors());
        }
        endInsertColumns();
        return at;
    }

    void RemoveColumn(int at) {
        beginRemoveColumns({}, at, at);
        columns.erase(columns.begin() + at);
        for (Row& row : rows) {
            if (size_t(at) < row.texts.size())
                row.texts.erase(row.texts.begin() + at);
            if (size_t(at) < row.cellColors.size())
                row.cellColors.erase(row.cellColors.begin() + at);
        }
        endRemoveColumns();
    }

    // Rows are ordered by a stable sort on their data words, so rows the comparison treats as
    // equal keep their order. The persistent indexes behind the selection and the current item are
    // then moved to the rows' new places.
    void Sort(const CReportCtrl::Compare& compare, LPARAM param) {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        std::vector<int> order(rows.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return compare(rows[size_t(a)].data, rows[size_t(b)].data, param) < 0;
        });
        std::vector<Row> sorted;
        sorted.reserve(rows.size());
        // newPlace maps each old row to its new one: data c, a, b sorted ascending gives order 1,
        // 2, 0 and newPlace 2, 0, 1.
        std::vector<int> newPlace(rows.size());
        for (size_t i = 0; i < order.size(); ++i) {
            sorted.push_back(std::move(rows[size_t(order[i])]));
            newPlace[size_t(order[i])] = int(i);
        }
        rows = std::move(sorted);
        // The persistent indexes still hold old row numbers, which is why newPlace is indexed by
        // them.
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex& index : before)
            after.push_back(index.isValid()
                                ? createIndex(newPlace[size_t(index.row())], index.column())
                                : QModelIndex());
        changePersistentIndexList(before, after);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }
};

}  // namespace QorControl

using QorControl::ReportModel;

// Sets the view up as a flat, single-selection row list with no editing; header clicks call
// m_onColumnClick with -1 and the column.
CReportCtrl::CReportCtrl(QWidget* parent)
    : QTreeView(parent), m_model(std::make_unique<ReportModel>()) {
    setModel(m_model.get());
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    QObject::connect(header(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (m_onColumnClick)
            m_onColumnClick(-1, column);
    });
    // Callers fill rows one by one; the fit waits until the whole load is in.
    const auto schedule = [this] { ScheduleFit(); };
    QObject::connect(m_model.get(), &QAbstractItemModel::rowsInserted, this, schedule);
    QObject::connect(m_model.get(), &QAbstractItemModel::columnsInserted, this, schedule);
    QObject::connect(m_model.get(), &QAbstractItemModel::modelReset, this, schedule);
}

// The view drops the model before m_model deletes it, since members are destroyed only after this
// body runs.
CReportCtrl::~CReportCtrl() {
    setModel(nullptr);
}

// A change of the check-box flag repaints every row so column 0 gains or loses its box; the
// viewport update picks up a gridline change.
void CReportCtrl::SetExtendedStyle(DWORD style) {
    m_style = style;
    const bool checks = (style & LVS_EX_CHECKBOXES) != 0;
    if (checks != m_model->checkBoxes) {
        m_model->checkBoxes = checks;
        for (int row = 0; row < GetItemCount(); ++row)
            m_model->RowChanged(row);
    }
    viewport()->update();
}

// A width of 0 or more is applied at once and also kept as the floor for later fits; -1 leaves the
// width to FitColumns.
int CReportCtrl::InsertColumn(int column, const CString& heading, int format, int width) {
    const int at = m_model->InsertColumn(column, {QorControl::ToQt(heading), format, width});
    if (width >= 0)
        setColumnWidth(at, width);
    return at;
}

BOOL CReportCtrl::DeleteColumn(int column) {
    if (column < 0 || column >= GetColumnCount())
        return FALSE;
    m_model->RemoveColumn(column);
    return TRUE;
}

int CReportCtrl::GetColumnCount() const {
    return int(m_model->columns.size());
}

CString CReportCtrl::GetHeaderText(int column) const {
    if (column < 0 || column >= GetColumnCount())
        return CString();
    return QorControl::FromQt(m_model->columns[size_t(column)].heading);
}

int CReportCtrl::GetItemCount() const {
    return int(m_model->rows.size());
}

// Sets only the first column's text. The row goes wherever InsertRow's clamp puts it, and that
// index is returned.
int CReportCtrl::InsertItem(int row, const CString& text, DWORD_PTR data) {
    ReportModel::Row item;
    item.texts.reserve(std::max<size_t>(m_model->columns.size(), 1));
    item.texts.push_back(QorControl::ToQt(text));
    item.data = data;
    return m_model->InsertRow(row, std::move(item));
}

BOOL CReportCtrl::DeleteItem(int row) {
    if (row < 0 || row >= GetItemCount())
        return FALSE;
    m_model->RemoveRow(row);
    return TRUE;
}

BOOL CReportCtrl::DeleteAllItems() {
    m_model->Clear();
    return TRUE;
}

// texts grows to reach the column, so a later column can be filled before the earlier ones.
BOOL CReportCtrl::SetItemText(int row, int column, const CString& text) {
    if (row < 0 || row >= GetItemCount() || column < 0 || column >= GetColumnCount())
        return FALSE;
    std::vector<QString>& texts = m_model->rows[size_t(row)].texts;
    if (texts.size() <= size_t(column))
        texts.resize(size_t(column) + 1);
    texts[size_t(column)] = QorControl::ToQt(text);
    const QModelIndex index = m_model->index(row, column);
    emit m_model->dataChanged(index, index, {Qt::DisplayRole});
    return TRUE;
}

// The column is checked only against the row's texts, so any column past them reads as empty.
CString CReportCtrl::GetItemText(int row, int column) const {
    if (row < 0 || row >= GetItemCount() || column < 0)
        return CString();
    const std::vector<QString>& texts = m_model->rows[size_t(row)].texts;
    return size_t(column) < texts.size() ? QorControl::FromQt(texts[size_t(column)]) : CString();
}

BOOL CReportCtrl::SetItemData(int row, DWORD_PTR data) {
    if (row < 0 || row >= GetItemCount())
        return FALSE;
    m_model->rows[size_t(row)].data = data;
    return TRUE;
}

DWORD_PTR CReportCtrl::GetItemData(int row) const {
    if (row < 0 || row >= GetItemCount())
        return 0;
    return m_model->rows[size_t(row)].data;
}

// A linear search that returns the first row with that data, or -1; later rows with the same data
// are not reported.
int CReportCtrl::FindItemData(DWORD_PTR data) const {
    const auto& rows = m_model->rows;
    const auto found = std::find_if(
        rows.begin(), rows.end(), [data](const ReportModel::Row& row) { return row.data == data; });
    return found == rows.end() ? -1 : int(found - rows.begin());
}

// Checks are stored even while check boxes are hidden, and they show once LVS_EX_CHECKBOXES is
// set.
BOOL CReportCtrl::SetCheck(int row, BOOL checked) {
    if (row < 0 || row >= GetItemCount())
        return FALSE;
    m_model->SetChecked(row, checked != FALSE);
    return TRUE;
}

BOOL CReportCtrl::GetCheck(int row) const {
    if (row < 0 || row >= GetItemCount())
        return FALSE;
    return m_model->rows[size_t(row)].checked ? TRUE : FALSE;
}

void CReportCtrl::SetAllChecks(BOOL checked) {
    for (int row = 0; row < GetItemCount(); ++row)
        m_model->SetChecked(row, checked != FALSE);
}

std::vector<int> CReportCtrl::GetCheckedItems() const {
    std::vector<int> checked;
    for (int row = 0; row < GetItemCount(); ++row)
        if (m_model->rows[size_t(row)].checked)
            checked.push_back(row);
    return checked;
}

// Returns the first selected row, or -1 when none is selected.
int CReportCtrl::GetSelectionMark() const {
    const QModelIndexList selected = selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.front().row();
}

// Returns the mark from before the call. An out-of-range row clears the selection, while a valid
// one becomes current, is selected as a whole row and is scrolled into view.
int CReportCtrl::SetSelectionMark(int row) {
    const int before = GetSelectionMark();
    if (row < 0 || row >= GetItemCount()) {
        selectionModel()->clearSelection();
        return before;
    }
    const QModelIndex index = m_model->index(row, 0);
    selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
    return before;
}

// Column -1 colours the whole row and drops the cells' own colours in that channel; columns past
// the count are refused.
BOOL CReportCtrl::SetItemTextColor(int row, int column, COLORREF color) {
    if (row < 0 || row >= GetItemCount() || column < -1 || column >= GetColumnCount())
        return FALSE;
    m_model->SetColor(row, column, true, color);
    return TRUE;
}

// A column of -1, or one past the row's own cell colours, returns the row colour; kDefaultColor
// means none is set.
COLORREF CReportCtrl::GetItemTextColor(int row, int column) const {
    if (row < 0 || row >= GetItemCount())
        return kDefaultColor;
    return ReportModel::Color(m_model->rows[size_t(row)], column, true);
}

BOOL CReportCtrl::SetItemBkColor(int row, int column, COLORREF color) {
    if (row < 0 || row >= GetItemCount() || column < -1 || column >= GetColumnCount())
        return FALSE;
    m_model->SetColor(row, column, false, color);
    return TRUE;
}

COLORREF CReportCtrl::GetItemBkColor(int row, int column) const {
    if (row < 0 || row >= GetItemCount())
        return kDefaultColor;
    return ReportModel::Color(m_model->rows[size_t(row)], column, false);
}

// An empty comparison returns FALSE and leaves the rows untouched.
BOOL CReportCtrl::SortItems(const Compare& compare, LPARAM param) {
    if (!compare)
        return FALSE;
    m_model->Sort(compare, param);
    return TRUE;
}

// Coalesces many inserts into one fit. Loading 500 rows queues a single zero-delay call, which
// runs once control returns to the event loop and is dropped if the control is destroyed first.
void CReportCtrl::ScheduleFit() {
    if (m_fitPending)
        return;
    m_fitPending = true;
    QTimer::singleShot(0, this, [this] {
        m_fitPending = false;
        FitColumns();
    });
}

// Each column gets the larger of its heading's and its content's size hint, capped at
// kWidestColumnChars average characters, but never less than the caller's width. For example, with
// a 300-pixel cap, a wanted 450 and a floor of 80 give 300, while a floor of 400 gives 400.
void CReportCtrl::FitColumns() {
    const int widest = fontMetrics().averageCharWidth() * kWidestColumnChars;
    for (int column = 0; column < GetColumnCount(); ++column) {
        const int least = m_model->columns[size_t(column)].width;
        // A caller width of 0 leaves the column at zero width.
        if (least == 0)
            continue;
        // Rows past the header's precision (1000 about the visible ones) are not measured.
        const int wanted = std::max(header()->sectionSizeHint(column), sizeHintForColumn(column));
        setColumnWidth(column, std::max(least, std::min(wanted, widest)));
    }
}

// A tooltip shows a cell's full text only when its content needs more width than the cell has.
// Tying the tip to the cell's rectangle hides it when the pointer leaves the cell. The event
// counts as handled either way.
bool CReportCtrl::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QTreeView::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    const QRect cell = visualRect(index);
    if (index.isValid() && sizeHintForIndex(index).width() > cell.width())
        QToolTip::showText(help->globalPos(), index.data().toString(), viewport(), cell);
    else
        QToolTip::hideText();
    return true;
}

// The base handler runs first, so the selection already reflects the click when the callbacks run.
// A click below the last row reports -1 for both, and other buttons reach no callback.
void CReportCtrl::mousePressEvent(QMouseEvent* event) {
    QTreeView::mousePressEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    const int row = index.isValid() ? index.row() : -1;
    const int column = index.isValid() ? index.column() : -1;
    if (event->button() == Qt::LeftButton && m_onClick)
        m_onClick(row, column);
    else if (event->button() == Qt::RightButton && m_onRightClick)
        m_onRightClick(row, column, event->position().toPoint());
}

// Only left double clicks are reported, after the base handler has run.
void CReportCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeView::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton || !m_onDoubleClick)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    m_onDoubleClick(index.isValid() ? index.row() : -1, index.isValid() ? index.column() : -1);
}

// With LVS_EX_GRIDLINES, each row gets a bottom line and a line at each column's right edge, drawn
// one pixel inside so it stays within that column. Save and restore keep the pen change from
// leaking into later painting.
void CReportCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    QTreeView::drawRow(painter, option, index);
    if (!(m_style & LVS_EX_GRIDLINES))
        return;
    painter->save();
    painter->setPen(palette().color(QPalette::Mid));
    const QRect rect = option.rect;
    painter->drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    for (int column = 0; column < GetColumnCount(); ++column) {
        const int x = columnViewportPosition(column) + columnWidth(column) - 1;
        painter->drawLine(x, rect.top(), x, rect.bottom());
    }
    painter->restore();
}
