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
#include "CorrectionLists.h"
#include "DialogItems.h"
#include "SearchLayout.h"

using QorControl::ToQt;
using QorControl::Correction::AddEntry;
using QorControl::Correction::Selected;

namespace {

/// Clears the list and adds its "all" entry.
void Reset(QComboBox* combo, const char* all) {
    combo->clear();
    AddEntry(combo, all, nullptr);
}

}  // namespace

CCorrectionSelectDlg::CCorrectionSelectDlg(QWidget* parent) : CAppealDialog(IDD, parent) {
    setWindowTitle(ToQt("Выборка"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int line = 0;
    auto add = [&](const char* label, QWidget* control, UINT id) {
        auto* caption = new QLabel(ToQt(label), this);
        caption->setBuddy(control);
        QorControl::SetDlgCtrlID(control, id);
        grid->addWidget(caption, line, 0);
        grid->addWidget(control, line++, 1);
    };
    // clang-format off
    const struct { const char* label; UINT id; } combos[] = {
        {"Регион", IdRegion}, {"Район", IdArea}, {"Учреждение", IdSchool},
        {"Состояние", IdCondition},
    };
    const struct { const char* label; UINT id; } edits[] = {
        {"Фамилия", IdSurname}, {"Имя", IdName}, {"Отчество", IdSecondName},
        {"Серия документа", IdDocumentSeries}, {"Номер документа", IdDocumentNumber},
        {"Число строк", IdRowLimit}, {"ID коррекции", IdCorrectionId},
    };
    // clang-format on
    for (const auto& c : combos) {
        auto* combo = new QComboBox(this);
        // Wide enough for a school's code and name; longer texts show in the drop-down.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(36);
        add(c.label, combo, c.id);
    }
    for (const auto& e : edits)
        add(e.label, new QLineEdit(this), e.id);
    auto* rowLimit = static_cast<QLineEdit*>(GetDlgItem(IdRowLimit));
    rowLimit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), rowLimit));
    layout->addLayout(grid);
    QorControl::Search::AddOkCancel(this, layout, "Выбрать", "Отменить");
    QorControl::Search::ResizeInDialogUnits(this, 288, 220);

    // Only the operator's choices run a step: the cascade calls the next step itself.
    const struct {
        UINT id;
        void (CCorrectionSelectDlg::*handler)();
    } handlers[] = {
        {IdRegion, &CCorrectionSelectDlg::OnSelchangeRegion},
        {IdArea, &CCorrectionSelectDlg::OnSelchangeArea},
        {IdSchool, &CCorrectionSelectDlg::OnSelchangeSchool},
        {IdCondition, &CCorrectionSelectDlg::OnSelchangeCondition},
    };
    for (const auto& h : handlers)
        QObject::connect(Combo(h.id), &QComboBox::activated, this,
                         [this, handler = h.handler] { (this->*handler)(); });
}

CCorrectionSelectDlg::~CCorrectionSelectDlg() = default;

QComboBox* CCorrectionSelectDlg::Combo(UINT id) const {
    return static_cast<QComboBox*>(GetDlgItem(id));
}

std::vector<AppealFrame::HostObject> CCorrectionSelectDlg::RequiredObjects() const {
    return {{"regionArray", regionArray}};
}

BOOL CCorrectionSelectDlg::OnInitDialog() {
    CAppealDialog::OnInitDialog();

    QComboBox* regions = Combo(IdRegion);
    Reset(regions, "Все регионы");
    for (const auto& region : *regionArray) {
        const int index = AddEntry(regions, region->ToString(), region.get());
        if (region->GetRegionCode() == selector.GetRegionCode())
            regions->setCurrentIndex(index);
    }
    OnSelchangeRegion();

    QComboBox* conditions = Combo(IdCondition);
    Reset(conditions, "Все состояния");
    for (const CEnum::CItem& item : CorrectionConditionTexts()) {
        const int index = AddEntry(conditions, item.name, &item);
        if (item.code == selector.GetConditionCode())
            conditions->setCurrentIndex(index);
    }
    OnSelchangeCondition();

    for (UINT id : {IdSurname, IdName, IdSecondName, IdDocumentSeries, IdDocumentNumber})
        static_cast<QLineEdit*>(GetDlgItem(id))->setMaxLength(50);
    static_cast<QLineEdit*>(GetDlgItem(IdRowLimit))->setMaxLength(3);
    return TRUE;
}

