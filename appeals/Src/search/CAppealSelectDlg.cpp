#include "CAppealSelectDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "AppealUtils.h"
#include "CAppeal.h"
#include "CArea.h"
#include "CExam.h"
#include "CExamArray.h"
#include "CSchool.h"
#include "CSubject.h"
#include "CSubjectArray.h"
#include "CTestType.h"
#include "CTestTypeArray.h"
#include "Check.h"
#include "DialogItems.h"
#include "SearchLayout.h"

using QorControl::ToQt;

namespace {

/// Adds an entry whose item data is `element` (null for an "all" entry); its index.
int AddEntry(QComboBox* combo, const CString& text, const void* element) {
    combo->addItem(ToQt(text), QVariant::fromValue(reinterpret_cast<quintptr>(element)));
    return combo->count() - 1;
}

/// The element of the selected entry; null for an "all" entry or no selection.
template <class T>
const T* Selected(const QComboBox* combo) {
    return reinterpret_cast<const T*>(combo->currentData().value<quintptr>());
}

/// Clears the list and adds its "all" entry.
void Reset(QComboBox* combo, const char* all) {
    combo->clear();
    AddEntry(combo, all, nullptr);
}

bool IsReviewSubject(long code) {
    return code == 20 || code == 21;
}

/// Whether a subject of this code belongs in the list of the window type.
bool SubjectListed(long windowType, long code) {
    if (windowType == 1 || windowType == 2)
        return !IsReviewSubject(code);
    if (windowType == 3)
        return IsReviewSubject(code);
    return true;
}

/// Whether an exam of this test type belongs in the list of the window type. Reviews are made of
/// compositions (test type 3) and of final interviews (9), so both list their dates. Without its
/// test type (a scheme whose links do not reach it) an exam passes only where no type is
/// filtered.
bool ExamListed(long windowType, const SCHEME::CTestType* testType) {
    if (windowType < 1 || windowType > 3)
        return true;
    if (!testType)
        return false;
    const long code = testType->GetTestTypeCode();
    return windowType == 3 ? code == 3 || code == 9 : code != 3;
}

}  // namespace

CAppealSelectDlg::CAppealSelectDlg(QWidget* parent) : CAppealDialog(IDD, parent) {
    setWindowTitle(ToQt("Выборка"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int line = 0;
    auto add = [&](const char* label, QWidget* control, UINT id, UINT labelId = 0) {
        auto* caption = new QLabel(ToQt(label), this);
        if (labelId)
            QorControl::SetDlgCtrlID(caption, labelId);
        caption->setBuddy(control);
        QorControl::SetDlgCtrlID(control, id);
        grid->addWidget(caption, line, 0);
        grid->addWidget(control, line++, 1);
    };
    // clang-format off
    const struct { const char* label; UINT id; } combos[] = {
        {"Регион", IdRegion}, {"Район", IdArea}, {"Учреждение", IdSchool},
        {"Предмет", IdSubject}, {"Дата экзамена", IdExamDate}, {"Состояние", IdCondition},
        {"Критерий", IdCriterion},
    };
    const struct { const char* label; UINT id; } edits[] = {
        {"Фамилия", IdSurname}, {"Имя", IdName}, {"Отчество", IdSecondName},
        {"Серия документа", IdDocumentSeries}, {"Номер документа", IdDocumentNumber},
        {"Число строк", IdRowLimit},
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
    add("label", new QLineEdit(this), IdAppealId, IdAppealIdLabel);
    auto* rowLimit = static_cast<QLineEdit*>(GetDlgItem(IdRowLimit));
    rowLimit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), rowLimit));
    layout->addLayout(grid);
    QorControl::Search::AddOkCancel(this, layout, "Выбрать", "Отменить");

    // The lists write into the filter only when the operator changes them.
    const struct {
        UINT id;
        void (CAppealSelectDlg::*handler)();
    } handlers[] = {
        {IdRegion, &CAppealSelectDlg::OnSelchangeRegion},
        {IdArea, &CAppealSelectDlg::OnSelchangeArea},
        {IdSchool, &CAppealSelectDlg::OnSelchangeSchool},
        {IdSubject, &CAppealSelectDlg::OnSelchangeSubject},
        {IdExamDate, &CAppealSelectDlg::OnSelchangeExamDate},
        {IdCondition, &CAppealSelectDlg::OnSelchangeCondition},
        {IdCriterion, &CAppealSelectDlg::OnSelchangeCriterion},
    };
    for (const auto& h : handlers)
        QObject::connect(Combo(h.id), &QComboBox::activated, this,
                         [this, handler = h.handler] { (this->*handler)(); });
}

CAppealSelectDlg::~CAppealSelectDlg() = default;

QComboBox* CAppealSelectDlg::Combo(UINT id) const {
    return static_cast<QComboBox*>(GetDlgItem(id));
}

std::vector<AppealFrame::HostObject> CAppealSelectDlg::RequiredObjects() const {
    return {{"scheme", scheme}, {"regionArray", regionArray}};
}

