// The participant list export: the text file byte for byte, its failures, the workbook's calls
// against a recording Excel, and the workbook the engine writes, read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "CAppeal.h"
#include "CAppealSelector.h"
#include "CArea.h"
#include "CParticipant.h"
#include "CParticipantArray.h"
#include "CParticipantSelector.h"
#include "CScheme.h"
#include "CSchool.h"
#include "DispatchDouble.h"
#include "FailingSaveCall.h"
#include "ObjectExporter.h"
#include "ObjectFactory.h"
#include "RbdRegion.h"
#include "RbdRegionArray.h"
#include "RecordingFileChooser.h"
#include "RecordingNotifier.h"
#include "SheetWorkbook.h"
#include "TempDir.h"
#include "VariantArray.h"

namespace ObjectExporterTest {
namespace {

const CString kDone = "Экспорт участников завершен.";

// Reads the whole file in binary mode, so line endings and encoded bytes are compared exactly as
// written. A file that cannot be opened reads as an empty string.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Opens in binary mode and truncates, so the file holds exactly these bytes. The failing-save test
// uses it to plant the "old" content before each pass.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Participants with their register entries, which they point into.
class ParticipantList {
public:
    // Each call gets its own region, area and school entries. The participant keeps raw pointers
    // to them, so the entries are owned here rather than by the participant.
    void Add(long region, long area, long school, const char* surname, const char* name,
             const char* secondName, const char* series, const char* number) {
        auto r = std::make_unique<RBD::CRegion>();
        r->SetRegionCode(region);
        auto a = std::make_unique<RBD::CArea>();
        a->SetAreaCode(area);
        auto s = std::make_unique<RBD::CSchool>();
        s->SetSchoolCode(school);
        _smart_ptr_t<CParticipant> p(new CParticipant);
        p->SetREGION(r.get());
        p->SetArea(a.get());
        p->SetSchool(s.get());
        p->SetSurname(surname);
        p->SetName(name);
        p->SetSecondName(secondName);
        p->SetDocumentSeries(series);
        p->SetDocumentNumber(number);
        list.Add(p);
        // Moving a unique_ptr leaves its object where it is, so the pointers handed to the
        // participant above stay valid.
        m_regions.push_back(std::move(r));
        m_areas.push_back(std::move(a));
        m_schools.push_back(std::move(s));
    }
    // Makes count participants that differ only in school code, 1000 + i. For count 100 the codes
    // run from 1000 to 1099, which is why the workbook test expects "001099" in the last table
    // row.
    void AddMany(int count) {
        for (int i = 0; i < count; ++i)
            Add(77, 5, 1000 + i, "Иванов", "Пётр", "Ильич", "4510", "123456");
    }
    // Public so the tests can pass it straight to the exporter.
    CParticipantArray list;

private:
    // These own the register entries the participants in list point into.
    std::vector<std::unique_ptr<RBD::CRegion>> m_regions;
    std::vector<std::unique_ptr<RBD::CArea>> m_areas;
    std::vector<std::unique_ptr<RBD::CSchool>> m_schools;
};

// Each test gets a fresh temporary folder, a file chooser that records each request and answers
// with what was queued, and a notifier that records boxes. Tests that make their own
// RecordingNotifier inside a loop read the boxes from that one.
class ObjectExporterTest : public ::testing::Test {
protected:
    // Target gives the filesystem path for reading files back. TargetText gives the same place as
    // a CString, for the answers queued on the chooser.
    std::filesystem::path Target(const char* name) const { return temp.Path() / name; }
    CString TargetText(const char* name) const { return temp.Text(name); }

