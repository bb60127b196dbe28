#include "CAppealViewDlg.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <map>

#include "AppealUtils.h"
#include "CAppealChanges.h"
#include "CConnectionDB.h"
#include "CRecordset.h"
#include "DialogItems.h"
#include "Logging.h"
#include "UtilTables.h"

using QorControl::ToQt;
namespace Log = QorUtilLibrary::Logging;

namespace {

CString MarkText(long value) {
    CString text;
    text.Format("%d", int(value));
    return text;
}

const char* PassText(long mark100) {
    return mark100 == 1 ? "зач." : "незач.";
}

}  // namespace

CAppealViewDlg::CAppealViewDlg(QWidget* parent) : CAppealBaseDlg(IDD, parent) {
    setWindowTitle(ToQt("Просмотр апелляции"));
    QBoxLayout* layout = BuildBaseControls(WithDeclined);
    for (QLabel* label : findChildren<QLabel*>())
        if (label->buddy() == GetDlgItem(IdAppealType))
            QorControl::SetDlgCtrlID(label, IdAppealTypeLabel);
    auto* grid = new QGridLayout;
    auto field = [&](int row, int column, UINT labelId, const char* label, UINT id, bool hidden) {
        auto* caption = new QLabel(ToQt(label), this);
        QorControl::SetDlgCtrlID(caption, labelId);
        auto* edit = new QLineEdit(this);
        edit->setReadOnly(id != IdId);
        // Room for a whole identifier or date.
        const char* sample =
            id == IdId ? "DDDDDDDD-DDDD-DDDD-DDDD-DDDDDDDDDDDD" : "00.00.0000 00:00:00";
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(ToQt(sample)) + 12);
        QorControl::SetDlgCtrlID(edit, id);
        grid->addWidget(caption, row, column);
        grid->addWidget(edit, row, column + 1);
        caption->setVisible(!hidden);
        edit->setVisible(!hidden);
    };
    field(0, 0, IdIdLabel, "ID", IdId, false);
    field(1, 0, IdUpdateDateLabel, "Дата последнего изменения", IdUpdateDate, true);
    field(1, 2, IdSentDateLabel, "Дата отправки на обработку", IdSentDate, true);
    field(2, 0, IdMarksFrom, "Изменения баллов с", IdOldMark, true);
    field(2, 2, IdMarksTo, "на", IdNewMark, true);
    layout->insertLayout(1, grid);
    auto* buttons = new QHBoxLayout;
    AddButton(buttons, IdPrevious, "Предыдущая", &CAppealViewDlg::OnPrev);
    AddButton(buttons, IdNext, "Следующая", &CAppealViewDlg::OnNext);
    buttons->addStretch(1);
    AddButton(buttons, IDCANCEL, "Закрыть", &CAppealViewDlg::OnCancel);
    layout->addLayout(buttons);
}

CAppealViewDlg::~CAppealViewDlg() = default;

void CAppealViewDlg::SetConnectionDB(CConnectionDB* value) {
    CAppealBaseDlg::SetConnectionDB(value);
}

void CAppealViewDlg::SetWindowType(long value) {
    CAppealBaseDlg::SetWindowType(value);
}

std::vector<AppealFrame::HostObject> CAppealViewDlg::RequiredObjects() const {
    return {{"appealArray", appealArray},
            {"scheme", scheme},
            {"regionArray", regionArray},
            {"connection", connection}};
}

long CAppealViewDlg::Count() const {
    return appealArray ? long(appealArray->Size()) : 0;
}

const CAppeal* CAppealViewDlg::At(long index) const {
    if (index < 0 || index >= Count())
        return nullptr;
    return appealArray->Get(static_cast<unsigned long>(index)).get();
}

void CAppealViewDlg::_CreatePages() {
    AppealPages::Objects objects;
    objects.scheme = scheme;
    objects.regionArray = regionArray;
    objects.connection = connection;
    objects.settings = settings;
    objects.windowType = windowType;
    // The pages follow the appeal shown first, found before they are made.
    const CAppeal* first = At(current);
    long type = 0, testType = 0;
    if (first) {
        type = first->GetAppealTypeCode();
        if (first->GetHumanTest())
            testType = first->GetHumanTest()->GetTestTypeCode();
    }
    AddPages(AppealPages::PageSet(AppealPages::ViewDialog, type, testType), objects,
             {AppealPages::FinalInterviewTask});
    CAppealBaseDlg::_CreatePages();
}

