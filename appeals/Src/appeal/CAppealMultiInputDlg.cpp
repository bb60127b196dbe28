#include "CAppealMultiInputDlg.h"

#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>

#include "AppealUtils.h"
#include "AppendixPrinter.h"
#include "CAppealInputDlg.h"
#include "CAppealSelectDlg.h"
#include "CAppealViewDlg.h"
#include "CConnectionDB.h"
#include "CKorvaneSettings.h"
#include "CQORClient.h"
#include "CReportCtrl.h"
#include "CSchool.h"
#include "CSubject.h"
#include "DIRFN.h"
#include "DialogItems.h"
#include "IFileChooser.h"
#include "RbdRegion.h"

using AppealFrame::AskYesNo;
using AppealFrame::ShowError;
using AppealFrame::ShowInfo;
using AppealFrame::ShowNotice;
using QorControl::ToQt;

namespace {

/// The plural genitive, plural and singular words of a window type.
struct ListWords {
    const char* many;
    const char* plural;
    const char* single;
};

/// Runs calls on the appeals manager; a failure it raises instead of reporting becomes `*error`.
template <class Calls>
int ManagerCall(CString* error, Calls calls) {
    try {
        return calls() ? 1 : 0;
    } catch (const _com_error& fault) {
        *error = fault.ErrorMessage();
    } catch (CException* fault) {
        char text[1024] = {};
        fault->GetErrorMessage(text, sizeof text);
        fault->Delete();
        *error = text;
    }
    return 0;
}

const ListWords& WordsOf(long windowType) {
    static const ListWords words[] = {{"апелляций", "апелляции", "Апелляция"},
                                      {"перепроверок", "перепроверки", "Перепроверка"},
                                      {"пересмотров", "пересмотры", "пересмотр"}};
    return words[windowType == 2 ? 1 : windowType == 3 ? 2 : 0];
}

CString Format2(const char* format, const char* first, const char* second) {
    CString text;
    text.Format(format, first, second);
    return text;
}

const UINT kButtons[] = {
    CAppealMultiInputDlg::IdSelect,         CAppealMultiInputDlg::IdCheckAll,
    CAppealMultiInputDlg::IdClearAll,       CAppealMultiInputDlg::IdPrintSheets,
    CAppealMultiInputDlg::IdPrintProtocols, CAppealMultiInputDlg::IdDecline,
    CAppealMultiInputDlg::IdOpen,           CAppealMultiInputDlg::IdRegisterPrinting,
    CAppealMultiInputDlg::IdSaveAudio,
};

/// Another station holds the record.
const char* HeldText(long windowType) {
    static const char* const held[] = {"Апелляция блокирована другим пользователем.",
                                       "Перепроверка блокирована другим пользователем.",
                                       "Пересмотр блокирован другим пользователем."};
    return held[windowType == 2 ? 1 : windowType == 3 ? 2 : 0];
}

template <class T>
int Order(const T& first, const T& second) {
    return first < second ? -1 : second < first ? 1 : 0;
}

}  // namespace

