#include "CAppealInputDlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "AppealPageSet.h"
#include "CAppeal.h"
#include "CAppealAddInterviewDlg.h"
#include "CAppealDataPage.h"
#include "CConflictComissionPage.h"
#include "CConnectionDB.h"
#include "DialogItems.h"
#include "RbdRegion.h"

using AppealFrame::AskYesNo;
using AppealFrame::ShowError;
using AppealFrame::ShowNotice;
using QorControl::ToQt;

namespace {

constexpr long kFinalInterviewTest = 9;
constexpr long kFinalInterviewSubject = 20;
constexpr long kNoTaskTest = 4;
constexpr long kNoCommissionSubject = 25;

enum TaskAction : long { ActionUpdate = 1, ActionInsert = 3 };

/// The appeal's object words (genitive, accusative) by appeal and window type.
struct ObjectWords {
    const char* genitive = "апелляции";
    const char* accusative = "апелляцию";
    const char* items = "заданий";
};

ObjectWords WordsFor(const CAppeal& appeal, long windowType) {
    ObjectWords words;
    const long type = appeal.GetAppealTypeCode();
    if (type == 3 || type == 4) {
        words.genitive = "перепроверки";
        words.accusative = "перепроверку";
    }
    if (windowType == AppealFrame::WindowReview) {
        words.genitive = "пересмотра";
        words.accusative = "пересмотр";
        words.items = "критериев";
    }
    return words;
}

/// The caption that names control `id` (the label whose buddy it is).
QLabel* LabelOf(QWidget* dialog, QWidget* control) {
    for (QLabel* label : dialog->findChildren<QLabel*>())
        if (control && label->buddy() == control)
            return label;
    return nullptr;
}

}  // namespace

CAppealInputDlg::CAppealInputDlg(QWidget* parent) : CAppealBaseDlg(5016, parent) {
    QorControl::SetWindowText(this, "Ввод данных для апелляции");
    QBoxLayout* layout = BuildBaseControls(WithAppealId | WithDeclined);
    // The labels of the type and identifier change with the window type.
    if (QLabel* label = LabelOf(this, GetDlgItem(IdAppealType)))
        QorControl::SetDlgCtrlID(label, IdTypeLabel);
    if (QLabel* label = LabelOf(this, GetDlgItem(IdAppealId)))
        QorControl::SetDlgCtrlID(label, IdIdLabel);
    if (auto* declined = qobject_cast<QCheckBox*>(GetDlgItem(IdDeclined))) {
        declined->setEnabled(true);
        QObject::connect(declined, &QCheckBox::clicked, this, [this] { OnDeclined(); });
    }
    auto* row = new QHBoxLayout;
    AddButton(row, IdAddCriteria, "Ввод", &CAppealInputDlg::OnAddCriteria);
    AddButton(row, IdComplete, "Завершить ввод данных", &CAppealInputDlg::OnCompleteInput);
    row->addStretch(1);
    AddButton(row, IDCANCEL, "Закрыть", &CAppealInputDlg::OnCancel);
    layout->addLayout(row);
    // The template's size: wide enough for the header's texts and a page's row of buttons.
    resize(543, 536);
}

std::vector<AppealFrame::HostObject> CAppealInputDlg::RequiredObjects() const {
    return {{"appeal", appeal},
            {"scheme", scheme},
            {"regionArray", regionArray},
            {"connection", connection}};
}

std::vector<CAppealInputDlg::PageKind> CAppealInputDlg::PagePlan(long testType, long subject,
                                                                 long appealType, long windowType) {
    std::vector<PageKind> plan{PageKind::Barcode, PageKind::Appendix};
    if (!(testType == kNoTaskTest && subject == kNoCommissionSubject))
        plan.push_back(testType == kFinalInterviewTest && subject == kFinalInterviewSubject
                           ? PageKind::FinalInterviewTask
                           : PageKind::Task);
    if (appealType == 2)
        plan.push_back(PageKind::Decision);
    if (windowType != AppealFrame::WindowReview && subject != kNoCommissionSubject)
        plan.push_back(PageKind::ConflictCommission);
    return plan;
}

