// The appeal list: its texts by window type, layout and keys offscreen; on the test server with
// a second station: the row limit, sorting, and the actions on checked rows (sheets through a
// manager double, register printing, decline, opening an appeal).
#include <gtest/gtest.h>

#include <QPushButton>

#include <algorithm>
#include <map>
#include <QtTest/QTest>

#include "AppealDialogFixture.h"
#include "AppealFixture.h"
#include "AppealsManagerDouble.h"
#include "CAppealMultiInputDlg.h"
#include "CKorvaneSettings.h"
#include "CReportCtrl.h"
#include "ModalRun.h"
#include "ObjectFactory.h"
#include "RecordingFileChooser.h"
#include "StationSessions.h"

namespace AppealMultiInputDlgTest {
namespace {

using QorControl::GetWindowText;
namespace Scheme = AppealTest::AppealScheme;

/// The list with the selection, the manager's printing and the opened dialogs scripted.
class TestListDlg : public CAppealMultiInputDlg {
public:
    using CAppealMultiInputDlg::appeals;
    using CAppealMultiInputDlg::OnDecline;
    using CAppealMultiInputDlg::OnOpen;
    using CAppealMultiInputDlg::OnPrintProtocols;
    using CAppealMultiInputDlg::OnPrintSheets;
    using CAppealMultiInputDlg::OnRegisterPrinting;
    using CAppealMultiInputDlg::OnSaveAudio;
    using CAppealMultiInputDlg::selector;