CAppealMultiInputDlg::CAppealMultiInputDlg(QWidget* parent) : CAppealDialog(IDD, parent) {
    QorControl::SetWindowText(this, "Множественный ввод данных для апелляций");
    logger.ClearData("[ac_Appeals]");
    auto* list = new CReportCtrl(this);
    QorControl::SetDlgCtrlID(list, IdList);
    list->SetColumnClickHandler([this](int, int column) { OnColumnClick(column); });
    struct Button {
        UINT id;
        const char* text;
        void (CAppealMultiInputDlg::*handler)();
    };
    const Button buttons[] = {
        {IdSelect, "Выборка для списка", &CAppealMultiInputDlg::OnSelect},
        {IdCheckAll, "Выбрать все", &CAppealMultiInputDlg::OnCheckAll},
        {IdClearAll, "Снять выделение", &CAppealMultiInputDlg::OnClearAll},
        {IdPrintSheets, "Печать\nкомплектов", &CAppealMultiInputDlg::OnPrintSheets},
        {IdPrintProtocols, "Печать\nпротоколов", &CAppealMultiInputDlg::OnPrintProtocols},
        {IdDecline, "Отклонение апелляций", &CAppealMultiInputDlg::OnDecline},
        {IdOpen, "Просмотр апелляции", &CAppealMultiInputDlg::OnOpen},
        {IdRegisterPrinting, "Регистрация печати", &CAppealMultiInputDlg::OnRegisterPrinting},
        {IdSaveAudio, "Выгрузка аудиозаписей", &CAppealMultiInputDlg::OnSaveAudio},
        {IDCANCEL, "Закрыть", nullptr},
    };
    for (const Button& b : buttons) {
        auto* button = new QPushButton(ToQt(b.text), this);
        button->setAutoDefault(false);
        QorControl::SetDlgCtrlID(button, b.id);
        if (b.handler)
            QObject::connect(button, &QPushButton::clicked, this,
                             [this, h = b.handler] { (this->*h)(); });
    }
    QObject::connect(static_cast<QPushButton*>(GetDlgItem(IDCANCEL)), &QPushButton::clicked, this,
                     [this] { OnCancel(); });
    FitButtons();
    resize(std::max(615, minimumWidth()), std::max(423, minimumHeight()));
}

void CAppealMultiInputDlg::FitButtons() {
    // One column as wide as its widest caption (92 pixels at least, which leaves the list the
    // 109 pixels' margin); each button keeps the height its caption's lines need.
    std::vector<QWidget*> column;
    for (UINT id : kButtons)
        column.push_back(GetDlgItem(id));
    column.push_back(GetDlgItem(IDCANCEL));
    int width = 92;
    for (QWidget* button : column)
        width = std::max(width, button->sizeHint().width());
    int stack = 8;
    for (QWidget* button : column) {
        button->resize(width, button->sizeHint().height());
        stack += button->height() + 8;
    }
    // "Закрыть" stands below the column, never over its last button.
    setMinimumSize(8 + 200 + 8 + width + 9, stack + 9);
}

CAppealMultiInputDlg::~CAppealMultiInputDlg() = default;

std::vector<AppealFrame::HostObject> CAppealMultiInputDlg::RequiredObjects() const {
    return {{"scheme", scheme},
            {"regionArray", regionArray},
            {"connection", connection},
            {"client", client}};
}

CReportCtrl* CAppealMultiInputDlg::List() const {
    return static_cast<CReportCtrl*>(GetDlgItem(IdList));
}