    // The cancel test expects this folder to be empty after a cancelled export, so every file
    // found in it comes from the test itself.
    QorTest::TempDir temp{"qor-export"};
    QorTest::RecordingFileChooser chooser;
    Platform::RecordingNotifier notifier;
    SCHEME::CScheme scheme;
    RBD::CRegionArray regions;
    CParticipantSelector selector;
    ParticipantList participants;
};

// ---- text export ----

TEST_F(ObjectExporterTest, TextFileMatchesTheGoldenFile) {
    // The setters chain. Two exam dates and subject code 2 go into the golden file's rows.
    selector.SetSubjectCode(2).AddExamDate("27.05.2026").AddExamDate("01.06.2026");
    participants.Add(7, 3, 1234, "Петров", "Иван", "Сергеевич", "4510", "123456");
    // The empty second name and series check that empty fields still keep their separators.
    participants.Add(50, 120, 123456, "Сидорова", "Анна", "", "", "AB-1");
    // This row carries the separator '#', double quotes and an apostrophe inside fields, to cover
    // quoting.
    participants.Add(1, 1, 1, "О'Нил#Смит", "Мэри \"Энн\"", "", "II-МЮ", "7#8");
    // The queued answer is what the save dialog returns. The exporter writes there, not to the
    // name it proposed.
    chooser.Answer(TargetText("Participants.csv"));
    ObjectExporter::ToCSV(scheme, regions, selector, participants.list, temp.Text());

    ASSERT_EQ(chooser.Requests().size(), 1u);
    const QorUtilLibrary::FileChoice& asked = chooser.Requests()[0].choice;
    EXPECT_EQ(chooser.Requests()[0].kind, QorTest::RecordingFileChooser::Kind::Save);
    // The proposed name is the default folder passed to ToCSV, followed by "\\Participants.csv".
    EXPECT_EQ(asked.fileName, temp.Text() + "\\Participants.csv");
    EXPECT_EQ(asked.filter, CString("Текстовый файл с разделителями (*.csv)|*.csv||"));
    EXPECT_EQ(asked.defaultExtension, CString("csv"));
    // The output must match the golden file byte for byte, including line endings.
    EXPECT_EQ(ReadBytes(Target("Participants.csv")),
              ReadBytes(std::filesystem::path(QOR_TEST_DATA_DIR) / "export/participants.csv"));
    // A successful export shows exactly one box: the completion text with the information icon.
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    EXPECT_EQ(notifier.Boxes()[0].text, kDone);
    EXPECT_EQ(notifier.Boxes()[0].type, UINT(MB_ICONINFORMATION));
}

TEST_F(ObjectExporterTest, TextFileWithoutExamDatesLeavesTheDateEmpty) {
    participants.Add(7, 3, 1234, "Петров", "Иван", "Сергеевич", "4510", "123456");
    chooser.Answer(TargetText("p.csv"));
    ObjectExporter::ToCSV(scheme, regions, selector, participants.list, temp.Text());
    // Region 7 becomes "07", area 3 becomes "003" and school 1234 becomes "001234". A "00" field
    // follows, then the date left empty, then the names, series and number, and the row ends with
    // CR LF.
    EXPECT_EQ(ReadBytes(Target("p.csv")),
              std::string(CString("07#003#001234#00##Петров#Иван#Сергеевич#4510#123456\r\n")));
}

// Fields are scanned eight bytes at a time, so a breaking byte is tried at every place of a long
// field, Cyrillic letters around it.
TEST_F(ObjectExporterTest, TextFieldIsQuotedWhereverItsBreakingByteStands) {
    // Built through CString like the expected rows, so the field and the expected text share one
    // encoding.
    const std::string letters = std::string(CString("ЖжЖжЖжЖжЖжЖжЖжЖжЖжЖжЖ"));
    std::string expected;
    // Each of the four bytes is tried at every byte position of the field, giving 4 ×
    // letters.size() rows in one file.
    for (char breaking : {'#', '"', '\r', '\n'}) {
        for (size_t at = 0; at < letters.size(); ++at) {
            std::string field = letters;
            // Overwrites a single byte, so a multi-byte letter at that spot is replaced in part.
            field[at] = breaking;
            participants.Add(7, 3, 1234, field.c_str(), "Иван", "", "", "1");
            std::string quoted = field;
            // A quote inside the field is doubled. For example, a"b is written as "a""b".
            if (breaking == '"')
                quoted.insert(at, 1, '"');
            // Only the surname needs quoting. The name, the empty second name and series, and the
            // number "1" stay bare.
            expected += std::string(CString("07#003#001234#00##\"")) + quoted +
                        std::string(CString("\"#Иван###1\r\n"));
        }
    }
    chooser.Answer(TargetText("p.csv"));
    ObjectExporter::ToCSV(scheme, regions, selector, participants.list, temp.Text());
    EXPECT_EQ(ReadBytes(Target("p.csv")), expected);
}

TEST_F(ObjectExporterTest, EmptyListGivesAnEmptyTextFile) {
    chooser.Answer(TargetText("p.csv"));
    ObjectExporter::ToCSV(scheme, regions, selector, participants.list, temp.Text());
    // Checked on its own because ReadBytes gives "" for a missing file as well.
    EXPECT_TRUE(std::filesystem::exists(Target("p.csv")));
    EXPECT_EQ(ReadBytes(Target("p.csv")), "");
}

TEST_F(ObjectExporterTest, CancelWritesNothing) {
    participants.AddMany(3);
    // Each request takes one queued answer, so the cancel is queued again before the workbook
    // export makes its own request.
    chooser.Cancel();
    ObjectExporter::ToCSV(scheme, regions, selector, participants.list, temp.Text());
    chooser.Cancel();
    ObjectExporter::ToEXCEL(scheme, regions, selector, participants.list, temp.Text());
    // Each export still asks once. After a cancel nothing is written and no box is shown.
    EXPECT_EQ(chooser.Requests().size(), 2u);
    EXPECT_TRUE(std::filesystem::is_empty(temp.Path()));
    EXPECT_TRUE(notifier.Boxes().empty());
}

// The completion text used to follow a failed write, reporting a lost export as done.
TEST_F(ObjectExporterTest, FailedTextWriteShowsOnlyItsError) {
    participants.AddMany(3);
    int saved = 0, failed = 0;
    // Each pass builds the failing layer with its number k. When a pass makes fewer than k calls
    // through the layer, nothing in it failed, and that pass ends the loop.
    for (int k = 1;; ++k) {
        SCOPED_TRACE(k);
        WriteBytes(Target("p.csv"), "old");
        QorTest::FailingSaveCall layer(k);
        // The layer lives only for this pass, so it is removed before any ASSERT below can leave
        // the test with the layer still installed.
        QorPlatform::Internal::SetSafeSaveFileLayer(&layer);
        chooser.Answer(TargetText("p.csv"));
        // Made fresh in each pass, so the size check counts only this pass's boxes.
        Platform::RecordingNotifier boxes;
        ObjectExporter::ToCSV(scheme, regions, selector, participants.list, temp.Text());
        QorPlatform::Internal::SetSafeSaveFileLayer(nullptr);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        // Exactly one entry means no temporary file is left beside the target, whichever step
        // failed.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Path()), {}), 1);
        // Past the rename the new file is in place, whatever its folder's sync says.
        if (boxes.Boxes()[0].text == kDone) {
            EXPECT_NE(ReadBytes(Target("p.csv")), "old");
            ++saved;
        } else {
            EXPECT_EQ(ReadBytes(Target("p.csv")), "old");
            EXPECT_FALSE(boxes.Boxes()[0].text.IsEmpty());
            EXPECT_EQ(boxes.Boxes()[0].type, UINT(MB_ICONERROR));
            ++failed;
        }
        if (layer.calls < k)
            break;
    }
    // At least five points where the save can fail, and at least one saved run (the final pass)
    // are required.
    EXPECT_GE(failed, 5);
    EXPECT_GE(saved, 1);
}

// ---- workbook export against a recording Excel ----

CString ArgText(const Variant& v) {
    // A missing optional argument shows as "-", as in the SaveAs line of the expected calls.
    if (v.IsMissing())
        return "-";
    if (v.IsArray()) {
        const VariantArray& a = v.GetArray();
        CString text;
        // Rows and columns are each upper bound minus lower bound plus one. Bounds 1..6 and 1..2
        // give "[6x2]".
        text.Format("[%ldx%ld]", long(a.GetUpperBound(1) - a.GetLowerBound(1) + 1),
                    long(a.GetUpperBound(2) - a.GetLowerBound(2) + 1));
        return text;
    }
    if (v.Type() == VT_BOOL)
        return v.GetBool() ? "true" : "false";
    Variant text;
    // Any other value is converted to text. A value that will not convert shows as "?".
    return SUCCEEDED(Variant::Convert(v, VT_BSTR, &text)) ? text.GetText() : CString("?");
}

CString CallText(const DispatchCall& call) {
    CString text;
    // Exactly DISPATCH_PROPERTYPUT gives "put" and exactly DISPATCH_PROPERTYGET gives "get". Every
    // other flag value, combined ones included, gives "call".
    const char* kind = call.flags == DISPATCH_PROPERTYPUT   ? "put"
                       : call.flags == DISPATCH_PROPERTYGET ? "get"
                                                            : "call";
    // The result reads like "Worksheet.Range 197 get A1 B6": object, member, dispid, kind, then
    // each argument.
    text.Format("%s.%s %ld %s", call.object.GetString(), call.name.GetString(), long(call.dispid),
                kind);
    for (const Variant& arg : call.args)
        text += " " + ArgText(arg);
    return text;
}

// An Excel that answers every call the export makes and logs it; `failing` fails as the object's
// own error.
class RecordingExcel {
public:
    explicit RecordingExcel(CString failing = CString()) : m_failing(std::move(failing)) {}

