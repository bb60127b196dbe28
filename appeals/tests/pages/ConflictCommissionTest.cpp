// The commission's row on the test server: the register search with its refusals, the expert,
// the technical error and the decision number stored once per appeal, the procedure decision
// pre-filled from its stored row, and the SQL Server statements as written.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "AppealFixture.h"
#include "AppealScheme.h"
#include "AppealUtils.h"
#include "CAppeal.h"
#include "CConflictComissionPage.h"
#include "CConnectionDB.h"
#include "CReportCtrl.h"
#include "CExpertSelectDlg.h"
#include "DbTestServer.h"
#include "DialogItems.h"
#include "ExpertStatements.h"
#include "ModalRun.h"
#include "RecordLoading.h"
#include "RecordingNotifier.h"
#include "TestApp.h"

namespace ConflictCommissionTest {
namespace {

using Dlg = CExpertSelectDlg;
using QorControl::GetWindowText;
using QorControl::SetWindowText;
using QorTest::LeftOpen;
using QorTest::RunModal;

// The SQL Server texts are compared exactly: the CONVERT with style 112 for the date, the \r\n
// inside assignedExperts, and the leading space of both search fragments.
TEST(ExpertStatements, SqlServerTextsKeepTheirWordsWithBoundValues) {
    const auto& sql = ExpertStatements::For(CDbDialect(CDbDialect::SqlServer));
    EXPECT_STREQ(sql.insert,
                 "INSERT INTO ac_AppealExperts\n"
                 "    (REGION, AppealID, ExpertName, ExpertID, DecisionNumber, DecisionDate)\n"
                 "VALUES(?, ?, ?, ?, ?, CONVERT(DATETIME, ?, 112))");
    EXPECT_STREQ(sql.countByAppeal,
                 "SELECT COUNT(*) FROM ac_AppealExperts WHERE AppealID = ? AND Region = ?");
    EXPECT_STREQ(sql.assignedExperts,
                 "SELECT DISTINCT Region, ExpertName, ExpertID\r\n  FROM ac_AppealExperts");
    EXPECT_STREQ(sql.searchSurname, " Surname like ?");
    EXPECT_STREQ(sql.searchCode, " ExpertCode = ?");
}

/// One stored row of ac_AppealExperts as text.
struct StoredRow {
    // `date` holds 'YYYYMMDD HH24:MI' text, or "NULL" when the column is null, as produced by
    // Stored.
    CString name, expertId, number, date;
    bool dateNull = false;
};

// Each test gets an open connection separate from `db` and four register experts of the fixture's
// region. Иванцов is marked deleted, and "Техническая Ошибка" has code 900.
class ExpertSelectDb : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        DbTest::FillSettings(settings);
        connection = std::make_unique<CConnectionDB>(settings);
        CString error;
        ASSERT_EQ(connection->Open(&error), 1) << error.GetString();
        // Cleaning before seeding keeps rows left by an earlier run from adding matches to the
        // searches.
        Clean();
        // clang-format off
        const struct { const char* surname; const char* name; const char* second; long code; int deleted; } rows[] = {
            {"Иванова", "Мария", "Петровна", 102, 0},
            {"Иванов", "Иван", "Иванович", 101, 0},
            {"Иванцов", "Олег", "", 103, 1},
            {"Техническая", "Ошибка", "", 900, 0},
        };
        // clang-format on
        for (const auto& r : rows) {
            const CString id = AppealTest::RegionFixture::NewId();
            ASSERT_TRUE(DbTest::Exec(
                db,
                "INSERT INTO dbo.rbd_Experts (ExpertID, REGION, Surname, Name, SecondName,"
                " ExpertCode, IsDeleted) VALUES (CAST(? AS uuid), ?, ?, ?, ?, ?, ?)",
                {CDatabaseParam(id), CDatabaseParam(region), CDatabaseParam(r.surname),
                 CDatabaseParam(r.name), CDatabaseParam(r.second), CDatabaseParam(r.code),
                 CDatabaseParam(r.deleted)}));
            // The ids follow the seeding order, so expertIds[1] is Иванов Иван Иванович.
            expertIds.push_back(id);
        }
    }
    // `connection` is set only when SetUp got past the skip check, so a skipped test cleans
    // nothing.
    void TearDown() override {
        if (connection)
            Clean();
    }
    // Appeal experts are removed for `region` and for `region + 1`, because CommissionPageDb
    // stores rows under both. Register experts are removed for `region` only.
    void Clean() {
        for (long r : {region, region + 1})
            DbTest::Exec(db, "DELETE FROM dbo.ac_AppealExperts WHERE REGION = ?",
                         {CDatabaseParam(r)});
        DbTest::Exec(db, "DELETE FROM dbo.rbd_Experts WHERE REGION = ?", {CDatabaseParam(region)});
    }

