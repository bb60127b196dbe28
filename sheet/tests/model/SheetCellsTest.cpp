/*
 * Checks that SheetCells::Split charges each row, cell and kept attribute of a sheet's cell data
 * to a record budget passed by pointer. Each case runs twice. With exactly its count, Split
 * succeeds and leaves the budget at zero. With one less, Split throws a SheetFailure whose text
 * names the part.
 */
#include <gtest/gtest.h>

#include <string>

#include "SheetCells.h"
#include "SheetFailure.h"

namespace SheetCellsTest {
namespace {

using namespace QorSheet;
using namespace QorSheet::Internal;

TEST(SheetCells, RowsCellsAndKeptAttributesComeOutOfTheBookBudget) {
    // A row or cell counts one, and one more for each attribute kept as written.
    // clang-format off
    const struct { const char* data; size_t records; } cases[] = {
        {"<row/><row/>",                                        2},
        {"<row r=\"1\" ht=\"5\"><c r=\"A1\" s=\"1\"/><c r=\"B1\"/></row>", 4},
        {"<row><c r=\"A1\" x=\"1\" y=\"2\"><v>1</v></c></row>",  4},
        {"<row><c/><c t=\"s\"/></row><row/>",                   4},
    };
    // clang-format on
    const std::string part = "xl/worksheets/sheet1.xml";
    for (const auto& c : cases) {
        // A pageMargins element follows sheetData, so each case also has content after the cells.
        const std::string xml = std::string("<worksheet><sheetData>") + c.data +
                                "</sheetData><pageMargins/></worksheet>";
        std::string rest;
        size_t left = c.records;
        SheetCells whole;
        // An exact budget must be spent down to zero, not merely suffice.
        EXPECT_TRUE(whole.Split(xml, part, &rest, &left)) << c.data;
        EXPECT_EQ(left, 0u) << c.data;
        // For example, the third case gets 3 instead of 4, so its last attribute is refused.
        left = c.records - 1;
        SheetCells refused;
        try {
            refused.Split(xml, part, &rest, &left);
            ADD_FAILURE() << c.data << " read past its budget";
        } catch (const SheetFailure& e) {
            EXPECT_EQ(e.Text(), CString("Файл книги поврежден или не поддерживается: слишком "
                                        "много строк и ячеек в xl/worksheets/sheet1.xml."));
        }
    }
}

}  // namespace
}  // namespace SheetCellsTest
