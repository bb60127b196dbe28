/*
 * Runs the whole printing of an appeal's protocol in Excel. _DoPrintProtocol derives the oral,
 * full-oral, exam-type and exchanged flags from the appeal's test and complect, then opens the
 * template found by AppendixPrinterFiles. It prepares pages 1 to 9 with PreparePage, renders them
 * into the workbook, saves a copy in a folder named after the appeal's GUID and prints it. A
 * status number advances through these phases and is written into failure messages, so the failing
 * phase can be told. DoPrintProtocol picks the kind from the appeal type and runs a fresh printer
 * object.
 */
#include <ctime>
#include <exception>

#include "AppendixPrinter.h"
#include "AppendixPrinterLog.h"
#include "CAppeal.h"
#include "CCommentCreater.h"
#include "CComplect.h"
#include "CException.h"
#include "CHumanTest.h"
#include "CTime.h"
#include "DIRFN.h"
#include "Logging.h"
#include "ProtocolFiles.h"
#include "QorSheet.h"

using QorControlAC::Internal::kPrinterLogModule;
using QorControlAC::Internal::kPrinterLogSource;

namespace {

const char kRun[] = "CAppealPrinter::_DoPrintProtocol";

using QorUtilLibrary::Logging::Level::Debug;
using QorUtilLibrary::Logging::Level::Error;
using QorUtilLibrary::Logging::Level::Tracing;

// Elapsed time since the given moment, formatted by CTimeSpan::Format.
CString Took(const CTime& since, const char* format) {
    return (CTime::GetCurrentTime() - since).Format(format);
}

// Text form of the GUID without braces, upper-cased; e.g. {ab-12} becomes AB-12.
CString GuidFolderName(const CGuid& id) {
    CString text = id.AsText();
    text.Remove('{');
    text.Remove('}');
    text.MakeUpper();
    return text;
}

// The given number of optional-argument placeholders, e.g. 12 for Workbooks.Open.
std::vector<Variant> Missing(size_t count) {
    return std::vector<Variant>(count, Variant::Missing());
}

}  // namespace