void CCorrectionSelectDlg::OnSelchangeRegion() {
    if (Combo(IdRegion)->currentIndex() < 0)
        return;
    const RBD::CRegion* region = Selected<RBD::CRegion>(Combo(IdRegion));
    selector.SetRegionCode(region ? region->GetRegionCode() : 0);
    QComboBox* areas = Combo(IdArea);
    Reset(areas, "Все районы");
    if (region && region->GetAreas()) {
        for (const auto& area : *region->GetAreas()) {
            const int index = AddEntry(areas, area->ToString(), area.get());
            if (area->GetAreaCode() == selector.GetAreaCode())
                areas->setCurrentIndex(index);
        }
    }
    OnSelchangeArea();
}

void CCorrectionSelectDlg::OnSelchangeArea() {
    if (Combo(IdArea)->currentIndex() < 0)
        return;
    const RBD::CArea* area = Selected<RBD::CArea>(Combo(IdArea));
    selector.SetAreaCode(area ? area->GetAreaCode() : 0);
    QComboBox* schools = Combo(IdSchool);
    Reset(schools, "Все учреждения");
    if (area && area->GetSchools()) {
        for (const auto& school : *area->GetSchools()) {
            const int index = AddEntry(schools, school->ToString(), school.get());
            if (school->GetSchoolCode() == selector.GetSchoolCode())
                schools->setCurrentIndex(index);
        }
    }
    OnSelchangeSchool();
}

void CCorrectionSelectDlg::OnSelchangeSchool() {
    if (Combo(IdSchool)->currentIndex() < 0)
        return;
    const RBD::CSchool* school = Selected<RBD::CSchool>(Combo(IdSchool));
    selector.SetSchoolCode(school ? school->GetSchoolCode() : 0);
}

void CCorrectionSelectDlg::OnSelchangeCondition() {
    if (Combo(IdCondition)->currentIndex() < 0)
        return;
    const CEnum::CItem* item = Selected<CEnum::CItem>(Combo(IdCondition));
    selector.SetConditionCode(item ? item->code : 0);
}

void CCorrectionSelectDlg::DoDataExchange(CDataExchange* pDX) {
    CAppealDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IdSurname, selector.GetRefSurname());
    CHECK::CheckSurnameEdit(pDX, selector.GetSurname(), 0);
    DDX_Text(pDX, IdName, selector.GetRefName());
    CHECK::CheckNameEdit(pDX, selector.GetName(), 0);
    DDX_Text(pDX, IdSecondName, selector.GetRefSecondName());
    CHECK::CheckSecondNameEdit(pDX, selector.GetSecondName(), 0);
    DDX_Text(pDX, IdDocumentSeries, selector.GetRefDocumentSeries());
    CHECK::CheckDocumentSeriesEdit(pDX, selector.GetDocumentSeries(), 0);
    DDX_Text(pDX, IdDocumentNumber, selector.GetRefDocumentNumber());
    CHECK::CheckDocumentNumberEdit(pDX, selector.GetDocumentNumber(), 0);
    int rowLimit = int(selector.GetRowLimit());
    DDX_Text(pDX, IdRowLimit, rowLimit);
    selector.SetRowLimit(rowLimit);
    DDX_Text(pDX, IdCorrectionId, selector.GetRefCorrectionID());
    CHECK::CheckGuidEdit(pDX, IdCorrectionId);
}
