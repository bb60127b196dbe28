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
#include <memory>

#include "AppealDialogFixture.h"
#include "CAppealCreateDlg.h"
#include "CParticipantFindDlg.h"
#include "DemoScheme.h"
#include "EnvGuard.h"
#include "ModalRun.h"
#include "Profile.h"
#include "TempDir.h"

namespace {

using AppealDialogTest::Entries;
using AppealTest::AppealScheme::CompositionExamID;
using AppealTest::AppealScheme::ComputerExamID;
using AppealTest::AppealScheme::ExpositionExamID;
using AppealTest::AppealScheme::InterviewExamID;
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
    auto* timer = new QTimer;
    auto next = std::make_shared<size_t>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, next, steps] {
        QWidget* shown = QApplication::activeModalWidget();
        if (!dynamic_cast<T*>(shown) || !shown->isVisible())
            return;
        if (++*next == steps.size()) {
            timer->stop();
            timer->deleteLater();
        }
        steps[*next - 1](shown);
    });
    timer->start(5);
}

void Click(QWidget* dialog, UINT id) {
    QTest::mouseClick(QorControl::GetDlgItem(dialog, id), Qt::LeftButton);
}

class AppealCreateDlg : public AppealDialogTest::AppealDb {
protected:
    void SetUp() override {
        AppealDb::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        registry = std::make_unique<QorTest::RegistryDirGuard>(folder.Path().string());
    }
    void TearDown() override {
        registry.reset();
        AppealDb::TearDown();
    }

    /// A result of the same participant on another exam of the appeal scheme.
    bool AddTest(const AppealTest::AppealResults::Result& of, long examId, long condition = 6) {
        const AppealTest::AppealScheme::Exam* found = AppealTest::AppealScheme::FindExam(examId);
        // The fixture region's own exam is the demo scheme's.
        const AppealTest::AppealScheme::Exam exam =
            found ? *found
                  : AppealTest::AppealScheme::Exam{
                        examId, 0,  region->testTypeCode,         0,   region->subjectCode,
                        "",     "", region->examDate.GetString(), 101, {}};
        return DbTest::Exec(
            db,
            "INSERT INTO dbo.res_HumanTests (HumanTestID, REGION, ParticipantFK, "
            "SubjectCode, TestTypeCode, ExamDate, VariantCode, ExamID, "
            "ProcessCondition) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {CDatabaseParam(AppealTest::RegionFixture::NewId()), CDatabaseParam(region->withAreas),
             CDatabaseParam(of.participantId), CDatabaseParam(exam.subjectCode),
             CDatabaseParam(exam.testTypeCode), CDatabaseParam(exam.examDate),
             CDatabaseParam(exam.variantCode), CDatabaseParam(examId), CDatabaseParam(condition)});
    }
    /// The index of the entry of list `id` whose text holds `part`; -1 when none does.
    int Find(TestCreateDlg& dialog, UINT id, const CString& part) {
        QComboBox* list = Combo(dialog, id);
        for (int i = 0; i < list->count(); ++i)
            if (list->itemText(i).contains(QorControl::ToQt(part)))
                return i;
        return -1;
    }
    /// The profile leads the lists to the fixture school and `participant`.
    void Remember(const CString& participant) {
        Profile::WriteProfileString(Dlg::AppSection, Dlg::AreaIdentifier, region->areas[1].id);
        Profile::WriteProfileString(Dlg::AppSection, Dlg::SchoolIdentifier,
                                    region->areas[1].schools[0].id);
        Profile::WriteProfileString(Dlg::AppSection, Dlg::ParticipantIdentifier, participant);
    }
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
    void Choose(TestCreateDlg& dialog, UINT id, int index) {
        Combo(dialog, id)->setCurrentIndex(index);
        emit Combo(dialog, id)->activated(index);
    }
    std::vector<CString> BoxTexts() {
        std::vector<CString> texts;
        for (const auto& box : notifier.Boxes())
            texts.push_back(box.text);
        return texts;
    }

    QorTest::TempDir folder{"appeal-create"};
    std::unique_ptr<QorTest::RegistryDirGuard> registry;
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
        SCOPED_TRACE(c.windowType);
        TestCreateDlg dialog;
        Host(dialog, c.windowType);
        dialog.InitDialog();
        EXPECT_EQ(QorControl::FromQt(dialog.windowTitle()), c.caption);
        EXPECT_EQ(GetWindowText(dialog.GetDlgItem(Dlg::IdAppealTypeLabel)), c.label);
        EXPECT_EQ(dialog.GetDlgItem(Dlg::IdTestType)->isVisibleTo(&dialog), c.testTypes);
        EXPECT_EQ(appeal.GetConditionCode(), 10);
    }
    TestCreateDlg dialog;
    Host(dialog, 4);
    dialog.InitDialog();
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
        if (c.stored)
            Profile::WriteProfileInt(Dlg::AppSection, Dlg::TestTypeCode, atoi(c.stored));
        else
            Profile::WriteProfileString(Dlg::AppSection, Dlg::TestTypeCode, nullptr);
        TestCreateDlg dialog;
        Host(dialog);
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
    EXPECT_EQ(Profile::GetProfileInt(Dlg::AppSection, Dlg::RegionCode, -7), UINT(-7));
    Choose(dialog, Dlg::IdArea, Find(dialog, Dlg::IdArea, region->areas[1].name));
    EXPECT_EQ(Profile::GetProfileString(Dlg::AppSection, Dlg::AreaIdentifier),
              CString(region->areas[1].id).MakeUpper());
    EXPECT_EQ(Profile::GetProfileString(Dlg::AppSection, Dlg::SchoolIdentifier),
              CString(region->areas[1].schools[0].id).MakeUpper());
    const int at = Find(dialog, Dlg::IdParticipant, "Орлов");
    ASSERT_GE(at, 0);
    Choose(dialog, Dlg::IdParticipant, at);
    EXPECT_EQ(Profile::GetProfileString(Dlg::AppSection, Dlg::ParticipantIdentifier),
              CString(person.participantId).MakeUpper());
    Choose(dialog, Dlg::IdAppealType, 1);
    EXPECT_EQ(Profile::GetProfileInt(Dlg::AppSection, Dlg::AppealTypeCode, 0), 2u);
    Choose(dialog, Dlg::IdAppealType, 0);
    EXPECT_EQ(Profile::GetProfileInt(Dlg::AppSection, Dlg::AppealTypeCode, 0), 1u);
    dialog.OnOK();
    EXPECT_EQ(int(Profile::GetProfileInt(Dlg::AppSection, Dlg::RegionCode, 0)),
              int(region->withAreas));
    EXPECT_EQ(Profile::GetProfileInt(Dlg::AppSection, Dlg::TestTypeCode, 9), 0u);
}

