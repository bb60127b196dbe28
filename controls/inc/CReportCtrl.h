#pragma once

#include <QTreeView>
#include <functional>
#include <memory>
#include <vector>

#include "CString.h"
#include "QorControlExport.h"
#include "WinTypes.h"

#ifndef RGB
#define RGB(r, g, b) (COLORREF((BYTE(r)) | (WORD(BYTE(g)) << 8) | (DWORD(BYTE(b)) << 16)))
#endif

namespace QorControl {
class ReportModel;
}

/// A report-view list: columns with headings, rows of texts, a check box and a value of the
/// caller's per row, one selected row (the selection mark), text and background colours per row
/// or per cell, and sorting by the caller's comparison of the rows' values. Rows and columns
/// count from 0; an index out of range changes nothing and reads as empty. After each load the
/// columns fit their texts (FitColumns); a text cut anyway shows whole as the cell's tool tip.
class QOR_CONTROL_API CReportCtrl : public QTreeView {
public:
    /// Extended styles the dialogs pass; check boxes and grid lines change the list, the rest
    /// are the look the list has anyway.
    enum : DWORD {
        LVS_EX_GRIDLINES = 0x1,
        LVS_EX_CHECKBOXES = 0x4,
        LVS_EX_FULLROWSELECT = 0x20,
        LVS_EX_TWOCLICKACTIVATE = 0x80,
        LVS_EX_FLATSB = 0x100,
        LVS_EX_UNDERLINECOLD = 0x1000,
    };
    /// Column text alignment.
    enum : int { LVCFMT_LEFT = 0, LVCFMT_RIGHT = 1, LVCFMT_CENTER = 2 };
    /// The colour of a row or cell that was given none (the list's own).
    static constexpr COLORREF kDefaultColor = 0xFFFFFFFF;

    /// Three-way comparison of two rows' values, given the caller's sort parameter: below 0,
    /// 0 or above 0 as the first row goes before, beside or after the second.
    using Compare = std::function<int(DWORD_PTR first, DWORD_PTR second, LPARAM param)>;
    /// Told the row and column clicked (-1 for a click below the rows).
    using ClickHandler = std::function<void(int row, int column)>;
    /// Told the row and column and the point in the list's coordinates.
    using PointHandler = std::function<void(int row, int column, QPoint point)>;

    explicit CReportCtrl(QWidget* parent = nullptr);
    ~CReportCtrl() override;

    DWORD GetExtendedStyle() const { return m_style; }
    void SetExtendedStyle(DWORD style);

    /// Inserts a column before `column` (at the end when past it); its index. `width` is the
    /// least the column is given; 0 keeps it hidden.
    int InsertColumn(int column, const CString& heading, int format = LVCFMT_LEFT, int width = -1);
    BOOL DeleteColumn(int column);
    int GetColumnCount() const;
    CString GetHeaderText(int column) const;

    int GetItemCount() const;
    /// Inserts a row before `row` (at the end when past it) with the text of column 0 and the
    /// caller's value; its index.
    int InsertItem(int row, const CString& text, DWORD_PTR data = 0);
    BOOL DeleteItem(int row);
    BOOL DeleteAllItems();
    BOOL SetItemText(int row, int column, const CString& text);
    CString GetItemText(int row, int column) const;
    BOOL SetItemData(int row, DWORD_PTR data);
    DWORD_PTR GetItemData(int row) const;
    /// The first row holding the value; -1 when none does.
    int FindItemData(DWORD_PTR data) const;

    BOOL SetCheck(int row, BOOL checked = TRUE);
    BOOL GetCheck(int row) const;
    /// Checks or unchecks every row.
    void SetAllChecks(BOOL checked);
    /// The checked rows in list order.
    std::vector<int> GetCheckedItems() const;

    /// The selected row; -1 when none is.
    int GetSelectionMark() const;
    /// Selects the row (-1 clears the selection) and shows it; the one selected before.
    int SetSelectionMark(int row);

    /// Text colour of a whole row (`column` -1) or of one cell; a cell's own colour goes before
    /// its row's. kDefaultColor takes the colour back.
    BOOL SetItemTextColor(int row, int column, COLORREF color);
    /// The colour the cell shows (the row's when the cell has none; -1 reads the row's).
    COLORREF GetItemTextColor(int row, int column) const;
    BOOL SetItemBkColor(int row, int column, COLORREF color);
    COLORREF GetItemBkColor(int row, int column) const;

    /// Orders the rows by `compare` over their values; rows it calls equal keep their order.
    /// Values, checks, colours and the selection move with their rows.
    BOOL SortItems(const Compare& compare, LPARAM param);

    /// Sizes every column to the wider of its heading and its texts, at most kWidestColumnChars
    /// average characters, never below the width it was inserted with. Runs by itself once
    /// rows have been loaded (when the event loop next runs), so a load ends with fitted columns.
    void FitColumns();
    static constexpr int kWidestColumnChars = 50;

    void SetClickHandler(ClickHandler handler) { m_onClick = std::move(handler); }
    void SetDoubleClickHandler(ClickHandler handler) { m_onDoubleClick = std::move(handler); }
    void SetRightClickHandler(PointHandler handler) { m_onRightClick = std::move(handler); }
    /// Told the column whose heading was clicked (the row is -1).
    void SetColumnClickHandler(ClickHandler handler) { m_onColumnClick = std::move(handler); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    bool viewportEvent(QEvent* event) override;

private:
    void ScheduleFit();

    std::unique_ptr<QorControl::ReportModel> m_model;
    DWORD m_style = 0;
    bool m_fitPending = false;
    ClickHandler m_onClick;
    ClickHandler m_onDoubleClick;
    PointHandler m_onRightClick;
    ClickHandler m_onColumnClick;
};
