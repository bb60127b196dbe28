// The correction creation on the fixture region of the test server, offscreen: the lists at
// start, the participant's data in the old and new fields, the checks of "Создать" in their
// order, the search loop driven through the search dialogs, and the three statements, pinned
// in SQL Server's words and run on the test server with bound values.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include "AppealScheme.h"
#include "AppealUtils.h"
#include "CArea.h"
#include "CConnectionDB.h"
#include "CCorrectionCreateDlg.h"
#include "CParticipantFindDlg.h"
#include "CParticipantFoundDlg.h"
#include "CReportCtrl.h"
#include "CSchool.h"
#include "DbTestServer.h"
#include "DialogItems.h"
#include "ModalRun.h"
#include "RecordingNotifier.h"
#include "TestApp.h"
#include "TypeText.h"

namespace CorrectionCreateDlgTest {
namespace {

using QorControl::GetWindowText;
using QorTest::LeftOpen;
using QorTest::RunModal;
using Dlg = CCorrectionCreateDlg;

// Keeps only the icon bits of a message-box type (the 0xF0 nibble that holds MB_ICONINFORMATION,
// MB_ICONERROR and the like) and drops the button bits, so a recorded box is checked for its icon
// alone; a result of 0 means the box asked for no icon.
UINT Icon(UINT type) {
    return type & 0xF0;
}

/// Runs `actions` in turn, each on the next search dialog (form or choice list) that shows; a
/// search dialog showing after the last action is cancelled, so a test never hangs on one.
class SearchSteps {
public:
    using Action = std::function<void(QDialog*)>;
    // The search dialogs run modally inside the dialog under test, so the test reaches them only
    // through this 5 ms timer, which fires from whichever event loop is running. The timer is a
    // member, so polling ends when the object goes out of scope.
    explicit SearchSteps(std::vector<Action> actions) : m_actions(std::move(actions)) {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
        m_timer.start();
    }
    // Counts the actions run so far; a dialog rejected after the last action does not add to it,
    // so a test can compare this count with the number of actions it gave.
    size_t Done() const { return m_done; }

private:
    // Each tick looks at the modal widget on top. A tick finds nothing to do while no search
    // dialog is up or while some other modal window covers it. An action should close or replace
    // its dialog; if it does not, the next tick hands the same dialog to the next action.
    void Tick() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() ||
            !(dynamic_cast<CParticipantFindDlg*>(dialog) ||
              dynamic_cast<CParticipantFoundDlg*>(dialog)))
            return;
        // The index is advanced before the action runs, so a tick that fires inside a nested loop
        // the action starts takes the next action instead of repeating this one. Once the list is
        // spent, reject ends the dialog's loop, so a search loop that keeps reopening its form
        // still stops.
        if (m_done < m_actions.size())
            m_actions[m_done++](dialog);
        else
            dialog->reject();
    }
    // Members are destroyed in reverse order, so the timer stops before the actions it calls are
    // destroyed.
    std::vector<Action> m_actions;
    size_t m_done = 0;
    QTimer m_timer;
};

// Reaches a control of a search dialog by its resource id. The static_cast assumes the dialog
// really is a CDialog, which holds for both search dialogs SearchSteps lets through.
void Click(QDialog* dialog, UINT id) {
    QTest::mouseClick(static_cast<CDialog*>(dialog)->GetDlgItem(id), Qt::LeftButton);
}

/// The search form: types each field's text key by key (an empty text leaves the field), then
/// "Найти".
SearchSteps::Action Find(std::vector<std::pair<UINT, const char*>> fields) {
    // The fields are captured by value so the action outlives the call that built it. Each edit is
    // cleared, focused and typed into key by key, so the text passes through the edit's key
    // handling as an operator's would. A failed ASSERT_TRUE returns only from this lambda, leaving
    // the dialog for the fallback reject.
    return [fields](QDialog* dialog) {
        auto* form = dynamic_cast<CParticipantFindDlg*>(dialog);
        ASSERT_TRUE(form);
        for (const auto& [id, text] : fields) {
            auto* edit = static_cast<QLineEdit*>(form->GetDlgItem(id));
            edit->clear();
            edit->setFocus();
            QorTest::TypeText(edit, QorTest::ToQt(text));
        }
        Click(dialog, IDOK);
    };
}

// Cancels whichever search dialog is showing, the form or the list of matches.
SearchSteps::Action Cancel() {
    return [](QDialog* dialog) { Click(dialog, IDCANCEL); };
}

// Public: the tables of cases act on the fixture through plain functions.
class CorrectionCreate : public DbFixture {
public:
    // Fields follow the column order of the INSERT in Add. id is overwritten there with a fresh
    // identifier, which is why the table rows pass "".
    struct Person {
        CString id;
        CString surname, name, secondName, series, number;
        long docType, sex;
        CString schoolClass, birthDay;
    };