    /// An appeal of the type with a new identifier.
    std::unique_ptr<CAppeal> NewAppeal(long type) {
        auto appeal = std::make_unique<CAppeal>();
        appeal->SetAppealID(CGuid(AppealTest::RegionFixture::NewId()));
        appeal->SetREGIONCODE(region);
        appeal->SetAppealTypeCode(type);
        return appeal;
    }

    // Reads the rows through `db` with null number turned into '' and null date into 'NULL'. A
    // date of 2026-06-05 at midnight reads "20260605 00:00". The reader calls follow the SELECT's
    // column order.
    std::vector<StoredRow> Stored(const CGuid& appeal) {
        std::vector<StoredRow> rows;
        CString error;
        EXPECT_TRUE(QorUseLoad::ForEachRow(
            db,
            "SELECT ExpertName, ExpertID, COALESCE(DecisionNumber, ''),"
            " COALESCE(to_char(DecisionDate, 'YYYYMMDD HH24:MI'), 'NULL')"
            " FROM dbo.ac_AppealExperts WHERE AppealID = CAST(? AS uuid)",
            {CDatabaseParam(appeal.AsText())},
            [&](CRecordset& rs) {
                long column = 0;
                QorUseLoad::CRowReader row(rs, column);
                StoredRow r;
                r.name = row.Text();
                r.expertId = row.Guid();
                r.number = row.Text();
                r.date = row.Text();
                rows.push_back(r);
                return true;
            },
            &error))
            << error.GetString();
        return rows;
    }

    static QLineEdit* Edit(Dlg& dialog, UINT id) {
        return static_cast<QLineEdit*>(dialog.GetDlgItem(id));
    }
    static QComboBox* Combo(Dlg& dialog) {
        return static_cast<QComboBox*>(dialog.GetDlgItem(Dlg::IdExperts));
    }
    // The click is a real mouse press and release on the control.
    static void Click(Dlg& dialog, UINT id) {
        QTest::mouseClick(static_cast<QWidget*>(dialog.GetDlgItem(id)), Qt::LeftButton);
    }
    /// Types the four search fields and presses "Поиск".
    static void Search(Dlg& dialog, const char* surname, const char* name = "",
                       const char* secondName = "", const char* code = "") {
        // All four fields are written on every search, so an omitted argument clears whatever the
        // previous search left in that field.
        SetWindowText(dialog.GetDlgItem(Dlg::IdSurname), surname);
        SetWindowText(dialog.GetDlgItem(Dlg::IdName), name);
        SetWindowText(dialog.GetDlgItem(Dlg::IdSecondName), secondName);
        SetWindowText(dialog.GetDlgItem(Dlg::IdExpertCode), code);
        Click(dialog, Dlg::IdSearch);
    }
    static std::vector<CString> BoxTexts(const Platform::RecordingNotifier& boxes) {
        std::vector<CString> texts;
        for (const auto& box : boxes.Boxes())
            texts.push_back(box.text);
        return texts;
    }

    // As the first member, the application exists before the notifier and before any dialog a test
    // builds.
    QApplication& app = QorTest::App();
    Platform::RecordingNotifier notifier;
    CSettingsDB settings;
    std::unique_ptr<CConnectionDB> connection;
    const long region = AppealTest::ProcessRegion(0);
    std::vector<CString> expertIds;
};

