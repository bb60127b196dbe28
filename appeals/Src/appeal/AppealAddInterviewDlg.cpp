/*
 * Dialog for entering the reviewed marks of an appeal's oral interview. The criteria table drives
 * the layout, the loading and the saving: kind 0 rows are mark combos, each placed under its task,
 * and kind 1 rows are the five task sum fields. OnInitDialog finds the pass threshold, reads the
 * participant and the stored task values, locks the criteria when the R sheet is flagged, and
 * embeds a page that shows the stored state. At run time, choosing in a combo recomputes its
 * task's sum, and typing in a sum marks that task not done ("x"). When more than one task is not
 * done, task 5 is locked, and FinalCriteria keeps the total and the pass flag current. OnOK
 * compares every field with the appeal's tasks and collects only the changed ones in changedTasks.
 */
#include "CAppealAddInterviewDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cctype>
#include <cstdlib>

#include "CAppeal.h"
#include "CAppealFinalInterviewTaskPage.h"
#include "CComplect.h"
#include "CConnectionDB.h"
#include "CHumanTest.h"
#include "CHumanTestArray.h"
#include "CParticipant.h"
#include "CScheme.h"
#include "CSheet_R.h"
#include "CSubject.h"
#include "CTask.h"
#include "CTaskArray.h"
#include "CVariant.h"
#include "CVariantArray.h"
#include "DialogItems.h"
#include "PageLayout.h"

using QorControl::ToQt;

namespace {

// clang-format off
const CAppealAddInterviewDlg::CriterionRecord kCriteria[] = {
    {4000, 1,  1, 1, 0}, {4001, 2,  1, 2, 0}, {4002, 3,  1, 3, 0},
    {4003, 4,  2, 1, 0}, {4004, 5,  2, 2, 0}, {4005, 6,  2, 3, 0},
    {4006, 7,  3, 1, 0}, {4007, 8,  3, 2, 0},
    {4008, 9,  4, 1, 0},
    {4009, 10, 5, 1, 0}, {4010, 11, 5, 2, 0}, {4011, 12, 5, 3, 0}, {4012, 13, 5, 4, 0},
    {5000, 1,  0, 0, 1}, {5001, 2,  0, 0, 1}, {5002, 3,  0, 0, 1}, {5003, 4,  0, 0, 1},
    {5004, 5,  0, 0, 1},
};
// clang-format on

const char* const kGroups[] = {"№1 - Чтение вслух", "№2 - Перессказ текста", "№3 - Монолог",
                               "№4 - Диалог", "Грамотность речи"};
// Indexed by record.number - 1 of kind 0 rows; for example, row {4004, 5, 2, 2, 0} gets "П2".
const char* const kLabels[] = {"Ч1", "Ч2", "Ч3", "П1", "П2", "П3", "М1",
                               "М2", "Д1", "Р1", "Р2", "Р3", "Р4"};

/// A sheet's reserve that holds a mark: present, and neither empty nor "0".
bool ReserveMarked(const CString& reserve) {
    return !reserve.IsEmpty() && reserve != "0";
}

// Unchecked cast: the id must name one of the dialog's checkboxes.
QCheckBox* Check(const QWidget* dialog, UINT id) {
    return static_cast<QCheckBox*>(QorControl::GetDlgItem(dialog, id));
}

}  // namespace