    // A skipped or failed base setup returns at once and leaves every member empty. The dialog is
    // expected to open on region->areas[1].schools[0]: the first test checks that its new school
    // key equals that school.
    void SetUp() override {
        DbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        region = std::make_unique<AppealTest::RegionFixture>(db);
        ASSERT_TRUE(region->Build());
        const CString school = region->areas[1].schools[0].id;
        // A school of the other area, and one in a deleted area, which the register leaves out.
        otherSchool = AppealTest::RegionFixture::NewId();
        lostSchool = AppealTest::RegionFixture::NewId();
        const CString deletedArea = AppealTest::RegionFixture::NewId();
        // An area with IsDeleted = 1 and code 3. A school in it is reachable by identifier but
        // outside the lists the dialog shows.
        ASSERT_TRUE(DbTest::Exec(db,
                                 "INSERT INTO dbo.rbd_Areas (REGION, AreaID, AreaCode, AreaName, "
                                 "IsDeleted) VALUES (?, ?, 3, 'Упразднённый', 1)",
                                 {CDatabaseParam(region->withAreas), CDatabaseParam(deletedArea)}));
        // otherSchool (code 201) sits under areas[0], and a search for kuznetsov shows it as
        // "000201 - Школа". lostSchool (code 301) sits in the deleted area.
        for (const auto& [id, code, area] : {std::tuple{otherSchool, 201L, region->areas[0].id},
                                             std::tuple{lostSchool, 301L, deletedArea}})
            ASSERT_TRUE(DbTest::Exec(db,
                                     "INSERT INTO dbo.rbd_Schools (REGION, SchoolID, SchoolCode, "
                                     "SchoolName, AreaFK) VALUES (?, ?, ?, 'Школа', ?)",
                                     {CDatabaseParam(region->withAreas), CDatabaseParam(id),
                                      CDatabaseParam(code), CDatabaseParam(area)}));
        // clang-format off
        sidorov  = Add(school,      {"", "Сидоров",     "Иван",  "Петрович", "4501", "654321", 1,  1, "11а", "2008-05-17 00:00:00"});
        // Type code 77 and sex code 5 match no list entry; they check what the combos show for
        // unknown codes and what the correction keeps.
        noSecond = Add(school,      {"", "Безотчества", "Анна",  "",         "4502", "111111", 77, 5, "10",  "2007-01-02 00:00:00"});
        kuznetsov= Add(otherSchool, {"", "Кузнецов",    "Олег",  "Олегович", "4503", "222222", 1,  0, "9",   "2009-03-04 00:00:00"});
        lost     = Add(lostSchool,  {"", "Призраков",   "Пётр",  "",         "4504", "333333", 1,  0, "9",   "2009-03-04 00:00:00"});
        // The apostrophe, per-cent and underscore rows test escaping in LIKE patterns. Unescaped,
        // "Проц%" would also match "Процент" and "Под_" would also match "Подачерк"; the near-miss
        // rows are there to catch that. "Про" matches exactly the two "Проц…" rows, which the
        // two-row choice list needs.
        Add(school,                {"", "Д'Артаньян",  "Шарль", "",         "4505", "1",      1,  0, "",    "2000-01-01 00:00:00"});
        percent  = Add(school,      {"", "Проц%ент",    "А",     "",         "4506", "2",      1,  0, "",    "2000-01-01 00:00:00"});
        Add(school,                 {"", "Процент",     "А",     "",         "4506", "3",      1,  0, "",    "2000-01-01 00:00:00"});
        Add(school,                {"", "Под_черк",    "А",     "",         "4506", "4",      1,  0, "",    "2000-01-01 00:00:00"});
        // Document type 0 drives the "type 0" refusal in CreateChecksInOrder.
        zeroType = Add(school,      {"", "Нулев",       "А",     "",         "4507", "6",      0,  0, "",    "2000-01-01 00:00:00"});
        Add(school,                 {"", "Подачерк",    "А",     "",         "4506", "5",      1,  0, "",    "2000-01-01 00:00:00"});
        // clang-format on
        results = std::make_unique<AppealTest::AppealResults>(*region, db);
        const auto appealed = results->AddResult(region->examId, "Апеллянтов");
        ASSERT_FALSE(results->AddAppeal(appealed, AppealUtils::AppealOnResult, 10).IsEmpty());
        appealedId = appealed.participantId;
        ivanov = region->participants[0].id;
        ASSERT_GT(results->Register().Size(), 0ul);
        CString error;
        // The dialog gets a connection of its own, separate from db. Session temp tables created
        // on it therefore shadow tables only for the dialog's reads, and the fixture's own
        // statements still see the real ones. Open reports success as 1.
        scheme = QorTest::Demo::MakeScheme(&error);
        ASSERT_TRUE(scheme) << error.GetString();
        DbTest::FillSettings(settings);
        connection = std::make_unique<CConnectionDB>(settings);
        ASSERT_EQ(connection->Open(&error), 1) << error.GetString();
        dialog = std::make_unique<Dlg>();
        Host(*dialog);
    }
    // The dialog goes first because Host gave it raw pointers into the connection and the results'
    // register. The connection and the results it points into are released after it.
    void TearDown() override {
        dialog.reset();
        connection.reset();
        results.reset();
        region.reset();
    }

