#pragma once

// One form as one line of a CSV package file. Each field of the form's layout owns its columns:
// a text field and a single-choice box field one, a multi-choice box field one per visible box,
// every other field one empty column; a multi-choice field without a visible box still keeps one
// (empty) column, so that what the writer puts down the reader takes back.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "CString.h"
#include "QorDatExport.h"

namespace QorDat::Internal {

/// What one field of a layout is to a CSV line.
struct CsvField {
    enum Kind { Text, SingleBox, Boxes, Other };
    Kind kind = Text;
    int boxCount = 1;      // every box of the field, visible or not
    int visibleBoxes = 1;  // Boxes: the boxes that have a column
    CString name;          // the field's name on its sheet, for the header line
};

using CsvLayout = std::vector<CsvField>;

/// Number of columns a field takes.
QOR_DAT_API int CsvColumnCount(const CsvField& field);

/// Takes one column off the front of `rest` as the reader does: a column that starts with a
/// quote ends at a quote standing last or before a delimiter, with the quotes inside paired;
/// any other column runs to the next delimiter. `rest` then holds what follows that delimiter.
/// False, with `rest` unchanged, for a quoted column that is never closed.
QOR_DAT_API bool TakeCsvColumn(std::string_view& rest, char delimiter, std::string_view& column);

/// A text value as written: enclosed in quotes, with its own quotes doubled, when it holds a
/// quote or the delimiter; otherwise as it is.
QOR_DAT_API CString QuoteCsvText(const CString& value, char delimiter);

/// Reads the values of one line into `values` (one per field). False, with the reason in
/// `error` (replacing it), when the line has too few or too many columns or an unclosed quote.
QOR_DAT_API bool ReadCsvLine(const CsvLayout& layout, std::string_view line, char delimiter,
                             std::vector<CString>& values, CString* error);

/// Appends the line of `values` (one per field, missing ones empty) without a line end.
QOR_DAT_API void WriteCsvLine(const CsvLayout& layout, const std::vector<CString>& values,
                              char delimiter, std::string& line);
/// The same over `count` values in a row.
QOR_DAT_API void WriteCsvLine(const CsvLayout& layout, const CString* values, size_t count,
                              char delimiter, std::string& line);

/// Whether the line splits into exactly the columns the layout calls for.
QOR_DAT_API bool CsvLineFitsDelimiter(const CsvLayout& layout, std::string_view line,
                                      char delimiter);

/// Whether the line is a header line: its first column, up to the first delimiter, is the first
/// field's name in any letter case.
QOR_DAT_API bool CsvLineIsHeader(const CsvLayout& layout, std::string_view line, char delimiter);

/// The header line of a layout, without a line end.
QOR_DAT_API CString CsvHeaderLine(const CsvLayout& layout, char delimiter);

}  // namespace QorDat::Internal
