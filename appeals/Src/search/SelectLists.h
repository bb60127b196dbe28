#pragma once

// What the selection dialogs share: drop-down lists whose entries carry the element they show as
// item data (an "all" entry at the top carrying none), the region, area and school cascade into
// the dialog's `selector`, and the captioned rows and person fields of the filter. A dialog
// `Dlg` names its controls IdRegion, IdArea, IdSchool, IdSurname, IdName, IdSecondName,
// IdDocumentSeries, IdDocumentNumber and IdRowLimit.
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVariant>
#include <functional>
#include <initializer_list>

#include "CArea.h"
#include "CDataExchange.h"
#include "CDialog.h"
#include "CSchool.h"
#include "CString.h"
#include "Check.h"
#include "DialogItems.h"
#include "RbdRegion.h"

namespace QorControl::Search {

/// Adds an entry whose item data is `element` (null for an "all" entry); its index.
inline int AddEntry(QComboBox* combo, const CString& text, const void* element) {
    combo->addItem(ToQt(text), QVariant::fromValue(reinterpret_cast<quintptr>(element)));
    return combo->count() - 1;
}

/// The element of entry `index`; null for an "all" entry or an index outside the list.
template <class T>
const T* ElementAt(const QComboBox* combo, int index) {
    if (index < 0 || index >= combo->count())
        return nullptr;
    return reinterpret_cast<const T*>(combo->itemData(index).value<quintptr>());
}

/// The element of the selected entry; null for an "all" entry or no selection.
template <class T>
const T* Selected(const QComboBox* combo) {
    return ElementAt<T>(combo, combo->currentIndex());
}

/// Clears the list and adds its "all" entry.
inline void Reset(QComboBox* combo, const char* all) {
    combo->clear();
    AddEntry(combo, all, nullptr);
}

/// Lists `items` (none when null) under the "all" entry, selecting the one whose `codeOf` is
/// `code`; the "all" entry stays selected when none is.
template <class Items, class CodeOf>
void ListAll(QComboBox* combo, const char* all, const Items* items, long code, CodeOf codeOf) {
    Reset(combo, all);
    if (!items)
        return;
    for (const auto& item : *items) {
        const int index = AddEntry(combo, item->ToString(), item.get());
        if (std::invoke(codeOf, *item) == code)
            combo->setCurrentIndex(index);
    }
}

/// A captioned row: the control's id, and the caption's where it is renamed later.
struct Row {
    const char* label;
    UINT id;
    UINT labelId = 0;
};

/// Captioned rows in `grid`: wide drop-down lists, then line edits; the row limit takes digits.
template <class Dlg>
void AddRows(Dlg* dialog, QGridLayout* grid, std::initializer_list<Row> combos,
             std::initializer_list<Row> edits) {
    int line = 0;
    auto add = [&](const Row& row, QWidget* control) {
        auto* caption = new QLabel(ToQt(row.label), dialog);
        if (row.labelId)
            SetDlgCtrlID(caption, row.labelId);
        caption->setBuddy(control);
        SetDlgCtrlID(control, row.id);
        grid->addWidget(caption, line, 0);
        grid->addWidget(control, line++, 1);
    };
    for (const Row& row : combos) {
        auto* combo = new QComboBox(dialog);
        // Wide enough for a school's code and name; longer texts show in the drop-down.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(36);
        add(row, combo);
    }
    for (const Row& row : edits)
        add(row, new QLineEdit(dialog));
    auto* rowLimit = static_cast<QLineEdit*>(dialog->GetDlgItem(Dlg::IdRowLimit));
    rowLimit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), rowLimit));
}

/// The person fields' and the row limit's lengths.
template <class Dlg>
void LimitPersonEdits(const Dlg* dialog) {
    for (UINT id : {Dlg::IdSurname, Dlg::IdName, Dlg::IdSecondName, Dlg::IdDocumentSeries,
                    Dlg::IdDocumentNumber})
        static_cast<QLineEdit*>(dialog->GetDlgItem(id))->setMaxLength(50);
    static_cast<QLineEdit*>(dialog->GetDlgItem(Dlg::IdRowLimit))->setMaxLength(3);
}

