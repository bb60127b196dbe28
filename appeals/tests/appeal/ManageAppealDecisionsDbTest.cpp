// The decisions manager on appeals on procedure of the test server, offscreen: the list with its
// colours and filters, the commission's data entered and viewed, and sending, declining and
// deleting with the server's procedures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <algorithm>

#include "AppealDialogFixture.h"
#include "CAppealDecisionPage.h"
#include "CManageAppealDecisions.h"
#include "CReportCtrl.h"
#include "ModalRun.h"
#include "NextModal.h"

namespace ManageAppealDecisionsDbTest {
namespace {

namespace Scheme = AppealTest::AppealScheme;
using Dlg = CManageAppealDecisions;
using AppealTest::Exec;

/// The manager with its steps reachable and chosen appeals refused by the initialisation.
class TestManager : public CManageAppealDecisions {
public:
    using CManageAppealDecisions::appeals;
    using CManageAppealDecisions::CheckHT;
    using CManageAppealDecisions::CManageAppealDecisions;
    using CManageAppealDecisions::decisions;
    using CManageAppealDecisions::OnAcceptMAD;
    using CManageAppealDecisions::OnAssignExpertDlgMAD;
    using CManageAppealDecisions::OnDeclineMAD;
    using CManageAppealDecisions::OnDeleteMAD;
    using CManageAppealDecisions::OnViewMAD;

    /// Appeals whose initialisation fails.
    std::vector<CString> refused;

protected:
    // Appeals listed in `refused` are matched against the appeal id text case-insensitively; for a
    // match the error text is set and 0 returned without calling the base. Every other appeal goes
    // through the base initialisation.
    int InitLoadedAppeal(CAppeal& appeal, CString* error) override {
        const CString id = appeal.GetAppealID().AsText();
        if (std::any_of(refused.begin(), refused.end(),
                        [&](const CString& r) { return r.CompareNoCase(id) == 0; })) {
            *error = "Регион не найден";
            return 0;
        }
        return CManageAppealDecisions::InitLoadedAppeal(appeal, error);
    }
};

/// The commission's data stored with a decision.
struct DecisionData {
    // Null fields are stored as SQL NULL by Text below.
    const char* number = nullptr;
    // For example "2026-07-01", which the list shows as 01.07.2026.
    const char* date = nullptr;  // yyyy-mm-dd
    const char* responsible = nullptr;
    // Written both as the appeal's DeclinedByCommittee and as the decision's IsDeleted.
    int deleted = 0;
};

// Complete commission data: number, date and chairman are all present and the decision is not
// deleted.
const DecisionData kComplete{"12-К", "2026-07-01", "Петров П.П.", 0};

/// An appeal on procedure of the test server.
struct Procedure {
    CString appeal;
    CString decision;
    CString participant;
    // Also empty when the result is on the private exam, since that result is registered under the
    // written exam.
    CString result;  // the participant's result of the exam asked for; empty when none
};

class ManageAppealDecisionsDb : public AppealDialogTest::AppealDb {
protected:
    // SetUp inserts an exam of the process's scheme version that no result refers to; appeals on
    // it stand for appeals whose exam has no results yet.
    void SetUp() override {
        AppealDb::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // An exam of this process's scheme version nobody has results of.
        privateExam = 10000000 + long(getpid());
        ASSERT_TRUE(Exec(db,
                         "INSERT INTO dat_Exams (ExamGlobalID, SchemeVersionID, TestTypeCode, "
                         "SubjectCode, ExamDate) VALUES (?, ?, 4, 97, '2031.01.01')",
                         {CDatabaseParam(privateExam),
                          CDatabaseParam(AppealTest::ProcessAppealSchemeVersion())}));
    }

    // Complects are deleted before the base TearDown; a failed delete is not checked.
    void TearDown() override {
        // Complects do not leave with the region.
        for (const CString& id : complects)
            Exec(db, "DELETE FROM sht_Complects WHERE ComplectID = CAST(? AS uuid)",
                 {CDatabaseParam(id)});
        AppealDb::TearDown();
    }

    /// A complect of the result with a short-answer and a detailed-answer barcode.
    void AddComplect(const Procedure& p) {
        // The id is recorded before the insert, so TearDown tries to delete it whatever the insert
        // did.
        complects.push_back(AppealTest::RegionFixture::NewId());
        EXPECT_TRUE(Exec(db,
                         "INSERT INTO sht_Complects (REGION, ComplectID, HumanTestFK, Barcode_AB, "
                         "Barcode_C) VALUES (?, CAST(? AS uuid), CAST(? AS uuid), 'AB-1', 'C-1')",
                         {CDatabaseParam(region->withAreas), CDatabaseParam(complects.back()),
                          CDatabaseParam(p.result)}));
    }

