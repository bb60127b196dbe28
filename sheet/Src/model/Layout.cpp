/*
 * Builds a workbook from a line-based layout text, and checks a built workbook against a text of
 * targets. EachLine tokenizes every line, dropping blank and comment-only lines, and passes the
 * tokens with the line number to a handler. In BuildFromLayout, `run` expands "repeat … end"
 * blocks and "like" replays of an earlier sheet before `build` applies each command to the current
 * sheet. CheckTargets collects missed targets as texts, while a malformed line in either text
 * throws SheetFailure naming its line.
 */
#include "SheetLayout.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "CodePage.h"

namespace QorSheet {
namespace {

// A token plus whether it was written in double quotes; "text" requires its content to be quoted.
struct Token {
    std::string text;
    bool quoted = false;
};

[[noreturn]] void Bad(int line, const char* what) {
    CString text;
    text.Format("Строка %d описания: %s.", line, what);
    throw SheetFailure(text);
}

// Tokens are split at blanks, tabs and carriage returns. A '#' that starts a token ends the line,
// but one inside an unquoted token is kept. Inside quotes a doubled quote stands for one, so
// "a""b" gives a"b. A quote with no closing quote throws.
std::vector<Token> Split(const std::string& line, int number) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
        } else if (line[i] == '#') {
            break;
        } else if (line[i] == '"') {
            Token t{"", true};
            for (++i;; ++i) {
                if (i >= line.size())
                    Bad(number, "нет закрывающей кавычки");
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        t.text += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                t.text += line[i];
            }
            out.push_back(t);
        } else {
            size_t end = line.find_first_of(" \t\r", i);
            if (end == std::string::npos)
                end = line.size();
            out.push_back({line.substr(i, end - i), false});
            i = end;
        }
    }
    return out;
}

// Parses letters as the cell name in row 1, so "C" gives 3; returns 0 when they are not valid
// column letters.
int ColumnOf(const std::string& letters) {
    int row, column;
    return ParseCellName(CString(letters + "1"), &row, &column) ? column : 0;
}

// Reads "B2:D5", or a single cell such as "B2" meaning B2:B2. Corners in the wrong order, as in
// "D5:B2", throw.
Area ParseArea(const std::string& text, int line) {
    size_t colon = text.find(':');
    std::string a = text.substr(0, colon),
                b = colon == std::string::npos ? a : text.substr(colon + 1);
    Area area;
    if (!ParseCellName(CString(a), &area.top, &area.left) ||
        !ParseCellName(CString(b), &area.bottom, &area.right) || area.top > area.bottom ||
        area.left > area.right)
        Bad(line, "неверная область ячеек");
    return area;
}

// "A:C" gives (1, 3) as columns, and "5:9" gives (5, 9) as rows; a single value stands for both
// ends. Rows go through atoi, so text that is not a number reads as 0 and fails the check against
// 1.
std::pair<int, int> ParseSpan(const std::string& text, bool columns, int line) {
    size_t colon = text.find(':');
    std::string a = text.substr(0, colon),
                b = colon == std::string::npos ? a : text.substr(colon + 1);
    int first = columns ? ColumnOf(a) : std::atoi(a.c_str());
    int last = columns ? ColumnOf(b) : std::atoi(b.c_str());
    if (first < 1 || last < first || (!columns && last > 1048576))
        Bad(line, columns ? "неверные столбцы" : "неверные строки");
    return {first, last};
}

// The whole token must parse as a number: for "12px", strtod stops at 'p' and the call throws.
double Number(const std::vector<Token>& t, size_t i, int line) {
    if (i >= t.size())
        Bad(line, "не хватает числа");
    char* end = nullptr;
    double v = std::strtod(t[i].text.c_str(), &end);
    if (!end || *end || t[i].text.empty())
        Bad(line, "неверное число");
    return v;
}

