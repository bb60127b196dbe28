/*
 * Formats rows of text cells as a plain-text table framed by +---+ rules and | borders, with \r\n
 * line ends. Callers fill the table with SetHeader, AddRow and Set, and choose whether the header
 * and row separators are printed. GetString then measures each column through GetColMaxWidth,
 * writes every line through WriteRow into _buffer and returns that buffer's text. Cells are copied
 * into std::string, so the caller's pointers need not outlive the calls, and the returned pointer
 * is invalidated by the next GetString.
 */
#include "CConsoleTable.h"

#include <algorithm>

namespace {

// The formatted table never outgrows the buffer the callers were promised.
const size_t kBufferSize = 6400;

// A null cell becomes an empty string.
std::string Cell(const char* text) {
    return text ? std::string(text) : std::string();
}

}  // namespace

CConsoleTable::CConsoleTable() = default;

CConsoleTable::CConsoleTable(int width, bool separators, int setting1, int setting2, bool useHeader)
    : _width(width),
      _setting1(setting1),
      _setting2(setting2),
      _separators(separators),
      _useHeader(useHeader) {}

CConsoleTable::CConsoleTable(const CConsoleTable& other) = default;
CConsoleTable& CConsoleTable::operator=(const CConsoleTable& other) = default;
CConsoleTable::~CConsoleTable() = default;

// Replaces the whole header, and null entries become empty cells.
void CConsoleTable::SetHeader(const std::vector<const char*>& header) {
    _header.clear();
    for (const char* text : header)
        _header.push_back(Cell(text));
}

// Unlike the vector form, this one appends to any header already set. A null array, or a count of
// zero or less, adds nothing.
void CConsoleTable::SetHeader(const char* const* header, int count) {
    for (int i = 0; header && i < count; ++i)
        _header.push_back(Cell(header[i]));
}

void CConsoleTable::UseHeader() {
    _useHeader = true;
}

void CConsoleTable::DontUseHeader() {
    _useHeader = false;
}

void CConsoleTable::SetSeparators(bool separators) {
    _separators = separators;
}

void CConsoleTable::AddRow(const std::vector<const char*>& row) {
    std::vector<std::string> cells;
    for (const char* text : row)
        cells.push_back(Cell(text));
    _rows.push_back(std::move(cells));
}

void CConsoleTable::AddRow(const char* const* row, int count) {
    if (!row || count <= 0)
        return;
    std::vector<std::string> cells;
    for (int i = 0; i < count; ++i)
        cells.push_back(Cell(row[i]));
    _rows.push_back(std::move(cells));
}

// A row index past the end adds one new row at the end, whatever the index was, and a column past
// the end appends the cell. Example: with two rows, Set(9, 5, "x") makes a third row that holds
// just "x".
void CConsoleTable::Set(unsigned long row, unsigned long column, const char* text) {
    if (row >= _rows.size()) {
        _rows.emplace_back();
        row = _rows.size() - 1;
    }
    std::vector<std::string>& cells = _rows[row];
    if (column < cells.size())
        cells[column] = Cell(text);
    else
        cells.push_back(Cell(text));
}

unsigned CConsoleTable::GetColMaxWidth(unsigned long column) const {
    // A header that is not printed must not widen or cut the columns.
    const std::vector<std::string> none;
    // Example: rows {"a","bcd"} and {"xy"} give 3 for column 1, because the second row has no
    // column 1 and is skipped.
    const std::vector<std::string>& header = _useHeader ? _header : none;
    if (_rows.empty() && header.empty())
        return 0;
    // A column beyond the first row, or beyond a printed header, measures 0.
    if (!_rows.empty() && column >= _rows.front().size())
        return 0;
    if (!header.empty() && column >= header.size())
        return 0;
    size_t width = 0;
    for (const std::vector<std::string>& cells : _rows)
        if (column < cells.size())
            width = std::max(width, cells[column].size());
    if (column < header.size())
        width = std::max(width, header[column].size());
    return static_cast<unsigned>(width);
}

// Right-aligns each cell by padding it on the left to its column's width, and writes a cell in a
// column with no width bare. With width 5, "ab" gives "|    ab |". Returns the number of bytes
// added.
unsigned CConsoleTable::WriteRow(std::string& buffer, const std::vector<std::string>& row) const {
    const size_t start = buffer.size();
    buffer += "| ";
    for (size_t i = 0; i < row.size(); ++i) {
        if (i > 0)
            buffer += " | ";
        if (i < _colWidths.size() && row[i].size() < _colWidths[i])
            buffer.append(_colWidths[i] - row[i].size(), ' ');
        buffer += row[i];
    }
    buffer += " |\r\n";
    return static_cast<unsigned>(buffer.size() - start);
}

const char* CConsoleTable::GetString() {
    _buffer.clear();
    _colWidths.clear();
    const bool header = _useHeader && !_header.empty();
    if (header)
        for (size_t i = 0; i < _header.size(); ++i)
            _colWidths.push_back(GetColMaxWidth(i));
    // When there are rows, the column count comes from the first row and replaces the header's
    // count. Longer rows print their extra cells unpadded.
    if (!_rows.empty()) {
        _colWidths.clear();
        for (size_t i = 0; i < _rows.front().size(); ++i)
            _colWidths.push_back(GetColMaxWidth(i));
    }

    // Each column's rule takes its width plus two dashes, for the spaces on both sides of the
    // cell.
    std::string rule = "+";
    for (unsigned width : _colWidths)
        rule += std::string(width + 2, '-') + "+";
    rule += "\r\n";

    _buffer = "\r\n" + rule;
    if (header) {
        WriteRow(_buffer, _header);
        _buffer += rule;
    }
    for (const std::vector<std::string>& row : _rows) {
        WriteRow(_buffer, row);
        if (_separators)
            _buffer += rule;
    }
    // With separators, every row is already followed by a rule. Without them, a single rule closes
    // the table.
    if (!_separators)
        _buffer += rule;
    // The text is cut to kBufferSize - 1 bytes so that it and its terminating zero fit in
    // kBufferSize. The cut can fall in the middle of a line.
    if (_buffer.size() > kBufferSize - 1)
        _buffer.resize(kBufferSize - 1);
    return _buffer.c_str();
}

void CConsoleTable::Display() {}
