#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "ChildRun.h"
#include "CodePage.h"
#include "FailingSaveCall.h"
#include "SafeSaveFileLayer.h"
#include "SheetWorkbook.h"
#include "TempDir.h"
#include "XmlPart.h"
#include "ZipPackage.h"

namespace WorkbookTest {
namespace {

using namespace QorSheet;

std::unique_ptr<Workbook> Reload(const Workbook& book, bool asTemplate = false) {
    return Workbook::Load(book.Save(asTemplate));
}

// A new two-sheet workbook with its parts replaced as `parts` says.
std::string WithParts(const std::vector<std::pair<std::string, std::string>>& parts) {
    auto entries = QorSheet::Internal::ReadZip(Workbook::CreateNew(2)->Save(false));
    for (auto& [name, data] : entries)
        for (const auto& [part, bytes] : parts)
            if (name == part)
                data = bytes;
    return QorSheet::Internal::WriteZip(entries);
}

std::string WithPart(const std::string& part, const std::string& bytes) {
    return WithParts({{part, bytes}});
}

std::string PartOf(const std::string& package, const std::string& part) {
    for (const auto& [name, data] : QorSheet::Internal::ReadZip(package))
        if (name == part)
            return data;
    return std::string();
}

const char* const kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// A new one-sheet workbook whose sheet part is `sheet` and whose shared strings part is
// `strings`, named by `names` relationships of the workbook.
std::string WithSharedStrings(const std::string& sheet, const std::string& strings, int names = 1) {
    auto entries = QorSheet::Internal::ReadZip(Workbook::CreateNew(1)->Save(false));
    for (auto& [part, data] : entries) {
        if (part == "xl/worksheets/sheet1.xml") {
            data = sheet;
        } else if (part == "[Content_Types].xml") {
            data.insert(data.rfind("</Types>"),
                        "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/"
                        "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>");
        } else if (part == "xl/_rels/workbook.xml.rels") {
            std::string rels;
            for (int i = 1; i <= names; ++i)
                rels += "<Relationship Id=\"strings" + std::to_string(i) +
                        "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                        "relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>";
            data.insert(data.rfind("</Relationships>"), rels);
        }
    }
    entries.emplace_back("xl/sharedStrings.xml", strings);
    return QorSheet::Internal::WriteZip(entries);
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SheetWorkbook, TextsRoundTripByteForByte) {
    // clang-format off
    const char* const texts[] = {
        "007", "0", "1e5", "  края  ", "a\r\nb", "a\rb", "a\nb", "\r\n", " ", "tab\there",
        "Фамилия Имя", "<&>\"'", "_x0041_", "_x005F_", "\x01\x1f", "№ 5 «ёЁ»", "=1+1",
    };
    // clang-format on
    auto book = Workbook::CreateNew(1);
    int row = 1;
    for (const char* t : texts)
        book->SetText(1, row++, 2, t);
    auto back = Reload(*book);
    row = 1;
    for (const char* t : texts)
        EXPECT_EQ(back->GetText(1, row++, 2), CString(t)) << t;
}

TEST(SheetWorkbook, CarriageReturnIsStoredAsACharacterReference) {
    auto book = Workbook::CreateNew(1);
    book->SetText(1, 1, 1, "a\r\nb");
    std::string xml = book->PartBytes("xl/worksheets/sheet1.xml");
    EXPECT_NE(xml.find("a&#13;\nb"), std::string::npos) << xml;
    EXPECT_NE(xml.find("xml:space=\"preserve\""), std::string::npos);
    EXPECT_NE(xml.find("t=\"inlineStr\""), std::string::npos);
}

TEST(SheetWorkbook, CyrillicSheetNamesRoundTrip) {
    auto book = Workbook::CreateNew(2);
    EXPECT_EQ(book->SheetName(1), CString("Лист1"));
    book->SetSheetName(1, "Участники");
    book->SetSheetName(2, "Форма 2-АП");
    auto back = Reload(*book);
    EXPECT_EQ(back->SheetName(1), CString("Участники"));
    EXPECT_EQ(back->SheetName(2), CString("Форма 2-АП"));
    EXPECT_THROW(book->SetSheetName(2, "участники"), SheetFailure);
    EXPECT_THROW(book->SetSheetName(2, "a/b"), SheetFailure);
}

TEST(SheetWorkbook, VeryHiddenSheetIsStoredSo) {
    auto book = Workbook::CreateNew(3);
    book->SetSheetVisibility(1, Visibility::VeryHidden);
    book->SetSheetVisibility(2, Visibility::Hidden);
    auto back = Reload(*book);
    EXPECT_EQ(back->SheetVisibility(1), Visibility::VeryHidden);
    EXPECT_EQ(back->SheetVisibility(2), Visibility::Hidden);
    EXPECT_EQ(back->SheetVisibility(3), Visibility::Visible);
    EXPECT_NE(back->PartBytes("xl/workbook.xml").find("state=\"veryHidden\""), std::string::npos);
    // The active tab moves off a hidden sheet; the last visible one cannot be hidden.
    EXPECT_NE(back->PartBytes("xl/workbook.xml").find("activeTab=\"2\""), std::string::npos);
    EXPECT_THROW(book->SetSheetVisibility(3, Visibility::VeryHidden), SheetFailure);
}

TEST(SheetWorkbook, TemplateAndWorkbookDifferOnlyInTheirContentType) {
    auto book = Workbook::CreateNew(1);
    auto asTemplate = Reload(*book, true);
    EXPECT_TRUE(asTemplate->IsTemplate());
    auto asBook = Reload(*asTemplate, false);
    EXPECT_FALSE(asBook->IsTemplate());
    EXPECT_NE(asBook->PartBytes("[Content_Types].xml").find("sheet.main+xml"), std::string::npos);
}

TEST(SheetWorkbook, UnknownAndUntouchedPartsStayByteForByte) {
    auto made = Workbook::CreateNew(2);
    made->SetText(2, 1, 1, "как было");
    auto entries = QorSheet::Internal::ReadZip(made->Save(false));
    const std::string binary("\x00\xff\x10 printer", 11);
    const std::string custom = "<?xml version='1.0'?>\n<x   a='1' >  odd spacing </x>";
    entries.emplace_back("xl/printerSettings/printerSettings1.bin", binary);
    entries.emplace_back("customXml/item1.xml", custom);
    auto book = Workbook::Load(QorSheet::Internal::WriteZip(entries));
    const std::string sheet2 = book->PartBytes("xl/worksheets/sheet2.xml");
    book->SetText(1, 5, 5, "новое");
    book->SetSheetVisibility(1, Visibility::VeryHidden);
    auto back = QorSheet::Internal::ReadZip(book->Save(false));
    std::map<std::string, std::string> parts(back.begin(), back.end());
    EXPECT_EQ(parts["xl/printerSettings/printerSettings1.bin"], binary);
    EXPECT_EQ(parts["customXml/item1.xml"], custom);
    EXPECT_EQ(parts["xl/worksheets/sheet2.xml"], sheet2);
}

TEST(SheetWorkbook, ClearingAnEdgeClearsTheNeighboursFacingEdge) {
    auto book = Workbook::CreateNew(1);
    book->SetBorders(1, {1, 1, 5, 5}, "thin");
    book->ClearEdge(1, {3, 2, 3, 4}, Edge::Top);
    book->ClearEdge(1, {3, 2, 3, 4}, Edge::Left);
    auto back = Reload(*book);
    // clang-format off
    const struct { int row, column; Edge edge; const char* style; } cases[] = {
        {3, 2, Edge::Top,    ""},     {2, 2, Edge::Bottom, ""},     // across the top
        {3, 4, Edge::Top,    ""},     {2, 4, Edge::Bottom, ""},
        {3, 2, Edge::Left,   ""},     {3, 1, Edge::Right,  ""},     // across the left side
        {3, 3, Edge::Left,   ""},     {3, 2, Edge::Right,  ""},     // inside the range
        {3, 4, Edge::Right,  "thin"}, {3, 5, Edge::Left,   "thin"}, // right side untouched
        {3, 3, Edge::Bottom, "thin"}, {4, 3, Edge::Top,    "thin"},
        {2, 1, Edge::Bottom, "thin"}, {2, 5, Edge::Bottom, "thin"}, // outside the columns
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(back->BorderStyle(1, c.row, c.column, c.edge), CString(c.style))
            << c.row << "," << c.column << " edge " << static_cast<int>(c.edge);
}

TEST(SheetWorkbook, DeleteShiftUpMovesCellsAndWholeMerges) {
    auto book = Workbook::CreateNew(1);
    for (int r = 9; r <= 14; ++r)
        for (int c = 1; c <= 4; ++c)
            book->SetText(1, r, c, CellName(r, c));
    book->Merge(1, {12, 1, 13, 2});  // wholly below: moves
    book->Merge(1, {10, 3, 10, 4});  // wholly in the deleted row: goes
    book->Merge(1, {20, 6, 20, 8});  // outside the columns: stays
    book->DeleteShiftUp(1, {10, 1, 10, 4});
    auto back = Reload(*book);
    // clang-format off
    const struct { int row, column; const char* text; } cases[] = {
        {9, 1, "A9"}, {10, 1, "A11"}, {11, 2, "B12"}, {13, 4, "D14"}, {14, 4, ""}, {14, 1, ""},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(back->GetText(1, c.row, c.column), CString(c.text)) << c.row << "," << c.column;
    std::vector<Area> expected = {{11, 1, 12, 2}, {20, 6, 20, 8}};
    EXPECT_EQ(back->Merges(1), expected);
}

TEST(SheetWorkbook, DeleteThatWouldCutAMergeIsRefusedAndChangesNothing) {
    // clang-format off
    const struct { const char* what; Area merge; } cases[] = {
        {"spans the deleted row and the row above", {9, 1, 10, 1}},
        {"spans the deleted row and the row below", {10, 2, 11, 2}},
        {"crosses the right end of the columns",    {12, 4, 12, 5}},
        {"crosses the left end of the columns",     {14, 1, 14, 2}},
    };
    // clang-format on
    for (const auto& c : cases) {
        auto book = Workbook::CreateNew(1);
        book->SetText(1, 11, 1, "below");
        book->Merge(1, c.merge);
        // Parts, not packages: the zip stamps entries with the time of the save.
        const auto before = QorSheet::Internal::ReadZip(book->Save(false));
        Area deleted =
            c.merge.left == 1 && c.merge.right == 2 ? Area{10, 2, 10, 4} : Area{10, 1, 10, 4};
        EXPECT_THROW(book->DeleteShiftUp(1, deleted), SheetFailure) << c.what;
        EXPECT_EQ(QorSheet::Internal::ReadZip(book->Save(false)), before) << c.what;
    }
}

TEST(SheetWorkbook, MergeOverlappingAnotherIsRefused) {
    auto book = Workbook::CreateNew(1);
    book->Merge(1, {1, 2, 1, 7});
    EXPECT_THROW(book->Merge(1, {1, 7, 2, 8}), SheetFailure);
    EXPECT_NO_THROW(book->Merge(1, {1, 2, 1, 7}));
    EXPECT_EQ(book->Merges(1).size(), 1u);
}

TEST(SheetWorkbook, ReaderRefusesBadCellAddressesAndParts) {
    const auto with = WithPart;
    const std::string head =
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    // clang-format off
    const struct { const char* what; std::string bytes; } cases[] = {
        {"cell past the last column", with("xl/worksheets/sheet1.xml", head + "<sheetData><row r=\"1\"><c r=\"XFE1\"/></row></sheetData></worksheet>")},
        {"cell in another row",       with("xl/worksheets/sheet1.xml", head + "<sheetData><row r=\"1\"><c r=\"A2\"/></row></sheetData></worksheet>")},
        {"row zero",                  with("xl/worksheets/sheet1.xml", head + "<sheetData><row r=\"0\"/></sheetData></worksheet>")},
        {"rows out of order",         with("xl/worksheets/sheet1.xml", head + "<sheetData><row r=\"3\"/><row r=\"2\"/></sheetData></worksheet>")},
        {"same cell twice",           with("xl/worksheets/sheet1.xml", head + "<sheetData><row r=\"1\"><c r=\"B1\"/><c r=\"B1\"/></row></sheetData></worksheet>")},
        {"bad merge",                 with("xl/worksheets/sheet1.xml", head + "<sheetData/><mergeCells><mergeCell ref=\"A0:B1\"/></mergeCells></worksheet>")},
        {"entity in the workbook",    with("xl/workbook.xml", "<!DOCTYPE w [<!ENTITY a \"b\">]><workbook/>")},
        {"entity in a sheet",         with("xl/worksheets/sheet1.xml", "<!DOCTYPE w [<!ENTITY a \"b\">]>" + head + "<sheetData/></worksheet>")},
        {"undeclared entity in cells", with("xl/worksheets/sheet1.xml", head + "<sheetData><row r=\"1\"><c r=\"A1\"><v>&a;</v></c></row></sheetData></worksheet>")},
        {"no character reference",    with("xl/worksheets/sheet1.xml", head + "<sheetData><row r=\"1\"><c r=\"A1\"><v>&#1;</v></c></row></sheetData></worksheet>")},
        {"broken UTF-8 in cells",     with("xl/worksheets/sheet1.xml", head + "<sheetData><row r=\"1\"><c r=\"A1\"><v>\xD0</v></c></row></sheetData></worksheet>")},
        {"control character in cells", with("xl/worksheets/sheet1.xml", head + "<sheetData><row r=\"1\"><c r=\"A1\"><v>\x01</v></c></row></sheetData></worksheet>")},
        {"crossed elements in cells", with("xl/worksheets/sheet1.xml", head + "<sheetData><row r=\"1\"><c r=\"A1\"><v></c></v></row></sheetData></worksheet>")},
        {"row left open",             with("xl/worksheets/sheet1.xml", head + "<sheetData><row r=\"1\"></sheetData></worksheet>")},
        {"cells never closed",        with("xl/worksheets/sheet1.xml", head + "<sheetData><row r=\"1\"><c r=\"A1\"/>")},
        {"attribute twice",           with("xl/worksheets/sheet1.xml", head + "<sheetData><row r=\"1\"><c r=\"A1\" s=\"1\" s=\"2\"/></row></sheetData></worksheet>")},
        {"less-than in an attribute", with("xl/worksheets/sheet1.xml", head + "<sheetData><row r=\"1\" x=\"<\"/></sheetData></worksheet>")},
        {"broken after the cells",    with("xl/worksheets/sheet1.xml", head + "<sheetData><row r=\"1\"/></sheetData><cols></worksheet>")},
        {"empty input",               ""},
        {"no content types",          QorSheet::Internal::WriteZip({{"xl/workbook.xml", "<workbook/>"}})},
    };
    // clang-format on
    // A sheet is read when it is first used: its faults show then.
    for (const auto& c : cases)
        EXPECT_THROW(Workbook::Load(c.bytes)->GetText(1, 1, 1), SheetFailure) << c.what;
}

TEST(SheetWorkbook, SheetPartsKeepWhatTheCellModelDoesNotKnow) {
    // A prefixed sheet with a formula, a rich text, an attribute and a comment of no concern
    // to us, a single-quoted value holding a double quote, and literal line ends in a value.
    const std::string sheet =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:q=\"urn:q\"><x:sheetData>\n"
        "<x:row r=\"1\" spans=\"1:3\" q:mark='say \"hi\"'><x:c r=\"A1\"><x:f>1+1</x:f><x:v>2</x:v>"
        "</x:c><!-- kept --><x:c r=\"C1\" t=\"inlineStr\" "
        "q:cm=\"1\"><x:is><x:r><x:t>rich</x:t></x:r>"
        "<x:r><x:t xml:space=\"preserve\"> text</x:t></x:r></x:is></x:c></x:row>\n"
        "<x:row r=\"3\"><x:c r=\"B3\" "
        "t=\"str\"><x:v>a\r\nb&#13;c<![CDATA[<d>]]></x:v></x:c></x:row>"
        "</x:sheetData></x:worksheet>";
    auto book = Workbook::Load(WithPart("xl/worksheets/sheet1.xml", sheet));
    EXPECT_EQ(book->GetText(1, 1, 1), CString("2"));
    EXPECT_EQ(book->GetText(1, 1, 3), CString("rich text"));
    EXPECT_EQ(book->GetText(1, 3, 2), CString("a\nb\rc<d>"));
    book->SetText(1, 1, 2, "новое");
    book->SetText(1, 2, 1, "строка");
    const std::string xml = book->PartBytes("xl/worksheets/sheet1.xml");
    // clang-format off
    const char* const kept[] = {
        "<x:c r=\"A1\"><x:f>1+1</x:f><x:v>2</x:v></x:c><!-- kept --><x:c r=\"B1\" t=\"inlineStr\"><x:is><x:t xml:space=\"preserve\">",
        "</x:t></x:is></x:c><x:c r=\"C1\" t=\"inlineStr\" q:cm=\"1\"><x:is><x:r>",
        "q:mark=\"say &quot;hi&quot;\"",
        "<x:row r=\"2\"><x:c r=\"A2\" t=\"inlineStr\">",
        "a\r\nb&#13;c<![CDATA[<d>]]>",
    };
    // clang-format on
    for (const char* piece : kept)
        EXPECT_NE(xml.find(piece), std::string::npos) << piece << "\n" << xml;
    // A placed cell drops the row's span, which may no longer hold it.
    EXPECT_EQ(xml.find("spans="), std::string::npos) << xml;
    auto back = Reload(*book);
    EXPECT_EQ(back->GetText(1, 1, 2), CString("новое"));
    EXPECT_EQ(back->GetText(1, 2, 1), CString("строка"));
    EXPECT_EQ(back->GetText(1, 1, 3), CString("rich text"));
}

TEST(SheetWorkbook, SheetInAnotherEncodingIsReadAndSavedInUtf8) {
    const std::string sheet =
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>\xCB\xE8\xF1\xF2</t></is></c>"
        "</row></sheetData></worksheet>";
    auto book = Workbook::Load(WithPart("xl/worksheets/sheet1.xml", sheet));
    EXPECT_EQ(book->GetText(1, 1, 1), CString("Лист"));
    book->SetText(1, 1, 2, "ещё");
    auto back = Reload(*book);
    EXPECT_EQ(back->GetText(1, 1, 1), CString("Лист"));
    EXPECT_EQ(back->GetText(1, 1, 2), CString("ещё"));
    EXPECT_NE(back->PartBytes("xl/worksheets/sheet1.xml").find("encoding=\"UTF-8\""),
              std::string::npos);
}

TEST(SheetWorkbook, HidingASelectedSheetNeverReadBeforeUnselectsIt) {
    // The views stand before a long run of cells, past the first block the check reads; the
    // cells mention the attribute too.
    std::string cells;
    for (int r = 1; r <= 400; ++r)
        cells += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) +
                 "\" t=\"inlineStr\"><is><t>tabSelected</t></is></c></row>";
    const std::string head =
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    for (const char* views : {"<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/>",
                              "<sheetViews><sheetView workbookViewId=\"0\"/>"}) {
        auto book = Workbook::Load(WithPart(
            "xl/worksheets/sheet2.xml",
            head + views + "</sheetViews><sheetData>" + cells + "</sheetData></worksheet>"));
        book->SetSheetVisibility(2, Visibility::Hidden);
        const std::string saved = PartOf(book->Save(false), "xl/worksheets/sheet2.xml");
        EXPECT_EQ(saved.find("tabSelected="), std::string::npos) << views;
        EXPECT_NE(saved.find("<t>tabSelected</t>"), std::string::npos) << views;
    }
}

TEST(SheetWorkbook, CellNamesBothWays) {
    // clang-format off
    const struct { int row, column; const char* name; } cases[] = {
        {1, 1, "A1"}, {9, 26, "Z9"}, {7, 27, "AA7"}, {63, 52, "AZ63"}, {1, 16384, "XFD1"},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(CellName(c.row, c.column), CString(c.name));
        int r = 0, col = 0;
        EXPECT_TRUE(ParseCellName(c.name, &r, &col));
        EXPECT_EQ(r, c.row);
        EXPECT_EQ(col, c.column);
    }
    int r, c;
    for (const char* bad : {"", "A", "1", "A0", "XFE1", "A1048577", "A1B", "$A$1"})
        EXPECT_FALSE(ParseCellName(bad, &r, &c)) << bad;
}

using FailingCall = QorTest::FailingSaveCall;

TEST(SheetWorkbook, SaveFailedAtAnyCallLeavesTheOldFile) {
    QorTest::TempDir dir("qor-sheet-save");
    const std::string path = (dir.Path() / "Protocol.xlsx").string();
    auto old = Workbook::CreateNew(1);
    old->SetText(1, 1, 1, "old");
    ASSERT_TRUE(old->SaveAs(CString(path), false, nullptr));
    const std::string before = ReadAll(path);
    auto book = Workbook::CreateNew(1);
    book->SetText(1, 1, 1, "new");
    int failed = 0;
    for (int k = 1; k < 50; ++k) {
        FailingCall layer(k);
        QorPlatform::Internal::SetSafeSaveFileLayer(&layer);
        CString error;
        BOOL ok = book->SaveAs(CString(path), false, &error);
        QorPlatform::Internal::SetSafeSaveFileLayer(nullptr);
        if (layer.calls < k) {
            EXPECT_TRUE(ok);
            break;
        }
        ++failed;
        if (ok)  // a failed folder sync after the rename still leaves a whole new file
            continue;
        EXPECT_FALSE(error.IsEmpty());
        EXPECT_EQ(ReadAll(path), before) << "call " << k;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            EXPECT_EQ(entry.path().filename(), "Protocol.xlsx") << "call " << k;
    }
    EXPECT_GT(failed, 3);
    EXPECT_EQ(Workbook::LoadFile(CString(path))->GetText(1, 1, 1), CString("new"));
}

// Parts within the zip limits held some 16 MiB each of empty elements, and the engine built a
// tree node for every one: three such parts took it past 2 GB. The trees of a book are bounded
// now, and such a book is refused early with a clear error.
TEST(SheetWorkbook, PartsOfEmptyElementsNoLongerExhaustMemory) {
    constexpr long kMostGrowthMiB = 256;
    // clang-format off
    const struct { const char* file; const char* part; } cases[] = {
        {"large-parts-oom.xlsx",     "xl/workbook.xml"},       // three parts of them
        {"empty-elements-slow.xlsx", "xl/sharedStrings.xml"},  // the shared strings and a sheet
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = ReadAll(std::string(QOR_TEST_DATA_DIR) + "/" + c.file);
        const QorTest::ChildRun run = QorTest::RunInChild(
            [&] {
                try {
                    auto book = Workbook::Load(bytes);
                    for (int s = 1; s <= book->SheetCount(); ++s)
                        book->GetText(s, 1, 1);
                    return std::string("loaded");
                } catch (const SheetFailure& e) {
                    return std::string(e.Text().GetString());
                }
            },
            kMostGrowthMiB);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.text, std::string("Файл книги поврежден или не поддерживается: слишком много "
                                        "элементов в ") +
                                c.part + ".");
        EXPECT_LT(run.peakGrowthMiB, kMostGrowthMiB);
    }
}

// A list of `rows` rows of a surname and a name, each text its own shared string, as a
// spreadsheet program saves it; columns C and D of every row are merged.
std::string SharedStringList(int rows) {
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
    const std::string main = kMain;
    const std::string last = std::to_string(rows);
    const std::string surname = CodePage::Cp1251ToUtf8("Фамилия ");
    const std::string name = CodePage::Cp1251ToUtf8("Имя ");
    std::string sheet =
        head + "<worksheet xmlns=\"" + main +
        "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
        "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
        "mc:Ignorable=\"x14ac\" "
        "xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\">"
        "<dimension ref=\"A1:D" +
        last +
        "\"/><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>"
        "<sheetFormatPr defaultRowHeight=\"15\" x14ac:dyDescent=\"0.25\"/><sheetData>";
    std::string strings = head + "<sst xmlns=\"" + main + "\" count=\"" + std::to_string(2 * rows) +
                          "\" uniqueCount=\"" + std::to_string(2 * rows) + "\">";
    std::string merges = "<mergeCells count=\"" + last + "\">";
    sheet.reserve(static_cast<size_t>(rows) * 120);
    strings.reserve(static_cast<size_t>(rows) * 70);
    merges.reserve(static_cast<size_t>(rows) * 40);
    for (int r = 1; r <= rows; ++r) {
        const std::string n = std::to_string(r);
        const std::string first = std::to_string(2 * r - 2), second = std::to_string(2 * r - 1);
        sheet.append("<row r=\"").append(n).append("\" spans=\"1:2\" x14ac:dyDescent=\"0.25\">");
        sheet.append("<c r=\"A")
            .append(n)
            .append("\" t=\"s\"><v>")
            .append(first)
            .append("</v></c>");
        sheet.append("<c r=\"B")
            .append(n)
            .append("\" t=\"s\"><v>")
            .append(second)
            .append("</v></c>");
        sheet.append("</row>");
        strings.append("<si><t>").append(surname).append(n).append("</t></si>");
        strings.append("<si><t>").append(name).append(n).append("</t></si>");
        merges.append("<mergeCell ref=\"C").append(n).append(":D").append(n).append("\"/>");
    }
    sheet += "</sheetData>" + merges +
             "</mergeCells><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" "
             "bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/></worksheet>";
    strings += "</sst>";
    return WithSharedStrings(sheet, strings);
}

// The book's bound on its trees took in the shared strings, at four nodes a string: a list of
// 100,000 rows of two text columns was refused, and so was a merged range on every row beside
// them. The shared strings are read without a tree now, and such a book opens within the memory
// it needs, beside the hostile books above that stay refused.
TEST(SheetWorkbook, ListOfAHundredThousandRowsInSharedStringsOpens) {
    constexpr int kRows = 100000;
    constexpr long kMostGrowthMiB = 256;
    const std::string bytes = SharedStringList(kRows);
    const QorTest::ChildRun run = QorTest::RunInChild(
        [&] {
            try {
                auto book = Workbook::Load(bytes);
                return std::string(book->GetText(1, kRows, 1).GetString()) + "|" +
                       book->GetText(1, kRows, 2).GetString() + "|" +
                       std::to_string(book->Merges(1).size());
            } catch (const SheetFailure& e) {
                return std::string(e.Text().GetString());
            }
        },
        kMostGrowthMiB);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.text, "Фамилия 100000|Имя 100000|" + std::to_string(kRows));
    EXPECT_LT(run.peakGrowthMiB, kMostGrowthMiB);
}

// A sheet whose row i holds in A the shared string i - 1 and in B the inline string `items[i-1]`.
std::string SheetOfStrings(const std::vector<std::string>& items) {
    std::string sheet = std::string("<worksheet xmlns=\"") + kMain + "\"><sheetData>";
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        sheet += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"s\"><v>" + std::to_string(i) +
                 "</v></c><c r=\"B" + n + "\" t=\"inlineStr\"><is>" + items[i] + "</is></c></row>";
    }
    return sheet + "</sheetData></worksheet>";
}