    // A failing member fails for method calls, gets and puts alike, with E_FAIL and this text. The
    // failure test expects that same text in the error box.
    void Arm(DispatchDouble* object) const {
        if (!m_failing.IsEmpty())
            object->Fails(m_failing, DISPATCH_METHOD | DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT,
                          E_FAIL, "Нет места на диске.");
    }

    // Builds the root object for the factory. Arm runs after the answers are set, so a failing
    // member named here overrides them.
    IDispatch* Create() {
        auto* app = Make("Application");
        app->Returns("DisplayAlerts", DISPATCH_PROPERTYPUT, Variant());
        app->Returns("Quit", DISPATCH_METHOD, Variant());
        // Every get of Workbooks builds a new object through Giving, so each one is armed and
        // logged under the label "Workbooks".
        app->On("Workbooks", DISPATCH_PROPERTYGET, Giving([this] {
                    auto* books = Make("Workbooks");
                    books->Returns("Close", DISPATCH_METHOD, Variant());
                    books->On("Add", DISPATCH_METHOD, Giving([this] { return Book(); }));
                    return books;
                }));
        Arm(app);
        return app;
    }
    // One line per recorded call, in the order the calls reached any of the objects.
    std::vector<CString> Lines() const {
        std::vector<CString> lines;
        for (const DispatchCall& call : *log)
            lines.push_back(CallText(call));
        return lines;
    }
    // Returns the nth call, counted from zero, that matches both object and name. nth is
    // decremented only on a match, so nth = 1 gives the second match.
    const DispatchCall* Find(const char* object, const char* name, size_t nth = 0) const {
        for (const DispatchCall& call : *log)
            if (call.object == object && call.name == name && nth-- == 0)
                return &call;
        return nullptr;
    }
    // Shared with every double made through Make, so calls from all objects interleave in one log.
    std::shared_ptr<DispatchCallLog> log = std::make_shared<DispatchCallLog>();

private:
    DispatchDouble* Make(const char* label) { return new DispatchDouble(label, log); }
    // Every object is handed out through here, its answers set: the failing member, set last,
    // overrides them.
    template <class F>
    DispatchDouble::Handler Giving(F make) {
        // The call's arguments are ignored. If the caller wants no result, the new object is
        // released rather than kept.
        return [this, make](const std::vector<Variant>&, Variant* result, EXCEPINFO*) {
            DispatchDouble* object = make();
            Arm(object);
            if (result)
                *result = Variant(object, false);
            else
                object->Release();
            return S_OK;
        };
    }
    // Not armed here. Giving arms it once it is returned from Workbooks.Add.
    DispatchDouble* Book() {
        auto* book = Make("Workbook");
        book->Returns("SaveAs", DISPATCH_METHOD, Variant());
        book->Returns("Close", DISPATCH_METHOD, Variant());
        book->On("Worksheets", DISPATCH_PROPERTYGET, Giving([this] {
                     auto* sheets = Make("Worksheets");
                     sheets->On("Item", DISPATCH_PROPERTYGET, Giving([this] { return Sheet(); }));
                     return sheets;
                 }));
        return book;
    }
    DispatchDouble* Sheet() {
        auto* sheet = Make("Worksheet");
        sheet->Returns("Name", DISPATCH_PROPERTYPUT, Variant());
        // Every Range get builds a new Range with the same answers.
        sheet->On("Range", DISPATCH_PROPERTYGET, Giving([this] { return Range(); }));
        sheet->On("PageSetup", DISPATCH_PROPERTYGET, Giving([this] {
                      auto* setup = Make("PageSetup");
                      for (const char* name : {"Zoom", "FitToPagesWide", "FitToPagesTall"})
                          setup->Returns(name, DISPATCH_PROPERTYPUT, Variant());
                      return setup;
                  }));
        return sheet;
    }
    DispatchDouble* Range() {
        auto* range = Make("Range");
        range->Returns("NumberFormat", DISPATCH_PROPERTYPUT, Variant());
        range->Returns("Value2", DISPATCH_PROPERTYPUT, Variant());
        range->Returns("Merge", DISPATCH_METHOD, Variant());
        // Columns gives another Range, so "Range.Columns" followed by "Range.AutoFit" in the
        // expected calls is answered by this true.
        range->Returns("AutoFit", DISPATCH_METHOD, Variant(true));
        range->On("Columns", DISPATCH_PROPERTYGET, Giving([this] { return Range(); }));
        range->On("Borders", DISPATCH_PROPERTYGET, Giving([this] {
                      auto* borders = Make("Borders");
                      borders->Returns("Value", DISPATCH_PROPERTYPUT, Variant());
                      borders->Returns("Weight", DISPATCH_PROPERTYPUT, Variant());
                      return borders;
                  }));
        return range;
    }
    CString m_failing;
};

// Builds the exact call log expected for count participants. The header block fills rows 1 to 6
// and row 7 stays blank. Row 8 holds the table titles, with participants from row 9. So the table
// ends at row count + 8: count 0 gives "G8" and "[1x7]", and count 100 gives "G108" and "[101x7]".
std::vector<CString> ExpectedCalls(int count, const CString& path) {
    CString last;
    last.Format("G%d", count + 8);
    CString table;
    table.Format("[%dx7]", count + 1);
    // clang-format off
    std::vector<CString> lines = {
        "Application.DisplayAlerts 343 put false",
        "Application.Workbooks 572 get",
        "Workbooks.Add 181 call 1",
        "Workbook.Worksheets 494 get",
        "Worksheets.Item 170 get 1",
        "Worksheet.Name 110 put Участники",
        "Worksheet.Range 197 get A1 B6",
        "Range.NumberFormat 193 put @",
        "Range.Value2 1388 put [6x2]",
    };
    // Columns B to G are merged on each of the six header rows, one Range get and Merge per row.
    for (int r = 1; r <= 6; ++r) {
        CString range;
        range.Format("Worksheet.Range 197 get B%d G%d", r, r);
        lines.push_back(range);
        lines.push_back("Range.Merge 564 call");
    }
    std::vector<CString> rest = {
        "Worksheet.Range 197 get A8 " + last,
        "Range.NumberFormat 193 put @",
        "Range.Value2 1388 put " + table,
        "Worksheet.Range 197 get A1 " + last,
        "Range.Columns 241 get",
        "Range.AutoFit 237 call",
        "Worksheet.Range 197 get A1 G6",
        "Range.Borders 435 get",
        "Borders.Value 6 put 1",
        "Borders.Weight 120 put 2",
        "Worksheet.Range 197 get A8 " + last,
        "Range.Borders 435 get",
        "Borders.Value 6 put 1",
        "Borders.Weight 120 put 2",
        "Worksheet.PageSetup 998 get",
        "PageSetup.Zoom 663 put false",
        "PageSetup.FitToPagesWide 1014 put 1",
        "PageSetup.FitToPagesTall 1013 put 10000",
        "Workbook.SaveAs 284 call " + path + " - - - - - 1 - - - - -",
        "Workbook.Close 277 call false - -",
        "Workbooks.Close 277 call",
        "Application.Quit 302 call",
    };
    // clang-format on
    lines.insert(lines.end(), rest.begin(), rest.end());
    // The tail covers autofit over the whole used area, then borders on the header and on the
    // table, and one page wide by 10000 pages tall. It ends with the save, then closing the
    // workbook, closing the workbooks and quitting.
    return lines;
}

TEST_F(ObjectExporterTest, WorkbookCallsForNoneAndAHundredParticipants) {
    // Zero participants still produces the header and the title row, only with a one-row table.
    for (int count : {0, 100}) {
        SCOPED_TRACE(count);
        ParticipantList list;
        list.AddMany(count);
        RecordingExcel excel;
        ObjectFactory::Registration excelName("Excel.Application", [&] { return excel.Create(); });
        const CString path = TargetText("Participants.xlsx");
        chooser.Answer(path);
        Platform::RecordingNotifier boxes;
        ObjectExporter::ToEXCEL(scheme, regions, selector, list.list, temp.Text());

        // Compares the whole call sequence, including order and arguments.
        EXPECT_EQ(excel.Lines(), ExpectedCalls(count, path));
        const QorUtilLibrary::FileChoice& asked = chooser.Requests().back().choice;
        EXPECT_EQ(asked.fileName, temp.Text() + "\\Participants.xlsx");
        EXPECT_EQ(asked.filter, CString("Microsoft EXCEL файлы (*.xlsx)|*.xlsx||"));
        EXPECT_EQ(asked.defaultExtension, CString("xlsx"));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, kDone);

        // The header block holds the labels; the table its titles and one row a participant.
        const DispatchCall* header = excel.Find("Range", "Value2");
        const DispatchCall* table = excel.Find("Range", "Value2", 1);
        ASSERT_TRUE(header && table);
        Variant cell;
        // Row 5, column 1 of the 6×2 header array holds the exam date label.
        header->args.back().GetArray().GetElement(5, 1, &cell);
        EXPECT_EQ(cell.GetText(), CString("Дата проведения"));
        // Row 1 of the table array is the title row, and column 7 is the document number title.
        table->args.back().GetArray().GetElement(1, 7, &cell);
        EXPECT_EQ(cell.GetText(), CString("Номер документа"));
        if (count) {
            // Row count + 1 is the last participant, whose school 1099 is padded to six digits.
            table->args.back().GetArray().GetElement(count + 1, 2, &cell);
            EXPECT_EQ(cell.GetText(), CString("001099"));
        }
    }
}

TEST_F(ObjectExporterTest, WorkbookFailureClosesQuitsAndShowsOnlyTheError) {
    participants.AddMany(2);
    // Only SaveAs fails, and it fails with the disk-space text set in Arm.
    RecordingExcel excel("SaveAs");
    ObjectFactory::Registration excelName("Excel.Application", [&] { return excel.Create(); });
    chooser.Answer(TargetText("Participants.xlsx"));
    ObjectExporter::ToEXCEL(scheme, regions, selector, participants.list, temp.Text());
    std::vector<CString> lines = excel.Lines();
    ASSERT_GE(lines.size(), 3u);
    // Even after the failed save, the workbook is closed, the workbooks are closed and the
    // application quits, in that order.
    EXPECT_EQ(std::vector<CString>(lines.end() - 3, lines.end()),
              (std::vector<CString>{"Workbook.Close 277 call false - -", "Workbooks.Close 277 call",
                                    "Application.Quit 302 call"}));
    // Only the object's error text is shown. No completion box follows it.
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    EXPECT_EQ(notifier.Boxes()[0].text, CString("Нет места на диске."));
    EXPECT_EQ(notifier.Boxes()[0].type, UINT(MB_ICONERROR));
}

TEST_F(ObjectExporterTest, UnregisteredExcelShowsTheStartError) {
    // A name taken by a factory that makes nothing stands for one that cannot start.
    ObjectFactory::Registration excelName("Excel.Application", [] { return nullptr; });
    chooser.Answer(TargetText("Participants.xlsx"));
    ObjectExporter::ToEXCEL(scheme, regions, selector, participants.list, temp.Text());
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    EXPECT_EQ(notifier.Boxes()[0].text, CString("Ошибка запуска приложения Excel."));
    EXPECT_EQ(notifier.Boxes()[0].type, UINT(MB_ICONERROR));
    // When Excel cannot start, no file is created at the chosen path.
    EXPECT_FALSE(std::filesystem::exists(Target("Participants.xlsx")));
}

// ---- workbook export on the engine ----

TEST_F(ObjectExporterTest, WorkbookOnTheEngineReadsBack) {
    // The export registers the engine itself when nothing else holds the name.
    ObjectFactory::Unregister("Excel.Application");
    for (int count : {0, 100}) {
        SCOPED_TRACE(count);
        ParticipantList list;
        list.AddMany(count);
        // The extra participant checks that a leading zero, a leading space and CR LF are kept as
        // text in the cells.
        if (count)
            list.Add(7, 3, 1234, "Петров", "Иван", "", "007", " 12\r\n");
        // Participants in the table, the extra one included. Row 8 + rows is then the last table
        // row, or the title row when the list is empty.
        const int rows = count ? count + 1 : 0;
        // The selector belongs to the fixture and lives across both passes, so its dates are
        // cleared before one date is set.
        selector.ClearExamDates().AddExamDate("27.05.2026");
        chooser.Answer(TargetText("Participants.xlsx"));
        Platform::RecordingNotifier boxes;
        ObjectExporter::ToEXCEL(scheme, regions, selector, list.list, temp.Text());
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, kDone);

        auto book = QorSheet::Workbook::LoadFile(TargetText("Participants.xlsx"));
        ASSERT_TRUE(book);
        EXPECT_EQ(book->SheetName(1), CString("Участники"));
        // GetText takes sheet, row and column. Row 5, column 1 matches header element (5, 1) in
        // the recorded test.
        EXPECT_EQ(book->GetText(1, 5, 1), CString("Дата проведения"));
        EXPECT_EQ(book->GetText(1, 5, 2), CString("27.05.2026"));
        EXPECT_EQ(book->GetText(1, 8, 7), CString("Номер документа"));
        EXPECT_TRUE(book->GetStyle(1, 8 + rows, 7).textFormat);
        // Matches the FitToPagesWide 1 and FitToPagesTall 10000 puts.
        EXPECT_EQ(book->FitToPages(1), std::make_pair(1, 10000));
        EXPECT_FALSE(book->BorderStyle(1, 6, 7, QorSheet::Edge::Bottom).IsEmpty());
        EXPECT_FALSE(book->BorderStyle(1, 8 + rows, 1, QorSheet::Edge::Left).IsEmpty());
        // The blank row 7 between the blocks has no border.
        EXPECT_TRUE(book->BorderStyle(1, 7, 1, QorSheet::Edge::Left).IsEmpty());
        std::vector<QorSheet::Area> merges = book->Merges(1);
        for (int r = 1; r <= 6; ++r)
            EXPECT_NE(std::find(merges.begin(), merges.end(), QorSheet::Area{r, 2, r, 7}),
                      merges.end())
                << r;
        if (count) {
            // Row 9 is the first participant, whose school 1000 is padded to "001000".
            EXPECT_EQ(book->GetText(1, 9, 2), CString("001000"));
            EXPECT_EQ(book->GetText(1, 8 + rows, 1), CString("07"));
            EXPECT_EQ(book->GetText(1, 8 + rows, 6), CString("007"));
            EXPECT_EQ(book->GetText(1, 8 + rows, 7), CString(" 12\r\n"));
        }
        // Nothing is written past the last table row.
        EXPECT_TRUE(book->GetText(1, 9 + rows, 1).IsEmpty());
    }
    // Unregistered again so later tests do not find the engine under this name.
    ObjectFactory::Unregister("Excel.Application");
}

