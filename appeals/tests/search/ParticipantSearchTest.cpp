// The participant search form and the choice among the participants found, offscreen, typed key
// by key: the checks of the fields, trimming, the identifier search, the length limits, the
// form reopened, and the choice list's columns, order and choice.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QtTest/QTest>

#include "CParticipantArray.h"
#include "CParticipantFindDlg.h"
#include "CParticipantFoundDlg.h"
#include "CReportCtrl.h"
#include "CSchool.h"
#include "DialogItems.h"
#include "ModalRun.h"
#include "RecordingNotifier.h"
#include "TestApp.h"
#include "TypeText.h"

namespace ParticipantSearchTest {
namespace {

using QorControl::GetWindowText;
using QorTest::LeftOpen;
using QorTest::RunModal;

// The participant identifier that the tests type. The alphabet test shows the identifier check
// accepts it.
const char kGuid[] = "6F9619FF-8B86-D011-B42D-00CF4FC964FF";

// Members are initialised in declaration order, so the application object is fetched before the
// notifier and before any dialog that a test creates.
class ParticipantSearch : public ::testing::Test {
protected:
    /// Types `text` into the control `id` of `dialog` one key at a time.
    static void Type(CDialog& dialog, UINT id, const char* text) {
        // Focus goes to the control first, and the text is typed key by key, so length limits and
        // input filters act as they would for a user.
        QWidget* edit = dialog.GetDlgItem(id);
        edit->setFocus();
        QorTest::TypeText(edit, QorTest::ToQt(text));
    }
    // OK is clicked with the mouse, so the dialog's own OK handling and its checks run.
    static void ClickOk(CDialog& dialog) {
        QTest::mouseClick(static_cast<QWidget*>(dialog.GetDlgItem(IDOK)), Qt::LeftButton);
    }

