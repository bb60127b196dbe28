#include "AppendixPrinter.h"
#include "CAppeal.h"
#include "CException.h"
#include "CHumanTest.h"
#include "CTime.h"
#include "Logging.h"

namespace {

const char kModule[] = "QorControlAC";
const char kSource[] = "AppendixPrinter";
const char kPrepare[] = "CAppealPrinter::PreparePage";

char FormLetter(long appealType) {
    switch (appealType) {
        case 1:
        case 2:
            return 'А';
        case 3:
        case 4:
            return 'П';
        case 5:
            return 'С';
        default:
            return 'Н';
    }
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

    const char letter = FormLetter(appeal.GetAppealTypeCode());
    const char* names[] = {"Форма 2-%cП", "Приложение к форме 2-%cП (1)",
                           "Приложение к форме 2-%cП (2)", "Приложение к форме 2-%cП (3)",
                           "Материалы к форме 2-%cП (4)"};
    if (page >= 1 && page <= 9) {
        CString name;
        if (page <= 7)
            name.Format(names[page <= 3 ? 0 : page - 3], letter);
        page_t prepared(name, hide ? TRUE : FALSE);
        // The map keeps a page prepared before: a second preparation changes nothing.
        Pages.emplace(static_cast<int>(page), prepared);
    }
    Trace(Level::Debug, kModule, kSource, kPrepare, __LINE__, "Лист №%ld подготовлен за %s", page,
          (CTime::GetCurrentTime() - started)
              .Format(" %D дней, %H часов %M минут %S секунд\r\n")
              .GetString());
}
