/*
 * Builds a filter dialog that fills `selector` from drop-down lists and line edits. The
 * constructor lays out the rows and ties each list's activated signal to its OnSelchange handler.
 * OnInitDialog fills the lists from `scheme` and `regionArray`, preselecting the entries whose
 * codes the selector already holds. It then calls each handler once, so the selector and the
 * dependent lists agree from the start. The handlers cascade from region to area to school, and
 * from subject to exam dates. `windowType` decides which subjects, exams, condition texts,
 * criteria and ID caption appear.
 */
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
#include "SelectLists.h"

using QorControl::ToQt;
using QorControl::Search::AddEntry;
using QorControl::Search::Reset;
using QorControl::Search::Selected;

namespace {

// Codes 20 and 21 are the only ones this accepts.
bool IsReviewSubject(long code) {
    return code == 20 || code == 21;
}

/// Whether a subject of this code belongs in the list of the window type.
bool SubjectListed(long windowType, long code) {
    // For example, code 20 is left out in window types 1 and 2 and is the only kind kept in type
    // 3. Any other window type lists every subject.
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
    // Type 3 keeps test types 3 and 9. Types 1 and 2 keep every test type except 3, so an exam of
    // test type 9 is listed in all three.
    return windowType == 3 ? code == 3 || code == 9 : code != 3;
}

}  // namespace