    /// A participant with a result of `resultExam` in `resultCondition` (none when negative)
    /// and an appeal on procedure of `exam` in `condition` with the decision's data.
    Procedure Add(long exam, const char* surname, long condition, long resultCondition = 6,
                  const DecisionData& data = {}, long resultExam = 0) {
        // taken is the exam the result is for, resultExam when given and otherwise exam. A result
        // on the private exam is registered under the written exam instead.
        Procedure p;
        const long taken = resultExam ? resultExam : exam;
        const long registered = taken == privateExam ? Scheme::WrittenExamID : taken;
        // A negative resultCondition still makes a result, in condition 1, but leaves p.result
        // empty. For example, Add(privateExam, "Лыков", 0, -1) gives a condition 1 written result
        // and an appeal with no result.
        const auto result = results->AddResult(registered, surname, "Иван", "Петрович",
                                               resultCondition < 0 ? 1 : resultCondition);
        p.participant = result.participantId;
        if (resultCondition >= 0 && taken != privateExam)
            p.result = result.humanTestId;
        p.appeal = AppealTest::RegionFixture::NewId();
        p.decision = AppealTest::RegionFixture::NewId();
        const long r = region->withAreas;
        // The appeal (type 2), its identity row and its decision on `exam` are inserted in one
        // EXPECT; && stops at the first failed insert.
        EXPECT_TRUE(
            Exec(db,
                 "INSERT INTO ac_Appeals (REGION, AppealID, AppealType, AppealCondition, "
                 "DeclinedByCommittee) VALUES (?, CAST(? AS uuid), 2, ?, ?)",
                 {CDatabaseParam(r), CDatabaseParam(p.appeal), CDatabaseParam(condition),
                  CDatabaseParam(long(data.deleted))}) &&
            Exec(db,
                 "INSERT INTO ac_AppealIdentities (AppealID, REGION, ObjectType) "
                 "VALUES (CAST(? AS uuid), ?, 1)",
                 {CDatabaseParam(p.appeal), CDatabaseParam(r)}) &&
            Exec(db,
                 "INSERT INTO ac_AppealDecisions (DecisionID, REGION, AppealID, ExamID, "
                 "ParticipantFK, IsDeleted, DecisionNumber, DecisionDate, Responsible) VALUES "
                 "(CAST(? AS uuid), ?, CAST(? AS uuid), ?, CAST(? AS uuid), ?, ?, "
                 "CAST(? AS timestamp), ?)",
                 {CDatabaseParam(p.decision), CDatabaseParam(r), CDatabaseParam(p.appeal),
                  CDatabaseParam(exam), CDatabaseParam(p.participant),
                  CDatabaseParam(long(data.deleted)), Text(data.number), Text(data.date),
                  Text(data.responsible)}));
        return p;
    }
    // A null pointer becomes SQL NULL, which is how the list tests get blank or "-" fields.
    static CDatabaseParam Text(const char* text) {
        return text ? CDatabaseParam(CString(text)) : CDatabaseParam::Null();
    }
    /// The appeal bound to its result in condition `condition`, as a station that sent it.
    void Bind(const Procedure& p, long condition) {
        // Writes the result link and condition directly, the way a station that sent the appeal
        // leaves the record.
        EXPECT_TRUE(
            Exec(db,
                 "UPDATE ac_Appeals SET HumanTestFK = CAST(? AS uuid), AppealCondition = "
                 "? WHERE AppealID = CAST(? AS uuid)",
                 {CDatabaseParam(p.result), CDatabaseParam(condition), CDatabaseParam(p.appeal)}));
    }
    /// The oral part of a written language result under a new participant.
    Procedure AddOral(const char* surname, long condition, const DecisionData& data) {
        // The result is of the written language exam, while the decision is on the oral exam.
        Procedure p =
            Add(Scheme::OralLanguageExamID, surname, condition, 6, data, Scheme::LanguageExamID);
        AppealTest::AppealResults::Result written;
        written.participantId = p.participant;
        written.humanTestId = p.result;
        EXPECT_TRUE(results->AddOralPart(written));
        // p.result is replaced by the participant's oral part, the SubtestID, upper-cased by
        // Value.
        p.result = Value(
            "SELECT CAST(SubtestID AS varchar) FROM res_SubTests WHERE "
            "ParticipantFK = CAST(? AS uuid)",
            p.participant);
        // A main result of the oral subject too: the oral exam still binds the oral part.
        EXPECT_TRUE(Exec(db,
                         "INSERT INTO res_HumanTests (HumanTestID, REGION, ParticipantFK, "
                         "SubjectCode, TestTypeCode, ExamDate, ProcessCondition) VALUES "
                         "(gen_random_uuid(), ?, CAST(? AS uuid), 29, 4, '2026.06.15', 6)",
                         {CDatabaseParam(region->withAreas), CDatabaseParam(p.participant)}));
        return p;
    }

    // Reads the first column of the first row as text, or empty when there is no row. A database
    // exception becomes a test failure and is deleted, and the value is upper-cased to match how
    // the dialog shows ids.
    CString Value(const char* sql, const CString& id) {
        CString value;
        try {
            CRecordset rs(&db);
            rs.SetParameters({CDatabaseParam(id)});
            rs.Open(CRecordset::forwardOnly, sql, CRecordset::readOnly);
            if (!rs.IsEOF())
                rs.GetFieldValue(short(0), value);
        } catch (CException* e) {
            ADD_FAILURE() << UTIL::GetExceptionMessage(e).GetString();
            e->Delete();
        }
        value.MakeUpper();
        return value;
    }
    long Count(const char* sql, const CString& id) {
        return AppealTest::CountRows(db, sql, {CDatabaseParam(id)});
    }
    // Read through Count, whose result the tests compare with condition codes such as 20 and 101.
    long Condition(const Procedure& p) {
        return Count("SELECT AppealCondition FROM ac_Appeals WHERE AppealID = CAST(? AS uuid)",
                     p.appeal);
    }
    CString Bound(const Procedure& p) {
        return Value(
            "SELECT CAST(HumanTestFK AS varchar) FROM ac_Appeals WHERE AppealID = "
            "CAST(? AS uuid)",
            p.appeal);
    }
    long Barcodes(const Procedure& p) {
        return Count("SELECT COUNT(*) FROM ac_AppealBarcodes WHERE AppealID = CAST(? AS uuid)",
                     p.appeal);
    }
    long Exists(const Procedure& p) {
        return Count("SELECT COUNT(*) FROM ac_Appeals WHERE AppealID = CAST(? AS uuid)", p.appeal);
    }