    CReportCtrl* list() const { return List(); }
    /// Select in the list with this region and row limit; region 0 cancels.
    long region = 0;
    long rowLimit = 50;
    int selects = 0;
    /// The printing state the manager double gives each appeal, by surname.
    std::map<CString, long> printStates;
    std::vector<CString> printed;
    bool printFails = false;
    std::vector<long> opened;  // 1 input, 2 view
    std::function<void()> duringPrint;
    /// Printing and saving go to the appeals manager (a double the test registers).
    bool throughManager = false;
    /// Each audio save: the folder and the surnames.
    std::vector<std::pair<CString, std::vector<CString>>> audio;
    /// Each protocol asked for: the surname and the kind; printed for real when set.
    std::vector<std::pair<CString, short>> protocols;
    bool throughPrinter = false;
    /// Each appeal declined, by surname; the decline numbered here fails after its writes.
    std::vector<CString> declined;
    size_t declineFailsAt = 0;

protected:
    INT_PTR RunSelect(CAppealSelector& chosen) override {
        ++selects;
        if (!region)
            return IDCANCEL;
        chosen.SetRegionCode(region);
        chosen.SetRowLimit(rowLimit);
        chosen.SetAppealTypeMask(AppealFrame::WindowTypeMask(windowType));
        return IDOK;
    }
    int PrintSheets(CAppealArray& sheets, std::vector<long>& states, CString* error) override {
        if (duringPrint)
            duringPrint();
        if (throughManager)
            return CAppealMultiInputDlg::PrintSheets(sheets, states, error);
        if (printFails) {
            *error = "Принтер недоступен";
            return 0;
        }
        for (unsigned long i = 0; i < sheets.Size(); ++i) {
            const CString surname = sheets.Get(i)->GetParticipant()->GetSurname();
            printed.push_back(surname);
            states[i] = printStates.count(surname) ? printStates[surname] : 3;
        }
        return 1;
    }
    int SaveAudio(CAppealArray& recorded, const CString& folder, std::vector<long>& states,
                  CString* error) override {
        std::vector<CString> surnames;
        for (unsigned long i = 0; i < recorded.Size(); ++i)
            surnames.push_back(recorded.Get(i)->GetParticipant()->GetSurname());
        audio.emplace_back(folder, surnames);
        if (throughManager)
            return CAppealMultiInputDlg::SaveAudio(recorded, folder, states, error);
        return 1;
    }
    int PrintProtocol(CAppeal& appeal, short kind, CString* error) override {
        protocols.emplace_back(appeal.GetParticipant()->GetSurname(), kind);
        return throughPrinter ? CAppealMultiInputDlg::PrintProtocol(appeal, kind, error) : 1;
    }
    int DeclineAppeal(CAppeal& appeal, CString* error) override {
        declined.push_back(appeal.GetParticipant()->GetSurname());
        const int done = CAppealMultiInputDlg::DeclineAppeal(appeal, error);
        if (declined.size() == declineFailsAt) {
            *error = "Сбой отклонения";
            return 0;
        }
        return done;
    }
    int RunInput(CAppeal&) override {
        opened.push_back(1);
        return 0;
    }
    int RunView(CAppealArray&, CAppeal&) override {
        opened.push_back(2);
        return 0;
    }
};

class AppealMultiInputDlg : public ::testing::Test {
protected:
    QApplication& app = QorTest::App();
    Platform::RecordingNotifier notifier;
};

TEST_F(AppealMultiInputDlg, TextsByWindowType) {
    struct Case {
        long windowType;
        const char *caption, *decline, *open, *sheets;
        bool protocols;
    };
    // clang-format off
    const Case cases[] = {
        {1, "Множественный ввод данных для апелляций", "Отклонение апелляций", "Просмотр апелляции", "Печать\nкомплектов", true},
        {2, "Множественный ввод данных для перепроверок", "Отклонение перепроверки", "Просмотр перепроверки", "Печать\nкомплектов", true},
        {3, "Множественный ввод данных для пересмотров", "Отклонение пересмотров", "Просмотр", "Печать работ", false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowType);
        TestListDlg dialog;
        dialog.SetWindowType(c.windowType);
        dialog.InitDialog();
        EXPECT_EQ(dialog.selects, 1);  // the selection runs at once
        EXPECT_EQ(GetWindowText(&dialog), c.caption);
        EXPECT_EQ(GetWindowText(dialog.GetDlgItem(CAppealMultiInputDlg::IdDecline)), c.decline);
        EXPECT_EQ(GetWindowText(dialog.GetDlgItem(CAppealMultiInputDlg::IdOpen)), c.open);
        EXPECT_EQ(GetWindowText(dialog.GetDlgItem(CAppealMultiInputDlg::IdPrintSheets)), c.sheets);
        EXPECT_EQ(dialog.GetDlgItem(CAppealMultiInputDlg::IdPrintProtocols)->isVisibleTo(&dialog),
                  c.protocols);
        EXPECT_EQ(dialog.list()->GetColumnCount(), 7);
        dialog.hide();
    }
}

TEST_F(AppealMultiInputDlg, CaptionsClippedAndCloseOverTheLastButtonAtTheSmallestSize) {
    for (long windowType : {1L, 3L}) {
        SCOPED_TRACE(windowType);
        TestListDlg dialog;
        dialog.SetWindowType(windowType);
        dialog.InitDialog();
        dialog.show();
        dialog.resize(dialog.minimumSize());
        QApplication::processEvents();
        const QRect close = dialog.GetDlgItem(IDCANCEL)->geometry();
        int bottom = 0;
        for (UINT id :
             {1009u, 5081u, 5082u, 5038u, 5085u, 5084u, 5052u, 1082u, 1083u, UINT(IDCANCEL)}) {
            QWidget* button = dialog.GetDlgItem(id);
            EXPECT_GE(button->width(), button->sizeHint().width()) << id;
            EXPECT_GE(button->height(), button->sizeHint().height()) << id;
            if (id != IDCANCEL)
                bottom = button->geometry().bottom();
        }
        EXPECT_LT(bottom + 8, close.top());
        EXPECT_LE(dialog.list()->geometry().right() + 8, close.left());
        dialog.hide();
    }
}

TEST_F(AppealMultiInputDlg, LayoutAtTwoSizes) {
    TestListDlg dialog;
    dialog.InitDialog();
    dialog.show();  // a shown window gets its size events
    for (QSize size : {QSize(700, 480), QSize(900, 600)}) {
        SCOPED_TRACE(size.width());
        dialog.resize(size);
        QApplication::processEvents();
        // The list ends 8 pixels left of the buttons' column (109 from the edge for a column of
        // 92 pixels); the column is as wide as its widest caption.
        const QRect list = dialog.list()->geometry();
        const int column = dialog.GetDlgItem(IDCANCEL)->width();
        EXPECT_EQ(list, QRect(QPoint(8, 8),
                              QPoint(size.width() - column - 17 - 1, size.height() - 9 - 1)));
        int y = 8;
        for (UINT id : {1009u, 5081u, 5082u, 5038u, 5085u, 5084u, 5052u, 1082u, 1083u}) {
            const QRect button = dialog.GetDlgItem(id)->geometry();
            EXPECT_EQ(button.right() + 1, size.width() - 9) << id;
            EXPECT_EQ(button.top(), y) << id;
            y += button.height() + 8;
        }
        const QRect close = dialog.GetDlgItem(IDCANCEL)->geometry();
        EXPECT_EQ(close.bottom() + 1, size.height() - 9);
        EXPECT_EQ(close.right() + 1, size.width() - 9);
    }
    dialog.hide();
}

class AppealMultiInputDlgDb : public AppealDialogTest::AppealDb {
protected:
    void SetUp() override {
        AppealDb::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QorTest::StartStation(client, 1, 0);
        QorTest::StartStation(other, 2, 0);
        settings.SetPrintAll(0);
    }
    void TearDown() override {
        if (db.IsOpen())
            for (CQORClient* c : {&client, &other})
                QorTest::EndStation(db, *c);
        AppealDb::TearDown();
    }
    void Attach(TestListDlg& dialog, bool withSettings = true) {
        dialog.SetScheme(&Scheme());
        dialog.SetRegionArray(&Register());
        dialog.SetConnectionDB(connection.get());
        dialog.SetClient(&client);
        dialog.SetSettings(withSettings ? &settings : nullptr);
        dialog.region = region->withAreas;
    }
    CString Add(const char* surname, long condition, long type = 1,
                long exam = Scheme::WrittenExamID) {
        const auto result = results->AddResult(exam, surname);
        return results->AddAppeal(result, type, condition);
    }
    long Condition(const CString& id) {
        return AppealTest::CountRows(
            db, "SELECT AppealCondition FROM dbo.ac_Appeals WHERE AppealID = ?",
            {CDatabaseParam(id)});
    }
    /// Open blocks of both stations.
    long Blocks() {
        return AppealTest::CountRows(
            db,
            "SELECT COUNT(*) FROM dbo.rt_Blocks WHERE CloseTime IS NULL AND SessionFK IN (?, ?)",
            {CDatabaseParam(client.GetSession()->GetSessionID2().AsText()),
             CDatabaseParam(other.GetSession()->GetSessionID2().AsText())});
    }
    long Declined(const CString& id) {
        return AppealTest::CountRows(
            db, "SELECT DeclinedByCommittee FROM dbo.ac_Appeals WHERE AppealID = ?",
            {CDatabaseParam(id)});
    }
    std::vector<CString> BoxTexts(size_t from = 0) {
        std::vector<CString> texts;
        for (size_t i = from; i < notifier.Boxes().size(); ++i)
            texts.push_back(notifier.Boxes()[i].text);
        return texts;
    }
    /// Checks the rows of these surnames.
    static void Check(TestListDlg& dialog, std::initializer_list<const char*> surnames) {
        CReportCtrl* list = dialog.list();
        for (int row = 0; row < list->GetItemCount(); ++row)
            for (const char* surname : surnames)
                if (list->GetItemText(row, CAppealMultiInputDlg::ColSurname) == surname)
                    list->SetCheck(row, TRUE);
    }
    CQORClient client, other;
    CKorvaneSettings settings;
};

TEST_F(AppealMultiInputDlgDb, KeysActAndF5PrintsProtocolsAlsoInWindowType3) {
    for (long windowType : {1L, 3L}) {
        SCOPED_TRACE(windowType);
        TestListDlg dialog;
        dialog.SetWindowType(windowType);
        Attach(dialog, false);
        dialog.region = 0;  // the selection is cancelled
        const size_t before = notifier.Boxes().size();
        QorTest::RunModal(dialog, [&] {
            // A notice window takes the focus away; the keys act in the active dialog.
            auto press = [&](Qt::Key key) {
                dialog.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
                QTest::keyClick(&dialog, key);
            };
            press(Qt::Key_F1);
            EXPECT_EQ(dialog.selects, 2);
            press(Qt::Key_F5);
            press(Qt::Key_F4);  // no settings: refused
            press(Qt::Key_F7);  // no row selected
        });
        std::vector<CString> texts;
        for (size_t i = before; i < notifier.Boxes().size(); ++i)
            texts.push_back(notifier.Boxes()[i].text);
        const char* open = windowType == 3 ? "Выберите пересмотр для просмотра"
                                           : "Выберите апелляцию для просмотра.";
        // F5 runs the protocols' action though window type 3 hides its button.
        EXPECT_EQ(texts,
                  (std::vector<CString>{"Ошибка настроек. Печать протоколов невозможна!",
                                        "Ошибка настроек. Печать бланков невозможна!", open}));
    }
}

TEST_F(AppealMultiInputDlgDb, RowLimitShowsAtMostTheLimitAndZeroShowsNone) {
    for (int i = 0; i < 51; ++i)
        ASSERT_FALSE(Add("Ряд", 10).IsEmpty());
    for (long limit : {50L, 0L}) {
        SCOPED_TRACE(limit);
        TestListDlg dialog;
        Attach(dialog);
        dialog.rowLimit = limit;
        dialog.InitDialog();
        EXPECT_EQ(dialog.list()->GetItemCount(), int(limit));
        if (limit) {
            EXPECT_EQ(dialog.list()->GetItemText(49, CAppealMultiInputDlg::ColNumber), "50");
        }
        dialog.hide();
    }
}

TEST_F(AppealMultiInputDlgDb, SortingWithTiesIsStableAndTheSameOnASecondClick) {
    for (const char* surname : {"Борисов", "Алексеев", "Борисов", "Алексеев", "Борисов"})
        ASSERT_FALSE(Add(surname, 10).IsEmpty());
    TestListDlg dialog;
    Attach(dialog);
    dialog.InitDialog();
    CReportCtrl* list = dialog.list();
    ASSERT_GE(list->GetItemCount(), 5);
    auto column = [&](int c) {
        std::vector<CString> texts;
        for (int row = 0; row < list->GetItemCount(); ++row)
            texts.push_back(list->GetItemText(row, c));
        return texts;
    };
    // Equal surnames keep the order the identifiers gave them.
    std::vector<std::pair<CString, CString>> rows;
    for (int row = 0; row < list->GetItemCount(); ++row)
        rows.emplace_back(list->GetItemText(row, CAppealMultiInputDlg::ColSurname),
                          list->GetItemText(row, CAppealMultiInputDlg::ColId));
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first.Compare(b.first) < 0; });
    std::vector<CString> expected;
    for (const auto& row : rows)
        expected.push_back(row.second);
    for (int click = 0; click < 2; ++click) {
        SCOPED_TRACE(click);
        list->SortItems(
            [](DWORD_PTR a, DWORD_PTR b, LPARAM c) {
                return CAppealMultiInputDlg::CompareAppealRows(
                    *reinterpret_cast<CAppeal*>(a), *reinterpret_cast<CAppeal*>(b), int(c));
            },
            CAppealMultiInputDlg::ColSurname);
        EXPECT_EQ(column(CAppealMultiInputDlg::ColId), expected);
    }
    dialog.hide();
}