BOOL CAppealMultiInputDlg::OnInitDialog() {
    CAppealDialog::OnInitDialog();
    CReportCtrl* list = List();
    list->SetExtendedStyle(CReportCtrl::LVS_EX_FLATSB | CReportCtrl::LVS_EX_FULLROWSELECT |
                           CReportCtrl::LVS_EX_CHECKBOXES | CReportCtrl::LVS_EX_GRIDLINES);
    struct ColumnSpec {
        const char* heading;
        int width;
    };
    const ColumnSpec columns[] = {{"ID", 40},
                                  {"#", 50},
                                  {"Учреждение", 80},
                                  {"Фамилия", 150},
                                  {"Номер документа", 80},
                                  {"Экзамен", 80},
                                  {"Состояние", 180}};
    if (list->GetColumnCount() == 0) {
        int column = 0;
        for (const ColumnSpec& c : columns)
            list->InsertColumn(column++, c.heading, CReportCtrl::LVCFMT_LEFT, c.width);
    }
    if (windowType == AppealFrame::WindowRecheck) {
        QorControl::SetWindowText(this, "Множественный ввод данных для перепроверок");
        QorControl::SetWindowText(GetDlgItem(IdDecline), "Отклонение перепроверки");
        QorControl::SetWindowText(GetDlgItem(IdOpen), "Просмотр перепроверки");
    } else if (windowType == AppealFrame::WindowReview) {
        QorControl::SetWindowText(this, "Множественный ввод данных для пересмотров");
        QorControl::SetWindowText(GetDlgItem(IdDecline), "Отклонение пересмотров");
        QorControl::SetWindowText(GetDlgItem(IdOpen), "Просмотр");
        QorControl::SetWindowText(GetDlgItem(IdPrintSheets), "Печать работ");
        GetDlgItem(IdPrintProtocols)->hide();
    }
    FitButtons();
    using namespace AppealFrame;
    std::vector<std::pair<UINT, std::function<void()>>> keys = {
        {ID_ACCEL_F1, [this] { OnSelect(); }},
        {ID_ACCEL_F2, [this] { OnCheckAll(); }},
        {ID_ACCEL_F3, [this] { OnClearAll(); }},
        {ID_ACCEL_F4, [this] { OnPrintSheets(); }},
        {ID_ACCEL_CTRL_P, [this] { OnPrintSheets(); }},
        {ID_ACCEL_F6, [this] { OnDecline(); }},
        {ID_ACCEL_F7, [this] { OnOpen(); }},
        {ID_ACCEL_CTRL_V, [this] { OnOpen(); }},
        // Kept in window type 3, where the protocols' button is hidden.
        {ID_ACCEL_F5, [this] { OnPrintProtocols(); }},
    };
    InstallAccelerators(this, keys);
    OnSize();
    OnSelect();
    return TRUE;
}

void CAppealMultiInputDlg::resizeEvent(QResizeEvent* event) {
    CAppealDialog::resizeEvent(event);
    OnSize();
}

void CAppealMultiInputDlg::OnSize() {
    const int width = this->width();
    const int height = this->height();
    // The list ends 8 pixels left of the buttons' column.
    const int column = GetDlgItem(IDCANCEL) ? GetDlgItem(IDCANCEL)->width() : 92;
    if (QWidget* list = GetDlgItem(IdList))
        list->setGeometry(8, 8, std::max(0, width - column - 17 - 8), std::max(0, height - 9 - 8));
    int y = 8;
    for (UINT id : kButtons) {
        QWidget* button = GetDlgItem(id);
        if (!button)
            continue;
        button->move(width - 9 - button->width(), y);
        y += button->height() + 8;
    }
    if (QWidget* close = GetDlgItem(IDCANCEL))
        close->move(width - 9 - close->width(), height - 9 - close->height());
}

void CAppealMultiInputDlg::reject() {
    // Closing mid-action or after one leaves no block of this station behind.
    if (client) {
        CString ignored;
        blocker.UndoBlocks(*client, &ignored);
    }
    CAppealDialog::reject();
}

INT_PTR CAppealMultiInputDlg::RunSelect(CAppealSelector& dialogSelector) {
    CAppealSelectDlg dialog(this);
    dialog.scheme = scheme;
    dialog.regionArray = regionArray;
    dialog.windowType = windowType;
    dialog.selector = dialogSelector;
    dialog.selector.SetAppealTypeMask(AppealFrame::WindowTypeMask(windowType));
    const INT_PTR result = dialog.DoModal();
    if (result == IDOK)
        dialogSelector = dialog.selector;
    return result;
}

void CAppealMultiInputDlg::OnSelect() {
    CAppealSelector chosen(selector);
    if (RunSelect(chosen) != IDOK)
        return;
    selector = chosen;
    selector.SetWindowType(windowType);
    _UpdateDialog(0);
    CString error;
    if (!_LoadData(&error)) {
        ShowError(error);
        return;
    }
    _UpdateDialog(1);
}

int CAppealMultiInputDlg::_LoadData(CString* error) {
    AppealFrame::CWaitNotice notice("Обновляются данные...", this);
    return appeals.LoadAppealArray(selector, *connection, error) &&
           appeals.InitAppealArray(*scheme, *regionArray, error);
}