    // Tests call InitDialog themselves, since some set `refused` first.
    std::unique_ptr<TestManager> Manager() {
        auto dialog = std::make_unique<TestManager>(connection.get(), &Scheme(), &Register());
        return dialog;
    }
    // The decision id in ColId is compared case-insensitively. -1 means the decision has no row,
    // which the tests use to check that a row left the list.
    static int Row(const Dlg& dialog, const Procedure& p) {
        CReportCtrl* list = dialog.List();
        for (int row = 0; row < list->GetItemCount(); ++row)
            if (list->GetItemText(row, Dlg::ColId).CompareNoCase(p.decision) == 0)
                return row;
        return -1;
    }
    // All checks are cleared first, so only the given appeals are checked. A missing row fails the
    // ASSERT, which ends only this helper.
    static void Check(Dlg& dialog, std::initializer_list<const Procedure*> checked) {
        dialog.List()->SetAllChecks(FALSE);
        for (const Procedure* p : checked) {
            const int row = Row(dialog, *p);
            ASSERT_GE(row, 0) << p->appeal.GetString();
            dialog.List()->SetCheck(row, TRUE);
        }
    }
    // nullptr when the manager no longer holds the appeal, for example after deletion or a reread.
    static const CAppeal* Loaded(const TestManager& dialog, const Procedure& p) {
        for (const auto& appeal : dialog.appeals)
            if (appeal->GetAppealID().AsText().CompareNoCase(p.appeal) == 0)
                return appeal.get();
        return nullptr;
    }
    /// The boxes' texts in the order shown; with `sorted` in text order (rows are listed in the
    /// server's order).
    std::vector<CString> BoxTexts(bool sorted = false) const {
        // Boxes before `mark` are skipped, so a step can check only what it raised.
        std::vector<CString> texts;
        for (size_t i = mark; i < notifier.Boxes().size(); ++i)
            texts.push_back(notifier.Boxes()[i].text);
        if (sorted)
            std::sort(texts.begin(), texts.end(),
                      [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
        return texts;
    }
    // Example: region 5, exam 9 and decision id abc give "'05 - 09 ABC'" followed by a newline;
    // the id is upper-cased first.
    CString Tag(const Procedure& p, long exam) {
        CString tag;
        CString id = p.decision;
        id.MakeUpper();
        tag.Format("'%02d - %02d %s'\n", int(region->withAreas), int(exam), id.GetString());
        return tag;
    }

    long privateExam = 0;
    std::vector<CString> complects;
    /// Boxes before this one are left out of BoxTexts.
    size_t mark = 0;
};

/// Runs `steps` with the next popup menu that shows, from inside its loop.
void OnNextPopup(std::function<void(QMenu&)> steps) {
    // The zero-interval timer keeps firing until a QMenu is the active popup. A popup runs its own
    // event loop, so the steps run inside it and the menu is closed afterwards if still open,
    // letting the click that opened it return.
    auto* timer = new QTimer(qApp);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, steps = std::move(steps)] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Stopped and released at the first menu, so later popups are left alone.
        timer->stop();
        timer->deleteLater();
        steps(*menu);
        if (menu->isVisible())
            menu->close();
    });
    timer->start();
}

void Choose(QMenu& menu, int command) {
    // Each action whose data equals the command becomes active, and Return triggers the active
    // action.
    for (QAction* action : menu.actions())
        if (action->data().toInt() == command)
            menu.setActiveAction(action);
    QTest::keyClick(&menu, Qt::Key_Return);
}

TEST_F(ManageAppealDecisionsDb, ListColumnsColoursAndFilters) {
    const Procedure ready = Add(Scheme::LanguageExamID, "Алексеев", 0, 6, kComplete);
    const Procedure sent = Add(Scheme::LanguageExamID, "Борисов", 20, 6, kComplete);
    Bind(sent, 20);
    // early: condition 10, a result in condition 2, and no decision data, so every data column
    // shows "-".
    const Procedure early = Add(Scheme::WrittenExamID, "Васильев", 10, 2);
    // number and dated have no result and only one data field each, so the absent fields show
    // blank rather than "-".
    const Procedure number = Add(Scheme::WrittenExamID, "Григорьев", 11, -1, {"7/3"});
    const Procedure dated = Add(Scheme::WrittenExamID, "Дмитриев", 11, -1, {nullptr, "2027-02-03"});
    const Procedure declined =
        Add(Scheme::ComputerExamID, "Егоров", 101, 2, {"1-К", "2026-06-30", "Сидоров", 1});
    const Procedure oral = AddOral("Жуков", 0, kComplete);
    // A second main result of the same exam still lists the appeal once.
    const Procedure twice = Add(Scheme::LanguageExamID, "Зайцев", 0, 6);
    ASSERT_TRUE(Exec(db,
                     "INSERT INTO res_HumanTests (HumanTestID, REGION, ParticipantFK, SubjectCode, "
                     "TestTypeCode, ExamDate, ProcessCondition) VALUES (gen_random_uuid(), ?, "
                     "CAST(? AS uuid), 9, 4, '2026.06.10', 7)",
                     {CDatabaseParam(region->withAreas), CDatabaseParam(twice.participant)}));

    TestManager dialog(connection.get(), &Scheme(), &Register());
    // The lambda runs while the dialog is modal and ends by clicking OK, which is why DoModal
    // returns IDOK.
    const INT_PTR result = QorTest::RunModal(dialog, [&] {
        EXPECT_EQ(QorControl::GetWindowText(&dialog), "Апелляции по процедуре");
        EXPECT_EQ(QorControl::GetWindowText(dialog.GetDlgItem(Dlg::IdAccept)), "Применить");
        EXPECT_EQ(AppealDialogTest::Entries(dialog.GetDlgItem(Dlg::IdShow)),
                  (std::vector<CString>{"Все", "Отклонённые"}));
        CReportCtrl* list = dialog.List();
        const std::vector<CString> headings = {
            "",         "ID",     "Для обработки", "Экзамен", "Фамилия",        "Имя",
            "Отчество", "Статус", "Номер решения", "Дата",    "Председатель КК"};
        ASSERT_EQ(list->GetColumnCount(), int(headings.size()));
        for (int c = 0; c < list->GetColumnCount(); ++c)
            EXPECT_EQ(list->GetHeaderText(c), headings[size_t(c)]) << c;
        EXPECT_EQ(list->GetExtendedStyle() & CReportCtrl::LVS_EX_CHECKBOXES,
                  DWORD(CReportCtrl::LVS_EX_CHECKBOXES));

        // Every column of one full row; the decision date 2026-07-01 shows as 01.07.2026.
        const int r = Row(dialog, ready);
        ASSERT_GE(r, 0);
        CString id = ready.decision;
        id.MakeUpper();
        const std::vector<CString> texts = {
            "",         id,           "да",         "09 - Английский язык [2026.06.10]",
            "Алексеев", "Иван",       "Петрович",   AppealConditionTexts().ByCode(0)->name,
            "12-К",     "01.07.2026", "Петров П.П."};
        for (int c = 0; c < int(texts.size()); ++c)
            EXPECT_EQ(list->GetItemText(r, c), texts[size_t(c)]) << c;

        // clang-format off
        const struct { const Procedure* p; const char* ready; COLORREF color; const char* number; const char* date; const char* responsible; } rows[] = {
            {&ready,    "да",  Dlg::ReadyColor, "12-К", "01.07.2026", "Петров П.П."},
            {&sent,     "да",  Dlg::SentColor,  "12-К", "01.07.2026", "Петров П.П."},
            {&early,    "нет", Dlg::OtherColor, "-",    "-",          "-"},
            {&number,   "нет", Dlg::OtherColor, "7/3",  "",           ""},
            {&dated,    "нет", Dlg::OtherColor, "",     "03.02.2027", ""},
            {&declined, "нет", Dlg::OtherColor, "1-К",  "30.06.2026", "Сидоров"},
            {&oral,     "да",  Dlg::ReadyColor, "12-К", "01.07.2026", "Петров П.П."},
            {&twice,    "да",  Dlg::ReadyColor, "-",    "-",          "-"},
        };
        // clang-format on
        for (const auto& row : rows) {
            // Ready is "да" for the rows with a result in condition 6 (ready, sent, oral, twice)
            // and "нет" for the others. twice has no data yet is coloured like ready.
            SCOPED_TRACE(row.p->appeal.GetString());
            const int at = Row(dialog, *row.p);
            ASSERT_GE(at, 0);
            EXPECT_EQ(list->GetItemText(at, Dlg::ColReady), row.ready);
            for (int c : {Dlg::ColId, Dlg::ColSurname, Dlg::ColResponsible})
                EXPECT_EQ(list->GetItemTextColor(at, c), row.color) << c;
            EXPECT_EQ(list->GetItemText(at, Dlg::ColNumber), row.number);
            EXPECT_EQ(list->GetItemText(at, Dlg::ColDate), row.date);
            EXPECT_EQ(list->GetItemText(at, Dlg::ColResponsible), row.responsible);
        }
        // The oral exam expects the oral part, not the main result of its subject.
        EXPECT_EQ(Loaded(dialog, oral)->GetDecision()->GetExpectedTestID().AsText(), oral.result);
        EXPECT_EQ(Loaded(dialog, ready)->GetDecision()->GetExpectedTestID().AsText(),
                  CString(ready.result).MakeUpper());
        // Both kinds of result, or two of one kind, still list the appeal once.
        for (const Procedure* p : {&twice, &oral}) {
            long listed = 0;
            for (int at = 0; at < list->GetItemCount(); ++at)
                listed += list->GetItemText(at, Dlg::ColId).CompareNoCase(p->decision) == 0;
            EXPECT_EQ(listed, 1);
        }

        // The selection menu checks and unchecks every row.
        const QPoint point = list->visualRect(list->model()->index(0, 2)).center();
        // Set before the click, because the click blocks inside the menu's loop until the menu
        // closes.
        OnNextPopup([](QMenu& menu) {
            ASSERT_EQ(menu.actions().size(), 2);
            EXPECT_EQ(QorControl::FromQt(menu.actions()[0]->text()), "Выбрать всё");
            EXPECT_EQ(QorControl::FromQt(menu.actions()[1]->text()), "Снять выделение");
            Choose(menu, Dlg::IDC_MAD_SELECT_ALL);
        });
        QTest::mouseClick(list->viewport(), Qt::RightButton, {}, point);
        EXPECT_EQ(int(list->GetCheckedItems().size()), list->GetItemCount());
        OnNextPopup([](QMenu& menu) { Choose(menu, Dlg::IDC_MAD_DESELECT_ALL); });
        QTest::mouseClick(list->viewport(), Qt::RightButton, {}, point);
        EXPECT_TRUE(list->GetCheckedItems().empty());

        // Declined only, then all again.
        auto* combo = static_cast<QComboBox*>(dialog.GetDlgItem(Dlg::IdShow));
        // setCurrentIndex alone does not emit activated, so the signal is sent by hand for the
        // dialog to refilter.
        combo->setCurrentIndex(1);
        emit combo->activated(1);
        EXPECT_GE(Row(dialog, declined), 0);
        EXPECT_EQ(Row(dialog, ready), -1);
        // Under the declined filter every loaded appeal has a deleted decision, and the list has
        // one row per loaded appeal.
        for (const auto& appeal : dialog.appeals)
            EXPECT_NE(appeal->GetDecision()->GetIsDeleted(), 0);
        EXPECT_EQ(list->GetItemCount(), int(dialog.appeals.Size()));
        combo->setCurrentIndex(0);
        emit combo->activated(0);
        EXPECT_GE(Row(dialog, ready), 0);
        EXPECT_GE(Row(dialog, declined), 0);
        EXPECT_TRUE(notifier.Boxes().empty());
        QTest::mouseClick(dialog.GetDlgItem(IDOK), Qt::LeftButton);
    });
    EXPECT_EQ(result, IDOK);
}

TEST_F(ManageAppealDecisionsDb, RefusedRowsAreNamedInOneBox) {
    const Procedure first = Add(Scheme::LanguageExamID, "Иванов", 0);
    const Procedure second = Add(Scheme::WrittenExamID, "Ильин", 10);
    const Procedure kept = Add(Scheme::WrittenExamID, "Исаев", 10);
    auto dialog = Manager();
    // Both must fail during InitDialog, while kept is still listed.
    dialog->refused = {first.appeal, second.appeal};
    dialog->InitDialog();
    // Both failures come in one box, each named by its braced upper-case id.
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    const CString text = notifier.Boxes()[0].text;
    for (const Procedure* p : {&first, &second}) {
        CString id = p->appeal;
        EXPECT_GE(text.Find("Ошибка инициализации апелляции '{" + id.MakeUpper() +
                            "}':\r\n"
                            "Регион не найден\r\n"),
                  0);
    }
    EXPECT_GE(Row(*dialog, kept), 0);
    // The missing objects keep the dialog from opening.
    TestManager bare(nullptr, &Scheme(), &Register());
    EXPECT_EQ(bare.DoModal(), -1);
}

TEST_F(ManageAppealDecisionsDb, DecisionDataEnteredViewedAndRefused) {
    const Procedure open = Add(Scheme::LanguageExamID, "Кириллов", 11);
    const Procedure entered = Add(Scheme::WrittenExamID, "Комаров", 12, 6, kComplete);
    const Procedure declined =
        Add(Scheme::WrittenExamID, "Королёв", 101, 6, {"1", nullptr, nullptr, 1});
    auto dialog = Manager();
    dialog->InitDialog();

    // With nothing checked, both commands raise the same prompt and open no dialog.
    dialog->OnAssignExpertDlgMAD();
    dialog->OnViewMAD();
    EXPECT_EQ(BoxTexts(), (std::vector<CString>{"Выберите апелляции.", "Выберите апелляции."}));

    Check(*dialog, {&open, &entered, &declined});
    // Fills the next modal decision dialog with a number and chairman and clicks OK. Of the three
    // checked rows only open gets the dialog; the others are refused with boxes.
    QorTest::OnNextModal([](QDialog& d) {
        QorControl::SetWindowText(QorControl::GetDlgItem(&d, CAppealAddDecisionDlg::IdNumber),
                                  "15-К");
        QorControl::SetWindowText(QorControl::GetDlgItem(&d, CAppealAddDecisionDlg::IdResponsible),
                                  "Орлов О.О.");
        static_cast<QPushButton*>(QorControl::GetDlgItem(&d, IDOK))->click();
    });
    mark = notifier.Boxes().size();
    dialog->OnAssignExpertDlgMAD();
    // Sorted because the refusals follow the rows' server order.
    EXPECT_EQ(BoxTexts(true),
              (std::vector<CString>{"Нельзя ввести данные для отклоненной апелляции",
                                    "Нельзя ввести данные для этой апелляции"}));
    // The date is not filled in the dialog, so the stored decision takes today's date, shown as
    // dd.MM.yyyy.
    const CString today = QorControl::FromQt(QDate::currentDate().toString("dd.MM.yyyy"));
    const int row = Row(*dialog, open);
    EXPECT_EQ(dialog->List()->GetItemText(row, Dlg::ColNumber), "15-К");
    EXPECT_EQ(dialog->List()->GetItemText(row, Dlg::ColDate), today);
    EXPECT_EQ(dialog->List()->GetItemText(row, Dlg::ColResponsible), "Орлов О.О.");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ac_AppealDecisions WHERE DecisionID = CAST(? AS uuid) "
                    "AND DecisionNumber = '15-К' AND Responsible = 'Орлов О.О.' AND "
                    "DecisionDate = CURRENT_DATE AND IsDeleted = 0",
                    open.decision),
              1);

    // A number the table cannot hold fails the store: the row shows what is stored.
    Check(*dialog, {&open});
    QorTest::OnNextModal([](QDialog& d) {
        QorControl::SetWindowText(QorControl::GetDlgItem(&d, CAppealAddDecisionDlg::IdNumber),
                                  CString('7', 40));
        static_cast<QPushButton*>(QorControl::GetDlgItem(&d, IDOK))->click();
    });
    dialog->OnAssignExpertDlgMAD();
    // 5 boxes: the two prompts, the two refusals and this store error.
    ASSERT_EQ(notifier.Boxes().size(), 5u);
    EXPECT_EQ(notifier.Boxes().back().text.Find("Ошибка обновления статуса апелляции!"), 0);
    EXPECT_GT(notifier.Boxes().back().text.GetLength(), 40);
    // The list is read again after the failed store: the row may have moved.
    EXPECT_EQ(dialog->List()->GetItemText(Row(*dialog, open), Dlg::ColNumber), "15-К");
    EXPECT_EQ(Loaded(*dialog, open)->GetDecision()->GetDecisionNumber(), "15-К");
    // No transaction is left open after the failed store.
    EXPECT_EQ(connection->GetTransactionsCount(), 0);

    // Viewing shows the stored data and offers no OK.
    Check(*dialog, {&entered});
    CString shown;
    bool okShown = true;
    // The modal dialog is not closed here; the captured responsible text and OK visibility are
    // checked after OnViewMAD returns.
    QorTest::OnNextModal([&](QDialog& d) {
        shown = QorControl::GetWindowText(
            QorControl::GetDlgItem(&d, CAppealAddDecisionDlg::IdResponsible));
        okShown = QorControl::GetDlgItem(&d, IDOK)->isVisible();
    });
    dialog->OnViewMAD();
    EXPECT_EQ(shown, "Петров П.П.");
    EXPECT_FALSE(okShown);
}

