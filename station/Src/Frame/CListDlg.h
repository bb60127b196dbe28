#pragma once

#include <QDockWidget>
#include <QSize>

#include "FormInterfaces.h"

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

/// A dock bar holding a dialog that may be sized: docked it keeps its docked size across the
/// docking direction, floating its floating size.
class CResizableDlgBar : public QDockWidget {
public:
    enum : DWORD {
        LM_STRETCH = 0x01,
        LM_HORZ = 0x02,
        LM_MRUWIDTH = 0x04,
        LM_HORZDOCK = 0x08,
        LM_VERTDOCK = 0x10,
        LM_LENGTHY = 0x20,
        LM_COMMIT = 0x40,
    };

    CResizableDlgBar(UINT dialogId, QWidget* parent);

    /// The bar's size for a layout request (the framework's flags above).
    QSize CalcDynamicLayout(int length, DWORD mode);
    bool IsFloatingBar() const { return isFloating(); }
    QSize GetDockedSize() const { return m_sizeDocked; }
    QSize GetFloatingSize() const { return m_sizeFloating; }
    QSize sizeHint() const override;

private:
    QSize m_sizeDocked;
    QSize m_sizeFloating;
    BOOL m_bChangeDockedSize = TRUE;
};

/// The form list: four header lines naming the package's layout, then one row per form with its
/// image number and the participant's name. Choosing a row shows its form.
class CListDlg : public CResizableDlgBar, public IFormList {
public:
    enum : int {
        IDD = 130,
        IdDepartment = 1002,
        IdTestType = 1003,
        IdSubject = 1004,
        IdSheet = 1012,
        IdList = 1000,
    };

    explicit CListDlg(QWidget* parent);
    ~CListDlg() override;

    void SetDepartmentText(const CString& text);
    void SetTestTypeText(const CString& text);
    void SetSubjectText(const CString& text);
    void SetSheetText(const CString& text);

    void SetHeaderLines(const CString& department, const CString& testType, const CString& subject,
                        const CString& sheet) override;
    void EnableList(BOOL enable) override;
    void AddRow(CSheetValue* form) override;
    void FillList(CSheetValueArray& package) override;
    /// Columns 1 and 2 of the form's row anew; nothing for a form without a row.
    void UpdateRow(CSheetValue* form) override;
    /// Removes the form's row and shows the form now at its place (none when the package is
    /// empty).
    void DeleteRow(CSheetValue* form) override;
    /// Selects the row after (before) the selection and shows its form, the current one stored.
    void NextSheet() override;
    void PrevSheet() override;
    /// Sorts the rows by the text of column `column` (0 to 3).
    void SortByColumn(int column);

    QWidget* GetDlgItem(int id) const;
    QTreeWidget* GetList() const { return m_list; }
    int GetRowCount() const;
    /// The row's form and text in a column.
    CSheetValue* GetRowForm(int row) const;
    CString GetRowText(int row, int column) const;
    int GetSelectionMark() const;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    QTreeWidgetItem* NewRow(CSheetValue* form, int columns);
    void SelectRow(int row);
    /// The operator moved to the row: the current form is stored, the row's form shown.
    void OnRowChosen(QTreeWidgetItem* item);
    void ShowForm(CSheetValue* form, bool store);

    QLineEdit* m_lines[4];
    QTreeWidget* m_list;
    bool m_filling = false;
};
