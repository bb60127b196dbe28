/*
 * Checks the text VariantToText gives for each kind of Variant. Integers print in decimal, with
 * the largest unsigned four-byte value printed as -1. Booleans print as 1 or 0, floats with six
 * decimals and narrow text as it is, while wide text that cannot be shown becomes "?". Dates,
 * empty, null, currency, eight-byte integers, the INT kind and by-reference values give an empty
 * text.
 */
#include "UtilVariant.h"

#include <gtest/gtest.h>

#include <string>

TEST(UtilVariant, TextByKind) {
    Variant target(7);
    struct {
        Variant value;
        const char* text;
    } cases[] = {
        {Variant(int16_t(-5)), "-5"},
        {Variant(42), "42"},
        {Variant::FromUI4(4294967295u), "-1"},
        {Variant::FromI1(-7), "-7"},
        {Variant(uint8_t(200)), "200"},
        {Variant::FromUI2(65535), "65535"},
        {Variant::FromBool(TRUE), "1"},
        {Variant(false), "0"},
        {Variant(1.5f), "1.500000"},
        {Variant(-2.25), "-2.250000"},
        {Variant("Привет"), "Привет"},
        {Variant(std::u16string(u"\u4E2D")), "?"},
        {Variant::FromDate(45000.5), ""},
        {Variant(), ""},
        {Variant::Null(), ""},
        {Variant::FromCurrency(CY{15000}), ""},
        {Variant::FromI8(5), ""},
        {Variant::FromInt(5), ""},
        {Variant::ByRef(&target), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UTIL::VariantToText(c.value), c.text) << c.value.Type();
}
