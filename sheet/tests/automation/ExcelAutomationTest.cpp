/*
 * Drives the workbook engine through its automation interface the way a client calls it, by member
 * identifier, and checks the workbooks it saves by loading them back with the Workbook class. The
 * Driver wrapper turns each property get, put or method call into InvokeHelper with a DISPID, so a
 * chain such as application, Workbooks, Open, Worksheets, Item, Range, Value2 follows the object
 * model step by step. The cases cover the table of served identifiers, lookups that must fail,
 * registration, a full protocol run over a template, single engine decisions, the Russian error
 * texts, the participant export, and printing through recording soffice and lp scripts placed
 * first on PATH.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "DispatchDouble.h"
#include "DispatchDriver.h"
#include "EnvGuard.h"
#include "ExcelObjects.h"
#include "ObjectFactory.h"
#include "PrintOut.h"
#include "QorSheet.h"
#include "ScriptFile.h"
#include "SheetWorkbook.h"
#include "TempDir.h"
#include "VariantArray.h"
#include "ZipPackage.h"

namespace ExcelAutomationTest {
namespace {

using namespace QorSheet;

// Passed for every optional argument left out, since a positional call needs a value in each place
// up to the last one given.
const Variant kMissing = Variant::Missing();

// A driver over the member identifiers alone, as the printer's wrappers call them.
struct Driver : COleDispatchDriver {
    using COleDispatchDriver::COleDispatchDriver;
    // Get, Put and Call differ only in the kind of invocation and the return type; Object wraps
    // the dispatch the property returned in a new Driver so the chain can go on.
    Variant Get(DISPID id, std::vector<Variant> args = {}) const {
        return InvokeHelper("", id, DISPATCH_PROPERTYGET, VT_VARIANT, args);
    }
    Driver Object(DISPID id, std::vector<Variant> args = {}) const {
        Variant v = Get(id, std::move(args));
        return Driver(v.DetachDispatch());
    }
    void Put(DISPID id, std::vector<Variant> args) const {
        InvokeHelper("", id, DISPATCH_PROPERTYPUT, VT_EMPTY, args);
    }
    Variant Call(DISPID id, std::vector<Variant> args = {}) const {
        return InvokeHelper("", id, DISPATCH_METHOD, VT_VARIANT, args);
    }
};

// Register keeps whatever is already registered under the name, so each start gets the engine
// unless a test put something else there first; a failed CreateDispatch is reported with its text,
// but the test goes on.
Driver StartExcel() {
    Register();
    Driver app;
    CString error;
    EXPECT_TRUE(app.CreateDispatch("Excel.Application", &error)) << error.GetString();
    return app;
}

// Open takes 13 positional arguments; only the path is given and the other 12 are missing.
std::vector<Variant> OpenArgs(const CString& path) {
    std::vector<Variant> args = {Variant(path)};
    args.resize(13, kMissing);
    return args;
}

// Eleven arguments: the path first, a value of 1 in the seventh place, and every other one
// missing.
std::vector<Variant> SaveAsArgs(const CString& path) {
    std::vector<Variant> args = {Variant(path), kMissing, kMissing, kMissing, kMissing, kMissing,
                                 Variant(1L),   kMissing, kMissing, kMissing, kMissing};
    return args;
}

// The fixture several tests share: thin lines over rows 1–12 and columns 1–6 (A1:F12) and a merge
// of row 12, columns 1–2 (A12:B12), saved as a template or as a workbook.
CString Make(const QorTest::TempDir& dir, const char* name, int sheets, bool asTemplate) {
    auto book = Workbook::CreateNew(sheets);
    book->SetBorders(1, {1, 1, 12, 6}, "thin");
    book->Merge(1, {12, 1, 12, 2});
    CString path = dir.Text(name);
    EXPECT_TRUE(book->SaveAs(path, asTemplate, nullptr));
    return path;
}

// The whole file as bytes, for exact comparison; a file that cannot be opened reads as empty.
std::string ReadAll(const CString& path) {
    std::ifstream in(path.GetString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Checks only that each (object, name, DISPID) triple a client uses is among the served members;
// the engine may serve more than these.
TEST(ExcelAutomation, ServesThePrintersMembersByIdentifier) {
    // clang-format off
    const struct { const char* object; const char* name; DISPID dispid; } printer[] = {
        {"Application", "DisplayAlerts", 343}, {"Application", "Workbooks", 572},
        {"Application", "Quit", 302},          {"Workbooks", "Open", 682},
        {"Workbooks", "Close", 277},           {"Workbook", "Worksheets", 494},
        {"Workbook", "SaveAs", 284},           {"Workbook", "PrintOut", 905},
        {"Workbook", "Close", 277},            {"Worksheets", "Item", 170},
        {"Borders", "Item", 170},              {"Borders", "Count", 118},
        {"Worksheet", "Range", 197},           {"Worksheet", "Visible", 558},
        {"Range", "Value2", 1388},             {"Range", "Borders", 435},
        {"Range", "Delete", 117},              {"Border", "LineStyle", 119},
        // the participant export
        {"Workbooks", "Add", 181},             {"Worksheet", "Name", 110},
        {"Range", "NumberFormat", 193},        {"Range", "Merge", 564},
        {"Range", "Columns", 241},             {"Range", "AutoFit", 237},
        {"Borders", "LineStyle", 119},         {"Borders", "Weight", 120},
        {"Borders", "Value", 6},
        {"Worksheet", "PageSetup", 998},       {"PageSetup", "Zoom", 663},
        {"PageSetup", "FitToPagesWide", 1014}, {"PageSetup", "FitToPagesTall", 1013},
    };
    // clang-format on
    const auto& served = Internal::ServedMembers();
    // Each triple must match on all three fields at once, so a right name under a wrong identifier
    // fails.
    for (const auto& m : printer) {
        bool found = false;
        for (const auto& s : served)
            found = found || (std::string_view(s.object) == m.object &&
                              std::string_view(s.name) == m.name && s.dispid == m.dispid);
        EXPECT_TRUE(found) << m.object << "." << m.name;
    }
}

// Invoke with DISPID_UNKNOWN looks the member up by name, so Workbooks is found and Sheets is not;
// an unknown number is not found, and neither is a known member called with the wrong kind of
// invocation.
TEST(ExcelAutomation, UnknownMembersAndIdentifiersAreNotFound) {
    Driver app = StartExcel();
    IDispatch* raw = app;
    EXPECT_EQ(raw->Invoke("Workbooks", DISPID_UNKNOWN, DISPATCH_PROPERTYGET, {}, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(raw->Invoke("Sheets", DISPID_UNKNOWN, DISPATCH_PROPERTYGET, {}, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(raw->Invoke("", 9999, DISPATCH_METHOD, {}, nullptr, nullptr), DISP_E_MEMBERNOTFOUND);
    // Quit is a method, not a property to put.
    EXPECT_EQ(raw->Invoke("", 302, DISPATCH_PROPERTYPUT, {Variant(1L)}, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
}

// A factory registered first under the name stays in effect after Register, and the dynamic_cast
// proves the object returned is that double.
TEST(ExcelAutomation, RegisterKeepsWhatIsRegisteredAlready) {
    auto log = std::make_shared<DispatchCallLog>();
    ObjectFactory::Registration double_("Excel.Application",
                                        [log] { return new DispatchDouble("Excel", log); });
    Register();
    COleDispatchDriver app;
    ASSERT_TRUE(app.CreateDispatch("Excel.Application"));
    EXPECT_TRUE(dynamic_cast<DispatchDouble*>(static_cast<IDispatch*>(app)) != nullptr);
}

// Two runs against the same template write the same copy, the second overwriting the first, which
// is why C3 must hold the second run's text, while the template's bytes stay identical.
TEST(ExcelAutomation, ProtocolRunWritesTheCopyAndLeavesTheTemplate) {
    QorTest::TempDir dir("qor-sheet-run");
    CString templatePath = Make(dir, "protocol-all.xltx", 3, true);
    const std::string templateBytes = ReadAll(templatePath);
    CString copy = dir.Text("Protocol-R.xlsx");
    for (int run = 0; run < 2; ++run) {
        Driver app = StartExcel();
        // DisplayAlerts is set to false before anything is opened.
        app.Put(343, {Variant(false)});
        Driver books = app.Object(572);
        // Open returns the workbook's dispatch as a Variant; it is detached into a Driver so its
        // members can be called.
        Driver book(books.Call(682, OpenArgs(templatePath)).DetachDispatch());
        Driver sheets = book.Object(494);
        // Sheets are picked here by a 16-bit index and elsewhere by a 32-bit one, so the engine
        // must take both integer kinds.
        Driver sheet = sheets.Object(170, {Variant(int16_t(1))});
        sheet.Object(197, {Variant("B3"), Variant("B3")}).Put(1388, {Variant("007")});
        sheet.Object(197, {Variant("C3"), Variant("C3")})
            .Put(1388, {Variant(run == 0 ? " a\r\nb " : "второй")});
        Driver range = sheet.Object(197, {Variant("D5"), Variant("E6")});
        range.Put(1388, {Variant("x")});
        Driver borders = range.Object(435);
        // The two-by-two range D5:E6 must report six border items; each one is given the value the
        // checks below read back as no line.
        long count = borders.Get(118).GetI4();
        EXPECT_EQ(count, 6);
        for (long i = 1; i <= count; ++i)
            borders.Object(170, {Variant(i)}).Put(119, {Variant(int16_t(-4142))});
        // Deleting A10:F10 with shift up moves the row 12 merge to row 11, checked at the end.
        sheet.Object(197, {Variant("A10"), Variant("F10")}).Call(117, {Variant(-4162L)});
        // Visible set to 2 on the second sheet, read back as VeryHidden.
        sheets.Object(170, {Variant(int16_t(2))}).Put(558, {Variant(2L)});
        // The copy is saved, the book closed without saving, the collection closed and the
        // application quit, so the next run starts from a fresh application.
        book.Call(284, SaveAsArgs(copy));
        book.Call(277, {Variant(false), kMissing, kMissing});
        books.Call(277);
        app.Call(302);
    }
    // Neither run may touch the template file, byte for byte.
    EXPECT_EQ(ReadAll(templatePath), templateBytes);
    auto saved = Workbook::LoadFile(copy);
    EXPECT_FALSE(saved->IsTemplate());
    EXPECT_EQ(saved->GetText(1, 3, 2), CString("007"));
    EXPECT_EQ(saved->GetText(1, 3, 3), CString("второй"));
    // Clearing D5:E6 also clears the facing edges of its neighbours: C5's right and D4's bottom
    // go, while C5's left keeps the fixture's thin line.
    for (int r = 5; r <= 6; ++r)
        for (int c = 4; c <= 5; ++c) {
            EXPECT_EQ(saved->GetText(1, r, c), CString("x"));
            for (Edge e : {Edge::Left, Edge::Right, Edge::Top, Edge::Bottom})
                EXPECT_EQ(saved->BorderStyle(1, r, c, e), CString(""));
        }
    EXPECT_EQ(saved->BorderStyle(1, 5, 3, Edge::Right), CString(""));
    EXPECT_EQ(saved->BorderStyle(1, 5, 3, Edge::Left), CString("thin"));
    EXPECT_EQ(saved->BorderStyle(1, 4, 4, Edge::Bottom), CString(""));
    EXPECT_EQ(saved->SheetVisibility(2), Visibility::VeryHidden);
    // Row 12's merge moved up with the delete.
    std::vector<Area> merges = {{11, 1, 11, 2}};
    EXPECT_EQ(saved->Merges(1), merges);
}

// The engine's promises, each case acting through the automation members on a template of two
// sheets (thin lines over A1:F12, a merge at A12:B12) and checking the saved copy.
TEST(ExcelAutomation, EngineDecisions) {
    using Check = std::function<void(const Workbook&)>;
    using Act = std::function<void(const Driver& sheets, const Driver& sheet)>;
    // Range takes its two corner names; put writes Value2 to the whole range at once.
    auto range = [](const Driver& sheet, const char* a, const char* b) {
        return sheet.Object(197, {Variant(a), Variant(b)});
    };
    auto put = [&](const Driver& sheet, const char* a, const char* b, Variant v) {
        range(sheet, a, b).Put(1388, {std::move(v)});
    };
    // clang-format off
    const struct { const char* what; Act act; Check check; } cases[] = {
        {"a value put to a range fills every cell",
         [&](auto&, auto& sh) { put(sh, "B2", "C3", Variant("007")); },
         [](const Workbook& b) { for (int r : {2, 3}) for (int c : {2, 3}) EXPECT_EQ(b.GetText(1, r, c), CString("007")); }},
        {"a table of two dimensions fills the range from its corner, cut at its edges",
         [&](auto&, auto& sh) {
             // A 3×3 array with bounds 1..3 holding r*10+c, so (1,1) is 11 and (2,2) is 22; put
             // into the 2×2 range B2:C3, only 11, 12, 21 and 22 land, so row 4 gets no 31 and
             // column D no 13.
             VariantArray t(VT_VARIANT, 1, 3, 1, 3);
             for (LONG r = 1; r <= 3; ++r) for (LONG c = 1; c <= 3; ++c) t.PutElement(r, c, Variant(r * 10 + c));
             put(sh, "B2", "C3", Variant(std::move(t)));
         },
         [](const Workbook& b) {
             EXPECT_EQ(b.GetText(1, 2, 2), CString("11"));
             EXPECT_EQ(b.GetText(1, 3, 3), CString("22"));
             EXPECT_NE(b.GetText(1, 4, 2), CString("31"));
             EXPECT_NE(b.GetText(1, 2, 4), CString("13"));
         }},
        {"the borders' value is their line style",
         [&](auto&, auto& sh) { range(sh, "B2", "B2").Object(435).Put(6, {Variant(1L)}); },
         [](const Workbook& b) { EXPECT_EQ(b.BorderStyle(1, 2, 2, Edge::Top), CString("thin")); }},
        {"CR, LF and edge blanks are kept",
         [&](auto&, auto& sh) { put(sh, "A1", "A1", Variant("  a\r\nb\rc\n  ")); },
         [](const Workbook& b) { EXPECT_EQ(b.GetText(1, 1, 1), CString("  a\r\nb\rc\n  ")); }},
        {"all border items set to no line clear the edges and the neighbours' facing ones",
         [&](auto&, auto& sh) {
             // C3:D4 with every one of its border items set to no line.
             Driver borders = range(sh, "C3", "D4").Object(435);
             for (long i = 1; i <= borders.Get(118).GetI4(); ++i)
                 borders.Object(170, {Variant(i)}).Put(119, {Variant(int16_t(-4142))});
         },
         [](const Workbook& b) {
             // Cleared: C3's top, C2's bottom above it, E4's left and B4's right beside D4 and C4,
             // D5's top below D4; kept: B2's bottom and E5's top, which only touch the range at a
             // corner.
             EXPECT_EQ(b.BorderStyle(1, 3, 3, Edge::Top), CString(""));
             EXPECT_EQ(b.BorderStyle(1, 2, 3, Edge::Bottom), CString(""));
             EXPECT_EQ(b.BorderStyle(1, 4, 5, Edge::Left), CString(""));
             EXPECT_EQ(b.BorderStyle(1, 5, 4, Edge::Top), CString(""));
             EXPECT_EQ(b.BorderStyle(1, 4, 2, Edge::Right), CString(""));
             EXPECT_EQ(b.BorderStyle(1, 2, 2, Edge::Bottom), CString("thin"));
             EXPECT_EQ(b.BorderStyle(1, 5, 5, Edge::Top), CString("thin"));
         }},
        {"delete with shift up moves the cells and the merge below",
         [&](auto&, auto& sh) {
             // A text in A11, just below the deleted row 10, must arrive in A10 while the merge at
             // row 12 moves to row 11.
             put(sh, "A11", "A11", Variant("ниже"));
             range(sh, "A10", "F10").Call(117, {Variant(-4162L)});
         },
         [](const Workbook& b) {
             EXPECT_EQ(b.GetText(1, 10, 1), CString("ниже"));
             EXPECT_EQ(b.Merges(1), (std::vector<Area>{{11, 1, 11, 2}}));
         }},
        {"delete that would cut a merge is refused",
         [&](auto&, auto& sh) {
             // Deleting A12 alone would cut the A12:B12 merge, so the call throws and the check
             // finds the merge where it was.
             EXPECT_THROW(range(sh, "A12", "A12").Call(117, {Variant(-4162L)}), _com_error);
         },
         [](const Workbook& b) { EXPECT_EQ(b.Merges(1), (std::vector<Area>{{12, 1, 12, 2}})); }},
        {"visible 2 writes a very hidden sheet",
         [&](auto& shs, auto&) { shs.Object(170, {Variant(int16_t(2))}).Put(558, {Variant(2L)}); },
         [](const Workbook& b) { EXPECT_EQ(b.SheetVisibility(2), Visibility::VeryHidden); }},
        {"Cyrillic sheet names",
         [&](auto& shs, auto&) { shs.Object(170, {Variant(2L)}).Put(110, {Variant("Приложение 1")}); },
         [](const Workbook& b) { EXPECT_EQ(b.SheetName(2), CString("Приложение 1")); }},
        {"a template is saved as a workbook",
         [](auto&, auto&) {},
         [](const Workbook& b) { EXPECT_FALSE(b.IsTemplate()); }},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Each case gets its own folder, a fresh template and a fresh application, so no case sees
        // the changes of another.
        SCOPED_TRACE(c.what);
        QorTest::TempDir dir("qor-sheet-decisions");
        auto source = Workbook::CreateNew(2);
        source->SetBorders(1, {1, 1, 12, 6}, "thin");
        source->Merge(1, {12, 1, 12, 2});
        // A part the engine knows nothing of rides along untouched.
        auto entries = Internal::ReadZip(source->Save(true));
        // The added part goes through ReadZip and WriteZip into the template, double space
        // included, and the same bytes must come back in every saved copy.
        entries.emplace_back("customXml/item1.xml", "<x  a='1'/>");
        CString templatePath = dir.Text("book.xltx");
        ASSERT_TRUE(
            Workbook::Load(Internal::WriteZip(entries))->SaveAs(templatePath, true, nullptr));
        Driver app = StartExcel();
        Driver books = app.Object(572);
        Driver book(books.Call(682, OpenArgs(templatePath)).DetachDispatch());
        Driver sheets = book.Object(494);
        // Each act gets the sheets collection and the first sheet; its check runs on the saved
        // copy loaded back from disk.
        c.act(sheets, sheets.Object(170, {Variant(int16_t(1))}));
        CString copy = dir.Text("copy.xlsx");
        book.Call(284, SaveAsArgs(copy));
        app.Call(302);
        auto saved = Workbook::LoadFile(copy);
        c.check(*saved);
        // Every case also checks the foreign part byte for byte.
        EXPECT_EQ(saved->PartBytes("customXml/item1.xml"), "<x  a='1'/>");
    }
}

// Each failing call must raise a _com_error whose description contains the expected Russian text;
// the save into a missing folder only has to fail, since an empty text is found in any
// description.
TEST(ExcelAutomation, FailuresAreComErrorsWithRussianTexts) {
    QorTest::TempDir dir("qor-sheet-fail");
    CString path = Make(dir, "book.xlsx", 1, false);
    Driver app = StartExcel();
    Driver books = app.Object(572);
    Driver book(books.Call(682, OpenArgs(path)).DetachDispatch());
    Driver sheet = book.Object(494).Object(170, {Variant(1L)});
    // Gives the description of the error raised, or a marker text when nothing was raised.
    auto text = [](auto call) -> std::string {
        try {
            call();
        } catch (const _com_error& e) {
            return e.Description().str();
        }
        return "no error";
    };
    // clang-format off
    const struct { const char* what; std::function<void()> call; const char* text; } cases[] = {
        {"missing file", [&] { books.Call(682, OpenArgs(dir.Text("none.xlsx"))); },
         "Ошибка открытия книги"},
        {"no such sheet", [&] { book.Object(494).Object(170, {Variant(2L)}); },
         "Лист с таким номером не найден."},
        {"bad range", [&] { sheet.Object(197, {Variant("A0"), kMissing}); },
         "Неверный адрес диапазона."},
        {"cut merge", [&] { sheet.Object(197, {Variant("A12"), Variant("A12")}).Call(117, {Variant(-4162L)}); },
         "Нельзя изменить часть объединенной ячейки."},
        {"shift left", [&] { sheet.Object(197, {Variant("A1"), Variant("A1")}).Call(117, {Variant(-4159L)}); },
         "Поддерживается только удаление со сдвигом вверх."},
        {"save into no folder", [&] { book.Call(284, SaveAsArgs(dir.Text("no/such/folder/x.xlsx"))); },
         ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        std::string got = text(c.call);
        EXPECT_NE(got, "no error") << c.what;
        EXPECT_NE(got.find(c.text), std::string::npos) << c.what << ": " << got;
    }
    // The last failure after a close too.
    book.Call(277, {Variant(false), kMissing, kMissing});
    EXPECT_NE(text([&] {
                  sheet.Object(197, {Variant("A1"), kMissing});
              }).find("Книга уже закрыта."),
              std::string::npos);
}

// The participant list as the export writes it: header block, table, borders, page setup.
void ExportParticipants(const CString& path, int count) {
    // A fresh application with a new workbook from Add, filled the way the participant export
    // fills it.
    Driver app = StartExcel();
    app.Put(343, {Variant(false)});
    Driver books = app.Object(572);
    Driver book(books.Call(181, {Variant(int16_t(1))}).DetachDispatch());
    Driver sheet = book.Object(494).Object(170, {Variant(1L)});
    sheet.Put(110, {Variant("Участники")});
    // Builds an array of arrays indexed from 0, one inner array per row, which Value2 spreads over
    // a range row by row.
    auto rows = [](const std::vector<std::vector<CString>>& cells) {
        VariantArray outer(VT_VARIANT, 0, static_cast<ULONG>(cells.size()));
        for (size_t i = 0; i < cells.size(); ++i) {
            VariantArray inner(VT_VARIANT, 0, static_cast<ULONG>(cells[i].size()));
            for (size_t k = 0; k < cells[i].size(); ++k)
                inner.PutElement(static_cast<LONG>(k), Variant(cells[i][k]));
            outer.PutElement(static_cast<LONG>(i), Variant(std::move(inner)));
        }
        return Variant(std::move(outer));
    };
    Driver header = sheet.Object(197, {Variant("A1"), Variant("B6")});
    // The header and the body get number format "@" before their values are put; the read-back
    // checks textFormat on B8 and the leading zeros of "07" and "001234".
    header.Put(193, {Variant("@")});
    header.Put(1388, {rows({{"Регион", "07"},
                            {"Район", ""},
                            {"Учреждение", ""},
                            {"Предмет", ""},
                            {"Дата проведения", ""},
                            {"Критерий", ""}})});
    // Merges B through G in each of the six header rows, the six merges the read-back counts.
    for (int r = 1; r <= 6; ++r) {
        CString b, g;
        b.Format("B%d", r);
        g.Format("G%d", r);
        sheet.Object(197, {Variant(b), Variant(g)}).Call(564);
    }
    std::vector<std::vector<CString>> table = {{"Регион", "Учреждение", "Фамилия", "Имя",
                                                "Отчество", "Серия документа", "Номер документа"}};
    for (int i = 0; i < count; ++i) {
        CString n;
        n.Format("%d", i);
        table.push_back({"07", "001234", "Иванов" + n, "Иван", "Иванович", "0007", "00" + n});
    }
    CString last;
    // The table has its header at row 8 and data rows 9 to 8+count, so it ends in column G at row
    // count+8: G8 for an empty list, G108 for 100 names.
    last.Format("G%d", count + 8);
    Driver body = sheet.Object(197, {Variant("A8"), Variant(last)});
    body.Put(193, {Variant("@")});
    body.Put(1388, {rows(table)});
    // Column auto-fit over everything written; with 100 rows the read-back expects column C wider
    // than 8.
    sheet.Object(197, {Variant("A1"), Variant(last)}).Object(241).Call(237);
    // Both the header block and the table get line style 1 and weight 2, which the read-back finds
    // as thin on the table's last row.
    for (Driver r : {sheet.Object(197, {Variant("A1"), Variant("G6")}), body}) {
        Driver borders = r.Object(435);
        borders.Put(119, {Variant(1L)});
        borders.Put(120, {Variant(2L)});
    }
    Driver setup = sheet.Object(998);
    // Zoom off with a fit of 1 page wide by 10000 tall; the read-back expects exactly (1, 10000).
    setup.Put(663, {Variant(false)});
    setup.Put(1014, {Variant(1L)});
    setup.Put(1013, {Variant(10000L)});
    book.Call(284, SaveAsArgs(path));
    book.Call(277, {Variant(false)});
    books.Call(277);
    app.Call(302);
}

TEST(ExcelAutomation, ParticipantExportReadsBack) {
    // Both an empty list and one of 100 names; in each the row after the table, 9+count, must hold
    // no cell.
    for (int count : {0, 100}) {
        QorTest::TempDir dir("qor-sheet-export");
        CString path = dir.Text("Participants.xlsx");
        ExportParticipants(path, count);
        auto book = Workbook::LoadFile(path);
        EXPECT_EQ(book->SheetName(1), CString("Участники"));
        EXPECT_EQ(book->GetText(1, 1, 1), CString("Регион"));
        EXPECT_EQ(book->GetText(1, 1, 2), CString("07"));
        EXPECT_EQ(book->GetText(1, 8, 7), CString("Номер документа"));
        EXPECT_EQ(book->Merges(1).size(), 6u);
        EXPECT_TRUE(book->GetStyle(1, 8, 2).textFormat);
        EXPECT_EQ(book->BorderStyle(1, 8 + count, 7, Edge::Bottom), CString("thin"));
        EXPECT_EQ(book->FitToPages(1), std::make_pair(1, 10000));
        if (count == 100) {
            EXPECT_EQ(book->GetText(1, 108, 3), CString("Иванов99"));
            EXPECT_EQ(book->GetText(1, 9, 2), CString("001234"));
            EXPECT_GT(book->ColumnWidth(1, 3), 8.0);
        }
        EXPECT_FALSE(book->HasCell(1, 9 + count, 1));
    }
}

using QorTest::Script;

// Printing runs soffice to make a PDF and lp to send it; both are scripts first on PATH, soffice
// copying its last argument to a .pdf name and lp keeping its arguments and file in the kept
// folder.
TEST(ExcelAutomation, PrintOutConvertsWithLibreOfficeAndSendsToLp) {
    QorTest::TempDir bin("qor-sheet-bin");
    QorTest::TempDir kept("qor-sheet-kept");
    const std::string keptDir = kept.Path().string();
    // A recording soffice makes the PDF from its last argument; lp keeps its arguments and file.
    Script(bin, "soffice",
           "for a in \"$@\"; do last=\"$a\"; done\n"
           "cp \"$last\" \"${last%.xlsx}.pdf\"\n");
    Script(bin, "lp",
           "printf '%s\\n' \"$@\" > " + keptDir +
               "/args\n"
               "for a in \"$@\"; do last=\"$a\"; done\n"
               "cp \"$last\" " +
               keptDir + "/printed.pdf\n");
    QorTest::EnvGuard path("PATH", bin.Path().string() + ":/usr/bin:/bin");
    auto book = Workbook::CreateNew(1);
    book->SetText(1, 1, 1, "Иванов");
    CString error;
    // Without a printer lp gets only "--" before the file; with one, "-d" and a name come first.
    for (const char* printer : {"", "Кабинет 5"}) {
        ASSERT_TRUE(Internal::PrintWorkbook(*book, printer, &error)) << error.GetString();
        std::ifstream in(keptDir + "/args");
        std::vector<std::string> args;
        for (std::string line; std::getline(in, line);)
            args.push_back(line);
        ASSERT_FALSE(args.empty());
        EXPECT_TRUE(args.back().ends_with("/book.pdf"));
        std::vector<std::string> head(args.begin(), args.end() - 1);
        std::vector<std::string> expected = {"--"};
        if (*printer)
            expected = {"-d", "\xd0\x9a\xd0\xb0\xd0\xb1\xd0\xb8\xd0\xbd\xd0\xb5\xd1\x82 5", "--"};
        EXPECT_EQ(head, expected);
        // The private folder is gone, the printed file held the workbook.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(args.back()).parent_path()));
        // The recording soffice only copied the workbook under a .pdf name, so the printed file
        // still loads as a workbook.
        auto printed = Workbook::LoadFile(CString(keptDir + "/printed.pdf"));
        EXPECT_EQ(printed->GetText(1, 1, 1), CString("Иванов"));
    }
}

// With PATH holding only the test folder, soffice cannot be found; PrintOut with seven missing
// arguments fails with a Russian description and the source QorSheet, and the copy saved just
// before must still load.
TEST(ExcelAutomation, PrintOutWithoutLibreOfficeIsAComErrorAndKeepsTheCopy) {
    QorTest::TempDir dir("qor-sheet-nosoffice");
    CString path = Make(dir, "book.xlsx", 1, false);
    QorTest::EnvGuard noPath("PATH", dir.Path().string());
    Driver app = StartExcel();
    Driver books = app.Object(572);
    Driver book(books.Call(682, OpenArgs(path)).DetachDispatch());
    CString copy = dir.Text("Protocol-AP-OLK.xlsx");
    book.Call(284, SaveAsArgs(copy));
    std::vector<Variant> args(7, kMissing);
    try {
        book.Call(905, args);
        ADD_FAILURE() << "printed without soffice";
    } catch (const _com_error& e) {
        EXPECT_EQ(e.Description(), CString("Для печати нужен LibreOffice (soffice не найден)."));
        EXPECT_EQ(e.Source(), CString("QorSheet"));
    }
    EXPECT_NO_THROW(Workbook::LoadFile(copy));
    app.Call(302);
}

// A soffice that sleeps 300 s is ended after the 1 s limit set through QOR_SHEET_PRINT_SECONDS,
// and PrintWorkbook returns false with that limit in its text.
TEST(ExcelAutomation, HungLibreOfficeIsEnded) {
    QorTest::TempDir bin("qor-sheet-hung");
    Script(bin, "soffice", "exec sleep 300\n");
    Script(bin, "lp", "exit 0\n");
    QorTest::EnvGuard path("PATH", bin.Path().string() + ":/usr/bin:/bin");
    QorTest::EnvGuard limit("QOR_SHEET_PRINT_SECONDS", "1");
    auto book = Workbook::CreateNew(1);
    CString error;
    EXPECT_FALSE(Internal::PrintWorkbook(*book, "", &error));
    EXPECT_EQ(error, CString("soffice не завершился за 1 с и был остановлен."));
}

}  // namespace
}  // namespace ExcelAutomationTest
