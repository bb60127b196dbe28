/*
 * VariantToText prints a VARIANT's value according to its type: integers in decimal, booleans as
 * "1" or "0", floats with %lf and strings as their text. Any other type gives an empty string.
 */
#include "UtilVariant.h"

namespace UTIL {

CString VariantToText(VARIANT value) {
    CString text;
    switch (value.Type()) {
        case VT_I2:
            text.Format("%d", value.GetI2());
            break;
        case VT_I4:
            text.Format("%d", value.GetI4());
            break;
        case VT_UI4:
            // The cast to signed 32 bits makes values above INT32_MAX print negative: 4294967295
            // prints "-1".
            text.Format("%d", static_cast<int32_t>(value.GetUI4()));
            break;
        case VT_I1:
            text.Format("%d", value.GetI1());
            break;
        case VT_UI1:
            text.Format("%d", value.GetUI1());
            break;
        case VT_UI2:
            text.Format("%d", value.GetUI2());
            break;
        case VT_BOOL:
            text = value.GetBool() != 0 ? "1" : "0";
            break;
        case VT_R4:
            // %lf prints six decimals: 2.5 becomes "2.500000".
            text.Format("%lf", static_cast<double>(value.GetR4()));
            break;
        case VT_R8:
            text.Format("%lf", value.GetR8());
            break;
        case VT_BSTR:
            text = value.GetText();
            break;
        default:
            break;
    }
    return text;
}

}  // namespace UTIL