// Each refused search yields exactly one box, compared in order with the table below. "д'арт"
// fails the alphabet, "12a" is not a number, empty fields ask for input, "Щукин" matches nothing
// anywhere, and "иванц" matches only the deleted Иванцов, so deleted experts are not found.
TEST_F(ExpertSelectDb, SearchRefusesBadFieldsAndFindsByPrefixOrCode) {
    auto appeal = NewAppeal(1);
    Dlg dialog(nullptr, connection.get(), 2, 0);
    dialog.SetAppeal(appeal.get());
    struct Row {
        const char *surname, *name, *second, *code, *box;
    };
    // clang-format off
    const Row refused[] = {
        {"д'арт", "", "", "", "Поле <Фамилия> должно состоять из алфавита '- а-яё'."},
        {"", "ivan", "", "", "Поле <Имя> должно состоять из алфавита '- а-яё'."},
        {"", "", "x1", "", "Поле <Отчество> должно состоять из алфавита '- а-яё'."},
        {"", "", "", "12a", "Поле <Код эксперта> должно быть числом."},
        {"", "", "", "", "Введите данные для поиска эксперта."},
        {"Щукин", "", "", "", "Эксперт не найден!"},  // a name no other test stores: the search spans every region
        {"иванц", "", "", "", "Эксперт не найден!"},  // deleted from the register
    };
    // clang-format on
    std::vector<CString> found;
    std::vector<CString> fields;
    // RunModal runs the lambda while the dialog is modal and returns LeftOpen when nothing closed
    // it.
    EXPECT_EQ(RunModal(dialog,
                       [&] {
                           for (const Row& r : refused) {
                               Search(dialog, r.surname, r.name, r.second, r.code);
                               // The surname field is recorded after each search. The first entry
                               // shows that a refused text stays as typed.
                               fields.push_back(GetWindowText(dialog.GetDlgItem(Dlg::IdSurname)));
                           }
                           // Lower case finds both prefixes, sorted by surname.
                           Search(dialog, "иван");
                           for (int i = 0; i < Combo(dialog)->count(); ++i)
                               found.push_back(QorControl::FromQt(Combo(dialog)->itemText(i)));
                           fields.push_back(GetWindowText(dialog.GetDlgItem(Dlg::IdSurname)));
                           fields.push_back(GetWindowText(dialog.GetDlgItem(Dlg::IdExpertCode)));
                           // The code compares as a number.
                           Search(dialog, "", "", "", "0102");
                           fields.push_back(GetWindowText(dialog.GetDlgItem(Dlg::IdSurname)));
                       }),
              LeftOpen);
    std::vector<CString> boxes;
    for (const Row& r : refused)
        boxes.push_back(r.box);
    EXPECT_EQ(BoxTexts(notifier), boxes);
    // The refused text stays as typed, apostrophe and all.
    EXPECT_EQ(fields[0], "д'арт");
    EXPECT_EQ(found, (std::vector<CString>{"Иванов Иван Иванович", "Иванова Мария Петровна"}));
    // Index std::size(refused) is the first entry pushed after the "иван" search; the two after it
    // follow in push order.
    EXPECT_EQ(fields[std::size(refused)], "Иванов");
    EXPECT_EQ(fields[std::size(refused) + 1], "101");
    EXPECT_EQ(fields[std::size(refused) + 2], "Иванова");
}