void CAppealMultiInputDlg::_UpdateDialog(int show) {
    CReportCtrl* list = List();
    list->setUpdatesEnabled(false);
    list->DeleteAllItems();
    list->setUpdatesEnabled(true);
    list->setEnabled(show != 0);
    if (show) {
        const long count = static_cast<long>(appeals.Size());
        for (long index = 0; index < count && !selector.IsEnough(index + 1); ++index) {
            CAppeal* appeal = appeals.Get(index).get();
            const int row = list->InsertItem(int(index), CString(), DWORD_PTR(appeal));
            _UpdateItem(row, appeal);
        }
        return;
    }
    CString error;
    if (client && !blocker.UndoBlocks(*client, &error))
        ShowError(error);
    appeals = CAppealArray();
}

void CAppealMultiInputDlg::_UpdateItem(int row, CAppeal* appeal) {
    CReportCtrl* list = List();
    list->SetItemData(row, DWORD_PTR(appeal));
    const CParticipant* person = appeal->GetParticipant().get();
    const CHumanTest* test = appeal->GetHumanTest().get();
    CString exam;
    if (test && test->GetSubject())
        exam = test->GetSubject()->ToString() + FormatWithText(" (%s)", test->GetExamDate());
    CString condition =
        AppealUtils::GetConditionString(appeal->GetAppealTypeCode(), appeal->GetConditionCode());
    if (windowType == AppealFrame::WindowReview)
        AppealUtils::AppealToComposition(&condition);
    const CString texts[] = {
        appeal->GetAppealID().AsText(),
        FormatWithInt("%d", row + 1),
        person && person->GetSchool() ? person->GetSchool()->ToString() : CString(),
        person ? person->GetSurname() : CString(),
        person ? person->GetDocumentNumber() : CString(),
        exam,
        condition,
    };
    int column = 0;
    for (const CString& text : texts)
        list->SetItemText(row, column++, text);
}

int CAppealMultiInputDlg::Reload(CAppeal& appeal, CString* error) const {
    return appeal.ReloadAppeal(*connection, AppealFrame::WindowTypeMask(windowType), error) &&
           appeal.InitAppeal(*scheme, *regionArray, error, true);
}

int CAppealMultiInputDlg::_ReloadItem(int row, CString* error) {
    static const char* const texts[] = {"Перегружаются данные апелляции...",
                                        "Перегружаются данные перепроверки...",
                                        "Перегружаются данные пересмотра..."};
    AppealFrame::CWaitNotice notice(texts[windowType == 2 ? 1 : windowType == 3 ? 2 : 0], this);
    auto* appeal = reinterpret_cast<CAppeal*>(List()->GetItemData(row));
    if (!appeal || !Reload(*appeal, error))
        return 0;
    _UpdateItem(row, appeal);
    return 1;
}

int CAppealMultiInputDlg::CompareAppealRows(const CAppeal& first, const CAppeal& second,
                                            int column) {
    const CParticipant* a = first.GetParticipant().get();
    const CParticipant* b = second.GetParticipant().get();
    auto text = [](const CString& x, const CString& y) {
        const int order = x.Compare(y);
        return order < 0 ? -1 : order > 0 ? 1 : 0;
    };
    switch (column) {
        case ColId:
            return text(first.GetAppealID().AsText(), second.GetAppealID().AsText());
        case ColNumber:
            return Order(first.GetIdentity().GetCode(), second.GetIdentity().GetCode());
        case ColSchool: {
            auto code = [](const CParticipant* p) {
                return p && p->GetSchool() ? p->GetSchool()->GetSchoolCode() : 0L;
            };
            return Order(code(a), code(b));
        }
        case ColSurname:
            return text(a ? a->GetSurname() : CString(), b ? b->GetSurname() : CString());
        case ColDocument:
            return text(a ? a->GetDocumentNumber() : CString(),
                        b ? b->GetDocumentNumber() : CString());
        case ColExam: {
            auto code = [](const CAppeal& x) {
                return x.GetHumanTest() ? x.GetHumanTest()->GetSubjectCode() : 0L;
            };
            return Order(code(first), code(second));
        }
        case ColCondition:
            return Order(first.GetConditionCode(), second.GetConditionCode());
        default:
            return 0;
    }
}

