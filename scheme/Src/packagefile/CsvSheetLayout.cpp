/*
 * Turns a sheet's field array into the CSV layout, one CsvField per array entry, in array order.
 * Each field's kind comes from its type code and its single-choice flag. A multi-choice field also
 * gets its box count and, from its visible-box mask, the number of boxes that have a column.
 */
#include "CsvSheetLayout.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "CField.h"
#include "CSheetField.h"
#include "CSheetFieldArray.h"

namespace QorDat::Internal {

namespace {

const long kTextField = 0;
const long kMarkField = 1;

// Box k is visible when bit k of the mask is set, the bits taken again from 0 past 32.
long long VisibleBoxes(long long boxes, long maskValue) {
    if (boxes <= 0)
        return 0;
    const uint32_t mask = static_cast<uint32_t>(maskValue);
    // rest keeps the low boxes % 32 bits of the mask for the last partial round; 40 boxes with
    // mask 0b101 count 2 in the first 32 and 2 in the remaining 8, giving 4, and a multiple of 32
    // never shifts by 32.
    const uint32_t rest = boxes % 32 ? mask & ((1u << (boxes % 32)) - 1u) : 0u;
    return boxes / 32 * std::popcount(mask) + std::popcount(rest);
}

// A scheme cannot give a form more boxes than this.
const long long kMostBoxes = 1 << 16;

}  // namespace

CsvLayout CsvLayoutOf(const SCHEME::CSheetFieldArray* fields) {
    CsvLayout layout;
    if (!fields)
        return layout;
    for (const auto& sheetField : *fields) {
        CsvField column;
        // A null entry still takes a column, nameless and typed as text, so layout index i stays
        // sheet field i.
        if (sheetField)
            column.name = sheetField->GetFieldName();
        const SCHEME::CField* kind = sheetField ? sheetField->GetField() : nullptr;
        if (!kind || kind->GetFieldTypeCode() == kTextField) {
            column.kind = CsvField::Text;
        } else if (kind->GetFieldTypeCode() == kMarkField && kind->GetIsSingle()) {
            column.kind = CsvField::SingleBox;
        } else if (kind->GetFieldTypeCode() == kMarkField) {
            column.kind = CsvField::Boxes;
            // The product is formed in long long and clamped to 0..kMostBoxes, so negative or very
            // large box counts still fit the int fields below.
            const long long boxes = std::clamp<long long>(
                1LL * kind->GetBoxCountX() * kind->GetBoxCountY(), 0, kMostBoxes);
            column.boxCount = int(boxes);
            column.visibleBoxes = int(VisibleBoxes(boxes, kind->GetVisibleMask()));
        } else {
            column.kind = CsvField::Other;
        }
        layout.push_back(column);
    }
    return layout;
}

}  // namespace QorDat::Internal