// Runs for types 1 and 3. OK with nothing chosen asks for an expert. After a search, OK stores one
// row naming Иванов Иван Иванович with no decision number and a null date. The kind label follows
// the type, and the decision number stays hidden.
TEST_F(ExpertSelectDb, TheChosenExpertIsStoredOnceWithoutDecisionData) {
    for (long type : {1L, 3L}) {
        // A fresh notifier per type keeps the box count of each pass starting from zero.
        Platform::RecordingNotifier boxes;
        auto appeal = NewAppeal(type);
        Dlg first(nullptr, connection.get(), 2, 0);
        first.SetAppeal(appeal.get());
        EXPECT_EQ(RunModal(first,
                           [&] {
                               Click(first, IDOK);  // nothing chosen yet
                               Search(first, "Иванов", "Иван");
                               Click(first, IDOK);
                           }),
                  IDOK);
        EXPECT_EQ(BoxTexts(boxes),
                  (std::vector<CString>{"Выберите эксперта.", "Данные успешно введены."}));
        EXPECT_EQ(GetWindowText(&first), "Ввод информации об эксперте");
        EXPECT_EQ(GetWindowText(first.GetDlgItem(Dlg::IdKindLabel)),
                  type == 1 ? "Апелляция" : "Перепроверка");
        EXPECT_FALSE(first.GetDlgItem(Dlg::IdDecisionNumber)->isVisibleTo(&first));
        const auto rows = Stored(appeal->GetAppealID());
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].name, "Иванов Иван Иванович");
        EXPECT_EQ(rows[0].expertId, expertIds[1]);
        EXPECT_EQ(rows[0].number, "");
        EXPECT_EQ(rows[0].date, "NULL");

        // The stored expert is offered next time; a second row is refused.
        Dlg second(nullptr, connection.get(), 2, 0);
        second.SetAppeal(appeal.get());
        std::vector<CString> offered;
        EXPECT_EQ(
            RunModal(second,
                     [&] {
                         for (int i = 0; i < Combo(second)->count(); ++i)
                             offered.push_back(QorControl::FromQt(Combo(second)->itemText(i)));
                         Combo(second)->setCurrentIndex(0);
                         Click(second, IDOK);
                     }),
            LeftOpen);
        EXPECT_NE(std::find(offered.begin(), offered.end(), "Иванов Иван Иванович"), offered.end());
        // Three boxes: the two of the first dialog and the refusal.
        ASSERT_EQ(boxes.Boxes().size(), 3u);
        EXPECT_EQ(boxes.Boxes()[2].text,
                  FormatWithText(type == 1 ? "Для данной апелляции '%s' уже введены данные."
                                           : "Для данной перепроверки '%s' уже введены данные.",
                                 appeal->GetAppealID().AsText()));
        EXPECT_EQ(Stored(appeal->GetAppealID()).size(), 1u);
    }
}

// Changing the name field after a search makes OK refuse the mismatch. Choosing the register's
// "Техническая Ошибка" makes OK ask for the checkbox. With the box ticked, the stored row reads
// "[Техническая ошибка]" with a null ExpertID.
TEST_F(ExpertSelectDb, ChangedFieldsAndTechnicalErrorEntriesAreRefusedTheBoxIsStored) {
    auto appeal = NewAppeal(1);
    Dlg dialog(nullptr, connection.get(), 2, 0);
    dialog.SetAppeal(appeal.get());
    EXPECT_EQ(
        RunModal(dialog,
                 [&] {
                     Search(dialog, "Иванов");
                     SetWindowText(dialog.GetDlgItem(Dlg::IdName), "Пётр");
                     Click(dialog, IDOK);
                     Search(dialog, "техническая");
                     Click(dialog, IDOK);
                     static_cast<QCheckBox*>(dialog.GetDlgItem(Dlg::IdTechnicalError))->click();
                     Click(dialog, IDOK);
                 }),
        IDOK);
    EXPECT_EQ(BoxTexts(notifier),
              (std::vector<CString>{
                  "Данные для поиска изменены и не соответствуют результату!\nПовторите поиск "
                  "или заново выберите результат, чтобы синхронизировать данные в полях поиска "
                  "и окне выбора!",
                  "Для ввода технической ошибки нажмите чекбокс 'Техническая ошибка'.",
                  "Данные успешно введены."}));
    const auto rows = Stored(appeal->GetAppealID());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "[Техническая ошибка]");
    EXPECT_TRUE(CGuid(rows[0].expertId).IsNull());
}

