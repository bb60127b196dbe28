// The three fillers of a protocol workbook a host opened itself: every value goes in as text
// through one range at a time. The sources a sheet reads are checked before its first write, so
// a missing one leaves the sheet as it was and names what is missing.
#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <tuple>
#include <utility>
#include <vector>

#include "AppendixPrinter.h"
#include "CAppeal.h"
#include "CHumanTest.h"
#include "CSchool.h"
#include "CSubject.h"
#include "CTask.h"
#include "CTaskArray.h"
#include "CTime.h"
#include "CVariant.h"
#include "CVariantArray.h"
#include "RbdRegion.h"

namespace {

using ExcelWrapper::CRange;
using ExcelWrapper::CWorksheet;

// Never returns. It throws a DISP_E_EXCEPTION error with the source "CAppealPrinter" and the text
// "Нет данных для листа: " followed by `what`, so the caller learns which source is missing.
[[noreturn]] void MissingSheetData(const char* what) {
    CString text;
    text.Format("Нет данных для листа: %s.", what);
    throw _com_error(DISP_E_EXCEPTION, text, "CAppealPrinter");
}

template <class T>
T& Need(T* source, const char* what) {
    if (!source)
        MissingSheetData(what);
    return *source;
}

template <class T>
T& Need(const _smart_ptr_t<T>& source, const char* what) {
    return Need(source.get(), what);
}

CString Number(const char* format, long value) {
    CString text;
    text.Format(format, value);
    return text;
}

/// Writes texts into one worksheet through the call's single range driver, each range replacing
/// (and releasing) the one before.
class CellWriter {
public:
    CellWriter(CWorksheet& sheet, CRange& range) : m_sheet(sheet), m_range(range) {}

    // `first` and `last` are the corners of the range, and the whole range gets the one text. A
    // merged block such as W43:AC43 therefore takes its value through a single call.
    void Put(const CString& first, const CString& last, const CString& text) {
        m_range.AttachDispatch(m_sheet.get_Range(Variant(first), Variant(last)));
        m_range.put_Value2(Variant(text));
    }
    void Put(const CString& cell, const CString& text) { Put(cell, cell, text); }
    /// Character i of `text` into cell i of every group, character by character.
    void Spread(const CString& text, std::initializer_list<std::vector<CString>> groups) {
        // Index i runs up to the longest group, and a group shorter than that is skipped once it
        // runs out. A cell past the end of `text` gets empty text, so stale characters are
        // cleared. Example: "07" over {{"K4","L4"},{"B7","C7"}} writes K4 and B7 "0", then L4 and
        // C7 "7".
        size_t count = 0;
        for (const std::vector<CString>& group : groups)
            count = std::max(count, group.size());
        for (size_t i = 0; i < count; ++i)
            for (const std::vector<CString>& group : groups)
                if (i < group.size())
                    Put(group[i], static_cast<int>(i) < text.GetLength()
                                      ? CString(text.Mid(static_cast<int>(i), 1))
                                      : CString());
    }
    /// The cells of one row from column `first` on, one a character of `text`.
    void SpreadRow(const CString& text, char first, int row, int count) {
        // Columns are counted by character arithmetic, so first + count - 1 must stay a single
        // letter. Example: "0123" from 'B' on row 9 with count 4 goes into B9, C9, D9 and E9.
        std::vector<CString> cells;
        for (int i = 0; i < count; ++i)
            cells.push_back(Cell(static_cast<char>(first + i), row));
        Spread(text, {cells});
    }