/// The dialog's regions, the selector's selected.
template <class Dlg>
void ListRegions(const Dlg* dialog) {
    ListAll(static_cast<QComboBox*>(dialog->GetDlgItem(Dlg::IdRegion)), "Все регионы",
            dialog->regionArray, dialog->selector.GetRegionCode(), &RBD::CRegion::GetRegionCode);
}

/// The selected region into `selector`, its areas into their list; false without a selection.
template <class Dlg>
bool TakeRegion(Dlg* dialog) {
    auto& selector = dialog->selector;
    const auto* regions = static_cast<QComboBox*>(dialog->GetDlgItem(Dlg::IdRegion));
    if (regions->currentIndex() < 0)
        return false;
    const RBD::CRegion* region = Selected<RBD::CRegion>(regions);
    selector.SetRegionCode(region ? region->GetRegionCode() : 0);
    ListAll(static_cast<QComboBox*>(dialog->GetDlgItem(Dlg::IdArea)), "Все районы",
            region ? region->GetAreas().get() : nullptr, selector.GetAreaCode(),
            &RBD::CArea::GetAreaCode);
    return true;
}

/// The selected area into `selector`, its schools into their list; false without a selection.
template <class Dlg>
bool TakeArea(Dlg* dialog) {
    auto& selector = dialog->selector;
    const auto* areas = static_cast<QComboBox*>(dialog->GetDlgItem(Dlg::IdArea));
    if (areas->currentIndex() < 0)
        return false;
    const RBD::CArea* area = Selected<RBD::CArea>(areas);
    selector.SetAreaCode(area ? area->GetAreaCode() : 0);
    ListAll(static_cast<QComboBox*>(dialog->GetDlgItem(Dlg::IdSchool)), "Все учреждения",
            area ? area->GetSchools().get() : nullptr, selector.GetSchoolCode(),
            &RBD::CSchool::GetSchoolCode);
    return true;
}

/// The selected school into `selector`.
template <class Dlg>
void TakeSchool(Dlg* dialog) {
    auto& selector = dialog->selector;
    const auto* schools = static_cast<QComboBox*>(dialog->GetDlgItem(Dlg::IdSchool));
    if (schools->currentIndex() < 0)
        return;
    const RBD::CSchool* school = Selected<RBD::CSchool>(schools);
    selector.SetSchoolCode(school ? school->GetSchoolCode() : 0);
}

/// The names, the document and the row limit between the fields and `selector`.
template <class Dlg>
void ExchangePerson(CDataExchange* pDX, Dlg* dialog) {
    auto& selector = dialog->selector;
    DDX_Text(pDX, Dlg::IdSurname, selector.GetRefSurname());
    CHECK::CheckSurnameEdit(pDX, selector.GetSurname(), 0);
    DDX_Text(pDX, Dlg::IdName, selector.GetRefName());
    CHECK::CheckNameEdit(pDX, selector.GetName(), 0);
    DDX_Text(pDX, Dlg::IdSecondName, selector.GetRefSecondName());
    CHECK::CheckSecondNameEdit(pDX, selector.GetSecondName(), 0);
    DDX_Text(pDX, Dlg::IdDocumentSeries, selector.GetRefDocumentSeries());
    CHECK::CheckDocumentSeriesEdit(pDX, selector.GetDocumentSeries(), 0);
    DDX_Text(pDX, Dlg::IdDocumentNumber, selector.GetRefDocumentNumber());
    CHECK::CheckDocumentNumberEdit(pDX, selector.GetDocumentNumber(), 0);
    int rowLimit = int(selector.GetRowLimit());
    DDX_Text(pDX, Dlg::IdRowLimit, rowLimit);
    selector.SetRowLimit(rowLimit);
}

}  // namespace QorControl::Search