// For an appeal of type 2 the search fields are hidden and only a decision number and date are
// taken. The 31-character text is accepted and 32 characters are refused. Latin letters, a dot and
// "ё" fail the alphabet.
TEST_F(ExpertSelectDb, DecisionNumberOfAnAppealOnProcedure) {
    struct Row {
        CString number;
        const char* box;  // null: stored
    };
    const CString allowed31 = "№ 12/3-абвгдежзийклмнопрстуфхцч";
    // The assertion pins the length, so the limit case cannot silently change.
    ASSERT_EQ(allowed31.GetLength(), 31);
    // clang-format off
    const Row rows[] = {
        {allowed31, nullptr},
        {"Протокол 7", nullptr},
        {allowed31 + "ш", "Поле <номер решения ГЭК> должно быть не более 30 символов"},
        {"", "Введите номер решения ГЭК."},
        {"12a", "Поле <номер решения ГЭК> должно состоять из алфавита '-/№ а-яА-Я0-9'"},
        {"12.3", "Поле <номер решения ГЭК> должно состоять из алфавита '-/№ а-яА-Я0-9'"},
        {"Приём ё", "Поле <номер решения ГЭК> должно состоять из алфавита '-/№ а-яА-Я0-9'"},
    };
    // clang-format on
    for (const Row& r : rows) {
        Platform::RecordingNotifier boxes;
        auto appeal = NewAppeal(2);
        Dlg dialog(nullptr, connection.get(), 2, 0);
        dialog.SetAppeal(appeal.get());
        // Each row uses a new appeal, so a number stored by one row cannot block the next row.
        const auto result = RunModal(dialog, [&] {
            EXPECT_FALSE(dialog.GetDlgItem(Dlg::IdSurname)->isVisibleTo(&dialog));
            SetWindowText(dialog.GetDlgItem(Dlg::IdDecisionNumber), r.number);
            static_cast<QDateEdit*>(dialog.GetDlgItem(Dlg::IdDecisionDate))
                ->setDate(QDate(2026, 6, 5));
            Click(dialog, IDOK);
        });
        // Every row, accepted or refused, shows at least one box; on success it is the first box
        // whose text is printed on failure.
        ASSERT_FALSE(boxes.Boxes().empty()) << r.number.GetString();
        const auto stored = Stored(appeal->GetAppealID());
        if (r.box) {
            EXPECT_EQ(result, LeftOpen) << r.number.GetString();
            EXPECT_EQ(boxes.Boxes()[0].text, r.box) << r.number.GetString();
            EXPECT_TRUE(stored.empty());
            continue;
        }
        EXPECT_EQ(result, IDOK) << boxes.Boxes()[0].text.GetString();
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].number, r.number);
        // The date is entered as 2026-06-05 and stored at midnight.
        EXPECT_EQ(stored[0].date, "20260605 00:00");
        EXPECT_EQ(stored[0].name, "");
        EXPECT_TRUE(CGuid(stored[0].expertId).IsNull());
        EXPECT_EQ(GetWindowText(dialog.GetDlgItem(Dlg::IdNumberLabel)), "Номер протокола 2-АП");
    }
}