    static CString Cell(char column, long row) {
        // Cell('A', 13) gives "A13". The string overload below takes columns of several letters,
        // such as "AA".
        CString name;
        name.Format("%c%ld", column, row);
        return name;
    }
    static CString Cell(const char* column, long row) {
        CString name;
        name.Format("%s%ld", column, row);
        return name;
    }

private:
    CWorksheet& m_sheet;
    CRange& m_range;
};

/// Day, month and two-digit year of today, each two characters.
struct Today {
    CString day, month, year;
    Today() {
        // All three parts come from one reading of the clock, so they never straddle midnight.
        // Each part is two digits and is split across two cells by its callers.
        const CTime now = CTime::GetCurrentTime();
        day = now.Format("%d");
        month = now.Format("%m");
        year = now.Format("%y");
    }
};

CString IdText(const CAppeal& appeal) {
    CString text;
    text.Format("%s", appeal.GetAppealID().AsText().GetString());
    return text;
}

// The identity as text, with the literal "NULL" replaced by forNull. Sheets one and three pass a
// blank, and sheet two passes the participant code followed by "_".
CString IdentityText(const CAppeal& appeal, const CString& forNull) {
    CString text;
    text.Format("%s", appeal.GetIdentity().AsText().GetString());
    return text == "NULL" ? forNull : text;
}

CString NameLine(const CParticipant& p) {
    // Surname, name, second name, document series and document number, with five spaces between
    // each pair.
    const CString gap = "     ";
    return p.GetSurname() + gap + p.GetName() + gap + p.GetSecondName() + gap +
           p.GetDocumentSeries() + gap + p.GetDocumentNumber();
}

long SubjectCode(const CHumanTest& test) {
    // Falls back to 90 when the result has no subject, the same fallback FillFirstSheet uses for
    // its subject code cells.
    return test.GetSubject() ? test.GetSubject()->GetSubjectCode() : 90;
}

_smart_ptr_t<CAnswer> AnswerOf(const _smart_ptr_t<CAnswerArray>& list, long number) {
    // A null list gives a null answer instead of being dereferenced.
    return list ? list->GetByNumber(number) : _smart_ptr_t<CAnswer>();
}

CString ScoreOf(const _smart_ptr_t<CAnswerArray>& list, long number) {
    // "X" marks a missing answer, and an answer that exists shows its category value as a whole
    // number.
    const _smart_ptr_t<CAnswer> answer = AnswerOf(list, number);
    return answer ? Number("%d", answer->GetCategoryValue()) : CString("X");
}

}  // namespace