std::string StringsOf(const std::vector<std::string>& items) {
    std::string strings = std::string("<sst xmlns=\"") + kMain + "\">";
    for (const std::string& item : items)
        strings += "<si>" + item + "</si>";
    return strings + "</sst>";
}

// A string took every text inside it: a phonetic guide and the line breaks between runs became
// part of a cell's text. A shared string and an inline one are read by the same rule.
TEST(SheetWorkbook, CellTextLeavesOutPhoneticGuidesAndTheLayoutBetweenRuns) {
    // clang-format off
    const struct { const char* item; const char* text; } cases[] = {
        {"<t>Основа</t><rPh sb=\"0\" eb=\"1\"><t>ФОНЕТИКА</t></rPh>",                                        "Основа"},
        {"<r><t>Рус</t></r><r><rPr><b/></rPr><t>ский</t></r><rPh sb=\"0\" eb=\"3\"><t>фон</t></rPh><phoneticPr fontId=\"1\"/>", "Русский"},
        {"\n  <r><t>один</t></r>\n  <r><t>два</t></r>\n",                                                   "одиндва"},
        {"<t>x</t>",                                                                                         "x"},
        {"<t xml:space=\"preserve\"> края\n</t>",                                                            " края\n"},
        {"<t>  как есть </t>",                                                                               "  как есть "},
    };
    // clang-format on
    std::vector<std::string> items;
    for (const auto& c : cases)
        items.push_back(CodePage::Cp1251ToUtf8(c.item));
    auto book = Workbook::Load(WithSharedStrings(SheetOfStrings(items), StringsOf(items)));
    int row = 1;
    for (const auto& c : cases) {
        EXPECT_EQ(book->GetText(1, row, 1), CString(c.text)) << "shared: " << c.item;
        EXPECT_EQ(book->GetText(1, row, 2), CString(c.text)) << "inline: " << c.item;
        ++row;
    }
}