// A procedure decision has no commission data until the dialog stores some. The header joins the
// subject code padded to two digits (1 → "01"), the exam date and the three display texts.
TEST_F(ExpertSelectDb, AProcedureDecisionShowsItsStoredDataAndCountsAsEntered) {
    AppealTest::RegionFixture fixture(db);
    ASSERT_TRUE(fixture.Build());
    AppealTest::AppealResults results(fixture, db);
    const auto result = results.AddResult(fixture.examId, "Смирнова", "Анна", "Сергеевна");
    const CString appealId = results.AddAppeal(result, AppealUtils::AppealOnProcedure, 10);
    ASSERT_FALSE(appealId.IsEmpty());
    CAppealDecision decision;
    decision.DecisionID = CGuid(AppealTest::RegionFixture::NewId());
    decision.AppealID = CGuid(appealId);
    decision.REGION = region;
    decision.SubjectCode = 1;
    decision.ExamDate = "01.06.2026";
    decision.DisplayText1 = "Смирнова";
    decision.DisplayText2 = "Анна";
    decision.DisplayText3 = "Сергеевна";
    CString error;
    // HasCCInfo must read 0 before the dialog and 1 after it.
    EXPECT_EQ(decision.HasCCInfo(db, &error), 0) << error.GetString();

    Dlg dialog(nullptr, connection.get(), 1, 0);
    dialog.SetAppealDecision(&decision);
    EXPECT_EQ(RunModal(dialog,
                       [&] {
                           SetWindowText(dialog.GetDlgItem(Dlg::IdDecisionNumber), "5-К");
                           static_cast<QDateEdit*>(dialog.GetDlgItem(Dlg::IdDecisionDate))
                               ->setDate(QDate(2026, 7, 1));
                           Click(dialog, IDOK);
                       }),
              IDOK);
    EXPECT_EQ(GetWindowText(&dialog), "Ввод данных КК");
    EXPECT_EQ(GetWindowText(dialog.GetDlgItem(Dlg::IdHeader)),
              "(01 - 01.06.2026) Смирнова Анна Сергеевна");
    EXPECT_EQ(decision.HasCCInfo(db, &error), 1) << error.GetString();

    // The decision's row is reached through its appeal: shown, and a second one refused.
    DbTest::Exec(db,
                 "INSERT INTO dbo.ac_AppealDecisions (REGION, DecisionID, AppealID, ParticipantFK)"
                 " VALUES (?, CAST(? AS uuid), CAST(? AS uuid), CAST(? AS uuid))",
                 {CDatabaseParam(region), CDatabaseParam(decision.DecisionID.AsText()),
                  CDatabaseParam(appealId), CDatabaseParam(result.participantId)});
    Dlg again(nullptr, connection.get(), 1, 0);
    again.SetAppealDecision(&decision);
    QDate shownDate;
    CString shownNumber;
    EXPECT_EQ(
        RunModal(again,
                 [&] {
                     shownNumber = GetWindowText(again.GetDlgItem(Dlg::IdDecisionNumber));
                     shownDate =
                         static_cast<QDateEdit*>(again.GetDlgItem(Dlg::IdDecisionDate))->date();
                     Click(again, IDOK);
                 }),
        LeftOpen);
    EXPECT_EQ(shownNumber, "5-К");
    EXPECT_EQ(shownDate, QDate(2026, 7, 1));
    EXPECT_EQ(notifier.Boxes().back().text,
              FormatWithText("Для данной апелляции по процедуре '%s' уже введены данные.",
                             decision.DecisionID.AsText()));
}

// Two sessions insert for the same appeal with each one's own dialect statement. The first insert
// returns 1 and the second returns 0, and only one row remains.
TEST_F(ExpertSelectDb, ASecondStationsRowForTheSameAppealIsRefusedByTheKey) {
    auto appeal = NewAppeal(2);
    auto insert = [&](CDatabase& database, const char* number) {
        CString error;
        const int ok = QorUseLoad::Execute(
            database, ExpertStatements::For(database.GetDialect()).insert,
            {CDatabaseParam(region), CDatabaseParam(appeal->GetAppealID().AsText()),
             CDatabaseParam(""), CDatabaseParam(CGuid(CString()).AsText()), CDatabaseParam(number),
             CDatabaseParam("20260605")},
            &error);
        return ok;
    };
    CSettingsDB otherSettings;
    DbTest::FillSettings(otherSettings);
    CConnectionDB other(otherSettings);
    ASSERT_EQ(other.Open(), 1);
    EXPECT_EQ(insert(*connection, "1"), 1);
    EXPECT_EQ(insert(other, "2"), 0);
    EXPECT_EQ(Stored(appeal->GetAppealID()).size(), 1u);
}

