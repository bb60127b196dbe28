/*
 * Checks the EAN check-digit helpers. GetControlNoEAN13 computes the check character from the
 * first twelve digits, or from seven in the short form. CheckEAN13 verifies a complete code.
 * EAN13::BarcodeControlNumber returns the digit as text.
 */
#include "Ean13.h"

#include <gtest/gtest.h>

#include <string>

// For 400638133393, the odd positions sum to 20 and the even positions to 23, weighted by 3 to
// give 69. The total is 89, and 90 - 89 gives '1'. Empty input gives '0'.
TEST(Ean13, CheckDigits) {
    struct {
        const char* digits;
        char control;
    } cases[] = {
        {"400638133393", '1'},
        {"590123412345", '7'},
        {"978030640615", '7'},
        {"000000000000", '0'},
        {"", '0'},
        {"4006381333931999", '1'},  // only the first 12 count
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetControlNoEAN13(c.digits, false), c.control) << c.digits;
        EXPECT_EQ(EAN13::BarcodeControlNumber(CString(c.digits).Left(12)), CString(c.control, 1))
            << c.digits;
    }
}

// Changing only the last digit makes the check fail. The empty text passes.
TEST(Ean13, Consistency) {
    struct {
        const char* digits;
        bool shortCode;
        bool ok;
    } cases[] = {
        {"4006381333931", false, true}, {"4006381333932", false, false},
        {"5901234123457", false, true}, {"", false, true},
        {"96385074", true, true},       {"96385075", true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckEAN13(c.digits, c.shortCode), c.ok) << c.digits;
}

// Weighing the eight-digit form 1, 3, ... gave the check digit a weight of 3, so a code completed
// by GetControlNoEAN13 failed CheckEAN13 unless its check digit was 0 or 5.
TEST(Ean13, ShortCodeCheckDigitVerifiesAgainstItself) {
    EXPECT_EQ(GetControlNoEAN13("9638507", true), '4');  // the EAN-8 code 96385074
    for (const char* data : {"1234567", "0000001", "7351353", "5512345"}) {
        // Each short code completed by the helper, and its zero-padded thirteen-digit form, must
        // verify.
        std::string code = std::string(data) + GetControlNoEAN13(data, true);
        EXPECT_TRUE(CheckEAN13(code.c_str(), true)) << code;
        std::string thirteen = std::string(data) + "00000";
        thirteen += GetControlNoEAN13(thirteen.c_str(), false);
        EXPECT_TRUE(CheckEAN13(thirteen.c_str(), false)) << thirteen;
    }
}

// Any length is accepted, 'x' weighs as '0' does, and empty text gives "0".
TEST(Ean13, BarcodeControlNumberTakesAnyLengthAndNonDigitsAsZero) {
    EXPECT_EQ(EAN13::BarcodeControlNumber("1234567"), "8");
    EXPECT_EQ(EAN13::BarcodeControlNumber("12x4567"), EAN13::BarcodeControlNumber("1204567"));
    EXPECT_EQ(EAN13::BarcodeControlNumber(""), "0");
}