    // EXPECT rather than ASSERT, so the function still returns the new identifier and setup goes
    // on after a failed insert.
    CString Add(const CString& school, Person p) {
        p.id = AppealTest::RegionFixture::NewId();
        EXPECT_TRUE(DbTest::Exec(
            db,
            "INSERT INTO dbo.rbd_Participants (REGION, ParticipantID, Surname, Name, SecondName, "
            "DocumentSeries, DocumentNumber, DocumentTypeCode, Sex, SchoolClass, BirthDay, "
            "SchoolRegistration) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {CDatabaseParam(region->withAreas), CDatabaseParam(p.id), CDatabaseParam(p.surname),
             CDatabaseParam(p.name), CDatabaseParam(p.secondName), CDatabaseParam(p.series),
             CDatabaseParam(p.number), CDatabaseParam(p.docType), CDatabaseParam(p.sex),
             CDatabaseParam(p.schoolClass), CDatabaseParam(p.birthDay), CDatabaseParam(school)}));
        return p.id;
    }

    // Wires in the scheme, region register and connection, which the dialog does not own. This
    // must happen before the dialog is shown: the last test shows an unhosted dialog refusing to
    // open.
    void Host(Dlg& d) {
        d.scheme = scheme.get();
        d.regionArray = &results->Register();
        d.connection = connection.get();
    }

    // The casts assume the control type of each id. Nothing checks them, so a wrong id yields a
    // bad pointer rather than null.
    QComboBox* Combo(UINT id) { return static_cast<QComboBox*>(dialog->GetDlgItem(id)); }
    CString Text(UINT id) { return GetWindowText(dialog->GetDlgItem(id)); }
    CString Current(UINT id) { return QorControl::FromQt(Combo(id)->currentText()); }
    // Each participant entry stores its CParticipant pointer as a quintptr in the item data. With
    // no current item, currentData is an invalid QVariant that converts to 0, so this returns
    // null.
    const CParticipant* Chosen() {
        return reinterpret_cast<const CParticipant*>(
            Combo(Dlg::IdParticipant)->currentData().value<quintptr>());
    }
    /// The operator picks the participant of that identifier in the school's list.
    void ChooseParticipant(const CString& id) {
        // Identifiers are compared without regard to case, since the text a GUID renders may
        // differ in case from the one Add stored. The test emits activated as a user's pick would,
        // because setCurrentIndex alone emits only currentIndexChanged.
        QComboBox* list = Combo(Dlg::IdParticipant);
        for (int i = 0; i < list->count(); ++i) {
            const auto* p =
                reinterpret_cast<const CParticipant*>(list->itemData(i).value<quintptr>());
            if (p && p->GetParticipantID().AsText().CompareNoCase(id) == 0) {
                list->setCurrentIndex(i);
                Q_EMIT list->activated(i);
                return;
            }
        }
        ADD_FAILURE() << "not listed: " << id.GetString();
    }
    // Sets the whole text at once, with no key events, unlike the key-by-key typing Find uses on
    // the search form.
    void SetText(UINT id, const char* text) {
        static_cast<QLineEdit*>(dialog->GetDlgItem(id))->setText(QorTest::ToQt(text));
    }
    // Both buttons are pressed with a real mouse click, so their handlers run exactly as they
    // would for an operator.
    void ClickCreate() { QTest::mouseClick(dialog->GetDlgItem(IDOK), Qt::LeftButton); }
    void ClickSearch() { QTest::mouseClick(dialog->GetDlgItem(Dlg::IdSearch), Qt::LeftButton); }

    // Taking the application first ensures a QApplication exists before any widget member or the
    // dialog is built.
    QApplication& app = QorTest::App();
    // Records every message box and search notice shown during the test, for the checks that
    // follow.
    Platform::RecordingNotifier notifier;
    std::unique_ptr<AppealTest::RegionFixture> region;
    std::unique_ptr<AppealTest::AppealResults> results;
    _smart_ptr_t<SCHEME::CScheme> scheme;
    CSettingsDB settings;
    std::unique_ptr<CConnectionDB> connection;
    std::unique_ptr<Dlg> dialog;
    CString otherSchool, lostSchool;
    CString sidorov, noSecond, kuznetsov, lost, percent, zeroType, appealedId, ivanov;
};

// The dialog opens on entry 0 of the region and school lists, with nobody chosen (index -1). The
// old selectors and the new class, area and school start disabled, and the six document types are
// listed with none picked. The correction is already stamped with condition 10, the region code
// and the opening school as its new school.
TEST_F(CorrectionCreate, StartsOnTheFirstSchoolWithNobodyChosen) {
    EXPECT_EQ(dialog->GetTemplateId(), 5006u);
    EXPECT_EQ(QorTest::ToQt("Создание коррекции на паспортные данные"), dialog->windowTitle());
    ASSERT_EQ(RunModal(*dialog,
                       [&] {
                           EXPECT_EQ(Combo(Dlg::IdOldRegion)->currentIndex(), 0);
                           EXPECT_EQ(Current(Dlg::IdOldArea), "001 - Район «Заречный»");
                           EXPECT_EQ(Combo(Dlg::IdOldSchool)->currentIndex(), 0);
                           EXPECT_GE(Combo(Dlg::IdParticipant)->count(), 9);
                           EXPECT_EQ(Combo(Dlg::IdParticipant)->currentIndex(), -1);
                           for (UINT id : {Dlg::IdOldRegion, Dlg::IdOldArea, Dlg::IdOldSchool,
                                           Dlg::IdNewClass, Dlg::IdNewArea, Dlg::IdNewSchool})
                               EXPECT_FALSE(dialog->GetDlgItem(id)->isEnabled()) << id;
                           EXPECT_EQ(Combo(Dlg::IdNewDocumentType)->count(), 6);
                           EXPECT_EQ(Combo(Dlg::IdNewDocumentType)->currentIndex(), -1);
                           EXPECT_EQ(Text(Dlg::IdNewClass), "");
                           EXPECT_EQ(Text(Dlg::IdNewBirthDay), "");
                       }),
              LeftOpen);
    EXPECT_EQ(dialog->correction.GetConditionCode(), 10);
    EXPECT_EQ(dialog->correction.GetREGIONCODE(), region->withAreas);
    EXPECT_EQ(
        dialog->correction.GetNewSchoolFK().AsText().CompareNoCase(region->areas[1].schools[0].id),
        0);
    EXPECT_TRUE(notifier.Boxes().empty());
}

TEST_F(CorrectionCreate, FailingTypeLoadIsShownAndCreateThenWantsTheType) {
    // A table of this session shadows the types, so only their load fails.
    connection->GetConnection().ExecuteSQL("CREATE TEMP TABLE rbdc_DocumentTypes (x int)");
    ASSERT_EQ(RunModal(*dialog,
                       [&] {
                           ChooseParticipant(sidorov);
                           SetText(Dlg::IdNewSurname, "Сидоренко");
                           ClickCreate();
                       }),
              LeftOpen);
    // Two boxes in order: the load error (its heading plus details from the failure, with no
    // icon), then Create's refusal, because no type can be picked from the empty list.
    ASSERT_EQ(notifier.Boxes().size(), 2u);
    const CString head = "Ошибка загрузки типов документов!\n";
    EXPECT_EQ(notifier.Boxes()[0].text.Left(head.GetLength()), head);
    EXPECT_GT(notifier.Boxes()[0].text.GetLength(), head.GetLength());
    EXPECT_EQ(Icon(notifier.Boxes()[0].type), 0u);
    EXPECT_EQ(notifier.Boxes()[1].text, "Выберите поле <Тип документа>.");
}