TEST_F(AppealMultiInputDlgDb, PrintSheetsRefusalsAndNothingCollected) {
    ASSERT_FALSE(Add("Готов", 11).IsEmpty());
    {
        TestListDlg dialog;
        Attach(dialog, false);
        dialog.InitDialog();
        dialog.OnPrintSheets();
        ASSERT_EQ(notifier.Boxes().size(), 1u);
        EXPECT_EQ(notifier.Boxes()[0].text, "Ошибка настроек. Печать бланков невозможна!");
        EXPECT_EQ(notifier.Boxes()[0].type & MB_ICONMASK, 0u);
        dialog.hide();
    }
    TestListDlg dialog;
    Attach(dialog);
    dialog.InitDialog();
    Check(dialog, {"Готов"});
    settings.SetPrintAll(1);
    notifier.Answer(IDNO);
    dialog.OnPrintSheets();
    ASSERT_EQ(notifier.Boxes().size(), 2u);
    EXPECT_EQ(notifier.Boxes()[1].text,
              "В настройках выбрана опция 'Печатать бланки для всех апелляций'.\nПродолжить "
              "печать бланков для всех выбранных апелляций?");
    EXPECT_TRUE(dialog.printed.empty());
    settings.SetPrintAll(0);
    dialog.OnPrintSheets();
    ASSERT_EQ(notifier.Boxes().size(), 3u);
    EXPECT_EQ(notifier.Boxes()[2].text,
              "Нет апелляций, для которых еще не распечатывались бланки.");
    dialog.hide();
}

