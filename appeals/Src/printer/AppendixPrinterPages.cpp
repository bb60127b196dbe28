/*
 * Builds the cell lists of the protocol pages for one appeal. PreparePage first checks that the
 * appeal, participant, human test, subject, complect, variants, region and registration sheet all
 * exist, and stops through MissingProtocolData when one is absent. It then fills the texts shared
 * by all pages and dispatches by page. Pages 1 to 3 take form texts from FormTexts, page 8 takes
 * the decision page, and pages 4 to 7 and 9 take appendix texts from AppendixTexts, which uses
 * VariantOf and TaskLines to pair each task with its stored answer. Each prepared page, hidden or
 * shown, is stored in the printer's Pages map under its number.
 */
#include "AppendixPrinter.h"
#include "AppendixPrinterLog.h"
#include "CAppeal.h"
#include "CException.h"
#include "CHumanTest.h"
#include "CSubject.h"
#include "CTOvoExtendedData.h"
#include "CSchool.h"
#include "CSheet_E.h"
#include "CMarksData.h"
#include "RbdRegion.h"
#include "CTime.h"
#include "Logging.h"
#include "ProtocolAppendix.h"
#include "ProtocolWords.h"
#include "CTask.h"
#include "CTaskArray.h"
#include "CTasksConfig.h"
#include "CVariant.h"
#include "CVariantArray.h"
#include "CAnswersData.h"
#include "CSheet_R.h"

#include <ctime>

using QorControlAC::Internal::kPrinterLogModule;
using QorControlAC::Internal::kPrinterLogSource;

