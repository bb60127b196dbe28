// Reads the input as a workbook; a refused file must end in SheetFailure, never in a crash, and
// an accepted one must read and save again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "SheetWorkbook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        auto book =
            QorSheet::Workbook::Load(std::string_view(reinterpret_cast<const char*>(data), size));
        for (int s = 1; s <= book->SheetCount(); ++s) {
            book->SheetName(s);
            for (int r = 1; r <= 4; ++r)
                for (int c = 1; c <= 4; ++c)
                    book->GetText(s, r, c);
            book->Merges(s);
        }
        book->SetText(1, 1, 1, "x");
        auto again = QorSheet::Workbook::Load(book->Save(false));
        (void)again;
    } catch (const QorSheet::SheetFailure&) {
    }
    return 0;
}