    QApplication& app = QorTest::App();
    Platform::RecordingNotifier notifier;
};

// Each field is checked against its own alphabet when OK is clicked. Hyphens, ё and spaces pass in
// names. Digits, Roman-numeral letters and Cyrillic pass in a series. A refusal shows one box
// naming the field and keeps the form open with the text as typed.
TEST_F(ParticipantSearch, EachFieldIsCheckedAgainstItsAlphabet) {
    struct Case {
        UINT id;
        const char* typed;
        const char* refusal;  // empty: accepted
    };
    // clang-format off
    const Case cases[] = {
        {CParticipantFindDlg::IdSurname,        "Иванов-Петров", ""},
        {CParticipantFindDlg::IdSurname,        "Ёлкин",         ""},
        {CParticipantFindDlg::IdSurname,        "Ivanov",        "Поле <Фамилия> должно состоять из алфавита '- а-яё'."},
        {CParticipantFindDlg::IdSurname,        "Д'Артаньян",    "Поле <Фамилия> должно состоять из алфавита '- а-яё'."},
        {CParticipantFindDlg::IdName,           "Анна Мария",    ""},
        {CParticipantFindDlg::IdName,           "Анна\"",        "Поле <Имя> должно состоять из алфавита '- а-яё'."},
        {CParticipantFindDlg::IdSecondName,     "Ильич1",        "Поле <Отчество> должно состоять из алфавита '- а-яё'."},
        {CParticipantFindDlg::IdDocumentSeries, "4500",          ""},
        {CParticipantFindDlg::IdDocumentSeries, "IV-ЖА",         ""},
        {CParticipantFindDlg::IdDocumentSeries, "45'00",         "Поле <Серия документа> должно состоять из алфавита '-0-9IVXCLMа-яa-z'."},
        {CParticipantFindDlg::IdDocumentNumber, "123456",        ""},
        {CParticipantFindDlg::IdDocumentNumber, "12%",           "Поле <Номер документа> должно состоять из алфавита: -0-9a-zа-яё"},
        {CParticipantFindDlg::IdParticipantId,  kGuid,           ""},
        {CParticipantFindDlg::IdParticipantId,  "00000000-0000-0000-0000-000000000000",
                                                "Введен некорректный гуид '00000000-0000-0000-0000-000000000000'"},
        {CParticipantFindDlg::IdParticipantId,  "x' OR '1'='1",  "Введен некорректный гуид 'x' OR '1'='1'"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Platform::RecordingNotifier boxes;
        CParticipantFindDlg dialog;
        const auto result = RunModal(dialog, [&] {
            Type(dialog, c.id, c.typed);
            ClickOk(dialog);
        });
        if (!*c.refusal) {
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(boxes.Boxes().empty());
            continue;
        }
        EXPECT_EQ(result, LeftOpen);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, c.refusal);
        // The form stays open with what was typed.
        EXPECT_EQ(GetWindowText(dialog.GetDlgItem(c.id)), c.typed);
    }
}

// The form has template 5024 and its title. Spaces around the surname, the name and the identifier
// are trimmed on acceptance. A non-empty identifier sets the fast-search flag to 1.
TEST_F(ParticipantSearch, TextsAreTrimmedAndTheIdentifierMakesAFastSearch) {
    CParticipantFindDlg dialog;
    EXPECT_EQ(dialog.GetTemplateId(), 5024u);
    EXPECT_EQ(QorTest::ToQt("Поиск участника"), dialog.windowTitle());
    const auto result = RunModal(dialog, [&] {
        EXPECT_TRUE(dialog.GetDlgItem(CParticipantFindDlg::IdIdLabel)->isVisible());
        EXPECT_TRUE(dialog.GetDlgItem(CParticipantFindDlg::IdParticipantId)->isVisible());
        Type(dialog, CParticipantFindDlg::IdSurname, "  Иванов ");
        Type(dialog, CParticipantFindDlg::IdName, "Пётр  ");
        Type(dialog, CParticipantFindDlg::IdParticipantId,
             (CString("  ") + kGuid + " ").GetString());
        ClickOk(dialog);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.surname, "Иванов");
    EXPECT_EQ(dialog.name, "Пётр");
    EXPECT_EQ(dialog.participantId, kGuid);
    // The other fields stay as typed: the caller searches by the identifier alone.
    EXPECT_EQ(dialog.GetFastSearch(), 1);
    EXPECT_TRUE(notifier.Boxes().empty());
}

// A fast-search flag preset to 1 becomes 0 after OK with every field empty. The flag is worked out
// anew on each acceptance.
TEST_F(ParticipantSearch, AllFieldsEmptyIsAcceptedAsNoFastSearch) {
    CParticipantFindDlg dialog;
    dialog.fastSearch = 1;
    EXPECT_EQ(RunModal(dialog, [&] { ClickOk(dialog); }), IDOK);
    EXPECT_EQ(dialog.GetFastSearch(), 0);
    EXPECT_TRUE(dialog.surname.IsEmpty());
}

// Typing 51 Cyrillic letters leaves 50 in each of the five text fields. The identifier edit keeps
// all 80 characters typed, so its length is not capped at 50.
TEST_F(ParticipantSearch, AFiftyFirstCharacterIsRefusedButTheIdentifierTakesAny) {
    const QString fiftyOne = QString(51, QChar(0x0436));  // "ж"
    CParticipantFindDlg dialog;
    RunModal(dialog, [&] {
        for (UINT id : {CParticipantFindDlg::IdSurname, CParticipantFindDlg::IdName,
                        CParticipantFindDlg::IdSecondName, CParticipantFindDlg::IdDocumentSeries,
                        CParticipantFindDlg::IdDocumentNumber}) {
            QorTest::TypeText(dialog.GetDlgItem(id), fiftyOne);
            EXPECT_EQ(static_cast<QLineEdit*>(dialog.GetDlgItem(id))->text(), fiftyOne.left(50))
                << id;
        }
        QWidget* identifier = dialog.GetDlgItem(CParticipantFindDlg::IdParticipantId);
        QorTest::TypeText(identifier, QString(80, QChar('a')));
        EXPECT_EQ(static_cast<QLineEdit*>(identifier)->text().size(), 80);
    });
}

// After OK the trimmed texts stay in the dialog's members and are put back into the edits when the
// same object runs again. A field left empty stays empty. Cancelling the second run leaves the
// accepted surname unchanged.
TEST_F(ParticipantSearch, TheFormReopensWithTheTextsLastAccepted) {
    CParticipantFindDlg dialog;
    ASSERT_EQ(RunModal(dialog,
                       [&] {
                           Type(dialog, CParticipantFindDlg::IdSurname, " Сидоров  ");
                           Type(dialog, CParticipantFindDlg::IdDocumentSeries, " 4500");
                           ClickOk(dialog);
                       }),
              IDOK);
    // The caller found nobody and opens the same form again.
    RunModal(dialog, [&] {
        EXPECT_EQ(GetWindowText(dialog.GetDlgItem(CParticipantFindDlg::IdSurname)), "Сидоров");
        EXPECT_EQ(GetWindowText(dialog.GetDlgItem(CParticipantFindDlg::IdDocumentSeries)), "4500");
        EXPECT_EQ(GetWindowText(dialog.GetDlgItem(CParticipantFindDlg::IdName)), "");
        QTest::mouseClick(static_cast<QWidget*>(dialog.GetDlgItem(IDCANCEL)), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.surname, "Сидоров");
}

// Three participants in an order that is not alphabetical. The first and third point to school
// 101. The second has no school set.
class FoundParticipants : public ParticipantSearch {
protected:
    void SetUp() override {
        school.SetSchoolCode(101);
        school.SetSchoolName("Гимназия №2");
        // clang-format off
        const struct { const char* surname; const char* name; const char* second; const char* series; const char* number; } rows[] = {
            {"Яковлев", "Иван",  "Ильич",    "4500", "123456"},
            {"Абрамов", "Пётр",  "",         "IV",   "000001"},
            {"Иванова", "Мария", "Петровна", "",     "777"},
        };
        // clang-format on
        for (const auto& r : rows) {
            _smart_ptr_t<CParticipant> p(new CParticipant);
            p->SetSurname(r.surname);
            p->SetName(r.name);
            p->SetSecondName(r.second);
            p->SetDocumentSeries(r.series);
            p->SetDocumentNumber(r.number);
            participants.Add(p);
        }
        // The second participant's school is not in the register.
        participants.Get(0)->SetSchool(&school);
        participants.Get(2)->SetSchool(&school);
        // The dialog only points to the array. A dialog without it does not open, as the test near
        // the end shows.
        dialog.participants = &participants;
    }
    CReportCtrl* List() {
        return static_cast<CReportCtrl*>(dialog.GetDlgItem(CParticipantFoundDlg::IdList));
    }
    // The centre of a row's surname cell in viewport coordinates. That is where a double click on
    // the row is sent.
    QPoint RowCentre(int row) {
        return List()->visualRect(List()->model()->index(row, 1)).center();
    }

    RBD::CSchool school;
    CParticipantArray participants;
    CParticipantFoundDlg dialog;
};

// The list has template 5025 and six headed columns. Rows follow the array's order, and the school
// shows as a six-digit code and its name, or empty when none is set. Each row's item data holds
// its participant. No row is marked at first, and no participant is chosen after a run without a
// choice.
TEST_F(FoundParticipants, ColumnsAndRowsInTheArraysOrderASchoolNotFoundShownEmpty) {
    EXPECT_EQ(dialog.GetTemplateId(), 5025u);
    EXPECT_EQ(QorTest::ToQt("Выбор найденного участника"), dialog.windowTitle());
    RunModal(dialog, [&] {
        CReportCtrl* list = List();
        // clang-format off
        const char* const headings[] = {"Учреждение", "Фамилия", "Имя", "Отчество", "Серия документа", "Номер документа"};
        const char* const cells[3][6] = {
            {"000101 - Гимназия №2", "Яковлев", "Иван",  "Ильич",    "4500", "123456"},
            {"",                     "Абрамов", "Пётр",  "",         "IV",   "000001"},
            {"000101 - Гимназия №2", "Иванова", "Мария", "Петровна", "",     "777"},
        };
        // clang-format on
        // The widths given are the least; a column grows to its heading and its texts.
        const int widths[] = {80, 80, 80, 80, 40, 80};
        ASSERT_EQ(list->GetColumnCount(), 6);
        for (int column = 0; column < 6; ++column) {
            EXPECT_EQ(list->GetHeaderText(column), headings[column]) << column;
            // Each column is at least its given width and no narrower than its heading's or any of
            // its cells' size hints.
            EXPECT_GE(list->columnWidth(column), widths[column]) << column;
            EXPECT_LE(list->header()->sectionSizeHint(column), list->columnWidth(column)) << column;
            for (int row = 0; row < 3; ++row)
                EXPECT_LE(list->sizeHintForIndex(list->model()->index(row, column)).width(),
                          list->columnWidth(column))
                    << row << "," << column;
        }
        ASSERT_EQ(list->GetItemCount(), 3);
        for (int row = 0; row < 3; ++row) {
            // The item data is the participant's raw pointer, which is how a marked row maps back
            // to the participant chosen.
            EXPECT_EQ(list->GetItemData(row),
                      reinterpret_cast<DWORD_PTR>(participants.Get(unsigned(row)).get()));
            for (int column = 0; column < 6; ++column)
                EXPECT_EQ(list->GetItemText(row, column), cells[row][column])
                    << row << "," << column;
        }
        EXPECT_EQ(list->GetSelectionMark(), -1);
    });
    EXPECT_EQ(dialog.chosen, nullptr);
}

// OK with no marked row shows an information box asking for a participant and keeps the dialog
// open. After row 1 is marked, OK closes it and chooses the second participant, and no further box
// appears.
TEST_F(FoundParticipants, ChoosingWithoutAMarkedRowAsksForOne) {
    const auto result = RunModal(dialog, [&] {
        ClickOk(dialog);
        ASSERT_EQ(notifier.Boxes().size(), 1u);
        EXPECT_EQ(notifier.Boxes()[0].text, "Выберите участника.");
        // MB_ICONMASK keeps only the icon bits of the box type, so other style bits do not affect
        // the check.
        EXPECT_EQ(notifier.Boxes()[0].type & MB_ICONMASK, UINT(MB_ICONINFORMATION));
        EXPECT_TRUE(dialog.isVisible());
        List()->SetSelectionMark(1);
        ClickOk(dialog);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.chosen, participants.Get(1).get());
    EXPECT_EQ(notifier.Boxes().size(), 1u);
}

// A double click on row 2 chooses that participant and closes the dialog with IDOK, without a box.
TEST_F(FoundParticipants, ADoubleClickChoosesTheRowClicked) {
    const auto result = RunModal(dialog, [&] {
        QTest::mouseDClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, RowCentre(2));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.chosen, participants.Get(2).get());
    EXPECT_TRUE(notifier.Boxes().empty());
}

// With no participant array the dialog fails to open: DoModal returns -1 and it is never
// initialised.
TEST_F(FoundParticipants, WithoutTheParticipantsTheListIsNotCreated) {
    CParticipantFoundDlg empty;
    EXPECT_EQ(empty.DoModal(), -1);
    EXPECT_FALSE(empty.IsInitialised());
}

// A double click at a point the test expects to fall below the three rows marks nothing. The
// dialog stays open and nothing is chosen.
TEST_F(FoundParticipants, ADoubleClickWithoutAMarkedRowDoesNothing) {
    const auto result = RunModal(dialog, [&] {
        const QPoint below(5, List()->viewport()->height() - 2);
        QTest::mouseDClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, below);
    });
    EXPECT_EQ(result, LeftOpen);
    EXPECT_EQ(dialog.chosen, nullptr);
    EXPECT_TRUE(notifier.Boxes().empty());
}

}  // namespace
}  // namespace ParticipantSearchTest