// After a pick, every new field holds a copy of the old value. The birthday stored as 2008-05-17
// is shown as 17.05.2008, and the one-line summary shows class, type code and birthday. Type code
// 1 selects entry 0 and sex code 1 shows "Женский".
TEST_F(CorrectionCreate, ChoosingAParticipantFillsOldAndNewData) {
    ASSERT_EQ(
        RunModal(*dialog,
                 [&] {
                     ChooseParticipant(sidorov);
                     // clang-format off
                           const struct { UINT id; const char* shown; } edits[] = {
                               {Dlg::IdNewSurname, "Сидоров"}, {Dlg::IdNewName, "Иван"},
                               {Dlg::IdNewSecondName, "Петрович"},
                               {Dlg::IdNewDocumentSeries, "4501"},
                               {Dlg::IdNewDocumentNumber, "654321"}, {Dlg::IdNewClass, "11а"},
                               {Dlg::IdNewBirthDay, "17.05.2008"},
                           };
                     // clang-format on
                     for (const auto& e : edits)
                         EXPECT_EQ(Text(e.id), e.shown) << e.id;
                     EXPECT_EQ(Combo(Dlg::IdParticipantLine)->count(), 1);
                     EXPECT_EQ(Current(Dlg::IdParticipantLine),
                               "Класс:11а, Тип документа:1, Д.Р:17.05.2008");
                     EXPECT_EQ(Combo(Dlg::IdNewDocumentType)->currentIndex(), 0);
                     EXPECT_EQ(Current(Dlg::IdNewSex), "Женский");
                     EXPECT_EQ(Combo(Dlg::IdNewArea)->currentIndex(),
                               Combo(Dlg::IdOldArea)->currentIndex());
                     EXPECT_EQ(Combo(Dlg::IdNewSchool)->currentIndex(),
                               Combo(Dlg::IdOldSchool)->currentIndex());
                     EXPECT_EQ(Current(Dlg::IdNewSchool), Current(Dlg::IdOldSchool));
                     // Unknown type and sex codes show entry 0.
                     ChooseParticipant(noSecond);
                     EXPECT_EQ(Combo(Dlg::IdNewDocumentType)->currentIndex(), 0);
                     EXPECT_EQ(Current(Dlg::IdNewSex), "Мужской");
                 }),
        LeftOpen);
    // The correction keeps the old type and sex codes as stored (77, 5). Its new type also stays
    // 77, while the new sex becomes 0, the code of the entry shown. Only the date part of the old
    // birthday is compared.
    const CCorrection& c = dialog->correction;
    // clang-format off
    const struct { const char* field; CString got, want; } texts[] = {
        {"participant", c.GetParticipantFK().AsText().MakeUpper(), CString(noSecond).MakeUpper()},
        {"surname", c.GetOldSurname(), "Безотчества"}, {"name", c.GetOldName(), "Анна"},
        {"second name", c.GetOldSecondName(), ""}, {"series", c.GetOldDocumentSeries(), "4502"},
        {"number", c.GetOldDocumentNumber(), "111111"}, {"class", c.GetOldClass(), "10"},
        {"birth day", c.GetOldBirthDay().Left(10), "2007-01-02"},
    };
    const struct { const char* field; long got, want; } codes[] = {
        {"region", c.GetREGIONCODE(), region->withAreas},
        {"old type", c.GetOldDocumentTypeCode(), 77}, {"new type", c.GetNewDocumentTypeCode(), 77},
        {"old sex", c.GetOldSexCode(), 5}, {"new sex", c.GetNewSexCode(), 0},
    };
    // clang-format on
    for (const auto& t : texts)
        EXPECT_EQ(t.got, t.want) << t.field;
    for (const auto& code : codes)
        EXPECT_EQ(code.got, code.want) << code.field;
    EXPECT_EQ(c.GetOldSchoolFK().AsText().CompareNoCase(region->areas[1].schools[0].id), 0);
}