void CAppealMultiInputDlg::OnColumnClick(int column) {
    List()->SortItems(
        [](DWORD_PTR first, DWORD_PTR second, LPARAM param) {
            return CompareAppealRows(*reinterpret_cast<const CAppeal*>(first),
                                     *reinterpret_cast<const CAppeal*>(second), int(param));
        },
        LPARAM(column));
}

void CAppealMultiInputDlg::OnCheckAll() {
    List()->SetAllChecks(TRUE);
}

void CAppealMultiInputDlg::OnClearAll() {
    List()->SetAllChecks(FALSE);
}

template <class Accept>
CAppealArray CAppealMultiInputDlg::Collect(Accept accept) const {
    CAppealArray collected;
    CReportCtrl* list = List();
    for (int row : list->GetCheckedItems()) {
        // The row's appeal is looked for among those loaded, never read through the row: a
        // checked row whose appeal left the list is skipped.
        const DWORD_PTR shown = list->GetItemData(row);
        for (const auto& appeal : appeals)
            if (DWORD_PTR(appeal.get()) == shown && accept(appeal->GetConditionCode())) {
                collected.Add(appeal);
                break;
            }
    }
    return collected;
}

void CAppealMultiInputDlg::Rebuild(const CAppealArray& checked) {
    _UpdateDialog(1);
    CReportCtrl* list = List();
    for (const auto& appeal : checked) {
        const int row = list->FindItemData(DWORD_PTR(appeal.get()));
        if (row >= 0)
            list->SetCheck(row, TRUE);
    }
}

int CAppealMultiInputDlg::PrintSheets(CAppealArray& printed, std::vector<long>& states,
                                      CString* error) {
    if (printed.Size() == 0)
        return 1;
    CAppealPrinter printer;
    CArray<long> statuses;
    const int done = ManagerCall(error, [&] {
        return printer.DoInitManager(printed.Get(0)->GetREGIONCODE(), *settings, error) &&
               printer.DoPrintSheets(printed, CString(), statuses, error);
    });
    if (!done)
        return 0;
    states.assign(printed.Size(), 0);
    for (unsigned long i = 0; i < printed.Size() && INT_PTR(i) < statuses.GetSize(); ++i)
        states[i] = statuses[INT_PTR(i)];
    return 1;
}

int CAppealMultiInputDlg::SaveAudio(CAppealArray& recorded, const CString& folder,
                                    std::vector<long>& states, CString* error) {
    CAppealPrinter printer;
    CArray<long> statuses;
    for (long state : states)
        statuses.Add(state);
    const int saved = ManagerCall(error, [&] {
        return printer.DoInitManager(recorded.Get(0)->GetREGIONCODE(), *settings, error) &&
               printer.DoFindAndSaveAudio(recorded, folder, statuses, error);
    });
    if (!saved)
        return 0;
    for (unsigned long i = 0; i < states.size() && INT_PTR(i) < statuses.GetSize(); ++i)
        states[i] = statuses[INT_PTR(i)];
    return 1;
}

