/*
 * Builds the captions of changed tasks and picks the subject their tasks are looked up in.
 * InterviewCaption turns a task type and number into either a fixed text or a numbered label, and
 * TaskSubject reports through its flag whether the oral part's subject was chosen.
 */
#include "TaskCaptions.h"

#include "AppealFrame.h"
#include "CComplect.h"
#include "CHumanTest.h"
#include "CSheet_E.h"

namespace AppealPages {

// Worked example: type 2 with number 3 takes the table entry and gives "03 Критерий №3", but
// number 0 falls outside 1..5 and gives "Критерий №1", because that fallback counts from number +
// 1. Type 3 outside 1..14 prints the number unchanged.
CString InterviewCaption(long taskType, long number) {
    // clang-format off
    static const char* const criteria[] = {
        "%02d (З:  1.1) [Ч1]", "%02d (З:  1.2) [Ч2]", "%02d (З:  1.3) [Ч3]",
        "%02d (З:  2.1) [П1]", "%02d (З:  2.2) [П2]", "%02d (З:  2.3) [П3]",
        "%02d (З:  3.1) [М1]", "%02d (З:  3.2) [М2]", "%02d (З:  4.1) [Д1]",
        "%02d (З:  5.1) [Р1]", "%02d (З:  5.2) [Р2]", "%02d (З:  5.3) [Р3]",
        "%02d (З:  5.4) [Р4]", "%02d (З:  5.5) [Р5]",
    };
    static const char* const tasks[] = {
        "%02d Критерий №1", "%02d Критерий №2", "%02d Критерий №3", "%02d Критерий №4",
        "%02d Критерий №5",
    };
    // clang-format on
    switch (taskType) {
        case 0:
            return "Зачёт/незачёт";
        case 1:
            return "Сумма баллов";
        case 2:
            if (number >= 1 && number <= 5)
                return FormatWithInt(tasks[number - 1], static_cast<int>(number));
            return FormatWithInt("Критерий №%d", static_cast<int>(number + 1));
        case 3:
            if (number >= 1 && number <= 14)
                return FormatWithInt(criteria[number - 1], static_cast<int>(number));
            return FormatWithInt("Критерий №%d", static_cast<int>(number));
        default:
            return CString();
    }
}

const SCHEME::CSubject* TaskSubject(const CHumanTest& humanTest, long taskType, bool* oralPart) {
    // The flag is cleared first, so it stays false on every path that returns the result's own
    // subject.
    if (oralPart)
        *oralPart = false;
    // The oral part is used only when the result has a sub-test, a complect, a sheet D and a
    // subject on that sheet. Missing any one of them falls back to the result's subject.
    if (taskType == 3 && humanTest.GetSubTest() && humanTest.GetComplect()) {
        _smart_ptr_t<CSheet_E> sheet = humanTest.GetComplect()->GetSheet_D();
        if (sheet && sheet->GetSubject()) {
            if (oralPart)
                *oralPart = true;
            return sheet->GetSubject();
        }
    }
    return humanTest.GetSubject();
}

}  // namespace AppealPages