namespace {

// Method name passed to the log traces of PreparePage.
const char kPrepare[] = "CAppealPrinter::PreparePage";

// The current local date's field `format` ("%d", "%m", "%y").
CString Today(const std::tm& now, const char* format) {
    // Eight bytes are ample for the two-character day, month or two-digit year fields these
    // callers ask for.
    char text[8] = {};
    std::strftime(text, sizeof text, format, &now);
    return CString(text);
}

// Declared ahead so AppendixTexts can call it; [[noreturn]] lets the code right after a check use
// the checked value without a further branch.
[[noreturn]] void MissingProtocolData(const char* source);

// The form's texts; the sources were checked by the caller.
AppendixPrinterWords::Form FormTexts(const CAppeal& appeal,
                                     const AppendixPrinterWords::Common& common, BOOL oral) {
    // These pointers were all checked by PreparePage before this call, so only the optional
    // school, sheet D and marks are tested here.
    const auto participant = appeal.GetParticipant();
    const auto test = appeal.GetHumanTest();
    const auto complect = test->GetComplect();
    const auto registration = complect->GetSheet_R();
    AppendixPrinterWords::Form f;
    f.region = common.region;
    f.regionName = participant->GetRegion()->GetRegionName();
    f.subject = common.subject;
    f.subjectName = test->GetSubject()->GetSubjectName();
    // Zero-padded to four digits, e.g. station 12 prints as 0012.
    f.stationCode.Format("%04ld", registration->GetStationCode());
    f.auditoriumCode = registration->GetAuditoriumCode();
    // The auditorium comes from the registration sheet first, then from the test, and is shown as
    // four question marks when both are empty.
    if (f.auditoriumCode.IsEmpty())
        f.auditoriumCode = test->GetAuditoriumCode();
    if (f.auditoriumCode.IsEmpty())
        f.auditoriumCode = "????";
    const RBD::CSchool* school = participant->GetSchool();
    // Without a school the code prints as 999999 and the name as a warning text, so the form still
    // prints.
    f.schoolCode.Format("%06ld", school ? school->GetSchoolCode() : 999999L);
    f.schoolName = school ? school->GetSchoolName() : CString("отсутствует ОО!!!");
    f.surname = participant->GetSurname();
    f.name = participant->GetName();
    f.secondName = participant->GetSecondName();
    // Document series and number are joined with five spaces between them.
    f.document = participant->GetDocumentSeries() + "     " + participant->GetDocumentNumber();
    // The form's date is read from the clock anew; the year boxes share it.
    const std::time_t clock = AppendixPrinterWords::ProtocolClock()();
    std::tm now{};
    localtime_r(&clock, &now);
    f.day = Today(now, "%d");
    f.month = Today(now, "%m");
    f.year = Today(now, "%y");
    f.stuffCode = complect->GetStuffCode();
    // The seven-digit audio sheet code is filled only for oral appeals whose complect has sheet D;
    // otherwise hasAudio keeps its default.
    if (oral && complect->GetSheet_D()) {
        f.hasAudio = TRUE;
        f.audioSheetCode.Format("%07ld", complect->GetSheet_D()->GetSheetCode());
    }
    // Without marks, mark5 stays as constructed; this form does not require them.
    if (test->GetMarks())
        f.mark5.Format("%ld", test->GetMarks()->GetMark5());
    return f;
}

// A number the pages print with "%d" (or another format).
CString Number(long value, const char* format = "%ld") {
    CString text;
    text.Format(format, value);
    return text;
}

// The variant the human test names; the subject's first one when it names none of them.
_smart_ptr_t<SCHEME::CVariant> VariantOf(const SCHEME::CSubject& subject, long code) {
    // Returns an empty pointer only when the subject has no variants; PreparePage stops before
    // that for every caller.
    const auto variants = subject.GetVariants();
    if (!variants || variants->Size() == 0)
        return _smart_ptr_t<SCHEME::CVariant>();
    const auto found = variants->GetByCode(code);
    // Example: code 12 with no variant of that code yields the variant at index 0.
    return found ? found : variants->Get(0);
}

// The tasks of `variant` labelled by `config`, each with its answer in `answers`.
std::vector<AppendixPrinterWords::TaskLine> TaskLines(const SCHEME::CVariant* variant,
                                                      SCHEME::CTasksConfig* config,
                                                      const CAnswersData& answers) {
    std::vector<AppendixPrinterWords::TaskLine> lines;
    // A null variant, or one without a task array, gives an empty list.
    const auto tasks = variant ? variant->GetTasks() : _smart_ptr_t<SCHEME::CTaskArray>();
    if (!tasks)
        return lines;
    for (unsigned long i = 0; i < tasks->Size(); ++i) {
        const auto& task = tasks->Get(i);
        // Null entries are skipped, so the list may be shorter than the task array.
        if (!task)
            continue;
        AppendixPrinterWords::TaskLine line;
        line.number = task->GetTaskNumber();
        line.type = task->GetTaskTypeCode();
        // The label comes from TaskLabel, which falls back to a numbered form when the config has
        // no entry.
        line.label =
            AppendixPrinterWords::TaskLabel(config, line.type, task->GetMainNumber(), line.number);
        // Task types 1 to 3 keep their answers in the arrays B to D (GetAnswers(1) to (3)).
        const auto part = line.type >= 1 && line.type <= 3 ? answers.GetAnswers(line.type)
                                                           : _smart_ptr_t<CAnswerArray>();
        // Tasks of other types, or without a stored answer, keep answered false and an empty
        // answer and category.
        const auto answer = part ? part->GetByNumber(line.number) : _smart_ptr_t<CAnswer>();
        if (answer) {
            line.answered = TRUE;
            line.answer = answer->GetAnswerValue();
            // The category is printed with %ld, e.g. 2 becomes "2".
            line.category = Number(answer->GetCategoryValue());
        }
        lines.push_back(line);
    }
    return lines;
}

// The texts of page 4, 5, 6, 7 or 9 when shown; what that page reads must be there.
AppendixPrinterWords::Appendix AppendixTexts(const CAppeal& appeal,
                                             const CAppealPrinter::Print2AP& data, long page,
                                             const SCHEME::CSubject* oralSubject) {
    const auto test = appeal.GetHumanTest();
    const SCHEME::CSubject& subject = *test->GetSubject();
    const auto complect = test->GetComplect();
    AppendixPrinterWords::Appendix a;
    const auto answers = test->GetAnswers();
    // Every appendix page needs the answers, so their absence stops any shown page among 4 to 7
    // and 9.
    if (!answers)
        MissingProtocolData("ответы участника");
    a.subjectCode = subject.GetSubjectCode();
    // All tasks of the variant go into a.tasks whatever the page; each page builder filters them
    // by type.
    const auto variant = VariantOf(subject, test->GetVariantCode());
    a.tasks = TaskLines(variant.get(), subject.GetTasksConfig(), *answers);
    if (page == 6) {
        // Page 6 lists the first variant of the oral subject, but it takes the answers from this
        // test's own answer data.
        const auto oral =
            oralSubject ? oralSubject->GetVariants() : _smart_ptr_t<SCHEME::CVariantArray>();
        if (!oral || oral->Size() == 0)
            MissingProtocolData("варианты предмета устной части");
        a.oralTasks = TaskLines(oral->Get(0).get(), oralSubject->GetTasksConfig(), *answers);
    }
    if (page == 7) {
        const auto oral = answers->GetAnswersD();
        // Oral categories 1 to 8, with X for each number that has no answer; e.g. answers only for
        // 1 and 3 give two values and six X.
        for (long n = 1; n <= 8; ++n) {
            const auto answer = oral ? oral->GetByNumber(n) : _smart_ptr_t<CAnswer>();
            a.oralCategories.push_back(answer ? Number(answer->GetCategoryValue()) : CString("X"));
        }
        // Three digits, e.g. variant 7 becomes 007.
        a.variantCode = Number(test->GetVariantCode(), "%03ld");
        if (data.IsOral && complect->GetSheet_RO()) {
            a.hasAudioVariant = TRUE;
            a.audioVariantCode = Number(complect->GetSheet_RO()->GetVariantCode(), "%03ld");
        }
        const auto marks = test->GetMarks();
        if (!marks)
            MissingProtocolData("баллы участника");
        a.primaryMark = Number(marks->GetPrimaryMark());
        a.mark5 = Number(marks->GetMark5());
        // Only the parts the page shows are asked for.
        const BOOL oralOnly = data.IsOral && !data.IsOralFull;
        // Example: an oral appeal without the written part needs only the D result. A written
        // appeal needs B, and also C unless WithoutSheet2 or IsTovoExam is set.
        if (!oralOnly) {
            if (!marks->GetResultB())
                MissingProtocolData("результат части B");
            a.primaryMarkB = Number(marks->GetResultB()->GetPrimaryMark());
            if (!data.WithoutSheet2 && !data.IsTovoExam) {
                if (!marks->GetResultC())
                    MissingProtocolData("результат части C");
                a.primaryMarkC = Number(marks->GetResultC()->GetPrimaryMark());
            }
        }
        if (data.IsOral) {
            if (!marks->GetResultD())
                MissingProtocolData("результат части D");
            a.primaryMarkD = Number(marks->GetResultD()->GetPrimaryMark());
        }
    }
    // Page 9 copies the exam date, stuff code, registration barcode and the extended data's
    // checksum and agreement date as they are.
    if (page == 9) {
        const CTOvoExtendedData& tovo = test->GetTovoData();
        a.examDate = test->GetExamDate();
        a.stuffCode = complect->GetStuffCode();
        a.barcodeR = complect->GetBarcode_R();
        a.checkSum = tovo.GetCheckSum();
        a.agreementDate = tovo.GetAgreementDate();
    }
    return a;
}

// Throws a user exception whose message names the missing source.
[[noreturn]] void MissingProtocolData(const char* source) {
    CString text;
    text.Format("Нет данных для протокола: %s.", source);
    // Allocated with new in the framework's manner: whoever catches the CException pointer must
    // call Delete on it after reading the message.
    throw new CUserException(text);
}

// Pages 4 to 7 and 9: each page's own contents.
void AddAppendixPage(CAppealPrinter::page_t& prepared, long page,
                     const CAppealPrinter::Print2AP& data, const AppendixPrinterWords::Words& words,
                     const AppendixPrinterWords::Appendix& texts,
                     const std::vector<CTOvoExtendedData::tovo_marks_data_t>& answers) {
    // Page numbers other than 4 to 7 and 9 add nothing here.
    switch (page) {
        case 4:
            AppendixPrinterWords::AddShortAnswerAppendix(prepared, words, texts);
            break;
        case 5:
            AppendixPrinterWords::AddDetailedAnswerAppendix(prepared, words, texts);
            break;
        case 6:
            AppendixPrinterWords::AddOralAppendix(prepared, data, words, texts);
            break;
        case 7:
            AppendixPrinterWords::AddBriefProtocol(prepared, data, words, texts);
            break;
        case 9:
            // Page 9 also receives the extended answers, from which the task 25 matrix is drawn.
            AppendixPrinterWords::AddAnswerProtocol(prepared, texts, answers);
            break;
        default:
            break;
    }
}

}  // namespace

