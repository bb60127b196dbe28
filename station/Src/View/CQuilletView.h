#pragma once

#include <QPixmap>
#include <QScrollArea>
#include <memory>
#include <vector>

#include "FormInterfaces.h"

class CMarkBox;
class CQuilletDoc;
class CViewBox;
class CViewComboBox;
class CViewEdit;
class QPainter;
class QPrinter;

namespace SCHEME {
class CSheet;
}

/// The view of the open document's current form: the blank's picture in a scroll area with one
/// control over each field, the current field framed. Tab, Shift+Tab and Enter move through the
/// fields in the sheet's tab order, wherever the focus is in the view's window.
class CQuilletView : public QScrollArea, public IFormView {
public:
    explicit CQuilletView(CQuilletDoc* document, QWidget* parent = nullptr);
    ~CQuilletView() override;

    /// Stores the controls into the form they show.
    void StoreSheet() override;
    /// Shows the document's current form.
    void ShowSheet(BOOL store) override;
    void RedrawFrame() override;

    /// Stores the controls into `form`; the form list's row follows.
    void StoreSheet(CSheetValue* form);
    /// Makes `form` the current form and puts its values into the controls; `store` first
    /// stores the form shown so far. Leaves the modified flag as it was.
    void ShowSheet(CSheetValue* form, BOOL store);

    /// Builds the controls for the document's sheet and shows its current form.
    void OnUpdate();
    void BuildControls();
    void DestroyControls();
    void ShowControls(BOOL show);
    void FocusFirstField();
    /// The field of `control` (an edit or a box group) becomes current.
    void SetCurrentControl(const void* control);
    /// Scrolls the current field into sight when it is not wholly visible.
    void EnsureVisible();

    void OnNextField();
    void OnPrevField();
    void OnEnterKey() { OnNextField(); }
    void OnAddSheet();
    void OnDeleteSheet();
    /// The next and the previous form, as the form list steps to them.
    void OnNextSheet();
    void OnPrevSheet();

    /// One page per form (one for an empty package).
    int GetPageCount() const;
    /// Prints the pages of the printer's range (all when none) in its page order and number of
    /// copies, one form per page.
    void Print(QPrinter& printer);

    /// An operator's edit in a text control: the document is modified and a checked package is
    /// no longer checked.
    void OnOperatorEdit();
    /// Mark boxes or attached files changed: the document is modified, its condition stays.
    void OnControlChange();

    CQuilletDoc* GetDocument() const { return m_document; }
    /// The widget the picture and the controls lie on, in the sheet's coordinates.
    QWidget* GetSheetWidget() const;
    int GetCurrentField() const { return m_nCurrentField; }
    int GetFieldCount() const { return int(m_fieldKinds.size()); }
    int GetTabOrder(int field) const { return m_tabOrders[size_t(field)]; }
    /// The control of `field`: an edit, attachment button or list; null for a box group.
    QWidget* GetControl(int field) const;
    CViewEdit* GetEdit(int field) const;
    CViewBox* GetBoxGroup(int field) const;
    CMarkBox* GetButton(int field) const;
    CViewComboBox* GetList(int field) const;
    QRect GetFrameRect() const { return m_frameRect; }
    CSheetValue* GetShownSheet() const { return m_pShown; }

private:
    class SheetWidget;
    struct Control;

    const SCHEME::CSheet* Sheet() const;
    void PaintSheet(QPainter& painter);
    QRect ControlRect(int field) const;
    void FocusField(int field);
    void MoveTo(int field);
    bool HoldsForm(const CSheetValue* form) const;

    CQuilletDoc* m_document;
    SheetWidget* m_sheet;
    QPixmap m_picture;
    std::vector<int> m_tabOrders;
    int m_nCurrentField = -1;
    int m_nFirstField = -1;
    int m_nLastField = -1;
    int m_nMinOrder = 0;
    int m_nMaxOrder = 0;
    QRect m_frameRect;
    std::vector<long> m_fieldKinds;
    std::vector<std::unique_ptr<Control>> m_controls;
    BOOL m_bControlsShown = FALSE;
    CSheetValue* m_pShown = nullptr;
};