CAppealAddInterviewDlg::CAppealAddInterviewDlg(QWidget* parent)
    : CAppealDialog(IDD, parent), criteriaTable(std::begin(kCriteria), std::end(kCriteria)) {
    // Seeds the not-done flags of the first four sums at zero. CheckingFifthTable counts the set
    // flags in this map, and the other handlers add or flip entries through operator[].
    for (UINT id : {5000u, 5001u, 5002u, 5003u})
        notDoneMarks[id] = 0;
    setWindowTitle(ToQt("  "));
    auto* layout = new QVBoxLayout(this);
    auto* stored = new QLabel(ToQt("Было :"), this);
    QorControl::SetDlgCtrlID(stored, IdStored);
    layout->addWidget(stored);
    auto* place = new QWidget(this);
    QorControl::SetDlgCtrlID(place, IdPagePlace);
    // OnInitDialog adds the embedded page through place->layout(), so this layout must exist
    // before that call.
    new QVBoxLayout(place);
    place->layout()->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(place);
    auto* input = new QLabel(ToQt("Ввод :"), this);
    QorControl::SetDlgCtrlID(input, IdInput);
    layout->addWidget(input);

    auto* tasks = new QHBoxLayout;
    std::vector<QGridLayout*> grids;
    // One group box per task title; grids[task - 1] is that task's grid, so tasks run from 1 to 5.
    for (const char* title : kGroups) {
        auto* group = new QGroupBox(ToQt(title), this);
        grids.push_back(new QGridLayout(group));
        tasks->addWidget(group);
    }
    // Each kind 0 row puts its label in row 0 and its combo in row 1, both at column position - 1.
    // For example, {4010, 11, 5, 2, 0} goes in grids[4], column 1, labelled "Р2".
    for (const CriterionRecord& record : criteriaTable) {
        if (record.kind != 0)
            continue;
        QGridLayout* grid = grids[static_cast<size_t>(record.task - 1)];
        auto* combo = new QComboBox(grid->parentWidget());
        QorControl::SetDlgCtrlID(combo, record.control);
        const int column = static_cast<int>(record.position - 1);
        grid->addWidget(new QLabel(ToQt(kLabels[record.number - 1]), grid->parentWidget()), 0,
                        column, Qt::AlignCenter);
        grid->addWidget(combo, 1, column);
        const long task = record.task;
        // activated fires only on a user's choice, so OnInitDialog's setCurrentIndex does not
        // recompute the stored sums.
        connect(combo, &QComboBox::activated, this, [this, task] { OnSelchangeTask(task); });
    }
    // "Р5" of the template is never filled.
    auto* unused = new QComboBox(grids[4]->parentWidget());
    QorControl::SetDlgCtrlID(unused, 4013);
    unused->hide();
    // A sum field sits at IdFirstSum + task - 1, in column 5, to the right of at most four
    // criterion columns.
    for (long task = 1; task <= 5; ++task) {
        QGridLayout* grid = grids[static_cast<size_t>(task - 1)];
        auto* sum = new QLineEdit(grid->parentWidget());
        const UINT id = IdFirstSum + static_cast<UINT>(task - 1);
        QorControl::SetDlgCtrlID(sum, id);
        sum->setMaximumWidth(40);
        grid->addWidget(new QLabel(ToQt("Итог"), grid->parentWidget()), 0, 5, Qt::AlignCenter);
        grid->addWidget(sum, 1, 5);
        // textEdited fires on typing, which turns the task into "not done".
        connect(sum, &QLineEdit::textEdited, this,
                [this, id, task] { EventEditFirstCriterionFour(id, TaskCombos(task)); });
        // Any change of tasks 1 to 4, the dialog's own writes included, may lock task 5.
        if (task < 5)
            connect(sum, &QLineEdit::textChanged, this, [this] { CheckingFifthTable(); });
    }
    layout->addLayout(tasks);

    auto* bottom = new QHBoxLayout;
    // The total label and the pass checkbox start disabled; the pass checkbox becomes editable
    // only for a participant with disabilities.
    auto* overall = new QGroupBox(ToQt("Обший итог"), this);
    auto* overallGrid = new QGridLayout(overall);
    auto* total = new QLabel(overall);
    QorControl::SetDlgCtrlID(total, IdTotal);
    total->setEnabled(false);
    auto* passed = new QCheckBox(overall);
    QorControl::SetDlgCtrlID(passed, IdPassed);
    passed->setEnabled(false);
    overallGrid->addWidget(new QLabel(ToQt("Баллы"), overall), 0, 0);
    overallGrid->addWidget(new QLabel(ToQt("Зачет"), overall), 0, 1);
    overallGrid->addWidget(total, 1, 0);
    overallGrid->addWidget(passed, 1, 1);
    bottom->addWidget(overall);
    auto* notCompleted = new QCheckBox(ToQt("Не завершил"), this);
    auto* removed = new QCheckBox(ToQt("Удалён"), this);
    QorControl::SetDlgCtrlID(notCompleted, IdNotCompleted);
    QorControl::SetDlgCtrlID(removed, IdRemoved);
    connect(removed, &QCheckBox::clicked, this, [this] { OnCheckedDelete(); });
    connect(notCompleted, &QCheckBox::clicked, this, [this] { OnCheckedNotCompleted(); });
    // Stays hidden unless OnInitDialog finds the participant's disabilities flag set to "1".
    auto* disabilities = new QLabel(ToQt("Участник с ОВЗ"), this);
    QorControl::SetDlgCtrlID(disabilities, IdDisabilities);
    disabilities->hide();
    bottom->addWidget(disabilities);
    bottom->addWidget(notCompleted);
    bottom->addWidget(removed);
    layout->addLayout(bottom);
    QorControl::Search::AddOkCancel(this, layout, "OK", "Отмена");
    QorControl::Search::ResizeInDialogUnits(this, 369, 262);
}