TEST_F(ManageAppealDecisionsDb, SendingToProcessing) {
    const Procedure written = Add(Scheme::LanguageExamID, "Лебедев", 0, 6, kComplete);
    // written's complect gives it two barcodes once sent.
    AddComplect(written);
    const Procedure oral = AddOral("Лазарев", 10, kComplete);
    const Procedure noChairman =
        Add(Scheme::LanguageExamID, "Лаврентьев", 0, 6, {"3", "2026-07-01", nullptr});
    const Procedure noResult = Add(Scheme::LanguageExamID, "Ларионов", 0, 2, kComplete);
    const Procedure withBarcode = Add(Scheme::LanguageExamID, "Львов", 11, 8, kComplete);
    ASSERT_TRUE(Exec(db,
                     "INSERT INTO ac_AppealBarcodes (REGION, AppealID, SheetType, Barcode) VALUES "
                     "(?, CAST(? AS uuid), 1, '0001')",
                     {CDatabaseParam(region->withAreas), CDatabaseParam(withBarcode.appeal)}));
    // sent is already in condition 20 and bound, so checking it alone still counts as nothing to
    // send.
    const Procedure sent = Add(Scheme::LanguageExamID, "Лукин", 20, 6, kComplete);
    Bind(sent, 20);
    // The private exam has no results, so these two have none and stay in condition 0.
    const Procedure waiting = Add(privateExam, "Лыков", 0, -1, kComplete);
    const Procedure waiting2 = Add(privateExam, "Любимов", 10, -1, kComplete);

    auto dialog = Manager();
    dialog->InitDialog();
    dialog->OnAcceptMAD();
    Check(*dialog, {&sent});
    dialog->OnAcceptMAD();
    Check(*dialog, {&waiting, &waiting2, &sent});
    dialog->OnAcceptMAD();
    EXPECT_EQ(BoxTexts(),
              (std::vector<CString>{
                  "Выберите апелляции для отправки.", "Выберите апелляции для отправки.",
                  "Среди выбранных апелляций (всего: 2) отсутствует результат. Такие апелляции "
                  "можно отправить на обработку после появления результата."}));
    EXPECT_EQ(Condition(waiting), 0);

    mark = notifier.Boxes().size();
    // Five appeals: written, oral and withBarcode are sent. noChairman lacks a chairman, and
    // noResult's result is in condition 2, which gives no human test.
    Check(*dialog, {&written, &oral, &noChairman, &noResult, &withBarcode});
    dialog->OnAcceptMAD();
    const CString tagChairman = "Не введены данные КК " + Tag(noChairman, Scheme::LanguageExamID);
    const CString summary =
        "Применено '3'\nНе применено '2'\nВозникшие ошибки:\n" + tagChairman +
        "\nОтправка на обработку апелляций по процедуре будет возможно после появления "
        "результатов экзамена\nНе существует человеко-теста для апелляции " +
        Tag(noResult, Scheme::LanguageExamID);
    EXPECT_EQ(BoxTexts(), (std::vector<CString>{tagChairman, summary}));
    // The summary comes last, as an information box.
    EXPECT_EQ(notifier.Boxes().back().type & MB_ICONINFORMATION, UINT(MB_ICONINFORMATION));

    // Each sent appeal is at 20 and bound to its result both in the table and in the manager's
    // copy, and its row now has the sent colour.
    for (const Procedure* p : {&written, &oral, &withBarcode}) {
        SCOPED_TRACE(p->appeal.GetString());
        EXPECT_EQ(Condition(*p), 20);
        EXPECT_EQ(Bound(*p), CString(p->result).MakeUpper());
        const CAppeal* appeal = Loaded(*dialog, *p);
        ASSERT_TRUE(appeal);
        EXPECT_EQ(appeal->GetConditionCode(), 20);
        EXPECT_EQ(appeal->GetHumanTestFK().AsText(), CString(p->result).MakeUpper());
        EXPECT_EQ(dialog->List()->GetItemTextColor(Row(*dialog, *p), Dlg::ColId), Dlg::SentColor);
    }
    // Barcodes are made once: the appeal that had some keeps them.
    EXPECT_EQ(Barcodes(written), 2);
    EXPECT_EQ(Barcodes(withBarcode), 1);
    for (const Procedure* p : {&noChairman, &noResult}) {
        EXPECT_EQ(Condition(*p), 0);
        EXPECT_EQ(Barcodes(*p), 0);
    }
    EXPECT_EQ(connection->GetTransactionsCount(), 0);

    // Another station moved the appeal on: the server refuses, the record stays as it was.
    const Procedure moved = Add(Scheme::LanguageExamID, "Людвигов", 0, 6, kComplete);
    // The second manager loads while moved is still at 0; the update to 100 after the load makes
    // its copy stale.
    TestManager second(connection.get(), &Scheme(), &Register());
    second.InitDialog();
    ASSERT_TRUE(Exec(db,
                     "UPDATE ac_Appeals SET AppealCondition = 100 WHERE AppealID = CAST(? AS uuid)",
                     {CDatabaseParam(moved.appeal)}));
    mark = notifier.Boxes().size();
    Check(second, {&moved});
    second.OnAcceptMAD();
    const CAppeal* kept = Loaded(second, moved);
    ASSERT_TRUE(kept);
    // The manager's copy keeps condition 0 and no result, while the table keeps 100 and gets no
    // barcodes.
    EXPECT_EQ(kept->GetConditionCode(), 0);
    EXPECT_TRUE(kept->GetHumanTestFK().IsNull());
    EXPECT_EQ(Condition(moved), 100);
    EXPECT_EQ(Barcodes(moved), 0);
    ASSERT_FALSE(notifier.Boxes().empty());
    EXPECT_EQ(notifier.Boxes().back().text.Find("Применено '0'\nНе применено '1'\n"), 0);
    EXPECT_GE(notifier.Boxes().back().text.Find("Апелляция"), 0);
    EXPECT_GE(notifier.Boxes().back().text.Find("в состоянии 100 не может быть изменена."), 0);
}