// Read-only disables Search, OK and the technical-error box, while Cancel stays enabled so the
// dialog can still be closed.
TEST_F(ExpertSelectDb, ReadOnlyDisablesSearchOkAndTheBox) {
    auto appeal = NewAppeal(1);
    Dlg dialog(nullptr, connection.get(), 2, 1);
    dialog.SetAppeal(appeal.get());
    std::vector<bool> enabled;
    EXPECT_EQ(RunModal(dialog,
                       [&] {
                           for (UINT id : {UINT(Dlg::IdSearch), UINT(IDOK),
                                           UINT(Dlg::IdTechnicalError), UINT(IDCANCEL)})
                               enabled.push_back(dialog.GetDlgItem(id)->isEnabled());
                       }),
              LeftOpen);
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, false, true}));
    // Without its appeal the dialog shows nothing.
    Dlg orphan(nullptr, connection.get(), 2, 0);
    // Without SetAppeal, DoModal returns -1 with no dialog shown.
    EXPECT_EQ(orphan.DoModal(), -1);
}

// ---- the conflict commission page -----------------------------------------------------------

class CommissionPageDb : public ExpertSelectDb {
protected:
    /// A commission row of the appeal stored directly.
    void StoreRow(const CAppeal& appeal, long rowRegion, const char* name, const char* number) {
        // The row is written straight into the table with a fixed date of 2026-06-05 and a fresh
        // expert id. `rowRegion` may differ from the fixture's region.
        ASSERT_TRUE(DbTest::Exec(
            db,
            "INSERT INTO dbo.ac_AppealExperts (REGION, AppealID, ExpertName, ExpertID,"
            " DecisionNumber, DecisionDate) VALUES (?, CAST(? AS uuid), ?, CAST(? AS uuid), ?,"
            " '2026-06-05')",
            {CDatabaseParam(rowRegion), CDatabaseParam(appeal.GetAppealID().AsText()),
             CDatabaseParam(name), CDatabaseParam(AppealTest::RegionFixture::NewId()),
             CDatabaseParam(number)}));
    }
    // The page is created without a parent and then given the appeal, which fills its list. A
    // failed Create is reported without stopping the test.
    std::unique_ptr<CConflictComissionPage> MakePage(const CAppeal& appeal, int readOnly = 0) {
        auto page = std::make_unique<CConflictComissionPage>(nullptr, nullptr, connection.get(),
                                                             readOnly, &appeal);
        EXPECT_TRUE(page->Create(CConflictComissionPage::IDD, nullptr));
        page->UpdatePage(&appeal);
        return page;
    }
    // The first entry holds the column headings and each later entry one list row, so a single
    // comparison checks columns and contents together.
    static std::vector<std::vector<CString>> Rows(const CReportCtrl& list) {
        std::vector<std::vector<CString>> rows;
        std::vector<CString> headings;
        for (int c = 0; c < list.GetColumnCount(); ++c)
            headings.push_back(list.GetHeaderText(c));
        rows.push_back(headings);
        for (int r = 0; r < list.GetItemCount(); ++r) {
            std::vector<CString> row;
            for (int c = 0; c < list.GetColumnCount(); ++c)
                row.push_back(list.GetItemText(r, c));
            rows.push_back(row);
        }
        return rows;
    }
    // click() presses the button programmatically and emits its clicked signal.
    static void Press(CConflictComissionPage& page, UINT id) {
        static_cast<QPushButton*>(page.GetDlgItem(id))->click();
    }
};

