/*
 * Checks the appendix printer's whole protocol run and its stand-alone printing against a
 * recording spreadsheet application, along with the helpers that name the output copy and find the
 * template. ExcelDouble registers an Excel.Application factory that builds an application double;
 * `openGivesBook` and `sheetCount` steer Open and the sheet lookups, and AnswerTheWholeRun adds
 * what a complete run needs. The tests read the shared log either as plain object.member names or
 * through RunCalls, which adds dispatch ids and arguments. The expected order is: start, open,
 * check three worksheets, write and hide pages, save into the images folder, print, close, quit.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AppendixPrinter.h"
#include "CAppeal.h"
#include "DispatchDouble.h"
#include "EnvGuard.h"
#include "ObjectFactory.h"
#include "ProtocolFiles.h"
#include "ProtocolFixture.h"
#include "TempDir.h"

namespace AppendixPrinterRunTest {
namespace {

namespace fs = std::filesystem;

// A ЖАВ run takes the jav name whatever its kind and oral flags. Otherwise kind 2 gives the
// recheck (R) names and kind 1 gives the appeal (AP) names ending in OLK, with Oral added for oral
// and Oral-Full when full is set too; the folder is prefixed exactly as given.
TEST(AppendixPrinterFiles, CopyNamesEndInXlsx) {
    // clang-format off
    const struct { BOOL jav; short kind; BOOL oral, full; const char* name; } cases[] = {
        {TRUE,  2, TRUE,  TRUE,  "d/Protocol-jav-olk.xlsx"},
        {TRUE,  1, FALSE, FALSE, "d/Protocol-jav-olk.xlsx"},
        {FALSE, 2, TRUE,  TRUE,  "d/Protocol-R-Oral-Full.xlsx"},
        {FALSE, 2, TRUE,  FALSE, "d/Protocol-R-Oral.xlsx"},
        {FALSE, 2, FALSE, FALSE, "d/Protocol-R.xlsx"},
        {FALSE, 1, TRUE,  TRUE,  "d/Protocol-AP-Oral-Full-OLK.xlsx"},
        {FALSE, 1, TRUE,  FALSE, "d/Protocol-AP-Oral-OLK.xlsx"},
        {FALSE, 1, FALSE, FALSE, "d/Protocol-AP-OLK.xlsx"},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(AppendixPrinterFiles::CopyName("d/", c.jav, c.kind, c.oral, c.full),
                  CString(c.name));
}

// The template is looked for first beside the library, then under qor in XDG_DATA_HOME, then in
// each XDG_DATA_DIRS entry in order. With none found the result is empty and `named` holds the
// path beside the library; each later step adds a file higher in that order and expects it to win.
TEST(AppendixPrinterFiles, TemplateBesideTheLibraryThenInTheDataFolders) {
    QorTest::TempDir dir("qor-protocol-template");
    for (const char* sub : {"lib", "home/qor", "one/qor", "two/qor"})
        fs::create_directories(dir.Path() / sub);
    // Writes a one-byte template into the given subfolder and returns its full path.
    auto put = [&](const char* sub) {
        std::ofstream(dir.Path() / sub / "protocol-all.xltx") << "x";
        return (dir.Path() / sub / "protocol-all.xltx").string();
    };
    QorTest::EnvGuard home("XDG_DATA_HOME", (dir.Path() / "home").string());
    QorTest::EnvGuard dirs("XDG_DATA_DIRS",
                           (dir.Path() / "one").string() + ":" + (dir.Path() / "two").string());
    const std::string lib = (dir.Path() / "lib").string();
    const CString beside((lib + "/protocol-all.xltx").c_str());
    CString named;

    EXPECT_EQ(AppendixPrinterFiles::FindTemplateIn(lib, named), CString());
    EXPECT_EQ(named, beside);
    const std::string two = put("two/qor");
    EXPECT_EQ(AppendixPrinterFiles::FindTemplateIn(lib, named), CString(two.c_str()));
    const std::string one = put("one/qor");
    EXPECT_EQ(AppendixPrinterFiles::FindTemplateIn(lib, named), CString(one.c_str()));
    const std::string mine = put("home/qor");
    EXPECT_EQ(AppendixPrinterFiles::FindTemplateIn(lib, named), CString(mine.c_str()));
    // Only reading is asked of the template: a read-only one beside the library is taken.
    const std::string local = put("lib");
    ASSERT_EQ(::chmod(local.c_str(), 0444), 0);
    EXPECT_EQ(AppendixPrinterFiles::FindTemplateIn(lib, named), beside);
}

// A spreadsheet application double: every object records into one log; `open` decides what
// Open returns and `sheetCount` how many worksheets answer.
struct ExcelDouble {
    std::shared_ptr<DispatchCallLog> log = std::make_shared<DispatchCallLog>();
    COleDispatchDriver books{new DispatchDouble("books", log)};
    COleDispatchDriver book{new DispatchDouble("book", log)};
    COleDispatchDriver sheets{new DispatchDouble("sheets", log)};
    COleDispatchDriver sheet{new DispatchDouble("sheet", log)};
    // When false, Open answers an empty Variant instead of the workbook.
    bool openGivesBook = true;
    // Lookups with an index above this count answer an empty Variant; nine covers every page of a
    // run.
    long sheetCount = 9;
    // Holds the Excel.Application registration made in the constructor; its factory builds a new
    // application double on the shared log each time it is called.
    std::unique_ptr<ObjectFactory::Registration> registration;

    static DispatchDouble& Of(const COleDispatchDriver& d) {
        return *static_cast<DispatchDouble*>(static_cast<IDispatch*>(d));
    }
    static Variant Obj(const COleDispatchDriver& d) { return Variant(static_cast<IDispatch*>(d)); }

    ExcelDouble() {
        const WORD get = DISPATCH_PROPERTYGET, put = DISPATCH_PROPERTYPUT, call = DISPATCH_METHOD;
        Of(books).On("Open", call, [this](const std::vector<Variant>&, Variant* r, EXCEPINFO*) {
            if (r)
                *r = openGivesBook ? Obj(book) : Variant();
            return S_OK;
        });
        Of(books).Returns("Close", call, Variant());
        Of(book).Returns("Worksheets", get, Obj(sheets));
        Of(book).Returns("Close", call, Variant());
        // The index is converted to a 32-bit integer first, so lookups made with a 16-bit index
        // compare the same way.
        Of(sheets).On("Item", get, [this](const std::vector<Variant>& a, Variant* r, EXCEPINFO*) {
            Variant index;
            Variant::Convert(a.at(0), VT_I4, &index);
            if (r)
                *r = index.GetI4() <= sheetCount ? Obj(sheet) : Variant();
            return S_OK;
        });
        registration = std::make_unique<ObjectFactory::Registration>("Excel.Application", [this] {
            auto* app = new DispatchDouble("app", log);
            app->Returns("DisplayAlerts", DISPATCH_PROPERTYPUT, Variant());
            app->Returns("Workbooks", DISPATCH_PROPERTYGET, Obj(books));
            app->Returns("Quit", DISPATCH_METHOD, Variant());
            return app;
        });
        (void)put;
    }

    // Everything a run that gets through its pages calls: ranges, borders, saving and printing.
    COleDispatchDriver range{new DispatchDouble("range", log)};
    COleDispatchDriver borders{new DispatchDouble("borders", log)};
    COleDispatchDriver border{new DispatchDouble("border", log)};
    // Only runs that get past preparation need these answers, and the early-failure tests never
    // call this; four borders are reported here.
    void AnswerTheWholeRun() {
        const WORD get = DISPATCH_PROPERTYGET, put = DISPATCH_PROPERTYPUT, call = DISPATCH_METHOD;
        Of(sheet).Returns("Range", get, Obj(range));
        Of(sheet).Returns("Visible", put, Variant());
        Of(range).Returns("Value2", put, Variant());
        Of(range).Returns("Borders", get, Obj(borders));
        Of(range).Returns("Delete", call, Variant(true));
        Of(borders).Returns("Count", get, Variant(4L));
        Of(borders).Returns("Item", get, Obj(border));
        Of(border).Returns("LineStyle", put, Variant());
        Of(book).Returns("SaveAs", call, Variant());
        Of(book).Returns("PrintOut", call, Variant());
    }

    // Object and member only, without ids or arguments, for tests that check just the order of
    // calls.
    std::vector<std::string> Calls() const {
        std::vector<std::string> names;
        for (const DispatchCall& c : *log)
            names.push_back(std::string(c.object.GetString()) + "." + c.name.GetString());
        return names;
    }
};

// What _DoPrintProtocol returned, the error text it left and the value it put into its output
// argument.
struct RunOutcome {
    int result;
    CString error;
    long out;
};

// Runs _DoPrintProtocol on an empty appeal with the given images folder and no printer. The error
// text and output start at set values, so the tests can see whether a run appends to, replaces or
// resets them.
RunOutcome PrintRun(short kind, const CString& images) {
    CAppeal appeal;
    CKorvaneSettings settings;
    settings.SetImageSheets(images);
    CAppealPrinter printer;
    RunOutcome outcome{-1, "прежний текст", 7};
    outcome.result =
        printer._DoPrintProtocol(appeal, settings, CString(), outcome.out, kind, &outcome.error);
    return outcome;
}

using Calls = std::vector<std::string>;

// The runs that end before anything is saved, each with its text and the calls it made; every
// run that started the application quits it.
TEST(AppendixPrinterRun, EarlyFailuresQuitAndSaveNothing) {
    // A run saves its copy into the images folder, so an empty folder afterwards shows that
    // nothing was saved.
    QorTest::TempDir images("qor-protocol-images");
    const Calls opened = {"app.DisplayAlerts", "app.Workbooks", "books.Open"};
    auto with = [&](Calls tail) {
        Calls all = opened;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    // clang-format off
    const struct { const char* what; bool book; long sheets; const char* text; Calls calls; } cases[] = {
        {"Open gives no workbook", false, 9, "Ошибка открытия файла шаблона.\nпрежний текст", with({"app.Quit"})},
        {"fewer than three worksheets", true, 2, "Не найдены листы в файле. (3)\nпрежний текст",
         with({"book.Worksheets", "sheets.Item", "sheets.Item", "sheets.Item", "app.Quit"})},
        {"a missing source stops the preparation", true, 9,
         "Нет данных для протокола: участник.\nСтатус '6':\r\nНет данных для протокола: участник.\r\nПуть: ",
         with({"book.Worksheets", "sheets.Item", "sheets.Item", "sheets.Item", "book.Close", "books.Close", "app.Quit"})},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExcelDouble excel;
        excel.openGivesBook = c.book;
        excel.sheetCount = c.sheets;
        const RunOutcome outcome = PrintRun(1, images.Text());
        // A failed run returns 0 and sets the output to 0 even though it started at 7.
        EXPECT_EQ(outcome.result, 0);
        EXPECT_EQ(outcome.out, 0);
        // Only the start of the text is compared: a failure's message goes ahead of the earlier
        // text after a newline, and the missing-source message carries more text after its path.
        EXPECT_EQ(outcome.error.Left(CString(c.text).GetLength()), CString(c.text));
        // Failing to open the template or to find three sheets quits at once, while the
        // missing-source failure closes the workbook and the workbook collection before quitting.
        EXPECT_EQ(excel.Calls(), c.calls);
        EXPECT_TRUE(fs::is_empty(images.Path()));
    }
}

// A COM error from Open replaces the earlier text with its source object, a status, the HRESULT in
// hex (E_ACCESSDENIED is 80070005) and the description, and the application is still quit.
TEST(AppendixPrinterRun, ComErrorGivesSourceStatusAndCode) {
    QorTest::TempDir images("qor-protocol-images");
    ExcelDouble excel;
    ExcelDouble::Of(excel.books).Fails("Open", DISPATCH_METHOD, E_ACCESSDENIED, "нельзя открыть");
    const RunOutcome outcome = PrintRun(2, images.Text());
    EXPECT_EQ(outcome.result, 0);
    const CString head = "Источник: 'books'\nСтатус '4'\nКод[80070005]: ";
    EXPECT_EQ(outcome.error.Left(head.GetLength()), head);
    EXPECT_NE(outcome.error.Find("\nОписание: нельзя открыть"), -1);
    EXPECT_EQ(outcome.error.Find("прежний текст"), -1);
    EXPECT_EQ(excel.Calls().back(), "app.Quit");
}

TEST(AppendixPrinterRun, ApplicationThatWillNotStart) {
    // A factory that answers null means the application cannot be created; the run reports this
    // ahead of the earlier text.
    ObjectFactory::Registration none("Excel.Application", [] { return nullptr; });
    const RunOutcome outcome = PrintRun(1, ".");
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.error, CString("Ошибка запуска приложения Excel.\nпрежний текст"));
}

// The stand-alone printing: its calls, the printer argument, and each failure appended.
TEST(AppendixPrinterPrintOut, CallsAndFailures) {
    // Variant::Missing fills every optional argument that is left out.
    const Variant missing = Variant::Missing();
    // In the expected log each opening step appears twice, as do the worksheet fetches and Quit
    // below.
    const Calls opened = {"app.DisplayAlerts", "app.DisplayAlerts", "app.Workbooks",
                          "app.Workbooks",     "books.Open",        "books.Open"};
    auto with = [&](Calls tail) {
        Calls all = opened;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    // The same worksheet calls come before printing and before the quit when too few sheets are
    // found; only a full set of sheets goes on to PrintOut and the closes.
    const Calls sheets = {"book.Worksheets", "book.Worksheets", "sheets.Item",
                          "sheets.Item",     "sheets.Item",     "sheets.Item"};
    Calls printed = sheets;
    for (const char* c : {"book.PrintOut", "books.Close", "book.Close", "app.Quit", "app.Quit"})
        printed.push_back(c);
    Calls fewSheets = sheets;
    fewSheets.insert(fewSheets.end(), {"app.Quit", "app.Quit"});
    // clang-format off
    const struct { const char* what; bool book; long sheets; bool ok; const char* text; Calls calls; } cases[] = {
        {"printed", true, 3, true, "был", with(printed)},
        {"no workbook", false, 3, false, "былОшибка открытия файла шаблона при печати.", with({"app.Quit", "app.Quit"})},
        {"two worksheets", true, 2, false, "былНе найдены листы в файле.", with(fewSheets)},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExcelDouble excel;
        excel.openGivesBook = c.book;
        excel.sheetCount = c.sheets;
        // PrintOut is answered here because AnswerTheWholeRun is not called in these cases.
        ExcelDouble::Of(excel.book).Returns("PrintOut", DISPATCH_METHOD, Variant());
        // A failure appends its message to the existing text with no separator; success leaves the
        // text as it was.
        CString error = "был";
        const bool ok =
            CAppealPrinter::PrintOut("t.xltx", "f.xlsx", Variant(1L), missing, missing, missing,
                                     missing, missing, missing, Variant("Принтер"), &error);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(error, CString(c.text));
        EXPECT_EQ(excel.Calls(), c.calls);
        // The printer name is the fifth of seven recorded PrintOut arguments and all the others
        // are omitted; the 1 passed as the third argument is not among them.
        for (const DispatchCall& call : *excel.log)
            if (call.name == "PrintOut") {
                const std::vector<Variant> args = {
                    missing, missing, missing, missing, Variant("Принтер"), missing, missing};
                EXPECT_EQ(call.args, args);
            }
        ASSERT_GT(excel.log->size(), 4u);
        // The fifth recorded call, the first books.Open, gets the second argument, f.xlsx, as its
        // file name rather than the template name.
        EXPECT_EQ((*excel.log)[4].args.at(0).GetText(), CString("f.xlsx"));
    }
}

// A COM error from PrintOut still closes the workbook and the collection and quits; its
// description is appended to the error text, empty here, and PrintOut returns false.
TEST(AppendixPrinterPrintOut, ComErrorClosesEverythingAndIsAppended) {
    ExcelDouble excel;
    ExcelDouble::Of(excel.book).Fails("PrintOut", DISPATCH_METHOD, E_FAIL, "принтер занят");
    CString error;
    const Variant m = Variant::Missing();
    EXPECT_FALSE(CAppealPrinter::PrintOut("t", "f", m, m, m, m, m, m, m, m, &error));
    EXPECT_EQ(error, CString("принтер занят"));
    const Calls tail = {"book.PrintOut", "book.Close", "books.Close",
                        "book.Close",    "app.Quit",   "app.Quit"};
    const Calls calls = excel.Calls();
    EXPECT_EQ(Calls(calls.end() - tail.size(), calls.end()), tail);
}

// The calls of a run apart from the cell writes, each with its arguments when it has any.
std::vector<std::string> RunCalls(const ExcelDouble& excel) {
    std::vector<std::string> calls;
    for (const DispatchCall& c : *excel.log) {
        const std::string object = c.object.GetString();
        // Range, border and cell-writing calls are dropped, so the list keeps only the run's
        // structure.
        if (object == "range" || object == "borders" || object == "border" ||
            (object == "sheet" && c.name == "Range"))
            continue;
        std::string line = object + "." + c.name.GetString() + "#" + std::to_string(c.dispid);
        for (size_t i = 0; i < c.args.size(); ++i) {
            Variant text;
            // An omitted argument is a VT_ERROR variant and prints as a dash; any other argument
            // is converted to text.
            const bool missing = c.args[i].Type() == VT_ERROR;
            if (!missing)
                Variant::Convert(c.args[i], VT_BSTR, &text);
            // A space starts the argument list and commas separate the arguments after it.
            line += (i ? "," : " ") + (missing ? std::string("-") : text.GetText().GetString());
        }
        calls.push_back(line);
    }
    return calls;
}

// A written appeal with tasks 1 and 27 and kind 1 goes all the way: three sheets checked, nine
// pages written, five hidden, saved, printed, closed with 0 as its first argument, then quit, with
// out reset to 0.
TEST(AppendixPrinterRun, WrittenAppealSavedPrintedAndQuit) {
    QorTest::TempDir images("qor-protocol-images");
    ExcelDouble excel;
    excel.AnswerTheWholeRun();
    PrinterTest::AppealSpec spec;
    spec.tasks = {{1, 1, 1}, {27, 2, 1}};
    PrinterTest::ProtocolAppeal appeal(spec);
    CKorvaneSettings settings;
    settings.SetImageSheets(images.Text());
    CAppealPrinter printer;
    long out = 7;
    short kind = 1;
    CString error;
    ASSERT_EQ(printer._DoPrintProtocol(appeal.Appeal(), settings, "Принтер", out, kind, &error), 1)
        << error.GetString();
    EXPECT_EQ(out, 0);
    // The folders are joined with the separator the settings' paths use; the engine takes both.
    const std::string copy =
        images.Path().string() + "\\0A1B2C3D-0000-0000-0000-000000000001\\Protocol-AP-OLK.xlsx";
    Calls expected = {"app.DisplayAlerts#343 0", "app.Workbooks#572",  "books.Open",
                      "book.Worksheets#494",     "sheets.Item#170 1",  "sheets.Item#170 2",
                      "sheets.Item#170 3",       "book.Worksheets#494"};
    // After the second Worksheets fetch comes one lookup per page, 1 to 9, and each writes its
    // cells through calls that RunCalls drops.
    for (int page = 1; page <= 9; ++page)
        expected.push_back("sheets.Item#170 " + std::to_string(page));
    // The pages that do not apply are hidden after every page is written.
    for (int page : {2, 3, 6, 8, 9}) {
        expected.push_back("sheets.Item#170 " + std::to_string(page));
        expected.push_back("sheet.Visible#558 2");
    }
    // SaveAs takes the copy's path first and 1 as its seventh argument, with the rest omitted;
    // PrintOut carries the printer name fifth.
    for (const std::string& line :
         {"book.SaveAs#284 " + copy + ",-,-,-,-,-,1,-,-,-,-",
          std::string("book.PrintOut#905 -,-,-,-,Принтер,-,-"), std::string("book.Close#277 0,-,-"),
          std::string("books.Close#277"), std::string("app.Quit#302")})
        expected.push_back(line);
    Calls calls = RunCalls(excel);
    // The template's path depends on the build folder.
    ASSERT_GT(calls.size(), 2u);
    // Open is checked on its own: its first argument is the template path, followed by twelve
    // omitted ones. Afterwards both lists hold a plain name at that position, so the rest compares
    // exactly.
    EXPECT_EQ(calls[2].rfind("books.Open#682 ", 0), 0u);
    EXPECT_NE(calls[2].find("protocol-all.xltx,-,-,-,-,-,-,-,-,-,-,-,-"), std::string::npos);
    calls[2] = expected[2] = "books.Open";
    EXPECT_EQ(calls, expected);
}

// Through the DoPrintProtocol entry point, appeal types 1 and 2 save under the appeal name and
// types 3 to 5 under the recheck name, with the application quit each time.
TEST(AppendixPrinterRun, AppealTypesThreeToFivePrintAsRechecks) {
    // clang-format off
    const struct { long type; const char* copy; } cases[] = {
        {1, "Protocol-AP-OLK.xlsx"}, {2, "Protocol-AP-OLK.xlsx"},
        {3, "Protocol-R.xlsx"}, {4, "Protocol-R.xlsx"}, {5, "Protocol-R.xlsx"},
    };
    // clang-format on
    for (const auto& c : cases) {
        QorTest::TempDir images("qor-protocol-images");
        ExcelDouble excel;
        excel.AnswerTheWholeRun();
        PrinterTest::AppealSpec spec;
        spec.appealType = c.type;
        spec.tasks = {{1, 1, 1}};
        PrinterTest::ProtocolAppeal appeal(spec);
        CKorvaneSettings settings;
        settings.SetImageSheets(images.Text());
        AppendixPrinterNS::DoPrintProtocol(appeal.Appeal(), settings, CString());
        std::string saved;
        for (const DispatchCall& call : *excel.log)
            if (call.name == "SaveAs")
                saved = call.args.at(0).GetText().GetString();
        EXPECT_TRUE(saved.ends_with(std::string("\\") + c.copy)) << c.type << " " << saved;
        EXPECT_EQ(excel.Calls().back(), "app.Quit") << c.type;
    }
}

// The complect decides the copy's name and the hidden pages: its oral sheet, its written sheet
// beside it, and a ЖАВ test type; the kind picks the appeal or the recheck names.
TEST(AppendixPrinterRun, CopyNameAndHiddenPagesFromTheComplect) {
    PrinterTest::AppealSpec written;
    written.tasks = {{1, 1, 1}, {27, 2, 1}};
    PrinterTest::AppealSpec oral = written;
    oral.tasks = {{1, 3, 1}};
    oral.oralSheet = true;
    PrinterTest::AppealSpec oralAndWritten = written;
    oralAndWritten.oralSheet = true;
    oralAndWritten.writtenSheet = true;
    oralAndWritten.oralSubjectTasks = {{5, 3, 1}};
    PrinterTest::AppealSpec jav = written;
    jav.testType = 5;
    // clang-format off
    const struct { const char* what; PrinterTest::AppealSpec spec; short kind; const char* copy; std::vector<int> hidden; } cases[] = {
        {"test type 5",               jav,            1, "Protocol-jav-olk.xlsx",          {1, 2, 4, 5, 6, 7, 8, 9}},
        {"recheck, oral and written", oralAndWritten, 2, "Protocol-R-Oral-Full.xlsx",      {1, 3, 8, 9}},
        {"recheck, oral only",        oral,           2, "Protocol-R-Oral.xlsx",           {1, 3, 4, 8, 9}},
        {"recheck, written",          written,        2, "Protocol-R.xlsx",                {1, 3, 6, 8, 9}},
        {"appeal, oral and written",  oralAndWritten, 1, "Protocol-AP-Oral-Full-OLK.xlsx", {2, 3, 8, 9}},
        {"appeal, oral only",         oral,           1, "Protocol-AP-Oral-OLK.xlsx",      {2, 3, 4, 8, 9}},
        {"appeal, written",           written,        1, "Protocol-AP-OLK.xlsx",           {2, 3, 6, 8, 9}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QorTest::TempDir images("qor-protocol-images");
        ExcelDouble excel;
        excel.AnswerTheWholeRun();
        PrinterTest::ProtocolAppeal appeal(c.spec);
        CKorvaneSettings settings;
        settings.SetImageSheets(images.Text());
        CAppealPrinter printer;
        long out = 7;
        short kind = c.kind;
        CString error;
        ASSERT_EQ(printer._DoPrintProtocol(appeal.Appeal(), settings, CString(), out, kind, &error),
                  1)
            << error.GetString();
        std::string saved;
        std::vector<int> hidden;
        const DispatchCallLog& log = *excel.log;
        // Across the cases, kind 1 hides page 2 and kind 2 hides page 1, and outside ЖАВ pages 3,
        // 8 and 9 are always hidden. A written-only complect hides page 6, an oral-only one hides
        // page 4, and oral with written hides neither. The ЖАВ copy keeps only page 3.
        for (size_t i = 0; i < log.size(); ++i) {
            // SaveAs's first argument is the full path of the saved copy.
            if (log[i].name == "SaveAs")
                saved = log[i].args.at(0).GetText().GetString();
            // Each hiding looks its sheet up just before.
            if (log[i].name == "Visible" && i > 0) {
                Variant index;
                Variant::Convert(log[i - 1].args.at(0), VT_I4, &index);
                hidden.push_back(index.GetI4());
            }
        }
        EXPECT_TRUE(saved.ends_with(std::string("\\") + c.copy)) << saved;
        EXPECT_EQ(hidden, c.hidden);
        // The hide flag left on each of the nine pages must agree with the sheets actually hidden,
        // page by page.
        for (int page = 1; page <= 9; ++page)
            EXPECT_EQ(printer.Pages.at(page).hide ? 1 : 0,
                      std::count(c.hidden.begin(), c.hidden.end(), page))
                << page;
    }
}

}  // namespace
}  // namespace AppendixPrinterRunTest