TEST_F(AppealMultiInputDlgDb, PrintSheetsMovesOnlyPrintedAppealsIn10AndSkipsHeldOnes) {
    const CString done = Add("Напечатан", 10);
    const CString unprinted = Add("Сбой", 10);
    const CString held = Add("Занят", 10);
    const CString already = Add("Раньше", 11);
    TestListDlg dialog;
    Attach(dialog);
    dialog.InitDialog();
    CAppealBlocker otherBlocker;
    long state = 0;
    CString error;
    ASSERT_EQ(otherBlocker.DoBlock(other, CGuid(held), state, &error), 1) << error.GetString();
    dialog.printStates = {{"Сбой", 2}, {"Раньше", 3}};
    dialog.duringPrint = [&] { EXPECT_EQ(Blocks(), 4); };  // three of ours, the other's
    settings.SetPrintAll(1);
    notifier.Answer(IDYES);
    Check(dialog, {"Напечатан", "Сбой", "Занят", "Раньше"});
    dialog.OnPrintSheets();
    std::vector<CString> texts;
    for (const auto& box : notifier.Boxes())
        texts.push_back(box.text);
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[1], "Апелляция блокирована другим пользователем.");
    EXPECT_EQ(texts.back(), "Печать бланков завершена.");
    EXPECT_EQ(dialog.printed.size(), 3u);
    EXPECT_EQ(Condition(done), 11);
    EXPECT_EQ(Condition(unprinted), 10);
    EXPECT_EQ(Condition(held), 10);
    EXPECT_EQ(Condition(already), 11);
    EXPECT_EQ(dialog.GetIsModified(), 1);
    EXPECT_EQ(Blocks(), 1);  // only the other station's
    EXPECT_EQ(dialog.list()->GetCheckedItems().size(), 4u);
    // A failing manager leaves no block of ours either.
    dialog.printFails = true;
    Check(dialog, {"Сбой"});
    dialog.OnPrintSheets();
    EXPECT_EQ(notifier.Boxes().back().text, "Принтер недоступен");
    EXPECT_EQ(Blocks(), 1);
    dialog.hide();
}

