/*
 * Shows the final-interview protocol of an appeal as read-only controls: five task groups holding
 * criteria 1 to 13, a task-points field for each group, the total, the pass or fail result and the
 * removed or not-completed marks. The constructor lays the controls out from kProtocolCriteria and
 * kTasks and records them in criterionControls and taskPointFields in table order. UpdatePage then
 * fills them from the appeal's tasks, keyed by task type and number, reading either the stored
 * answers or each task's new value as showStoredAnswers chooses. Some controls are also registered
 * under dialog IDs, so GetDlgItem finds them.
 */
#include "CAppealFinalInterviewTaskPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "CAnswersData.h"
#include "CAppeal.h"
#include "CAppealTask.h"
#include "CComplect.h"
#include "CHumanTest.h"
#include "CSheet_R.h"
#include "DialogItems.h"
#include "PageLayout.h"

using QorControl::ToQt;

namespace {

/// The protocol's criteria 1 to 13: the group they sit in, their label and controls.
struct CriterionLayout {
    // Index into kTasks, from 0 to 4: the group box whose grid holds this criterion.
    int group;
    const char* label;
    // Passed and failed IDs are used only when points is 0. A nonzero points ID gives the
    // criterion a single score field instead of two check boxes.
    UINT passed;
    UINT failed;
    UINT points;
};

// clang-format off
const CriterionLayout kProtocolCriteria[] = {
    {0, "Ч1", 1095, 1129, 0},
    {0, "Ч2", 1131, 1130, 0},
    {0, "Ч3", 1154, 1155, 0},
    {1, "П1", 0,    0,    1231},
    {1, "П2", 1096, 1098, 0},
    {1, "П3", 1103, 1101, 0},
    {2, "M1", 0,    0,    1230},
    {2, "M2", 1113, 1140, 0},
    {3, "Д1", 0,    0,    1232},
    {4, "Р1", 0,    0,    1234},
    {4, "Р2", 0,    0,    1235},
    {4, "Р3", 0,    0,    1236},
    {4, "Р4", 1212, 1211, 0},
};
// clang-format on

const UINT kTaskPoints[] = {1153, 1217, 1221, 1223, 1225};
// Kept in the same order as kTaskPoints, so task number n in UpdatePage lands in the group and
// field at index n-1.
const char* const kTasks[] = {"Задание 1. Чтение вслух", "Задание 2. Перессказ текста",
                              "Задание 3. Монолог", "Задание 4. Диалог", "Критерии речи Р2"};

// Registers the edit under a dialog control ID so GetDlgItem and SetWindowText can reach it. It is
// read-only because the page only displays values.
QLineEdit* PointEdit(QWidget* parent, UINT id) {
    auto* edit = new QLineEdit(parent);
    QorControl::SetDlgCtrlID(edit, id);
    edit->setReadOnly(true);
    edit->setMaximumWidth(32);
    return edit;
}

// Disabled, so the user sees the stored state but cannot toggle it.
QCheckBox* Box(QWidget* parent, UINT id, const char* text = "") {
    auto* box = new QCheckBox(ToQt(text), parent);
    QorControl::SetDlgCtrlID(box, id);
    box->setEnabled(false);
    return box;
}

/// A sheet's reserve that holds a mark: present, and neither empty nor "0".
bool Marked(const CString& reserve) {
    // For example, "" and "0" count as no mark, while "1" or "2" count as marked.
    return !reserve.IsEmpty() && reserve != "0";
}

}  // namespace