CAppealAddInterviewDlg::~CAppealAddInterviewDlg() = default;

// Unchecked cast: callers pass only the control ids of criterion combos.
QComboBox* CAppealAddInterviewDlg::Combo(UINT id) const {
    return static_cast<QComboBox*>(GetDlgItem(id));
}

// Unchecked cast: callers pass only the ids of sum fields.
QLineEdit* CAppealAddInterviewDlg::Sum(UINT id) const {
    return static_cast<QLineEdit*>(GetDlgItem(id));
}

// The combo ids of one task, in table order. For example, task 5 gives 4009 to 4012.
std::vector<UINT> CAppealAddInterviewDlg::TaskCombos(long task) const {
    std::vector<UINT> combos;
    for (const CriterionRecord& record : criteriaTable)
        if (record.kind == 0 && record.task == task)
            combos.push_back(record.control);
    return combos;
}

void CAppealAddInterviewDlg::Write(UINT sumField, const CString& text) {
    QorControl::SetWindowText(Sum(sumField), text);
}

void CAppealAddInterviewDlg::SetFontToBold(QLabel* label) {
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setStyleHint(QFont::SansSerif);
    label->setFont(font);
}

// Sums are limited to one character because FinalCriteria reads only the first digit of each.
BOOL CAppealAddInterviewDlg::OnInitDialog() {
    for (const CriterionRecord& record : criteriaTable)
        if (record.kind == 1)
            Sum(record.control)->setMaxLength(1);
    SetFontToBold(static_cast<QLabel*>(GetDlgItem(IdInput)));
    SetFontToBold(static_cast<QLabel*>(GetDlgItem(IdStored)));
    // Without the appeal, the scheme, the regions or the connection, the dialog stays as the
    // constructor built it, empty.
    if (!appeal || !scheme || !regionArray || !connection)
        return TRUE;
    _smart_ptr_t<CHumanTest> humanTest = appeal->GetHumanTest();

    // The pass mark is the primary mark scaled to 2; a subject without one cannot be reviewed.
    passThreshold = -1;
    if (humanTest) {
        // Takes the first border whose scaled value is 2. For example, with borders (0,1) and
        // (7,2) the threshold is 7, so FinalCriteria sets the pass flag from a total of 8 upward.
        const auto scale = scheme->GetScales().find(humanTest->GetSubjectCode());
        if (scale != scheme->GetScales().end())
            for (const auto& [primary, scaled] : scale->second.Borders)
                if (scaled == 2) {
                    passThreshold = static_cast<int>(primary);
                    break;
                }
    }
    // -1 is kept only when no scale or border matched, and then the dialog closes as cancelled.
    if (passThreshold < 0) {
        AfxMessageBox("Предмет не найден для проверки!", MB_OK);
        EndDialog(IDCANCEL);
        return TRUE;
    }

    _smart_ptr_t<CParticipant> participant = appeal->GetParticipant();
    if (participant) {
        CString error;
        // Reload errors are shown but do not stop the dialog; the disabilities flag is still read.
        if (!participant->ReloadParticipant(connection->GetConnection(), &error) ||
            (participant->GetHumanTests() &&
             !participant->GetHumanTests()->InitHumanTestArray(*scheme, *regionArray, &error)))
            AfxMessageBox(error, MB_OK);
        hasDisabilities = participant->GetHasDisabilities() == "1" ? 1 : 0;
    }
    // With disabilities, the pass flag is set by hand, and FinalCriteria leaves it alone.
    if (hasDisabilities) {
        auto* label = static_cast<QLabel*>(GetDlgItem(IdDisabilities));
        SetFontToBold(label);
        label->show();
        GetDlgItem(IdPassed)->setEnabled(true);
    }

    // The changed criteria as the scheme's tasks lay them out.
    const SCHEME::CSubject* subject = humanTest ? humanTest->GetSubject() : nullptr;
    _smart_ptr_t<SCHEME::CVariantArray> variants =
        subject ? subject->GetVariants() : _smart_ptr_t<SCHEME::CVariantArray>();
    _smart_ptr_t<SCHEME::CVariant> first =
        variants && variants->Size() ? variants->Get(0ul) : _smart_ptr_t<SCHEME::CVariant>();
    _smart_ptr_t<CAppealTaskData> changed = appeal->GetTasks();
    // Stored values follow the task types that OnOK writes: 0 is the pass flag, 1 the total, 2 a
    // task sum, and 3 a criterion mark.
    if (first && first->GetTasks()) {
        for (const _smart_ptr_t<SCHEME::CTask>& task : *first->GetTasks()) {
            if (!task)
                continue;
            const long type = task->GetTaskTypeCode(), number = task->GetTaskNumber();
            _smart_ptr_t<CAppealTask> found =
                changed ? changed->GetByNumber(type, number) : _smart_ptr_t<CAppealTask>();
            switch (type) {
                case 0:
                    if (found)
                        Check(this, IdPassed)->setChecked(atoi(found->GetNewValue()) > 0);
                    break;
                case 1:
                    if (found)
                        QorControl::SetWindowText(GetDlgItem(IdTotal), found->GetNewValue());
                    break;
                case 2:
                    if (found && number >= 1 && number <= 5) {
                        const UINT sum = IdFirstSum + static_cast<UINT>(number - 1);
                        // A stored "x" restores the sum's not-done flag, so CheckingFifthTable
                        // counts it again.
                        if (found->GetNewValue() == "x")
                            notDoneMarks[sum] = 1;
                        Write(sum, found->GetNewValue());
                    }
                    break;
                case 3:
                    // The first 13 table rows are the kind 0 rows in number order, so number - 1
                    // indexes them directly. For example, 13 gives control 4012.
                    if (number >= 1 && number <= 13) {
                        QComboBox* combo =
                            Combo(criteriaTable[static_cast<size_t>(number - 1)].control);
                        combo->clear();
                        // Items run from 0 to the task's NumberParam, so an item's index equals
                        // its mark, and the stored value selects it directly.
                        for (long mark = 0; mark <= task->GetNumberParam(); ++mark)
                            combo->addItem(ToQt(FormatWithInt("%d", static_cast<int>(mark))));
                        combo->setCurrentIndex(found ? atoi(found->GetNewValue()) : 0);
                    }
                    break;
                default:
                    break;
            }
        }
    }

    _smart_ptr_t<CComplect> complect =
        humanTest ? humanTest->GetComplect() : _smart_ptr_t<CComplect>();
    // Runs after the task values are loaded, so a removed or not-completed lock replaces the
    // loaded marks with zeros. Reserve 5 (removed) wins over reserve 6.
    if (_smart_ptr_t<CSheet_R> sheet =
            complect ? complect->GetSheet_R() : _smart_ptr_t<CSheet_R>()) {
        if (ReserveMarked(sheet->GetReserve(5))) {
            Check(this, IdRemoved)->setChecked(true);
            CheckingForCorrectness(IdRemoved, IdNotCompleted);
        } else if (ReserveMarked(sheet->GetReserve(6))) {
            Check(this, IdNotCompleted)->setChecked(true);
            CheckingForCorrectness(IdNotCompleted, IdRemoved);
        }
    }

    QWidget* place = GetDlgItem(IdPagePlace);
    // The page in the placeholder shows the appeal's stored state under the "Было" label.
    m_page = new CAppealFinalInterviewTaskPage(scheme, regionArray, connection, 1);
    m_page->Create(CAppealFinalInterviewTaskPage::IDD, place);
    place->layout()->addWidget(m_page);
    m_page->show();
    m_page->UpdatePage(appeal);
    return TRUE;
}