// AddRows looks up IdRowLimit after creating the controls, so the row limit edit must stay among
// the edit rows.
CAppealSelectDlg::CAppealSelectDlg(QWidget* parent) : CAppealDialog(IDD, parent) {
    setWindowTitle(ToQt("Выборка"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // clang-format off
    QorControl::Search::AddRows(this, grid, {
        {"Регион", IdRegion}, {"Район", IdArea}, {"Учреждение", IdSchool},
        {"Предмет", IdSubject}, {"Дата экзамена", IdExamDate}, {"Состояние", IdCondition},
        {"Критерий", IdCriterion},
    }, {
        {"Фамилия", IdSurname}, {"Имя", IdName}, {"Отчество", IdSecondName},
        {"Серия документа", IdDocumentSeries}, {"Номер документа", IdDocumentNumber},
        {"Число строк", IdRowLimit}, {"label", IdAppealId, IdAppealIdLabel},
    });
    // clang-format on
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
    // activated is emitted only on user interaction, not when code calls setCurrentIndex, which is
    // why OnInitDialog and the cascade call the handlers directly.
    for (const auto& h : handlers)
        QObject::connect(Combo(h.id), &QComboBox::activated, this,
                         [this, handler = h.handler] { (this->*handler)(); });
}

CAppealSelectDlg::~CAppealSelectDlg() = default;

// The cast holds only for ids that AddRows created as combo boxes.
QComboBox* CAppealSelectDlg::Combo(UINT id) const {
    return static_cast<QComboBox*>(GetDlgItem(id));
}

// OnInitDialog and the handlers dereference `scheme` and `regionArray`.
std::vector<AppealFrame::HostObject> CAppealSelectDlg::RequiredObjects() const {
    return {{"scheme", scheme}, {"regionArray", regionArray}};
}

BOOL CAppealSelectDlg::OnInitDialog() {
    CAppealDialog::OnInitDialog();

    QorControl::Search::ListRegions(this);
    // If the selector's region code matches no listed region, the "all" entry stays selected.
    // TakeRegion then stores region code 0 and leaves the area list with only its "all" entry.
    OnSelchangeRegion();

    QComboBox* subjects = Combo(IdSubject);
    Reset(subjects, "Все предметы");
    // When two test types hold a subject with the selector's code, both are listed and the later
    // one ends up selected.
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
    // Appeal and composition masks list the appeal conditions, a recheck mask lists the rechecking
    // conditions, and any other mask leaves only the "all" entry.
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
            // The entry's data is the address of the table item, which OnSelchangeCondition reads
            // back for its code.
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

    QorControl::Search::LimitPersonEdits(this);

    // Window types outside 1 to 3 get an empty caption.
    const char* caption = windowType == 1   ? "ID апелляции"
                          : windowType == 2 ? "ID перепроверки"
                          : windowType == 3 ? "ID пересмотра"
                                            : "";
    QorControl::SetWindowText(GetDlgItem(IdAppealIdLabel), caption);
    return TRUE;
}

void CAppealSelectDlg::OnSelchangeRegion() {
    // Without a selected region, the area and school lists keep their contents.
    if (QorControl::Search::TakeRegion(this))
        OnSelchangeArea();
}

void CAppealSelectDlg::OnSelchangeArea() {
    if (QorControl::Search::TakeArea(this))
        OnSelchangeSchool();
}

void CAppealSelectDlg::OnSelchangeSchool() {
    QorControl::Search::TakeSchool(this);
}

void CAppealSelectDlg::OnSelchangeSubject() {
    // Reset always leaves the "all" entry, so an index below zero means the list was emptied. The
    // selector is then left as it was.
    if (Combo(IdSubject)->currentIndex() < 0)
        return;
    const SCHEME::CSubject* subject = Selected<SCHEME::CSubject>(Combo(IdSubject));
    selector.SetSubjectCode(subject ? subject->GetSubjectCode() : 0);
    QComboBox* dates = Combo(IdExamDate);
    Reset(dates, "Все даты проведения экзаменов");
    // Index 0 is the "all" entry. It stays selected when no listed exam has the selector's date.
    int chosen = 0;
    for (const auto& exam : *scheme->GetExams()) {
        // With "all" chosen, the subject is null and exams of every subject pass.
        if (subject && exam->GetSubjectFK() != subject->GetSubjectID())
            continue;
        if (!ExamListed(windowType, exam->GetTestType()))
            continue;
        CString text;
        text.Format("Экзамен от %s", exam->GetExamDate().GetString());
        // One entry a date: an exam on a date already listed adds nothing.
        const QString shown = ToQt(text);
        bool listed = false;
        // Every listed date text starts with the same prefix followed by the date, so a second
        // exam on an already listed date matches here and is skipped. The first exam on that date
        // is therefore the one that can become `chosen`.
        for (int i = 0; i < dates->count() && !listed; ++i)
            listed = dates->itemText(i).startsWith(shown, Qt::CaseInsensitive);
        if (listed)
            continue;
        const int index = AddEntry(dates, text, exam.get());
        if (exam->GetExamDate() == selector.GetExamDate())
            chosen = index;
    }
    // The selection is set in code, which emits no activated signal, so the exam date handler is
    // called directly.
    dates->setCurrentIndex(chosen);
    OnSelchangeExamDate();
}

void CAppealSelectDlg::OnSelchangeExamDate() {
    if (Combo(IdExamDate)->currentIndex() < 0)
        return;
    const SCHEME::CExam* exam = Selected<SCHEME::CExam>(Combo(IdExamDate));
    // The "all" entry stores an empty date.
    selector.SetExamDate(exam ? exam->GetExamDate() : CString());
}

void CAppealSelectDlg::OnSelchangeCondition() {
    if (Combo(IdCondition)->currentIndex() < 0)
        return;
    const CEnum::CItem* item = Selected<CEnum::CItem>(Combo(IdCondition));
    // The "all" entry stores code 0.
    selector.SetConditionCode(item ? item->code : 0);
}

void CAppealSelectDlg::OnSelchangeCriterion() {
    if (Combo(IdCriterion)->currentIndex() < 0)
        return;
    const CCriterion* criterion = Selected<CCriterion>(Combo(IdCriterion));
    // The "all" entry stores code 0.
    selector.SetCriterionCode(criterion ? criterion->GetCode() : 0);
}

void CAppealSelectDlg::DoDataExchange(CDataExchange* pDX) {
    CAppealDialog::DoDataExchange(pDX);
    QorControl::Search::ExchangePerson(pDX, this);
    // The appeal ID edit exchanges with the selector's appeal ID and is then checked with
    // CheckGuidEdit.
    DDX_Text(pDX, IdAppealId, selector.GetRefAppealID());
    CHECK::CheckGuidEdit(pDX, IdAppealId);
}
