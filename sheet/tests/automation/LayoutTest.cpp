#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "CodePage.h"
#include "EnvGuard.h"
#include "PrintOut.h"
#include "SheetLayout.h"
#include "SheetWorkbook.h"
#include "TempDir.h"

namespace LayoutTest {
namespace {

using namespace QorSheet;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Utf8(const CString& text) {
    return CodePage::Cp1251ToUtf8(text.str());
}

// The layout files are UTF-8, whatever the literals of this program are compiled to.
const char8_t* const kSmall =
    u8R"(font "Liberation Sans" 9
sheet "Первый"
page landscape A1:H20
width A:H 4
height 1:3 15
text A1:D1 "Заголовок ""в кавычках""" bold size 12 center
box F2:G2
frame A4:H6 medium
line B8:E8
repeat 3 2
text A10:B10 "строка"
end
sheet "Второй"
like "Первый"
text H20 "конец" italic right
)";

TEST(SheetLayout, BuildsWhatTheDescriptionSays) {
    std::unique_ptr<Workbook> book;
    try {
        book = BuildFromLayout(reinterpret_cast<const char*>(kSmall));
    } catch (const SheetFailure& f) {
        FAIL() << Utf8(f.Text());
    }
    auto back = Workbook::Load(book->Save(true));
    ASSERT_EQ(back->SheetCount(), 2);
    EXPECT_TRUE(back->IsTemplate());
    EXPECT_EQ(back->SheetName(2), CString("Второй"));
    for (int s = 1; s <= 2; ++s) {
        EXPECT_EQ(back->GetText(s, 1, 1), CString("Заголовок \"в кавычках\""));
        std::vector<Area> merges = {{1, 1, 1, 4}, {10, 1, 10, 2}, {12, 1, 12, 2}, {14, 1, 14, 2}};
        EXPECT_EQ(back->Merges(s), merges);
        EXPECT_EQ(back->GetText(s, 14, 1), CString("строка"));
        CellStyle title = back->GetStyle(s, 1, 1);
        EXPECT_EQ(title.font, CString("Liberation Sans"));
        EXPECT_EQ(title.size, 12);
        EXPECT_TRUE(title.bold);
        EXPECT_EQ(title.hAlign, HAlign::Center);
        EXPECT_EQ(back->BorderStyle(s, 2, 6, Edge::Right), CString("thin"));
        EXPECT_EQ(back->BorderStyle(s, 4, 1, Edge::Top), CString("medium"));
        EXPECT_EQ(back->BorderStyle(s, 5, 2, Edge::Top), CString(""));
        EXPECT_EQ(back->BorderStyle(s, 8, 3, Edge::Bottom), CString("thin"));
        EXPECT_EQ(back->ColumnWidth(s, 8), 4);
        EXPECT_EQ(back->FitToPages(s), std::make_pair(1, 1));
        Area area;
        ASSERT_TRUE(back->PrintArea(s, &area));
        EXPECT_EQ(area, (Area{1, 1, 20, 8}));
    }
    EXPECT_TRUE(back->GetStyle(2, 20, 8).italic);
    EXPECT_FALSE(back->HasCell(1, 20, 8));
}

TEST(SheetLayout, FaultsNameTheirLine) {
    // clang-format off
    const struct { const char* layout; const char* text; } cases[] = {
        {"text A1 \"x\"\n",                         "Строка 1 описания: команда до первого листа."},
        {"sheet \"a\"\n\nbox A0\n",                 "Строка 3 описания: неверная область ячеек."},
        {"sheet \"a\"\ntext A1 \"x\n",              "Строка 2 описания: нет закрывающей кавычки."},
        {"sheet \"a\"\ntext A1 x\n",                "Строка 2 описания: текст должен быть в кавычках."},
        {"sheet \"a\"\nflip A1\n",                  "Строка 2 описания: неизвестная команда."},
        {"sheet \"a\"\ntext A1 \"x\" huge\n",       "Строка 2 описания: неизвестный параметр."},
        {"sheet \"a\"\nrepeat 2 1\nbox A1\n",       "Строка 2 описания: repeat без end."},
        {"sheet \"a\"\nlike \"b\"\n",               "Строка 2 описания: нет такого листа выше."},
        {"sheet \"a\"\nwidth B:A 3\n",              "Строка 2 описания: неверные столбцы."},
        {"# nothing\n",                             "В описании нет ни одного листа."},
    };
    // clang-format on
    for (const auto& c : cases) {
        try {
            BuildFromLayout(c.layout);
            ADD_FAILURE() << c.layout;
        } catch (const SheetFailure& f) {
            EXPECT_EQ(f.Text(), CString(c.text)) << c.layout;
        }
    }
}

TEST(SheetLayout, TargetCheckFindsEveryKindOfFault) {
    auto book = BuildFromLayout(
        "sheet \"a\"\npage portrait A1:J20\ntext A1:C1 \"\"\ntext A5:A6 \"\"\n"
        "text D12:E12 \"\"\n");
    // clang-format off
    const struct { const char* targets; size_t faults; } cases[] = {
        {"sheets 1\ncell 1 1 1\ncell 1 1 4 3\n",     0},
        {"sheets 2\n",                               1},  // wrong number of sheets
        {"cell 1 1 2\n",                             1},  // covered merge cell
        {"cell 1 1 1 3\n",                           2},  // two of three covered
        {"cell 1 6 1\n",                             1},  // covered, one row down
        {"cell 1 21 1\ncell 1 1 11\n",               2},  // outside the print area
        {"cell 2 1 1\n",                             1},  // no such sheet
        {"scenario s\ndelete 1 10 3 3\n",            0},  // the merge below moves whole
        {"scenario s\ndelete 1 5 1\n",               1},  // cuts A5:A6
        {"scenario s\ndelete 1 12 4\n",              1},  // cuts D12:E12
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(CheckTargets(*book, c.targets).size(), c.faults) << c.targets;
    EXPECT_THROW(CheckTargets(*book, "delete 1 1 1\n"), SheetFailure);
}

std::unique_ptr<Workbook> Protocol() {
    return BuildFromLayout(ReadAll(QOR_TEMPLATE_DIR "/protocol-all.layout"));
}

TEST(ProtocolTemplate, NineSheetsEachOnePageInLiberationFonts) {
    auto book = Workbook::Load(Protocol()->Save(true));
    ASSERT_EQ(book->SheetCount(), 9);
    const char* const names[] = {"Форма 2-АП",   "Форма 2-ПП",   "Форма ЖАВ-9",
                                 "Приложение 1", "Приложение 2", "Приложение 3",
                                 "Приложение 4", "Решение ТОВО", "Протокол ТОВО"};
    for (int s = 1; s <= 9; ++s) {
        EXPECT_EQ(book->SheetName(s), CString(names[s - 1]));
        EXPECT_EQ(book->FitToPages(s), std::make_pair(1, 1)) << s;
        Area area;
        EXPECT_TRUE(book->PrintArea(s, &area)) << s;
        EXPECT_EQ(book->GetStyle(s, 6, 4).font.Left(10), CString("Liberation")) << s;
    }
    // The three form pages are one layout.
    EXPECT_EQ(book->Merges(1), book->Merges(2));
    EXPECT_EQ(book->Merges(1), book->Merges(3));
}

TEST(ProtocolTemplate, EveryWrittenCellIsFreeAndPageSevenDeletesCutNoMerge) {
    auto faults = CheckTargets(*Protocol(), ReadAll(QOR_TEMPLATE_DIR "/protocol-all.targets"));
    for (const CString& f : faults)
        ADD_FAILURE() << Utf8(f);
}

TEST(ProtocolTemplate, BuiltTemplateStandsBesideTheAppealLibrary) {
    const std::string path = QOR_BIN_DIR "/protocol-all.xltx";
    std::ifstream in(path);
    if (!in)
        GTEST_SKIP() << "protocol-all.xltx is built with the appeal library; not built here";
    EXPECT_TRUE(Workbook::LoadFile(CString(path))->IsTemplate());
}

struct Word {
    double yMin, yMax;
    std::string text;
};

/// Prints a book for real, as the printer does (LibreOffice converts it, a recording `lp` keeps
/// the PDF), and reads the PDF back with poppler. Skips the test where LibreOffice or poppler
/// is missing, unless on CI.
class RealPrint {
public:
    static constexpr char kMissing[] =
        "soffice or poppler missing: install libreoffice-calc-nogui and poppler-utils";

    /// Whether the tools are there; CI must have them, so there their absence fails the test.
    static bool Available() {
        if (std::system("command -v soffice >/dev/null 2>&1 && command -v pdfinfo >/dev/null "
                        "2>&1 && command -v pdftotext >/dev/null 2>&1") == 0)
            return true;
        if (std::getenv("CI"))
            ADD_FAILURE() << "CI needs them: " << kMissing;
        return false;
    }

    /// Prints `book`; false with the reason added to the test's failures.
    bool Print(Workbook& book) {
        const std::string kept = Pdf();
        {
            std::ofstream lp(m_bin.Path() / "lp");
            lp << "#!/bin/sh\nfor a in \"$@\"; do last=\"$a\"; done\ncp \"$last\" " << kept << "\n";
        }
        std::filesystem::permissions(m_bin.Path() / "lp", std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        QorTest::EnvGuard guard("PATH",
                                m_bin.Path().string() + ":" + (path ? path : "/usr/bin:/bin"));
        QorTest::EnvGuard home("HOME", m_bin.Path().string());
        // Kept with the temporary folder when the test fails, to look at.
        book.SaveAs(CString((m_bin.Path() / "book.xlsx").string()), false, nullptr);
        CString error;
        if (Internal::PrintWorkbook(book, "", &error))
            return true;
        ADD_FAILURE() << Utf8(error);
        return false;
    }

    std::string Pdf() const { return (m_bin.Path() / "printed.pdf").string(); }

    /// What poppler's tool of that name prints for the PDF.
    std::string Read(const char* tool) const {
        const std::string out = (m_bin.Path() / (std::string(tool) + ".txt")).string();
        if (std::system((std::string(tool) + " " + Pdf() + " " +
                         (std::string(tool) == "pdftotext" ? out : "> " + out))
                            .c_str()) != 0)
            ADD_FAILURE() << tool << " failed on " << Pdf();
        return ReadAll(out);
    }

    /// The words of the PDF with their boxes, in poppler's reading order.
    std::vector<Word> Words() const {
        const std::string out = (m_bin.Path() / "words.html").string();
        if (std::system(("pdftotext -bbox " + Pdf() + " " + out).c_str()) != 0)
            ADD_FAILURE() << "pdftotext failed on " << Pdf();
        const std::string html = ReadAll(out);
        static const std::regex word(
            R"re(<word xMin="[\d.]+" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</word>)re");
        std::vector<Word> words;
        for (std::sregex_iterator it(html.begin(), html.end(), word), end; it != end; ++it)
            words.push_back({std::stod((*it)[1]), std::stod((*it)[2]), (*it)[3]});
        return words;
    }

private:
    QorTest::TempDir m_bin{"qor-sheet-lp"};
};

// One real conversion: a protocol copy with its hidden pages prints one PDF page per visible
// sheet and the PDF carries the surname.
TEST(ProtocolTemplate, PrintsOnePagePerVisibleSheet) {
    if (!RealPrint::Available())
        GTEST_SKIP() << RealPrint::kMissing;
    RealPrint printer;
    auto book = Workbook::Load(Protocol()->Save(true));
    book->SetText(1, 13, 6, "Иванов");
    // A written appeal: the form of appeals, appendices 1, 2 and the materials.
    for (int hidden : {2, 3, 6, 8, 9})
        book->SetSheetVisibility(hidden, Visibility::VeryHidden);
    ASSERT_TRUE(printer.Print(*book));
    const std::string pages = printer.Read("pdfinfo");
    const size_t at = pages.find("Pages:");
    ASSERT_NE(at, std::string::npos) << pages;
    EXPECT_EQ(std::atoi(pages.c_str() + at + 6), 4) << pages;
    EXPECT_NE(printer.Read("pdftotext").find("\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd\xd0\xbe\xd0\xb2"),
              std::string::npos);
}

// The form page printed its wrapped labels in rows one line high: only their last line
// ("ответом") showed, the lines above it were clipped by the row above (poppler still reads them,
// so each label is found whole and its top checked against a mark in the row above it).
TEST(ProtocolTemplate, FirstPageClippedItsWrappedLabels) {
    if (!RealPrint::Available())
        GTEST_SKIP() << RealPrint::kMissing;
    // clang-format off
    // `mark`: which of the marks (the rows above the labels, downwards) stands above it.
    const struct { int row, column; const char* label; size_t mark; } labels[] = {
        {29, 12, "Бланка ответов на задания с кратким ответом",                     0},
        {31, 12, "Бланка ответов на задания с развернутым ответом",                 1},
        {35, 12, "Дополнительных бланков ответов на задания с развернутым ответом", 2},
        {44,  2, "Бланка ответов на задания с кратким ответом",                     3},
        {44,  9, "Бланков ответов на задания с развернутым ответом",                3},
    };
    // clang-format on
    auto book = Workbook::Load(Protocol()->Save(true));
    for (int hidden = 2; hidden <= 9; ++hidden)
        book->SetSheetVisibility(hidden, Visibility::VeryHidden);
    for (const auto& l : labels)
        book->SetText(1, l.row, l.column, l.label);
    // The marks: free cells of the rows above; above row 44 the template's own caption.
    for (const int row : {28, 30, 34})
        book->SetText(1, row, 12, "MARK");
    RealPrint printer;
    ASSERT_TRUE(printer.Print(*book));
    const std::vector<Word> words = printer.Words();
    std::vector<double> marks;  // their bottoms
    for (const Word& w : words)
        if (w.text == "MARK")
            marks.push_back(w.yMax);
    double caption = 0;  // "Количество листов" of row 43, the lowest of the page's two
    for (const Word& w : words)
        if (w.text == Utf8("Количество"))
            caption = std::max(caption, w.yMax);
    marks.push_back(caption);
    std::sort(marks.begin(), marks.end());
    ASSERT_EQ(marks.size(), 4u);

    for (const auto& l : labels) {
        SCOPED_TRACE(std::to_string(l.row) + "," + std::to_string(l.column));
        std::vector<std::string> parts;
        std::istringstream split(Utf8(l.label));
        for (std::string part; split >> part;)
            parts.push_back(part);
        // The label read in order wherever it is whole; its own is the one below its mark.
        const double mark = marks[l.mark];
        const double next = l.mark + 1 < marks.size() ? marks[l.mark + 1] : 1e9;
        bool found = false;
        for (size_t at = 0; at + parts.size() <= words.size() && !found; ++at) {
            bool same = true;
            for (size_t i = 0; i < parts.size() && same; ++i)
                same = words[at + i].text == parts[i];
            const double last = words[at + parts.size() - 1].yMin;
            if (!same || last < mark || last > next)
                continue;
            found = true;
            double top = last;
            for (size_t i = 0; i < parts.size(); ++i)
                top = std::min(top, words[at + i].yMin);
            EXPECT_GE(top, mark - 0.5) << "its first line stands in the row above, clipped";
        }
        EXPECT_TRUE(found) << "not read whole";
    }
}

}  // namespace
}  // namespace LayoutTest