void CAppealAddInterviewDlg::OnSelchangeTask(long task) {
    // Task n's sum field is IdFirstSum + n - 1.
    EventComboBoxFirstCriterionFour(IdFirstSum + static_cast<UINT>(task - 1), TaskCombos(task));
}

void CAppealAddInterviewDlg::EventComboBoxFirstCriterionFour(UINT sumField,
                                                             const std::vector<UINT>& combos) {
    // Choosing a mark clears the task's not-done state before the sum is rebuilt from the combos.
    notDoneMarks[sumField] = 0;
    int sum = 0;
    for (UINT id : combos)
        sum += std::max(Combo(id)->currentIndex(), 0);
    Write(sumField, FormatWithInt("%d", sum));
    FinalCriteria();
}

void CAppealAddInterviewDlg::EventEditFirstCriterionFour(UINT sumField,
                                                         const std::vector<UINT>& combos) {
    // Clearing the field is ignored, so it keeps its last text.
    if (Sum(sumField)->text().isEmpty())
        return;
    // Only the first edit resets the task's combos to mark 0; after that, any keystroke just
    // rewrites the field to "x".
    if (!notDoneMarks[sumField]) {
        notDoneMarks[sumField] = 1;
        for (UINT id : combos)
            Combo(id)->setCurrentIndex(Combo(id)->count() ? 0 : -1);
    }
    Write(sumField, "x");
    FinalCriteria();
}