// Before the first write, every required source is checked: the appeal, the sheet, the participant
// and the participant's region, the result, its complect and its registration form. The oral form
// is required only when IsOral is set. A missing school or subject does not stop the fill and
// instead writes the placeholders 999999, "SchoolDebug", 90 and "SubjectDebug".
void CAppealPrinter::FillFirstSheet(const Print2AP& data) {
    const CAppeal& appeal = Need(data.Appeal, "апелляция");
    CWorksheet& sheet = Need(data.Sheet1, "первый лист");
    const CParticipant& participant = Need(appeal.GetParticipant(), "участник");
    const RBD::CRegion& region = Need(participant.GetRegion(), "регион участника");
    const CHumanTest& test = Need(appeal.GetHumanTest(), "результат экзамена");
    const CComplect& complect = Need(test.GetComplect(), "комплект");
    const CSheet_R& registration = Need(complect.GetSheet_R(), "бланк регистрации");
    const _smart_ptr_t<CSheet_E> oral = complect.GetSheet_D();
    if (data.IsOral)
        Need(oral, "устный бланк");
    const long type = test.GetTestTypeCode();
    const SCHEME::CSubject* subject = test.GetSubject();
    const RBD::CSchool* school = participant.GetSchool();

    CRange range;
    CellWriter cells(sheet, range);
    CString title;
    title.Format("Протокол рассмотрения %s по результатам %s", data.SubjectWord.GetString(),
                 data.ExamKindText.GetString());
    cells.Put("H2", title);
    // A non-JAV exam writes the recount sentence to D57. A JAV exam writes to D51 instead: a fixed
    // sentence for test types 5 and 7, another for type 8, and otherwise the title again.
    if (!data.IsJavExam) {
        CString text;
        text.Format(
            "Признать наличие необходимости перерасчета результатов %s в соответствии с "
            "Приложением ",
            data.ExamKindText.GetString());
        cells.Put("D57", text);
    } else if (type == 5 || type == 7) {
        cells.Put("D51", "Признать наличие необходимости перерасчета результатов ЖАВ");
    } else if (type == 8) {
        cells.Put("D51",
                  "Признать наличие необходимости перерасчета результатов Национального экзамена");
    } else {
        cells.Put("D51", title);
    }
    cells.Put("A1", IdText(appeal));
    cells.Put("A2", IdentityText(appeal, " "));
    if (data.IsOral) {
        CString barcode;
        barcode.Format("%s", oral->GetBarcode().GetString());
        cells.Put("E35", barcode);
    }
    cells.Put("AA7", "2");
    cells.Put("AA9", "2");
    cells.Put("AB7", "6");
    cells.Put("AB9", "6");
    // For "ОЛК" in any test type except 7 and 8, the six cells listed are overwritten with a
    // single space.
    if (data.ExamKindText == "ОЛК" && type != 7 && type != 8)
        for (const char* cell : {"L25", "W25", "C41", "F41", "B42", "P93"})
            cells.Put(cell, " ");
    cells.Spread(Number("%02d", region.GetRegionCode()), {{"K4", "L4"}, {"B7", "C7"}});
    cells.Put("D7", region.GetRegionName());
    // Worked example: with no subject the code is 90, so N4 and L7 get "9", and O4 and M7 get "0".
    cells.Spread(Number("%02d", subject ? subject->GetSubjectCode() : 90),
                 {{"N4", "O4"}, {"L7", "M7"}});
    cells.Put("N7", subject ? subject->GetSubjectName() : CString("SubjectDebug"));
    cells.SpreadRow(Number("%04d", registration.GetStationCode()), 'B', 9, 4);
    // The auditorium code is stored as text. atol keeps its leading digits, and text that is not
    // numeric gives 0. Example: "12" becomes "0012" across L9 to O9.
    cells.SpreadRow(Number("%04d", std::atol(registration.GetAuditoriumCode().GetString())), 'L', 9,
                    4);
    // The school code is padded to six digits across B11 to G11.
    cells.SpreadRow(Number("%06d", school ? school->GetSchoolCode() : 999999), 'B', 11, 6);
    cells.Put("I11", school ? school->GetSchoolName() : CString("SchoolDebug"));
    cells.Put("F13", participant.GetSurname());
    cells.Put("F15", participant.GetName());
    cells.Put("F17", participant.GetSecondName());
    cells.Put("M19", participant.GetDocumentSeries() + "     " + participant.GetDocumentNumber());
    // An exchanged form blanks four ranges on rows 35, 41 and 42; otherwise only the two ranges on
    // rows 43 and 44 are blanked.
    if (data.IsExchanged) {
        for (const auto& [first, last] : {std::pair{"K35", "P35"}, std::pair{"V35", "AA35"},
                                          std::pair{"W41", "AA41"}, std::pair{"W42", "AA42"}})
            cells.Put(first, last, " ");
    } else {
        cells.Put("W43", "AC43", " ");
        cells.Put("W44", "AC44", " ");
    }
    const Today today;
    // Kind 2 puts the date on row 26 and skips the stuff code at E33, because FillThirdSheet
    // writes the stuff code for that kind to E32 of this sheet. Every other kind uses row 27.
    const int row = data.Kind == 2 ? 26 : 27;
    cells.SpreadRow(today.day, 'B', row, 2);
    cells.SpreadRow(today.month, 'E', row, 2);
    cells.SpreadRow(today.year, 'H', row, 2);
    if (data.Kind != 2)
        cells.Put("E33", complect.GetStuffCode());
}

