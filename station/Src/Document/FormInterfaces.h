#pragma once

// What the package document asks of the windows around it: the form view that shows the current
// form, the form list docked beside it and the main frame's status line. The station's windows
// implement them; tests record the calls.
#include "CString.h"
#include "WinTypes.h"

class CSheetValue;
class CSheetValueArray;

/// The view of the current form.
class IFormView {
public:
    virtual ~IFormView() = default;
    /// Writes what the controls hold into the current form.
    virtual void StoreSheet() = 0;
    /// Shows the document's current form; with `store` the controls are stored first.
    virtual void ShowSheet(BOOL store) = 0;
    /// Paints the frames of the fields again (the pens changed).
    virtual void RedrawFrame() = 0;
};

/// The list of the package's forms with four header lines above it.
class IFormList {
public:
    virtual ~IFormList() = default;
    /// Department, test type, subject and answer sheet as the list's header shows them.
    virtual void SetHeaderLines(const CString& department, const CString& testType,
                                const CString& subject, const CString& sheet) = 0;
    virtual void EnableList(BOOL enable) = 0;
    /// One row more for the form, at the end.
    virtual void AddRow(CSheetValue* form) = 0;
    /// The rows anew from the package.
    virtual void FillList(CSheetValueArray& package) = 0;
    /// The form's row again from its values (the view stored it).
    virtual void UpdateRow(CSheetValue* /*form*/) {}
    /// Takes the form's row away (the view removed the form and shows another one).
    virtual void DeleteRow(CSheetValue* /*form*/) {}
    /// Shows the form of the row after or before the selected one (the view's PageDown and
    /// PageUp commands).
    virtual void NextSheet() {}
    virtual void PrevSheet() {}
};

/// The status line of the main frame.
class IStatusLine {
public:
    virtual ~IStatusLine() = default;
    virtual void SetStatusText(const CString& text) = 0;
};