// ---- the lists without an export ----

TEST_F(ObjectExporterTest, AppealAndCorrectionListsExportNothing) {
    CAppealSelector appealSelector;
    CAppealArray appeals;
    // The correction records land with their own library; the entries take them by reference
    // only and touch nothing, so any storage stands in for them here.
    alignas(std::max_align_t) unsigned char none[64] = {};
    const auto& correctionSelector = *reinterpret_cast<const CCorrectionSelector*>(none);
    const auto& corrections = *reinterpret_cast<const CCorrectionArray*>(none);
    // An answer is queued only so that a request would not block. The test expects none to be
    // made.
    chooser.Answer(TargetText("x"));
    ObjectExporter::ToCSV(scheme, regions, appealSelector, appeals, temp.Text());
    ObjectExporter::ToEXCEL(scheme, regions, appealSelector, appeals, temp.Text());
    ObjectExporter::ToCSV(scheme, regions, correctionSelector, corrections, temp.Text());
    ObjectExporter::ToEXCEL(scheme, regions, correctionSelector, corrections, temp.Text());
    // None of the four calls asks for a file, shows a box or writes anything.
    EXPECT_TRUE(chooser.Requests().empty());
    EXPECT_TRUE(notifier.Boxes().empty());
    EXPECT_TRUE(std::filesystem::is_empty(temp.Path()));
}

}  // namespace
}  // namespace ObjectExporterTest