TEST_F(ManageAppealDecisionsDb, DecliningByTheCommission) {
    // plain: condition 11 with a result in condition 2, so the decline marks the appeal 101 and
    // deletes the decision.
    const Procedure plain = Add(Scheme::LanguageExamID, "Макаров", 11, 2, kComplete);
    // processing: its result in condition 8 makes the decline send the appeal to 20 instead.
    const Procedure processing = Add(Scheme::WrittenExamID, "Медведев", 12, 8);
    const Procedure already =
        Add(Scheme::WrittenExamID, "Мельников", 101, 2, {"1", nullptr, nullptr, 1});
    const Procedure sent = Add(Scheme::WrittenExamID, "Миронов", 20, 6);
    Bind(sent, 20);
    // An oral exam whose main result is in processing but whose oral part is missing.
    const Procedure oralOnly = Add(Scheme::OralLanguageExamID, "Михайлов", 10, 8);
    auto dialog = Manager();
    dialog->InitDialog();
    dialog->OnDeclineMAD();
    EXPECT_EQ(BoxTexts(), std::vector<CString>{"Выберите апелляции."});
    Check(*dialog, {&plain, &processing, &already, &sent});
    mark = notifier.Boxes().size();
    dialog->OnDeclineMAD();
    const std::vector<CString> boxes = BoxTexts();
    ASSERT_EQ(boxes.size(), 3u);
    // 2 declined: plain and processing. already and sent each get their own refusal box first.
    EXPECT_EQ(boxes.back(), "Отклонено '2'\n");
    EXPECT_EQ(BoxTexts(true), (std::vector<CString>{"Нельзя отклонить апелляцию!",
                                                    "Нельзя отклонить уже отклоненные апелляции!",
                                                    "Отклонено '2'\n"}));

    Check(*dialog, {&oralOnly});
    mark = notifier.Boxes().size();
    dialog->OnDeclineMAD();
    EXPECT_EQ(BoxTexts(),
              std::vector<CString>{"Отклонено '0'\nНе отклонено '1'\nВозникшие ошибки:\n \n"
                                   "Не существует человеко-теста для апелляции " +
                                   Tag(oralOnly, Scheme::OralLanguageExamID)});
    // The failed decline leaves the condition at 10.
    EXPECT_EQ(Condition(oralOnly), 10);

    EXPECT_EQ(Condition(plain), 101);
    EXPECT_EQ(Count("SELECT DeclinedByCommittee FROM ac_Appeals WHERE AppealID = CAST(? AS uuid)",
                    plain.appeal),
              1);
    EXPECT_EQ(Count("SELECT IsDeleted FROM ac_AppealDecisions WHERE DecisionID = CAST(? AS uuid)",
                    plain.decision),
              1);
    EXPECT_EQ(Loaded(*dialog, plain)->GetConditionCode(), 101);
    EXPECT_EQ(Loaded(*dialog, plain)->GetDecision()->GetIsDeleted(), 1);
    // A result in processing sends the appeal with it instead.
    EXPECT_EQ(Condition(processing), 20);
    EXPECT_EQ(Bound(processing), CString(processing.result).MakeUpper());
    EXPECT_EQ(Loaded(*dialog, processing)->GetConditionCode(), 20);
    EXPECT_EQ(Condition(already), 101);
    EXPECT_EQ(Condition(sent), 20);
    EXPECT_EQ(connection->GetTransactionsCount(), 0);
}