TEST_F(AppealMultiInputDlgDb, PrintSheetsGoesThroughTheAppealsManager) {
    const CString id = Add("Лист", 10);
    const CString failing = Add("Сбой", 10);
    AppealsManagerTest::AppealsManagerDouble manager;
    TestListDlg dialog;
    Attach(dialog);
    dialog.throughManager = true;
    dialog.InitDialog();
    Check(dialog, {"Лист"});
    dialog.OnPrintSheets();
    EXPECT_FALSE(manager.Get().openArgs.empty());
    ASSERT_EQ(manager.Get().processing.size(), 1u);
    EXPECT_TRUE(manager.Get().processing[0].withCallback);
    EXPECT_EQ(notifier.Boxes().back().text, "Печать бланков завершена.");
    EXPECT_EQ(Condition(id), 11);  // the manager printed every sheet
    EXPECT_EQ(Blocks(), 0);
    // A manager that cannot be made: its reason shown, nothing moved, no block left.
    manager.Get().managerFails = true;
    Check(dialog, {"Сбой"});
    dialog.OnPrintSheets();
    EXPECT_NE(notifier.Boxes().back().text.Find("IAppealsMngr"), -1);
    EXPECT_EQ(notifier.Boxes().back().type & MB_ICONMASK, UINT(MB_ICONERROR));
    EXPECT_EQ(Condition(failing), 10);
    EXPECT_EQ(Blocks(), 0);
    dialog.hide();
}

