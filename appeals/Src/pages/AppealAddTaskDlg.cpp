/*
 * Adds one task to an appeal through a dialog: the user picks a task type, then a task number,
 * sees the current answer as the old value and enters the new one. OnInitDialog offers the types
 * the subject has, OnSelchangeTaskType lists the numbers of the chosen type, and
 * OnSelchangeTaskNumber loads the old value; each step stores its choice in appealTask for the
 * next. Type 0 values are shown in two CTaskPaneA panes of four check boxes laid over the text
 * fields. DoDataExchange then checks the choice and validates the new value against the scheme's
 * task.
 */
#include "CAppealAddTaskDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cstdlib>
#include <exception>

#include "CAnswersData.h"
#include "CAppeal.h"
#include "CCheckType.h"
#include "CComplect.h"
#include "CHumanTest.h"
#include "CSheet_AB.h"
#include "CSheet_E.h"
#include "CSheet_R.h"
#include "CSubTest.h"
#include "CSubject.h"
#include "CSubjectArray.h"
#include "CTask.h"
#include "CTaskArray.h"
#include "CTasksConfig.h"
#include "CTestType.h"
#include "CVariant.h"
#include "CVariantArray.h"
#include "DialogItems.h"
#include "PageLayout.h"
#include "TaskCaptions.h"
#include "UtilText.h"

using QorControl::FromQt;
using QorControl::ToQt;

namespace {

// The type codes 0–3 double as indexes into the subject's task amounts in OnInitDialog.
const CEnum& TaskTypes() {
    static const CEnum types = CEnum()
                                   .Add({0, "Задание типа A"})
                                   .Add({1, "Задание типа B"})
                                   .Add({2, "Задание типа C"})
                                   .Add({3, "Задание типа D"});
    return types;
}

// The controls are found by dialog id and assumed to be combo boxes.
QComboBox* Combo(const CDialog* dialog, UINT id) {
    return static_cast<QComboBox*>(dialog->GetDlgItem(id));
}

/// The first variant's tasks of a subject; null without variants.
_smart_ptr_t<SCHEME::CTaskArray> FirstVariantTasks(const SCHEME::CSubject* subject) {
    // Always uses variant 0, whatever variant the participant took.
    if (!subject || !subject->GetVariants() || subject->GetVariants()->Size() == 0)
        return _smart_ptr_t<SCHEME::CTaskArray>();
    _smart_ptr_t<SCHEME::CVariant> variant = subject->GetVariants()->Get(0ul);
    return variant ? variant->GetTasks() : _smart_ptr_t<SCHEME::CTaskArray>();
}

bool HasVariants(const SCHEME::CSubject* subject) {
    return subject && subject->GetVariants() && subject->GetVariants()->Size() != 0;
}

// Looks up the answer of a given type and number; any missing link in the chain gives null.
_smart_ptr_t<CAnswer> Answer(const CHumanTest& humanTest, long type, long number) {
    _smart_ptr_t<CAnswersData> answers = humanTest.GetAnswers();
    _smart_ptr_t<CAnswerArray> part =
        answers ? answers->GetAnswers(type) : _smart_ptr_t<CAnswerArray>();
    return part ? part->GetByNumber(number) : _smart_ptr_t<CAnswer>();
}

// A sheet counts only when it exists and carries a sheet id.
bool HasSheet(const _smart_ptr_t<CSheet_E>& sheet) {
    return sheet && !sheet->GetSheetID().IsNull();
}

}  // namespace

// ---- the type A pane ------------------------------------------------------------------------

CAppealAddTaskDlg::CTaskPaneA::CTaskPaneA() = default;
CAppealAddTaskDlg::CTaskPaneA::~CTaskPaneA() = default;

