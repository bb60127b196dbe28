/*
 * Lists the tasks or criteria that an appeal changes, and lets the user add or delete them with
 * database transactions. Each list row shows a caption, the old and new values, and the previous
 * and new marks. The marks come from the appeal's change entries, matched to the row by position.
 * Each row's item data holds a pointer to its task, which OnDelete uses to find the task again in
 * the appeal's task array before deleting it. After a successful store the page reports
 * ChangeStored. After a failed one it reports ChangedElsewhere, so the stored state is read again.
 */
#include "CAppealTaskPage.h"

#include <QPushButton>
#include <QResizeEvent>

#include <cstdlib>
#include <cstring>

#include "AppealFrame.h"
#include "CAppeal.h"
#include "CAppealAddTaskDlg.h"
#include "CAppealTask.h"
#include "CConnectionDB.h"
#include "CHumanTest.h"
#include "CReportCtrl.h"
#include "CSubject.h"
#include "CTasksConfig.h"
#include "Logging.h"
#include "PageLayout.h"
#include "TaskCaptions.h"
#include "UtilText.h"

namespace {

using QorUtilLibrary::Logging::Level::Tracing;

/// The four bytes of a mark entry: two markers (both 255 without marks), the previous and the
/// new mark.
struct MarkBytes {
    // Both markers are 255 when the entry carries no marks. Any other pair means previous and next
    // hold marks.
    unsigned char marker[2];
    unsigned char previous;
    unsigned char next;
};

// The static_assert ties the byte layout to the size of task_data_t, so a change in either breaks
// the build instead of copying too few or too many bytes.
MarkBytes Bytes(CAppealChanges::task_data_t entry) {
    MarkBytes bytes;
    static_assert(sizeof bytes == sizeof entry);
    std::memcpy(&bytes, &entry, sizeof bytes);
    return bytes;
}

// An entry whose markers say "no marks", so columns 3 and 4 stay blank.
CAppealChanges::task_data_t EmptyEntry() {
    const MarkBytes bytes = {{255, 255}, 0, 0};
    CAppealChanges::task_data_t entry;
    std::memcpy(&entry, &bytes, sizeof entry);
    return entry;
}

/// A type A value (a mask) as its five options, chosen ones as 'x'.
CString OptionsText(const CString& value) {
    // The value is parsed with atoi and truncated to one byte, so only the low eight bits reach
    // the mask conversion. For example, "300" becomes 44. Non-numeric text parses as 0.
    CString text = UTIL::BitMaskToFieldValue(static_cast<unsigned char>(atoi(value)));
    text.Replace('1', 'x');
    return text;
}

// Captions in review mode (windowType 3) are criterion labels: for tests of type 9 they come from
// the interview captions. Otherwise numbers up to 5 give "К1" to "К5", 6 gives "З/НЗ", and higher
// numbers count on from "Т1", so 8 gives "Т2".
CString RowCaption(const CAppeal& appeal, long windowType, const CAppealTask& task) {
    const long type = task.GetTaskTypeCode(), number = task.GetTaskNumber();
    _smart_ptr_t<CHumanTest> humanTest = appeal.GetHumanTest();
    if (windowType == 3) {
        if (humanTest && humanTest->GetTestTypeCode() == 9)
            return AppealPages::InterviewCaption(type, number);
        CString caption;
        if (number <= 5)
            caption = FormatWithInt("К%d", static_cast<int>(number));
        else if (number == 6)
            caption = "З/НЗ";
        else
            caption = FormatWithInt("Т%d", static_cast<int>(number - 6));
        return caption;
    }
    // For tasks, the subject's task configuration supplies the caption when it knows this type and
    // number: an exercise by its display value, or a criterion together with its parent exercise.
    // oral adds the "{устн} " prefix.
    bool oral = false;
    const SCHEME::CSubject* subject =
        humanTest ? AppealPages::TaskSubject(*humanTest, type, &oral) : nullptr;
    const char* prefix = oral ? "{устн} " : "";
    CString caption;
    if (SCHEME::CTasksConfig* config = subject ? subject->GetTasksConfig() : nullptr) {
        if (const auto* exercise = config->FindExercise(type, number)) {
            caption.Format("%sЗадание №%s", prefix, exercise->DisplayValue.GetString());
            return caption;
        }
        if (const auto* criterion = config->FindCriterion(type, number)) {
            const CString exercise =
                criterion->Parent ? criterion->Parent->DisplayValue : CString();
            caption.Format("%sЗадание №%s [%s]", prefix, exercise.GetString(),
                           criterion->DisplayValue.GetString());
            return caption;
        }
    }
    // Fallback when nothing in the configuration matches: a letter from the type code plus a
    // two-digit number. For example, type 1 and number 7 give "B07".
    caption.Format("%s%c%02d", prefix, static_cast<char>('A' + type), static_cast<int>(number));
    return caption;
}

}  // namespace

