// The correction base dialog on the fixture correction: the comparison rows, their colours, the
// document types, the thread, the page list and how the dialog ends.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QtTest/QTest>

#include "CCorrectionBaseDlg.h"
#include "CCorrectionDataPage.h"
#include "CCorrectionInputDlg.h"
#include "CCorrectionViewDlg.h"
#include "CEditEx.h"
#include "CReportCtrl.h"
#include "CorrectionFixture.h"
#include "DialogItems.h"
#include "ModalRun.h"

namespace CorrectionBaseDlgTest {
namespace {

using CorrectionTest::CorrectionFixture;

// Marks whether a row's old and new values differ; ExpectRows turns this into the dialog's colour
// constants.
enum Colour { Same, Changed };

// One expected comparison row: label, then the participant, old and new column texts.
struct Row {
    const char* label;
    CString participant, old, changed;
    Colour colour;
};

// Gives the tests an input dialog on the fixture correction, the expected rows for it, and the row
// check.
class CorrectionBase : public CorrectionFixture {
protected:
    /// An input dialog initialised on the correction, not shown.
    std::unique_ptr<CCorrectionInputDlg> Open(CConnectionDB* with) {
        // `with` may be null, so a test can check how the dialog loads without a connection.
        auto dialog = std::make_unique<CCorrectionInputDlg>();
        dialog->correction = correction.get();
        dialog->scheme = scheme.get();
        dialog->regionArray = &results->Register();
        dialog->connection = with;
        // InitDialog fills the comparison rows and the thread without showing the dialog; its
        // message boxes go to the fixture's notifier.
        dialog->InitDialog();
        return dialog;
    }

    // Builds the twelve rows from the fixture region. The region code is padded to two digits,
    // areas to three and schools to six, so area code 1 gives "001 - name". The old area comes
    // from areas[1] (code 1) and the new one from areas[0] (code 2). "Имя" against "имя" differs
    // only in case and still counts as Changed. Participant cells are empty for middle name,
    // document type, class and birth date.
    std::vector<Row> Expected() const {
        CString regionText, oldArea, newArea, oldSchool, newSchool;
        regionText.Format("%02d - %s", int(region->withAreas), region->regionName.GetString());
        oldArea.Format("%03d - %s", 1, region->areas[1].name.GetString());
        newArea.Format("%03d - %s", 2, region->areas[0].name.GetString());
        oldSchool.Format("%06d - %s", 101, region->areas[1].schools[0].name.GetString());
        newSchool.Format("%06d - Лицей №5", 201);
        // clang-format off
        return {
            {"Регион", regionText, regionText, regionText, Same},
            {"Район", oldArea, oldArea, newArea, Changed},
            {"Учреждение", oldSchool, oldSchool, newSchool, Changed},
            {"Фамилия", "Петрова", "Петрова", "Петрова-Сидорова", Changed},
            {"Имя", "Имя", "Имя", "имя", Changed},
            {"Отчество", "", "Ивановна", "Ивановна", Same},
            {"Серия", "4500", "4500", "4501", Changed},
            {"Номер", "123456", "123456", "123456", Same},
            {"Тип документа", "", "Паспорт гражданина Российской Федерации", "Свидетельство о рождении", Changed},
            {"Пол", "Мужской", "Мужской", "Женский", Changed},
            {"Класс", "", "11", "11", Same},
            {"Дата рождения", "", "2008-05-01", "2008-05-02", Changed},
        };
        // clang-format on
    }

