#include "AppendixPrinter.h"
#include "CAppeal.h"
#include "CException.h"
#include "CHumanTest.h"
#include "CSubject.h"
#include "CTime.h"
#include "Logging.h"
#include "ProtocolWords.h"

#include <ctime>

namespace {

const char kModule[] = "QorControlAC";
const char kSource[] = "AppendixPrinter";
const char kPrepare[] = "CAppealPrinter::PreparePage";

// The current local date's field `format` ("%d", "%m", "%y").
CString Today(const std::tm& now, const char* format) {
    char text[8] = {};
    std::strftime(text, sizeof text, format, &now);
    return CString(text);
}

[[noreturn]] void Missing(const char* source) {
    CString text;
    text.Format("Нет данных для протокола: %s.", source);
    throw new CUserException(text);
}

}  // namespace

void CAppealPrinter::PreparePage(long page, const Print2AP& data, int hide) {
    using namespace QorUtilLibrary::Logging;
    Trace(Level::Error, kModule, kSource, kPrepare, __LINE__, "Подготовка страницы №%ld...\r\n",
          page);
    const CTime started = CTime::GetCurrentTime();

    // Every page, hidden or not, carries cells drawn from these; a missing one stops the run
    // rather than printing a protocol with holes.
    if (!data.Appeal)
        Missing("апелляция");
    const CAppeal& appeal = *data.Appeal;
    if (!appeal.GetParticipant())
        Missing("участник");
    const auto test = appeal.GetHumanTest();
    if (!test)
        Missing("экзамен участника");
    if (!test->GetSubject())
        Missing("предмет");
    if (!test->GetComplect())
        Missing("комплект");

    const auto participant = appeal.GetParticipant();
    const AppendixPrinterWords::Words words =
        AppendixPrinterWords::ForAppeal(appeal.GetAppealTypeCode(), appeal.GetREGIONCODE());

    AppendixPrinterWords::Common common;
    if (!appeal.GetAppealID().IsNull())
        common.appealNumber.Format("%s", appeal.GetAppealID().AsText().GetString());
    common.identity = appeal.GetIdentity().AsText();
    if (common.identity == "NULL")
        common.identity.Empty();
    common.person = words.person;
    common.fullNameAndDoc.Format(
        "%s    %s    %s    %s    %s", participant->GetSurname().GetString(),
        participant->GetName().GetString(), participant->GetSecondName().GetString(),
        participant->GetDocumentSeries().GetString(), participant->GetDocumentNumber().GetString());
    common.region = AppendixPrinterWords::TwoDigits(appeal.GetREGIONCODE());
    common.subject = AppendixPrinterWords::TwoDigits(test->GetSubject()->GetSubjectCode());
    const std::time_t clock = std::time(nullptr);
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
        if (page <= 7)
            name.Format(names[page <= 3 ? 0 : page - 3], words.formLetter);
        page_t prepared(name, FALSE);
        AppendixPrinterWords::AddCommon(prepared, page, common);
        if (!hide)
            AppendixPrinterWords::AddSignatureBlock(prepared, page, words, appeal.GetREGIONCODE());
        else
            prepared.hide = TRUE;
        // The map keeps a page prepared before: a second preparation changes nothing.
        Pages.emplace(static_cast<int>(page), prepared);
    }
    Trace(Level::Debug, kModule, kSource, kPrepare, __LINE__, "Лист №%ld подготовлен за %s", page,
          (CTime::GetCurrentTime() - started)
              .Format(" %D дней, %H часов %M минут %S секунд\r\n")
              .GetString());
}