TEST_F(AppealMultiInputDlgDb, SaveAudioRefusalsChooserCancelAndTheFolderWithItsSlash) {
    Add("Письмо", 11);
    Add("Речь", 11, 1, Scheme::OralLanguageExamID);
    QorTest::RecordingFileChooser chooser;
    AppealsManagerTest::AppealsManagerDouble manager;
    {
        TestListDlg dialog;
        Attach(dialog, false);
        dialog.InitDialog();
        Check(dialog, {"Речь"});
        dialog.OnSaveAudio();
        EXPECT_EQ(notifier.Boxes().back().text,
                  "Ошибка настроек. Выгрузка аудиозаписей невозможна!");
        dialog.hide();
    }
    TestListDlg dialog;
    Attach(dialog);
    dialog.throughManager = true;
    dialog.InitDialog();
    Check(dialog, {"Письмо"});
    dialog.OnSaveAudio();
    EXPECT_EQ(notifier.Boxes().back().text, "Не выбраны апелляции с устным ответом!");
    EXPECT_EQ(notifier.Boxes().back().type & MB_ICONMASK, 0u);
    EXPECT_TRUE(chooser.Requests().empty());
    Check(dialog, {"Речь"});
    const size_t boxes = notifier.Boxes().size();
    chooser.Cancel();
    dialog.OnSaveAudio();
    ASSERT_EQ(chooser.Requests().size(), 1u);
    EXPECT_EQ(chooser.Requests()[0].kind, QorTest::RecordingFileChooser::Kind::Folder);
    EXPECT_EQ(chooser.Requests()[0].choice.title, "Выбор папки для сохранения аудиозаписей");
    EXPECT_TRUE(dialog.audio.empty());
    chooser.Answer(CString("/tmp/audio"));
    dialog.OnSaveAudio();
    ASSERT_EQ(dialog.audio.size(), 1u);
    EXPECT_EQ(dialog.audio[0].first, "/tmp/audio/");
    EXPECT_EQ(dialog.audio[0].second, std::vector<CString>{"Речь"});
    EXPECT_FALSE(manager.Get().openArgs.empty());
    ASSERT_EQ(manager.Get().processing.size(), 1u);
    EXPECT_FALSE(manager.Get().processing[0].withCallback);
    EXPECT_EQ(notifier.Boxes().size(), boxes);  // saved without a box
    dialog.hide();
}

TEST_F(AppealMultiInputDlgDb, RegisterPrintingMoves0And11To11AndRebuildsTheList) {
    const CString fresh = Add("Новый", 0);
    const CString printed = Add("Готов", 11);
    const CString late = Add("Поздно", 12);
    TestListDlg dialog;
    Attach(dialog);
    dialog.InitDialog();
    Check(dialog, {"Новый", "Готов", "Поздно"});
    dialog.OnRegisterPrinting();
    EXPECT_EQ(Condition(fresh), 11);
    EXPECT_EQ(Condition(printed), 11);
    EXPECT_EQ(Condition(late), 12);
    EXPECT_EQ(Blocks(), 0);
    EXPECT_EQ(dialog.GetIsModified(), 1);
    // The rebuilt list shows the stored conditions and keeps the checks.
    CReportCtrl* list = dialog.list();
    for (int row = 0; row < list->GetItemCount(); ++row)
        if (list->GetItemText(row, CAppealMultiInputDlg::ColSurname) == "Новый") {
            EXPECT_EQ(list->GetItemText(row, CAppealMultiInputDlg::ColCondition),
                      AppealUtils::GetConditionString(1, 11));
        }
    EXPECT_EQ(list->GetCheckedItems().size(), 2u);  // those the action collected
    dialog.hide();
}

