// The first bytes choose a form layout (one byte per field: its kind and boxes) and a delimiter;
// the rest is read as CSV lines of that layout. Reading must never crash, and a line that reads
// must be written back so that it reads again to the same values.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "CsvLine.h"

using QorDat::Internal::CsvField;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const char delimiter = data[0] & 1 ? ';' : '#';
    const size_t fields = data[1] % 8;
    if (size < 2 + fields)
        return 0;
    QorDat::Internal::CsvLayout layout;
    bool plain = true;  // only fields whose values go back into the same columns
    for (size_t i = 0; i < fields; ++i) {
        const uint8_t b = data[2 + i];
        CsvField field;
        field.kind = CsvField::Kind(b & 3);
        field.boxCount = 1 + (b >> 2 & 7);
        field.visibleBoxes = b >> 5;
        field.name = "f";
        plain = plain && field.kind != CsvField::Boxes;
        layout.push_back(field);
    }
    std::string_view text(reinterpret_cast<const char*>(data) + 2 + fields, size - 2 - fields);
    QorDat::Internal::CsvLineIsHeader(layout, text, delimiter);
    QorDat::Internal::CsvLineFitsDelimiter(layout, text, delimiter);
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        std::vector<CString> values;
        CString error;
        if (!QorDat::Internal::ReadCsvLine(layout, line, delimiter, values, &error) || !plain)
            continue;
        std::string written;
        QorDat::Internal::WriteCsvLine(layout, values, delimiter, written);
        std::vector<CString> again;
        if (!QorDat::Internal::ReadCsvLine(layout, written, delimiter, again, &error) ||
            again != values)
            __builtin_trap();
    }
    return 0;
}