// Lays out four check boxes 25 pixels apart from x=10, so the pane is at least 4·25+10=110 pixels
// wide. In a read-only pane the boxes are disabled.
int CAppealAddTaskDlg::CTaskPaneA::Create(int readOnly, int left, int top, int right, int bottom,
                                          QWidget* parent, int controlId) {
    if (!parent)
        return 0;
    setParent(parent);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setGeometry(left, top, right - left, bottom - top);
    setMinimumSize(4 * 25 + 10, 20);
    m_controlId = controlId;
    for (int k = 0; k < 4; ++k) {
        auto* box = new QCheckBox(this);
        box->setGeometry(10 + 25 * k, 3, 13, 13);
        box->setEnabled(!readOnly);
        box->show();
        m_buttons[static_cast<size_t>(k)] = box;
    }
    show();
    return 1;
}

void CAppealAddTaskDlg::CTaskPaneA::SetWindowTextA(CString value) {
    // The decimal value goes through atoi, so non-numeric text gives 0. The text form is padded
    // with '0' to four places, and box k is checked when place k is '1'.
    CString options = UTIL::BitMaskToFieldValue(static_cast<unsigned char>(atoi(value)));
    while (options.GetLength() < 4)
        options += "0";
    for (int k = 0; k < 4; ++k)
        if (QCheckBox* box = m_buttons[static_cast<size_t>(k)])
            box->setChecked(options[k] == '1');
}

void CAppealAddTaskDlg::CTaskPaneA::GetWindowTextA(CString& value) const {
    CString options;
    // The boxes are read in order as '1' or '0', converted back to a mask and written as a decimal
    // number.
    for (QCheckBox* box : m_buttons)
        options += box && box->isChecked() ? "1" : "0";
    value.Format("%d", static_cast<int>(UTIL::FieldValueToBitMask(options)));
}

void CAppealAddTaskDlg::CTaskPaneA::DDX_Text(CDataExchange* pDX, CString& value) {
    if (pDX->m_bSaveAndValidate)
        GetWindowTextA(value);
    else
        SetWindowTextA(value);
}

void CAppealAddTaskDlg::CTaskPaneA::ShowButton(long index, int show) {
    // An index outside 0–3 is ignored.
    if (index >= 0 && index < 4 && m_buttons[static_cast<size_t>(index)])
        m_buttons[static_cast<size_t>(index)]->setVisible(show != 0);
}

// ---- the dialog -----------------------------------------------------------------------------