// Each case starts from a valid pick of sidorov and changes one thing before Create. The table
// follows the order of the checks, and every failing case expects exactly one box, so a check that
// ran earlier would show its own message instead and fail the case.
TEST_F(CorrectionCreate, CreateChecksInOrder) {
    struct Case {
        const char* what;
        std::function<void(CorrectionCreate&)> change;
        // An empty message means the case must pass: Create closes the dialog with IDOK and shows
        // no box.
        const char* message;  // empty: IDOK
        UINT icon;
    };
    const UINT info = MB_ICONINFORMATION, error = MB_ICONERROR, none = 0;
    auto unselect = [](UINT id) {
        return [id](CorrectionCreate& t) { t.Combo(id)->setCurrentIndex(-1); };
    };
    auto text = [](UINT id, const char* value) {
        return [id, value](CorrectionCreate& t) { t.SetText(id, value); };
    };
    // Takes a pointer to a fixture member, so the participant's identifier is read when the case
    // runs, after SetUp has filled it.
    auto participant = [](CString CorrectionCreate::*id) {
        return [id](CorrectionCreate& t) { t.ChooseParticipant(t.*id); };
    };
    // clang-format off
    const Case cases[] = {
        {"region",    unselect(Dlg::IdOldRegion),   "Выберите поле <Регион>.",     info},
        {"area",      unselect(Dlg::IdOldArea),     "Выберите поле <Район>.",      info},
        {"school",    unselect(Dlg::IdOldSchool),   "Выберите поле <Учреждение>.", info},
        {"nobody",    unselect(Dlg::IdParticipant), "Выберите поле <Участник>.",   info},
        {"appeal",    participant(&CorrectionCreate::appealedId), "На данного участника существует незавершенная апелляция.", error},
        {"new area",  unselect(Dlg::IdNewArea),     "Выберите поле <Район>.",      info},
        {"new school",unselect(Dlg::IdNewSchool),   "Выберите поле <Учреждение>.", info},
        {"surname",   text(Dlg::IdNewSurname, "Smith"),   "Поле <Фамилия> должно состоять из алфавита '- а-яё'.", info},
        {"name",      text(Dlg::IdNewName, "Анна1"),      "Поле <Имя> должно состоять из алфавита '- а-яё'.", info},
        {"class",     text(Dlg::IdNewClass, "11#"),       "Поле <Класс> должно состоять из алфавита ' 0-9а-яё'.", info},
        {"patronymic",text(Dlg::IdNewSecondName, "И."),   "Поле <Отчество> должно состоять из алфавита '- а-яё'.", info},
        {"series",    text(Dlg::IdNewDocumentSeries, "45'01"), "Поле <Серия документа> должно состоять из алфавита '-0-9IVXCLMа-яa-z'.", info},
        {"number",    text(Dlg::IdNewDocumentNumber, "12%"),   "Поле <Номер документа> должно состоять из алфавита: -0-9a-zа-яё", info},
        {"no date",   text(Dlg::IdNewBirthDay, ""),           "Введите поле <Дата рождения>.", none},
        {"short date",text(Dlg::IdNewBirthDay, "1.1.2000"),   "Поле <Дата рождения> должно состоять из цифр и иметь вид ДД.ММ.ГГГГ .", none},
        {"year",      text(Dlg::IdNewBirthDay, "01.01.1899"), "Год в поле <Дата рождения> должен быть в диапазоне 1900-2100.", none},
        {"day",       text(Dlg::IdNewBirthDay, "32.01.2000"), "День в поле <Дата рождения> должен быть в диапазоне 1-31.", none},
        {"month",     text(Dlg::IdNewBirthDay, "01.13.2000"), "Месяц в поле <Дата рождения> должен быть в диапазоне 1-12.", none},
        {"no such day", text(Dlg::IdNewBirthDay, "31.02.2001"), "Несуществующая дата в поле <Дата рождения>.", none},
        {"type",      unselect(Dlg::IdNewDocumentType), "Выберите поле <Тип документа>.", info},
        {"sex",       unselect(Dlg::IdNewSex),      "Выберите поле <Пол>.",        info},
        {"type 0",    participant(&CorrectionCreate::zeroType), "Неправильный новый тип документа '0'!", error},
        {"unchanged", [](CorrectionCreate&) {}, "Нет различий между старыми и новыми данными.", error},
        {"letter case", text(Dlg::IdNewSurname, "сидоров"), "", 0},
        {"no surname",  text(Dlg::IdNewSurname, ""),        "", 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A fresh dialog per case, so one case's edits or closing do not carry into the next. The
        // boxes checked are those recorded by this case's own notifier.
        SCOPED_TRACE(c.what);
        Platform::RecordingNotifier boxes;
        dialog = std::make_unique<Dlg>();
        Host(*dialog);
        const auto result = RunModal(*dialog, [&] {
            ChooseParticipant(sidorov);
            c.change(*this);
            ClickCreate();
        });
        // Two cases pass. Retyping the surname in lower case counts as a difference, because the
        // comparison with the old data respects case. An empty surname passes the alphabet check.
        if (!*c.message) {
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(boxes.Boxes().empty());
            continue;
        }
        EXPECT_EQ(result, LeftOpen);
        // The four date checks expect no icon, so Icon must give 0 for them.
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, c.message);
        EXPECT_EQ(Icon(boxes.Boxes()[0].type), c.icon);
    }
}

// Changes surname, number and sex. The untouched new fields keep the old values. The birthday is
// handed back in database form with milliseconds, "2008-05-17 00:00:00.000", and the new sex code
// 0 comes from entry 0.
TEST_F(CorrectionCreate, PassingCreateHandsOverBothDataSets) {
    ASSERT_EQ(RunModal(*dialog,
                       [&] {
                           ChooseParticipant(sidorov);
                           SetText(Dlg::IdNewSurname, "Сидоренко");
                           SetText(Dlg::IdNewDocumentNumber, "000001");
                           Combo(Dlg::IdNewSex)->setCurrentIndex(0);
                           Q_EMIT Combo(Dlg::IdNewSex)->activated(0);
                           ClickCreate();
                       }),
              IDOK);
    const CCorrection& c = dialog->correction;
    EXPECT_EQ(c.GetConditionCode(), 10);
    // clang-format off
    const struct { const char* field; CString got, want; } texts[] = {
        {"old surname", c.GetOldSurname(), "Сидоров"}, {"new surname", c.GetNewSurname(), "Сидоренко"},
        {"old name", c.GetOldName(), "Иван"}, {"new name", c.GetNewName(), "Иван"},
        {"new second name", c.GetNewSecondName(), "Петрович"},
        {"new series", c.GetNewDocumentSeries(), "4501"},
        {"old number", c.GetOldDocumentNumber(), "654321"}, {"new number", c.GetNewDocumentNumber(), "000001"},
        {"new class", c.GetNewClass(), "11а"},
        {"new birth day", c.GetNewBirthDay(), "2008-05-17 00:00:00.000"},
    };
    const struct { const char* field; long got, want; } codes[] = {
        {"old sex", c.GetOldSexCode(), 1}, {"new sex", c.GetNewSexCode(), 0},
        {"new type", c.GetNewDocumentTypeCode(), 1},
    };
    // clang-format on
    for (const auto& t : texts)
        EXPECT_EQ(t.got, t.want) << t.field;
    for (const auto& code : codes)
        EXPECT_EQ(code.got, code.want) << code.field;
    // sidorov has no unfinished correction in this test, so the flag stays false and no box is
    // shown.
    EXPECT_FALSE(dialog->hasActiveCorrection);
    EXPECT_TRUE(notifier.Boxes().empty());
}

