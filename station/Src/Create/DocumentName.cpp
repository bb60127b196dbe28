/*
 * Edits the package document name by fixed positions. Each setter overwrites its own slot in the
 * eleven-character stem. AppendSuffix cuts the name back to the stem before adding the exam
 * suffix, so the suffix can be rebuilt any number of times. DateRefusalText turns the dates of an
 * exam map into the text shown when the operator picks a date that has no exam.
 */
#include "DocumentName.h"

#include <chrono>
#include <cstdlib>
#include <optional>

#include "UtilText.h"

namespace DocumentName {

namespace {

// Replaces the range (0-based) by the text cut to the range's length.
void Put(CString& name, int first, int length, const CString& text) {
    // A text shorter than the range shortens the name by the difference; for example, department
    // code "12" in slot 1-4 leaves a nine-character stem.
    name.Delete(first, length);
    name.Insert(first, text.Left(length));
}

CString Number(const char* format, long code) {
    CString text;
    // Cast to int to match the "%d" conversions the callers pass.
    text.Format(format, int(code));
    return text;
}

// Days since the epoch of a "yyyy.MM.dd" text; none when it is no calendar date.
std::optional<std::chrono::sys_days> DayOf(const CString& text) {
    // Reads positions 0-3, 5-6 and 8-9 whatever the separators are; atoi gives 0 for non-digits,
    // and a month or day of 0 fails ok().
    if (text.GetLength() < 10)
        return std::nullopt;
    const std::chrono::year_month_day day{std::chrono::year(std::atoi(text.Mid(0, 4))),
                                          std::chrono::month(unsigned(std::atoi(text.Mid(5, 2)))),
                                          std::chrono::day(unsigned(std::atoi(text.Mid(8, 2))))};
    if (!day.ok())
        return std::nullopt;
    return std::chrono::sys_days(day);
}

void AppendRun(CString& text, const CString& first, const CString& last) {
    // A run of one day is written as a single date.
    if (first == last)
        text.AppendFormat(" %s\r\n", first.GetString());
    else
        text.AppendFormat(" %s - %s\r\n", first.GetString(), last.GetString());
}

}  // namespace

void SetDepartment(CString& name, const CString& code) {
    Put(name, 0, 4, code.IsEmpty() ? CString("____") : code);
}

void SetSubject(CString& name, long code) {
    Put(name, 4, 2, code ? Number("%02d", code) : CString("__"));
}

void SetTestType(CString& name, long code) {
    // Put keeps only the first character, so test type 12 gives "1".
    Put(name, 6, 1, code ? Number("%d", code) : CString("_"));
}

void SetSheet(CString& name, long code) {
    Put(name, 9, 2, code ? Number("%02d", code) : CString("__"));
}

CString PadWithZeros(const CString& text, int width) {
    CString padded = text;
    while (padded.GetLength() < width)
        padded.Insert(0, '0');
    return padded;
}

void AppendSuffix(CString& name, CString& examPoint, const CString& auditorium,
                  const CString& examDate, long testTypeCode) {
    // Cut first, so an earlier suffix goes even when no new one follows.
    name = name.Left(StemLength);
    if (examPoint.IsEmpty() || examDate.IsEmpty())
        return;
    // For example, exam point "15" becomes "0015", or "000015" for test type 9; the caller's
    // string keeps the padded code.
    examPoint = PadWithZeros(examPoint, testTypeCode == 9 ? 6 : 4);
    CString date = examDate;
    date.Remove('.');
    // Gives "-<exam point>-<auditorium padded to 4>--<date digits>"; an empty auditorium becomes
    // "0000".
    name.AppendFormat("-%s-%s--%s", examPoint.GetString(), PadWithZeros(auditorium, 4).GetString(),
                      date.GetString());
}

bool IsCodeText(const CString& text) {
    // Any nonzero result from IsFromAlphabet counts as accepted.
    return UTIL::IsFromAlphabet("0-9", text) != 0;
}

CString DateRefusalText(const std::map<CString, SCHEME::CExam*>& examDates) {
    CString text =
        "Ошибка выбора даты.\r\nДата не найдена в Схеме Тестирования.\r\n"
        "Доступные для выбора даты:\r\n";
    if (examDates.empty())
        return text +
               "Ни одной даты по текущему предмету не найдено. Проверьте схему "
               "тестирования. \r\n";
    // String order of "yyyy.MM.dd" keys is date order. A date joins the current run only when it
    // and the previous date both parse and it falls exactly one day later; a date that does not
    // parse always starts its own run. For example, the 1st, 2nd, 3rd and 5th give one line for
    // the 1st to the 3rd and one for the 5th.
    CString first, last;
    std::optional<std::chrono::sys_days> lastDay;
    for (const auto& [date, exam] : examDates) {
        const auto day = DayOf(date);
        if (!first.IsEmpty() && lastDay && day && *day == *lastDay + std::chrono::days(1)) {
            last = date;
            lastDay = day;
            continue;
        }
        if (!first.IsEmpty())
            AppendRun(text, first, last);
        first = last = date;
        lastDay = day;
    }
    // Writes the last run; the map is non-empty here, so there is always one.
    AppendRun(text, first, last);
    return text;
}

}  // namespace DocumentName