TEST_F(AppealMultiInputDlgDb, DeclineAMixDeclinesOnlyPrintedOnes) {
    const CString early = Add("Рано", 10);
    const CString first = Add("Первый", 11);
    const CString second = Add("Второй", 11);
    TestListDlg dialog;
    Attach(dialog);
    dialog.InitDialog();
    Check(dialog, {"Рано", "Первый", "Второй"});
    dialog.OnDecline();
    std::vector<CString> texts;
    for (const auto& box : notifier.Boxes())
        texts.push_back(box.text);
    EXPECT_EQ(texts, (std::vector<CString>{
                         "Будут отклонены не все апелляции.\nДля отклонения апелляций должны "
                         "быть распечатаны бланки.",
                         "Отклонение апелляций завершено."}));
    EXPECT_EQ(Condition(early), 10);
    EXPECT_EQ(Condition(first), 12);
    EXPECT_EQ(Condition(second), 12);
    EXPECT_EQ(AppealTest::CountRows(
                  db,
                  "SELECT COUNT(*) FROM dbo.ac_Appeals WHERE AppealID IN (?, ?, ?)"
                  " AND DeclinedByCommittee = 1",
                  {CDatabaseParam(early), CDatabaseParam(first), CDatabaseParam(second)}),
              2);
    EXPECT_EQ(Blocks(), 0);
    EXPECT_EQ(connection->GetTransactionsCount(), 0);
    dialog.hide();
}

TEST_F(AppealMultiInputDlgDb, DeclineFailingAtTheSecondAppealRollsBackOnlyThatOneAndFreesItsBlock) {
    std::map<CString, CString> ids;
    for (const char* surname : {"Первый", "Второй", "Третий"})
        ids[surname] = Add(surname, 11);
    TestListDlg dialog;
    Attach(dialog);
    dialog.InitDialog();
    dialog.declineFailsAt = 2;
    Check(dialog, {"Первый", "Второй", "Третий"});
    dialog.OnDecline();
    // The action stops at the failing appeal; the one before stays declined.
    ASSERT_EQ(dialog.declined.size(), 2u);
    const CString done = ids[dialog.declined[0]];
    const CString failed = ids[dialog.declined[1]];
    EXPECT_EQ(Condition(done), 12);
    EXPECT_EQ(Declined(done), 1);
    EXPECT_EQ(Condition(failed), 11);
    EXPECT_EQ(Declined(failed), 0);  // its decline flag went with the rollback
    for (const auto& [surname, id] : ids)
        if (surname != dialog.declined[0] && surname != dialog.declined[1]) {
            EXPECT_EQ(Condition(id), 11);
            EXPECT_EQ(Declined(id), 0);
        }
    EXPECT_EQ(BoxTexts(), std::vector<CString>{"Сбой отклонения"});
    EXPECT_EQ(notifier.Boxes().back().type & MB_ICONMASK, UINT(MB_ICONERROR));
    EXPECT_EQ(Blocks(), 0);
    EXPECT_EQ(connection->GetTransactionsCount(), 0);
    EXPECT_EQ(dialog.GetIsModified(), 1);
    dialog.hide();
}