CAppealFinalInterviewTaskPage::CAppealFinalInterviewTaskPage(SCHEME::CScheme* scheme,
                                                             RBD::CRegionArray* regionArray,
                                                             CConnectionDB* connection,
                                                             int showStoredAnswers, QWidget* parent)
    : CAppealDataPage(scheme, regionArray, connection, showStoredAnswers, parent),
      showStoredAnswers(showStoredAnswers) {
    // Row 0 of this grid holds the five task groups side by side, and row 1 holds the total,
    // result and mark boxes under the first three of them.
    auto* layout = new QGridLayout(this);
    std::vector<QGridLayout*> groups;
    for (int task = 0; task < 5; ++task) {
        auto* group = new QGroupBox(ToQt(kTasks[task]), this);
        groups.push_back(new QGridLayout(group));
        layout->addWidget(group, 0, task);
    }
    // The next free column in each group. For example, group 4 receives Р1 to Р4 in columns 0 to
    // 3, and group 3 receives only Д1 in column 0.
    std::vector<int> columns(5, 0);
    for (const CriterionLayout& criterion : kProtocolCriteria) {
        QGridLayout* grid = groups[static_cast<size_t>(criterion.group)];
        QWidget* owner = grid->parentWidget();
        const int column = columns[static_cast<size_t>(criterion.group)]++;
        // Row 0 of a group holds the labels, row 1 holds the points field or the passed box, and
        // row 2 holds the failed box.
        grid->addWidget(new QLabel(ToQt(criterion.label), owner), 0, column, Qt::AlignCenter);
        Criterion controls;
        if (criterion.points) {
            controls.points = PointEdit(owner, criterion.points);
            grid->addWidget(controls.points, 1, column);
        } else {
            controls.passed = Box(owner, criterion.passed);
            controls.failed = Box(owner, criterion.failed);
            grid->addWidget(controls.passed, 1, column);
            grid->addWidget(controls.failed, 2, column);
        }
        // Pushed in table order, so criterion number n (1 to 13) sits at index n-1, and UpdatePage
        // depends on that order.
        criterionControls.push_back(controls);
    }
    for (int task = 0; task < 5; ++task) {
        QGridLayout* grid = groups[static_cast<size_t>(task)];
        QLineEdit* points = PointEdit(grid->parentWidget(), kTaskPoints[task]);
        // Row 3 lies below both check-box rows. A column span of -1 stretches the field across
        // every column the group uses.
        grid->addWidget(points, 3, 0, 1, -1);
        taskPointFields.push_back(points);
    }
    // Controls of the template the page never fills.
    for (UINT id : {1210u, 1220u, 1233u}) {
        QLineEdit* hidden = PointEdit(this, id);
        hidden->hide();
    }
    auto* total = new QGroupBox(ToQt("Итого"), this);
    (new QVBoxLayout(total))->addWidget(PointEdit(total, IdTotal));
    layout->addWidget(total, 1, 0);
    auto* result = new QGroupBox(ToQt("Результат проверки"), this);
    auto* resultLayout = new QVBoxLayout(result);
    resultLayout->addWidget(Box(result, IdPassed, "Зачёт"));
    resultLayout->addWidget(Box(result, IdFailed, "Незачёт"));
    layout->addWidget(result, 1, 1);
    auto* marks = new QGroupBox(this);
    auto* marksLayout = new QVBoxLayout(marks);
    marksLayout->addWidget(Box(marks, IdNotCompleted, "Не завершил"));
    marksLayout->addWidget(Box(marks, IdRemoved, "Удалён"));
    layout->addWidget(marks, 1, 2);
    // Sizes the page in dialog units rather than pixels.
    QorControl::Search::ResizeInDialogUnits(this, 354, 97);
}

CAppealFinalInterviewTaskPage::~CAppealFinalInterviewTaskPage() = default;

// The page is always offered, whatever the appeal's type.
int CAppealFinalInterviewTaskPage::PageActive() {
    return 1;
}

CString CAppealFinalInterviewTaskPage::PageName() {
    return "Измененные критерии";
}