// Applies the option words from token `from` onward to a copy of `style`, which is the base style
// from "font". "size" consumes the next token as its number.
CellStyle Options(const std::vector<Token>& t, size_t from, CellStyle style, int line) {
    for (size_t i = from; i < t.size(); ++i) {
        const std::string& o = t[i].text;
        if (o == "bold")
            style.bold = true;
        else if (o == "italic")
            style.italic = true;
        else if (o == "size")
            style.size = Number(t, ++i, line);
        else if (o == "left")
            style.hAlign = HAlign::Left;
        else if (o == "center")
            style.hAlign = HAlign::Center;
        else if (o == "right")
            style.hAlign = HAlign::Right;
        else if (o == "top")
            style.vAlign = VAlign::Top;
        else if (o == "middle")
            style.vAlign = VAlign::Center;
        else if (o == "wrap")
            style.wrap = true;
        else
            Bad(line, "неизвестный параметр");
    }
    return style;
}

// `ref` ("A1", "A1:B2" or the rows "5:9") moved `rows` rows down.
std::string ShiftRows(const std::string& ref, int rows, int line) {
    // A reference made only of digits and colons is a row span, anything else a cell area: with
    // rows 3, "5:9" gives "8:12" and "A1:B2" gives "A4:B5".
    if (ref.find_first_not_of("0123456789:") == std::string::npos) {
        auto [first, last] = ParseSpan(ref, false, line);
        return std::to_string(first + rows) + ":" + std::to_string(last + rows);
    }
    Area a = ParseArea(ref, line);
    return (CellName(a.top + rows, a.left) + ":" + CellName(a.bottom + rows, a.right)).str();
}

// Lines are numbered by every '\n', so blank and comment lines still count toward the number shown
// in errors.
template <class F>
void EachLine(std::string_view text, F f) {
    int number = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        ++number;
        auto tokens = Split(std::string(text.substr(start, end - start)), number);
        if (!tokens.empty())
            f(tokens, number);
        start = end + 1;
    }
}

}  // namespace