CAppealAddTaskDlg::CAppealAddTaskDlg(QWidget* parent) : CAppealDialog(IDD, parent) {
    setWindowTitle(ToQt("Добавление апелляционного задания"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto addLabel = [this](const char* text, UINT id) {
        auto* label = new QLabel(ToQt(text), this);
        if (id)
            QorControl::SetDlgCtrlID(label, id);
        return label;
    };
    auto* type = new QComboBox(this);
    auto* number = new QComboBox(this);
    QorControl::SetDlgCtrlID(type, IdTaskType);
    QorControl::SetDlgCtrlID(number, IdTaskNumber);
    auto* oldValue = new QLineEdit(this);
    oldValue->setReadOnly(true);
    auto* newValue = new QLineEdit(this);
    QorControl::SetDlgCtrlID(oldValue, IdOldValue);
    QorControl::SetDlgCtrlID(newValue, IdNewValue);
    auto* hint = addLabel("", IdHint);
    hint->hide();
    grid->addWidget(addLabel("Тип задания", IdTaskTypeLabel), 0, 0);
    grid->addWidget(type, 0, 1);
    grid->addWidget(addLabel("Номер задания", IdTaskNumberLabel), 1, 0);
    grid->addWidget(number, 1, 1);
    grid->addWidget(addLabel("Было", 0), 2, 0);
    grid->addWidget(oldValue, 2, 1);
    grid->addWidget(addLabel("Стало", 0), 3, 0);
    grid->addWidget(newValue, 3, 1);
    grid->addWidget(hint, 4, 1);
    layout->addLayout(grid);
    QorControl::Search::AddOkCancel(this, layout, "Добавить", "Отменить");
    QorControl::Search::ResizeInDialogUnits(this, 274, 126);
    // activated fires only on user picks, so OnInitDialog and OnSelchangeTaskType call the
    // follow-up handlers themselves after filling a list.
    connect(type, &QComboBox::activated, this, [this] { OnSelchangeTaskType(); });
    connect(number, &QComboBox::activated, this, [this] { OnSelchangeTaskNumber(); });
}

CAppealAddTaskDlg::~CAppealAddTaskDlg() = default;

BOOL CAppealAddTaskDlg::OnInitDialog() {
    // The panes lie over the value controls, in their cells of the layout.
    auto* grid = static_cast<QGridLayout*>(static_cast<QBoxLayout*>(layout())->itemAt(0)->layout());
    // Each pane takes the geometry and grid cell of its text field, with the old value in row 2
    // and the new value in row 3. Only the old one is read-only.
    for (auto [pane, id, readOnly] :
         {std::tuple{&oldPane, UINT(IdOldValue), 1}, std::tuple{&newPane, UINT(IdNewValue), 0}}) {
        QWidget* control = GetDlgItem(id);
        const QRect rect = control->geometry();
        pane->SetAppealAddTaskDlg(this);
        pane->Create(readOnly, rect.left(), rect.top(), rect.right(), rect.bottom(), this,
                     static_cast<int>(id));
        grid->addWidget(pane, id == IdOldValue ? 2 : 3, 1);
    }
    // Without an appeal the lists stay empty, and the checks in DoDataExchange then fail on the
    // type.
    CAppealDialog::OnInitDialog();
    if (!appeal)
        return TRUE;
    appealTask.REGIONCODE = appeal->GetREGIONCODE();
    appealTask.AppealFK = appeal->GetAppealID();

    _smart_ptr_t<CHumanTest> humanTest = appeal->GetHumanTest();
    const SCHEME::CSubject* subject = humanTest ? humanTest->GetSubject() : nullptr;
    const bool interview = humanTest && humanTest->GetTestTypeCode() == 9;
    QComboBox* types = Combo(this, IdTaskType);
    types->clear();
    if (subject) {
        const long amounts[4] = {subject->GetTaskAmountA(), subject->GetTaskAmountB(),
                                 subject->GetTaskAmountC(), subject->GetTaskAmountD()};
        _smart_ptr_t<CAnswersData> answers = humanTest->GetAnswers();
        _smart_ptr_t<CAnswerArray> oral =
            answers ? answers->GetAnswersD() : _smart_ptr_t<CAnswerArray>();
        const unsigned long oralAnswers = oral ? oral->Size() : 0;
        for (const CEnum::CItem& item : TaskTypes()) {
            // A type is offered when the subject has tasks of it. Type 3 is also offered when the
            // oral answers number neither 0 nor 100.
            bool offered = amounts[item.code] != 0;
            if (item.code == 3 && !offered)
                offered = oralAnswers != 0 && oralAnswers != 100;
            if (!offered)
                continue;
            const char* text = "Задание с устным ответом";
            // The captions depend on `interview`, that is, test type code 9.
            if (item.code == 0)
                text = interview ? "Зачёт/незачёт" : "Критерии";
            else if (item.code == 1)
                text = interview ? "Итоговый балл" : "Задание с кратким ответом";
            else if (item.code == 2)
                text = "Задание с развернутым ответом";
            types->addItem(ToQt(text), QVariant::fromValue(static_cast<qlonglong>(item.code)));
        }
    }
    types->setCurrentIndex(types->count() ? 0 : -1);
    OnSelchangeTaskType();

    const long appealType = appeal->GetAppealTypeCode();
    if (appealType == 3 || appealType == 4)
        setWindowTitle(ToQt("Добавление задания перепроверки"));
    // windowType 3 is checked after the appeal type, so its title wins when both apply.
    if (windowType == 3)
        setWindowTitle(ToQt("Добавление критерия для пересмотра"));
    if (appealType == 5) {
        QorControl::SetWindowText(GetDlgItem(IdTaskTypeLabel), "Тип");
        QorControl::SetWindowText(GetDlgItem(IdTaskNumberLabel), "Выберите критерий");
    }
    return TRUE;
}

void CAppealAddTaskDlg::OnSelchangeTaskType() {
    QComboBox* types = Combo(this, IdTaskType);
    QComboBox* numbers = Combo(this, IdTaskNumber);
    if (types->currentIndex() < 0 || !appeal) {
        numbers->clear();
        return;
    }
    const long type = static_cast<long>(types->currentData().toLongLong());
    appealTask.TaskTypeCode = type;
    // Type 0 uses the check-box panes and every other type uses the text fields; both pairs share
    // the same grid cells.
    GetDlgItem(IdOldValue)->setVisible(type != 0);
    GetDlgItem(IdNewValue)->setVisible(type != 0);
    oldPane.setVisible(type == 0);
    newPane.setVisible(type == 0);
    numbers->clear();

    _smart_ptr_t<CHumanTest> humanTest = appeal->GetHumanTest();
    if (!humanTest)
        return;
    const long testType = humanTest->GetTestTypeCode();
    const SCHEME::CSubject* subject = humanTest->GetSubject();
    // For type 3 outside test type 9, the subject of sheet D is used when the complect has that
    // sheet and it names a subject.
    if (type == 3 && testType != 9 && humanTest->GetComplect()) {
        _smart_ptr_t<CSheet_E> sheet = humanTest->GetComplect()->GetSheet_D();
        if (HasSheet(sheet) && sheet->GetSubject())
            subject = sheet->GetSubject();
    }
    if (!subject)
        return;
    const long count = subject->GetTaskAmountMax(type);
    auto add = [numbers](const CString& text, long number) {
        numbers->addItem(ToQt(text), QVariant::fromValue(static_cast<qlonglong>(number)));
    };
    if (windowType == 3) {
        // In review windows, numbers 1–5 are criteria, 6 is the result and 7–8 are requirements;
        // numbers above 8 get no entry. Test type 9 uses its own captions instead.
        for (long n = 1; n <= count; ++n) {
            if (testType == 9)
                add(AppealPages::InterviewCaption(type, n), n);
            else if (n <= 5)
                add(FormatWithInt("Критерий №%d", static_cast<int>(n)), n);
            else if (n == 6)
                add("Результат", n);
            else if (n <= 8)
                add(FormatWithInt("Требование №%d", static_cast<int>(n)), n);
        }
    } else if (count > 0) {
        // The oral part of a language has the subtest's variant.
        _smart_ptr_t<SCHEME::CVariant> variant;
        const bool oralLanguage = subject->IsOralLanguage() != 0;
        // An oral language needs a subtest and takes its variant code; every other subject takes
        // the participant's variant.
        if ((!oralLanguage || humanTest->GetSubTest()) && subject->GetVariants())
            variant = subject->GetVariants()->GetByCode(
                oralLanguage ? humanTest->GetSubTest()->GetVariantCode()
                             : humanTest->GetVariantCode());
        if (!variant) {
            AfxMessageBox("Вариант не найден!", MB_OK);
        } else {
            _smart_ptr_t<SCHEME::CTaskArray> tasks = variant->GetTasks();
            SCHEME::CTasksConfig* config = subject->GetTasksConfig();
            for (long n = 1; n <= count; ++n) {
                _smart_ptr_t<SCHEME::CTask> task =
                    tasks ? tasks->GetByNumber(n, type) : _smart_ptr_t<SCHEME::CTask>();
                const long taskType = task ? task->GetTaskTypeCode() : type;
                const long taskNumber = task ? task->GetTaskNumber() : n;
                CString text;
                const SCHEME::CTasksConfig::exercise_t* exercise =
                    config ? config->FindExercise(taskType, taskNumber) : nullptr;
                const SCHEME::CTasksConfig::criterion_t* criterion =
                    config && !exercise ? config->FindCriterion(taskType, taskNumber) : nullptr;
                // The config's exercise caption comes first, then a criterion caption with its
                // parent. Otherwise a letter is used; for example, type 2, number 5 that is not of
                // task type 1 gives "Критерий (C05)".
                if (exercise) {
                    text.Format("Задание №%s", exercise->DisplayValue.GetString());
                } else if (criterion) {
                    text.Format(
                        "Задание №%s [%s]",
                        criterion->Parent ? criterion->Parent->DisplayValue.GetString() : "",
                        criterion->DisplayValue.GetString());
                } else {
                    const char letter = type == 2 ? 'C' : type == 3 ? 'D' : 'B';
                    if (task && task->GetTaskTypeCode() == 1)
                        text.Format("Задание №%02d (%c%02d)",
                                    static_cast<int>(task->GetMainNumber()), letter,
                                    static_cast<int>(taskNumber));
                    else
                        text.Format("Критерий (%c%02d)", letter, static_cast<int>(taskNumber));
                }
                // The item's data is the position n, not the scheme's task number, and n becomes
                // appealTask.TaskNumber.
                add(text, n);
            }
        }
    }
    numbers->setCurrentIndex(numbers->count() ? 0 : -1);
    OnSelchangeTaskNumber();
}

void CAppealAddTaskDlg::OnSelchangeTaskNumber() {
    QComboBox* numbers = Combo(this, IdTaskNumber);
    if (numbers->currentIndex() < 0 || !appeal)
        return;
    appealTask.TaskNumber = static_cast<long>(numbers->currentData().toLongLong());
    _smart_ptr_t<CHumanTest> humanTest = appeal->GetHumanTest();
    const SCHEME::CSubject* subject = humanTest ? humanTest->GetSubject() : nullptr;
    if (!HasVariants(subject))
        return;
    QWidget* hint = GetDlgItem(IdHint);
    hint->hide();
    QorControl::SetWindowText(hint, CString());
    // The task for type 0 comes from the first variant, not from the participant's variant.
    _smart_ptr_t<SCHEME::CTaskArray> tasks = FirstVariantTasks(subject);
    const long type = appealTask.TaskTypeCode, number = appealTask.TaskNumber;
    _smart_ptr_t<CAnswer> answer = Answer(*humanTest, type, number);
    if (type == 0) {
        _smart_ptr_t<SCHEME::CTask> task =
            tasks ? tasks->GetByNumber(number, 0) : _smart_ptr_t<SCHEME::CTask>();
        if (!task)
            return;
        // With no answer, type 0 starts at "0"; only the first NumberParam boxes of both panes
        // stay visible.
        appealTask.OldValue = answer ? answer->GetAnswerValue() : CString("0");
        oldPane.SetWindowTextA(appealTask.OldValue);
        for (long k = 0; k < 4; ++k) {
            const int show = k < task->GetNumberParam() ? 1 : 0;
            oldPane.ShowButton(k, show);
            newPane.ShowButton(k, show);
        }
        if (windowType == 3) {
            QorControl::SetWindowText(hint, "Зач. Незач.");
            hint->show();
        }
        return;
    }
    // With no answer, a type 1 old value is empty while types 2 and 3 start at "0".
    if (type == 1)
        appealTask.OldValue = answer ? answer->GetAnswerValue() : CString();
    else
        appealTask.OldValue = answer ? answer->GetAnswerValue() : CString("0");
    QorControl::SetWindowText(GetDlgItem(IdOldValue), appealTask.OldValue);
}

void CAppealAddTaskDlg::DoDataExchange(CDataExchange* pDX) {
    CAppealDialog::DoDataExchange(pDX);
    // The checks run in order, type and number before the values, because _CheckNewValue relies on
    // the type and number already stored in appealTask.
    try {
        _CheckTaskType(pDX, IdTaskType);
        _CheckTaskNumber(pDX, IdTaskNumber);
        if (appealTask.TaskTypeCode != 0) {
            DDX_Text(pDX, IdOldValue, appealTask.OldValue);
            DDX_Text(pDX, IdNewValue, appealTask.NewValue);
        } else {
            oldPane.DDX_Text(pDX, appealTask.OldValue);
            newPane.DDX_Text(pDX, appealTask.NewValue);
        }
        _CheckOldValue(pDX, appealTask.OldValue);
        _CheckNewValue(pDX, appealTask.NewValue);
    } catch (const std::exception& e) {
        // An exception with an empty message is shown as "Unknown exception", and the exchange is
        // failed.
        const CString text = *e.what() ? CString(e.what()) : CString("Unknown exception");
        AfxMessageBox(text, MB_OK);
        pDX->Fail();
    }
}

void CAppealAddTaskDlg::_CheckTaskType(CDataExchange* pDX, UINT id) {
    if (pDX->m_bSaveAndValidate && Combo(this, id)->currentIndex() < 0)
        AppealFrame::FailCheck(pDX, id, "Выберите поле <Тип задания>.", MB_ICONINFORMATION);
}

void CAppealAddTaskDlg::_CheckTaskNumber(CDataExchange* pDX, UINT id) {
    if (!pDX->m_bSaveAndValidate)
        return;
    if (Combo(this, id)->currentIndex() < 0)
        AppealFrame::FailCheck(pDX, id, "Выберите поле <Номер задания>.", MB_ICONINFORMATION);
    // An appeal that already has a task of this type and number is refused.
    _smart_ptr_t<CAppealTaskData> tasks =
        appeal ? appeal->GetTasks() : _smart_ptr_t<CAppealTaskData>();
    if (tasks && tasks->GetByNumber(appealTask.TaskTypeCode, appealTask.TaskNumber))
        AppealFrame::FailCheck(pDX, id, "Такое задание уже существует.", MB_ICONINFORMATION);
}

void CAppealAddTaskDlg::_CheckOldValue(CDataExchange*, CString) {}

void CAppealAddTaskDlg::_CheckNewValue(CDataExchange* pDX, CString value) {
    if (!pDX->m_bSaveAndValidate || !appeal)
        return;
    const long type = appealTask.TaskTypeCode;
    const UINT id = IdNewValue;
    // An empty value, or "0" for type 0 (no box checked), counts as not entered.
    if ((type != 0 && value.IsEmpty()) || (type == 0 && value == "0"))
        AppealFrame::FailCheck(pDX, id, "Введите поле <Стало>.", MB_ICONINFORMATION);
    if (value == appealTask.OldValue)
        AppealFrame::FailCheck(pDX, id, "Значение поля <Стало> совпадает со значением поля <Было>.",
                               MB_ICONINFORMATION);

    // The scheme task; without scheme data the value is taken as it is.
    _smart_ptr_t<CHumanTest> humanTest = appeal->GetHumanTest();
    const SCHEME::CSubject* subject = humanTest ? humanTest->GetSubject() : nullptr;
    if (!HasVariants(subject))
        return;
    _smart_ptr_t<SCHEME::CVariant> variant =
        subject->GetVariants()->GetByCode(humanTest->GetVariantCode());
    if (!variant)
        return;
    const long number = appealTask.TaskNumber;
    _smart_ptr_t<SCHEME::CTask> task = variant->GetTasks()
                                           ? variant->GetTasks()->GetByNumber(number, type)
                                           : _smart_ptr_t<SCHEME::CTask>();
    // When the participant's variant has no such task, it is looked up in the first variant of
    // another subject. That is the complect's subject when sheets AB, C and R are all present,
    // otherwise sheet D's subject, and failing that the test type's subject with sheet D's subject
    // code. Without a task the value is accepted.
    if (!task) {
        _smart_ptr_t<CComplect> complect = humanTest->GetComplect();
        if (!complect || !HasSheet(complect->GetSheet_D()))
            return;
        _smart_ptr_t<CSheet_E> sheetD = complect->GetSheet_D();
        const bool whole = complect->GetSheet_AB() &&
                           !complect->GetSheet_AB()->GetSheetID().IsNull() &&
                           HasSheet(complect->GetSheet_C()) && complect->GetSheet_R() &&
                           !complect->GetSheet_R()->GetSheetID().IsNull();
        const SCHEME::CSubject* other = whole ? complect->GetSubject() : sheetD->GetSubject();
        _smart_ptr_t<SCHEME::CSubject> found;
        if (!whole && !other && subject->GetTestType() && subject->GetTestType()->GetSubjects()) {
            found = subject->GetTestType()->GetSubjects()->GetByCode(sheetD->GetSubjectCode());
            other = found.get();
        }
        _smart_ptr_t<SCHEME::CTaskArray> tasks = FirstVariantTasks(other);
        task = tasks ? tasks->GetByNumber(number, type) : _smart_ptr_t<SCHEME::CTask>();
        if (!task)
            return;
    }

    const long maximum = task->GetNumberParam();
    if (type == 0) {
        const CString options = UTIL::BitMaskToFieldValue(static_cast<unsigned char>(atoi(value)));
        int chosen = 0;
        // Places run from 1, and any digit 1–9 counts as chosen. For example, with NumberParam 3,
        // a choice in place 4 fails, and check type 1 allows a single choice.
        for (int j = 1; j <= options.GetLength(); ++j) {
            const char c = options[j - 1];
            if (c < '1' || c > '9')
                continue;
            ++chosen;
            if (j > maximum)
                AppealFrame::FailCheck(
                    pDX, id,
                    FormatWithInt("В поле выбран несуществующий пункт задания.\nВ задании "
                                  "существует %d пункта.",
                                  static_cast<int>(maximum)),
                    MB_ICONINFORMATION);
        }
        if (task->GetCheckTypeCode() == 1 && chosen > 1)
            AppealFrame::FailCheck(pDX, id, "В поле выбрано больше одного пункта.",
                                   MB_ICONINFORMATION);
    } else if (type == 1) {
        // A task without its check type has no alphabet to hold the value to.
        const CString alphabet =
            task->GetCheckType() ? task->GetCheckType()->GetCheckAlphabet() : CString();
        // Without a check type there is no alphabet, so any value passes.
        if (task->GetCheckType() && !UTIL::IsFromAlphabet(alphabet, value))
            AppealFrame::FailCheck(
                pDX, id,
                FormatWithText("Поле должно состоять из символов алфавита '%s'.", alphabet),
                MB_ICONINFORMATION);
    } else if (type == 2 || type == 3) {
        if (!UTIL::IsNumber(value) || value.GetLength() > 1)
            AppealFrame::FailCheck(pDX, id,
                                   "Поле может содержать только цифры.\nПоле может содержать не "
                                   "более 1 символа.",
                                   MB_ICONINFORMATION);
        const SCHEME::CTestType* testType = subject->GetTestType();
        const long testTypeCode =
            testType ? testType->GetTestTypeCode() : humanTest->GetTestTypeCode();
        // Test types 5, 7 and 8 start at 2 and the rest at 0. For example, test type 5 with
        // maximum 4 refuses "1", while test type 1 accepts "0".
        const int lowest = testTypeCode == 5 || testTypeCode == 7 || testTypeCode == 8 ? 2 : 0;
        const int mark = atoi(value);
        if (mark < lowest || mark > maximum) {
            CString text;
            text.Format("Значение поля должно быть в диапазоне от %d до %d.", lowest,
                        static_cast<int>(maximum));
            AppealFrame::FailCheck(pDX, id, text, MB_ICONINFORMATION);
        }
    }
}
