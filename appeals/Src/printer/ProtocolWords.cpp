/*
 * Builds the cell entries shared by the protocol pages, using kind 1 for text, 2 for one character
 * per box and 3 to empty a range. ForAppeal picks the form letter and role words from the appeal
 * type. AddForm, AddCommon, AddSignatureBlock and AddDecisionPage turn those words and
 * pre-formatted texts into entries appended to a page. Boxes spreads a code over adjacent boxes,
 * and TwoDigits pads or cuts a number to fit two of them. ProtocolClock holds one replaceable time
 * source for every caller.
 */
#include "ProtocolWords.h"

namespace AppendixPrinterWords {

// Types 1 and 2 share the appeal words and 3 and 4 the recheck words. Types 3 to 5 leave
// commissionAbbreviation empty and type 5 also commissionAdjective. Any other type keeps the
// default letter, and every word but procedures stays empty.
Words ForAppeal(long type, long region) {
    Words w;
    switch (type) {
        case 1:
        case 2:
            w.formLetter = 'А';
            w.procedures = "апелляций";
            w.person = "Апеллянт";
            // Region 50 names its own commission by abbreviation instead of the adjective;
            // AddSignatureBlock also switches its third line on region 50.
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

std::function<std::time_t()>& ProtocolClock() {
    // A function-local static, so all callers share one clock, and assigning through the returned
    // reference replaces it for every later call.
    static std::function<std::time_t()> clock = [] { return std::time(nullptr); };
    return clock;
}

CString TwoDigits(long code) {
    CString text;
    // %02ld pads to at least two characters and Left(2) cuts longer ones: 7 gives "07", 123 gives
    // "12", -5 gives "-5".
    text.Format("%02ld", code);
    return text.Left(2);
}

CAppealPrinter::cell_t Boxes(const CString& name, int row, int column, const CString& text,
                             int count) {
    // A negative count, or one past the text's length, means the whole text. For "1234", count 6
    // gives four characters and count 2 gives "1" and "2"; empty text gives one entry with an
    // empty value.
    const int n = count < 0 || count > text.GetLength() ? text.GetLength() : count;
    // The constructor takes the first character and each later one is appended to values, so n
    // characters make a single entry.
    CAppealPrinter::cell_t cell(2, row, column, name, n > 0 ? text.Left(1) : CString(), 0, 1);
    for (int i = 1; i < n; ++i)
        cell.values.push_back(text.Mid(i, 1));
    return cell;
}

void AddCommon(CAppealPrinter::page_t& page, long number, const Common& texts) {
    // Page numbers outside 1 to 9 add nothing. Pages 1 to 3 get only the appeal number and
    // identity; pages 4 to 9 also get the person, name, region, subject and date boxes.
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
    // Only pages 5 and 6 of an appeal (letter А) get the block; recheck, review and unknown types
    // add nothing.
    if ((number != 5 && number != 6) || words.formLetter != 'А')
        return;
    // Page 5 puts its four lines at rows 94, 95, 97 and 98, page 6 at 74, 75, 76 and 77.
    const int first = number == 5 ? 94 : 74;
    CString info1, info2, info3;
    info1.Format(
        "Заполняется в случае рассмотрения %s в присутствии %s (его законных представителей):",
        words.procedure.GetString(), words.personGenitive.GetString());
    info2.Format("%s (его законный представитель):", words.person.GetString());
    // Region 50's third line names its commission directly and drops the closing clause about the
    // changes being filled in identically.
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

void AddForm(CAppealPrinter::page_t& page, const CAppealPrinter::Print2AP& data, const Words& words,
             const Form& t) {
    using cell = CAppealPrinter::cell_t;
    // Empties a range of boxes; the steps give the range's width and height.
    auto clear = [&page](const char* name, int row, int column, int rowStep, int columnStep) {
        page.Add(cell(3, row, column, name, CString(), rowStep, columnStep));
    };
    auto text = [&page](const char* name, int row, int column, const CString& value) {
        page.Add(cell(1, row, column, name, value));
    };
    const BOOL appeal = words.formLetter == 'А';
    const BOOL recheck = words.formLetter == 'П';
    CString s;

    // A JAV exam gets only a header at row 2 with no form number. Other exams get the form name
    // built from the letter (appeal gives "Форма 2-АП") at row 1 column 26, and a header worded
    // for consideration when it is an appeal and for conducting otherwise.
    if (data.IsJavExam) {
        s.Format("Протокол рассмотрения %s по результатам ЖАВ-9", data.SubjectWord.GetString());
        text("FormName", 2, 8, s);
    } else {
        s.Format("Форма 2-%cП", words.formLetter);
        text("FormName", 1, 26, s);
        s.Format(appeal ? "Протокол рассмотрения %s по результатам %s"
                        : "Протокол проведения %s результатов %s",
                 data.SubjectWord.GetString(), data.ExamKindText.GetString());
        text("Header", 2, 8, s);
    }

    // Region, subject and year are each boxed in two places on the form, and the year a third time
    // with the date at row 27.
    page.Add(Boxes("RegionCode", 4, 11, t.region));
    page.Add(Boxes("RegionCode", 7, 2, t.region));
    text("RegionName", 7, 4, t.regionName);
    page.Add(Boxes("SubjectCode", 4, 14, t.subject));
    page.Add(Boxes("SubjectCode", 7, 12, t.subject));
    text("SubjectName", 7, 14, t.subjectName);
    s.Format("Регистрационный номер в %s", words.commissionAbbreviation.GetString());
    text("NumberPPComisia", 5, 17, s);
    page.Add(Boxes("CurrentYear", 7, 27, t.year));
    page.Add(Boxes("CurrentYear", 9, 27, t.year));
    // Station and school codes are cut to 4 and 6 boxes, so longer texts lose their tail.
    page.Add(Boxes("StationCode", 9, 2, t.stationCode, 4));
    page.Add(Boxes("AuditoriumCode", 9, 12, t.auditoriumCode));
    page.Add(Boxes("SchoolCode", 11, 2, t.schoolCode, 6));
    text("SchoolName", 11, 9, t.schoolName);
    text("Surname", 13, 6, t.surname);
    text("Name", 15, 6, t.name);
    text("SecondName", 17, 6, t.secondName);
    text("Document", 19, 13, t.document);
    page.Add(Boxes("CurrentDay", 27, 2, t.day));
    page.Add(Boxes("CurrentMonth", 27, 5, t.month));
    page.Add(Boxes("CurrentYear", 27, 8, t.year));

    // A partial oral exam has no stuff code, so its label, value boxes in columns 5 to 9 and
    // second label are emptied. Otherwise the code goes to row 33 for JAV and row 35 for the rest.
    if (data.IsOral && !data.IsOralFull) {
        clear("StuffCodeLabel", 35, 2, 0, 1);
        for (int column = 5; column <= 9; ++column)
            clear("StuffCodeValue", 35, column, 0, 1);
        clear("StuffCodeLabel2", 36, 2, 0, 1);
    } else {
        text("StuffCode", data.IsJavExam ? 33 : 35, 5, t.stuffCode);
    }
    if (data.IsTovoExam)
        text("StuffCodeDescr", 36, 2, "в т.ч. ТОВО");
    // Oral with an audio sheet writes its code, and a written non-JAV exam empties the 3-by-9
    // audio block. Oral without audio and JAV leave that block untouched.
    if (data.IsOral && t.hasAudio)
        text("StuffCodeAudio", 37, 5, t.audioSheetCode);
    else if (!data.IsOral && !data.IsJavExam)
        clear("AudioData", 37, 1, 3, 9);
    // A TOVO exam puts the answer-protocol title at row 27, empties two sheet boxes beside it and
    // empties the 11-by-21 sheet area below.
    if (data.IsTovoExam) {
        text("TovoProtocol", 27, 12, "Протокол ответов участника ТОВО");
        clear("ClearSheetAB", 27, 22, 0, 1);
        clear("ClearSheetAB", 27, 23, 0, 1);
        clear("ClearSheet", 29, 11, 11, 21);
    }

    // Non-JAV forms empty each blank tick box and then write each sheet label, some labels in two
    // or three places.
    if (!data.IsJavExam) {
        // clang-format off
        const struct { const char* name; int row, column; } boxes[] = {
            {"RegistrationBlankBox", 25, 11}, {"RegistrationBlankBox", 25, 22},
            {"RegistrationBlankBox", 25, 12}, {"RegistrationBlankBox", 25, 23},
            {"AdditionalBlank2Box", 33, 11}, {"AdditionalBlank2Box", 33, 12},
            {"AdditionalBlank2Box", 33, 22}, {"AdditionalBlank2Box", 33, 23},
            {"RegistrationBlank1", 43, 16}, {"RegistrationBlank1", 43, 17},
            {"RegistrationBlank1", 43, 19}, {"RegistrationBlank1", 43, 20},
            {"RegistrationBlank2", 43, 16}, {"RegistrationBlank5", 44, 2},
            {"RegistrationBlank6", 44, 16},
        };
        const char* shortLabel = "Бланка ответов на задания с кратким ответом";
        const char* wideLabel = "Бланка ответов на задания с развернутым ответом";
        const char* additionalLabel = "Дополнительных бланков ответов на задания с развернутым ответом";
        const struct { const char* name; int row, column; const char* value; } labels[] = {
            {"ShortAnswersLabel", 29, 12, shortLabel}, {"ShortAnswersLabel", 29, 23, shortLabel},
            {"ShortAnswersLabel", 44, 2, shortLabel},
            {"WideAnswersLabel", 31, 12, wideLabel}, {"WideAnswersLabel", 31, 23, wideLabel},
            {"WideAnswersLabel", 44, 9, "Бланков ответов на задания с развернутым ответом"},
            {"AdditionaBlanksLabel", 35, 12, additionalLabel},
            {"AdditionaBlanksLabel", 35, 23, additionalLabel},
        };
        // clang-format on
        for (const auto& b : boxes)
            clear(b.name, b.row, b.column, 0, 1);
        for (const auto& l : labels)
            text(l.name, l.row, l.column, l.value);
    }

    s.Format("Решение %s комиссии:", words.commissionAdjective.GetString());
    // Rechecks place the decision lines higher: rows 49 and 52 instead of 56 and 61.
    text("decisionCommission", recheck ? 49 : 56, 2, s);
    if (!data.IsJavExam) {
        // Kind 1 words the decision as the appeal being granted and any other kind points to the
        // Appendix; %s takes the fixed text "РУН".
        s.Format(data.Kind == 1 ? "Признать наличие необходимости пересчета результатов %s "
                                  "(апелляция удовлетворена)"
                                : "Признать наличие необходимости пересчета результатов %s в "
                                  "соответствии с Приложением",
                 "РУН");
        text("Header", recheck ? 52 : 61, 4, s);
    }
    if (!data.IsExchanged)
        clear("HasExchanged", 45, 23, 0, 1);
    if (data.IsJavExam)
        text("Mark5", 55, 25, t.mark5);

    // TOVO exams empty three larger areas instead of the single row 59 emptied otherwise.
    if (data.IsTovoExam) {
        clear("Clear", 43, 8, 4, 21);
        clear("Clear", 46, 1, 1, 10);
        clear("Clear", 61, 2, 17, 28);
    } else {
        clear("Clear", 59, 1, 1, 31);
    }

    // Types without an abbreviation (3 to 5 and unknown) leave only the leading words here and in
    // FromWhere.
    s.Format("Председатель %s", words.commissionAbbreviation.GetString());
    text("RepresentativeAK", 79, 14, s);
    s.Format("из %s в РЦОИ", words.commissionAbbreviation.GetString());
    text("FromWhere", 88, 2, s);
    text("Got", 90, 2, "Получил");
    text("Sent", 90, 16, "Направил");
}

void AddDecisionPage(CAppealPrinter::page_t& page, const Words& words, const CString& container,
                     const CString& file) {
    using cell = CAppealPrinter::cell_t;
    CString s;
    // Container and answer file share row 7. The other lines sit at fixed rows and use the
    // commission adjective, which is empty for type 5 and unknown types.
    page.Add(cell(1, 7, 4, "Container", container));
    page.Add(cell(1, 7, 21, "AnswerFile", file));
    page.Add(cell(1, 77, 1, "privateGEK", "Принято решение о передаче информации в ГЭК"));
    s.Format("Председатель %s комиссии:", words.commissionAdjective.GetString());
    page.Add(cell(1, 82, 1, "RepresentativeYes", s));
    s.Format("С решением %s комиссии ознакомлен", words.commissionAdjective.GetString());
    page.Add(cell(1, 89, 1, "YesApple", s));
}

}  // namespace AppendixPrinterWords