// `build` applies one command to the sheet made by the latest "sheet". `run` first handles repeat,
// end and like, records the command for "like", and then calls build. "font" may come before any
// sheet, because it only changes the base style.
std::unique_ptr<Workbook> BuildFromLayout(std::string_view layout) {
    std::unique_ptr<Workbook> book;
    int sheet = 0;
    CellStyle base;
    using Command = std::pair<std::vector<Token>, int>;
    // Every command after a "sheet" line, except font, is recorded under that sheet's name,
    // including commands replayed by repeat or like.
    std::map<std::string, std::vector<Command>> recorded;  // by sheet name, for "like"
    std::string current;
    std::vector<Command> block;
    int repeatCount = 0, repeatStep = 0, repeatLine = 0;
    auto build = [&](const std::vector<Token>& t, int line) {
        const std::string& command = t[0].text;
        auto need = [&](size_t n) {
            if (t.size() < n)
                Bad(line, "не хватает аргументов");
        };
        if (command == "font") {
            need(3);
            base.font = CodePage::Utf8ToCp1251(t[1].text);
            base.size = Number(t, 2, line);
            return;
        }
        if (command == "sheet") {
            need(2);
            CString name(CodePage::Utf8ToCp1251(t[1].text));
            if (!book) {
                // The first sheet renames the only sheet of a new book. Each later sheet is added
                // under a temporary name and then renamed.
                book = Workbook::CreateNew(1);
                book->SetSheetName(1, name);
                sheet = 1;
            } else {
                sheet = book->AddSheet("~");
                book->SetSheetName(sheet, name);
            }
            return;
        }
        if (!book)
            Bad(line, "команда до первого листа");
        if (command == "page") {
            need(3);
            // Any word other than "landscape" gives portrait. The print area is always fitted to
            // one page wide and one page tall.
            book->SetLandscape(sheet, t[1].text == "landscape");
            book->SetPrintArea(sheet, ParseArea(t[2].text, line));
            book->SetFitToPages(sheet, 1, 1);
        } else if (command == "width") {
            need(3);
            auto [first, last] = ParseSpan(t[1].text, true, line);
            for (int c = first; c <= last; ++c)
                book->SetColumnWidth(sheet, c, Number(t, 2, line));
        } else if (command == "height") {
            need(3);
            auto [first, last] = ParseSpan(t[1].text, false, line);
            for (int r = first; r <= last; ++r)
                book->SetRowHeight(sheet, r, Number(t, 2, line));
        } else if (command == "text") {
            need(3);
            if (!t[2].quoted)
                Bad(line, "текст должен быть в кавычках");
            Area a = ParseArea(t[1].text, line);
            // A text spanning several cells merges that area first. The style then covers the
            // whole area and the text goes into its top-left cell.
            if (a.top != a.bottom || a.left != a.right)
                book->Merge(sheet, a);
            book->SetStyle(sheet, a, Options(t, 3, base, line));
            book->SetText(sheet, a.top, a.left, CodePage::Utf8ToCp1251(t[2].text));
        } else if (command == "style") {
            need(2);
            book->SetStyle(sheet, ParseArea(t[1].text, line), Options(t, 2, base, line));
        } else if (command == "box") {
            need(2);
            book->SetBorders(sheet, ParseArea(t[1].text, line), "thin");
        } else if (command == "frame") {
            need(2);
            book->SetOutline(sheet, ParseArea(t[1].text, line),
                             t.size() > 2 && t[2].text == "medium" ? "medium" : "thin");
        } else if (command == "line") {
            need(2);
            Area a = ParseArea(t[1].text, line);
            // Only the bottom edge of the area's last row gets a line.
            book->SetEdgeStyle(sheet, {a.bottom, a.left, a.bottom, a.right}, Edge::Bottom, "thin");
        } else {
            Bad(line, "неизвестная команда");
        }
    };
    std::function<void(const std::vector<Token>&, int)> run;
    run = [&](const std::vector<Token>& t, int line) {
        const std::string& command = t[0].text;
        // While a repeat is open, every line up to "end" is only stored; a nested "repeat" line is
        // stored as a command and is not started here.
        if (repeatCount > 0 && command != "end") {
            block.push_back({t, line});
            return;
        }
        if (command == "repeat") {
            if (t.size() < 3)
                Bad(line, "не хватает аргументов");
            // The values are cast from doubles, so "2.7" gives 2; the count must be between 1 and
            // 10000.
            repeatCount = static_cast<int>(Number(t, 1, line));
            repeatStep = static_cast<int>(Number(t, 2, line));
            repeatLine = line;
            if (repeatCount < 1 || repeatCount > 10000)
                Bad(line, "неверное число повторов");
            block.clear();
            return;
        }
        if (command == "end") {
            if (repeatCount == 0)
                Bad(line, "end без repeat");
            // The body is moved out and the count reset before replay, so the replayed commands
            // are built rather than stored again.
            std::vector<Command> body = std::move(block);
            int count = repeatCount;
            repeatCount = 0;
            for (int k = 0; k < count; ++k)
                for (auto [tokens, at] : body) {
                    // On pass k the first argument is moved down by k * step rows, except for
                    // font, sheet, like and width, whose first argument is not a row reference.
                    // For example, "repeat 3 5" around "text A1 …" writes to A1, A6 and A11.
                    if (tokens.size() > 1 && tokens[0].text != "font" &&
                        tokens[0].text != "sheet" && tokens[0].text != "like" &&
                        tokens[0].text != "width")
                        tokens[1].text = ShiftRows(tokens[1].text, k * repeatStep, at);
                    run(tokens, at);
                }
            return;
        }
        if (command == "like") {
            if (t.size() < 2)
                Bad(line, "не хватает аргументов");
            auto it = recorded.find(t[1].text);
            if (it == recorded.end())
                Bad(line, "нет такого листа выше");
            // Iterates over a copy because replaying appends to `recorded`; "like" naming the
            // current sheet would otherwise grow the vector being walked.
            for (const auto& [tokens, at] : std::vector<Command>(it->second))
                run(tokens, at);
            return;
        }
        if (command == "sheet" && t.size() > 1)
            current = t[1].text;
        else if (command != "font" && !current.empty())
            recorded[current].push_back({t, line});
        build(t, line);
    };
    (void)repeatLine;
    EachLine(layout, [&](const std::vector<Token>& t, int line) { run(t, line); });
    // A repeat still open at the end of the text had no matching end.
    if (repeatCount > 0)
        Bad(repeatLine, "repeat без end");
    if (!book)
        throw SheetFailure("В описании нет ни одного листа.");
    return book;
}