// The reader read the shared strings part again for every relationship that named it: a book of
// 59 KB naming a part of two million empty strings 400 times took minutes to open. A part is read
// once now: while the book opens and is used, each part it reads is read once.
TEST(SheetWorkbook, SharedStringsNamedByManyRelationshipsAreReadOnce) {
    const std::vector<std::string> items = {CodePage::Cp1251ToUtf8("<t>Иванов</t>"),
                                            CodePage::Cp1251ToUtf8("<t>Пётр</t>")};
    const std::string strings = StringsOf(items);
    for (int names : {1, 400}) {
        SCOPED_TRACE(names);
        const std::string bytes = WithSharedStrings(SheetOfStrings(items), strings, names);
        std::unique_ptr<Workbook> book;
        {
            QorSheet::Internal::PartReadCount count;
            ASSERT_NO_THROW(book = Workbook::Load(bytes));
            EXPECT_EQ(book->GetText(1, 1, 1), CString("Иванов"));
            EXPECT_EQ(book->GetText(1, 2, 1), CString("Пётр"));
            book->SetText(1, 3, 1, "новое");
            EXPECT_EQ(count.Reads().count("xl/sharedStrings.xml"), 1u);
            EXPECT_EQ(count.Reads().count("xl/worksheets/sheet1.xml"), 1u);
            for (const auto& [part, reads] : count.Reads())
                EXPECT_EQ(reads, 1) << part;
        }
        auto back = Reload(*book);
        EXPECT_EQ(back->GetText(1, 2, 1), CString("Пётр"));
        EXPECT_EQ(back->GetText(1, 3, 1), CString("новое"));
        EXPECT_EQ(back->PartBytes("xl/sharedStrings.xml"), strings);
    }
}

