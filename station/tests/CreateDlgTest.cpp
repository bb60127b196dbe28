/*
 * Tests the dialog that builds a document name from department, test type, subject, sheet, exam
 * point, auditorium and exam date, along with the DocumentName helpers it uses. DateRefusalText
 * and IsCodeText are checked from tables without the fixture. The dialog tests use StationTest,
 * whose Start can end a test early, and a RecordingNotifier whose Boxes() the tests read for each
 * message box's caption, text and type. The dialog is driven by setting list indices, edit texts
 * and public members, then calling OnOK or OnDateChanged and reading its members back.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include "CExam.h"
#include "DocumentName.h"
#include "RecordingNotifier.h"
#include "StationFixture.h"
#include "StationText.h"

namespace CreateDlgTest {
namespace {

using StationTest::StationTest;

// clang-format off
const std::pair<std::vector<const char*>, const char*> kRefusals[] = {
    {{}, "Ни одной даты по текущему предмету не найдено. Проверьте схему тестирования. \r\n"},
    {{"2026.05.29"}, " 2026.05.29\r\n"},
    {{"2026.05.27", "2026.05.28", "2026.05.29", "2026.06.01"},
     " 2026.05.27 - 2026.05.29\r\n 2026.06.01\r\n"},
    {{"2026.05.31", "2026.06.01", "2026.06.03", "2026.06.04"},
     " 2026.05.31 - 2026.06.01\r\n 2026.06.03 - 2026.06.04\r\n"},
    {{"2025.12.31", "2026.01.01"}, " 2025.12.31 - 2026.01.01\r\n"},
};
// clang-format on

TEST(DocumentName, DateRefusalListsRunsOfDays) {
    // Only the keys matter, so each date maps to a null exam. The expected text is a fixed header
    // plus a list in which consecutive days collapse into "first - last" runs, even across a month
    // or year end. For example, 27, 28 and 29 May with 1 June give " 2026.05.27 - 2026.05.29" and
    // " 2026.06.01", because 30 and 31 May are missing. An empty map gives its own line instead.
    for (const auto& [dates, list] : kRefusals) {
        std::map<CString, SCHEME::CExam*> exams;
        for (const char* date : dates)
            exams[date] = nullptr;
        EXPECT_EQ(DocumentName::DateRefusalText(exams),
                  CString("Ошибка выбора даты.\r\nДата не найдена в Схеме Тестирования.\r\n"
                          "Доступные для выбора даты:\r\n") +
                      list);
    }
}

// Empty and all-digit texts pass, as does " 56 " with outer spaces, but an inner space as in "5 6"
// fails.
TEST(DocumentName, CodesAreDigitsOnly) {
    // "12-3" would cut the package name at its separator and read as exam point 12.
    for (const char* good : {"", "0", "0056", "123456", " 56 "})
        EXPECT_TRUE(DocumentName::IsCodeText(good)) << good;
    for (const char* bad : {"12-3", "12a", "-", "5 6"})
        EXPECT_FALSE(DocumentName::IsCodeText(bad)) << bad;
}

// GetDlgItem is cast to QComboBox, so a control of another kind gives null.
QComboBox* List(CCreateDlg& dialog, int id) {
    return qobject_cast<QComboBox*>(dialog.GetDlgItem(id));
}

// Selects the item whose text starts with `prefix` ("4 - " for "4 - ЕГЭ"); -1 for none.
void Choose(CCreateDlg& dialog, int id, const char* prefix) {
    QComboBox* list = List(dialog, id);
    // findText gives -1 when no item starts with the prefix, and setting index -1 clears the
    // list's choice.
    list->setCurrentIndex(list->findText(Station::ToQt(prefix), Qt::MatchStartsWith));
}

TEST_F(StationTest, CreateDialogBuildsTheNameFromTheChoices) {
    if (!Start())
        return;
    Platform::RecordingNotifier boxes;
    CCreateDlg dialog(schemes);
    // The department code is set before OnInitDialog so initialisation uses it.
    dialog.m_strDepartmentCode = QorTest::Demo::DepartmentCode;
    ASSERT_TRUE(dialog.OnInitDialog());
    Choose(dialog, CCreateDlg::IdTestType, "4 - ");
    Choose(dialog, CCreateDlg::IdSubject, "02");
    Choose(dialog, CCreateDlg::IdSheet, "02");
    // The name is rebuilt as the lists change, before OnOK runs.
    EXPECT_EQ(dialog.m_strDocumentName, "77010240-02");
    // OnOK pads "56" and "7" to four digits and writes the date without dots. This gives
    // "-0056-0007--20260527" after the part taken from the lists.
    qobject_cast<QLineEdit*>(dialog.GetDlgItem(CCreateDlg::IdExamPoint))->setText("56");
    qobject_cast<QLineEdit*>(dialog.GetDlgItem(CCreateDlg::IdAuditorium))->setText("7");
    dialog.m_strExamDate = "2026.05.27";
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_strDocumentName, "77010240-02-0056-0007--20260527");
    EXPECT_EQ(dialog.m_strExamPointCode, "0056");
    EXPECT_EQ(dialog.m_nTestTypeCode, QorTest::Demo::UnifiedTestTypeCode);
    EXPECT_EQ(dialog.m_nSubjectCode, QorTest::Demo::MathematicsSubjectCode);
    EXPECT_EQ(dialog.m_nSheetCode, 2);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// OnOK refuses the missing lists one at a time, in department, test type, subject, sheet order.
TEST_F(StationTest, CreateDialogRefusesMissingChoicesInOrder) {
    if (!Start())
        return;
    Platform::RecordingNotifier boxes;
    CCreateDlg dialog(schemes);
    dialog.m_strDepartmentCode = QorTest::Demo::DepartmentCode;
    ASSERT_TRUE(dialog.OnInitDialog());
    const int order[] = {CCreateDlg::IdDepartment, CCreateDlg::IdTestType, CCreateDlg::IdSubject,
                         CCreateDlg::IdSheet};
    const char* messages[] = {"Выберите поле <Представительство>.",
                              "Выберите поле <Вид тестирования>.", "Выберите поле <Предмет>.",
                              "Выберите поле <Бланк>."};
    for (int id : order)
        List(dialog, id)->setCurrentIndex(-1);
    // No test type: no subject, no sheet, and the name shows their placeholders.
    EXPECT_EQ(dialog.m_strDocumentName, "_______0-__");
    // Each OnOK must add exactly one information box naming the first empty list. The test then
    // fills that list and clears the later ones again, so the next OnOK names the next list.
    for (int i = 0; i < 4; ++i) {
        dialog.OnOK();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        ASSERT_EQ(boxes.Boxes().size(), size_t(i + 1));
        EXPECT_EQ(boxes.Boxes().back().text, messages[i]);
        // MB_ICONMASK keeps only the icon bits of the box type.
        EXPECT_EQ(boxes.Boxes().back().type & MB_ICONMASK, UINT(MB_ICONINFORMATION));
        // Choosing the refused list moves the refusal on to the next.
        if (order[i] == CCreateDlg::IdDepartment)
            List(dialog, order[i])->setCurrentIndex(0);
        else
            Choose(dialog, order[i], i == 1 ? "4 - " : "01");
        for (int later = i + 1; later < 4; ++later)
            List(dialog, order[later])->setCurrentIndex(-1);
    }
    // With every list chosen OnOK accepts. The name has no exam point, auditorium or date parts
    // because none was given.
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_strDocumentName, "77010140-01");
}

TEST_F(StationTest, CreateDialogRefusesCodesThatAreNotDigits) {
    if (!Start())
        return;
    Platform::RecordingNotifier boxes;
    CCreateDlg dialog(schemes);
    dialog.m_strDepartmentCode = QorTest::Demo::DepartmentCode;
    ASSERT_TRUE(dialog.OnInitDialog());
    auto* examPoint = qobject_cast<QLineEdit*>(dialog.GetDlgItem(CCreateDlg::IdExamPoint));
    auto* auditorium = qobject_cast<QLineEdit*>(dialog.GetDlgItem(CCreateDlg::IdAuditorium));
    // The exam point is checked before the auditorium, so the third case needs the valid "12" to
    // reach the "7-" refusal.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"12-3", "", "Поле <Код ППЭ> должно состоять из цифр или оставаться пустым"},
        {"12a", "", "Поле <Код ППЭ> должно состоять из цифр или оставаться пустым"},
        {"12", "7-", "Поле <Аудитория> должно состоять из цифр или оставаться пустым"},
    };
    for (const auto& [point, room, message] : cases) {
        examPoint->setText(Station::ToQt(point));
        auditorium->setText(Station::ToQt(room));
        dialog.OnOK();
        EXPECT_NE(dialog.result(), QDialog::Accepted) << point;
        ASSERT_FALSE(boxes.Boxes().empty());
        EXPECT_EQ(boxes.Boxes().back().text, message) << point;
    }
}

TEST_F(StationTest, CreateDialogRefusesADateNoExamHas) {
    if (!Start())
        return;
    Platform::RecordingNotifier boxes;
    CCreateDlg dialog(schemes);
    ASSERT_TRUE(dialog.OnInitDialog());
    // The date map is replaced directly, so only these two dates count as known.
    dialog.m_mapExamDates = {{"2026.05.29", nullptr}, {"2026.05.30", nullptr}};
    dialog.OnDateChanged("2026.05.29");
    EXPECT_EQ(dialog.m_strExamDate, "2026.05.29");
    EXPECT_TRUE(boxes.Boxes().empty());
    // An unknown date clears the chosen date and raises one box, whose text is the refusal built
    // from the same map.
    dialog.OnDateChanged("2026.05.31");
    EXPECT_EQ(dialog.m_strExamDate, "");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "Ошибка выбора даты");
    EXPECT_EQ(boxes.Boxes()[0].text, DocumentName::DateRefusalText(dialog.m_mapExamDates));
    // An empty date raises no further box.
    dialog.OnDateChanged("");
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

TEST_F(StationTest, CreateDialogEndsOnAnUnknownRegion) {
    if (!Start())
        return;
    // The station's department is not in the scheme and its region is unknown.
    const CString path = CString("SOFTWARE\\") + ::StationTest::RegistryKey + "\\Global Settings\\";
    // The department code "9901" is written where the dialog reads it, since this test leaves
    // m_strDepartmentCode unset. The message names 99, the code's first two digits.
    ASSERT_TRUE(
        Registry::SetValue(HKEY_LOCAL_MACHINE, path + "Код представительства", CString("9901")));
    Platform::RecordingNotifier boxes;
    CCreateDlg dialog(schemes);
    // OnInitDialog fails and the dialog ends rejected.
    EXPECT_FALSE(dialog.OnInitDialog());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Неверный код региона (99).");
}

TEST_F(StationTest, CreateDialogTakesTheExamOfAPickedDate) {
    if (!Start())
        return;
    Platform::RecordingNotifier boxes;
    CCreateDlg dialog(schemes);
    dialog.m_strDepartmentCode = QorTest::Demo::DepartmentCode;
    ASSERT_TRUE(dialog.OnInitDialog());
    Choose(dialog, CCreateDlg::IdTestType, "4 - ");
    Choose(dialog, CCreateDlg::IdSubject, "02");
    // The chosen test type and subject leave a single exam date in the map.
    EXPECT_EQ(dialog.m_mapExamDates.size(), 1u);
    auto* date = qobject_cast<QDateEdit*>(dialog.GetDlgItem(CCreateDlg::IdDate));
    // Setting the date edit triggers the date handling without a direct OnDateChanged call. 1 June
    // takes the exam, and 2 June clears the exam and date with a refusal box.
    date->setDate(QDate(2026, 6, 1));
    ASSERT_NE(dialog.m_pExam, nullptr);
    EXPECT_EQ(dialog.m_strExamDate, QorTest::Demo::MathematicsExamDate);
    EXPECT_TRUE(boxes.Boxes().empty());
    date->setDate(QDate(2026, 6, 2));
    EXPECT_EQ(dialog.m_pExam, nullptr);
    EXPECT_EQ(dialog.m_strExamDate, "");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, DocumentName::DateRefusalText(dialog.m_mapExamDates));
}

// "06 - Бланк ответов с отметка…": the lists are as wide as their longest item, on first show
// and after a choice fills them anew.
TEST_F(StationTest, CreateDialogCutTheSheetNameOnFirstShow) {
    if (!Start())
        return;
    Platform::RecordingNotifier boxes;
    CCreateDlg dialog(schemes);
    dialog.m_strDepartmentCode = QorTest::Demo::DepartmentCode;
    ASSERT_TRUE(dialog.OnInitDialog());
    // The dialog is shown so the lists have real laid-out widths.
    dialog.show();
    const auto check = [&](const char* when) {
        QCoreApplication::processEvents();
        for (int id : {CCreateDlg::IdDepartment, CCreateDlg::IdTestType, CCreateDlg::IdSubject,
                       CCreateDlg::IdSheet}) {
            // Qt's own measure of the longest item: a list of the same items sized to them.
            QComboBox* list = List(dialog, id);
            // A list sized to contents and holding the same items gives Qt's width for the longest
            // one, which the real list must reach.
            QComboBox probe;
            probe.setSizeAdjustPolicy(QComboBox::AdjustToContents);
            for (int item = 0; item < list->count(); ++item)
                probe.addItem(list->itemText(item));
            EXPECT_GE(list->width(), probe.sizeHint().width()) << when << ", list " << id;
        }
    };
    check("first show");
    QComboBox* types = List(dialog, CCreateDlg::IdTestType);
    QComboBox* subjects = List(dialog, CCreateDlg::IdSubject);
    // Every test type and subject is chosen in turn, each choice refilling the later lists, and
    // the widths are checked after each.
    for (int type = 0; type < types->count(); ++type) {
        types->setCurrentIndex(type);
        for (int subject = 0; subject < subjects->count(); ++subject) {
            subjects->setCurrentIndex(subject);
            check("another choice");
        }
    }
    dialog.reject();
}

}  // namespace
}  // namespace CreateDlgTest