void CAppealMultiInputDlg::OnSaveAudio() {
    if (!settings) {
        ShowNotice("Ошибка настроек. Выгрузка аудиозаписей невозможна!");
        return;
    }
    CAppealArray recorded;
    std::vector<long> states;
    CString error;
    const CAppealArray checked = Collect([](long) { return true; });
    for (const auto& appeal : checked) {
        const _smart_ptr_t<CHumanTest> test = appeal->GetHumanTest();
        const SCHEME::CSubject* subject = test ? test->GetSubject() : nullptr;
        if (!subject || !subject->IsLanguage())
            continue;
        if (!Reload(*appeal, &error)) {
            ShowError(error);
            return;
        }
        recorded.Add(appeal);
        states.push_back(1);
    }
    if (recorded.Size() == 0) {
        ShowNotice("Не выбраны апелляции с устным ответом!");
        return;
    }
    QorUtilLibrary::FileChoice choice;
    choice.title = "Выбор папки для сохранения аудиозаписей";
    CString folder = QorUtilLibrary::GetFileChooser().Folder(choice);
    if (folder.IsEmpty())
        return;
    // A local folder ends with its own separator; a backslash would become part of a name.
    const char last = folder[folder.GetLength() - 1];
    if (folder.Find('/') >= 0 && last != '/' && last != '\\')
        folder += '/';
    else
        folder = DIRFN::IOSlash(folder, 1);
    if (!SaveAudio(recorded, folder, states, &error))
        ShowError(error);
}

void CAppealMultiInputDlg::OnPrintSheets() {
    const ListWords& words = WordsOf(windowType);
    if (!settings) {
        ShowNotice("Ошибка настроек. Печать бланков невозможна!");
        return;
    }
    const bool printAll = settings->GetPrintAll() != 0;
    if (printAll && !AskYesNo(Format2("В настройках выбрана опция 'Печатать бланки для всех %s'.\n"
                                      "Продолжить печать бланков для всех выбранных %s?",
                                      words.many, words.many),
                              true))
        return;
    CAppealArray collected = Collect([&](long c) { return c < (printAll ? 12 : 11); });
    if (collected.Size() == 0) {
        ShowInfo(FormatWithText("Нет %s, для которых еще не распечатывались бланки.", words.many));
        return;
    }
    AppealFrame::CBlockScope blocks(blocker, *client);
    CAppealArray printed;
    CString error;
    for (const auto& appeal : collected) {
        long state = 0;
        if (!Reload(*appeal, &error) || !blocks.Block(appeal->GetAppealID(), state, &error)) {
            ShowError(error);
            return;
        }
        if (state == AppealFrame::BlockHeldElsewhere) {
            ShowInfo(HeldText(windowType));
            continue;
        }
        printed.Add(appeal);
    }
    if (printed.Size() > 0) {
        std::vector<long> states(printed.Size(), 0);
        if (!PrintSheets(printed, states, &error)) {
            ShowError(error);
            return;
        }
        for (unsigned long i = 0; i < printed.Size(); ++i) {
            CAppeal& appeal = *printed.Get(i);
            if (i >= states.size() || states[i] < 3 || appeal.GetConditionCode() != 10)
                continue;
            APPEALRESULT result;
            result.ResultCode = 11;
            AppealFrame::CTransactionScope transaction(*connection);
            if (!transaction.Begin(&error) || !appeal.DoAction(result, *connection, &error) ||
                !transaction.Commit(&error) || !Reload(appeal, &error)) {
                ShowError(error);
                return;
            }
            ChangeStored();
        }
    }
    if (!blocks.ReleaseAll(&error))
        ShowError(error);
    if (GetIsModified())
        Rebuild(collected);
    ShowInfo("Печать бланков завершена.");
}