TEST_F(CorrectionCreate, AnUnfinishedCorrectionPassesAndIsReported) {
    // Condition 12, unlike the 10 a new correction gets. This unfinished correction for sidorov
    // does not stop Create.
    ASSERT_TRUE(DbTest::Exec(
        db,
        "INSERT INTO dbo.ac_Corrections (REGION, CorrectionID, ParticipantFK, "
        "CorrectionCondition) VALUES (?, ?, ?, 12)",
        {CDatabaseParam(region->withAreas), CDatabaseParam(AppealTest::RegionFixture::NewId()),
         CDatabaseParam(sidorov)}));
    ASSERT_EQ(RunModal(*dialog,
                       [&] {
                           ChooseParticipant(sidorov);
                           SetText(Dlg::IdNewName, "Иоанн");
                           ClickCreate();
                       }),
              IDOK);
    // After IDOK the dialog reports the unfinished correction and the participant it belongs to.
    EXPECT_TRUE(dialog->hasActiveCorrection);
    EXPECT_EQ(dialog->activeParticipantId.AsText().CompareNoCase(sidorov), 0);
    // What the participant record holds about that correction (the library fills it in).
    EXPECT_EQ(dialog->activeCorrectionRegion, 0);
    EXPECT_TRUE(dialog->activeCorrectionId.IsNull());
}

TEST_F(CorrectionCreate, EnterCancelsAndCtrlFOpensTheSearch) {
    // Return in a line edit closes the dialog with IDCANCEL instead of pressing Create, even
    // though the new data differ from the old.
    EXPECT_EQ(RunModal(*dialog,
                       [&] {
                           ChooseParticipant(sidorov);
                           SetText(Dlg::IdNewSurname, "Сидоренко");
                           dialog->GetDlgItem(Dlg::IdNewSurname)->setFocus();
                           QTest::keyClick(dialog->GetDlgItem(Dlg::IdNewSurname), Qt::Key_Return);
                       }),
              IDCANCEL);
    dialog = std::make_unique<Dlg>();
    Host(*dialog);
    bool opened = false;
    // The only action notes that the search form, and not the list of matches, came up first, then
    // cancels it. Cancelling the search leaves the dialog open.
    SearchSteps steps({[&](QDialog* d) {
        opened = dynamic_cast<CParticipantFindDlg*>(d) != nullptr;
        Click(d, IDCANCEL);
    }});
    EXPECT_EQ(RunModal(*dialog,
                       [&] {
                           // The shortcut goes to the active window, so the dialog must be active
                           // before Ctrl+F is sent.
                           dialog->activateWindow();
                           ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
                           QTest::keyClick(dialog.get(), Qt::Key_F, Qt::ControlModifier);
                       }),
              LeftOpen);
    EXPECT_TRUE(opened);
}