// A part named for two uses was read for each, and the tree of one was changed or freed under
// the other: a sheet naming the workbook part freed the workbook's tree, whose sheet list was
// read after it, and styles naming a sheet were written into the sheet. Such a book is refused
// before any part of it is read twice.
TEST(SheetWorkbook, PartNamedForTwoUsesIsRefusedBeforeItIsReadTwice) {
    const std::string strings =
        "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/sharedStrings\" Target=\"";
    // clang-format off
    const struct { const char* what; std::string from, to, part; } cases[] = {
        {"styles in the sheet",         "Target=\"styles.xml\"",            "Target=\"worksheets/sheet1.xml\"",   "xl/worksheets/sheet1.xml"},
        {"sheet in the workbook",       "Target=\"worksheets/sheet1.xml\"", "Target=\"workbook.xml\"",            "xl/workbook.xml"},
        {"sheet in the content types",  "Target=\"worksheets/sheet1.xml\"", "Target=\"/[Content_Types].xml\"",    "[Content_Types].xml"},
        {"strings in the styles",       "</Relationships>",                 strings + "styles.xml\"/></Relationships>",               "xl/styles.xml"},
        {"strings in the relationships", "</Relationships>",                strings + "_rels/workbook.xml.rels\"/></Relationships>",  "xl/_rels/workbook.xml.rels"},
    };
    // clang-format on
    const std::string rels =
        PartOf(Workbook::CreateNew(2)->Save(false), "xl/_rels/workbook.xml.rels");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string changed = rels;
        const size_t at = changed.find(c.from);
        ASSERT_NE(at, std::string::npos);
        changed.replace(at, c.from.size(), c.to);
        try {
            Workbook::Load(WithPart("xl/_rels/workbook.xml.rels", changed));
            ADD_FAILURE() << "opened";
        } catch (const SheetFailure& e) {
            EXPECT_EQ(e.Text(), CString(("Файл книги поврежден или не поддерживается: часть " +
                                         c.part + " служит двум целям.")
                                            .c_str()));
        }
    }
}