// Gives an empty string when there are no answers or the type lies outside 0 to 3. Otherwise it
// looks up the answer with this number in the part for that type, and a missing part or answer
// also yields empty.
CString CAppealFinalInterviewTaskPage::UpdateValueAnswer(const CAnswersData* answers, long number,
                                                         long taskType) {
    if (!answers || taskType < 0 || taskType > 3)
        return CString();
    _smart_ptr_t<CAnswerArray> part = answers->GetAnswers(taskType);
    _smart_ptr_t<CAnswer> answer = part ? part->GetByNumber(number) : _smart_ptr_t<CAnswer>();
    return answer ? answer->GetAnswerValue() : CString();
}

void CAppealFinalInterviewTaskPage::UpdatePage(const CAppeal* appeal) {
    CAppealDataPage::UpdatePage(appeal);
    if (!appeal)
        return;
    _smart_ptr_t<CHumanTest> humanTest = appeal->GetHumanTest();
    _smart_ptr_t<CComplect> complect =
        humanTest ? humanTest->GetComplect() : _smart_ptr_t<CComplect>();
    _smart_ptr_t<CSheet_R> sheet = complect ? complect->GetSheet_R() : _smart_ptr_t<CSheet_R>();
    if (sheet) {
        // The removed mark wins: the not-completed box is checked only when reserve 5 holds no
        // mark. Both calls only check boxes and never clear them.
        if (Marked(sheet->GetReserve(5)))
            static_cast<QCheckBox*>(GetDlgItem(IdRemoved))->setChecked(true);
        else if (Marked(sheet->GetReserve(6)))
            static_cast<QCheckBox*>(GetDlgItem(IdNotCompleted))->setChecked(true);
    }
    // The sheet marks are already set at this point, so an appeal without tasks still shows them.
    _smart_ptr_t<CAppealTaskData> tasks = appeal->GetTasks();
    if (!tasks)
        return;
    _smart_ptr_t<CAnswersData> answers =
        humanTest ? humanTest->GetAnswers() : _smart_ptr_t<CAnswersData>();
    auto* passed = static_cast<QCheckBox*>(GetDlgItem(IdPassed));
    auto* failed = static_cast<QCheckBox*>(GetDlgItem(IdFailed));
    for (const _smart_ptr_t<CAppealTask>& task : *tasks) {
        if (!task)
            continue;
        const long type = task->GetTaskTypeCode(), number = task->GetTaskNumber();
        // With showStoredAnswers the value comes from the test's stored answers for the same type
        // and number. Otherwise it is the new value the appeal assigns.
        const CString value = showStoredAnswers ? UpdateValueAnswer(answers.get(), number, type)
                                                : task->GetNewValue();
        // Type 0 is the overall result, 1 the total, 2 a task's points by task number, and 3 a
        // criterion by its protocol number. Any other type is ignored.
        switch (type) {
            case 0:
                // Only "1" passes. Any other value, including an empty one, checks the failed box.
                passed->setChecked(value == "1");
                failed->setChecked(value != "1");
                break;
            case 1:
                QorControl::SetWindowText(GetDlgItem(IdTotal), value);
                break;
            case 2:
                // Numbers outside 1 to 5 are dropped. For example, number 3 writes the field of
                // the "Монолог" group.
                if (number >= 1 && number <= static_cast<long>(taskPointFields.size()))
                    QorControl::SetWindowText(taskPointFields[static_cast<size_t>(number - 1)],
                                              value);
                break;
            case 3:
                // For example, number 4 is П1, which has a points ID, so the value goes into its
                // edit. Number 2 is Ч2, whose boxes are set from the value.
                if (number >= 1 && number <= static_cast<long>(criterionControls.size())) {
                    const Criterion& criterion = criterionControls[static_cast<size_t>(number - 1)];
                    if (criterion.points) {
                        QorControl::SetWindowText(criterion.points, value);
                    } else {
                        // Here only "0" fails, so an empty value checks the passed box.
                        criterion.passed->setChecked(value != "0");
                        criterion.failed->setChecked(value == "0");
                    }
                }
                break;
            default:
                break;
        }
    }
}
