/*
 * Prints an already saved protocol workbook through Excel. It starts two Excel instances, opens
 * the saved file in one and the template in the other, checks that the file has a first sheet and
 * the template has three sheets, prints the file's workbook and quits both instances. Every
 * failure appends a message to *error and returns false, and success returns true.
 */
#include "AppendixPrinter.h"
#include "CException.h"
#include "QorSheet.h"

// Of the eight Variant arguments only v8 is read. error must point to a string, because every
// failure path appends to it.
bool CAppealPrinter::PrintOut(const char* templatePath, const char* file, const Variant&,
                              const Variant&, const Variant&, const Variant&, const Variant&,
                              const Variant&, const Variant&, const Variant& v8, CString* error) {
    using namespace ExcelWrapper;
    QorSheet::Register();
    CApplication fileApp, templateApp;
    if (!fileApp.CreateDispatch("Excel.Application") ||
        !templateApp.CreateDispatch("Excel.Application")) {
        *error += "Ошибка запуска приложения Excel! (2)";
        return false;
    }
    const Variant missing = Variant::Missing();
    // Twelve placeholders fill the optional parameters of Workbooks.Open that follow the path.
    const std::vector<Variant> rest(12, missing);
    CWorkbooks fileBooks, templateBooks;
    CWorkbook fileBook, templateBook;
    auto quitBoth = [&] {
        fileApp.Quit();
        templateApp.Quit();
    };
    // Shared ending for thrown failures: it closes whatever was opened, quits both instances,
    // appends the text and returns false.
    auto cleanUp = [&](const CString& text) {
        // Each step on its own: one failing close must not keep the others from running.
        auto quietly = [](auto step) {
            try {
                step();
            } catch (...) {
            }
        };
        quietly([&] {
            if (static_cast<IDispatch*>(fileBook))
                fileBook.Close(Variant(false), missing, missing);
        });
        quietly([&] {
            if (static_cast<IDispatch*>(fileBooks))
                fileBooks.Close();
        });
        quietly([&] {
            if (static_cast<IDispatch*>(templateBook))
                templateBook.Close(Variant(false), missing, missing);
        });
        quietly([&] { fileApp.Quit(); });
        quietly([&] { templateApp.Quit(); });
        *error += text;
        return false;
    };
    try {
        fileApp.put_DisplayAlerts(false);
        templateApp.put_DisplayAlerts(false);
        fileBooks.AttachDispatch(fileApp.get_Workbooks());
        templateBooks.AttachDispatch(templateApp.get_Workbooks());
        fileBook.AttachDispatch(fileBooks.Open(file, rest));
        templateBook.AttachDispatch(templateBooks.Open(templatePath, rest));
        // An open that returns no dispatch quits both instances without closing any workbook.
        if (!static_cast<IDispatch*>(fileBook) || !static_cast<IDispatch*>(templateBook)) {
            quitBoth();
            *error += "Ошибка открытия файла шаблона при печати.";
            return false;
        }
        CWorksheets fileSheets(fileBook.get_Worksheets());
        CWorksheets templateSheets(templateBook.get_Worksheets());
        CWorksheet sheet(fileSheets.get_Item(Variant(int16_t(1))));
        CWorksheet first(templateSheets.get_Item(Variant(int16_t(1))));
        CWorksheet second(templateSheets.get_Item(Variant(int16_t(2))));
        CWorksheet third(templateSheets.get_Item(Variant(int16_t(3))));
        // Printing goes ahead only when all four sheets are found.
        if (!static_cast<IDispatch*>(sheet) || !static_cast<IDispatch*>(first) ||
            !static_cast<IDispatch*>(second) || !static_cast<IDispatch*>(third)) {
            quitBoth();
            *error += "Не найдены листы в файле.";
            return false;
        }
        // v8 goes in the argument position where _DoPrintProtocol passes its printer.
        fileBook.PrintOut(missing, missing, missing, missing, v8, missing, missing);
        fileBooks.Close();
        templateBook.Close(Variant(false), missing, missing);
        // Both instances are quit even though only the file's workbooks collection was closed.
        quitBoth();
        return true;
    } catch (CException* e) {
        char buffer[2048] = {};
        // The message is copied out before Delete frees the heap-allocated exception.
        e->GetErrorMessage(buffer, sizeof buffer);
        e->Delete();
        return cleanUp(buffer);
    } catch (const _com_error& e) {
        // An automation failure ends the same way instead of leaving the exported call.
        return cleanUp(e.Description().IsEmpty() ? e.ErrorMessage() : e.Description());
    }
}