TEST_F(AppealMultiInputDlgDb, ProtocolsOnePerCheckedAppealOfTheKindOfItsType) {
    using Printed = std::vector<std::pair<CString, short>>;
    struct Case {
        long windowType;
        std::vector<std::pair<const char*, long>> checked;  // surname, appeal type
        Printed printed;
    };
    // An appeal in 20 is past its protocol and is not printed.
    // clang-format off
    const Case cases[] = {
        {1, {{"Результат", 1}, {"Процедура", 2}}, {{"Результат", 1}, {"Процедура", 1}}},
        {2, {{"Перепроверка", 3}, {"Предметная", 4}}, {{"Перепроверка", 2}, {"Предметная", 2}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowType);
        long condition = 10;
        for (const auto& [surname, type] : c.checked)
            ASSERT_FALSE(Add(surname, condition++, type).IsEmpty());
        ASSERT_FALSE(Add("Поздно", 20, c.checked[0].second).IsEmpty());
        TestListDlg dialog;
        dialog.SetWindowType(c.windowType);
        Attach(dialog);
        dialog.InitDialog();
        const size_t before = notifier.Boxes().size();
        Check(dialog, {c.checked[0].first, c.checked[1].first, "Поздно"});
        dialog.OnPrintProtocols();
        // Compared apart from the list's order, which the identifiers give.
        Printed printed = dialog.protocols, expected = c.printed;
        auto bySurname = [](const auto& a, const auto& b) { return a.first.Compare(b.first) < 0; };
        std::sort(printed.begin(), printed.end(), bySurname);
        std::sort(expected.begin(), expected.end(), bySurname);
        EXPECT_EQ(printed, expected);
        EXPECT_EQ(BoxTexts(before),
                  std::vector<CString>{"Протоколы успешно отправлены на печать."});
        EXPECT_EQ(notifier.Boxes().back().type & MB_ICONMASK, UINT(MB_ICONINFORMATION));
        dialog.hide();
    }
}

TEST_F(AppealMultiInputDlgDb, ProtocolsNothingCollectedAndAFailingPrinterStopsAtTheFirst) {
    Add("Первый", 11);
    Add("Второй", 11);
    Add("Поздно", 20);
    TestListDlg dialog;
    Attach(dialog);
    dialog.InitDialog();
    Check(dialog, {"Поздно"});
    dialog.OnPrintProtocols();
    EXPECT_EQ(BoxTexts(),
              std::vector<CString>{"Нет апелляций, для которых не печатались протоколы."});
    EXPECT_TRUE(dialog.protocols.empty());
    // The spreadsheet application does not start: its reason, and no second protocol.
    ObjectFactory::Registration none("Excel.Application", [] { return nullptr; });
    dialog.throughPrinter = true;
    Check(dialog, {"Первый", "Второй"});
    dialog.OnPrintProtocols();
    EXPECT_EQ(dialog.protocols.size(), 1u);
    ASSERT_EQ(notifier.Boxes().size(), 2u);
    EXPECT_EQ(notifier.Boxes()[1].text.Find("Ошибка запуска приложения Excel."), 0);
    EXPECT_EQ(notifier.Boxes()[1].type & MB_ICONMASK, UINT(MB_ICONERROR));
    dialog.hide();
}

TEST_F(AppealMultiInputDlgDb, OpeningByConditionAndARowWhoseAppealLeftTheList) {
    Add("Ввод", 10);
    Add("Просмотр", 12);
    TestListDlg dialog;
    Attach(dialog);
    dialog.InitDialog();
    CReportCtrl* list = dialog.list();
    for (const char* surname : {"Ввод", "Просмотр"})
        for (int row = 0; row < list->GetItemCount(); ++row)
            if (list->GetItemText(row, CAppealMultiInputDlg::ColSurname) == surname) {
                list->SetSelectionMark(row);
                dialog.OnOpen();
            }
    EXPECT_EQ(dialog.opened, (std::vector<long>{1, 2}));
    // A checked row whose appeal is no longer in the loaded list is skipped.
    list->SetAllChecks(TRUE);
    dialog.appeals = CAppealArray();
    dialog.OnRegisterPrinting();
    EXPECT_EQ(dialog.GetIsModified(), 0);
    dialog.hide();
}

}  // namespace
}  // namespace AppealMultiInputDlgTest