// A book naming no styles had them added as xl/styles.xml even where its sheet was that part: the
// sheet's tree took the style lists, and the saved book held two parts of that name.
TEST(SheetWorkbook, StylesAddedToABookWithoutThemTakeANameOfTheirOwn) {
    QorSheet::Internal::ZipEntries entries;
    for (auto& [name, data] : QorSheet::Internal::ReadZip(Workbook::CreateNew(1)->Save(false))) {
        if (name == "xl/styles.xml")
            continue;
        if (name == "xl/worksheets/sheet1.xml")
            name = "xl/styles.xml";
        if (name == "xl/_rels/workbook.xml.rels") {
            const size_t styles = data.find("<Relationship Id=\"rId1\"");
            ASSERT_NE(styles, std::string::npos);
            data.erase(styles, data.find("/>", styles) + 2 - styles);
            const size_t target = data.find("worksheets/sheet1.xml");
            ASSERT_NE(target, std::string::npos);
            data.replace(target, std::strlen("worksheets/sheet1.xml"), "styles.xml");
        }
        entries.emplace_back(name, data);
    }
    auto book = Workbook::Load(QorSheet::Internal::WriteZip(entries));
    book->SetText(1, 1, 1, "жирный");
    CellStyle bold;
    bold.bold = true;
    book->SetStyle(1, {1, 1, 1, 1}, bold);
    const std::vector<std::string> names = book->PartNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "xl/styles.xml"), 1);
    auto back = Reload(*book);
    EXPECT_EQ(back->GetText(1, 1, 1), CString("жирный"));
    EXPECT_TRUE(back->GetStyle(1, 1, 1).bold);
}