// Both rows are shown although their regions differ, so the page loads by appeal. Names split on
// spaces into three columns: the fourth word "Четвёртый" is dropped and "Борисов Иван" leaves the
// patronymic empty. The load sorts by name, so Алексеев comes before Борисов, and the list shows
// them reversed.
TEST_F(CommissionPageDb, ColumnsFollowTheAppealTypeRowsShowInReverseOrder) {
    auto onResult = NewAppeal(1);
    // Rows of two regions under one appeal: the load gives them by name, the list reversed.
    StoreRow(*onResult, region, "Алексеев Пётр Ильич Четвёртый", "");
    StoreRow(*onResult, region + 1, "Борисов Иван", "");
    auto page = MakePage(*onResult);
    EXPECT_EQ(Rows(*page->list), (std::vector<std::vector<CString>>{
                                     {"Фамилия", "Имя", "Отчество"},
                                     {"Борисов", "Иван", ""},
                                     {"Алексеев", "Пётр", "Ильич"},
                                 }));
    EXPECT_EQ(page->PageName(), "Информация об эксперте");
    EXPECT_FALSE(page->GetDlgItem(CConflictComissionPage::IdProcess)->isVisibleTo(page.get()));

    auto onProcedure = NewAppeal(2);
    StoreRow(*onProcedure, region, "", "2-АП/7");
    auto procedure = MakePage(*onProcedure);
    // Type 2 swaps the columns for protocol number and decision date, with the stored 2026-06-05
    // shown as "05.06.2026".
    EXPECT_EQ(Rows(*procedure->list), (std::vector<std::vector<CString>>{
                                          {"Номер протокола", "Дата решения"},
                                          {"2-АП/7", "05.06.2026"},
                                      }));
}

TEST_F(CommissionPageDb, AddGoesThroughTheExpertDialogOncePerAppeal) {
    auto appeal = NewAppeal(2);
    auto page = MakePage(*appeal);
    // The zero-delay timer fires inside the modal loop that Add opens. It fills in number "15" and
    // presses OK, which lets Press return.
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<CExpertSelectDlg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        SetWindowText(dialog->GetDlgItem(Dlg::IdDecisionNumber), "15");
        Click(*dialog, IDOK);
    });
    Press(*page, CConflictComissionPage::IdAdd);
    EXPECT_EQ(page->list->GetItemCount(), 1);
    EXPECT_EQ(page->list->GetItemText(0, 0), "15");
    // No timer is queued for the second press, so it has to be refused before any dialog opens, or
    // the test would block.
    Press(*page, CConflictComissionPage::IdAdd);
    EXPECT_EQ(BoxTexts(notifier),
              (std::vector<CString>{"Данные успешно введены.", "Уже есть назначенный эксперт."}));
}

// Runs for types 1 and 2. With no selection, Remove only asks for one. With row 0 selected, Remove
// deletes at once with no confirmation: the list and the table are both empty afterwards, and the
// message follows the appeal type.
TEST_F(CommissionPageDb, RemoveNeedsASelectedRowAndDeletesAtOnce) {
    // clang-format off
    const struct { long type; const char* name; const char* number; const char* none; const char* done; } cases[] = {
        {1, "Иванов Иван Иванович", "", "Выберите эксперта для удаления.", "Эксперт 'Иванов Иван Иванович' успешно удален."},
        {2, "", "2-АП/9", "Выберите протокол для удаления.", "Решение '2-АП/9' успешно удалено."},
    };
    // clang-format on
    for (const auto& c : cases) {
        Platform::RecordingNotifier boxes;
        auto appeal = NewAppeal(c.type);
        StoreRow(*appeal, region, c.name, c.number);
        auto page = MakePage(*appeal);
        page->list->SetSelectionMark(-1);
        Press(*page, CConflictComissionPage::IdRemove);
        page->list->SetSelectionMark(0);
        Press(*page, CConflictComissionPage::IdRemove);
        EXPECT_EQ(BoxTexts(boxes), (std::vector<CString>{c.none, c.done}));
        EXPECT_EQ(page->list->GetItemCount(), 0);
        EXPECT_TRUE(Stored(appeal->GetAppealID()).empty());
    }
}

// A read-only page disables both Add and Remove.
TEST_F(CommissionPageDb, ReadOnlyDisablesAddAndRemove) {
    auto appeal = NewAppeal(1);
    auto page = MakePage(*appeal, 1);
    EXPECT_FALSE(page->GetDlgItem(CConflictComissionPage::IdAdd)->isEnabled());
    EXPECT_FALSE(page->GetDlgItem(CConflictComissionPage::IdRemove)->isEnabled());
}

}  // namespace
}  // namespace ConflictCommissionTest