void CAppealMultiInputDlg::OnRegisterPrinting() {
    const ListWords& words = WordsOf(windowType);
    CString text;
    text.Format("Регистрация печати %s...", words.many);
    AppealFrame::CWaitNotice notice(text.GetString(), this);
    CAppealArray collected = Collect([](long c) { return c <= 11; });
    AppealFrame::CBlockScope blocks(blocker, *client);
    CString error;
    bool changed = false;
    for (const auto& appeal : collected) {
        long state = 0;
        if (!Reload(*appeal, &error) || !blocks.Block(appeal->GetAppealID(), state, &error)) {
            notice.ErrorBox(error);
            break;
        }
        if (state == AppealFrame::BlockHeldElsewhere) {
            notice.InfoBox(HeldText(windowType));
            continue;
        }
        APPEALRESULT result;
        result.ResultCode = 11;
        AppealFrame::CTransactionScope transaction(*connection);
        if (appeal->GetConditionCode() <= 11 &&
            (!transaction.Begin(&error) || !appeal->DoAction(result, *connection, &error) ||
             !transaction.Commit(&error) || !Reload(*appeal, &error))) {
            blocks.Release(appeal->GetAppealID());
            notice.ErrorBox(error);
            break;
        }
        blocks.Release(appeal->GetAppealID());
        ChangeStored();
        changed = true;
    }
    notice.Close();
    if (changed)
        Rebuild(collected);
}

void CAppealMultiInputDlg::OnPrintProtocols() {
    AppealFrame::CWaitNotice notice("Распечатка протоколов...", this);
    const char* word = windowType == AppealFrame::WindowRecheck ? "перепроверок" : "апелляций";
    if (!settings) {
        notice.MessageBox("Ошибка настроек. Печать протоколов невозможна!", MB_OK);
        return;
    }
    CAppealArray collected = Collect([](long c) { return c <= 12; });
    if (collected.Size() == 0) {
        notice.MessageBox(FormatWithText("Нет %s, для которых не печатались протоколы.", word),
                          MB_OK | MB_ICONINFORMATION);
        return;
    }
    const long mask = windowType == AppealFrame::WindowRecheck
                          ? AppealFrame::WindowTypeMask(AppealFrame::WindowRecheck)
                          : 3;
    CString error;
    for (const auto& appeal : collected) {
        if (!appeal->ReloadAppeal(*connection, mask, &error) ||
            !appeal->InitAppeal(*scheme, *regionArray, &error, true)) {
            notice.ErrorBox(error);
            return;
        }
        if (CHumanTest* test = appeal->GetHumanTest().get())
            if (!test->LoadSubtests(*connection, &error) ||
                !test->LoadTovoData(*connection, &error)) {
                notice.ErrorBox(error);
                return;
            }
        // The protocol's kind follows the appeal's type: an appeal's, else a recheck's.
        const long type = appeal->GetAppealTypeCode();
        if (!PrintProtocol(*appeal, type == 1 || type == 2 ? 1 : 2, &error)) {
            notice.ErrorBox(error);
            return;
        }
    }
    notice.Close();
    ShowInfo("Протоколы успешно отправлены на печать.");
}

int CAppealMultiInputDlg::PrintProtocol(CAppeal& appeal, short kind, CString* error) {
    long out = 0;
    CAppealPrinter printer;
    return printer._DoPrintProtocol(appeal, *settings, CString(), out, kind, error);
}

int CAppealMultiInputDlg::DeclineAppeal(CAppeal& appeal, CString* error) {
    APPEALRESULT result;
    result.ResultCode = 12;
    return appeal.DoDecline(1, *connection, error) && appeal.DoAction(result, *connection, error);
}