// Saves the book once, so that each "scenario" line can reload the same starting state. Returns
// one text per missed target; a malformed target line throws instead.
std::vector<CString> CheckTargets(const Workbook& book, std::string_view targets) {
    std::vector<CString> faults;
    auto fault = [&](int line, const char* format, auto... args) {
        CString text;
        text.Format("Строка %d: ", line);
        text.AppendFormat(format, args...);
        faults.push_back(text);
    };
    std::unique_ptr<Workbook> copy;
    const std::string bytes = book.Save(false);
    EachLine(targets, [&](const std::vector<Token>& t, int line) {
        const std::string& command = t[0].text;
        std::vector<int> n;
        // Every argument after the command must be a number, except on "scenario" lines, whose
        // arguments are not read.
        for (size_t i = 1; i < t.size() && command != "scenario"; ++i)
            n.push_back(static_cast<int>(Number(t, i, line)));
        if (command == "sheets") {
            if (n.size() != 1)
                Bad(line, "нужно число листов");
            if (book.SheetCount() != n[0])
                fault(line, "листов %d, а нужно %d", book.SheetCount(), n[0]);
        } else if (command == "cell") {
            if (n.size() < 3)
                Bad(line, "нужны лист, строка и столбец");
            // "cell SHEET ROW COL [COUNT [ROWSTEP [COLSTEP]]]" checks COUNT cells stepping from
            // the first cell, by default along the row. For example, "cell 1 2 3 3 0 2" checks C2,
            // E2 and G2.
            int page = n[0], count = n.size() > 3 ? n[3] : 1;
            int rowStep = n.size() > 4 ? n[4] : 0, columnStep = n.size() > 5 ? n[5] : 1;
            if (page < 1 || page > book.SheetCount()) {
                fault(line, "нет листа %d", page);
                return;
            }
            Area print;
            bool hasArea = book.PrintArea(page, &print);
            auto merges = book.Merges(page);
            for (int k = 0; k < count; ++k) {
                int r = n[1] + k * rowStep, c = n[2] + k * columnStep;
                CString name = CellName(r, c);
                // A sheet without a print area fails every cell checked on it.
                if (!hasArea || r < print.top || r > print.bottom || c < print.left ||
                    c > print.right)
                    fault(line, "ячейка %s листа %d вне области печати", name.GetString(), page);
                // Only the top-left cell of a merge shows content, so any other cell inside a
                // merge is reported.
                for (const Area& m : merges)
                    if (r >= m.top && r <= m.bottom && c >= m.left && c <= m.right &&
                        (r != m.top || c != m.left))
                        fault(line, "ячейка %s листа %d закрыта объединением", name.GetString(),
                              page);
            }
        } else if (command == "scenario") {
            // Each scenario starts from a fresh copy, so deletions made in one scenario do not
            // carry into the next.
            copy = Workbook::Load(bytes);
        } else if (command == "delete") {
            if (!copy)
                Bad(line, "удаление вне сценария");
            if (n.size() < 3)
                Bad(line, "нужны лист, строка и последний столбец");
            // Deletes columns 1 through n[2] of row n[1] with shift up, `times` times. The first
            // failure is reported and ends this line's deletions.
            int times = n.size() > 3 ? n[3] : 1;
            for (int k = 0; k < times; ++k) {
                try {
                    copy->DeleteShiftUp(n[0], {n[1], 1, n[1], n[2]});
                } catch (const SheetFailure& failure) {
                    fault(line, "%s", failure.Text().GetString());
                    break;
                }
            }
        } else {
            Bad(line, "неизвестная команда");
        }
    });
    return faults;
}

}  // namespace QorSheet