// A sheet whose reading failed counted as read: the next use of it called on cells it never had.
TEST(SheetWorkbook, SheetThatFailedToReadIsRefusedAgainOnItsNextUse) {
    const std::string head = std::string("<worksheet xmlns=\"") + kMain + "\">";
    auto book = Workbook::Load(WithPart(
        "xl/worksheets/sheet1.xml", head + "<sheetData><row r=\"0\"/></sheetData></worksheet>"));
    EXPECT_THROW(book->GetText(1, 1, 1), SheetFailure);
    EXPECT_THROW(book->GetText(1, 1, 1), SheetFailure);
    EXPECT_THROW(book->SetText(1, 1, 1, "x"), SheetFailure);
    EXPECT_THROW(book->Merges(1), SheetFailure);
    book->SetText(2, 1, 1, "второй");
    EXPECT_EQ(book->GetText(2, 1, 1), CString("второй"));
}

// Hiding a selected sheet that could not be read left it hidden all the same, and hiding it again
// marked its part changed: saving then called on cells the sheet never had. The sheet is now read
// before anything changes, and one that failed is refused on each try.
TEST(SheetWorkbook, HidingASheetThatCannotBeReadChangesNothing) {
    const std::string part =
        std::string("<chartsheet xmlns=\"") + kMain +
        "\"><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>"
        "</chartsheet>";
    const std::string bytes = WithPart("xl/worksheets/sheet2.xml", part);
    for (bool readFirst : {false, true}) {
        SCOPED_TRACE(readFirst);
        auto book = Workbook::Load(bytes);
        if (readFirst) {
            EXPECT_THROW(book->GetText(2, 1, 1), SheetFailure);
        }
        for (int attempt = 0; attempt < 2; ++attempt) {
            EXPECT_THROW(book->SetSheetVisibility(2, Visibility::Hidden), SheetFailure);
            EXPECT_EQ(book->SheetVisibility(2), Visibility::Visible);
        }
        std::string saved;
        ASSERT_NO_THROW(saved = book->Save(false));
        EXPECT_EQ(PartOf(saved, "xl/worksheets/sheet2.xml"), part);
        EXPECT_EQ(PartOf(saved, "xl/workbook.xml"), PartOf(bytes, "xl/workbook.xml"));
    }
}

// A styles part that could not be read counted as read: its next use was refused as a part
// serving two purposes, hiding what was wrong with it. Each use now gives its own failure.
TEST(SheetWorkbook, DamagedStylesGiveTheSameFailureOnEachUse) {
    auto book = Workbook::Load(WithPart("xl/styles.xml", "<styleSheet><fonts></styleSheet>"));
    CellStyle bold;
    bold.bold = true;
    const CString expected("Часть книги 'xl/styles.xml' повреждена.");
    for (int attempt = 0; attempt < 3; ++attempt) {
        try {
            book->SetStyle(1, {1, 1, 1, 1}, bold);
            ADD_FAILURE() << "styled";
        } catch (const SheetFailure& e) {
            EXPECT_EQ(e.Text(), expected) << attempt;
        }
    }
    try {
        book->GetStyle(1, 1, 1);
        ADD_FAILURE() << "read";
    } catch (const SheetFailure& e) {
        EXPECT_EQ(e.Text(), expected);
    }
    book->SetText(1, 1, 1, "текст");
    EXPECT_EQ(Reload(*book)->GetText(1, 1, 1), CString("текст"));
}

