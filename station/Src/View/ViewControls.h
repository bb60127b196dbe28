#pragma once

// The controls laid over the fields of a sheet: text edits, groups of mark boxes, the file list
// and the button that fills it. Each reports focus and edits to the view that owns it.
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <vector>

#include "CString.h"
#include "MarkGrid.h"

class CQuilletDoc;
class CQuilletView;
class CViewBox;
class CViewComboBox;
class QPainter;
class QPen;

namespace SCHEME {
class CSheetField;
}

/// The font of the station's controls and printed forms: `cellHeight` is the height of a
/// character cell (leading included) and `averageWidth` the mean width of a character, the
/// family falling back through fontconfig.
QFont CellFont(int cellHeight, int averageWidth, bool bold);

/// A text field, or a static field that only shows its value.
class CViewEdit : public QLineEdit {
public:
    explicit CViewEdit(CQuilletView* view, QWidget* parent);

    /// Placed at the field (a static field 7 pixels shorter), limited to the kind's length.
    void Create(const SCHEME::CSheetField& field, bool visible, bool readOnly);
    /// Puts a text in as the view shows a form; not an edit of the operator.
    void SetText(const CString& text);
    /// The text last seen in the control.
    CString GetText() const { return m_strLast; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void OnEdited(const QString& text);

    CQuilletView* m_view;
    CString m_strLast;
    bool m_bEntered = false;
};

/// A mark box of a group, or, without a group, the button that fills a file list.
class CMarkBox : public QAbstractButton {
public:
    CMarkBox(CViewBox* group, QWidget* parent);

    /// The attachment button over its field; `list` is the list it fills (may be null).
    void Create(const SCHEME::CSheetField& field, bool visible, bool readOnly, CViewComboBox* list);
    void SetText(const CString& text);
    CString GetText() const { return m_strText; }
    CViewBox* GetGroup() const { return m_group; }
    /// The attachment button's file choice: the chosen paths, joined with ";", go to its list.
    void SelectImageFiles();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    CString m_strText;
    CViewBox* m_group;
    CViewComboBox* m_list = nullptr;
};

/// The mark boxes of one field: no window of its own, a box for each cell the mask keeps.
class CViewBox {
public:
    explicit CViewBox(CQuilletView* view);
    virtual ~CViewBox();
    CViewBox(const CViewBox&) = delete;
    CViewBox& operator=(const CViewBox&) = delete;

    void Create(const SCHEME::CSheetField& field, QWidget* parent);
    /// The same from a layout and the single-choice flag.
    void Create(const MarkGrid::Layout& layout, bool single, QWidget* parent);

    /// FALSE (nothing changed) for a multiple-choice text whose length is not the box count.
    BOOL SetValue(const CString& text);
    /// Shows a form's value. A text SetValue refuses leaves the boxes empty, never another form's
    /// marks, and stays the group's value until the operator changes a box.
    void ShowValue(const CString& text);
    CString GetValue() const { return m_strValue; }
    /// Reads the boxes into the value when they differ from what was shown; a changed value marks
    /// the document modified.
    void StoreValue();
    /// Digit k: toggles box k (single choice: unchecks the others and moves to the next field).
    void ToggleBox(int k);
    /// Makes the group current and focuses its first box, unless the focus is in it already.
    void FocusFirst();
    void DrawFrames(QPainter& painter, const QPen& outer, const QPen& inner,
                    const QRect& rect) const;
    /// The union of the boxes.
    QRect GetRect() const;
    void SetVisible(bool visible);

    int GetBoxCount() const { return int(m_boxes.size()); }
    /// Box k (1-based) in box order.
    CMarkBox* GetBox(int k) const;
    /// The box of grid entry `number`; null where none exists.
    CMarkBox* GetBoxAt(int number) const;
    bool IsSingle() const { return m_bSingle; }

    void OnBoxClicked(CMarkBox* box);
    void OnBoxFocusIn();
    void OnBoxFocusOut();

private:
    void Check(const std::vector<bool>& checked);

    CQuilletView* m_view;
    CString m_strValue;
    CString m_strShown;  // the boxes as last shown or stored
    bool m_bSingle = false;
    std::vector<CMarkBox*> m_grid;
    std::vector<CMarkBox*> m_boxes;
    bool m_bInGroup = false;
};

/// The list of attached files: its value is the paths joined with ";", its items their names.
class CViewComboBox : public QComboBox {
public:
    explicit CViewComboBox(CQuilletView* view, QWidget* parent);

    void Create(const SCHEME::CSheetField& field, bool visible, bool readOnly);
    void SetValue(const CString& text);
    CString GetValue() const { return m_strValue; }
    CQuilletView* GetView() const { return m_view; }

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    CQuilletView* m_view;
    CString m_strValue;
};