void CAppealAddInterviewDlg::CheckingFifthTable() {
    int notDone = 0;
    for (const auto& [field, flag] : notDoneMarks)
        notDone += flag ? 1 : 0;
    const std::vector<UINT> fifth = TaskCombos(5);
    const UINT fifthSum = IdFirstSum + 4;
    // Two or more not-done tasks lock task 5 at zero. For example, "x" in sums 1 and 3 gives 2, so
    // task 5's combos go to 0 and its sum to "0".
    if (notDone > 1) {
        for (UINT id : fifth) {
            Combo(id)->setCurrentIndex(Combo(id)->count() ? 0 : -1);
            Combo(id)->setEnabled(false);
        }
        Sum(fifthSum)->setEnabled(false);
        Write(fifthSum, "0");
        return;
    }
    // Removed or not-completed keeps all criteria locked. This matters because
    // CheckingForCorrectness's own writes of "0" reach this handler while its checkbox is checked.
    if (Check(this, IdRemoved)->isChecked() || Check(this, IdNotCompleted)->isChecked())
        return;
    for (UINT id : fifth)
        Combo(id)->setEnabled(true);
    Sum(fifthSum)->setEnabled(true);
}

void CAppealAddInterviewDlg::FinalCriteria() {
    int total = 0;
    for (const CriterionRecord& record : criteriaTable) {
        if (record.kind != 1)
            continue;
        const QString text = Sum(record.control)->text();
        // Only a leading digit counts, so "x" and empty add nothing. For example, "3", "x", "2",
        // "1" and "0" give 6.
        if (!text.isEmpty() && text[0].isDigit())
            total += text[0].digitValue();
    }
    QorControl::SetWindowText(GetDlgItem(IdTotal), FormatWithInt("%d", total));
    if (!hasDisabilities)
        Check(this, IdPassed)->setChecked(total > passThreshold);
}