CAppealDataPage* CAppealInputDlg::CreatePage(PageKind kind) {
    if (kind == PageKind::ConflictCommission) {
        auto* page =
            new CConflictComissionPage(scheme, regionArray, connection, 0, appeal, nullptr);
        page->SetWindowType(windowType);
        page->SetWindow(windowType == AppealFrame::WindowRecheck ? 2 : 1);
        page->Create(CConflictComissionPage::IDD, this);
        return page;
    }
    AppealPages::Kind shared = AppealPages::Barcode;
    switch (kind) {
        case PageKind::Barcode:
            shared = AppealPages::Barcode;
            break;
        case PageKind::Appendix:
            shared = AppealPages::Appendix;
            break;
        case PageKind::FinalInterviewTask:
            shared = AppealPages::FinalInterviewTask;
            break;
        case PageKind::Task:
            shared = AppealPages::Task;
            break;
        case PageKind::Decision:
            shared = AppealPages::Decision;
            break;
        case PageKind::ConflictCommission:
            return nullptr;
    }
    AppealPages::Objects objects;
    objects.scheme = scheme;
    objects.regionArray = regionArray;
    objects.connection = connection;
    objects.settings = settings;
    objects.windowType = windowType;
    CAppealDataPage* page = AppealPages::Create(shared, 0, objects);
    if (!page)
        return nullptr;
    page->SetWindowType(windowType);
    page->Create(AppealPages::TemplateId(shared), this);
    return page;
}

INT_PTR CAppealInputDlg::RunInterviewReview(std::vector<APPEALTASK>& records) {
    CAppealAddInterviewDlg review(this);
    review.appeal = appeal;
    review.SetConnectionDB(connection);
    review.SetScheme(scheme);
    review.SetRegionArray(regionArray);
    const INT_PTR result = review.DoModal();
    if (result == IDOK)
        records = review.changedTasks;
    return result;
}

void CAppealInputDlg::_CreatePages() {
    const CHumanTest* test = appeal ? appeal->GetHumanTest().get() : nullptr;
    const long testType = test ? test->GetTestTypeCode() : 0;
    const long subject = test ? test->GetSubjectCode() : 0;
    const long appealType = appeal ? appeal->GetAppealTypeCode() : 0;
    for (PageKind kind : PagePlan(testType, subject, appealType, windowType))
        if (CAppealDataPage* page = CreatePage(kind))
            pages.push_back(page);
    CAppealBaseDlg::_CreatePages();
}

BOOL CAppealInputDlg::OnInitDialog() {
    CAppealBaseDlg::OnInitDialog();
    const long type = appeal->GetAppealTypeCode();
    ShowItem(IdAddCriteria, type == 1 || type == 2 || type == 4);
    if (type == 3 || type == 4) {
        SetItemText(IdDeclined, "Отклонена по решению предметной комиссии");
        SetItemText(IdTypeLabel, "Тип перепроверки");
        QorControl::SetWindowText(this, "Ввод данных для перепроверки");
        if (type == 3)
            ShowItem(IdDeclined, false);
    }
    if (windowType == AppealFrame::WindowReview) {
        SetItemText(IdTypeLabel, "Тип пересмотра");
        QorControl::SetWindowText(this, "Ввод данных для пересмотра");
    }
    static const char* const idLabels[] = {"ID апелляции", "ID перепроверки", "ID пересмотра"};
    if (windowType >= 1 && windowType <= 3)
        SetItemText(IdIdLabel, idLabels[windowType - 1]);
    _UpdateAppeal(appeal);
    CString error;
    CString comment;
    try {
        comment = appeal->GetAppealComment();
    } catch (const std::exception& fault) {
        error = fault.what();
    }
    if (!error.IsEmpty() || !chat.Read(comment, &error)) {
        ShowNotice(error);
        return FALSE;
    }
    if (!chat.DisplayText(1, &error)) {
        ShowNotice(error + FormatWithText("\nID '%s'", appeal->GetAppealID().AsText()));
        return FALSE;
    }
    const CHumanTest* test = appeal->GetHumanTest().get();
    ShowItem(IdAddCriteria, test && test->GetSubjectCode() == kFinalInterviewSubject &&
                                test->GetTestTypeCode() == kFinalInterviewTest);
    return TRUE;
}

void CAppealInputDlg::OnCompleteInput() {
    const ObjectWords words = WordsFor(*appeal, windowType);
    CString error;
    if (!appeal->CheckTasks(&error)) {
        CString text;
        text.Format("Ошибка при проверке %s для %s!\nНеверно введены данные:\r\n%s", words.items,
                    words.genitive, error.GetString());
        ShowError(text);
        return;
    }
    if (appeal->GetConditionCode() != 11) {
        ShowError(FormatWithText("Для %s не зарегистрирована печать бланков.\n", words.genitive));
        return;
    }
    // A refusal below puts the thread back as stored, so a retry adds the answer once.
    const CChat stored = chat;
    if (!chat.ReadAnswer(&error) || !chat.Write(&error)) {
        chat = stored;
        ShowNotice(error);
        return;
    }
    APPEALRESULT result;
    result.ResultCode = 12;
    result.WindowType = 1;
    try {
        result.SetAppealCommentStruct(chat.GetXmlText());
    } catch (const std::exception& fault) {
        chat = stored;
        ShowError(fault.what());
        return;
    }
    if (!AskYesNo(FormatWithText("Вы уверены, что хотите изменить %s?", words.accusative))) {
        chat = stored;
        return;
    }
    AppealFrame::CTransactionScope transaction(*connection);
    if (!transaction.Begin(&error) || !appeal->DoAction(result, *connection, &error) ||
        !transaction.Commit(&error)) {
        transaction.Rollback();
        chat = stored;
        ChangedElsewhere();
        ShowError(error);
        return;
    }
    // The library stores only; the appeal in memory follows what was committed.
    appeal->SetConditionCode(result.ResultCode);
    appeal->SetAppealComment(result.Comment);
    appeal->InitAppeal(*scheme, *regionArray, &error, false);
    _UpdateAppeal(appeal);
    ChangeStored();
    AfxMessageBox(FormatWithText("Ввод данных для %s завершен", words.genitive),
                  MB_OK | MB_ICONINFORMATION);
    EndDialog(IDOK);
}

