#include "ProtocolWords.h"

namespace AppendixPrinterWords {

Words ForAppeal(long type, long region) {
    Words w;
    switch (type) {
        case 1:
        case 2:
            w.formLetter = 'А';
            w.procedures = "апелляций";
            w.person = "Апеллянт";
            w.commissionAdjective = region == 50 ? "ТКПКК" : "апелляционной";
            w.procedure = "апелляции";
            w.personGenitive = "апеллянта";
            w.commissionAbbreviation = "АК";
            break;
        case 3:
        case 4:
            w.formLetter = 'П';
            w.procedures = "перепроверок";
            w.person = "Участник экзамена";
            w.commissionAdjective = "предметной";
            w.procedure = "перепроверки";
            w.personGenitive = "Участника экзамена";
            break;
        case 5:
            w.formLetter = 'С';
            w.procedures = "пересмотров";
            w.person = "Участник экзамена";
            w.procedure = "пересмотра";
            w.personGenitive = "Участника экзамена";
            break;
        default:
            w.procedures = "неизвестно чего";
            break;
    }
    return w;
}

CString TwoDigits(long code) {
    CString text;
    text.Format("%02ld", code);
    return text.Left(2);
}

CAppealPrinter::cell_t Boxes(const CString& name, int row, int column, const CString& text,
                             int count) {
    const int n = count < 0 || count > text.GetLength() ? text.GetLength() : count;
    CAppealPrinter::cell_t cell(2, row, column, name, n > 0 ? text.Left(1) : CString(), 0, 1);
    for (int i = 1; i < n; ++i)
        cell.values.push_back(text.Mid(i, 1));
    return cell;
}

void AddCommon(CAppealPrinter::page_t& page, long number, const Common& texts) {
    if (number < 1 || number > 9)
        return;
    page.Add(CAppealPrinter::cell_t(1, 1, 1, "AppealID", texts.appealNumber));
    page.Add(CAppealPrinter::cell_t(1, 2, 1, "AppealIdentity", texts.identity));
    if (number < 4)
        return;
    page.Add(CAppealPrinter::cell_t(1, 6, 1, "ParticipantType", texts.person));
    page.Add(CAppealPrinter::cell_t(1, 6, 4, "FullNameAndDoc", texts.fullNameAndDoc));
    page.Add(Boxes("RegionCode", 3, 20, texts.region));
    page.Add(Boxes("SubjectCode", 3, 23, texts.subject));
    page.Add(Boxes("CurrentDay", 3, 2, texts.day));
    page.Add(Boxes("CurrentMonth", 3, 5, texts.month));
    page.Add(Boxes("CurrentYear", 3, 8, texts.year));
}

void AddSignatureBlock(CAppealPrinter::page_t& page, long number, const Words& words, long region) {
    if ((number != 5 && number != 6) || words.formLetter != 'А')
        return;
    const int first = number == 5 ? 94 : 74;
    CString info1, info2, info3;
    info1.Format(
        "Заполняется в случае рассмотрения %s в присутствии %s (его законных представителей):",
        words.procedure.GetString(), words.personGenitive.GetString());
    info2.Format("%s (его законный представитель):", words.person.GetString());
    if (region == 50)
        info3.Format(
            "С решением ТКПКК ознакомлен, бланк уведомления и протокол рассмотрения %s в "
            "части информации о решении %s подкомиссии по результатам рассмотрения %s.",
            words.procedure.GetString(), words.commissionAdjective.GetString(),
            words.procedure.GetString());
    else
        info3.Format(
            "С решением %s комиссии ознакомлен, бланк уведомления и протокол "
            "рассмотрения %s в части информации о решении %s комиссии по результатам "
            "рассмотрения %s и принятых изменений заполнены идентично в моем присутствии",
            words.commissionAdjective.GetString(), words.procedure.GetString(),
            words.commissionAdjective.GetString(), words.procedure.GetString());
    page.Add(CAppealPrinter::cell_t(1, first, 1, "Info1", info1));
    page.Add(CAppealPrinter::cell_t(1, first + 1, 1, "Info2", info2));
    // Page 5 leaves a row free before the third line; page 6 does not.
    page.Add(CAppealPrinter::cell_t(1, number == 5 ? 97 : 76, 1, "Info3", info3));
    page.Add(CAppealPrinter::cell_t(1, number == 5 ? 98 : 77, 17, "Info4",
                                    "_________________/_______________"));
}

}  // namespace AppendixPrinterWords
