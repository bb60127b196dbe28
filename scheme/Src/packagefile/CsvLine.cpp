/*
 * Splits and builds single CSV lines of a form from a layout of fields, and builds and recognises
 * the header line. ReadCsvLine takes columns off the front of what is left of the line: text
 * fields through TakeCsvColumn, which honours quotes, and box and placeholder fields through
 * TakePlainColumn, which does not. WriteCsvLine quotes text through AppendCsvText and gives a
 * multi-box field one column per visible box. CsvLineFitsDelimiter splits with the same
 * TakeCsvColumn and compares the count with CsvColumnCount summed over the layout.
 */
#include "CsvLine.h"

#include <algorithm>
#include <string>
#include <utility>

namespace QorDat::Internal {

namespace {

const char kQuote = '"';

// A column as box and placeholder columns are read: up to the next delimiter, quotes and all.
std::string_view TakePlainColumn(std::string_view& rest, char delimiter) {
    // With no delimiter left the whole rest is the column and rest becomes empty, because substr
    // with npos as count takes everything; e.g. "1;2" gives "1" and leaves "2".
    const size_t end = rest.find(delimiter);
    std::string_view column = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return column;
}

void TakeTextValue(std::string_view column, CString& value) {
    // A quoted column loses its first and last characters, and each doubled quote inside becomes
    // one, so "a""b" in quotes reads as a"b; a lone quote, shorter than two, is kept as it is.
    if (column.size() >= 2 && column.front() == kQuote)
        column = column.substr(1, column.size() - 2);
    std::string& text = value.str();
    text.assign(column.data(), column.size());
    if (column.find("\"\"") != std::string_view::npos)
        value.Replace("\"\"", "\"");
}

// Appends a text value as QuoteCsvText gives it.
void AppendCsvText(const std::string& value, char delimiter, std::string& line) {
    // Only a value holding a quote or the delimiter is enclosed; with ';' the value a;b is written
    // as "a;b" and 5"x as "5""x".
    if (value.find(kQuote) == std::string::npos && value.find(delimiter) == std::string::npos) {
        line += value;
        return;
    }
    line += kQuote;
    for (char c : value) {
        line += c;
        if (c == kQuote)
            line += kQuote;
    }
    line += kQuote;
}

// Every read failure reports this one text about the number of delimiters, an unclosed quote
// included.
bool Refuse(CString* error) {
    if (error)
        *error = "Неверное число разделителей в строке.";
    return false;
}

}  // namespace

int CsvColumnCount(const CsvField& field) {
    // A multi-box field with no visible box still counts one column, the single empty column the
    // writer leaves for it and the reader skips.
    return field.kind == CsvField::Boxes ? std::max(1, field.visibleBoxes) : 1;
}

bool TakeCsvColumn(std::string_view& rest, char delimiter, std::string_view& column) {
    // An empty rest, or one not starting with a quote, is taken as a plain column; an empty rest
    // gives an empty column.
    if (rest.empty() || rest.front() != kQuote) {
        column = TakePlainColumn(rest, delimiter);
        return true;
    }
    // Only an odd quote after the opening one can close the column; the even ones pair up with
    // the quote before them.
    size_t quotes = 0;
    // Example with ';' on "a""b";c: quotes at 2 (first, odd, followed by a quote, so go on), 3
    // (second, even) and 5 (third, odd, followed by ';') give the column "a""b" in its quotes and
    // leave c.
    for (size_t i = 1; i < rest.size(); ++i) {
        if (rest[i] != kQuote || ++quotes % 2 == 0)
            continue;
        if (i + 1 == rest.size()) {
            column = rest;
            rest = std::string_view();
            return true;
        }
        if (rest[i + 1] == delimiter) {
            column = rest.substr(0, i + 1);
            rest = rest.substr(i + 2);
            return true;
        }
    }
    // No odd quote stands last or before a delimiter, so the quote is unclosed; rest and column
    // are only assigned on the success paths, so both keep what they held.
    return false;
}

CString QuoteCsvText(const CString& value, char delimiter) {
    std::string quoted;
    AppendCsvText(value.str(), delimiter, quoted);
    return CString(std::move(quoted));
}

bool ReadCsvLine(const CsvLayout& layout, std::string_view line, char delimiter,
                 std::vector<CString>& values, CString* error) {
    // values is reset to one empty value per field before reading, so after a failure it holds
    // what was read up to that point.
    values.assign(layout.size(), CString());
    std::string_view rest = line;
    for (size_t i = 0; i < layout.size(); ++i) {
        const CsvField& field = layout[i];
        // Running out of text before the last field means a short line; the last field alone may
        // meet an empty rest, so "a;" reads for two fields with an empty second value.
        if (rest.empty() && i + 1 < layout.size())
            return Refuse(error);
        CString& value = values[i];
        switch (field.kind) {
            case CsvField::Text: {
                std::string_view column;
                if (!TakeCsvColumn(rest, delimiter, column))
                    return Refuse(error);
                TakeTextValue(column, value);
                break;
            }
            case CsvField::SingleBox: {
                std::string_view column = TakePlainColumn(rest, delimiter);
                // An empty single-box column reads as "0".
                value = column.empty() ? CString("0") : CString(column);
                break;
            }
            case CsvField::Boxes:
                // Without a visible box the field's one empty column is skipped and its value
                // stays empty.
                if (field.visibleBoxes <= 0) {
                    TakePlainColumn(rest, delimiter);
                    break;
                }
                // Each column is its own box: an empty one is an unmarked box, not a gap.
                for (int box = 0; box < field.visibleBoxes; ++box) {
                    // Example: three visible boxes over the columns 1, empty and 1 give the value
                    // "101".
                    std::string_view column = TakePlainColumn(rest, delimiter);
                    if (column.empty())
                        value.AppendChar('0');
                    else
                        value.Append(column.data(), static_cast<int>(column.size()));
                }
                break;
            case CsvField::Other:
                TakePlainColumn(rest, delimiter);
                break;
        }
    }
    // Text left over after the last field means the line has too many columns.
    if (!rest.empty())
        return Refuse(error);
    return true;
}

void WriteCsvLine(const CsvLayout& layout, const std::vector<CString>& values, char delimiter,
                  std::string& line) {
    WriteCsvLine(layout, values.data(), values.size(), delimiter, line);
}

void WriteCsvLine(const CsvLayout& layout, const CString* values, size_t count, char delimiter,
                  std::string& line) {
    // Fields past count write as this empty value; it is static so the reference taken below stays
    // valid.
    static const CString kNoValue;
    for (size_t i = 0; i < layout.size(); ++i) {
        const CsvField& field = layout[i];
        const std::string& value = (i < count ? values[i] : kNoValue).str();
        if (i > 0)
            line += delimiter;
        switch (field.kind) {
            case CsvField::Text:
                AppendCsvText(value, delimiter, line);
                break;
            case CsvField::SingleBox:
                // A single-box value is written unquoted, just as the reader takes it with
                // TakePlainColumn.
                line += value;
                break;
            case CsvField::Boxes:
                // Each visible box writes one character of the value, or '0' past its end; e.g.
                // the value "1" over three boxes writes 1;0;0.
                for (int box = 0; box < field.visibleBoxes; ++box) {
                    if (box > 0)
                        line += delimiter;
                    line += size_t(box) < value.size() ? value[size_t(box)] : '0';
                }
                break;
            case CsvField::Other:
                break;
        }
    }
}

bool CsvLineFitsDelimiter(const CsvLayout& layout, std::string_view line, char delimiter) {
    // expected is the total of the columns of all fields, and an empty line fits only when that
    // total is 0.
    size_t expected = 0;
    for (const CsvField& field : layout)
        expected += static_cast<size_t>(CsvColumnCount(field));
    if (line.empty())
        return expected == 0;
    size_t count = 0;
    std::string_view rest = line;
    while (!rest.empty()) {
        // before shows whether a delimiter was taken with the column: "a;" gives the column "a"
        // out of 2 characters and an empty rest, so the count becomes 2.
        const size_t before = rest.size();
        std::string_view column;
        if (!TakeCsvColumn(rest, delimiter, column))
            return false;
        ++count;
        // A delimiter that ends the line opens one more, empty, column.
        if (rest.empty() && before > column.size())
            ++count;
    }
    return count == expected;
}

bool CsvLineIsHeader(const CsvLayout& layout, std::string_view line, char delimiter) {
    if (layout.empty())
        return false;
    // The first column is compared as it stands, quotes included, with the first field's name; an
    // empty layout never has a header.
    const CString first(line.substr(0, line.find(delimiter)));
    return first.CompareNoCase(layout.front().name) == 0;
}

CString CsvHeaderLine(const CsvLayout& layout, char delimiter) {
    CString header;
    for (size_t i = 0; i < layout.size(); ++i) {
        const CsvField& field = layout[i];
        if (i > 0)
            header += delimiter;
        switch (field.kind) {
            case CsvField::Text:
            case CsvField::SingleBox:
                header += field.name;
                break;
            case CsvField::Boxes:
                // A field of exactly one box, or with none visible, takes one column under its
                // plain name; otherwise the visible boxes are numbered from 1, so a field Q with
                // three visible boxes gives Q1;Q2;Q3.
                if (field.boxCount == 1 || field.visibleBoxes <= 0) {
                    header += field.name;
                    break;
                }
                for (int box = 1; box <= field.visibleBoxes; ++box) {
                    if (box > 1)
                        header += delimiter;
                    header.AppendFormat("%s%d", field.name.GetString(), box);
                }
                break;
            case CsvField::Other:
                break;
        }
    }
    return header;
}

}  // namespace QorDat::Internal