// Station B read its list before station A sent the appeal to processing (or decided it): B's
// decline must not set 101 over A's work, and B's list then shows the stored condition.
TEST_F(ManageAppealDecisionsDb, DecliningFromAStaleListOverwroteAnotherStationsCondition) {
    // clang-format off
    const struct { const char* surname; long decided; } cases[] = {
        {"Тарасов", 0},    // A sent it: 20
        {"Тимофеев", 100}, // A's appeal was decided after it was sent
    };
    // clang-format on
    CString error;
    // B reads and writes over a second connection opened with the same settings, like another
    // station.
    CConnectionDB otherConnection(settings);
    ASSERT_EQ(otherConnection.Open(&error), 1) << error.GetString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.surname);
        // The result is past the first stages: B's decline takes the plain path, not sending.
        const Procedure p = Add(Scheme::LanguageExamID, c.surname, 0, 12, kComplete);
        // B loads its list before A sends, so B's copy still has condition 0.
        TestManager b(&otherConnection, &Scheme(), &Register());
        b.InitDialog();
        auto a = Manager();
        a->InitDialog();
        Check(*a, {&p});
        a->OnAcceptMAD();
        ASSERT_EQ(Condition(p), 20);
        if (c.decided) {
            ASSERT_TRUE(Exec(db,
                             "UPDATE ac_Appeals SET AppealCondition = ? WHERE AppealID = "
                             "CAST(? AS uuid)",
                             {CDatabaseParam(c.decided), CDatabaseParam(p.appeal)}));
        }
        // The condition B must leave standing: 20 after A's send, or the later 100.
        const long stored = c.decided ? c.decided : 20;

        mark = notifier.Boxes().size();
        Check(b, {&p});
        b.OnDeclineMAD();
        // B's decline changes nothing: the condition, the result link, DeclinedByCommittee and
        // IsDeleted all stay as A left them.
        EXPECT_EQ(Condition(p), stored);
        EXPECT_EQ(Bound(p), CString(p.result).MakeUpper());
        EXPECT_EQ(Count("SELECT DeclinedByCommittee FROM ac_Appeals WHERE AppealID = "
                        "CAST(? AS uuid)",
                        p.appeal),
                  0);
        EXPECT_EQ(Count("SELECT IsDeleted FROM ac_AppealDecisions WHERE DecisionID = "
                        "CAST(? AS uuid)",
                        p.decision),
                  0);
        EXPECT_EQ(BoxTexts(),
                  std::vector<CString>{
                      "Отклонено '0'\nНе отклонено '1'\nВозникшие ошибки:\nАпелляция изменена "
                      "или удалена другой станцией: " +
                      Tag(p, Scheme::LanguageExamID) + " \n"});
        // B's list shows the stored condition, and a second try is refused by it.
        const CAppeal* shown = Loaded(b, p);
        ASSERT_TRUE(shown);
        // B's copy and its status column now show the stored condition, so the retry below is
        // refused by the client's own check.
        EXPECT_EQ(shown->GetConditionCode(), stored);
        EXPECT_EQ(b.List()->GetItemText(Row(b, p), Dlg::ColCondition),
                  AppealConditionTexts().ByCode(stored)->name);
        mark = notifier.Boxes().size();
        Check(b, {&p});
        b.OnDeclineMAD();
        EXPECT_EQ(BoxTexts(),
                  (std::vector<CString>{"Нельзя отклонить апелляцию!", "Отклонено '0'\n"}));
        EXPECT_EQ(Condition(p), stored);
        EXPECT_EQ(otherConnection.GetTransactionsCount(), 0);
    }
}

