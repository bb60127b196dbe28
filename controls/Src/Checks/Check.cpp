/*
 * Validation helpers for dialog data exchange. Every check here acts only while the exchange saves
 * and validates; it shows a message box for a bad value and then calls Fail on the exchange. Combo
 * checks require a selected item. Text checks require a non-empty value when asked and a match to
 * at least one allowed alphabet. The birth date check requires DD.MM.YYYY with each part in range,
 * and the GUID checks accept empty text or text that CGuid does not report as null.
 */
#include "Check.h"

#include <QComboBox>
#include <QWidget>
#include <regex>

#include "CGuid.h"
#include "DialogItems.h"
#include "Notifier.h"
#include "UtilText.h"

namespace CHECK {

namespace {

// Shows the message with the given icon added to MB_OK, then marks the exchange as failed.
void Fail(CDataExchange* pDX, const CString& message, UINT icon) {
    AfxMessageBox(message, MB_OK | icon);
    pDX->Fail();
}

void Combo(CDataExchange* pDX, UINT id, const char* message) {
    if (!pDX->m_bSaveAndValidate)
        return;
    auto* combo = qobject_cast<QComboBox*>(QorControl::GetDlgItem(pDX->m_pDlgWnd, id));
    // A control that is missing or is not a combo fails the same way as an empty selection.
    if (!combo || combo->currentIndex() < 0)
        Fail(pDX, message, MB_ICONINFORMATION);
}

/// Empty and required fails with `empty`; otherwise the text must fit one of the alphabets.
void Alphabet(CDataExchange* pDX, const CString& text, int required, const char* empty,
              std::initializer_list<const char*> alphabets, const CString& message) {
    if (!pDX->m_bSaveAndValidate)
        return;
    if (required && text.IsEmpty())
        Fail(pDX, empty, MB_ICONINFORMATION);
    // The text passes if any one alphabet, as UTIL::IsFromAlphabet judges it, accepts the whole
    // text.
    for (const char* alphabet : alphabets) {
        if (UTIL::IsFromAlphabet(alphabet, text))
            return;
    }
    Fail(pDX, message, MB_ICONINFORMATION);
}

}  // namespace

void CheckRegionCombo(CDataExchange* pDX, UINT id) {
    Combo(pDX, id, "Выберите поле <Регион>.");
}
void CheckDocumentTypeCombo(CDataExchange* pDX, UINT id) {
    Combo(pDX, id, "Выберите поле <Тип документа>.");
}
void CheckDepartmentCombo(CDataExchange* pDX, UINT id) {
    Combo(pDX, id, "Выберите поле <Представительство>.");
}
void CheckAreaCombo(CDataExchange* pDX, UINT id) {
    Combo(pDX, id, "Выберите поле <Район>.");
}
void CheckSchoolCombo(CDataExchange* pDX, UINT id) {
    Combo(pDX, id, "Выберите поле <Учреждение>.");
}
void CheckTestTypeCombo(CDataExchange* pDX, UINT id) {
    Combo(pDX, id, "Выберите поле <Вид тестирования>.");
}
void CheckSubjectCombo(CDataExchange* pDX, UINT id) {
    Combo(pDX, id, "Выберите поле <Предмет>.");
}
void CheckTestDateCombo(CDataExchange* pDX, UINT id) {
    Combo(pDX, id, "Выберите поле <Дата проведения>.");
}
void CheckSexCombo(CDataExchange* pDX, UINT id) {
    Combo(pDX, id, "Выберите поле <Пол>.");
}
void CheckParticipantCombo(CDataExchange* pDX, UINT id) {
    Combo(pDX, id, "Выберите поле <Участник>.");
}
void CheckHumanTestCombo(CDataExchange* pDX, UINT id) {
    Combo(pDX, id, "Выберите поле <Результат>.");
}

void CheckSurnameEdit(CDataExchange* pDX, CString text, int required) {
    Alphabet(pDX, text, required, "Введите поле <Фамилия>.", {"- а-яё"},
             "Поле <Фамилия> должно состоять из алфавита '- а-яё'.");
}

void CheckNameEdit(CDataExchange* pDX, CString text, int required) {
    Alphabet(pDX, text, required, "Введите поле <Имя>.", {"- а-яё"},
             "Поле <Имя> должно состоять из алфавита '- а-яё'.");
}

void CheckSecondNameEdit(CDataExchange* pDX, CString text, int required) {
    Alphabet(pDX, text, required, "Введите поле <Отчество>.", {"- а-яё"},
             "Поле <Отчество> должно состоять из алфавита '- а-яё'.");
}

void CheckDocumentSeriesEdit(CDataExchange* pDX, CString text, int required) {
    // Each alphabet must cover the whole text on its own, so a series mixing characters found only
    // in different alphabets is refused.
    Alphabet(pDX, text, required, "Введите поле <Серия документа>.",
             {"-0-9а-я", "-IVXCMLа-я", "-0-9a-z"},
             "Поле <Серия документа> должно состоять из алфавита '-0-9IVXCLMа-яa-z'.");
}

void CheckDocumentNumberEdit(CDataExchange* pDX, CString text, int required) {
    const char alphabet[] = "-0-9a-zа-яё";
    // The alphabet is appended to the message, so the message shown names exactly what was
    // checked.
    Alphabet(pDX, text, required, "Введите поле <Номер документа>.", {alphabet},
             CString("Поле <Номер документа> должно состоять из алфавита: ") + alphabet);
}

void CheckClassEdit(CDataExchange* pDX, CString text) {
    // Never required, so the empty-field message is never used.
    Alphabet(pDX, text, 0, "", {"- 0-9а-яё"},
             "Поле <Класс> должно состоять из алфавита ' 0-9а-яё'.");
}

void CheckBirthDate(CDataExchange* pDX, CString text, int required) {
    if (!pDX->m_bSaveAndValidate)
        return;
    if (required && text.IsEmpty())
        Fail(pDX, "Введите поле <Дата рождения>.", 0);
    // Built once and reused; regex_match needs the whole text to be two digits, a dot, two digits,
    // a dot and four digits.
    static const std::regex form(R"(\d{2}[.]\d{2}[.]\d{4})");
    if (!std::regex_match(text.str(), form))
        Fail(pDX, "Поле <Дата рождения> должно состоять из цифр и иметь вид ДД.ММ.ГГГГ .", 0);
    // The day is at positions 0-1, the month at 3-4 and the year in the last four; "05.13.2200"
    // gives day 5, month 13 and year 2200, and fails on the year first.
    const int year = atoi(text.Right(4));
    const int day = atoi(text.Left(2));
    const int month = atoi(text.Mid(3, 2));
    if (year < 1900 || year > 2100)
        Fail(pDX, "Год в поле <Дата рождения> должен быть в диапазоне 1900-2100.", 0);
    // Days are checked only against 31, whatever the month.
    if (day < 1 || day > 31)
        Fail(pDX, "День в поле <Дата рождения> должен быть в диапазоне 1-31.", 0);
    if (month < 1 || month > 12)
        Fail(pDX, "Месяц в поле <Дата рождения> должен быть в диапазоне 1-12.", 0);
}

namespace {

void Guid(CDataExchange* pDX, const CString& text) {
    if (text.IsEmpty())
        return;
    // Empty text is allowed; any other text fails when CGuid reports it as null.
    if (CGuid(text).IsNull()) {
        CString message;
        message.Format("Введен некорректный гуид '%s'", text.GetString());
        Fail(pDX, message, 0);
    }
}

}  // namespace

void CheckGuidEdit(CDataExchange* pDX, UINT id) {
    if (!pDX->m_bSaveAndValidate)
        return;
    // Reads the text straight from the control rather than from an exchange variable.
    Guid(pDX, QorControl::GetWindowText(QorControl::GetDlgItem(pDX->m_pDlgWnd, id)));
}

void CheckGuidEdit(CDataExchange* pDX, CString text, int required) {
    if (!pDX->m_bSaveAndValidate)
        return;
    if (required && text.IsEmpty())
        Fail(pDX, "Введите поле <ID>.", MB_ICONINFORMATION);
    Guid(pDX, text);
}

}  // namespace CHECK