TEST_F(AppealCreateDlg, ResultListRulesByWindowType) {
    const auto person = results->AddResult(WrittenExamID, "Лебедев");
    for (long exam : {CompositionExamID, ExpositionExamID, ComputerExamID, InterviewExamID})
        ASSERT_TRUE(AddTest(person, exam));
    ASSERT_TRUE(AddTest(person, region->examId, 100));
    Remember(person.participantId);
    CString demo;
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
        EXPECT_EQ(Entries(dialog.GetDlgItem(Dlg::IdResult)), c.listed);
    }
}

TEST_F(AppealCreateDlg, OkChecksInOrder) {
    const auto unchecked = results->AddResult(WrittenExamID, "Ааронов", "Иван", "", 3);
    const auto cancelled = results->AddResult(WrittenExamID, "Бобров", "Иван", "", 100);
    const auto appealed = results->AddResult(WrittenExamID, "Волков");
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
        Remember(c.participant);
        CAppeal fresh;
        TestCreateDlg dialog;
        Host(dialog, c.windowType);
        dialog.appeal = &fresh;
        // Loading a participant shows a notice, which runs the event loop: the lists are
        // filled before the modal run starts its steps.
        dialog.InitDialog();
        const size_t before = notifier.Boxes().size();
        // The appeal type's handler leaves the refilled result list without a choice.
        if (Combo(dialog, Dlg::IdResult)->count())
            Choose(dialog, Dlg::IdResult, 0);
        const int result = QorTest::RunModal(dialog, [&] { Click(&dialog, IDOK); });
        std::vector<CString> shown;
        for (size_t i = before; i < notifier.Boxes().size(); ++i)
            shown.push_back(notifier.Boxes()[i].text);
        EXPECT_EQ(shown, c.boxes);
        EXPECT_EQ(result, c.boxes.empty() ? IDOK : QorTest::LeftOpen);
        if (c.boxes.empty()) {
            EXPECT_EQ(fresh.GetAppealTypeCode(), 1);
            EXPECT_EQ(fresh.GetConditionCode(), 10);
            EXPECT_EQ(fresh.GetREGIONCODE(), region->withAreas);
            EXPECT_EQ(fresh.GetHumanTestFK(), CGuid(good.humanTestId));
            ASSERT_TRUE(fresh.GetParticipant());
            EXPECT_EQ(fresh.GetParticipant()->GetSurname(), "Данилов");
            EXPECT_EQ(test.GetHumanTestID(), CGuid(good.humanTestId));
        }
    }
}

TEST_F(AppealCreateDlg, SearchByLowerCaseIdentifierTakesTheParticipant) {
    const auto person = results->AddResult(WrittenExamID, "Зайцев");
    TestCreateDlg dialog;
    Host(dialog);
    CString lower = person.participantId;
    lower.MakeLower();
    dialog.InitDialog();
    const int result = QorTest::RunModal(dialog, [&] {
        DriveModal<CParticipantFindDlg>({[&](QWidget* find) {
            static_cast<QLineEdit*>(
                QorControl::GetDlgItem(find, CParticipantFindDlg::IdParticipantId))
                ->setText(QorControl::ToQt(lower));
            Click(find, IDOK);
        }});
        Click(&dialog, Dlg::IdSearch);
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
    dialog.SetRegionCount(2);
    dialog.InitDialog();
    QorTest::RunModal(dialog, [&] {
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
    EXPECT_EQ(BoxTexts(),
              (std::vector<CString>{"Введите параметры для поиска участника!",
                                    "Не найдено ни одного участника.\nПараметы поиска:\n"
                                    "Фамилия = Никтоневстречал\n"}));
}

}  // namespace