// A nonzero hide keeps only the common cells and marks the page hidden. A page number outside 1 to
// 9 prepares nothing, but the checks still run and the time is still logged.
void CAppealPrinter::PreparePage(long page, const Print2AP& data, int hide) {
    using namespace QorUtilLibrary::Logging;
    Trace(Level::Error, kPrinterLogModule, kPrinterLogSource, kPrepare, __LINE__,
          "Подготовка страницы №%ld...\r\n", page);
    // Start time for the elapsed-time trace at the end, read from the same clock the page texts
    // use.
    const std::time_t started = AppendixPrinterWords::ProtocolClock()();

    // Every page, hidden or not, carries cells drawn from these; a missing one stops the run
    // rather than printing a protocol with holes.
    if (!data.Appeal)
        MissingProtocolData("апелляция");
    const CAppeal& appeal = *data.Appeal;
    if (!appeal.GetParticipant())
        MissingProtocolData("участник");
    const auto test = appeal.GetHumanTest();
    if (!test)
        MissingProtocolData("экзамен участника");
    if (!test->GetSubject())
        MissingProtocolData("предмет");
    if (!test->GetComplect())
        MissingProtocolData("комплект");

    // Pages 4 to 9 fall back on the subject's first variant; a subject without any cannot print.
    const auto variants = test->GetSubject()->GetVariants();
    if (!variants || variants->Size() == 0)
        MissingProtocolData("варианты предмета");
    const auto participant = appeal.GetParticipant();
    if (!participant->GetRegion())
        MissingProtocolData("регион участника");
    const auto complect = test->GetComplect();
    const auto registration = complect->GetSheet_R();
    if (!registration)
        MissingProtocolData("регистрационный бланк");
    // The oral appendix lists the tasks of the oral subject: the oral sheet's own subject when the
    // appeal covers both parts.
    const SCHEME::CSubject* oralSubject = nullptr;
    // For a written-plus-oral appeal the subject comes from sheet D and stays null without sheet
    // D. An oral-only appeal uses the test's subject, and a non-oral appeal keeps null.
    if (data.IsOral)
        oralSubject = !data.IsOralFull         ? test->GetSubject()
                      : complect->GetSheet_D() ? complect->GetSheet_D()->GetSubject()
                                               : nullptr;
    // Only a shown page 6 needs the oral subject, so hidden pages and other pages pass without it.
    if (page == 6 && !hide && !oralSubject)
        MissingProtocolData("предмет устной части");
    const AppendixPrinterWords::Words words =
        AppendixPrinterWords::ForAppeal(appeal.GetAppealTypeCode(), appeal.GetREGIONCODE());

    AppendixPrinterWords::Common common;
    // The appeal number stays empty when the appeal ID is null.
    if (!appeal.GetAppealID().IsNull())
        common.appealNumber.Format("%s", appeal.GetAppealID().AsText().GetString());
    common.identity = appeal.GetIdentity().AsText();
    // An identity whose text form reads NULL prints as an empty cell.
    if (common.identity == "NULL")
        common.identity.Empty();
    common.person = words.person;
    // Surname, name, second name, document series and number, joined by four spaces each.
    common.fullNameAndDoc.Format(
        "%s    %s    %s    %s    %s", participant->GetSurname().GetString(),
        participant->GetName().GetString(), participant->GetSecondName().GetString(),
        participant->GetDocumentSeries().GetString(), participant->GetDocumentNumber().GetString());
    common.region = AppendixPrinterWords::TwoDigits(appeal.GetREGIONCODE());
    common.subject = AppendixPrinterWords::TwoDigits(test->GetSubject()->GetSubjectCode());
    const std::time_t clock = AppendixPrinterWords::ProtocolClock()();
    std::tm now{};
    localtime_r(&clock, &now);
    common.day = Today(now, "%d");
    common.month = Today(now, "%m");
    common.year = Today(now, "%y");

    const char* names[] = {"Форма 2-%cП", "Приложение к форме 2-%cП (1)",
                           "Приложение к форме 2-%cП (2)", "Приложение к форме 2-%cП (3)",
                           "Материалы к форме 2-%cП (4)"};
    if (page >= 1 && page <= 9) {
        CString name;
        // Pages 1 to 3 share names[0], and pages 4 to 7 take names[page - 3]; e.g. page 5 gets
        // index 2. Pages 8 and 9 keep an empty name.
        if (page <= 7)
            name.Format(names[page <= 3 ? 0 : page - 3], words.formLetter);
        page_t prepared(name, FALSE);
        AppendixPrinterWords::AddCommon(prepared, page, common);
        if (!hide) {
            AppendixPrinterWords::AddSignatureBlock(prepared, page, words, appeal.GetREGIONCODE());
            // Pages 1 to 3 get the form, page 8 the decision page built from the extended data's
            // container and file names, and the rest the appendix.
            if (page <= 3)
                AppendixPrinterWords::AddForm(prepared, data, words,
                                              FormTexts(appeal, common, data.IsOral));
            else if (page == 8)
                AppendixPrinterWords::AddDecisionPage(prepared, words,
                                                      test->GetTovoData().GetContainerName(),
                                                      test->GetTovoData().GetFileName());
            else
                AddAppendixPage(prepared, page, data, words,
                                AppendixTexts(appeal, data, page, oralSubject),
                                test->GetTovoData().GetAnswers());
        } else {
            // A hidden page keeps its name and common cells but gets no page-specific content or
            // signature block.
            prepared.hide = TRUE;
        }
        // The map keeps a page prepared before: a second preparation changes nothing.
        Pages.emplace(static_cast<int>(page), prepared);
    }
    // Elapsed time from the protocol clock, e.g. a difference of 75 seconds shows as 1 minute 15
    // seconds.
    Trace(Level::Debug, kPrinterLogModule, kPrinterLogSource, kPrepare, __LINE__,
          "Лист №%ld подготовлен за %s", page,
          CTimeSpan(AppendixPrinterWords::ProtocolClock()() - started)
              .Format(" %D дней, %H часов %M минут %S секунд\r\n")
              .GetString());
}