CAppealTaskPage::CAppealTaskPage(SCHEME::CScheme* scheme, RBD::CRegionArray* regionArray,
                                 CConnectionDB* connection, int readOnly, QWidget* parent)
    : CAppealDataPage(scheme, regionArray, connection, readOnly, parent) {
    // The list and both buttons come from the shared list-page helper. The page keeps pointers to
    // them for the handlers and for layout.
    const AppealPages::ListPageControls controls =
        AppealPages::MakeListPage(this, IdList, IdAdd, IdDelete);
    m_list = controls.list;
    m_add = controls.add;
    m_delete = controls.remove;
    connect(m_add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
}

CAppealTaskPage::~CAppealTaskPage() = default;

BOOL CAppealTaskPage::OnInitDialog() {
    CAppealDataPage::OnInitDialog();
    m_list->SetExtendedStyle(CReportCtrl::LVS_EX_FULLROWSELECT | CReportCtrl::LVS_EX_GRIDLINES |
                             CReportCtrl::LVS_EX_FLATSB);
    // Review mode renames the first three columns for criteria. The two mark columns are the same
    // in both modes.
    const bool review = windowType == 3;
    m_list->InsertColumn(0, review ? "Критерий" : "Задание", CReportCtrl::LVCFMT_LEFT, 150);
    m_list->InsertColumn(1, review ? "Старое назначение" : "Старый ответ", CReportCtrl::LVCFMT_LEFT,
                         70);
    m_list->InsertColumn(2, review ? "Новое назначение" : "Новый ответ", CReportCtrl::LVCFMT_LEFT,
                         70);
    m_list->InsertColumn(3, "Прежний балл", CReportCtrl::LVCFMT_LEFT, 70);
    m_list->InsertColumn(4, "Новый балл", CReportCtrl::LVCFMT_LEFT, 70);
    // A read-only page hides the buttons. PlaceListPage also receives readOnly to lay out without
    // them.
    if (readOnly) {
        m_add->hide();
        m_delete->hide();
    }
    AppealPages::PlaceListPage(this, {m_list, m_add, m_delete}, readOnly);
    return TRUE;
}

// Repeats the placement on every resize, because the helper positions the controls by hand.
void CAppealTaskPage::resizeEvent(QResizeEvent* event) {
    CAppealDataPage::resizeEvent(event);
    AppealPages::PlaceListPage(this, {m_list, m_add, m_delete}, readOnly);
}

int CAppealTaskPage::PageActive() {
    if (!appeal)
        return 0;
    const long type = appeal->GetAppealTypeCode();
    // The page applies only to appeals of types 1, 3, 4 and 5. Without an appeal it is inactive.
    return type == 1 || type == 3 || type == 4 || type == 5 ? 1 : 0;
}

CString CAppealTaskPage::PageName() {
    return windowType == 3 ? "Измененные критерии" : "Измененные задания";
}

// Picks the change entry at the same position as the list row, so rows and entries must be in the
// same order. A missing change record or an out-of-range row gives the empty entry.
CAppealChanges::task_data_t CAppealTaskPage::MarkEntry(const CAppeal& appeal, long row) {
    if (_smart_ptr_t<CAppealChanges> changes = appeal.GetChanges()) {
        const std::vector<CAppealChanges::task_data_t> entries = changes->GetTasksInfo();
        if (row >= 0 && static_cast<size_t>(row) < entries.size())
            return entries[static_cast<size_t>(row)];
    }
    return EmptyEntry();
}

void CAppealTaskPage::UpdatePage(const CAppeal* appeal) {
    CAppealDataPage::UpdatePage(appeal);
    QorUtilLibrary::Logging::Trace(Tracing, "QorAC", "Src\\AppealTaskPage",
                                   "CAppealTaskPage::UpdatePage", __LINE__,
                                   "Обновление данных о заданиях апелляции...\r\n");
    // The list is rebuilt from scratch each time, so rows always follow the current order of the
    // task array.
    m_list->DeleteAllItems();
    if (appeal)
        if (_smart_ptr_t<CAppealTaskData> tasks = appeal->GetTasks())
            for (unsigned long i = 0; i < tasks->Size(); ++i) {
                // The row returned by InsertItem, not the loop index, selects the mark entry and
                // the row to fill.
                const long row = m_list->InsertItem(static_cast<int>(i), CString());
                _UpdateItem(row, tasks->Get(i).get(), MarkEntry(*appeal, row));
            }
    QorUtilLibrary::Logging::Trace(Tracing, "QorAC", "Src\\AppealTaskPage",
                                   "CAppealTaskPage::UpdatePage", __LINE__,
                                   "Данные обновлены...\r\n");
}

void CAppealTaskPage::_UpdateItem(long row, const CAppealTask* task,
                                  const CAppealChanges::task_data_t& entry) {
    if (!task || !appeal)
        return;
    const int line = static_cast<int>(row);
    m_list->SetItemText(line, 0, RowCaption(*appeal, windowType, *task));
    CString oldValue = task->GetOldValue(), newValue = task->GetNewValue();
    if (task->GetTaskTypeCode() == 0) {
        oldValue = OptionsText(oldValue);
        newValue = OptionsText(newValue);
    }
    // Review values are cut to their first two characters, after the type-0 conversion.
    if (windowType == 3) {
        oldValue = oldValue.Left(2);
        newValue = newValue.Left(2);
    }
    m_list->SetItemText(line, 1, oldValue);
    m_list->SetItemText(line, 2, newValue);
    const MarkBytes bytes = Bytes(entry);
    // Marks appear only when neither marker byte is 255. Otherwise both mark cells are cleared, so
    // a reused row keeps no stale marks.
    if (bytes.marker[0] != 255 && bytes.marker[1] != 255) {
        m_list->SetItemText(line, 3, FormatWithInt("%d", bytes.previous));
        m_list->SetItemText(line, 4, FormatWithInt("%d", bytes.next));
    } else {
        m_list->SetItemText(line, 3, CString());
        m_list->SetItemText(line, 4, CString());
    }
    // Stores the raw task pointer. It stays meaningful only while the task array holds that task,
    // which OnDelete checks through GetByID.
    m_list->SetItemData(line, reinterpret_cast<DWORD_PTR>(task));
}

void CAppealTaskPage::OnAdd() {
    // Adding needs the appeal, the connection, the scheme and the region array, because the new
    // task is inserted and then initialised against the scheme and regions.
    if (!appeal || !connection || !scheme || !regionArray)
        return;
    CAppealAddTaskDlg dialog(this);
    dialog.appeal = appeal;
    dialog.windowType = windowType;
    if (dialog.DoModal() != IDOK)
        return;
    AppealFrame::CWaitNotice notice("Создается новое задание...", this);
    // The dialog's task is copied into a new object, so the dialog's copy does not become the
    // appeal's task.
    _smart_ptr_t<CAppealTask> task(new CAppealTask());
    *task = dialog.appealTask;
    // Each changed task is a row of its own: one without an identifier gets a new one.
    if (task->GetAppealTaskID().IsNull())
        task->SetAppealTaskID(CGuid::New());
    AppealFrame::CTransactionScope transaction(*connection);
    CString error;
    // The steps run in order and stop at the first failure. Insert, initialisation and commit can
    // each fill error for the message box.
    if (!transaction.Begin() || !task->InsertAppealTask(connection->GetConnection(), &error) ||
        !task->InitAppealTask(*appeal, *scheme, *regionArray, &error) ||
        !transaction.Commit(&error)) {
        transaction.Rollback();
        // A commit of unknown outcome may have stored the task: the list shows what is stored.
        ChangedElsewhere();
        notice.ErrorBox(error);
        return;
    }
    // Only after the commit is the task added to the in-memory array and listed as a new last row.
    _smart_ptr_t<CAppealTaskData> tasks = appeal->GetTasks();
    tasks->Add(task);
    const long row = m_list->InsertItem(m_list->GetItemCount(), CString());
    _UpdateItem(row, task.get(), MarkEntry(*appeal, row));
    notice.Close();
    ChangeStored();
}

void CAppealTaskPage::OnDelete() {
    if (!appeal || !connection)
        return;
    // The selection mark is -1 when no row has been selected.
    const int row = m_list->GetSelectionMark();
    if (row < 0) {
        AppealFrame::ShowInfo("Выберите задание для удаления.");
        return;
    }
    const auto* listed = reinterpret_cast<const CAppealTask*>(m_list->GetItemData(row));
    if (!listed) {
        AppealFrame::ShowError(
            FormatWithText("NULL ссылка на апелляцию (2)\n '%s' ", appeal->GetAppealID().AsText()));
        return;
    }
    _smart_ptr_t<CAppealTaskData> tasks = appeal->GetTasks();
    // The task is looked up again by region code and identifier, so the one deleted is the object
    // held in the array, not merely the pointer stored in the row.
    _smart_ptr_t<CAppealTask> task =
        tasks ? tasks->GetByID(listed->GetREGIONCODE(), listed->GetAppealTaskID())
              : _smart_ptr_t<CAppealTask>();
    if (!task) {
        AppealFrame::ShowInfo("Объект не найден в массиве.");
        return;
    }
    CString question;
    // Review mode asks by criterion number. Otherwise the question names the task type and a
    // two-digit number, and the type name is empty when the task has no type.
    if (windowType == 3) {
        question =
            FormatWithInt("Удалить критерий №'%d'?", static_cast<int>(task->GetTaskNumber()));
    } else {
        const CString typeName = task->GetTaskType() ? task->GetTaskType()->name : CString();
        question.Format("Удалить задание '%s%02d'?", typeName.GetString(),
                        static_cast<int>(task->GetTaskNumber()));
    }
    if (!AppealFrame::AskYesNo(question, true))
        return;
    AppealFrame::CWaitNotice notice("Удаляется задание...", this);
    AppealFrame::CTransactionScope transaction(*connection);
    CString error;
    if (!transaction.Begin() || !task->DeleteAppealTask(connection->GetConnection(), &error) ||
        !transaction.Commit(&error)) {
        transaction.Rollback();
        // Another station deleted the task, or the commit's outcome is unknown: the dialog reads
        // the appeal again, so that a retry acts on the stored tasks.
        ChangedElsewhere();
        notice.ErrorBox(error);
        return;
    }
    // The in-memory array and the list row are updated only after a successful commit.
    tasks->Del(task);
    m_list->DeleteItem(row);
    notice.Close();
    ChangeStored();
}
