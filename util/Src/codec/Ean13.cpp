#include "Ean13.h"

namespace {

int DigitOf(char c) {
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

// Weighted sum of at most `count` leading characters, stopping at the end of the text. The check
// digit must weigh 1 for a code to verify what GetControlNoEAN13 made, so the eight-digit (EAN-8)
// form weighs 3, 1, 3, ... from its first digit, the thirteen-digit form 1, 3, 1, ...
int WeightedSum(const char* digits, int count, bool short_code) {
    const int odd = short_code ? 1 : 3;
    const int even = short_code ? 3 : 1;
    int sum = 0;
    for (int i = 0; digits && i < count && digits[i]; ++i)
        sum += DigitOf(digits[i]) * (i % 2 ? odd : even);
    return sum;
}

}  // namespace

namespace EAN13 {

CString BarcodeControlNumber(const CString& digits) {
    int sum = 0;
    for (int i = 0; i < digits.GetLength(); ++i)
        sum += DigitOf(digits[i]) * (i % 2 ? 3 : 1);
    CString text;
    text.Format("%d", (10 - sum % 10) % 10);
    return text;
}

}  // namespace EAN13

char GetControlNoEAN13(const char* digits, bool short_code) {
    const int rest = WeightedSum(digits, short_code ? 7 : 12, short_code) % 10;
    return rest == 0 ? '0' : static_cast<char>('0' + 10 - rest);
}

bool CheckEAN13(const char* digits, bool short_code) {
    return WeightedSum(digits, short_code ? 8 : 13, short_code) % 10 == 0;
}