BOOL CAppealSelectDlg::OnInitDialog() {
    CAppealDialog::OnInitDialog();

    QComboBox* regions = Combo(IdRegion);
    Reset(regions, "Все регионы");
    for (const auto& region : *regionArray) {
        const int index = AddEntry(regions, region->ToString(), region.get());
        if (region->GetRegionCode() == selector.GetRegionCode())
            regions->setCurrentIndex(index);
    }
    OnSelchangeRegion();

    QComboBox* subjects = Combo(IdSubject);
    Reset(subjects, "Все предметы");
    for (const auto& testType : *scheme->GetTestTypes()) {
        for (const auto& subject : *testType->GetSubjects()) {
            if (!SubjectListed(windowType, subject->GetSubjectCode()))
                continue;
            const int index = AddEntry(subjects, subject->ToString(), subject.get());
            if (subject->GetSubjectCode() == selector.GetSubjectCode())
                subjects->setCurrentIndex(index);
        }
    }
    OnSelchangeSubject();

    QComboBox* conditions = Combo(IdCondition);
    Reset(conditions, "Все состояния");
    const long mask = selector.GetAppealTypeMask();
    const CEnum* table = nullptr;
    bool composition = false;
    if (AppealUtils::IsAppeal(mask, 1) || AppealUtils::IsComposition(mask, 1)) {
        table = &AppealConditionTexts();
        composition = windowType == 3;
    } else if (AppealUtils::IsRecheck(mask, 1)) {
        table = &RecheckingConditionTexts();
    }
    if (table) {
        for (const CEnum::CItem& item : *table) {
            // A preliminary appeal is never listed by condition.
            if (table == &AppealConditionTexts() && item.code == 0)
                continue;
            CString text = item.name;
            if (composition)
                AppealUtils::AppealToComposition(&text);
            const int index = AddEntry(conditions, text, &item);
            if (item.code == selector.GetConditionCode())
                conditions->setCurrentIndex(index);
        }
    }
    OnSelchangeCondition();

    QComboBox* criteria = Combo(IdCriterion);
    Reset(criteria, "Все критерии");
    for (const auto& criterion :
         AppealSelectorNS::Criterions(windowType == 3 ? "Selector.cmp" : "Selector.apd")) {
        const int index = AddEntry(criteria, criterion->GetName(), criterion.get());
        if (criterion->GetCode() == selector.GetCriterionCode())
            criteria->setCurrentIndex(index);
    }
    OnSelchangeCriterion();

    for (UINT id : {IdSurname, IdName, IdSecondName, IdDocumentSeries, IdDocumentNumber})
        static_cast<QLineEdit*>(GetDlgItem(id))->setMaxLength(50);
    static_cast<QLineEdit*>(GetDlgItem(IdRowLimit))->setMaxLength(3);

    const char* caption = windowType == 1   ? "ID апелляции"
                          : windowType == 2 ? "ID перепроверки"
                          : windowType == 3 ? "ID пересмотра"
                                            : "";
    QorControl::SetWindowText(GetDlgItem(IdAppealIdLabel), caption);
    return TRUE;
}

void CAppealSelectDlg::OnSelchangeRegion() {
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

void CAppealSelectDlg::OnSelchangeArea() {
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

void CAppealSelectDlg::OnSelchangeSchool() {
    if (Combo(IdSchool)->currentIndex() < 0)
        return;
    const RBD::CSchool* school = Selected<RBD::CSchool>(Combo(IdSchool));
    selector.SetSchoolCode(school ? school->GetSchoolCode() : 0);
}

void CAppealSelectDlg::OnSelchangeSubject() {
    if (Combo(IdSubject)->currentIndex() < 0)
        return;
    const SCHEME::CSubject* subject = Selected<SCHEME::CSubject>(Combo(IdSubject));
    selector.SetSubjectCode(subject ? subject->GetSubjectCode() : 0);
    QComboBox* dates = Combo(IdExamDate);
    Reset(dates, "Все даты проведения экзаменов");
    int chosen = 0;
    for (const auto& exam : *scheme->GetExams()) {
        if (subject && exam->GetSubjectFK() != subject->GetSubjectID())
            continue;
        if (!ExamListed(windowType, exam->GetTestType()))
            continue;
        CString text;
        text.Format("Экзамен от %s", exam->GetExamDate().GetString());
        // One entry a date: an exam on a date already listed adds nothing.
        const QString shown = ToQt(text);
        bool listed = false;
        for (int i = 0; i < dates->count() && !listed; ++i)
            listed = dates->itemText(i).startsWith(shown, Qt::CaseInsensitive);
        if (listed)
            continue;
        const int index = AddEntry(dates, text, exam.get());
        if (exam->GetExamDate() == selector.GetExamDate())
            chosen = index;
    }
    dates->setCurrentIndex(chosen);
    OnSelchangeExamDate();
}

void CAppealSelectDlg::OnSelchangeExamDate() {
    if (Combo(IdExamDate)->currentIndex() < 0)
        return;
    const SCHEME::CExam* exam = Selected<SCHEME::CExam>(Combo(IdExamDate));
    selector.SetExamDate(exam ? exam->GetExamDate() : CString());
}

void CAppealSelectDlg::OnSelchangeCondition() {
    if (Combo(IdCondition)->currentIndex() < 0)
        return;
    const CEnum::CItem* item = Selected<CEnum::CItem>(Combo(IdCondition));
    selector.SetConditionCode(item ? item->code : 0);
}

void CAppealSelectDlg::OnSelchangeCriterion() {
    if (Combo(IdCriterion)->currentIndex() < 0)
        return;
    const CCriterion* criterion = Selected<CCriterion>(Combo(IdCriterion));
    selector.SetCriterionCode(criterion ? criterion->GetCode() : 0);
}

void CAppealSelectDlg::DoDataExchange(CDataExchange* pDX) {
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
    DDX_Text(pDX, IdAppealId, selector.GetRefAppealID());
    CHECK::CheckGuidEdit(pDX, IdAppealId);
}
