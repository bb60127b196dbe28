/*
 * A selection dialog for filtering corrections. It cascades region, area and school lists, picks a
 * condition, and exchanges person fields, a row limit and a correction id with selector. Region,
 * area and school each call the next step only when their Take function reports success. The
 * condition writes its code into selector, or 0 when no element is chosen. OnInitDialog fills the
 * lists and runs each chain once, because the combos' activated signal fires only on user action.
 */
#include "CCorrectionSelectDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "CArea.h"
#include "CSchool.h"
#include "Check.h"
#include "DialogItems.h"
#include "SearchLayout.h"
#include "SelectLists.h"

using QorControl::ToQt;
using QorControl::Search::AddEntry;
using QorControl::Search::Reset;
using QorControl::Search::Selected;

CCorrectionSelectDlg::CCorrectionSelectDlg(QWidget* parent) : CAppealDialog(IDD, parent) {
    setWindowTitle(ToQt("Выборка"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // clang-format off
    QorControl::Search::AddRows(this, grid, {
        {"Регион", IdRegion}, {"Район", IdArea}, {"Учреждение", IdSchool},
        {"Состояние", IdCondition},
    }, {
        {"Фамилия", IdSurname}, {"Имя", IdName}, {"Отчество", IdSecondName},
        {"Серия документа", IdDocumentSeries}, {"Номер документа", IdDocumentNumber},
        {"Число строк", IdRowLimit}, {"ID коррекции", IdCorrectionId},
    });
    // clang-format on
    layout->addLayout(grid);
    QorControl::Search::AddOkCancel(this, layout, "Выбрать", "Отменить");
    // The size is given in dialog units and converted for the Qt widgets.
    QorControl::Search::ResizeInDialogUnits(this, 288, 220);

    // Only the operator's choices run a step: the cascade calls the next step itself.
    const struct {
        UINT id;
        // A pointer to a member function, so one connect loop serves all four combos.
        void (CCorrectionSelectDlg::*handler)();
    } handlers[] = {
        {IdRegion, &CCorrectionSelectDlg::OnSelchangeRegion},
        {IdArea, &CCorrectionSelectDlg::OnSelchangeArea},
        {IdSchool, &CCorrectionSelectDlg::OnSelchangeSchool},
        {IdCondition, &CCorrectionSelectDlg::OnSelchangeCondition},
    };
    // Each lambda captures its own handler by value; capturing the loop variable by reference
    // would leave it dangling after the constructor returns.
    for (const auto& h : handlers)
        QObject::connect(Combo(h.id), &QComboBox::activated, this,
                         [this, handler = h.handler] { (this->*handler)(); });
}

CCorrectionSelectDlg::~CCorrectionSelectDlg() = default;

// Valid only for the four combo ids; any other id would be cast to the wrong type.
QComboBox* CCorrectionSelectDlg::Combo(UINT id) const {
    return static_cast<QComboBox*>(GetDlgItem(id));
}

std::vector<AppealFrame::HostObject> CCorrectionSelectDlg::RequiredObjects() const {
    return {{"regionArray", regionArray}};
}

BOOL CCorrectionSelectDlg::OnInitDialog() {
    CAppealDialog::OnInitDialog();

    QorControl::Search::ListRegions(this);
    // Starts the cascade so the area and school lists match the region that ListRegions selected.
    OnSelchangeRegion();

    QComboBox* conditions = Combo(IdCondition);
    Reset(conditions, "Все состояния");
    // The entry matching the selector's stored code becomes current; with no match, the index
    // Reset left stays.
    for (const CEnum::CItem& item : CorrectionConditionTexts()) {
        const int index = AddEntry(conditions, item.name, &item);
        if (item.code == selector.GetConditionCode())
            conditions->setCurrentIndex(index);
    }
    // Writes the shown entry back, so an unmatched stored code is replaced by whatever entry is
    // current.
    OnSelchangeCondition();

    QorControl::Search::LimitPersonEdits(this);
    return TRUE;
}

void CCorrectionSelectDlg::OnSelchangeRegion() {
    if (QorControl::Search::TakeRegion(this))
        OnSelchangeArea();
}

void CCorrectionSelectDlg::OnSelchangeArea() {
    if (QorControl::Search::TakeArea(this))
        OnSelchangeSchool();
}

void CCorrectionSelectDlg::OnSelchangeSchool() {
    QorControl::Search::TakeSchool(this);
}

void CCorrectionSelectDlg::OnSelchangeCondition() {
    // With no current entry, the selector keeps its previous code.
    if (Combo(IdCondition)->currentIndex() < 0)
        return;
    const CEnum::CItem* item = Selected<CEnum::CItem>(Combo(IdCondition));
    // For example, an entry with no element yields null, which clears the condition filter to 0.
    selector.SetConditionCode(item ? item->code : 0);
}

void CCorrectionSelectDlg::DoDataExchange(CDataExchange* pDX) {
    CAppealDialog::DoDataExchange(pDX);
    QorControl::Search::ExchangePerson(pDX, this);
    // This runs in both directions, so the id edit shows the selector's id on load and fills it on
    // save.
    DDX_Text(pDX, IdCorrectionId, selector.GetRefCorrectionID());
    // Checked after the exchange, so the edit holds the text being validated.
    CHECK::CheckGuidEdit(pDX, IdCorrectionId);
}
