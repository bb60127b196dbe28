// The creation dialog offscreen on the fixture region and the appeal scheme: captions by window
// type, the remembered choices, the result list's rules, the participant search and the OK
// checks in their order.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>
#include <utility>
#include <memory>

#include "AppealDialogFixture.h"
#include "CAppealCreateDlg.h"
#include "CParticipantFindDlg.h"
#include "CParticipantFoundDlg.h"
#include "CReportCtrl.h"
#include "DemoScheme.h"
#include "EnvGuard.h"
#include "ModalRun.h"
#include "Profile.h"
#include "TempDir.h"

namespace AppealCreateDlgTest {
namespace {

using AppealDialogTest::Entries;
using AppealTest::AppealScheme::CompositionExamID;
using AppealTest::AppealScheme::ComputerExamID;
using AppealTest::AppealScheme::ExpositionExamID;
using AppealTest::AppealScheme::InterviewExamID;
using AppealTest::AppealScheme::LanguageExamID;
using AppealTest::AppealScheme::WrittenExamID;
using Dlg = CAppealCreateDlg;
using QorControl::GetWindowText;

/// Opens the dialog's protected handlers to the tests.
class TestCreateDlg : public CAppealCreateDlg {
public:
    using CAppealCreateDlg::CAppealCreateDlg;
    using CAppealCreateDlg::daysAgo;
    using CAppealCreateDlg::OnOK;
    using CAppealCreateDlg::searchedById;
};

/// Runs the steps one by one, each on a dialog of type T once it is the shown modal window;
/// a step ends that showing (the dialog hides), so the next one waits for the next showing.
/// Event loops run by notices in between are passed over.
template <class T>
void DriveModal(std::vector<std::function<void(QWidget*)>> steps) {
    // The timer has no parent and deletes itself only after the last step has run. It ticks every
    // 5 ms, but only while an event loop runs. That is why callers set it up before the click that
    // opens the modal dialog the steps drive.
    auto* timer = new QTimer;
    // The counter sits behind a shared_ptr because the lambda is not mutable, so a captured plain
    // size_t could not be incremented. The connection's copy of the pointer keeps the counter
    // alive as long as the timer.
    auto next = std::make_shared<size_t>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, next, steps] {
        QWidget* shown = QApplication::activeModalWidget();
        // Ticks are skipped while the top modal widget is not a T, such as a notice box, or is a T
        // that is still registered but already hidden because the previous step just closed it. So
        // each step runs once per showing.
        if (!dynamic_cast<T*>(shown) || !shown->isVisible())
            return;
        // The counter advances before the step runs because a step may click and so start a nested
        // event loop in which this timer ticks again. The new index stops that nested tick from
        // repeating the same step. With two steps, the first showing moves the counter to 1 and
        // runs steps[0]; the next showing moves it to 2, stops the timer and runs steps[1].
        if (++*next == steps.size()) {
            timer->stop();
            timer->deleteLater();
        }
        steps[*next - 1](shown);
    });
    timer->start(5);
}

// A real mouse click on the control found by its dialog id, so the control's click handling runs
// as it does for a user.
void Click(QWidget* dialog, UINT id) {
    QTest::mouseClick(QorControl::GetDlgItem(dialog, id), Qt::LeftButton);
}

// Each test gets its own temporary folder and registry guard on top of the database fixture. The
// fixture's appeal and human test are what Host wires into a dialog unless a test swaps in its
// own.
class AppealCreateDlg : public AppealDialogTest::AppealDb {
protected:
    void SetUp() override {
        AppealDb::SetUp();
        // If the base setup skipped or failed, the guard is never built; resetting the empty
        // unique_ptr in TearDown then does nothing.
        if (IsSkipped() || HasFatalFailure())
            return;
        registry = std::make_unique<QorTest::RegistryDirGuard>(folder.Path().string());
    }
    void TearDown() override {
        // The guard is released before the base fixture tears down, the reverse of the order in
        // SetUp.
        registry.reset();
        AppealDb::TearDown();
    }