void CAppealMultiInputDlg::OnDecline() {
    const ListWords& words = WordsOf(windowType);
    CString text;
    text.Format("Отклонение %s...", words.many);
    AppealFrame::CWaitNotice notice(text.GetString(), this);
    CAppealArray collected = Collect([](long c) { return c <= 11; });
    bool early = false;
    bool printed = false;
    for (const auto& appeal : collected) {
        early = early || appeal->GetConditionCode() <= 10;
        printed = printed || appeal->GetConditionCode() == 11;
    }
    if (early)
        notice.InfoBox(
            Format2("Будут отклонены не все %s.\nДля отклонения %s должны быть "
                    "распечатаны бланки.",
                    words.plural, words.many));
    if (!printed) {
        notice.MessageBox(FormatWithText("Нет %s, для которых были распечатаны бланки", words.many),
                          MB_OK | MB_ICONINFORMATION);
        return;
    }
    AppealFrame::CBlockScope blocks(blocker, *client);
    CString error;
    bool failed = false;
    for (const auto& appeal : collected) {
        if (appeal->GetConditionCode() <= 10)
            continue;
        if (!Reload(*appeal, &error)) {
            failed = true;
            break;
        }
        if (appeal->GetConditionCode() <= 10)
            continue;
        long state = 0;
        if (!blocks.Block(appeal->GetAppealID(), state, &error)) {
            failed = true;
            break;
        }
        if (state == AppealFrame::BlockHeldElsewhere) {
            notice.InfoBox(FormatWithText("%s блокирована другим пользователем.", words.single));
            continue;
        }
        AppealFrame::CTransactionScope transaction(*connection);
        if (!transaction.Begin(&error) || !DeclineAppeal(*appeal, &error) ||
            !transaction.Commit(&error) || !Reload(*appeal, &error)) {
            transaction.Rollback();
            blocks.Release(appeal->GetAppealID());
            failed = true;
            break;
        }
        CString releaseError;
        if (!blocks.Release(appeal->GetAppealID(), &releaseError))
            notice.InfoBox(releaseError, MB_OK | MB_ICONERROR);
        ChangeStored();
    }
    if (failed)
        notice.ErrorBox(error);
    if (GetIsModified())
        Rebuild(collected);
    if (!failed)
        notice.MessageBox(FormatWithText("Отклонение %s завершено.", words.many),
                          MB_OK | MB_ICONINFORMATION);
}

template <class Dialog>
int CAppealMultiInputDlg::RunOn(Dialog& dialog, CAppeal& current) {
    dialog.SetAppeal(&current);
    dialog.SetScheme(scheme);
    dialog.SetRegionArray(regionArray);
    dialog.SetConnectionDB(connection);
    dialog.SetSettings(settings);
    dialog.SetWindowType(windowType);
    dialog.DoModal();
    return dialog.GetIsModified();
}

int CAppealMultiInputDlg::RunInput(CAppeal& current) {
    CAppealInputDlg dialog(this);
    dialog.SetIsSingleInput(0);
    return RunOn(dialog, current);
}

int CAppealMultiInputDlg::RunView(CAppealArray& related, CAppeal& current) {
    CAppealViewDlg dialog(this);
    dialog.SetAppealArray(&related);
    return RunOn(dialog, current);
}

void CAppealMultiInputDlg::OnOpen() {
    static const char* const none[] = {"Выберите апелляцию для просмотра.",
                                       "Выберите перепроверку для просмотра.",
                                       "Выберите пересмотр для просмотра"};
    const int row = List()->GetSelectionMark();
    if (row < 0) {
        ShowInfo(none[windowType == 2 ? 1 : windowType == 3 ? 2 : 0]);
        return;
    }
    CString error;
    if (!_ReloadItem(row, &error)) {
        ShowError(error);
        return;
    }
    auto* appeal = reinterpret_cast<CAppeal*>(List()->GetItemData(row));
    CAppealArray related;
    {
        AppealFrame::CWaitNotice notice("Загружаются данные...", this);
        const long mask = AppealFrame::WindowTypeMask(windowType);
        if (!related.LoadAppealArray(appeal->GetHumanTestOld(), mask, *connection, &error) ||
            !related.InitAppealArray(*scheme, *regionArray, &error)) {
            notice.ErrorBox(error);
            return;
        }
    }
    const long condition = appeal->GetConditionCode();
    int changed = 0;
    if (condition == 0 || condition == 10 || condition == 11) {
        changed = RunInput(*appeal);
    } else {
        changed = RunView(related, *appeal);
    }
    // A change stored inside shows in the row at once.
    if (changed) {
        ChangeStored();
        _ReloadItem(row, &error);
    }
}