void CAppealPrinter::FillSecondSheet(const Print2AP& data) {
    // A JAV exam leaves the second sheet untouched, and no sources are checked for it.
    if (data.IsJavExam)
        return;
    const CAppeal& appeal = Need(data.Appeal, "апелляция");
    CWorksheet& sheet = Need(data.Sheet2, "второй лист");
    const CParticipant& participant = Need(appeal.GetParticipant(), "участник");
    const RBD::CRegion& region = Need(participant.GetRegion(), "регион участника");
    const CHumanTest& test = Need(appeal.GetHumanTest(), "результат экзамена");
    const CAnswersData& answers = Need(test.GetAnswers(), "ответы");
    // The written parts print unless the appeal is oral only, and a full oral appeal prints both
    // the written and the oral parts. The blocks start at rows 1, 107 and 211.
    const bool written = !data.IsOral || data.IsOralFull;
    const bool oral = data.IsOral != 0;
    const bool full = data.IsOralFull != 0;
    const bool sheet2 = !data.WithoutSheet2;
    const SCHEME::CSubject* subject = test.GetSubject();
    // Labels come from the subject's first variant; without a subject there are none.
    _smart_ptr_t<SCHEME::CTaskArray> tasks;
    // A subject with no variants stops the fill before any write. With no subject the task list
    // stays null, so no labels are written.
    if (written && subject) {
        const _smart_ptr_t<SCHEME::CVariantArray> variants = subject->GetVariants();
        if (!variants || variants->Size() == 0)
            MissingSheetData("варианты предмета");
        tasks = Need(variants->Get(0UL), "вариант предмета").GetTasks();
    }
    const SCHEME::CSubject* oralSubject = nullptr;
    if (oral) {
        const CComplect& complect = Need(test.GetComplect(), "комплект");
        // Oral parts need the complect, its sheet D and that sheet's subject. The result is kept
        // as a pointer that cannot be null, because Need has already checked it.
        oralSubject = &Need(Need(complect.GetSheet_D(), "устный бланк").GetSubject(),
                            "предмет устного бланка");
    }

    CRange range;
    CellWriter cells(sheet, range);
    auto heading = [&](const char* format) {
        CString text;
        text.Format(format, data.ExamKindText.GetString(), data.SubjectWord.GetString());
        return text;
    };
    if (written)
        cells.Put("A4", heading("Содержание изменений для пересчета результатов %s\n при "
                                "рассмотрения %s (по бланку ответов №1)"));
    if (written && sheet2)
        cells.Put("A110", heading("Содержание изменений для пересчета результатов %s при\n "
                                  "рассмотрении %s (по бланку ответов № 2 и дополнительным "
                                  "бланкам ответов № 2)"));
    // In full oral mode the oral heading goes to A214, below the written blocks. When the appeal
    // is oral only, the written heading is skipped, which leaves A4 free for the oral one.
    if (oral)
        cells.Put(full ? "A214" : "A4", heading("Содержание изменений для пересчета результатов "
                                                "%s при\n рассмотрении %s (по устной части)"));
    const CString id = IdText(appeal);
    cells.Put("A1", id);
    if (written && sheet2)
        cells.Put("A107", id);
    if (full && sheet2)
        cells.Put("A211", id);
    const CString identity = IdentityText(appeal, participant.GetParticipantCode() + "_");
    cells.Put("A2", identity);
    if (written && sheet2)
        cells.Put("A108", identity);
    if (full)
        cells.Put("A212", identity);

    // A code goes character by character: row 3, then the oral block, then the second block.
    auto blocks = [&](const char* column) {
        // Example: column "U" in an oral appeal with sheet 2 gives U3, U213 and U109, in that
        // order.
        std::vector<CString> cellsOf{CellWriter::Cell(column, 3)};
        if (oral)
            cellsOf.push_back(CellWriter::Cell(column, 213));
        if (sheet2)
            cellsOf.push_back(CellWriter::Cell(column, 109));
        return cellsOf;
    };
    auto spreadCode = [&](const CString& code, const char* first, const char* second) {
        for (const CString& cell : blocks(first))
            cells.Put(cell, code.Left(1));
        for (const CString& cell : blocks(second))
            cells.Put(cell, code.Mid(1, 1));
    };
    // Worked example: region 7 becomes "07", so the U cells get "0" and the V cells get "7".
    spreadCode(Number("%02d", region.GetRegionCode()), "U", "V");
    const CString subjectCode = Number("%02d", SubjectCode(test));
    spreadCode(subjectCode, "X", "Y");
    if (written && sheet2)
        cells.Spread(subjectCode, {{"X84", "Y84"}});
    const CString nameLine = NameLine(participant);
    cells.Put("F6", nameLine);
    if (sheet2)
        cells.Put("F112", nameLine);
    if (oral)
        cells.Put("F216", nameLine);
    const Today today;
    // The date always goes to rows 3, 109 and 213, whichever blocks are printed.
    for (const auto& [text, first, second] :
         {std::tuple{today.day, 'B', 'C'}, std::tuple{today.month, 'E', 'F'},
          std::tuple{today.year, 'H', 'I'}})
        for (long row : {3L, 109L, 213L}) {
            cells.Put(CellWriter::Cell(first, row), text.Left(1));
            cells.Put(CellWriter::Cell(second, row), text.Mid(1, 1));
        }

    auto block = [&](const char* first, const char* last, long row, const CString& text) {
        cells.Put(CellWriter::Cell(first, row), CellWriter::Cell(last, row), text);
    };
    auto valueOf = [](const _smart_ptr_t<CAnswer>& answer) {
        return answer ? answer->GetAnswerValue() : CString();
    };
    if (written) {
        // At most 40 answers are written: the subject's task count for that group, or 40 when
        // there is no subject. Answer i goes into D to Q of row 13 + 2(i-1).
        const long n = std::min(subject ? subject->GetTaskAmount(-1, 1) : 40L, 40L);
        if (tasks) {
            // The labels stop where the answers do: a longer variant would run into row 107.
            long row = 13;
            for (const _smart_ptr_t<SCHEME::CTask>& task : *tasks) {
                if (!task || row > 91)
                    continue;
                // A task's type comes from its type object when it has one, else from its plain
                // code. Only type 1 gets a label, and each label takes the next odd row.
                const long type =
                    task->GetTaskType() ? task->GetTaskType()->code : task->GetTaskTypeCode();
                if (type != 1)
                    continue;
                CString label;
                label.Format("%ld(B%02ld)", task->GetMainNumber(), task->GetTaskNumber());
                cells.Put(CellWriter::Cell('A', row), label);
                row += 2;
            }
        }
        const _smart_ptr_t<CAnswerArray> b = answers.GetAnswersB();
        for (long i = 1; i <= n; ++i)
            block("D", "Q", 13 + 2 * (i - 1), valueOf(AnswerOf(b, i)));
        // The rows past the last answer are filled with "X" down to row 91. Example: with n = 30
        // the answers fill rows 13 to 71, and "X" goes into rows 73 to 91.
        for (long row = 13 + 2 * std::max(n, 0L); row <= 91; row += 2)
            block("D", "Q", row, "X");
    }
    if (written && sheet2) {
        // All twelve labels and values are always written into two copies, starting at rows 121
        // and 155. Values beyond m become "X". Example: k = 12 lands on rows 143 and 177.
        const long m = std::min(subject ? subject->GetTaskAmount(-1, 2) : 12L, 12L);
        for (long k = 1; k <= 12; ++k) {
            const CString label = Number("%02d", k);
            cells.Put(CellWriter::Cell('D', 121 + 2 * (k - 1)), label);
            cells.Put(CellWriter::Cell('D', 155 + 2 * (k - 1)), label);
        }
        const _smart_ptr_t<CAnswerArray> c = answers.GetAnswersC();
        for (long i = 1; i <= 12; ++i) {
            const CString value = i <= m ? valueOf(AnswerOf(c, i)) : CString("X");
            block("H", "J", 121 + 2 * (i - 1), value);
            block("H", "J", 155 + 2 * (i - 1), value);
        }
    }
    if (oral) {
        const long q = std::min(oralSubject->GetTaskAmount(-1, 3), 8L);
        const _smart_ptr_t<CAnswerArray> d = answers.GetAnswersD();
        auto rowsOf = [&](long k) {
            const long r = 15 + 2 * (k - 1);
            // Example: for k = 1, full mode uses rows 225 and 251, and oral-only mode uses rows 15
            // and 41.
            return std::pair{full ? r + 210 : r, full ? r + 236 : r + 26};
        };
        for (long k = 1; k <= 8; ++k) {
            // Every one of the eight rows gets a value, or "X" when the answer is empty or
            // missing, together with its two-digit label in both of its rows.
            CString value = valueOf(AnswerOf(d, k));
            if (value.IsEmpty())
                value = "X";
            const auto [first, second] = rowsOf(k);
            for (long row : {first, second}) {
                block("H", "J", row, value);
                block("D", "E", row, Number("%02d", k));
            }
        }
        // Tasks beyond the oral subject's count also get "X" in their second row, and in full mode
        // the J cell of their first row gets "X" as well.
        for (long k = std::max(q, 0L) + 1; k <= 8; ++k) {
            const auto [first, second] = rowsOf(k);
            block("H", "J", second, "X");
            if (full)
                cells.Put(CellWriter::Cell('J', first), "X");
        }
    }
}