void CAppealInputDlg::ChangedElsewhere() {
    ShowStored(*appeal, *scheme, *regionArray);
}

void CAppealInputDlg::ResetDeclined() {
    if (auto* declined = qobject_cast<QCheckBox*>(GetDlgItem(IdDeclined)))
        declined->setChecked(appeal->GetDeclinedByCommittee() != 0);
}

void CAppealInputDlg::OnDeclined() {
    const ObjectWords words = WordsFor(*appeal, windowType);
    if (appeal->GetConditionCode() != 11) {
        ResetDeclined();
        ShowError(FormatWithText("Для %s не зарегистрирована печать бланков.", words.genitive));
        return;
    }
    auto* declined = qobject_cast<QCheckBox*>(GetDlgItem(IdDeclined));
    const int flag = declined && declined->isChecked() ? 1 : 0;
    CString error;
    AppealFrame::CTransactionScope transaction(*connection);
    if (!transaction.Begin(&error) || !appeal->DoDecline(flag, *connection, &error) ||
        !transaction.Commit(&error)) {
        transaction.Rollback();
        ChangedElsewhere();
        ResetDeclined();
        ShowError(error);
        return;
    }
    appeal->SetDeclinedByCommittee(flag);
    _UpdateAppeal(appeal);
    ChangeStored();
}

void CAppealInputDlg::OnAddCriteria() {
    std::vector<APPEALTASK> records;
    if (RunInterviewReview(records) != IDOK)
        return;
    AppealFrame::CWaitNotice notice("Создается новое задание...", this);
    for (const APPEALTASK& record : records)
        StoreReviewRecord(record);
    for (CAppealDataPage* page : pages)
        if (page && page->PageName() == "Измененные критерии")
            page->UpdatePage(appeal);
}

void CAppealInputDlg::StoreReviewRecord(const APPEALTASK& record) {
    if (record.Code != ActionUpdate && record.Code != ActionInsert)
        return;
    _smart_ptr_t<CAppealTask> task(new CAppealTask);
    *task = record;
    _smart_ptr_t<CAppealTask> stored;
    if (record.Code == ActionUpdate) {
        const _smart_ptr_t<CAppealTaskData> tasks = appeal->GetTasks();
        if (tasks)
            stored = tasks->GetByNumber(record.TaskTypeCode, record.TaskNumber);
        if (!stored)
            return;  // no such task: nothing is written
        // The stored task with its new value; memory follows only after the commit.
        task.reset(new CAppealTask);
        APPEALTASK changed;
        changed.REGIONCODE = stored->GetREGIONCODE();
        changed.AppealTaskID = stored->GetAppealTaskID();
        changed.AppealFK = stored->GetAppealFK();
        changed.TaskTypeCode = stored->GetTaskTypeCode();
        changed.TaskNumber = stored->GetTaskNumber();
        changed.OldValue = stored->GetOldValue();
        changed.NewValue = record.NewValue;
        *task = changed;
    }
    CString error;
    AppealFrame::CTransactionScope transaction(*connection);
    if (!transaction.Begin(&error)) {
        ShowError(error);
        return;
    }
    const int written = record.Code == ActionUpdate ? task->UpdateAppealTask(*connection, &error)
                                                    : task->InsertAppealTask(*connection, &error);
    if (!written || !task->InitAppealTask(*appeal, *scheme, *regionArray, &error) ||
        !transaction.Commit(&error)) {
        transaction.Rollback();
        // Another station deleted the task, or the commit's outcome is unknown: the next record
        // and a retry work on the stored tasks.
        ChangedElsewhere();
        ShowError(error);
        return;
    }
    if (record.Code == ActionUpdate) {
        stored->SetNewValue(record.NewValue);
        CString ignored;
        stored->InitAppealTask(*appeal, *scheme, *regionArray, &ignored);
    } else if (appeal->GetTasks()) {
        appeal->GetTasks()->Add(task);
    }
    ChangeStored();
}