// Another station deleted the decision after the list was read: the refusal is shown once and
// the list, read again, no longer offers the appeal.
TEST_F(ManageAppealDecisionsDb, DecisionDataForADecisionDeletedElsewhereWasRefusedOnEveryRetry) {
    const Procedure p = Add(Scheme::LanguageExamID, "Уваров", 11);
    auto dialog = Manager();
    dialog->InitDialog();
    // Deleted after InitDialog, so the manager still lists the decision.
    ASSERT_TRUE(Exec(db, "DELETE FROM ac_AppealDecisions WHERE DecisionID = CAST(? AS uuid)",
                     {CDatabaseParam(p.decision)}));
    Check(*dialog, {&p});
    QorTest::OnNextModal([](QDialog& d) {
        QorControl::SetWindowText(QorControl::GetDlgItem(&d, CAppealAddDecisionDlg::IdNumber),
                                  "16-К");
        QorControl::SetWindowText(QorControl::GetDlgItem(&d, CAppealAddDecisionDlg::IdResponsible),
                                  "Орлов О.О.");
        static_cast<QPushButton*>(QorControl::GetDlgItem(&d, IDOK))->click();
    });
    dialog->OnAssignExpertDlgMAD();
    // One box, the store error and the reason run together, and the reread list no longer has the
    // appeal.
    EXPECT_EQ(BoxTexts(), std::vector<CString>{"Ошибка обновления статуса апелляции!Решение "
                                               "комиссии удалено другой станцией."});
    EXPECT_EQ(Row(*dialog, p), -1);
    EXPECT_FALSE(Loaded(*dialog, p));
    EXPECT_EQ(dialog->List()->GetItemCount(), int(dialog->appeals.Size()));
    EXPECT_EQ(connection->GetTransactionsCount(), 0);
}

