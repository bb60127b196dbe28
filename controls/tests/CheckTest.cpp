/*
 * Checks that each CHECK validator, run as a dialog's only data exchange step, either lets
 * UpdateData(TRUE) succeed with no message box or makes it fail with exactly one box carrying the
 * expected text and icon. Every table case builds a fresh CheckDialog around one check, sets the
 * combo selection, and reads the boxes captured by a RecordingNotifier. The remaining tests cover
 * the control-reading GUID check, the filling direction UpdateData(FALSE), in which no check
 * reports anything, and the rule that the first failing check ends the exchange.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <functional>

#include "CDialog.h"
#include "Check.h"
#include "DialogItems.h"
#include "RecordingNotifier.h"
#include "TestApp.h"

namespace CheckTest {
namespace {

// Id of the combo box that every Combo case checks; its selection, set by each case, decides the
// result.
const UINT kComboId = 3001;
// Id of the line edit read by the control-based GUID check in GuidOfAControlPassesWhenEmpty.
const UINT kGuidId = 3002;

/// A dialog whose data exchange runs one check.
class CheckDialog : public CDialog {
public:
    // Both controls are parented to the dialog and tagged with their ids, so GetDlgItem on the
    // dialog finds them. The combo has two items, so indexes 0 and 1 are real selections and -1
    // means nothing is selected.
    explicit CheckDialog(std::function<void(CDataExchange*)> check) : m_check(std::move(check)) {
        auto* combo = new QComboBox(this);
        combo->addItems({QStringLiteral("first"), QStringLiteral("second")});
        QorControl::SetDlgCtrlID(combo, kComboId);
        QorControl::SetDlgCtrlID(new QLineEdit(this), kGuidId);
    }

protected:
    // The injected check is the whole exchange, so UpdateData's result and any box come from that
    // one check alone.
    void DoDataExchange(CDataExchange* pDX) override { m_check(pDX); }

private:
    std::function<void(CDataExchange*)> m_check;
};

using Check = std::function<void(CDataExchange*)>;

// Binds a text check to a literal and its required flag. The flag does not always allow empty
// input: an empty optional surname passes, but an empty optional birth date still fails with the
// format message.
Check Text(void (*f)(CDataExchange*, CString, int), const char* text, int required) {
    return [=](CDataExchange* pDX) { f(pDX, text, required); };
}

// Binds a combo check to kComboId, so the outcome depends only on the selection the case sets.
Check Combo(void (*f)(CDataExchange*, UINT)) {
    return [=](CDataExchange* pDX) { f(pDX, kComboId); };
}

// One table row: a null message means the exchange must succeed with no box; otherwise it must
// fail with exactly that text.
struct Case {
    const char* name;
    Check check;
    int comboIndex;       // selection of the dialog's combo box
    const char* message;  // null: the check passes
    // Compared with the box type masked by MB_ICONMASK; 0 means the box must have no icon bits, as
    // the date and GUID failures expect.
    UINT icon;
};

// The icon that the combo, name, document and empty-GUID failures expect.
const UINT kInfo = MB_ICONINFORMATION;
// A well-formed GUID that both GUID tests expect to pass.
const char kGoodGuid[] = "6F9619FF-8B86-D011-B42D-00C04FC964FF";

// clang-format off
const Case kCases[] = {
    {"region none",      Combo(CHECK::CheckRegionCombo), -1, "Выберите поле <Регион>.", kInfo},
    {"region first",     Combo(CHECK::CheckRegionCombo), 0, nullptr, 0},
    {"document type",    Combo(CHECK::CheckDocumentTypeCombo), -1, "Выберите поле <Тип документа>.", kInfo},
    {"department",       Combo(CHECK::CheckDepartmentCombo), -1, "Выберите поле <Представительство>.", kInfo},
    {"area",             Combo(CHECK::CheckAreaCombo), -1, "Выберите поле <Район>.", kInfo},
    {"school",           Combo(CHECK::CheckSchoolCombo), -1, "Выберите поле <Учреждение>.", kInfo},
    {"test type",        Combo(CHECK::CheckTestTypeCombo), -1, "Выберите поле <Вид тестирования>.", kInfo},
    {"subject",          Combo(CHECK::CheckSubjectCombo), -1, "Выберите поле <Предмет>.", kInfo},
    {"test date",        Combo(CHECK::CheckTestDateCombo), -1, "Выберите поле <Дата проведения>.", kInfo},
    {"sex",              Combo(CHECK::CheckSexCombo), -1, "Выберите поле <Пол>.", kInfo},
    {"participant",      Combo(CHECK::CheckParticipantCombo), -1, "Выберите поле <Участник>.", kInfo},
    {"human test",       Combo(CHECK::CheckHumanTestCombo), 1, nullptr, 0},
    {"human test none",  Combo(CHECK::CheckHumanTestCombo), -1, "Выберите поле <Результат>.", kInfo},

    {"double surname",   Text(CHECK::CheckSurnameEdit, "Римская-Корсакова", 1), 0, nullptr, 0},
    {"surname upper",    Text(CHECK::CheckSurnameEdit, "ЁЖИКОВ", 1), 0, nullptr, 0},
    {"latin surname",    Text(CHECK::CheckSurnameEdit, "Smith", 1), 0, "Поле <Фамилия> должно состоять из алфавита '- а-яё'.", kInfo},
    {"surname empty",    Text(CHECK::CheckSurnameEdit, "", 1), 0, "Введите поле <Фамилия>.", kInfo},
    {"surname optional", Text(CHECK::CheckSurnameEdit, "", 0), 0, nullptr, 0},
    {"name",             Text(CHECK::CheckNameEdit, "Анна Мария", 1), 0, nullptr, 0},
    {"name digits",      Text(CHECK::CheckNameEdit, "Анна2", 0), 0, "Поле <Имя> должно состоять из алфавита '- а-яё'.", kInfo},
    {"name empty",       Text(CHECK::CheckNameEdit, "", 1), 0, "Введите поле <Имя>.", kInfo},
    {"second name",      Text(CHECK::CheckSecondNameEdit, "Petrovich", 0), 0, "Поле <Отчество> должно состоять из алфавита '- а-яё'.", kInfo},
    {"second name empty", Text(CHECK::CheckSecondNameEdit, "", 1), 0, "Введите поле <Отчество>.", kInfo},
    {"series cyrillic",  Text(CHECK::CheckDocumentSeriesEdit, "45аб", 1), 0, nullptr, 0},
    {"series roman",     Text(CHECK::CheckDocumentSeriesEdit, "XIV-ая", 1), 0, nullptr, 0},
    {"series latin",     Text(CHECK::CheckDocumentSeriesEdit, "ab-12", 1), 0, nullptr, 0},
    {"series mixed",     Text(CHECK::CheckDocumentSeriesEdit, "abвг", 1), 0, "Поле <Серия документа> должно состоять из алфавита '-0-9IVXCLMа-яa-z'.", kInfo},
    {"series empty",     Text(CHECK::CheckDocumentSeriesEdit, "", 1), 0, "Введите поле <Серия документа>.", kInfo},
    {"number",           Text(CHECK::CheckDocumentNumberEdit, "12ab-ёж", 1), 0, nullptr, 0},
    {"number sign",      Text(CHECK::CheckDocumentNumberEdit, "12#", 1), 0, "Поле <Номер документа> должно состоять из алфавита: -0-9a-zа-яё", kInfo},
    {"number empty",     Text(CHECK::CheckDocumentNumberEdit, "", 1), 0, "Введите поле <Номер документа>.", kInfo},
    {"class",            [](CDataExchange* d) { CHECK::CheckClassEdit(d, "11 б"); }, 0, nullptr, 0},
    {"class latin",      [](CDataExchange* d) { CHECK::CheckClassEdit(d, "11b"); }, 0, "Поле <Класс> должно состоять из алфавита ' 0-9а-яё'.", kInfo},

    {"date 31.02",       Text(CHECK::CheckBirthDate, "31.02.2000", 1), 0, nullptr, 0},
    {"date month",       Text(CHECK::CheckBirthDate, "01.13.2000", 1), 0, "Месяц в поле <Дата рождения> должен быть в диапазоне 1-12.", 0},
    {"date form",        Text(CHECK::CheckBirthDate, "1.01.2000", 1), 0, "Поле <Дата рождения> должно состоять из цифр и иметь вид ДД.ММ.ГГГГ .", 0},
    {"date year",        Text(CHECK::CheckBirthDate, "01.01.1899", 1), 0, "Год в поле <Дата рождения> должен быть в диапазоне 1900-2100.", 0},
    {"date day",         Text(CHECK::CheckBirthDate, "00.01.2000", 1), 0, "День в поле <Дата рождения> должен быть в диапазоне 1-31.", 0},
    {"date year first",  Text(CHECK::CheckBirthDate, "00.13.2101", 1), 0, "Год в поле <Дата рождения> должен быть в диапазоне 1900-2100.", 0},
    {"date empty",       Text(CHECK::CheckBirthDate, "", 1), 0, "Введите поле <Дата рождения>.", 0},
    {"date empty opt",   Text(CHECK::CheckBirthDate, "", 0), 0, "Поле <Дата рождения> должно состоять из цифр и иметь вид ДД.ММ.ГГГГ .", 0},

    {"guid",             Text(CHECK::CheckGuidEdit, kGoodGuid, 1), 0, nullptr, 0},
    {"guid null",        Text(CHECK::CheckGuidEdit, "00000000-0000-0000-0000-000000000000", 0), 0, "Введен некорректный гуид '00000000-0000-0000-0000-000000000000'", 0},
    {"guid bad",         Text(CHECK::CheckGuidEdit, "{abc}", 0), 0, "Введен некорректный гуид '{abc}'", 0},
    {"guid empty",       Text(CHECK::CheckGuidEdit, "", 1), 0, "Введите поле <ID>.", kInfo},
    {"guid empty opt",   Text(CHECK::CheckGuidEdit, "", 0), 0, nullptr, 0},
};
// clang-format on

TEST(CheckTest, EveryCheckPassesOrFailsWithItsMessage) {
    // Runs before any widget is created in this test.
    QorTest::App();
    for (const Case& c : kCases) {
        // Puts the case name into every failure message from this iteration.
        SCOPED_TRACE(c.name);
        // A new dialog per case, so no selection or text carries over from the previous case.
        CheckDialog dialog(c.check);
        // Text cases ignore the combo, so their index 0 has no effect; -1 clears the selection to
        // make combo checks fail.
        qobject_cast<QComboBox*>(dialog.GetDlgItem(kComboId))->setCurrentIndex(c.comboIndex);
        // A new notifier per case, so Boxes() holds only what this case's exchange reported.
        Platform::RecordingNotifier notifier;
        // TRUE is the saving direction, in which the checks validate and can fail the exchange.
        const BOOL passed = dialog.UpdateData(TRUE);
        if (!c.message) {
            EXPECT_TRUE(passed);
            EXPECT_TRUE(notifier.Boxes().empty());
            continue;
        }
        EXPECT_FALSE(passed);
        // ASSERT returns from the whole test and skips the remaining cases, because Boxes()[0]
        // below needs at least one box.
        ASSERT_EQ(notifier.Boxes().size(), 1u);
        EXPECT_STREQ(notifier.Boxes()[0].text.GetString(), c.message);
        // Masking keeps only the icon bits, so the button bits of the box type do not affect the
        // comparison.
        EXPECT_EQ(notifier.Boxes()[0].type & MB_ICONMASK, c.icon);
    }
}

// The overload taking a control id reads the line edit's own text: the new, empty edit passes, a
// non-GUID fails, and a good GUID passes again.
TEST(CheckTest, GuidOfAControlPassesWhenEmpty) {
    QorTest::App();
    CheckDialog dialog([](CDataExchange* pDX) { CHECK::CheckGuidEdit(pDX, kGuidId); });
    Platform::RecordingNotifier notifier;
    EXPECT_TRUE(dialog.UpdateData(TRUE));
    QorControl::SetWindowText(dialog.GetDlgItem(kGuidId), "не гуид");
    EXPECT_FALSE(dialog.UpdateData(TRUE));
    QorControl::SetWindowText(dialog.GetDlgItem(kGuidId), kGoodGuid);
    EXPECT_TRUE(dialog.UpdateData(TRUE));
    // The notifier spans all three exchanges, so one box in total shows that only the middle
    // exchange reported, and its text quotes what was entered.
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    EXPECT_EQ(notifier.Boxes()[0].text, CString("Введен некорректный гуид 'не гуид'"));
}

// UpdateData(FALSE) is the filling direction. All four checks get input that would fail when
// saving, yet the exchange succeeds and no box appears.
TEST(CheckTest, ChecksDoNothingWhileFillingTheControls) {
    QorTest::App();
    CheckDialog dialog([](CDataExchange* pDX) {
        CHECK::CheckRegionCombo(pDX, kComboId);
        CHECK::CheckSurnameEdit(pDX, "", 1);
        CHECK::CheckBirthDate(pDX, "bad", 1);
        CHECK::CheckGuidEdit(pDX, "bad", 1);
    });
    // Clears the selection, so the region check would fail if it validated in this direction.
    qobject_cast<QComboBox*>(dialog.GetDlgItem(kComboId))->setCurrentIndex(-1);
    Platform::RecordingNotifier notifier;
    EXPECT_TRUE(dialog.UpdateData(FALSE));
    EXPECT_TRUE(notifier.Boxes().empty());
}

// The failing name check does not return normally into the lambda: reached staying 0 shows the
// increment after it never ran.
TEST(CheckTest, FirstFailingCheckEndsTheExchange) {
    QorTest::App();
    int reached = 0;
    CheckDialog dialog([&reached](CDataExchange* pDX) {
        CHECK::CheckNameEdit(pDX, "", 1);
        ++reached;
    });
    Platform::RecordingNotifier notifier;
    EXPECT_FALSE(dialog.UpdateData(TRUE));
    EXPECT_EQ(reached, 0);
}

}  // namespace
}  // namespace CheckTest