// A sheet kept its cells when a merged area after them could not be read: its first use failed,
// every later one went through with the merges read before the damaged one, and a merge made then
// was saved in place of those after it. The sheet now takes nothing of a reading that failed:
// each use gives the first failure, and the part is saved as it came.
TEST(SheetWorkbook, SheetWithADamagedMergeIsRefusedOnEachUseAndSavedAsItCame) {
    const std::string part =
        std::string("<worksheet xmlns=\"") + kMain +
        "\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>x</t></is></c></row>"
        "</sheetData><mergeCells count=\"3\"><mergeCell ref=\"A1:B1\"/><mergeCell ref=\"B2:\"/>"
        "<mergeCell ref=\"C3:D4\"/></mergeCells></worksheet>";
    const std::string bytes = WithPart("xl/worksheets/sheet1.xml", part);
    auto book = Workbook::Load(bytes);
    // clang-format off
    const struct { const char* use; std::function<void()> call; } uses[] = {
        {"text",    [&] { book->GetText(1, 1, 1); }},
        {"merges",  [&] { book->Merges(1); }},
        {"merge",   [&] { book->Merge(1, {6, 6, 7, 7}); }},
        {"set",     [&] { book->SetText(1, 1, 1, "y"); }},
        {"borders", [&] { book->SetBorders(1, {1, 1, 2, 2}, "thin"); }},
    };
    // clang-format on
    const CString expected(
        "Файл книги поврежден или не поддерживается: неверная область объединения в "
        "xl/worksheets/sheet1.xml.");
    for (int round = 0; round < 2; ++round)
        for (const auto& u : uses) {
            SCOPED_TRACE(std::string(u.use) + " " + std::to_string(round));
            try {
                u.call();
                ADD_FAILURE() << "went through";
            } catch (const SheetFailure& e) {
                EXPECT_EQ(e.Text(), expected);
            }
        }
    book->SetText(2, 1, 1, "второй");
    auto back = Reload(*book);
    EXPECT_EQ(back->PartBytes("xl/worksheets/sheet1.xml"), part);
    EXPECT_EQ(back->GetText(2, 1, 1), CString("второй"));
}

std::string Repeated(const std::string& piece, int times) {
    std::string out;
    out.reserve(piece.size() * static_cast<size_t>(times));
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// A worksheet of `merges` merged areas A1:B1, then `after` inside <mergeCells>.
std::string SheetOfMerges(int merges, const std::string& after = std::string()) {
    return std::string("<worksheet xmlns=\"") + kMain + "\"><sheetData/><mergeCells>" +
           Repeated("<mergeCell ref=\"A1:B1\"/>", merges) + after + "</mergeCells></worksheet>";
}

// A worksheet of `rows` rows of `cells` empty cells, then `after` inside <sheetData>.
std::string SheetOfCells(int rows, int cells, const std::string& after = std::string()) {
    return std::string("<worksheet xmlns=\"") + kMain + "\"><sheetData>" +
           Repeated("<row>" + Repeated("<c/>", cells) + "</row>", rows) + after +
           "</sheetData></worksheet>";
}

// A part whose reading failed kept what it had taken of the book's bounds on its trees and cells,
// though it kept nothing it had read: a sound sheet read after it was refused as too large, and
// read before it went through. What a failed reading took is given back; the damaged part is
// refused on each use as before.
TEST(SheetWorkbook, SoundSheetIsNotRefusedForTheBoundsADamagedPartSpent) {
    const std::string sheet1 = "xl/worksheets/sheet1.xml";
    const std::string styles = "xl/styles.xml";
    // Each damaged part takes more than half of a bound before it fails, and the sound second
    // sheet more than what is left.
    const std::string merges = SheetOfMerges(30000), cells = SheetOfCells(1000, 1048);
    const std::string fonts = "<styleSheet><fonts>" + Repeated("<font/>", 150000);
    const auto text = [](Workbook& b) { b.GetText(1, 1, 1); };
    const auto style = [](Workbook& b) { b.GetStyle(1, 1, 1); };
    // clang-format off
    const struct { const char* what; std::string part, bytes, sound; std::function<void(Workbook&)> use; const char* failure; } cases[] = {
        {"damaged merge",   sheet1, SheetOfMerges(150000, "<mergeCell ref=\"B2:\"/>"), merges, text, "Файл книги поврежден или не поддерживается: неверная область объединения в xl/worksheets/sheet1.xml."},
        {"broken tree",     sheet1, SheetOfMerges(150000, "<mergeCell>"), merges, text, "Часть книги 'xl/worksheets/sheet1.xml' повреждена."},
        {"past the bound",  sheet1, SheetOfMerges(180000), merges, text, "Файл книги поврежден или не поддерживается: слишком много элементов в xl/worksheets/sheet1.xml."},
        {"damaged cell",    sheet1, SheetOfCells(1000, 1048, "<row><c r=\"A0\"/></row>"), cells, text, "Файл книги поврежден или не поддерживается: неверный адрес ячейки в xl/worksheets/sheet1.xml."},
        {"broken styles",   styles, fonts + "</styleSheet>", SheetOfMerges(130000), style, "Часть книги 'xl/styles.xml' повреждена."},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto book =
            Workbook::Load(WithParts({{c.part, c.bytes}, {"xl/worksheets/sheet2.xml", c.sound}}));
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                c.use(*book);
                ADD_FAILURE() << "read";
            } catch (const SheetFailure& e) {
                EXPECT_EQ(e.Text(), CString(c.failure)) << attempt;
            }
        }
        EXPECT_NO_THROW(book->GetText(2, 1, 1));
        EXPECT_EQ(PartOf(book->Save(false), c.part), c.bytes);
    }
}