void CAppealPrinter::FillThirdSheet(const Print2AP& data) {
    // As with the second sheet, a JAV exam leaves this sheet untouched.
    if (data.IsJavExam)
        return;
    const CAppeal& appeal = Need(data.Appeal, "апелляция");
    CWorksheet& sheet = Need(data.Sheet3, "третий лист");
    const CParticipant& participant = Need(appeal.GetParticipant(), "участник");
    const CHumanTest& test = Need(appeal.GetHumanTest(), "результат экзамена");
    const CMarksData& marks = Need(test.GetMarks(), "оценки");
    const CAnswersData& answers = Need(test.GetAnswers(), "ответы");
    const bool written = !data.IsOral || data.IsOralFull;
    const bool oral = data.IsOral != 0;
    const bool sheet2 = !data.WithoutSheet2;
    // Each part's result must exist before any write, because its primary mark is read later
    // without a further check. Sheet 2 is needed when the written part and sheet 2 both print,
    // because the subject code is written there too.
    if (written)
        Need(marks.GetResultB(), "результат заданий типа B");
    if (written && sheet2) {
        Need(marks.GetResultC(), "результат заданий типа C");
        Need(data.Sheet2, "второй лист");
    }
    if (oral)
        Need(marks.GetResultD(), "результат заданий типа D");
    const CComplect* complect = nullptr;
    // For kind 2 the stuff code goes to E32 of the first sheet, so both the complect and that
    // sheet must exist.
    if (data.Kind == 2) {
        complect = &Need(test.GetComplect(), "комплект");
        Need(data.Sheet1, "первый лист");
    }
    const RBD::CRegion* region = participant.GetRegion();

    CRange range;
    CellWriter cells(sheet, range);
    cells.Put("A1", IdText(appeal));
    cells.Put("A2", IdentityText(appeal, " "));
    // A missing region is not an error here, and the code falls back to 90.
    cells.Spread(Number("%02d", region ? region->GetRegionCode() : 90), {{"T3", "U3"}});
    const CString subjectCode = Number("%02d", SubjectCode(test));
    if (written && sheet2)
        CellWriter(*data.Sheet2, range).Spread(subjectCode, {{"X84", "Y84"}});
    cells.Spread(subjectCode, {{"W3", "X3"}});
    cells.Put("D6", NameLine(participant));
    const Today today;
    cells.Spread(today.day, {{"B3", "C3"}});
    cells.Spread(today.month, {{"E3", "F3"}});
    cells.Spread(today.year, {{"H3", "I3"}});
    if (complect)
        CellWriter(*data.Sheet1, range).Put("E32", complect->GetStuffCode());
    cells.Put("D8", Number("%03d", test.GetVariantCode()));
    cells.Put("E41", Number("%d", marks.GetPrimaryMark()));
    if (written)
        cells.Put("K20", Number("%d", marks.GetResultB()->GetPrimaryMark()));
    if (written && sheet2)
        cells.Put("K28", Number("%d", marks.GetResultC()->GetPrimaryMark()));
    if (oral)
        cells.Put("K39", Number("%d", marks.GetResultD()->GetPrimaryMark()));
    if (written) {
        const _smart_ptr_t<CAnswerArray> b = answers.GetAnswersB();
        // B scores 1 to 20 go into columns B to U of row 15, and scores 21 to 40 go into the same
        // columns of row 18. Example: n = 21 gives 65 + 1, so column B of row 18.
        for (long n = 1; n <= 40; ++n)
            cells.Put(CellWriter::Cell(static_cast<char>(n <= 20 ? 65 + n : 65 + n - 20),
                                       n <= 20 ? 15 : 18),
                      ScoreOf(b, n));
    }
    if (written && sheet2) {
        // C labels 01 to 12 go into columns B to M of row 25, with their scores below them on row
        // 26.
        for (long n = 1; n <= 12; ++n)
            cells.Put(CellWriter::Cell(static_cast<char>(65 + n), 25), Number("%02d", n));
        const _smart_ptr_t<CAnswerArray> c = answers.GetAnswersC();
        for (long n = 1; n <= 12; ++n)
            cells.Put(CellWriter::Cell(static_cast<char>(65 + n), 26), ScoreOf(c, n));
    }
    if (oral) {
        const _smart_ptr_t<CSubTest> subtest = test.GetSubTest();
        // The variant row is written only when the sub-test exists and its variant code is
        // positive.
        if (subtest && subtest->GetVariantCode() > 0) {
            cells.Put("A32", "Вариант");
            cells.Put("C32", Number("%d", subtest->GetVariantCode()));
        }
        const _smart_ptr_t<CAnswerArray> d = answers.GetAnswersD();
        for (long n = 1; n <= 8; ++n)
            cells.Put(CellWriter::Cell(static_cast<char>(65 + n), 35), ScoreOf(d, n));
    }
}