BOOL CAppealViewDlg::OnInitDialog() {
    Log::Trace(Log::Level::Tracing, "QorControl", "Src\\AppealViewDlg",
               "CAppealViewDlg::OnInitDialog", 210, "%s",
               "Инициализация диалога просмотра апелляций.\r\n");
    current = Count() - 1;
    if (appeal)
        for (long i = 0; i < Count(); ++i)
            if (At(i) && At(i)->GetAppealID().AsText() == appeal->GetAppealID().AsText()) {
                current = i;
                break;
            }
    CAppealBaseDlg::OnInitDialog();
    if (current == -1) {
        AppealFrame::ShowInfo(windowType == AppealFrame::WindowReview ? "Пересмотр был удалён."
                                                                      : "Апелляция была удалена.");
        EndDialog(IDCANCEL);
        return FALSE;
    }
    const long type = At(current)->GetAppealTypeCode();
    if (windowType == AppealFrame::WindowRecheck)
        SetItemText(IdDeclined, "Отклонена по решению предметной комиссии");
    if (type == 5 && GetDlgItem(IdMarksFrom) && GetDlgItem(IdDeclined)) {
        SetItemText(IdMarksFrom, "Изменение результата с");
        ShowItem(IdDeclined, false);
    }
    if (GetDlgItem(IdAppealTypeLabel)) {
        if (type == 3 || type == 4) {
            SetItemText(IdAppealTypeLabel, "Тип перепроверки");
        } else if (type == 5) {
            setWindowTitle(ToQt("Просмотр собеседования"));
            ShowItem(IdAppealTypeLabel, false);
            ShowItem(IdAppealType, false);
        } else if (windowType == AppealFrame::WindowReview) {
            ShowItem(IdAppealTypeLabel, false);
        } else {
            SetItemText(IdAppealTypeLabel, "Тип апелляции");
        }
    }
    _UpdateAppeal(At(current));
    SetItemText(IdId, At(current)->GetAppealID().AsText());
    Log::Trace(Log::Level::Tracing, "QorControl", "Src\\AppealViewDlg",
               "CAppealViewDlg::OnInitDialog", 298, "%s",
               "Инициализация диалога просмотра апелляций завершена.\r\n");
    return TRUE;
}

void CAppealViewDlg::_UpdateAppeal(const CAppeal* shown) {
    if (!shown)
        return;
    CAppealBaseDlg::_UpdateAppeal(shown);
    const long type = shown->GetAppealTypeCode();
    CString condition = AppealUtils::GetConditionString(type, shown->GetConditionCode());
    if (windowType == AppealFrame::WindowReview)
        AppealUtils::AppealToComposition(&condition);
    const char* typeWord = "";
    const char* captionWord = "";
    if (type == 1 || type == 2)
        typeWord = captionWord = " апелляции";
    else if (type == 3 || type == 4)
        typeWord = captionWord = " перепроверки";
    else if (type == 5)
        typeWord = " пересмотра";
    SetItemText(IdAppealTypeLabel, FormatWithText("Тип%s", typeWord));
    setWindowTitle(ToQt(FormatWithText("Просмотр%s", captionWord)));
    // The identifier field follows the appeal shown, also when paging.
    SetItemText(IdId, shown->GetAppealID().AsText());
    chat.SetCondition(condition);
    if (!ShowThread(*shown, 1))
        return;
    DisplayMarkChangesWindows(shown->GetConditionCode() == 100 && type != 2 ? SW_SHOW : SW_HIDE,
                              shown);
    DisplayUpdatesWindows(shown);
    if (QWidget* previous = GetDlgItem(IdPrevious))
        previous->setEnabled(current > 0);
    if (QWidget* next = GetDlgItem(IdNext))
        next->setEnabled(current < Count() - 1);
}

void CAppealViewDlg::OnNext() {
    if (current < Count() - 1)
        ++current;
    _UpdateAppeal(At(current));
}

void CAppealViewDlg::OnPrev() {
    if (current > 0)
        --current;
    _UpdateAppeal(At(current));
}