// A sheet added when the book's bound on its trees had no room for it was refused only once the
// book named it: the workbook listed a sheet the book did not have, and every later save failed
// on its part. The new sheet is read before the book names it now, and a refused one leaves the
// book as it was.
TEST(SheetWorkbook, SheetAddedPastTheBooksBoundLeavesTheBookAsItWas) {
    using QorSheet::Internal::ParseXmlPart;
    // The first sheet is a tree of comments that leaves of the bound less than an empty sheet
    // takes: what the parts read on opening take is counted as they are read.
    const std::string plain = WithParts({});
    size_t left = QorSheet::Internal::kMaxBookXmlNodes;
    {
        QorSheet::Internal::PartReadCount count;
        Workbook::Load(plain);
        for (const auto& [part, reads] : count.Reads())
            ParseXmlPart(PartOf(plain, part), part, &left);
    }
    const std::string head = std::string("<worksheet xmlns=\"") + kMain + "\"><sheetData/>";
    size_t empty = QorSheet::Internal::kMaxBookXmlNodes;
    ParseXmlPart(head + "</worksheet>", "x", &empty);
    left -= QorSheet::Internal::kMaxBookXmlNodes - empty;
    const std::string sheet =
        head + Repeated("<!---->", static_cast<int>(left) - 2) + "</worksheet>";
    auto book = Workbook::Load(WithParts({{"xl/worksheets/sheet1.xml", sheet}}));
    ASSERT_NO_THROW(book->SetText(1, 1, 1, "первый"));
    const std::vector<std::string> parts = book->PartNames();
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            book->AddSheet("Лист3");
            ADD_FAILURE() << "added";
        } catch (const SheetFailure& e) {
            EXPECT_EQ(e.Text(), CString("Файл книги поврежден или не поддерживается: слишком много "
                                        "элементов в xl/worksheets/sheet3.xml."))
                << attempt;
        }
        EXPECT_EQ(book->SheetCount(), 2);
        EXPECT_EQ(book->PartNames(), parts);
    }
    std::string saved;
    ASSERT_NO_THROW(saved = book->Save(false));
    for (const char* part :
         {"[Content_Types].xml", "xl/workbook.xml", "xl/_rels/workbook.xml.rels"})
        EXPECT_EQ(PartOf(saved, part), PartOf(plain, part)) << part;
    auto back = Workbook::Load(saved);
    EXPECT_EQ(back->SheetCount(), 2);
    EXPECT_EQ(back->GetText(1, 1, 1), CString("первый"));
}

// A sheet was added under any name, though a renamed one is refused a name in use or one a sheet
// cannot have: the book was saved with two sheets of one name or a nameless one, and LibreOffice,
// which prints the book, renamed the one and dropped the other. Adding refuses them as renaming
// does, and the book stays as it was.
TEST(SheetWorkbook, SheetAddedUnderANameInUseOrUnfitIsRefused) {
    const char* const inUse = "Лист с таким именем уже есть в книге.";
    const char* const unfit = "Недопустимое имя листа.";
    // clang-format off
    const struct { const char* what; CString name; const char* failure; } cases[] = {
        {"in use",                "Лист2",                          inUse},
        {"in use, other case",    "лИСТ1",                          inUse},
        {"empty",                 "",                               unfit},
        {"past 31 characters",    CString(std::string(32, 'x')),    unfit},
        {"colon",                 "Лист:3",                         unfit},
        {"backslash",             "Лист\\3",                        unfit},
        {"slash",                 "Лист/3",                         unfit},
        {"question mark",         "Лист?3",                         unfit},
        {"asterisk",              "Лист*3",                         unfit},
        {"brackets",              "[Лист3]",                        unfit},
    };
    // clang-format on
    auto book = Workbook::CreateNew(2);
    const std::string before = book->Save(false);
    const std::vector<std::string> parts = book->PartNames();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            book->AddSheet(c.name);
            ADD_FAILURE() << "added";
        } catch (const SheetFailure& e) {
            EXPECT_EQ(e.Text(), CString(c.failure));
        }
        EXPECT_EQ(book->SheetCount(), 2);
        EXPECT_EQ(book->PartNames(), parts);
    }
    const std::string saved = book->Save(false);
    for (const char* part :
         {"[Content_Types].xml", "xl/workbook.xml", "xl/_rels/workbook.xml.rels"})
        EXPECT_EQ(PartOf(saved, part), PartOf(before, part)) << part;
    const CString longest(std::string(31, 'x'));
    EXPECT_EQ(book->AddSheet(longest), 3);
    EXPECT_EQ(Reload(*book)->SheetName(3), longest);
}

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// How often `needle` occurs in `text`, case aside.
int CountOf(const std::string& text, const std::string& needle) {
    const std::string hay = Lower(text), what = Lower(needle);
    int count = 0;
    for (size_t at = hay.find(what); at != std::string::npos; at = hay.find(what, at + 1))
        ++count;
    return count;
}

// A sheet was added under the first part name no entry of the package had, byte for byte, though
// the book named it already: its content types kept a type for it, a relationship of the workbook
// led there, or an entry had the name in other letters (part names are alike whatever their
// case). The book was saved with two types for one part, two uses of it or two entries of one
// name. A new sheet takes a name the book does not name at all.
TEST(SheetWorkbook, SheetAddedTakesAPartNameTheBookDoesNotNameAlready) {
    const std::string types = "[Content_Types].xml", rels = "xl/_rels/workbook.xml.rels";
    const std::string plain = WithParts({});
    const auto inserted = [&](const std::string& part, const char* before, const char* xml) {
        std::string bytes = PartOf(plain, part);
        bytes.insert(bytes.rfind(before), xml);
        return bytes;
    };
    auto withEntry = QorSheet::Internal::ReadZip(plain);
    withEntry.emplace_back("xl/worksheets/Sheet3.xml", "<x/>");
    // clang-format off
    const struct { const char* what; std::string package; } cases[] = {
        {"a type kept", WithParts({{types, inserted(types, "</Types>", "<Override PartName=\"/xl/worksheets/sheet3.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.chartsheet+xml\"/>")}})},
        {"a relationship", WithParts({{rels, inserted(rels, "</Relationships>", "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/customXml\" Target=\"worksheets/sheet3.xml\"/>")}})},
        {"other letters", QorSheet::Internal::WriteZip(withEntry)},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto book = Workbook::Load(c.package);
        const std::vector<std::string> before = book->PartNames();
        ASSERT_EQ(book->AddSheet("Лист3"), 3);
        book->SetText(3, 1, 1, "третий");
        std::string part;
        for (const std::string& name : book->PartNames())
            if (std::find(before.begin(), before.end(), name) == before.end())
                part = name;
        EXPECT_NE(Lower(part), "xl/worksheets/sheet3.xml");
        const std::string saved = book->Save(false);
        int entries = 0;
        for (const auto& [name, data] : QorSheet::Internal::ReadZip(saved))
            entries += Lower(name) == Lower(part);
        EXPECT_EQ(entries, 1);
        EXPECT_EQ(CountOf(PartOf(saved, types), "PartName=\"/" + part + "\""), 1);
        EXPECT_EQ(CountOf(PartOf(saved, rels), "Target=\"" + part.substr(3) + "\""), 1);
        EXPECT_EQ(Workbook::Load(saved)->GetText(3, 1, 1), CString("третий"));
    }
}

}  // namespace
}  // namespace WorkbookTest