    /// The index of the entry of list `id` whose text holds `part`; -1 when none does.
    int Find(TestCreateDlg& dialog, UINT id, const CString& part) {
        // The match is a substring match and the first hit wins. The index refers to the list's
        // current items, so call this only after the dialog has filled that list. An empty `part`
        // matches the first entry, since every QString contains the empty string.
        QComboBox* list = Combo(dialog, id);
        for (int i = 0; i < list->count(); ++i)
            if (list->itemText(i).contains(QorControl::ToQt(part)))
                return i;
        return -1;
    }
    /// The profile leads the lists to the fixture school and `participant`.
    void Remember(const CString& participant) {
        // The area index 1 and that area's first school are stored, but no region code. The dialog
        // therefore falls back to its own choice of region; with one region, it picks that region
        // at once. An empty `participant` stores an empty identifier.
        Profile::WriteProfileString(Dlg::AppSection, Dlg::AreaIdentifier, region->areas[1].id);
        Profile::WriteProfileString(Dlg::AppSection, Dlg::SchoolIdentifier,
                                    region->areas[1].schools[0].id);
        Profile::WriteProfileString(Dlg::AppSection, Dlg::ParticipantIdentifier, participant);
    }
    // Must run before InitDialog, which reads these pointers. Tests that need a clean appeal or
    // human test for each case overwrite `appeal` or `humanTest` after this call.
    void Host(TestCreateDlg& dialog, long windowType = 1) {
        dialog.SetWindowType(windowType);
        dialog.appeal = &appeal;
        dialog.humanTest = &test;
        dialog.scheme = &Scheme();
        dialog.regionArray = &Register();
        dialog.connection = connection.get();
    }
    QComboBox* Combo(TestCreateDlg& dialog, UINT id) {
        return static_cast<QComboBox*>(dialog.GetDlgItem(id));
    }
    // setCurrentIndex alone does not emit activated, which Qt emits only for user choices.
    // Emitting it by hand runs the handlers tied to a user's pick.
    void Choose(TestCreateDlg& dialog, UINT id, int index) {
        Combo(dialog, id)->setCurrentIndex(index);
        emit Combo(dialog, id)->activated(index);
    }
    /// Presses "Создать" in the modal run; the texts and icons of the boxes it shows.
    std::vector<std::pair<CString, UINT>> PressOk(TestCreateDlg& dialog, int& result) {
        // The box count is taken first so that only boxes shown by this press are returned. Each
        // icon is masked with MB_ICONMASK so the button flags of the type do not affect the
        // comparison.
        const size_t before = notifier.Boxes().size();
        // The result is IDOK when the dialog accepted, or QorTest::LeftOpen when the OK handler
        // refused and the dialog stayed up.
        result = QorTest::RunModal(dialog, [&] { Click(&dialog, IDOK); });
        std::vector<std::pair<CString, UINT>> shown;
        for (size_t i = before; i < notifier.Boxes().size(); ++i)
            shown.emplace_back(notifier.Boxes()[i].text, notifier.Boxes()[i].type & MB_ICONMASK);
        return shown;
    }
    bool Shown(TestCreateDlg& dialog, UINT id) {
        // isVisibleTo is used because outside RunModal the dialog itself is not shown; it answers
        // whether the control would be visible once the dialog is.
        return dialog.GetDlgItem(id)->isVisibleTo(&dialog);
    }
    std::vector<CString> BoxTexts() {
        std::vector<CString> texts;
        for (const auto& box : notifier.Boxes())
            texts.push_back(box.text);
        return texts;
    }

    // The constructor argument is the folder's name part; the folder's path feeds the registry
    // guard in SetUp.
    QorTest::TempDir folder{"appeal-create"};
    std::unique_ptr<QorTest::RegistryDirGuard> registry;
    // Host points every dialog at these two fixture members, so a dialog that keeps them writes
    // its results here.
    CAppeal appeal;
    CHumanTest test;
};

TEST_F(AppealCreateDlg, CaptionsByWindowTypeAndAnUnknownType) {
    // clang-format off
    const struct { long windowType; const char* caption; const char* label; bool testTypes; } cases[] = {
        {1, "Создание апелляции", "Тип апелляции", true},
        {2, "Создание пакета данных перепроверки", "Тип перепроверки", false},
        {3, "Создание пересмотра", "Тип пересмотра", false},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The fixture's appeal is reused by all three dialogs, so each InitDialog must set the
        // condition code to 10 again for the check at the end of the loop to hold.
        SCOPED_TRACE(c.windowType);
        TestCreateDlg dialog;
        Host(dialog, c.windowType);
        dialog.InitDialog();
        EXPECT_EQ(QorControl::FromQt(dialog.windowTitle()), c.caption);
        EXPECT_EQ(GetWindowText(dialog.GetDlgItem(Dlg::IdAppealTypeLabel)), c.label);
        // Only window type 1 shows the test type list; types 2 and 3 hide it.
        EXPECT_EQ(dialog.GetDlgItem(Dlg::IdTestType)->isVisibleTo(&dialog), c.testTypes);
        EXPECT_EQ(appeal.GetConditionCode(), 10);
    }
    TestCreateDlg dialog;
    // Type 4 matches no case: InitDialog shows a single error box and leaves the region list
    // empty.
    Host(dialog, 4);
    dialog.InitDialog();
    // BoxTexts returns every box since the test began, so this also proves that the three known
    // types showed none.
    EXPECT_EQ(BoxTexts(), std::vector<CString>{"Неизвестный тип апелляции '4' при создании!"});
    EXPECT_EQ(notifier.Boxes()[0].type & MB_ICONMASK, UINT(MB_ICONERROR));
    EXPECT_TRUE(Entries(dialog.GetDlgItem(Dlg::IdRegion)).empty());
}