TEST_F(ManageAppealDecisionsDb, DeletingStopsAtTheFirstAppealPastInput) {
    const Procedure first = Add(Scheme::LanguageExamID, "Назаров", 0);
    const Procedure second = Add(Scheme::WrittenExamID, "Некрасов", 11);
    // An expert row on second, removed by its deletion later.
    ASSERT_TRUE(Exec(db,
                     "INSERT INTO ac_AppealExperts (REGION, AppealID, ExpertName, ExpertID) "
                     "VALUES (?, CAST(? AS uuid), 'Эксперт', gen_random_uuid())",
                     {CDatabaseParam(region->withAreas), CDatabaseParam(second.appeal)}));
    // blocker is in condition 20; deletion stops at it.
    const Procedure blocker = Add(Scheme::WrittenExamID, "Никитин", 20);
    const Procedure after = Add(Scheme::WrittenExamID, "Новиков", 10);
    auto dialog = Manager();
    dialog->InitDialog();
    dialog->OnDeleteMAD();
    EXPECT_EQ(BoxTexts(), std::vector<CString>{"Выберите апелляции для удаления."});

    // Rows come in the server's order: those before the one in condition 20 go, the rest stay.
    const bool firstBefore = Row(*dialog, first) < Row(*dialog, blocker);
    const bool afterBefore = Row(*dialog, after) < Row(*dialog, blocker);
    mark = notifier.Boxes().size();
    Check(*dialog, {&first, &blocker, &after});
    dialog->OnDeleteMAD();
    EXPECT_EQ(BoxTexts(), std::vector<CString>{"Данную апелляцию нельзя удалить!"});
    EXPECT_EQ(Exists(first), firstBefore ? 0 : 1);
    EXPECT_EQ(Exists(blocker), 1);
    EXPECT_EQ(Exists(after), afterBefore ? 0 : 1);
    // The list is redrawn from the appeals left.
    EXPECT_EQ(Row(*dialog, first) >= 0, !firstBefore);
    EXPECT_EQ(Row(*dialog, after) >= 0, !afterBefore);
    EXPECT_GE(Row(*dialog, blocker), 0);
    EXPECT_EQ(dialog->List()->GetItemCount(), int(dialog->appeals.Size()));

    mark = notifier.Boxes().size();
    // second plus whatever is left of first and after; count is taken before deleting so the
    // success message can be predicted.
    Check(*dialog, {&second});
    for (const Procedure* p : {&first, &after})
        if (Row(*dialog, *p) >= 0)
            dialog->List()->SetCheck(Row(*dialog, *p), TRUE);
    const int count = int(dialog->List()->GetCheckedItems().size());
    dialog->OnDeleteMAD();
    EXPECT_EQ(BoxTexts(), std::vector<CString>{FormatWithInt("Успешно удалено '%d'.\n", count)});
    for (const Procedure* p : {&first, &second, &after}) {
        EXPECT_EQ(Exists(*p), 0);
        EXPECT_EQ(Row(*dialog, *p), -1);
    }
    // The expert row went with second's appeal.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ac_AppealExperts WHERE AppealID = CAST(? AS uuid)",
                    second.appeal),
              0);
    EXPECT_EQ(dialog->List()->GetItemCount(), int(dialog->appeals.Size()));
    EXPECT_EQ(connection->GetTransactionsCount(), 0);
}

TEST_F(ManageAppealDecisionsDb, DeletingSkipsARowWhoseAppealLeftTheList) {
    const Procedure gone = Add(Scheme::LanguageExamID, "Овчинников", 0);
    const Procedure refusedByServer = Add(Scheme::WrittenExamID, "Орехов", 10);
    auto dialog = Manager();
    dialog->InitDialog();
    Check(*dialog, {&gone, &refusedByServer});
    // The row stays while its appeal is released.
    for (unsigned long i = 0; i < dialog->appeals.Size(); ++i)
        if (dialog->appeals.Get(i)->GetAppealID().AsText().CompareNoCase(gone.appeal) == 0) {
            dialog->appeals.Del(i);
            break;
        }
    // Another station's change after the load: the server refuses the deletion.
    ASSERT_TRUE(Exec(db,
                     "UPDATE ac_Appeals SET AppealCondition = 20 WHERE AppealID = CAST(? AS uuid)",
                     {CDatabaseParam(refusedByServer.appeal)}));
    dialog->OnDeleteMAD();
    EXPECT_EQ(Exists(gone), 1);
    EXPECT_EQ(Exists(refusedByServer), 1);
    // One box: 0 deleted and 1 not deleted, the server's refusal for refusedByServer. The skipped
    // row counts in neither.
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    const CString text = notifier.Boxes()[0].text;
    EXPECT_EQ(text.Find("Успешно удалено '0'.\nНе удалено '1'.\nВозникшие ошибки:\n"), 0);
    EXPECT_GE(text.Find("в состоянии 20 не может быть изменена."), 0);
    EXPECT_GE(text.Find(" статус '1'\n"), 0);
    // The redrawn list drops gone's row and keeps refusedByServer's.
    EXPECT_EQ(Row(*dialog, gone), -1);
    EXPECT_GE(Row(*dialog, refusedByServer), 0);
}

TEST_F(ManageAppealDecisionsDb, DeletePreliminaryAppeal) {
    const Procedure preliminary = Add(Scheme::LanguageExamID, "Павлов", 0);
    const Procedure started = Add(Scheme::LanguageExamID, "Петухов", 10);
    auto dialog = Manager();
    dialog->InitDialog();
    CString error;
    for (const Procedure* p : {&preliminary, &started}) {
        const CAppeal* appeal = Loaded(*dialog, *p);
        ASSERT_TRUE(appeal);
        // Both calls return 1, but only the condition 0 appeal is deleted; condition 10 is left in
        // place.
        EXPECT_EQ(dialog->DeletePreliminaryAppeal(appeal->GetDecision().get(), &error), 1)
            << error.GetString();
    }
    EXPECT_EQ(Exists(preliminary), 0);
    EXPECT_EQ(Exists(started), 1);
    // A null decision returns 0.
    EXPECT_EQ(dialog->DeletePreliminaryAppeal(nullptr, &error), 0);
}

}  // namespace
}  // namespace ManageAppealDecisionsDbTest