void CAppealAddInterviewDlg::OnCheckedDelete() {
    CheckingForCorrectness(IdRemoved, IdNotCompleted);
}

void CAppealAddInterviewDlg::OnCheckedNotCompleted() {
    CheckingForCorrectness(IdNotCompleted, IdRemoved);
}

void CAppealAddInterviewDlg::CheckingForCorrectness(UINT clicked, UINT other) {
    // Checking one flag clears the other, then zeroes and disables every combo and sum, the pass
    // flag and the total.
    if (Check(this, clicked)->isChecked()) {
        Check(this, other)->setChecked(false);
        for (const CriterionRecord& record : criteriaTable) {
            if (record.kind == 1) {
                Sum(record.control)->setEnabled(false);
                Write(record.control, "0");
            } else {
                Combo(record.control)->setCurrentIndex(Combo(record.control)->count() ? 0 : -1);
                Combo(record.control)->setEnabled(false);
            }
        }
        Check(this, IdPassed)->setEnabled(false);
        Check(this, IdPassed)->setChecked(false);
        QorControl::SetWindowText(GetDlgItem(IdTotal), "0");
        return;
    }
    // Re-enabling happens only when both flags are clear; the zeroed values are not restored.
    if (Check(this, other)->isChecked())
        return;
    for (const CriterionRecord& record : criteriaTable)
        GetDlgItem(record.control)->setEnabled(true);
    if (hasDisabilities)
        Check(this, IdPassed)->setEnabled(true);
}

int CAppealAddInterviewDlg::MethodAddUpdateCrit(std::shared_ptr<APPEALTASK>& record, UINT control,
                                                long taskType, long number, int useNumber,
                                                int isCheckBox) {
    // A checkbox is saved as "1" or "0"; other controls are saved by their text.
    const CString value = isCheckBox ? CString(Check(this, control)->isChecked() ? "1" : "0")
                                     : QorControl::GetWindowText(GetDlgItem(control));
    const long taskNumber = useNumber ? number : 1;
    record->OldValue = "0";
    if (_smart_ptr_t<CAppealTaskData> tasks = appeal->GetTasks())
        for (const _smart_ptr_t<CAppealTask>& task : *tasks) {
            // Matches the appeal's task by type and number. An equal new value means nothing
            // changed, and 0 is returned so the caller skips it.
            if (!task || task->GetTaskTypeCode() != taskType || task->GetTaskNumber() != taskNumber)
                continue;
            if (task->GetNewValue() == value)
                return 0;
            record->OldValue = task->GetOldValue();
            record->Code = 1;
            break;
        }
    // A task found with a different value gets Code 1 and keeps its old value; a task not found
    // gets Code 3 and the old value "0".
    if (record->Code == 0)
        record->Code = 3;
    record->NewValue = value;
    record->AppealFK = appeal->GetAppealID();
    record->REGIONCODE = appeal->GetREGIONCODE();
    record->TaskNumber = taskNumber;
    record->TaskTypeCode = taskType;
    return 1;
}

void CAppealAddInterviewDlg::OnOK() {
    // Without an appeal, OK does nothing and the dialog stays open.
    if (!appeal)
        return;
    auto add = [this](UINT control, long type, long number, int isCheckBox) {
        auto record = std::make_shared<APPEALTASK>();
        if (MethodAddUpdateCrit(record, control, type, number, 1, isCheckBox))
            changedTasks.push_back(*record);
    };
    // Kind 0 rows are saved as type 3 and kind 1 rows as type 2, each under its row number,
    // matching the types OnInitDialog reads back.
    for (const CriterionRecord& record : criteriaTable)
        add(record.control, record.kind == 0 ? 3 : 2, record.number, 0);
    add(IdTotal, 1, 1, 0);
    add(IdPassed, 0, 1, 1);
    EndDialog(IDOK);
}
