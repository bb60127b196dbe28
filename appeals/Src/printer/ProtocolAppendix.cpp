/*
 * Fills the cells of appendix pages 4 to 7 and 9, and of the matrix answers. Each Add call places
 * a cell at a row and column with a name and a text. The builders take the shared Words and the
 * per-appeal Appendix texts, keep the task lines of one type, write one row per task and pad with
 * X up to a fixed count. TaskLabel turns a task's type and numbers into the label printed beside
 * it. PrepareMatrix lays out the rows of one extended-data record as a table.
 */
#include "ProtocolAppendix.h"

#include <set>

#include "CTasksConfig.h"

namespace AppendixPrinterWords {

namespace {

using cell = CAppealPrinter::cell_t;

// Signature line printed beside each commission member.
const char kLine[] = "_________________/_______________";

// Heading of appendix number, e.g. 2, combined with the form letter and the procedures text.
CString FormName(int number, const Words& words) {
    CString s;
    s.Format("Приложение к форме 2-%cП-%d\r\nк протоколу рассмотрения %s", words.formLetter, number,
             words.procedures.GetString());
    return s;
}

CString Chairman(const Words& words) {
    CString s;
    s.Format("Председатель %s комиссии:", words.commissionAdjective.GetString());
    return s;
}

}  // namespace

// The exercise is looked up first, and the criterion only when no exercise matches. A null config
// leaves both null, so the numbered fallback is used.
CString TaskLabel(SCHEME::CTasksConfig* config, long type, long main, long number) {
    CString s;
    const auto* exercise = config ? config->FindExercise(type, number) : nullptr;
    const auto* criterion = config && !exercise ? config->FindCriterion(type, number) : nullptr;
    // A criterion read without its exercise still shows its own text.
    const CString parent =
        criterion && criterion->Parent ? criterion->Parent->DisplayValue : CString();
    switch (type) {
        case 1:
            if (exercise)
                return exercise->DisplayValue;
            if (criterion)
                return criterion->DisplayValue;
            // Fallback example: main 3 with number 5 gives 3(B05).
            s.Format("%ld(B%02ld)", main, number);
            return s;
        case 2:
            // Type 2 example: exercise text E with number 5 gives "E [05]"; a criterion is
            // prefixed by its parent's text and gets no number.
            if (exercise)
                s.Format("%s [%02ld]", exercise->DisplayValue.GetString(), number);
            else if (criterion)
                s.Format("%s%s", parent.GetString(), criterion->DisplayValue.GetString());
            else
                s.Format("%ld(C%02ld)", main, number);
            return s;
        default:
            // Other types, type 3 included, also append the number to a criterion and fall back to
            // the D form, e.g. 2(D07).
            if (exercise)
                s.Format("%s [%02ld]", exercise->DisplayValue.GetString(), number);
            else if (criterion)
                s.Format("%s%s [%02ld]", parent.GetString(), criterion->DisplayValue.GetString(),
                         number);
            else
                s.Format("%ld(D%02ld)", main, number);
            return s;
    }
}

void AddShortAnswerAppendix(CAppealPrinter::page_t& page, const Words& words,
                            const Appendix& texts) {
    page.Add(cell(1, 1, 20, "FormName", FormName(1, words)));
    // The signature and technical-error cells are added only for form letter 'А'.
    if (words.formLetter == 'А') {
        page.Add(
            cell(1, 93, 1, "techError",
                 "Пояснения представителя РЦОИ при обнаружении технических ошибок обработки "));
        page.Add(cell(1, 100, 1, "MemberInfo", Chairman(words)));
        page.Add(cell(1, 102, 1, "Member", "Члены:"));
        page.Add(cell(1, 102, 14, "Info1", kLine));
        page.Add(cell(1, 104, 14, "Info2", kLine));
    }
    page.Add(cell(1, 4, 1, "Header",
                  "Содержание изменений для пересчета результатов РУН\r\nпри рассмотрении "
                  "апелляции (по бланку ответов на задания с кратким ответом)"));
    // Type 1 tasks start at row 13, two rows apart; e.g. 28 tasks take rows 13 to 67, and the
    // padding adds 12 X rows from 69 to 91.
    int row = 13, count = 0;
    for (const TaskLine& task : texts.tasks) {
        if (task.type != 1)
            continue;
        page.Add(cell(1, row, 1, "TaskNumber", task.label));
        page.Add(cell(1, row, 6, "AnswerBValue", task.answer));
        row += 2;
        ++count;
    }
    // Pads up to 40 rows; with 40 or more tasks it adds nothing.
    for (; count < 40; ++count, row += 2) {
        page.Add(cell(1, row, 1, "TaskNumberEmpty", CString()));
        page.Add(cell(1, row, 6, "AnswerBValue", "X"));
    }
    page.Add(cell(1, 100, 1, "Chairman", Chairman(words)));
}

void AddDetailedAnswerAppendix(CAppealPrinter::page_t& page, const Words& words,
                               const Appendix& texts) {
    page.Add(cell(1, 1, 20, "FormName", FormName(2, words)));
    if (words.formLetter == 'А') {
        page.Add(cell(1, 59, 1, "techError", "ТЕХНИЧЕСКИЕ ОШИБКИ ОБРАБОТКИ"));
        page.Add(cell(1, 70, 1, "WastringText",
                      "Пояснения представителя РЦОИ при обнаружении технических ошибок обработки"));
        page.Add(cell(1, 91, 23, "Member", "Члены:"));
        page.Add(cell(1, 91, 25, "Info1", kLine));
        page.Add(cell(1, 93, 25, "Info2", kLine));
    }
    page.Add(cell(1, 4, 1, "Header",
                  "Содержание изменений для пересчета результатов РУН при\r\nрассмотрении "
                  "апелляции (по бланку ответов на задания с развернутым ответом и\r\n"
                  "дополнительным бланкам ответов на задания с развернутым ответом)"));
    // Each type 2 task also gets a box in row 63, one column per task from column 14; e.g. the
    // third task takes row 19 and column 16.
    int row = 15, column = 14, count = 0;
    for (const TaskLine& task : texts.tasks) {
        if (task.type != 2)
            continue;
        page.Add(cell(1, row, 4, "TaskNumber", task.label));
        page.Add(cell(1, row, 8, "AnswerCValue", task.answer));
        page.Add(cell(1, 63, column, "AnswerCValue2", task.answer));
        row += 2;
        ++column;
        ++count;
    }
    // Pads up to 20 tasks, both in the list and in row 63.
    for (; count < 20; ++count, ++column, row += 2) {
        page.Add(cell(1, row, 4, "TaskNumberEmpty", CString()));
        page.Add(cell(1, row, 8, "AnswerCValue", "X"));
        page.Add(cell(1, 63, column, "AnswerCValue2", "X"));
    }
    page.Add(cell(1, 91, 4, "Chairman", Chairman(words)));
}

void AddOralAppendix(CAppealPrinter::page_t& page, const CAppealPrinter::Print2AP& data,
                     const Words& words, const Appendix& texts) {
    page.Add(cell(1, 1, 20, "FormName", FormName(3, words)));
    page.Add(cell(1, 8, 1, "Error", "ОШИБКИ ОЦЕНИВАНИЯ ПРЕДМЕТНОЙ КОМИССИЕЙ"));
    page.Add(cell(1, 9, 1, "OralPart", "Задания устной части"));
    if (words.formLetter == 'А') {
        // This page gives the appeal number's cell to the heading.
        page.Add(cell(1, 1, 1, "techError", "ТЕХНИЧЕСКИЕ ОШИБКИ ОБРАБОТКИ"));
        page.Add(cell(1, 46, 1, "WastringText",
                      "Пояснения представителя РЦОИ при обнаружении технических ошибок обработки"));
        page.Add(cell(1, 70, 21, "Member", "Члены:"));
        page.Add(cell(1, 70, 24, "Info1", kLine));
        page.Add(cell(1, 72, 24, "Info2", kLine));
    }
    page.Add(cell(1, 4, 1, "Header",
                  "Содержание изменений для пересчета результатов РУН при\r\nрассмотрении "
                  "апелляции (по устной части)"));
    // Only the type 3 lines of the oral variant are used, and row 39 takes one box per task from
    // column 20.
    int row = 15, column = 20, count = 0;
    for (const TaskLine& task : texts.oralTasks) {
        if (task.type != 3)
            continue;
        page.Add(cell(1, row, 4, "TaskNumber", task.label));
        page.Add(cell(1, row, 8, "AnswerDValue", task.answer));
        page.Add(cell(1, 39, column, "AnswerDValue2", task.answer));
        row += 2;
        ++column;
        ++count;
    }
    // The padding up to 8 runs only for oral appeals, and it adds no task-number cell.
    if (data.IsOral)
        for (; count < 8; ++count, ++column, row += 2) {
            page.Add(cell(1, row, 8, "AnswerDValue", "X"));
            page.Add(cell(1, 39, column, "AnswerDValue2", "X"));
        }
    page.Add(cell(1, 70, 1, "Chairman", Chairman(words)));
}

void AddBriefProtocol(CAppealPrinter::page_t& page, const CAppealPrinter::Print2AP& data,
                      const Words& words, const Appendix& texts) {
    CString s;
    page.Add(cell(1, 1, 20, "FormName", FormName(4, words)));
    s.Format("Краткий протокол оценивания ответов до рассмотрения %s", words.procedure.GetString());
    page.Add(cell(1, 4, 1, "ProtocolInfo", s));
    page.Add(cell(1, 8, 4, "VariantCode", texts.variantCode));
    if (data.IsOral && texts.hasAudioVariant)
        page.Add(cell(1, 8, 8, "VariantCodeAudio", texts.audioVariantCode));
    if (data.WithoutSheet2)
        page.Add(cell(1, 41, 10, "Mark5", "Оценка"));

    // Short answers 1 to 20 fill the first row of boxes, 21 to 40 the second.
    auto shortBox = [](long n, int& row, int& column) {
        // e.g. task 5 goes to row 15, column 6, and task 25 to row 18, column 6.
        row = n <= 20 ? 15 : 18;
        column = static_cast<int>(n <= 20 ? n + 1 : n - 19);
    };
    // Numbers already written, so that the boxes no task filled can be crossed out afterwards.
    std::set<long> numbersB, numbersC;
    long countD = 0;
    for (const TaskLine& task : texts.tasks) {
        const int n = static_cast<int>(task.number);
        switch (task.type) {
            case 1: {
                int row = 0, column = 0;
                shortBox(task.number, row, column);
                // In subject 18, tasks 8 and 9 print X instead of their category.
                const bool crossed = texts.subjectCode == 18 && (n == 8 || n == 9);
                page.Add(
                    cell(1, row, column, "CategoryBValue", crossed ? CString("X") : task.category));
                numbersB.insert(task.number);
                break;
            }
            case 2:
                // Type 2 categories go in row 26 and type 3 categories in row 35, at column number
                // plus one.
                page.Add(cell(1, 26, n + 1, "CategoryCValue", task.category));
                numbersC.insert(task.number);
                break;
            case 3:
                page.Add(cell(1, 35, n + 1, "CategoryDValue", task.category));
                ++countD;
                break;
            default:
                break;
        }
    }

    const BOOL oralOnly = data.IsOral && !data.IsOralFull;
    if (!oralOnly) {
        // The boxes of the numbers no task has are crossed out, gaps in the numbering included.
        for (long n = 1; n <= 40; ++n)
            if (!numbersB.count(n)) {
                int row = 0, column = 0;
                shortBox(n, row, column);
                page.Add(cell(1, row, column, "EmptyBValue", "X"));
            }
        // The C boxes are crossed out only when the page has the detailed part, i.e. without
        // WithoutSheet2, isJav or IsTovoExam.
        if (!data.WithoutSheet2 && !data.IsJavExam && !data.IsTovoExam)
            for (long n = 1; n <= 20; ++n)
                if (!numbersC.count(n))
                    page.Add(cell(1, 26, static_cast<int>(n) + 1, "EmptyCValue", "X"));
    }
    // When the variant has no type 3 tasks, the eight oral categories collected by AppendixTexts
    // fill row 35, with X past the end of that list.
    if (data.IsOral && countD == 0)
        for (int n = 1; n <= 8; ++n)
            page.Add(cell(1, 35, n + 1, "CategoryDValue",
                          static_cast<size_t>(n) <= texts.oralCategories.size()
                              ? texts.oralCategories[n - 1]
                              : CString("X")));

    // The total primary mark takes row 41, column 5.
    page.Add(cell(1, 41, 5, "VariantCode", texts.primaryMark));
    page.Add(cell(1, 41, 10, "Mark5Label", "Оценка"));
    page.Add(cell(1, 41, 16, "Mark5", texts.mark5));
    if (!oralOnly) {
        page.Add(cell(1, 20, 11, "PrimaryMarkB", texts.primaryMarkB));
        if (!data.WithoutSheet2 && !data.IsTovoExam)
            page.Add(cell(1, 28, 11, "PrimaryMarkC", texts.primaryMarkC));
    }
    if (data.IsOral)
        page.Add(cell(1, 39, 11, "PrimaryMarkD", texts.primaryMarkD));

    // The deletions move rows up, so they come after every value has its cell.
    if (oralOnly)
        for (int i = 0; i < 20; ++i)
            page.Add(cell(4, 10, 31, "WrittenPartArea", CString()));
    // Without an oral part, columns 31 to 39 of row 31 are deleted.
    if (!data.IsOral)
        for (int column = 31; column <= 39; ++column)
            page.Add(cell(4, 31, column, "Delete", CString()));
    // Nine deletions at the same position remove nine consecutive rows from row 22, because each
    // deletion pulls the next row up.
    if (data.WithoutSheet2 || data.IsTovoExam)
        for (int i = 0; i < 9; ++i)
            page.Add(cell(4, 22, 31, "Delete", CString()));
}

void AddAnswerProtocol(CAppealPrinter::page_t& page, const Appendix& texts,
                       const std::vector<CTOvoExtendedData::tovo_marks_data_t>& answers) {
    page.Add(cell(1, 8, 5, "ExamDate", texts.examDate));
    page.Add(cell(1, 9, 5, "Stuffcode", texts.stuffCode));
    page.Add(cell(1, 9, 11, "Barcode_R", texts.barcodeR));
    // Type 1 answers go one per row from row 15.
    int row = 15;
    long empty = 0;
    for (const TaskLine& task : texts.tasks) {
        if (task.type != 1)
            continue;
        if (task.number == 25) {
            // Task 25 is answered in a table of its own below the list.
            CAppealPrinter::PrepareMatrix(page, 25, 40, 4, answers);
            // After the matrix the list resumes at row 53, and task 25 is not counted as empty.
            row = 53;
            continue;
        }
        page.Add(cell(1, row, 3, "AnswerBValue", task.answer));
        // A task that is unanswered, or whose answer is empty, counts as empty.
        if (!task.answered || task.answer.IsEmpty())
            ++empty;
        ++row;
    }
    // total counts every task line of the variant, so e.g. 30 lines with 3 empty print 27 of 30 in
    // the two-digit format.
    const long total = static_cast<long>(texts.tasks.size());
    CString s;
    s.Format("%02ld из %02ld", total - empty, total);
    page.Add(cell(1, 10, 5, "AnswersAmount", s));
    page.Add(cell(1, 60, 10, "AnswerCrc", texts.checkSum));
    page.Add(cell(1, 61, 10, "AgreementDate", texts.agreementDate));
}

}  // namespace AppendixPrinterWords

// Writes the first record whose code equals task, one row per entry of record.rows from firstRow,
// with the values three columns apart from firstColumn; e.g. firstColumn 4 gives columns 4, 7 and
// 10. Returns FALSE and adds nothing when no record matches.
BOOL CAppealPrinter::PrepareMatrix(
    page_t& page, long task, long firstRow, long firstColumn,
    const std::vector<CTOvoExtendedData::tovo_marks_data_t>& answers) {
    for (const auto& record : answers) {
        if (record.code != task)
            continue;
        long row = firstRow;
        for (const auto& [key, values] : record.rows) {
            for (size_t j = 0; j < values.size(); ++j)
                page.Add(cell_t(1, static_cast<int>(row),
                                static_cast<int>(firstColumn + 3 * static_cast<long>(j)),
                                "MatrixValue", values[j]));
            ++row;
        }
        // Later records with the same code are not written.
        return TRUE;
    }
    return FALSE;
}