TEST_F(CorrectionCreate, SearchLoop) {
    using F = CParticipantFindDlg;
    // found points at the fixture member holding the participant the search must take (null:
    // nobody taken). boxes lists, in order, the texts of every box the case shows.
    struct Case {
        const char* what;
        std::vector<SearchSteps::Action> steps;
        CString CorrectionCreate::*found;  // null: nobody taken
        std::vector<const char*> boxes;
    };
    CString formTexts;
    // Reads the surname field of the reopened form before cancelling it. The last check uses this
    // to show that a failed search reopens the form with the text typed earlier.
    auto formShows = [&formTexts](QDialog* d) {
        formTexts = QorControl::GetWindowText(static_cast<CDialog*>(d)->GetDlgItem(F::IdSurname));
        Click(d, IDCANCEL);
    };
    // The choice list must hold exactly two rows. The row whose column 1 equals the surname is
    // marked, then OK takes it.
    auto chooseSurname = [](const char* surname) {
        return [surname](QDialog* d) {
            auto* list = static_cast<CReportCtrl*>(
                static_cast<CDialog*>(d)->GetDlgItem(CParticipantFoundDlg::IdList));
            ASSERT_EQ(list->GetItemCount(), 2);
            for (int row = 0; row < 2; ++row)
                if (list->GetItemText(row, 1) == surname)
                    list->SetSelectionMark(row);
            Click(d, IDOK);
        };
    };
    // clang-format off
    const Case cases[] = {
        {"lower case prefix", {Find({{F::IdSurname, "иван"}})}, &CorrectionCreate::ivanov, {}},
        {"no patronymic", {Find({{F::IdSurname, "Безотч"}})}, &CorrectionCreate::noSecond, {}},
        {"nobody, the form reopens", {Find({{F::IdSurname, "Яяя"}}), formShows}, nullptr,
         {"Не найдено ни одного участника."}},
        {"two found, one chosen", {Find({{F::IdSurname, "Про"}}), chooseSurname("Проц%ент")},
         &CorrectionCreate::percent, {}},
        {"identifier in another area", {}, &CorrectionCreate::kuznetsov, {}},
        {"cancelled", {Cancel()}, nullptr, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Platform::RecordingNotifier boxes;
        dialog = std::make_unique<Dlg>();
        Host(*dialog);
        std::vector<SearchSteps::Action> actions = c.steps;
        // The one case with no steps searches by kuznetsov's identifier, which is built here from
        // the member's text.
        if (actions.empty())
            actions.push_back(Find({{F::IdParticipantId, kuznetsov.GetString()}}));
        SearchSteps steps(actions);
        CString area, school;
        // The lists are read inside the run, while the dialog is still up after the search loop
        // has ended.
        ASSERT_EQ(RunModal(*dialog,
                           [&] {
                               ClickSearch();
                               area = Current(Dlg::IdOldArea);
                               school = Current(Dlg::IdOldSchool);
                           }),
                  LeftOpen);
        // Every case uses all its actions and no spare dialog appears. The "nobody" case takes
        // two: the failed search, and the reopened form that formShows cancels.
        EXPECT_EQ(steps.Done(), actions.size());
        std::vector<CString> shown;
        for (const auto& box : boxes.Boxes())
            shown.push_back(box.text);
        EXPECT_EQ(shown, std::vector<CString>(c.boxes.begin(), c.boxes.end()));
        // When nobody is taken, the participant key keeps the text of an empty CGuid.
        if (!c.found) {
            EXPECT_EQ(dialog->correction.GetParticipantFK().AsText(), CGuid(CString()).AsText());
            continue;
        }
        EXPECT_EQ(dialog->correction.GetParticipantFK().AsText().CompareNoCase(this->*c.found), 0);
        // A match in another area moves the old lists to that area ("002 - Район без школ") and
        // school ("000201 - Школа", its code padded to six digits). The new school follows to
        // otherSchool.
        if (c.found == &CorrectionCreate::kuznetsov) {
            EXPECT_EQ(area, "002 - Район без школ");
            EXPECT_EQ(school, "000201 - Школа");
            EXPECT_EQ(dialog->correction.GetNewSchoolFK().AsText().CompareNoCase(otherSchool), 0);
        }
    }
    EXPECT_EQ(formTexts, "Яяя");
}

TEST_F(CorrectionCreate, FoundParticipantOutsideTheListsIsNotTakenAsEntryZero) {
    // The identifier query does find this participant (the statements test shows it), but the
    // dialog cannot place a school of a deleted area in its lists. It reports nobody found and
    // reopens the form, which Cancel then closes.
    SearchSteps steps({Find({{CParticipantFindDlg::IdParticipantId, lost.GetString()}}), Cancel()});
    ASSERT_EQ(RunModal(*dialog, [&] { ClickSearch(); }), LeftOpen);
    EXPECT_EQ(steps.Done(), 2u);
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    EXPECT_EQ(notifier.Boxes()[0].text, "Не найдено ни одного участника.");
    EXPECT_EQ(Icon(notifier.Boxes()[0].type), UINT(MB_ICONINFORMATION));
    // The key must not have been filled from entry 0 of the lists.
    EXPECT_TRUE(dialog->correction.GetParticipantFK().IsNull() ||
                dialog->correction.GetParticipantFK().AsText().IsEmpty());
}

TEST_F(CorrectionCreate, AFailingSearchShowsItsErrorOnceAndReopensTheForm) {
    SearchSteps steps({Find({{CParticipantFindDlg::IdSurname, "Сидо"}}), Cancel()});
    // Created inside the run, after the dialog has loaded its lists, so only the search that
    // follows reads the empty temp table and fails.
    ASSERT_EQ(RunModal(*dialog,
                       [&] {
                           // A table of this session shadows the participants from now on.
                           connection->GetConnection().ExecuteSQL(
                               "CREATE TEMP TABLE rbd_Participants (x int)");
                           ClickSearch();
                       }),
              LeftOpen);
    // Two actions: the search that fails, then Cancel on the form that reopens after the error.
    EXPECT_EQ(steps.Done(), 2u);
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    EXPECT_EQ(Icon(notifier.Boxes()[0].type), UINT(MB_ICONERROR));
    EXPECT_FALSE(notifier.Boxes()[0].text.IsEmpty());
    // The notice closes before the error shows.
    using L = Platform::RecordingNotifier::Logged;
    std::vector<L::Kind> kinds;
    for (const L& entry : notifier.Log())
        kinds.push_back(entry.kind);
    // The log must hold the search notice, its closing and a single error box, in that order.
    EXPECT_EQ(kinds, (std::vector<L::Kind>{L::NoticeShown, L::NoticeClosed, L::Box}));
    EXPECT_NE(notifier.Log()[0].text.Find("Идет поиск..."), -1);
}

TEST_F(CorrectionCreate, EachCascadeStepRunsOnce) {
    // Opening loads the types and the first school's participants once each; choosing a
    // participant reads nothing.
    const unsigned long before = connection->GetConnection().GetStatementCount();
    // Both counts are taken from the start of the statement counter. If they are equal, the pick
    // ran no statement at all.
    unsigned long opened = 0, chosen = 0;
    ASSERT_EQ(RunModal(*dialog,
                       [&] {
                           opened = connection->GetConnection().GetStatementCount() - before;
                           ChooseParticipant(sidorov);
                           chosen = connection->GetConnection().GetStatementCount() - before;
                       }),
              LeftOpen);
    // What one load of each costs on this connection.
    CDatabase& database = connection->GetConnection();
    // Loading the document types and the opening school's participants once each on the same
    // connection measures what opening should cost. If opening ran either load twice, its count
    // would exceed this sum.
    const unsigned long start = database.GetStatementCount();
    RBD::CDocTypeArray types;
    CParticipantArray participants;
    CString error;
    ASSERT_TRUE(types.LoadDB(database, &error)) << error.GetString();
    const Dlg::Query school =
        Dlg::SchoolParticipantsQuery(region->withAreas, CGuid(region->areas[1].schools[0].id));
    ASSERT_TRUE(participants.LoadParticipantArray(school.sql, school.params, database, &error))
        << error.GetString();
    EXPECT_EQ(opened, database.GetStatementCount() - start);
    EXPECT_EQ(chosen, opened);
}

TEST_F(CorrectionCreate, StatementsRunWithBoundValuesAndPrefixesMatchOnlyThemselves) {
    // Runs a query on the fixture's connection with its bound values, asserts success (1), and
    // returns the surnames in the order the rows came back.
    auto load = [&](const Dlg::Query& q) {
        CParticipantArray found;
        CString error;
        EXPECT_EQ(found.LoadParticipantArray(q.sql, q.params, db, &error), 1) << error.GetString();
        std::vector<CString> surnames;
        for (const auto& p : found)
            surnames.push_back(p->GetSurname());
        return surnames;
    };
    const CDbDialect& dialect = db.GetDialect();
    EXPECT_EQ(load(Dlg::SearchByIdQuery(dialect, kuznetsov)), std::vector<CString>{"Кузнецов"});
    // Braces and lower case as typed still find the stored upper-case text.
    EXPECT_EQ(load(Dlg::SearchByIdQuery(dialect, "{" + CString(lost).MakeLower() + "}")),
              std::vector<CString>{"Призраков"});
    EXPECT_EQ(load(Dlg::SchoolParticipantsQuery(region->withAreas, CGuid(otherSchool))),
              std::vector<CString>{"Кузнецов"});
    // Only the search form's surname and second name are set. The other fields stay empty and, as
    // SqlServerTexts shows, add no condition.
    struct Case {
        const char* surname;
        const char* secondName;
        std::vector<CString> found;
    };
    // clang-format off
    const Case cases[] = {
        {"Д'Ар",  "", {"Д'Артаньян"}},
        {"Проц%", "", {"Проц%ент"}},
        {"Под_",  "", {"Под_черк"}},
        {"безотчества", "", {"Безотчества"}},
        {"Сидоров", "петр", {"Сидоров"}},
        {"Сидоров", "Иван", {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.surname);
        // The form is used only to carry field values into SearchByNamesQuery; it is never shown.
        CParticipantFindDlg form;
        form.surname = c.surname;
        form.secondName = c.secondName;
        EXPECT_EQ(load(Dlg::SearchByNamesQuery(dialect, region->withAreas, form)), c.found);
    }
}

TEST(CorrectionCreateStatements, SqlServerTexts) {
    QorTest::App();  // the search form is a widget
    // The statements are pinned in SQL Server's dialect, character for character, including the
    // differing line ends of each statement.
    const CDbDialect sqlServer(CDbDialect::SqlServer);
    const Dlg::Query school =
        Dlg::SchoolParticipantsQuery(77, CGuid("6F9619FF-8B86-D011-B42D-00CF4FC964FF"));
    EXPECT_EQ(school.sql,
              "SELECT rbd_Participants.*\nFROM (SELECT * FROM rbd_Schools\nWHERE (DeleteType = 0 "
              "AND\n       REGION = ? AND\n       SchoolID = ?)) rbd_Schools\nINNER JOIN "
              "rbd_Participants\nON (rbd_Participants.DeleteType = 0 AND\n    "
              "rbd_Participants.REGION = rbd_Schools.REGION AND\n    "
              "rbd_Participants.SchoolRegistration = rbd_Schools.SchoolID)\nORDER BY "
              "rbd_Participants.REGION, rbd_Participants.ParticipantID");
    // Region and school identifier are the two parameters. The identifier is bound as its
    // upper-case text.
    ASSERT_EQ(school.params.size(), 2u);
    EXPECT_EQ(school.params[1].GetText(), "6F9619FF-8B86-D011-B42D-00CF4FC964FF");
    const Dlg::Query byId =
        Dlg::SearchByIdQuery(sqlServer, "{6f9619ff-8b86-d011-b42d-00cf4fc964ff}");
    EXPECT_EQ(byId.sql,
              "SELECT TOP 1 pt.* \r\n  FROM rbd_Participants as pt\r\n INNER JOIN rbd_Schools as "
              "sc\r\n    ON sc.DeleteType = 0 AND\r\n       sc.REGION = pt.REGION AND\r\n       "
              "sc.SchoolID = pt.SchoolRegistration\r\n WHERE pt.ParticipantID = ? AND\r\n       "
              "pt.DeleteType = 0");
    // Braces and lower case are removed before binding, leaving the single upper-case identifier.
    ASSERT_EQ(byId.params.size(), 1u);
    EXPECT_EQ(byId.params[0].GetText(), "6F9619FF-8B86-D011-B42D-00CF4FC964FF");
    CParticipantFindDlg form;
    form.surname = "Ив";
    form.name = "А";
    form.secondName = "П";
    form.documentSeries = "45";
    form.documentNumber = "1";
    const Dlg::Query byNames = Dlg::SearchByNamesQuery(sqlServer, 77, form);
    // Each filled field adds "LIKE ? ESCAPE '!'", so the bound patterns use '!' to escape the
    // wildcard characters. The participants are narrowed first and then joined to schools that are
    // not deleted.
    EXPECT_EQ(byNames.sql,
              "SELECT rbd_Participants.*\n  FROM (SELECT * FROM rbd_Participants\n         WHERE "
              "(DeleteType = 0 AND\n                REGION = ? AND Surname LIKE ? ESCAPE '!' AND "
              "Name LIKE ? ESCAPE '!' AND SecondName LIKE ? ESCAPE '!' AND DocumentSeries LIKE ? "
              "ESCAPE '!' AND DocumentNumber LIKE ? ESCAPE '!')) rbd_Participants\n INNER JOIN "
              "rbd_Schools\n    ON (rbd_Schools.DeleteType = 0 AND\n        rbd_Schools.REGION = "
              "rbd_Participants.REGION AND\n        rbd_Schools.SchoolID = "
              "rbd_Participants.SchoolRegistration)\n ORDER BY rbd_Participants.REGION, "
              "rbd_Participants.ParticipantID");
    // Six parameters: the region plus the five filled fields.
    EXPECT_EQ(byNames.params.size(), 6u);
    // Empty fields add no condition.
    EXPECT_EQ(Dlg::SearchByNamesQuery(sqlServer, 77, CParticipantFindDlg()).params.size(), 1u);
}

TEST(CorrectionCreateHost, WithoutItsObjectsTheDialogIsNotCreated) {
    QorTest::App();
    // Never hosted: without scheme, register and connection, DoModal returns -1 and shows nothing.
    Dlg bare;
    EXPECT_EQ(bare.DoModal(), -1);
}

}  // namespace
}  // namespace CorrectionCreateDlgTest