void CAppealViewDlg::DisplayUpdatesWindows(const CAppeal* shown) {
    if (GetDlgItem(IdUpdateDate)) {
        ShowItem(IdUpdateDate, true);
        const _smart_ptr_t<CAppealChanges> changes = shown->GetChanges();
        SetItemText(IdUpdateDate, changes ? changes->GetUpdateDate() : CString());
        ShowItem(IdUpdateDateLabel, true);
    }
    if (GetDlgItem(IdSentDate)) {
        ShowItem(IdSentDate, false);
        ShowItem(IdSentDateLabel, false);
    }
}

void CAppealViewDlg::PassTexts(const CAppeal& shown, CString& oldText, CString& newText) {
    // Without a stored change record its pass marks are unknown: their texts stay empty.
    const _smart_ptr_t<CAppealChanges> changes = shown.GetChanges();
    const bool stored = changes && !changes->GetAppealID().IsNull();
    auto recorded = [stored](long mark100) {
        return stored ? CString(PassText(mark100)) : CString();
    };
    const long oldMark = stored ? changes->GetOldMark100() : 0;
    const long newMark = stored ? changes->GetNewMark100() : 0;
    const _smart_ptr_t<CHumanTest> test = shown.GetHumanTest();
    const _smart_ptr_t<CParticipant> person = shown.GetParticipant();
    std::vector<CString> tests;
    CString error;
    {
        CRecordset rs(&static_cast<CDatabase&>(*connection));
        rs.SetParameters({CDatabaseParam(person ? person->GetParticipantID().AsText() : CString()),
                          CDatabaseParam(test ? test->GetSubjectCode() : 0L)});
        if (!UTIL::OpenTable(&rs, "[]", CRecordset::forwardOnly,
                             "SELECT HumanTestID FROM res_HumanTests,\n\trbd_Participants\nWHERE "
                             "ParticipantID = ParticipantFK\nAND ParticipantID = ?\nAND "
                             "SubjectCode = ?",
                             CRecordset::readOnly, &error)) {
            AppealFrame::ShowError(
                "Запрос на вывод информации о количестве человеко-тестов по "
                "сочинению (изложению) не может быть обработан");
        } else {
            for (; !rs.IsEOF(); rs.MoveNext()) {
                CString id;
                rs.GetFieldValue(short(0), id);
                tests.push_back(id);
            }
        }
    }
    if (tests.size() < 2) {
        oldText = recorded(oldMark);
        newText = recorded(newMark);
        return;
    }
    std::map<long, CString> byMark;
    for (const CString& id : tests) {
        CRecordset rs(&static_cast<CDatabase&>(*connection));
        rs.SetParameters({CDatabaseParam(id)});
        if (!UTIL::OpenTable(
                &rs, "[]", CRecordset::forwardOnly,
                "SELECT PrimaryMark, TestResultA FROM res_Marks\nWHERE HumanTestID = ?",
                CRecordset::readOnly, &error)) {
            AppealFrame::ShowError(
                "Запрос на вывод информации об оценках за сочинение "
                "(изложении) не может быть обработан");
            continue;
        }
        if (rs.IsEOF())
            continue;
        CString mark, result;
        rs.GetFieldValue(short(0), mark);
        rs.GetFieldValue(short(1), result);
        byMark.emplace(atol(mark), result);
    }
    // With no mark row at all the old result has no source: it stays empty.
    oldText = byMark.empty() ? CString() : byMark.begin()->second;
    newText = byMark.size() < 2 ? recorded(newMark) : std::next(byMark.begin())->second;
}

void CAppealViewDlg::DisplayMarkChangesWindows(int show, const CAppeal* shown) {
    const bool visible = show == SW_SHOW;
    ShowItem(IdOldMark, visible);
    ShowItem(IdNewMark, visible);
    CString oldText, newText;
    if (shown && visible) {
        if (shown->GetAppealTypeCode() == 5) {
            PassTexts(*shown, oldText, newText);
        } else if (const _smart_ptr_t<CAppealChanges> changes = shown->GetChanges();
                   changes && !changes->GetAppealID().IsNull()) {
            // Without a stored change record the fields stay empty.
            oldText = MarkText(changes->GetOldPrimaryMark());
            newText = MarkText(changes->GetNewPrimaryMark());
        }
    }
    SetItemText(IdOldMark, oldText);
    SetItemText(IdNewMark, newText);
    ShowItem(IdMarksFrom, visible);
    ShowItem(IdMarksTo, visible);
    ShowItem(IdUpdateDateLabel, visible);
}