TEST_F(AppealCreateDlg, TestTypePreselectedFromTheProfile) {
    // A scheme with test type 6, which a negative stored code stands for.
    SCHEME::CScheme scheme;
    AppealTest::AppealScheme::BuildScheme(scheme);
    QorTest::Demo::Detail::AddTestType(scheme, 60, 6, "Шестой", {});
    CString error;
    // The scheme must initialise again after the added test type, before a dialog reads it; on
    // failure the error text is printed.
    ASSERT_TRUE(scheme.InitPointers(&error)) << error.GetString();
    // clang-format off
    const struct { const char* stored; const char* selected; } cases[] = {
        {nullptr, "Все виды тестирования"},
        {"0", "Все виды тестирования"},
        {"5", "ГВЭ"},
        {"-1", "Шестой"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        // All cases share one profile and run in order. Each case writes its own stored value, or
        // the null string for the first case, before its dialog reads it. Both null and 0 select
        // the entry for all test types, and 5 selects ГВЭ.
        if (c.stored)
            Profile::WriteProfileInt(Dlg::AppSection, Dlg::TestTypeCode, atoi(c.stored));
        else
            Profile::WriteProfileString(Dlg::AppSection, Dlg::TestTypeCode, nullptr);
        TestCreateDlg dialog;
        Host(dialog);
        // Set after Host, which had pointed the dialog at the fixture's scheme without the added
        // type.
        dialog.scheme = &scheme;
        dialog.InitDialog();
        EXPECT_EQ(QorControl::FromQt(Combo(dialog, Dlg::IdTestType)->currentText()), c.selected);
    }
}

TEST_F(AppealCreateDlg, ChoicesAreRememberedOnChangeAndOnOK) {
    const auto person = results->AddResult(WrittenExamID, "Орлов");
    ASSERT_FALSE(person.participantId.IsEmpty());
    TestCreateDlg dialog;
    Host(dialog);
    dialog.InitDialog();
    // Nothing stored: the first region's first area is written at once; the region on OK.
    EXPECT_FALSE(Profile::GetProfileString(Dlg::AppSection, Dlg::AreaIdentifier).IsEmpty());
    // The -7 default coming back shows that InitDialog wrote no region code, even though it wrote
    // an area at once.
    EXPECT_EQ(Profile::GetProfileInt(Dlg::AppSection, Dlg::RegionCode, -7), UINT(-7));
    Choose(dialog, Dlg::IdArea, Find(dialog, Dlg::IdArea, region->areas[1].name));
    // The profile holds the identifiers upper-cased, so the expected values are upper-cased before
    // comparing.
    EXPECT_EQ(Profile::GetProfileString(Dlg::AppSection, Dlg::AreaIdentifier),
              CString(region->areas[1].id).MakeUpper());
    EXPECT_EQ(Profile::GetProfileString(Dlg::AppSection, Dlg::SchoolIdentifier),
              CString(region->areas[1].schools[0].id).MakeUpper());
    const int at = Find(dialog, Dlg::IdParticipant, "Орлов");
    ASSERT_GE(at, 0);
    Choose(dialog, Dlg::IdParticipant, at);
    EXPECT_EQ(Profile::GetProfileString(Dlg::AppSection, Dlg::ParticipantIdentifier),
              CString(person.participantId).MakeUpper());
    // The two picks check the stored code: index 1 stores 2 and index 0 stores 1. The second pick
    // also leaves type 1 chosen when OnOK runs.
    Choose(dialog, Dlg::IdAppealType, 1);
    EXPECT_EQ(Profile::GetProfileInt(Dlg::AppSection, Dlg::AppealTypeCode, 0), 2u);
    Choose(dialog, Dlg::IdAppealType, 0);
    EXPECT_EQ(Profile::GetProfileInt(Dlg::AppSection, Dlg::AppealTypeCode, 0), 1u);
    // OnOK is called outside a modal run. It still stores the region and the test type; the 0 read
    // back against a default of 9 proves the write happened.
    dialog.OnOK();
    EXPECT_EQ(int(Profile::GetProfileInt(Dlg::AppSection, Dlg::RegionCode, 0)),
              int(region->withAreas));
    EXPECT_EQ(Profile::GetProfileInt(Dlg::AppSection, Dlg::TestTypeCode, 9), 0u);
}

TEST_F(AppealCreateDlg, ResultListRulesByWindowType) {
    const auto person = results->AddResult(WrittenExamID, "Лебедев");
    // One participant gets a result on each of the scheme's exams, so every window type's list
    // rule has entries to keep and to drop.
    for (long exam : {CompositionExamID, ExpositionExamID, ComputerExamID, InterviewExamID})
        ASSERT_FALSE(results->AddResultOf(person, exam).humanTestId.IsEmpty());
    // This is the fixture region's own exam with status 100. That is the value OkChecksInOrder
    // uses for a cancelled result, and here the entry carries the cancelled suffix built into
    // `demo` below.
    ASSERT_FALSE(results->AddResultOf(person, region->examId, 100).humanTestId.IsEmpty());
    Remember(person.participantId);
    CString demo;
    // %02ld pads the subject code to two digits, as in the other entries. `demo` is the only
    // expected entry built from fixture values.
    demo.Format("%02ld - Русский язык (%s) (отменен)", region->subjectCode,
                region->examDate.GetString());
    // clang-format off
    const struct { long windowType; std::vector<CString> listed; } cases[] = {
        {1, {demo, "20 - Русский язык (письменный) (2026.06.03) ",
             "25 - Информатика (КЕГЭ) (2026.06.19) "}},
        {2, {demo, "20 - Итоговое собеседование (2026.02.11) ",
             "20 - Русский язык (письменный) (2026.06.03) "}},
        {3, {"20 - Итоговое собеседование (2026.02.11) ", "20 - Сочинение (2026.12.03) ",
             "21 - Изложение (2026.12.03) "}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windowType);
        TestCreateDlg dialog;
        Host(dialog, c.windowType);
        dialog.InitDialog();
        // Type 1 keeps the fixture exam, the written and the computer results. Type 2 keeps the
        // fixture exam, the interview and the written result. Type 3 keeps the interview, the
        // composition and the exposition.
        EXPECT_EQ(Entries(dialog.GetDlgItem(Dlg::IdResult)), c.listed);
    }
}

TEST_F(AppealCreateDlg, OkChecksInOrder) {
    // Each participant trips exactly one OK check. The cases run in table order, and each expects
    // that single box and no other.
    const auto unchecked = results->AddResult(WrittenExamID, "Ааронов", "Иван", "", 3);
    const auto cancelled = results->AddResult(WrittenExamID, "Бобров", "Иван", "", 100);
    const auto appealed = results->AddResult(WrittenExamID, "Волков");
    // Condition 10 is the code InitDialog gives a new appeal, and here it counts as not finished,
    // so OK refuses this result.
    ASSERT_FALSE(results->AddAppeal(appealed, AppealUtils::AppealOnResult, 10).IsEmpty());
    const auto recheck = results->AddResult(WrittenExamID, "Громов");
    const auto good = results->AddResult(WrittenExamID, "Данилов");
    // clang-format off
    const struct { CString participant; long windowType; std::vector<CString> boxes; } cases[] = {
        {"", 1, {"Выберите поле <Участник>."}},
        {unchecked.participantId, 1, {"Выбранный результат не был проверен(код:3)."}},
        {cancelled.participantId, 1, {"Выбранный результат был аннулирован."}},
        {appealed.participantId, 1, {"На данный результат существует незавершенная апелляция."}},
        {recheck.participantId, 2, {"Нельзя создать перепроверку для сочинения!"}},
        {good.participantId, 1, {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.participant.GetString());
        // A fresh appeal for each case keeps one case's accepted result from showing up in the
        // next.
        Remember(c.participant);
        CAppeal fresh;
        TestCreateDlg dialog;
        Host(dialog, c.windowType);
        dialog.appeal = &fresh;
        // Loading a participant shows a notice, which runs the event loop: the lists are
        // filled before the modal run starts its steps.
        dialog.InitDialog();
        // Counted after InitDialog so that notices shown while loading the participant are not
        // taken as OK's boxes.
        const size_t before = notifier.Boxes().size();
        // The appeal type's handler leaves the refilled result list without a choice.
        if (Combo(dialog, Dlg::IdResult)->count())
            Choose(dialog, Dlg::IdResult, 0);
        const int result = QorTest::RunModal(dialog, [&] { Click(&dialog, IDOK); });
        std::vector<CString> shown;
        for (size_t i = before; i < notifier.Boxes().size(); ++i)
            shown.push_back(notifier.Boxes()[i].text);
        EXPECT_EQ(shown, c.boxes);
        // On a refusal the modal run ends with the dialog still open.
        EXPECT_EQ(result, c.boxes.empty() ? IDOK : QorTest::LeftOpen);
        if (c.boxes.empty()) {
            EXPECT_EQ(fresh.GetAppealTypeCode(), 1);
            EXPECT_EQ(fresh.GetConditionCode(), 10);
            EXPECT_EQ(fresh.GetREGIONCODE(), region->withAreas);
            EXPECT_EQ(fresh.GetHumanTestFK(), CGuid(good.humanTestId));
            ASSERT_TRUE(fresh.GetParticipant());
            EXPECT_EQ(fresh.GetParticipant()->GetSurname(), "Данилов");
            // The fixture's human test was left in place by Host, so the dialog copies the chosen
            // result's identifier into it on success.
            EXPECT_EQ(test.GetHumanTestID(), CGuid(good.humanTestId));
        }
    }
}

TEST_F(AppealCreateDlg, SearchByLowerCaseIdentifierTakesTheParticipant) {
    const auto person = results->AddResult(WrittenExamID, "Зайцев");
    TestCreateDlg dialog;
    Host(dialog);
    // The identifier is lower-cased to show that the search by identifier ignores case.
    CString lower = person.participantId;
    lower.MakeLower();
    dialog.InitDialog();
    const int result = QorTest::RunModal(dialog, [&] {
        // This is set up before the search click, because that click blocks inside the find
        // dialog's modal loop, where this timer then drives it.
        DriveModal<CParticipantFindDlg>({[&](QWidget* find) {
            static_cast<QLineEdit*>(
                QorControl::GetDlgItem(find, CParticipantFindDlg::IdParticipantId))
                ->setText(QorControl::ToQt(lower));
            Click(find, IDOK);
        }});
        Click(&dialog, Dlg::IdSearch);
        // The expectations in this block run only after the search click has returned, once the
        // find dialog has closed.
        EXPECT_EQ(dialog.searchedById, 1);
        EXPECT_EQ(QorControl::FromQt(Combo(dialog, Dlg::IdParticipant)->currentText()).Left(6),
                  "Зайцев");
        EXPECT_EQ(Entries(dialog.GetDlgItem(Dlg::IdResult)).size(), 1u);
        Click(&dialog, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(appeal.GetHumanTestFK(), CGuid(person.humanTestId));
}

TEST_F(AppealCreateDlg, SearchWithNobodyFoundListsTheParameters) {
    TestCreateDlg dialog;
    Host(dialog);
    // With two regions, none is chosen at once, so the search form insists on some field.
    dialog.SetRegionCount(2);
    dialog.InitDialog();
    QorTest::RunModal(dialog, [&] {
        // After each refusal the find dialog is shown again. The third showing is cancelled to end
        // the search.
        DriveModal<CParticipantFindDlg>({
            // Two regions and no field: the form comes back.
            [&](QWidget* find) { Click(find, IDOK); },
            [&](QWidget* again) {
                static_cast<QLineEdit*>(
                    QorControl::GetDlgItem(again, CParticipantFindDlg::IdSurname))
                    ->setText(QorControl::ToQt("Никтоневстречал"));
                Click(again, IDOK);
            },
            [&](QWidget* third) { Click(third, IDCANCEL); },
        });
        Click(&dialog, Dlg::IdSearch);
    });
    // The first box is the refusal of an empty form. The second reports that nobody was found and
    // lists each non-empty search parameter on its own line.
    EXPECT_EQ(BoxTexts(),
              (std::vector<CString>{"Введите параметры для поиска участника!",
                                    "Не найдено ни одного участника.\nПараметы поиска:\n"
                                    "Фамилия = Никтоневстречал\n"}));
}

TEST_F(AppealCreateDlg, OkRefusesAMissingPlaceResultOrSubjectAndOpenWork) {
    const auto interviewOnly = results->AddResult(InterviewExamID, "Беседин");
    const auto exposition = results->AddResult(WrittenExamID, "Излагаев");
    // A second result for the same participant, so the exposition row needs the list text "21 -"
    // to pick it.
    ASSERT_FALSE(results->AddTest(exposition, {5, 21, "2026.06.05", 0}).humanTestId.IsEmpty());
    const auto unbound = results->AddResult(WrittenExamID, "Безпредметов");
    // A result on subject code 77, which the scheme does not bind. Choosing it draws the
    // uninitialised-subject refusal.
    ASSERT_FALSE(results->AddTest(unbound, {4, 77, "2026.06.07", 0}, 4).humanTestId.IsEmpty());
    const auto reviewed = results->AddResult(InterviewExamID, "Пересмотрин");
    // An unfinished review on an interview result, which window type 3 lists and then refuses.
    ASSERT_FALSE(results->AddAppeal(reviewed, AppealUtils::Composition, 12).IsEmpty());
    const CString corrected = region->participants[1].id;  // the fixture's open correction
    const CString none;
    const UINT info = MB_ICONINFORMATION;
    // The list rules leave one result to choose where the participant has two; it is the one
    // whose text holds `result`.
    struct Row {
        const char* what;
        // regionCount goes to SetRegionCount. A count of 1 makes the dialog choose the only region
        // itself, so those rows store region code 0.
        long windowType, regionCount, regionCode;
        CString area, participant;
        const char* result;
        const char* box;
        UINT icon;
    };
    // clang-format off
    const Row rows[] = {
        {"no region",        1, 2, 0,                    none,               none,                     "",   "Выберите поле <Регион>.", info},
        {"no area",          1, 2, region->withoutAreas, none,               none,                     "",   "Выберите поле <Район>.", info},
        {"no school",        1, 1, 0,                    region->areas[0].id, none,                    "",   "Выберите поле <Учреждение>.", info},
        {"no result listed", 1, 1, 0,                    region->areas[1].id, interviewOnly.participantId, "", "Выберите поле <Результат>.", info},
        {"open correction",  1, 1, 0,                    region->areas[1].id, corrected,               "",   "На данного участника существует незавершенная коррекция.", UINT(MB_ICONERROR)},
        {"exposition",       2, 1, 0,                    region->areas[1].id, exposition.participantId, "21 -", "Нельзя создать перепроверку для изложения!", 0},
        {"unbound subject",  1, 1, 0,                    region->areas[1].id, unbound.participantId,   "77 -", "Предмет для выбранного результата не инициализирован!", info},
        {"open review",      3, 1, 0,                    region->areas[1].id, reviewed.participantId,  "",   "На данный результат существует незавершенный пересмотр.", info},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Every row rewrites all four stored choices, so nothing carries over from the row before.
        Profile::WriteProfileInt(Dlg::AppSection, Dlg::RegionCode, int(row.regionCode));
        Profile::WriteProfileString(Dlg::AppSection, Dlg::AreaIdentifier, row.area);
        // The school always comes from area 1. The "no school" row stores area 0, where that
        // school is not found, so no school is chosen.
        Profile::WriteProfileString(Dlg::AppSection, Dlg::SchoolIdentifier,
                                    region->areas[1].schools[0].id);
        Profile::WriteProfileString(Dlg::AppSection, Dlg::ParticipantIdentifier, row.participant);
        CAppeal fresh;
        TestCreateDlg dialog;
        Host(dialog, row.windowType);
        dialog.appeal = &fresh;
        dialog.SetRegionCount(row.regionCount);
        dialog.InitDialog();
        // An empty `result` matches the first entry, so rows without a text still choose one when
        // the list is not empty; an empty list gives -1 and nothing is chosen.
        if (const int at = Find(dialog, Dlg::IdResult, row.result); at >= 0)
            Choose(dialog, Dlg::IdResult, at);
        int result = 0;
        // Exactly one box with its icon is expected. The exposition row expects icon 0, a box with
        // no icon flag.
        EXPECT_EQ(PressOk(dialog, result),
                  (std::vector<std::pair<CString, UINT>>{{row.box, row.icon}}));
        EXPECT_EQ(result, QorTest::LeftOpen);
    }
}

TEST_F(AppealCreateDlg, ExamOnProcedureIsCountedAtOk) {
    const auto person = results->AddResult(WrittenExamID, "Процедурин");
    // A second exam dated today, while the participant's own result is months old. The exam source
    // must offer only this one.
    const long exam = results->AddRecentExam(AppealTest::AppealScheme::WrittenTestTypeCode,
                                             AppealTest::AppealScheme::CompositionSubjectCode);
    ASSERT_NE(exam, 0);
    Remember(person.participantId);
    // The cases run in this order because the appeal added in the second pass stays in the
    // database.
    for (bool open : {false, true}) {
        SCOPED_TRACE(open ? "an appeal on the exam is open" : "none open");
        if (open) {
            // A copy of the participant's result, moved onto the recent exam so the procedure
            // appeal attaches to that exam.
            AppealTest::AppealResults::Result onExam = person;
            onExam.examId = exam;
            ASSERT_FALSE(results->AddAppeal(onExam, AppealUtils::AppealOnProcedure, 10).IsEmpty());
        }
        CAppeal fresh;
        CHumanTest copy;
        TestCreateDlg dialog;
        Host(dialog);
        dialog.appeal = &fresh;
        dialog.humanTest = &copy;
        dialog.InitDialog();
        Choose(dialog, Dlg::IdAppealType, Find(dialog, Dlg::IdAppealType, "по процедуре"));
        // The source list appears only for the procedure appeal type.
        ASSERT_TRUE(Shown(dialog, Dlg::IdSource));
        EXPECT_EQ(GetWindowText(dialog.GetDlgItem(Dlg::IdResultsOnly)),
                  "Отображать только с регистрацией на экзамены");
        Choose(dialog, Dlg::IdSource, Find(dialog, Dlg::IdSource, "Экзамен"));
        // Only the exam of today: the result's own exam is months old.
        int at = -1;
        QComboBox* list = Combo(dialog, Dlg::IdResult);
        for (int i = 0; i < list->count(); ++i)
            if (const auto* test =
                    reinterpret_cast<const CHumanTest*>(list->itemData(i).value<quintptr>());
                test && test->GetExamID() == exam)
                at = i;
        ASSERT_GE(at, 0);
        Choose(dialog, Dlg::IdResult, at);
        int result = 0;
        const auto boxes = PressOk(dialog, result);
        if (open) {
            EXPECT_EQ(boxes, (std::vector<std::pair<CString, UINT>>{
                                 {"На данный экзамен существует незавершенная апелляция по "
                                  "процедуре.",
                                  UINT(MB_ICONINFORMATION)}}));
            EXPECT_EQ(result, QorTest::LeftOpen);
        } else {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(result, IDOK);
            // A procedure appeal stores type 2 and no human test key. The exam travels in the
            // human test copy instead.
            EXPECT_EQ(fresh.GetAppealTypeCode(), 2);
            EXPECT_TRUE(fresh.GetHumanTestFK().IsNull());
            EXPECT_EQ(copy.GetExamID(), exam);
            EXPECT_EQ(fresh.GetREGIONCODE(), region->withAreas);
        }
    }
}

TEST_F(AppealCreateDlg, TestTypeFilterNarrowsTheResultList) {
    const auto person = results->AddResult(WrittenExamID, "Фильтров");
    ASSERT_FALSE(results->AddResultOf(person, ComputerExamID).humanTestId.IsEmpty());
    Remember(person.participantId);
    TestCreateDlg dialog;
    Host(dialog);
    // A single dialog serves both cases, so the filter first narrows the list and then widens it
    // again on the same lists.
    dialog.InitDialog();
    const std::vector<CString> both = {"20 - Русский язык (письменный) (2026.06.03) ",
                                       "25 - Информатика (КЕГЭ) (2026.06.19) "};
    EXPECT_EQ(Entries(dialog.GetDlgItem(Dlg::IdResult)), both);
    // clang-format off
    const struct { const char* type; long stored; std::vector<CString> listed; } cases[] = {
        {"ГВЭ", 5, {both[0]}},
        {"Все виды тестирования", 0, both},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Choosing a test type both refilters the result list and stores the type's code: 5 for
        // ГВЭ and 0 for all types.
        Choose(dialog, Dlg::IdTestType, Find(dialog, Dlg::IdTestType, c.type));
        EXPECT_EQ(Entries(dialog.GetDlgItem(Dlg::IdResult)), c.listed);
        EXPECT_EQ(Profile::GetProfileInt(Dlg::AppSection, Dlg::TestTypeCode, 9), UINT(c.stored));
    }
}

TEST_F(AppealCreateDlg, SummaryByWindowType) {
    const char* const passport = "Паспортные данные:  Сводкин  Иван  Петрович  4502  111222\n";
    // clang-format off
    const struct { long windowType; long exam; const char* resultA; CString summary; } cases[] = {
        {1, LanguageExamID, "", CString(passport) + "Первичный балл:  17\nЗадания с кратким ответом:  +-+\n"
                                "Задания с развернутым ответом:  1(2)\nЗадания с устным ответом:  2(3)"},
        {2, LanguageExamID, "", CString(passport) + "Первичный балл:  17\nЗадания с кратким ответом:  +-+\n"
                                "Задания с развернутым ответом:  1(2)\nЗадания с устным ответом:  2(3)"},
        {3, InterviewExamID, "+11", CString(passport) + "Первичный балл:  17\nТребования: \nКритерии:  \nЗачет: зач."},
        {3, InterviewExamID, "-4", CString(passport) + "Первичный балл:  17\nТребования: \nКритерии:  \nЗачет: незач."},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.windowType << " " << c.resultA);
        // Each case adds its own participant. Remember selects that one, so the list holds only
        // its single result even though earlier cases left namesakes behind.
        const auto person = results->AddResult(c.exam, "Сводкин");
        // The fourth argument sets the sign that window type 3 turns into the pass or fail line:
        // "+11" gives pass and "-4" gives fail.
        ASSERT_TRUE(results->SetMarks(person, 17, 60, c.resultA, "+-+", "1(2)", "2(3)"));
        Remember(person.participantId);
        TestCreateDlg dialog;
        Host(dialog, c.windowType);
        dialog.InitDialog();
        ASSERT_EQ(Combo(dialog, Dlg::IdResult)->count(), 1);
        // The summary is filled from the chosen result, so the single entry is chosen by hand.
        Choose(dialog, Dlg::IdResult, 0);
        CString shown = GetWindowText(dialog.GetDlgItem(Dlg::IdSummary));
        shown.Replace("\r\n", "\n");  // the edit gives its lines back with CR LF
        EXPECT_EQ(shown, c.summary);
    }
}

TEST_F(AppealCreateDlg, ExamPartSwitchesToTheOralPartAndBack) {
    const auto person = results->AddResult(LanguageExamID, "Языков");
    CString oral;
    // Adds an oral part to the language result and returns that part's identifier in `oral`.
    ASSERT_TRUE(results->AddOralPart(person, &oral));
    Remember(person.participantId);
    // Every pass builds fresh objects, so both paths start from the written part.
    for (bool backToWritten : {true, false}) {
        SCOPED_TRACE(backToWritten ? "oral, then written again" : "oral");
        CAppeal fresh;
        CHumanTest copy;
        TestCreateDlg dialog;
        Host(dialog);
        dialog.appeal = &fresh;
        dialog.humanTest = &copy;
        dialog.InitDialog();
        Choose(dialog, Dlg::IdAppealType, Find(dialog, Dlg::IdAppealType, "по процедуре"));
        // The part list stays hidden until a result is chosen; even then it appears only for this
        // result, which has an oral part.
        EXPECT_FALSE(Shown(dialog, Dlg::IdExamPart));
        Choose(dialog, Dlg::IdResult, 0);
        ASSERT_TRUE(Shown(dialog, Dlg::IdExamPart));
        EXPECT_TRUE(Shown(dialog, Dlg::IdExamPartLabel));
        EXPECT_EQ(QorControl::FromQt(Combo(dialog, Dlg::IdExamPart)->currentText()),
                  "Письменная часть");
        const CString summary = GetWindowText(dialog.GetDlgItem(Dlg::IdSummary));
        EXPECT_FALSE(summary.IsEmpty());
        // Index 1 switches the human test copy and the appeal's key to the oral part, including
        // the oral subject code. Index 0 switches them back to the written result.
        Choose(dialog, Dlg::IdExamPart, 1);
        EXPECT_EQ(copy.GetHumanTestID(), CGuid(oral));
        EXPECT_EQ(copy.GetSubjectCode(), AppealTest::AppealScheme::OralLanguageSubjectCode);
        EXPECT_EQ(fresh.GetHumanTestFK(), CGuid(oral));
        if (backToWritten) {
            Choose(dialog, Dlg::IdExamPart, 0);
            EXPECT_EQ(copy.GetHumanTestID(), CGuid(person.humanTestId));
            EXPECT_EQ(copy.GetSubjectCode(), AppealTest::AppealScheme::LanguageSubjectCode);
            EXPECT_EQ(fresh.GetHumanTestFK(), CGuid(person.humanTestId));
        }
        // Switching parts leaves the summary text as it was when the written part was first
        // chosen.
        EXPECT_EQ(GetWindowText(dialog.GetDlgItem(Dlg::IdSummary)), summary);
        int result = 0;
        EXPECT_TRUE(PressOk(dialog, result).empty());
        EXPECT_EQ(result, IDOK);
        // OK keeps whichever part was chosen last.
        EXPECT_EQ(fresh.GetHumanTestFK(), CGuid(backToWritten ? person.humanTestId : oral));
        EXPECT_EQ(fresh.GetAppealTypeCode(), 2);
    }
}

TEST_F(AppealCreateDlg, SearchByFieldsTakesTheOneFoundOrTheOneChosen) {
    // One unique surname and one shared by two people. Searching for the shared one produces two
    // finds.
    for (const auto& [surname, name] :
         {std::pair{"Одиночкин", "Иван"}, std::pair{"Двойников", "Иван"},
          std::pair{"Двойников", "Павел"}})
        ASSERT_FALSE(results->AddResult(WrittenExamID, surname, name).humanTestId.IsEmpty());
    // clang-format off
    const struct { const char* surname; bool several; bool cancel; } cases[] = {
        {"Одиночкин", false, false},
        {"Двойников", true, false},
        {"Двойников", true, true},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.surname << (c.cancel ? " cancelled" : ""));
        CAppeal fresh;
        TestCreateDlg dialog;
        Host(dialog);
        dialog.appeal = &fresh;
        dialog.InitDialog();
        // One region: it is chosen at once and bounds the search.
        ASSERT_EQ(Combo(dialog, Dlg::IdRegion)->currentIndex(), 0);
        // Recorded so the cancelled case can show that the participant choice did not move.
        const int before = Combo(dialog, Dlg::IdParticipant)->currentIndex();
        CString chosenName;
        int foundShown = 0;
        QorTest::RunModal(dialog, [&] {
            // Both timers are set up before the search click and poll side by side; each acts only
            // on its own dialog type. When only one participant is found, no found-list timer
            // exists.
            DriveModal<CParticipantFindDlg>({[&](QWidget* find) {
                static_cast<QLineEdit*>(
                    QorControl::GetDlgItem(find, CParticipantFindDlg::IdSurname))
                    ->setText(QorControl::ToQt(c.surname));
                Click(find, IDOK);
            }});
            if (c.several)
                DriveModal<CParticipantFoundDlg>({[&](QWidget* found) {
                    ++foundShown;
                    auto* list = static_cast<CReportCtrl*>(
                        QorControl::GetDlgItem(found, CParticipantFoundDlg::IdList));
                    EXPECT_EQ(list->GetItemCount(), 2);
                    if (c.cancel) {
                        Click(found, IDCANCEL);
                        return;
                    }
                    // The second row is chosen. The text of its column 2 must then appear in the
                    // participant entry the dialog selects.
                    list->SetSelectionMark(1);
                    chosenName = list->GetItemText(1, 2);
                    Click(found, IDOK);
                }});
            Click(&dialog, Dlg::IdSearch);
        });
        EXPECT_EQ(foundShown, c.several ? 1 : 0);
        // A search by fields leaves searchedById at 0, unlike the search by identifier.
        EXPECT_EQ(dialog.searchedById, 0);
        QComboBox* participants = Combo(dialog, Dlg::IdParticipant);
        if (c.cancel) {
            EXPECT_EQ(participants->currentIndex(), before);
            continue;
        }
        const CString shown = QorControl::FromQt(participants->currentText());
        EXPECT_EQ(shown.Left(int(strlen(c.surname))), c.surname) << shown.GetString();
        if (c.several) {
            EXPECT_NE(shown.Find(chosenName), -1) << shown.GetString();
        }
        // Taking a participant also fills the result list with that participant's one result.
        EXPECT_EQ(Combo(dialog, Dlg::IdResult)->count(), 1);
    }
}

// The region of a participant found by fields is chosen by its code: here the register's second
// region, which neither the first position nor the code as a position would give.
TEST_F(AppealCreateDlg, SearchChoosesTheFoundParticipantsRegionByItsCode) {
    const auto place = results->AddSchoolInSecondRegion();
    ASSERT_FALSE(place.schoolId.IsEmpty());
    const auto person = results->AddResultAt(place, WrittenExamID, "Второрегионов");
    ASSERT_FALSE(person.humanTestId.IsEmpty());
    CAppeal fresh;
    TestCreateDlg dialog;
    Host(dialog);
    dialog.appeal = &fresh;
    dialog.SetRegionCount(2);
    dialog.InitDialog();
    ASSERT_EQ(Combo(dialog, Dlg::IdRegion)->count(), 2);
    // With two regions, none is chosen before the search.
    EXPECT_EQ(Combo(dialog, Dlg::IdRegion)->currentIndex(), -1);
    const int result = QorTest::RunModal(dialog, [&] {
        DriveModal<CParticipantFindDlg>({[&](QWidget* find) {
            static_cast<QLineEdit*>(QorControl::GetDlgItem(find, CParticipantFindDlg::IdSurname))
                ->setText(QorControl::ToQt("Второрегионов"));
            Click(find, IDOK);
        }});
        Click(&dialog, Dlg::IdSearch);
        // The region is chosen at index 1, with its area and school filled to match the found
        // participant.
        EXPECT_EQ(Combo(dialog, Dlg::IdRegion)->currentIndex(), 1);
        EXPECT_NE(QorControl::FromQt(Combo(dialog, Dlg::IdArea)->currentText())
                      .Find("Район второго региона"),
                  -1);
        EXPECT_NE(QorControl::FromQt(Combo(dialog, Dlg::IdSchool)->currentText())
                      .Find("Школа второго региона"),
                  -1);
        EXPECT_EQ(QorControl::FromQt(Combo(dialog, Dlg::IdParticipant)->currentText()).Left(13),
                  "Второрегионов");
        EXPECT_EQ(dialog.searchedById, 0);
        Choose(dialog, Dlg::IdResult, 0);
        Click(&dialog, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // No box was shown at any point, neither by the search nor by OK.
    EXPECT_TRUE(notifier.Boxes().empty());
    // The appeal takes the chosen region's code, which for this second register region equals
    // region->withoutAreas.
    EXPECT_EQ(fresh.GetREGIONCODE(), region->withoutAreas);
    EXPECT_EQ(fresh.GetHumanTestFK(), CGuid(person.humanTestId));
}

}  // namespace
}  // namespace AppealCreateDlgTest