    // The list must have exactly RowCount rows; after that only the first rows.size() rows are
    // checked. A Changed row shows CurrentChangedColor in the participant column and ChangedColor
    // in the old and new columns. A Same row uses SameColor in all three.
    static void ExpectRows(const CReportCtrl& list, const std::vector<Row>& rows) {
        ASSERT_EQ(list.GetItemCount(), CCorrectionBaseDlg::RowCount);
        for (int i = 0; i < int(rows.size()); ++i) {
            const Row& row = rows[i];
            // Each failure is tagged with its row label.
            SCOPED_TRACE(row.label);
            EXPECT_EQ(list.GetItemText(i, 0), row.label);
            EXPECT_EQ(list.GetItemText(i, 1), row.participant);
            EXPECT_EQ(list.GetItemText(i, 2), row.old);
            EXPECT_EQ(list.GetItemText(i, 3), row.changed);
            const bool changed = row.colour == Changed;
            EXPECT_EQ(list.GetItemTextColor(i, 1), changed ? CCorrectionBaseDlg::CurrentChangedColor
                                                           : CCorrectionBaseDlg::SameColor);
            for (int column : {2, 3})
                EXPECT_EQ(list.GetItemTextColor(i, column), changed
                                                                ? CCorrectionBaseDlg::ChangedColor
                                                                : CCorrectionBaseDlg::SameColor);
        }
    }
};

// The dialog must show four columns with these headers and the expected rows, with no boxes. The
// thread text must contain the first message of the fixture correction's comment.
TEST_F(CorrectionBase, RowsCompareTheParticipantWithOldAndNewData) {
    auto dialog = Open(connection.get());
    const CReportCtrl& list = *dialog->CompareList();
    ASSERT_EQ(list.GetColumnCount(), 4);
    EXPECT_EQ(list.GetHeaderText(1), "Данные участника");
    EXPECT_EQ(list.GetHeaderText(2), "Старые данные");
    EXPECT_EQ(list.GetHeaderText(3), "Новые данные");
    ExpectRows(list, Expected());
    EXPECT_TRUE(notifier.Boxes().empty());
    EXPECT_NE(QorControl::GetWindowText(dialog->ChatEdit()).Find("первое сообщение"), -1);
}

// Paging to a later correction rewrites every row, the pages and the thread: a missing
// participant and an unknown document type leave their cells empty, equal names turn grey.
TEST_F(CorrectionBase, ASecondCorrectionRewritesEveryRow) {
    // The second correction is loaded separately and then changed. Its new name equals the old
    // one, so row 4 turns Same. Document type 77 is not among the loaded types, so that cell is
    // empty. A null participant empties every participant cell, and an empty comment leaves no
    // first message in the thread.
    _smart_ptr_t<CCorrection> second(Load().release());
    ASSERT_TRUE(second);
    second->SetNewName("Имя");
    second->SetNewDocumentTypeCode(77);
    second->SetParticipant(_smart_ptr_t<CParticipant>());
    second->SetCorrectionComment("");
    CCorrectionArray list;
    list.Add(_smart_ptr_t<CCorrection>(Load().release()));
    list.Add(second);
    CCorrectionViewDlg dialog;
    dialog.corrections = &list;
    // The dialog starts on the first correction, which is a fresh unmodified load.
    dialog.current = list.Get(0).get();
    dialog.scheme = scheme.get();
    dialog.regionArray = &results->Register();
    dialog.connection = connection.get();
    dialog.InitDialog();
    ExpectRows(*dialog.CompareList(), Expected());
    // OnNext moves to the second correction and rewrites the rows, pages and thread.
    dialog.OnNext();
    std::vector<Row> rows = Expected();
    for (Row& row : rows)
        row.participant.Empty();
    // Row 4 is the first name and row 8 the document type in Expected's order.
    rows[4].changed = "Имя";
    rows[4].colour = Same;
    rows[8].changed = "";
    ExpectRows(*dialog.CompareList(), rows);
    EXPECT_EQ(QorControl::GetWindowText(dialog.ChatEdit()).Find("первое сообщение"), -1);
    EXPECT_TRUE(notifier.Boxes().empty());
}

// Without a connection one box with no icon bits is shown. Row 8, the document type, stays empty
// in all three data columns while the other rows, such as the surname at row 3, are still filled.
TEST_F(CorrectionBase, WithoutConnectionTheDocumentTypesStayEmpty) {
    auto dialog = Open(nullptr);
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    EXPECT_EQ(notifier.Boxes()[0].text,
              "Ошибка загрузки типов документов при просмотре коррекции!\n");
    EXPECT_EQ(notifier.Boxes()[0].type & MB_ICONMASK, 0u);
    for (int column = 1; column < 4; ++column)
        EXPECT_TRUE(dialog->CompareList()->GetItemText(8, column).IsEmpty());
    EXPECT_EQ(dialog->CompareList()->GetItemText(3, 3), "Петрова-Сидорова");
}

// The unclosed XML must give the tree-format message with no ID suffix. The unknown level 7 must
// give a message ending in "\nID '<correction id>'". Neither box has icon bits, and the rows are
// filled either way.
TEST_F(CorrectionBase, ThreadFailuresAreShownAndTheRowsStayFilled) {
    struct Case {
        const char* comment;
        const char* shown;  // the start of the box's text
        bool withId;
    };
    // clang-format off
    const Case cases[] = {
        {"<chat><answer><level>2</level>", "Неправильный формат xml в БД при чтении дерева!", false},
        {"<chat><answer><level>7</level><message>x</message></answer></chat>", "Неизвестный код уровня '7'", true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comment);
        // A fresh recorder in each case, so the single expected box is counted for that case
        // alone.
        Platform::RecordingNotifier boxes;
        correction->SetCorrectionComment(c.comment);
        auto dialog = Open(connection.get());
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        const CString text = boxes.Boxes()[0].text;
        EXPECT_EQ(text.Find(c.shown), 0) << text.GetString();
        EXPECT_EQ(boxes.Boxes()[0].type & MB_ICONMASK, 0u);
        const CString id = "\nID '" + correction->GetCorrectionID().AsText() + "'";
        // Compares the text's tail with the ID suffix, which should be there only for cases with
        // withId set.
        EXPECT_EQ(text.Right(id.GetLength()) == id, c.withId) << text.GetString();
        EXPECT_EQ(dialog->CompareList()->GetItemText(3, 3), "Петрова-Сидорова");
    }
}

/// A page that is created but may not be offered.
class Page : public CCorrectionDataPage {
public:
    // The base gets null arguments and flag 0; the test page only answers its name and whether it
    // is active.
    Page(const char* name, int active)
        : CCorrectionDataPage(nullptr, nullptr, nullptr, 0), m_name(name), m_active(active) {}
    int PageActive() override { return m_active; }
    CString PageName() override { return m_name; }

private:
    CString m_name;
    int m_active;
};

// Lets a test choose its pages as name and active-flag pairs.
class PagesDlg : public CCorrectionBaseDlg {
public:
    explicit PagesDlg(std::vector<std::pair<const char*, int>> pages)
        : CCorrectionBaseDlg(29007), m_pages(std::move(pages)) {}

protected:
    // The test pages are added before the base step runs; the test expects the combo to then list
    // only the active ones, in order.
    void _CreatePages() override {
        for (const auto& [name, active] : m_pages)
            AddPage(new Page(name, active));
        CCorrectionBaseDlg::_CreatePages();
    }

private:
    std::vector<std::pair<const char*, int>> m_pages;
};

// Inactive pages stay out of the combo, and the active ones are listed in insertion order. All
// created pages stay in Pages(), but only the first offered one is visible. When none is active
// the combo is empty and no page shows.
TEST(CorrectionBasePages, OnlyActivePagesAreOfferedAndShown) {
    // A plain TEST has no fixture, so the application and a box recorder are set up here.
    QorTest::App();
    Platform::RecordingNotifier notifier;
    struct Case {
        std::vector<std::pair<const char*, int>> pages;
        std::vector<const char*> offered;
    };
    // clang-format off
    const Case cases[] = {
        {{{"Первая", 0}, {"Вторая", 1}, {"Третья", 1}}, {"Вторая", "Третья"}},
        {{{"Скрытая", 0}}, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        PagesDlg dialog(c.pages);
        // The combo and visibility checks run while the modal dialog is up.
        QorTest::RunModal(dialog, [&] {
            auto* combo =
                static_cast<QComboBox*>(dialog.GetDlgItem(CCorrectionBaseDlg::IdPageCombo));
            ASSERT_EQ(combo->count(), int(c.offered.size()));
            for (int i = 0; i < combo->count(); ++i)
                EXPECT_EQ(QorControl::FromQt(combo->itemText(i)), c.offered[i]);
            ASSERT_EQ(dialog.Pages().size(), c.pages.size());
            for (size_t i = 0; i < c.pages.size(); ++i)
                // The first offered page shows; one never offered never does.
                EXPECT_EQ(dialog.Pages()[i]->isVisible(),
                          !c.offered.empty() && c.pages[i].first == CString(c.offered[0]));
        });
    }
}

// Neither Enter key, pressed on the dialog or on its page, ends the dialog, and Escape on the page
// does not either, so RunModal reports LeftOpen. The Cancel button and Escape on the dialog itself
// both end it with IDCANCEL.
TEST(CorrectionBasePages, EnterClosesNothingCloseAndEscapeCancel) {
    QorTest::App();
    Platform::RecordingNotifier notifier;
    // Both the main Return key and the keypad Enter are checked.
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        PagesDlg dialog({{"Страница", 1}});
        EXPECT_EQ(QorTest::RunModal(dialog,
                                    [&] {
                                        QTest::keyClick(&dialog, Qt::Key(key));
                                        QTest::keyClick(dialog.Pages()[0], Qt::Key(key));
                                        QTest::keyClick(dialog.Pages()[0], Qt::Key_Escape);
                                        EXPECT_TRUE(dialog.Pages()[0]->isVisible());
                                    }),
                  QorTest::LeftOpen);
    }
    PagesDlg closed({});
    EXPECT_EQ(QorTest::RunModal(
                  closed, [&] { static_cast<QPushButton*>(closed.GetDlgItem(IDCANCEL))->click(); }),
              IDCANCEL);
    PagesDlg escaped({});
    EXPECT_EQ(QorTest::RunModal(escaped, [&] { QTest::keyClick(&escaped, Qt::Key_Escape); }),
              IDCANCEL);
}

}  // namespace
}  // namespace CorrectionBaseDlgTest
