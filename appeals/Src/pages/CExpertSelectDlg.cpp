/*
 * Lets the user enter conflict-commission data for a decision, or choose the expert for an appeal,
 * and then stores one row for it. windowType 1 works on decision, hides the expert controls and
 * preloads a stored decision number and date. windowType 2 works on appeal: types 1, 3 and 4 hide
 * the decision fields and type 2 hides the expert controls. A search fills experts from the typed
 * fields, and the combo holds raw pointers into that array, so each replacement of experts is
 * followed by FillExpertCombo. OnOK refuses a second row for the same appeal and region, checks
 * the inputs and inserts; CAppealDecision::HasCCInfo tells whether such a row exists.
 */
#include "CExpertSelectDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "CAppeal.h"
#include "CCommentCreater.h"
#include "CConnectionDB.h"
#include "CDatabase.h"
#include "CHumanTest.h"
#include "CParticipant.h"
#include "DialogItems.h"
#include "ExpertStatements.h"
#include "RecordLoading.h"
#include "SearchLayout.h"
#include "UtilText.h"

using QorControl::FromQt;
using QorControl::ToQt;
using QorUseLoad::CRowReader;
using QorUseLoad::ForEachRow;
using QorUseLoad::ReadLong;

namespace {

// Split at its space, the second word already holds in lower case the word IsTechnicalErrorEntry
// looks for in a name, so a stored technical-error row is recognised when read back.
constexpr const char kTechnicalErrorName[] = "[Техническая ошибка]";

/// Whether a register entry stands for a technical error rather than a person.
bool IsTechnicalErrorEntry(CString surname, CString name) {
    // Taken by value because MakeLower changes the strings; one match in either part is enough.
    return surname.MakeLower().Find("техническая") >= 0 || name.MakeLower().Find("ошибка") >= 0;
}

/// The first three words of a name cut at spaces; missing words are empty.
void SplitName(const CString& text, CString& surname, CString& name, CString& secondName) {
    CString* words[] = {&surname, &name, &secondName};
    int start = 0;
    int index = 0;
    // Words past the third are dropped, and a field with no word left is not written, so a
    // two-word name leaves secondName as the caller passed it.
    for (CString word = text.Tokenize(" ", start); start >= 0 && index < 3;
         word = text.Tokenize(" ", start))
        *words[index++] = word;
}

/// Hyphen, slash, "№", space, Cyrillic letters of code page 1251 (without "Ё" and "ё") and
/// digits, 1 to 31 of them.
bool IsDecisionNumber(const CString& text) {
    // The length counts bytes of the single-byte text: "12/А-3" passes, while "12.5" fails on the
    // dot, and any Latin letter fails.
    if (text.IsEmpty() || text.GetLength() > 31)
        return false;
    for (int i = 0; i < text.GetLength(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool allowed =
            c == '-' || c == '/' || c == 0xB9 || c == ' ' || c >= 0xC0 || (c >= '0' && c <= '9');
        if (!allowed)
            return false;
    }
    return true;
}

/// The count of the one-row query; -1 with the error text when it failed.
long Count(CDatabase& database, const CString& sql, const std::vector<CDatabaseParam>& params,
           CString* error) {
    long count = 0;
    // Returning -1 keeps a failed query apart from a count of zero.
    return ReadLong(database, sql, params, count, error) ? count : -1;
}

}  // namespace

// ---- CAppealDecision -------------------------------------------------------------------------

int CAppealDecision::HasCCInfo(CDatabase& database, CString* error) const {
    // DecisionID is counted first, then AppealID, and the first positive count returns 1. A failed
    // query adds its text through comment and returns 0, the same value as finding no row.
    CCommentCreater comment(error, "CAppealDecision::HasCCInfo");
    const auto& sql = ExpertStatements::For(database.GetDialect());
    for (const CGuid& id : {DecisionID, AppealID}) {
        CString text;
        const long count = Count(database, sql.countByRegion,
                                 {CDatabaseParam(REGION), CDatabaseParam(id.AsText())}, &text);
        if (count < 0) {
            comment.AddError(text);
            return 0;
        }
        if (count > 0)
            return 1;
    }
    return 0;
}

// ---- CExpertSelectDlg ------------------------------------------------------------------------

CExpertSelectDlg::CExpertSelectDlg(QWidget* parent, CConnectionDB* connection, long windowType,
                                   int readOnly)
    : CAppealDialog(IDD, parent),
      connection(connection),
      windowType(windowType),
      readOnly(readOnly) {
    // Every control gets a dialog ID so the other methods reach it through GetDlgItem. Labels made
    // with the text "label" get their real text in DisplayWindow, where the window type sets one.
    auto* layout = new QVBoxLayout(this);
    auto label = [this](const char* text, UINT id) {
        auto* l = new QLabel(ToQt(text), this);
        QorControl::SetDlgCtrlID(l, id);
        return l;
    };
    layout->addWidget(label("label", IdKindLabel));
    layout->addWidget(label("label", IdHeader));
    auto* grid = new QGridLayout;
    int line = 0;
    // clang-format off
    const struct { const char* text; UINT labelId; UINT editId; } fields[] = {
        {"Фамилия", IdSurnameLabel, IdSurname}, {"Имя", IdNameLabel, IdName},
        {"Отчество", IdSecondNameLabel, IdSecondName}, {"Код эксперта", IdExpertCodeLabel, IdExpertCode},
    };
    // clang-format on
    for (const auto& f : fields) {
        auto* edit = new QLineEdit(this);
        QorControl::SetDlgCtrlID(edit, f.editId);
        grid->addWidget(label(f.text, f.labelId), line, 0);
        grid->addWidget(edit, line++, 1);
    }
    auto* search = new QPushButton(ToQt("Поиск"), this);
    QorControl::SetDlgCtrlID(search, IdSearch);
    grid->addWidget(search, line++, 1, Qt::AlignRight);
    auto* combo = new QComboBox(this);
    QorControl::SetDlgCtrlID(combo, IdExperts);
    grid->addWidget(label("Эксперт", IdExpertLabel), line, 0);
    grid->addWidget(combo, line++, 1);
    auto* check = new QCheckBox(ToQt("Техническая ошибка"), this);
    QorControl::SetDlgCtrlID(check, IdTechnicalError);
    grid->addWidget(check, line++, 1);
    // Holds the decision or appeal id as text; DisplayWindow fills it and keeps it hidden.
    auto* recordId = new QLineEdit(this);
    QorControl::SetDlgCtrlID(recordId, IdRecordId);
    grid->addWidget(recordId, line++, 1);
    auto* number = new QLineEdit(this);
    QorControl::SetDlgCtrlID(number, IdDecisionNumber);
    grid->addWidget(label("label", IdNumberLabel), line, 0);
    grid->addWidget(number, line++, 1);
    // Starts at today's date; LoadAppealDecision replaces it with a stored valid date.
    auto* date = new QDateEdit(QDate::currentDate(), this);
    date->setCalendarPopup(true);
    date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    QorControl::SetDlgCtrlID(date, IdDecisionDate);
    grid->addWidget(label("label", IdDateLabel), line, 0);
    grid->addWidget(date, line++, 1);
    layout->addLayout(grid);
    // Hidden rows leave their space under the controls, not between them.
    layout->addStretch(1);
    QorControl::Search::AddOkCancel(this, layout, "OK", "Отмена");
    QorControl::Search::ResizeInDialogUnits(this, 350, 197);

    QObject::connect(search, &QPushButton::clicked, this, [this] { OnSearchExpert(); });
    // activated fires only on a user's choice and not on setCurrentIndex, so OnSearchExpert calls
    // OnSelchangeExpert itself after selecting the first result.
    QObject::connect(combo, &QComboBox::activated, this, [this] { OnSelchangeExpert(); });
    QObject::connect(check, &QCheckBox::clicked, this, [this] { OnTechnicalError(); });
}

CExpertSelectDlg::~CExpertSelectDlg() = default;

QLineEdit* CExpertSelectDlg::Edit(UINT id) const {
    return static_cast<QLineEdit*>(GetDlgItem(id));
}

QComboBox* CExpertSelectDlg::Experts() const {
    return static_cast<QComboBox*>(GetDlgItem(IdExperts));
}

// The item data is a raw pointer into experts. With no current item, as right after
// FillExpertCombo, the result is null.
const ExpertInfo* CExpertSelectDlg::SelectedExpert() const {
    QComboBox* combo = Experts();
    if (combo->currentIndex() < 0)
        return nullptr;
    return reinterpret_cast<const ExpertInfo*>(combo->currentData().value<quintptr>());
}

std::vector<AppealFrame::HostObject> CExpertSelectDlg::RequiredObjects() const {
    // windowType 1 needs the decision, and any other value needs the appeal.
    if (windowType == 1)
        return {{"connection", connection}, {"decision", decision}};
    return {{"connection", connection}, {"appeal", appeal}};
}

void CExpertSelectDlg::EnableExpertWindows(int enable) {
    for (UINT id : {IdSurname, IdName, IdSecondName, IdExpertCode, IdSearch, IdExperts})
        GetDlgItem(id)->setEnabled(enable != 0);
}

void CExpertSelectDlg::DisplayGEKWindows(int showCommand) {
    for (UINT id : {IdNumberLabel, IdDateLabel, IdDecisionNumber, IdDecisionDate})
        GetDlgItem(id)->setVisible(showCommand != SW_HIDE);
}

void CExpertSelectDlg::DisplayExpertWindows(int showCommand) {
    for (UINT id :
         {IdSurnameLabel, IdSurname, IdNameLabel, IdName, IdSecondNameLabel, IdSecondName,
          IdExpertCodeLabel, IdExpertCode, IdSearch, IdExpertLabel, IdExperts, IdTechnicalError})
        GetDlgItem(id)->setVisible(showCommand != SW_HIDE);
}

void CExpertSelectDlg::DisplayWindow() {
    // Appeal types 3 and 4 set no number or date label text, but OnInitDialog gives them
    // noDecisionData, so those labels are hidden.
    DisplayExpertWindows(noExpert ? SW_HIDE : SW_SHOW);
    DisplayGEKWindows(noDecisionData ? SW_HIDE : SW_SHOW);
    GetDlgItem(IdRecordId)->setVisible(false);

    const long appealType = appeal ? appeal->GetAppealTypeCode() : 0;
    if (windowType == 1) {
        QorControl::SetWindowText(this, "Ввод данных КК");
        QorControl::SetWindowText(GetDlgItem(IdKindLabel), "Апелляция");
        QorControl::SetWindowText(GetDlgItem(IdNumberLabel), "Номер решения ГЭК");
        QorControl::SetWindowText(GetDlgItem(IdDateLabel), "Дата решения ГЭК");
    } else if (windowType == 2 && (appealType == 1 || appealType == 2)) {
        QorControl::SetWindowText(this, "Ввод информации об эксперте");
        QorControl::SetWindowText(GetDlgItem(IdKindLabel), "Апелляция");
        QorControl::SetWindowText(GetDlgItem(IdNumberLabel), "Номер протокола 2-АП");
        QorControl::SetWindowText(GetDlgItem(IdDateLabel), "Дата решения КК");
    } else if (windowType == 2 && (appealType == 3 || appealType == 4)) {
        QorControl::SetWindowText(this, "Ввод информации об эксперте");
        QorControl::SetWindowText(GetDlgItem(IdKindLabel), "Перепроверка");
    }

    CString header;
    CString id;
    if (windowType == 1 && decision) {
        // The subject code is padded to two digits: 7 gives "(07 - ...".
        header.Format("(%02d - %s) %s %s %s", int(decision->SubjectCode),
                      decision->ExamDate.GetString(), decision->DisplayText1.GetString(),
                      decision->DisplayText2.GetString(), decision->DisplayText3.GetString());
        id = decision->DecisionID.AsText();
    } else if (windowType == 2 && appeal) {
        // An appeal loaded without its human test or participant shows what it has.
        const auto test = appeal->GetHumanTest();
        const auto person = appeal->GetParticipant();
        header.Format("(%02d - %s) %s %s %s", test ? int(test->GetSubjectCode()) : 0,
                      test ? test->GetExamDate().GetString() : "",
                      person ? person->GetSurname().GetString() : "",
                      person ? person->GetName().GetString() : "",
                      person ? person->GetSecondName().GetString() : "");
        id = appeal->GetAppealID().AsText();
    }
    QorControl::SetWindowText(GetDlgItem(IdHeader), header);
    QorControl::SetWindowText(GetDlgItem(IdRecordId), id);

    // Read-only leaves the fields editable but takes away searching, the checkbox and OK, so
    // nothing can be stored.
    if (readOnly) {
        for (UINT control : {UINT(IdSearch), UINT(IDOK), UINT(IdTechnicalError)})
            GetDlgItem(control)->setEnabled(false);
    }
}

BOOL CExpertSelectDlg::OnInitDialog() {
    CAppealDialog::OnInitDialog();
    // The flags must be set before DisplayWindow, which reads them; in windowType 2 without an
    // appeal both groups stay shown.
    if (windowType == 1)
        noExpert = 1;
    if (windowType == 2 && appeal) {
        const long type = appeal->GetAppealTypeCode();
        if (type == 1 || type == 3 || type == 4)
            noDecisionData = 1;
        else if (type == 2)
            noExpert = 1;
    }
    DisplayWindow();

    CString error;
    int loaded = 1;
    // windowType 1 reads the stored decision data, and windowType 2 fills the combo with assigned
    // experts unless the expert controls are hidden. A failed load shows the error and closes the
    // dialog as cancelled.
    if (windowType == 1) {
        loaded = LoadAppealDecision(&error);
    } else if (windowType == 2 && !noExpert) {
        loaded = LoadAssignedExperts(&error);
        if (loaded)
            FillExpertCombo();
    }
    if (!loaded) {
        AppealFrame::ShowError(error);
        EndDialog(IDCANCEL);
        return FALSE;
    }
    return TRUE;
}

int CExpertSelectDlg::LoadAppealDecision(CString* error) {
    CDatabase& database = *connection;
    // decision must be set; only windowType 1 calls this.
    const CString id = decision->DecisionID.AsText();
    bool first = true;
    return ForEachRow(
        database, ExpertStatements::For(database.GetDialect()).decisionData,
        {CDatabaseParam(id), CDatabaseParam(id)},
        [&](CRecordset& rs) {
            // Only the first row is used, and later rows are passed over.
            if (!first)
                return true;
            first = false;
            long column = 0;
            CRowReader row(rs, column);
            // The first three columns are skipped. The fourth is the decision number and the fifth
            // the date; a NULL date leaves the picker unchanged.
            row.Skip(3);
            QorControl::SetWindowText(GetDlgItem(IdDecisionNumber), row.Text());
            if (!row.IsNull()) {
                const DBTimeStamp t = row.TimeStamp();
                const QDate date(t.year, t.month, t.day);
                // A date the picker cannot show leaves the picker's own.
                if (date.isValid())
                    static_cast<QDateEdit*>(GetDlgItem(IdDecisionDate))->setDate(date);
            }
            return true;
        },
        error);
}

int CExpertSelectDlg::LoadAssignedExperts(CString* error) {
    CDatabase& database = *connection;
    // Rows collect in a local vector, so a failed query leaves experts and the combo as they were.
    std::vector<std::unique_ptr<ExpertInfo>> loaded;
    const int ok = ForEachRow(
        database, ExpertStatements::For(database.GetDialect()).assignedExperts, {},
        [&](CRecordset& rs) {
            long column = 0;
            CRowReader row(rs, column);
            auto expert = std::make_unique<ExpertInfo>();
            // The region is read before the name and the id after it, in the query's column order;
            // a row with an empty name is left out before its id is read.
            expert->REGION = row.Long();
            const CString name = row.Text();
            if (name.IsEmpty())
                return true;
            expert->ExpertID = row.Guid();
            SplitName(name, expert->Surname, expert->Name, expert->SecondName);
            // Technical-error entries are kept out of the list of people.
            if (!IsTechnicalErrorEntry(expert->Surname, expert->Name))
                loaded.push_back(std::move(expert));
            return true;
        },
        error);
    if (!ok)
        return 0;
    experts = std::move(loaded);
    return 1;
}

void CExpertSelectDlg::FillExpertCombo() {
    QComboBox* combo = Experts();
    combo->clear();
    // Orders by surname, then name, then second name, and the stable sort keeps the query's order
    // for equal names. Only the owning pointers move, so each ExpertInfo keeps its address.
    std::stable_sort(experts.begin(), experts.end(), [](const auto& a, const auto& b) {
        if (int c = a->Surname.Compare(b->Surname))
            return c < 0;
        if (int c = a->Name.Compare(b->Name))
            return c < 0;
        return a->SecondName.Compare(b->SecondName) < 0;
    });
    for (const auto& expert : experts) {
        CString text = expert->Surname + " " + expert->Name + " " + expert->SecondName;
        // Trim drops the spaces left by empty parts: a surname alone, "A" + " " + "" + " " + "",
        // gives "A".
        text.Trim();
        combo->addItem(ToQt(text), QVariant::fromValue(reinterpret_cast<quintptr>(expert.get())));
    }
    // No item is current afterwards, so SelectedExpert is null until the user picks one or
    // OnSearchExpert selects one.
    combo->setCurrentIndex(-1);
}

void CExpertSelectDlg::OnSelchangeExpert() {
    const ExpertInfo* expert = SelectedExpert();
    if (!expert)
        return;
    QorControl::SetWindowText(GetDlgItem(IdSurname), expert->Surname);
    QorControl::SetWindowText(GetDlgItem(IdName), expert->Name);
    QorControl::SetWindowText(GetDlgItem(IdSecondName), expert->SecondName);
    QorControl::SetWindowText(GetDlgItem(IdExpertCode), expert->ExpertCode);
}

void CExpertSelectDlg::OnTechnicalError() {
    const Qt::CheckState state =
        static_cast<QCheckBox*>(GetDlgItem(IdTechnicalError))->checkState();
    // A partly checked state changes nothing. Checked disables the search controls, so OnOK asks
    // for no expert.
    if (state == Qt::PartiallyChecked)
        return;
    technicalError = state == Qt::Checked ? 1 : 0;
    EnableExpertWindows(!technicalError);
}

int CExpertSelectDlg::CheckExpertInfo(const CString& surname, const CString& name,
                                      const CString& secondName, const CString& code,
                                      CString* error) {
    // clang-format off
    const struct { const CString& text; const char* alphabet; const char* refusal; } checks[] = {
        {surname, "- а-яё", "Поле <Фамилия> должно состоять из алфавита '- а-яё'."},
        {name, "- а-яё", "Поле <Имя> должно состоять из алфавита '- а-яё'."},
        {secondName, "- а-яё", "Поле <Отчество> должно состоять из алфавита '- а-яё'."},
        {code, "0-9", "Поле <Код эксперта> должно быть числом."},
    };
    // clang-format on
    for (const auto& c : checks) {
        // Empty fields are skipped, and the rest are trimmed and lowered before
        // UTIL::IsFromAlphabet; the first field that fails sets its own refusal. Four empty fields
        // are refused only after these checks.
        if (c.text.IsEmpty())
            continue;
        CString text = c.text;
        text.Trim();
        text.MakeLower();
        if (!UTIL::IsFromAlphabet(c.alphabet, text)) {
            if (error)
                *error = c.refusal;
            return 0;
        }
    }
    if (surname.IsEmpty() && name.IsEmpty() && secondName.IsEmpty() && code.IsEmpty()) {
        if (error)
            *error = "Введите данные для поиска эксперта.";
        return 0;
    }
    return 1;
}

void CExpertSelectDlg::OnSearchExpert() {
    // With the expert controls hidden there is nothing to search.
    if (noExpert)
        return;
    CString fields[4];
    const UINT ids[] = {IdSurname, IdName, IdSecondName, IdExpertCode};
    for (int i = 0; i < 4; ++i) {
        fields[i] = QorControl::GetWindowText(GetDlgItem(ids[i]));
        fields[i].Trim();
    }
    CString error;
    if (!CheckExpertInfo(fields[0], fields[1], fields[2], fields[3], &error)) {
        AppealFrame::ShowError(error);
        return;
    }
    CDatabase& database = *connection;
    const auto& sql = ExpertStatements::For(database.GetDialect());
    const char* parts[] = {sql.searchSurname, sql.searchName, sql.searchSecondName, sql.searchCode};
    CString condition;
    std::vector<CDatabaseParam> params;
    // Each filled field adds its statement fragment, joined with AND, and one parameter in the
    // same order. Surname "Ив" and code "12" give the surname and code fragments with parameters
    // "Ив%" and "12", so the code must match exactly.
    for (int i = 0; i < 4; ++i) {
        if (fields[i].IsEmpty())
            continue;
        if (!condition.IsEmpty())
            condition += " AND ";
        condition += parts[i];
        // The names' alphabet holds no pattern characters: the text is a prefix as typed.
        params.emplace_back(i < 3 ? fields[i] + "%" : fields[i]);
    }
    CString query;
    // sql.searchExperts takes the whole condition through its %s.
    query.Format(sql.searchExperts, condition.GetString());
    std::vector<std::unique_ptr<ExpertInfo>> found;
    const int ok = ForEachRow(
        database, query, params,
        [&](CRecordset& rs) {
            long column = 0;
            CRowReader row(rs, column);
            auto expert = std::make_unique<ExpertInfo>();
            // Columns are read in the query's order: id, region, the three name parts, document
            // series and number, commission flag and code.
            expert->ExpertID = row.Guid();
            expert->REGION = row.Long();
            expert->Surname = row.Text();
            expert->Name = row.Text();
            expert->SecondName = row.Text();
            expert->DocumentSeries = row.Text();
            expert->DocumentNumber = row.Text();
            expert->InConflictCommission = row.Int();
            // The code arrives as a number and is kept as text so OnOK can compare it with the
            // typed field.
            expert->ExpertCode.Format("%ld", row.Long());
            found.push_back(std::move(expert));
            return true;
        },
        &error);
    if (!ok) {
        AppealFrame::ShowError(error);
        return;
    }
    // An empty result still replaces experts and empties the combo.
    if (found.empty())
        AppealFrame::ShowError("Эксперт не найден!");
    experts = std::move(found);
    FillExpertCombo();
    if (Experts()->count() > 0) {
        Experts()->setCurrentIndex(0);
        OnSelchangeExpert();
    }
}

CString CExpertSelectDlg::AlreadyEnteredText() const {
    // windowType 1 names the decision id. Otherwise appeal types 1 and 2 get the first appeal
    // wording and all other types the second.
    if (windowType == 1)
        return FormatWithText("Для данной апелляции по процедуре '%s' уже введены данные.",
                              decision->DecisionID.AsText());
    const long type = appeal->GetAppealTypeCode();
    return FormatWithText(type == 1 || type == 2
                              ? "Для данной апелляции '%s' уже введены данные."
                              : "Для данной перепроверки '%s' уже введены данные.",
                          appeal->GetAppealID().AsText());
}

void CExpertSelectDlg::OnOK() {
    const ExpertInfo* expert = SelectedExpert();
    // An expert is required only when the expert controls are shown and the technical-error box is
    // not checked.
    const bool expertAsked = !noExpert && !technicalError;
    if (expertAsked && !expert) {
        AppealFrame::ShowNotice("Выберите эксперта.");
        return;
    }

    // The region and appeal id come from decision in windowType 1 and from appeal otherwise; only
    // one row per appeal id and region is accepted.
    const CGuid appealId = windowType == 1 ? decision->AppealID : appeal->GetAppealID();
    const long region = windowType == 1 ? decision->REGION : appeal->GetREGIONCODE();
    CDatabase& database = *connection;
    const auto& sql = ExpertStatements::For(database.GetDialect());
    CString error;
    const long count = Count(database, sql.countByAppeal,
                             {CDatabaseParam(appealId.AsText()), CDatabaseParam(region)}, &error);
    if (count < 0) {
        AppealFrame::ShowError(error);
        return;
    }
    if (count > 0) {
        AppealFrame::ShowNotice(AlreadyEnteredText());
        return;
    }

    CString number;
    if (!noDecisionData) {
        number = QorControl::GetWindowText(GetDlgItem(IdDecisionNumber));
        if (number.IsEmpty()) {
            AppealFrame::ShowNotice("Введите номер решения ГЭК.");
            return;
        }
        // Length is checked before the alphabet, so a long number gets its own notice.
        if (number.GetLength() > 31) {
            AppealFrame::ShowNotice("Поле <номер решения ГЭК> должно быть не более 30 символов");
            return;
        }
        if (!IsDecisionNumber(number)) {
            AppealFrame::ShowNotice(
                "Поле <номер решения ГЭК> должно состоять из алфавита '-/№ а-яА-Я0-9'");
            return;
        }
    }

    if (expertAsked) {
        const CString shown[] = {expert->Surname, expert->Name, expert->SecondName,
                                 expert->ExpertCode};
        const UINT ids[] = {IdSurname, IdName, IdSecondName, IdExpertCode};
        for (int i = 0; i < 4; ++i) {
            // Each trimmed field must equal the chosen expert's value, so editing a field after
            // choosing, without a new search or pick, blocks saving.
            CString typed = QorControl::GetWindowText(GetDlgItem(ids[i]));
            typed.Trim();
            if (typed != shown[i]) {
                AppealFrame::ShowNotice(
                    "Данные для поиска изменены и не соответствуют результату!\nПовторите "
                    "поиск или заново выберите результат, чтобы синхронизировать данные в полях "
                    "поиска и окне выбора!");
                return;
            }
        }
    }

    // Without decision data the date stays NULL.
    CDatabaseParam date = CDatabaseParam::Null();
    if (!noDecisionData) {
        const QDate picked = static_cast<QDateEdit*>(GetDlgItem(IdDecisionDate))->date();
        CString text;
        // The date goes as text: a four-digit year, then two-digit month and day, with no
        // separators.
        text.Format("%04d%02d%02d", picked.year(), picked.month(), picked.day());
        date = CDatabaseParam(text);
    }

    CString name;
    // Technical-error rows get the fixed name and rows with hidden expert controls an empty name;
    // both keep the expert id made from an empty string.
    CGuid expertId{CString()};
    if (technicalError && !noExpert) {
        name = kTechnicalErrorName;
    } else if (expertAsked) {
        // Search results are not filtered the way assigned experts are, so a register entry for a
        // technical error is refused here and the user is sent to the checkbox.
        if (IsTechnicalErrorEntry(expert->Surname, expert->Name)) {
            AppealFrame::ShowNotice(
                "Для ввода технической ошибки нажмите чекбокс 'Техническая ошибка'.");
            return;
        }
        name.Format("%s %s %s", expert->Surname.GetString(), expert->Name.GetString(),
                    expert->SecondName.GetString());
        // Trim removes the space an empty second name leaves.
        name.Trim();
        expertId = expert->ExpertID;
    }

    // The parameters follow the insert's order: region, appeal id, name, expert id, number and
    // date.
    if (!QorUseLoad::Execute(
            database, sql.insert,
            {CDatabaseParam(region), CDatabaseParam(appealId.AsText()), CDatabaseParam(name),
             CDatabaseParam(expertId.AsText()), CDatabaseParam(number), date},
            &error)) {
        // Another station's row that came in after the count is refused by the table's key.
        CString again;
        const bool entered =
            Count(database, sql.countByAppeal,
                  {CDatabaseParam(appealId.AsText()), CDatabaseParam(region)}, &again) > 0;
        // A positive recount shows the already-entered notice; otherwise the insert's own error is
        // shown.
        AppealFrame::ShowError(entered ? AlreadyEnteredText() : error);
        return;
    }
    AppealFrame::ShowInfo("Данные успешно введены.");
    // Closing with IDOK lets CConflictComissionPage::OnAddCC reload its list.
    EndDialog(IDOK);
}