// Returns 1 when the workbook was saved and sent to print, and 0 otherwise, with the reason added
// through comment. out is only set to 0.
int CAppealPrinter::_DoPrintProtocol(const CAppeal& appeal, const CKorvaneSettings& settings,
                                     const CString& printer, long& out, short& kind,
                                     CString* error) {
    using namespace ExcelWrapper;
    const CTime started = CTime::GetCurrentTime();
    CCommentCreater comment(error, kRun);
    out = 0;

    // The flags come from the appeal's human test and its complect; either may be absent.
    BOOL isOral = FALSE, isOralFull = FALSE, isJav = FALSE, isExchanged = FALSE;
    int status = 1;
    if (const auto test = appeal.GetHumanTest()) {
        const long type = test->GetTestTypeCode();
        // Test types 5, 7 and 8 set isJav, which needs only one template sheet and changes which
        // pages are hidden.
        isJav = type == 5 || type == 7 || type == 8;
        if (const auto complect = test->GetComplect()) {
            const auto oral = complect->GetSheet_D();
            // Oral means sheet D exists with a non-null ID. Full oral also needs an AB sheet with
            // a non-null ID, and is checked only when the appeal is oral.
            isOral = oral && !oral->GetSheetID().IsNull();
            if (isOral) {
                const auto written = complect->GetSheet_AB();
                isOralFull = written && !written->GetSheetID().IsNull();
            }
            isExchanged = !complect->GetExchangedID().IsNull();
        }
    }
    const CString examKind = "ОЛК-9";
    // kind 2 selects the first word, and any other kind selects the second.
    const CString subjectWord = kind == 2 ? "перепроверки" : "апелляции";

    status = 2;
    CString beside;
    // beside receives the path that was looked for, so the message can name it when no usable
    // template is found.
    const CString templatePath = AppendixPrinterFiles::FindTemplate(beside);
    if (templatePath.IsEmpty()) {
        comment.AddError("Не найден файл\n'" + beside +
                         "'\nили к файлу нет доступа на чтение и запись.");
        return 0;
    }

    QorSheet::Register();
    CApplication excel;
    if (!excel.CreateDispatch("Excel.Application")) {
        comment.AddError("Ошибка запуска приложения Excel.");
        return 0;
    }

    int result = 0;
    CWorkbooks books;
    CWorkbook book;
    auto closeAll = [&] {
        // Closing is best effort: the run's own failure is what gets reported.
        try {
            if (static_cast<IDispatch*>(book))
                book.Close(Variant(false), Variant::Missing(), Variant::Missing());
        } catch (...) {
        }
        try {
            if (static_cast<IDispatch*>(books))
                books.Close();
        } catch (...) {
        }
        try {
            excel.Quit();
        } catch (...) {
        }
    };
    // Failure path for framework and standard exceptions: it adds the message with the status and
    // template path, closes everything and sets result to 0.
    auto failedWith = [&](const CString& message) {
        CString text;
        text.Format("\nСтатус '%d':\r\n%s\r\nПуть: %s", status, message.GetString(),
                    templatePath.GetString());
        comment.AddError(message + text);
        closeAll();
        result = 0;
    };
    try {
        status = 3;
        excel.put_DisplayAlerts(false);
        books.AttachDispatch(excel.get_Workbooks());
        status = 4;
        book.AttachDispatch(books.Open(templatePath, Missing(12)));
        status = 5;
        if (!static_cast<IDispatch*>(book)) {
            excel.Quit();
            comment.AddError("Ошибка открытия файла шаблона.");
            return 0;
        }
        CWorksheets sheets(book.get_Worksheets());
        CWorksheet sheet1(sheets.get_Item(Variant(int16_t(1))));
        CWorksheet sheet2, sheet3;
        // An isJav template needs only sheet 1, and sheet2 and sheet3 then stay without a
        // dispatch. Other templates need three sheets.
        if (isJav) {
            if (!static_cast<IDispatch*>(sheet1)) {
                excel.Quit();
                comment.AddError("Не найдены листы в файле.");
                return 0;
            }
        } else {
            sheet2.AttachDispatch(sheets.get_Item(Variant(int16_t(2))));
            sheet3.AttachDispatch(sheets.get_Item(Variant(int16_t(3))));
            if (!static_cast<IDispatch*>(sheet1) || !static_cast<IDispatch*>(sheet2) ||
                !static_cast<IDispatch*>(sheet3)) {
                excel.Quit();
                comment.AddError("Не найдены листы в файле. (3)");
                return 0;
            }
        }

        // data holds pointers to the local sheets, so it is used only while they live in this try
        // block.
        Print2AP data(&appeal, &sheet1, &sheet2, &sheet3);
        data.IsOral = isOral;
        data.IsOralFull = isOralFull;
        data.IsJavExam = isJav;
        data.IsExchanged = isExchanged;
        data.Kind = kind;
        data.ExamKindText = examKind;
        data.SubjectWord = subjectWord;

        status = 6;
        CTime phase = CTime::GetCurrentTime();
        QorUtilLibrary::Logging::Trace(Error, kPrinterLogModule, kPrinterLogSource, kRun, __LINE__,
                                       "%s", "Подготовка страниц...\r\n");
        const bool jav = data.IsJavExam, tovo = data.IsTovoExam;
        // One hide flag per page 1 to 9; pages 8 and 9 are always hidden here. Example: kind 1,
        // not isJav, not oral, with IsTovoExam and WithoutSheet2 false, shows pages 1, 4, 5 and 7
        // and hides 2, 3, 6, 8 and 9.
        const int hides[] = {
            data.Kind != 1 || jav,
            data.Kind != 2 || jav || tovo,
            !jav,
            jav || tovo || (data.IsOral && !data.IsOralFull),
            data.WithoutSheet2 || jav || tovo,
            !data.IsOral || jav,
            jav,
            1,
            1,
        };
        // Every page is prepared in order, hidden ones included. PreparePage throws when protocol
        // data is missing, which ends in the catch blocks below.
        for (long page = 1; page <= 9; ++page)
            PreparePage(page, data, hides[page - 1]);
        QorUtilLibrary::Logging::Trace(
            Debug, kPrinterLogModule, kPrinterLogSource, kRun, __LINE__,
            "Страницы подготовлены за %s",
            Took(phase, " %D дней, %H часов %M минут %S секунд\r\n").GetString());

        phase = CTime::GetCurrentTime();
        // The workbook is rendered only after all nine pages are in Pages.
        Render(book);
        QorUtilLibrary::Logging::Trace(Debug, kPrinterLogModule, kPrinterLogSource, kRun, __LINE__,
                                       "Книга Excel сформирована за %s",
                                       Took(phase, "%H часов %M минут %S секунд\r\n").GetString());

        phase = CTime::GetCurrentTime();
        // The copy goes into a subfolder of the image-sheet folder named by GuidFolderName, and
        // its file name depends on the exam type, kind and oral flags.
        const CString folder = DIRFN::IOSlash(
            DIRFN::IOSlash(settings.GetImageSheets(), 1) + GuidFolderName(appeal.GetAppealID()), 1);
        DIRFN::CreateDirectoryA(folder, nullptr);
        const CString copy =
            AppendixPrinterFiles::CopyName(folder, isJav, kind, isOral, isOralFull);
        // Status 7 covers saving, printing and closing.
        status = 7;
        QorUtilLibrary::Logging::Trace(Tracing, kPrinterLogModule, kPrinterLogSource, kRun,
                                       __LINE__, "\tПапка сохранения: '%s'\r\n", copy.GetString());
        const Variant missing = Variant::Missing();
        book.SaveAs(Variant(copy), missing, missing, missing, missing, missing, 1L, missing,
                    missing, missing, missing);
        // An empty printer name passes Missing, which leaves the choice of printer to Excel.
        book.PrintOut(missing, missing, missing, missing,
                      printer.IsEmpty() ? missing : Variant(printer), missing, missing);
        // The workbook is closed without saving again, because SaveAs has already written the
        // copy.
        book.Close(Variant(false), missing, missing);
        books.Close();
        excel.Quit();
        sheet1.ReleaseDispatch();
        sheet2.ReleaseDispatch();
        sheet3.ReleaseDispatch();
        status = 8;
        QorUtilLibrary::Logging::Trace(Debug, kPrinterLogModule, kPrinterLogSource, kRun, __LINE__,
                                       "Книга Excel сохранена за %s",
                                       Took(phase, "%H часов %M минут %S секунд\r\n").GetString());
        result = 1;
    } catch (const _com_error& e) {
        CString text;
        // The COM failure is reported with its source, the current status, the HRESULT in eight
        // hex digits and both messages; e.g. a failure while opening the template carries status
        // 4.
        text.Format("Источник: '%s'\nСтатус '%d'\nКод[%08X]: %s\nОписание: %s",
                    e.Source().GetString(), status, static_cast<unsigned>(e.Error()),
                    e.ErrorMessage().GetString(), e.Description().GetString());
        comment.CreateComment(text, 0);
        closeAll();
        result = 0;
    } catch (CException* e) {
        char buffer[2048] = {};
        e->GetErrorMessage(buffer, sizeof buffer);
        e->Delete();
        failedWith(buffer);
    } catch (const std::exception& e) {
        // An accessor's own failure ends the run the same way as a framework exception.
        failedWith(e.what());
    }
    // This is logged whether the run succeeded or failed.
    QorUtilLibrary::Logging::Trace(Debug, kPrinterLogModule, kPrinterLogSource, kRun, __LINE__,
                                   "Форма 2-АП сформирована и отправлена на печать за %s",
                                   Took(started, "%H часов %M минут %S секунд\r\n").GetString());
    return result;
}

namespace AppendixPrinterNS {

void DoPrintProtocol(const CAppeal& appeal, const CKorvaneSettings& settings,
                     const CString& printer) {
    const long type = appeal.GetAppealTypeCode();
    // Appeal types 1 and 2 print as kind 1, and every other type as kind 2. The kind selects the
    // subject word and, through the hide flags, whether page 1 or page 2 is shown.
    short kind = type == 1 || type == 2 ? 1 : 2;
    long out = 0;
    CString error;
    CAppealPrinter printerObject;
    printerObject._DoPrintProtocol(appeal, settings, printer, out, kind, &error);
}

}  // namespace AppendixPrinterNS
