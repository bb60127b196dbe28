/*
 * Checks the Variant wrapper of automation values and its array counterpart, VariantArray. The
 * tests cover which VARTYPE each constructor or factory picks, conversions and their HRESULTs,
 * references into another variable's storage, array bounds, conversions and deep copies, and the
 * reference count held on an IDispatch object. Text is stored as UTF-16 and narrowed to the 1251
 * code page by GetText. Conversion expectations sit in one table of ConversionCase rows.
 */
#include "Variant.h"
#include "VariantArray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "DispatchDouble.h"

namespace {

// One row of the Convert table. expected is compared only when hr is S_OK; otherwise the
// destination must stay unchanged.
struct ConversionCase {
    const char* label;
    Variant from;
    VARTYPE to;
    HRESULT hr;
    Variant expected;
};

}  // namespace

TEST(Variant, TextIsUtf16InsideAnd1251AtTheEdge) {
    Variant text("Ошибка №1");
    EXPECT_EQ(text.Type(), VT_BSTR);
    EXPECT_EQ(text.GetBstr(), u"Ошибка №1");
    // Cyrillic and the № sign survive the trip from narrow text to UTF-16 and back.
    EXPECT_STREQ(text.GetText(), "Ошибка №1");

    EXPECT_STREQ(Variant(CString("Ёлка")).GetText(), "Ёлка");
    // A null narrow pointer yields an empty string rather than a failure.
    EXPECT_EQ(Variant(static_cast<const char*>(nullptr)).GetBstr(), u"");
    // A character the code page lacks cannot come back as itself.
    EXPECT_STREQ(Variant(std::u16string(u"a\u4E2Db")).GetText(), "a?b");
}

TEST(Variant, Utf16LiteralIsTextNotBool) {
    // A char16_t literal could otherwise decay to a pointer and convert to bool; the result must
    // be VT_BSTR.
    Variant v(u"Да");
    EXPECT_EQ(v.Type(), VT_BSTR);
    EXPECT_STREQ(v.GetText(), "Да");
}

TEST(Variant, ConstructorsPickTheAutomationKind) {
    // Each C++ type maps to one VARTYPE: long goes to VT_I4 like int, while the other unsigned and
    // sized kinds come from the From... factories.
    EXPECT_EQ(Variant(int16_t{-2}).GetI2(), -2);
    EXPECT_EQ(Variant(7).GetI4(), 7);
    EXPECT_EQ(Variant(7L).GetI4(), 7);
    EXPECT_EQ(Variant(uint8_t{200}).GetUI1(), 200);
    EXPECT_EQ(Variant(1.5f).GetR4(), 1.5f);
    EXPECT_EQ(Variant(2.25).GetR8(), 2.25);
    EXPECT_EQ(Variant(true).GetBool(), VARIANT_TRUE);
    // FromBool treats any non-zero value as VARIANT_TRUE.
    EXPECT_EQ(Variant::FromBool(5).GetBool(), VARIANT_TRUE);
    EXPECT_EQ(Variant::FromBool(FALSE).GetBool(), VARIANT_FALSE);
    EXPECT_EQ(Variant::FromDate(45000.25).GetDate(), 45000.25);
    EXPECT_EQ(Variant::FromCurrency(CY{125000}).GetCY().int64, 125000);
    EXPECT_EQ(Variant::FromI8(INT64_MIN).GetI8(), INT64_MIN);
    EXPECT_EQ(Variant::FromUI8(UINT64_MAX).GetUI8(), UINT64_MAX);
    EXPECT_EQ(Variant::FromUI4(UINT32_MAX).GetUI4(), UINT32_MAX);
    EXPECT_EQ(Variant::FromI1(-5).GetI1(), -5);
    EXPECT_EQ(Variant::FromUI2(65535).GetUI2(), 65535);
    EXPECT_EQ(Variant::FromInt(-9).GetInt(), -9);
    EXPECT_EQ(Variant::FromUInt(9).GetUInt(), 9u);
    EXPECT_TRUE(Variant::Missing().IsMissing());
    // Missing is an error value carrying DISP_E_PARAMNOTFOUND, the automation form of an omitted
    // optional argument.
    EXPECT_EQ(Variant::Missing().GetError(), DISP_E_PARAMNOTFOUND);
    EXPECT_TRUE(Variant::Null().IsNull());
    EXPECT_TRUE(Variant().IsEmpty());
}

TEST(Variant, TypedAccessOfAnotherTypeThrowsTypeMismatch) {
    try {
        // Typed getters do not convert: text that holds a number still throws _com_error with
        // DISP_E_TYPEMISMATCH when read as I4.
        Variant("12").GetI4();
        FAIL() << "no exception";
    } catch (const _com_error& e) {
        EXPECT_EQ(e.Error(), DISP_E_TYPEMISMATCH);
    }
    EXPECT_THROW(Variant(12).GetText(), _com_error);
    EXPECT_THROW(Variant(12).GetArray(), _com_error);
    EXPECT_THROW(Variant().GetDispatch(), _com_error);
}

TEST(Variant, ConvertFollowsTheAutomationRules) {
    // Integers round half to even. True converts to -1, which is 255 as UI1 and "-1" as text.
    // Currency counts ten-thousandths, so 125000 is 12.5 and 1.23456 becomes 12346. Text may carry
    // surrounding spaces, a sign, or a comma as decimal separator. Empty becomes 0 or empty text,
    // while Null and error values are refused.
    const ConversionCase cases[] = {
        {"number to text", Variant(-7), VT_BSTR, S_OK, Variant("-7")},
        {"text to number", Variant(" 42 "), VT_I4, S_OK, Variant(42)},
        {"text with comma", Variant("3,5"), VT_R8, S_OK, Variant(3.5)},
        {"text with plus", Variant("+8"), VT_I2, S_OK, Variant(int16_t{8})},
        {"not a number", Variant("12abc"), VT_I4, DISP_E_TYPEMISMATCH, Variant()},
        {"empty text", Variant(""), VT_I4, DISP_E_TYPEMISMATCH, Variant()},
        {"half to even down", Variant(2.5), VT_I4, S_OK, Variant(2)},
        {"half to even up", Variant(3.5), VT_I4, S_OK, Variant(4)},
        {"negative half", Variant(-2.5), VT_I2, S_OK, Variant(int16_t{-2})},
        {"I2 overflow", Variant(70000), VT_I2, DISP_E_OVERFLOW, Variant()},
        {"negative to unsigned", Variant(-1), VT_UI1, DISP_E_OVERFLOW, Variant()},
        {"text overflow", Variant("4294967296"), VT_I4, DISP_E_OVERFLOW, Variant()},
        {"UI8 from text", Variant("18446744073709551615"), VT_UI8, S_OK,
         Variant::FromUI8(UINT64_MAX)},
        {"UI8 to text", Variant::FromUI8(UINT64_MAX), VT_BSTR, S_OK,
         Variant("18446744073709551615")},
        {"true is -1", Variant(true), VT_I4, S_OK, Variant(-1)},
        {"true to unsigned", Variant(true), VT_UI1, S_OK, Variant(uint8_t{255})},
        {"non-zero is true", Variant(5), VT_BOOL, S_OK, Variant(true)},
        {"zero is false", Variant(0.0), VT_BOOL, S_OK, Variant(false)},
        {"bool to text", Variant(true), VT_BSTR, S_OK, Variant("-1")},
        {"text true", Variant("True"), VT_BOOL, S_OK, Variant(true)},
        {"text false", Variant(" false"), VT_BOOL, S_OK, Variant(false)},
        {"empty to number", Variant(), VT_I4, S_OK, Variant(0)},
        {"empty to text", Variant(), VT_BSTR, S_OK, Variant("")},
        {"empty to null", Variant(), VT_NULL, S_OK, Variant::Null()},
        {"null to number", Variant::Null(), VT_I4, DISP_E_TYPEMISMATCH, Variant()},
        {"null to text", Variant::Null(), VT_BSTR, DISP_E_TYPEMISMATCH, Variant()},
        {"error to number", Variant::Missing(), VT_I4, DISP_E_TYPEMISMATCH, Variant()},
        {"currency to text", Variant::FromCurrency(CY{125000}), VT_BSTR, S_OK, Variant("12.5")},
        {"real to currency", Variant(1.23456), VT_CY, S_OK, Variant::FromCurrency(CY{12346})},
        {"date to real", Variant::FromDate(45000.5), VT_R8, S_OK, Variant(45000.5)},
        {"real to R4 overflow", Variant(1e300), VT_R4, DISP_E_OVERFLOW, Variant()},
        {"to a reference", Variant(1), VT_BYREF | VT_I4, DISP_E_BADVARTYPE, Variant()},
        {"to an array", Variant(1), VT_ARRAY | VT_I4, DISP_E_BADVARTYPE, Variant()},
        {"anything to empty", Variant("x"), VT_EMPTY, S_OK, Variant()},
        {"as it is", Variant("x"), VT_VARIANT, S_OK, Variant("x")},
    };
    for (const ConversionCase& c : cases) {
        // out starts with a marker so each failed conversion can be shown to leave the destination
        // untouched.
        Variant out("untouched");
        EXPECT_EQ(Variant::Convert(c.from, c.to, &out), c.hr) << c.label;
        if (c.hr == S_OK)
            EXPECT_TRUE(out == c.expected) << c.label << ": type " << out.Type();
        else
            EXPECT_TRUE(out == Variant("untouched")) << c.label;
    }
}

TEST(Variant, FailedChangeTypeKeepsTheValue) {
    Variant v("abc");
    // A failed in-place change keeps the original text and type, so a later ChangeType still works
    // from it.
    EXPECT_EQ(v.ChangeType(VT_I4), DISP_E_TYPEMISMATCH);
    EXPECT_STREQ(v.GetText(), "abc");
    EXPECT_EQ(v.ChangeType(VT_BSTR), S_OK);
}

TEST(Variant, ByReferenceValuesReachTheCallersStorage) {
    Variant target(5);
    // ByRef keeps a pointer to target, so target must outlive ref. Writes through GetByRefVariant
    // land in target, and Convert reads the referenced value.
    Variant ref = Variant::ByRef(&target);
    EXPECT_EQ(ref.Type(), VT_BYREF | VT_VARIANT);
    *ref.GetByRefVariant() = Variant("filled");
    EXPECT_STREQ(target.GetText(), "filled");
    Variant text;
    EXPECT_EQ(Variant::Convert(ref, VT_BSTR, &text), S_OK);
    EXPECT_STREQ(text.GetText(), "filled");

    VARIANT_BOOL flag = VARIANT_FALSE;
    // A plain VARIANT_BOOL works the same way: the pointer reaches the caller's variable.
    Variant flagRef = Variant::ByRef(&flag);
    *flagRef.GetByRefBool() = VARIANT_TRUE;
    EXPECT_EQ(flag, VARIANT_TRUE);
}

TEST(VariantArray, BoundsElementsAndConversion) {
    // The arguments are element type, lower bound and element count, so 1 and 2 give bounds 1..2.
    // New BSTR elements read as empty strings.
    VariantArray names(VT_BSTR, 1, 2);
    EXPECT_EQ(names.GetLowerBound(), 1);
    EXPECT_EQ(names.GetUpperBound(), 2);
    Variant element;
    ASSERT_EQ(names.GetElement(1, &element), S_OK);
    EXPECT_EQ(element.GetBstr(), u"");
    // Values are converted to the element type on the way in: 15 is stored as text "15", and Null,
    // which cannot become text, is refused.
    EXPECT_EQ(names.PutElement(2, Variant(15)), S_OK);
    ASSERT_EQ(names.GetElement(2, &element), S_OK);
    EXPECT_STREQ(element.GetText(), "15");
    EXPECT_EQ(names.GetElement(0, &element), DISP_E_BADINDEX);
    EXPECT_EQ(names.GetElement(3, &element), DISP_E_BADINDEX);
    EXPECT_EQ(names.PutElement(3, Variant("x")), DISP_E_BADINDEX);
    EXPECT_EQ(names.PutElement(1, Variant::Null()), DISP_E_TYPEMISMATCH);

    VariantArray empty(VT_I4, 0, 0);
    // Zero elements from lower bound 0 give an upper bound of -1, one below the lower.
    EXPECT_EQ(empty.GetUpperBound(), -1);

    // With lower bound 0 and 3 elements, the stored "15" is read at index 1 and the added slot at
    // index 2 is empty.
    names.Redim(0, 3);
    ASSERT_EQ(names.GetElement(1, &element), S_OK);
    EXPECT_STREQ(element.GetText(), "15");
    ASSERT_EQ(names.GetElement(2, &element), S_OK);
    EXPECT_EQ(element.GetBstr(), u"");
}

TEST(VariantArray, TableOfTwoDimensions) {
    // Each dimension takes its own lower bound and count: rows 1..3 and columns 1..2, so 6
    // elements. GetUpperBound takes the dimension number counted from 1.
    VariantArray table(VT_VARIANT, 1, 3, 1, 2);
    EXPECT_EQ(table.GetDimensions(), 2u);
    EXPECT_EQ(table.GetCount(), 6u);
    EXPECT_EQ(table.GetUpperBound(1), 3);
    EXPECT_EQ(table.GetUpperBound(2), 2);
    ASSERT_EQ(table.PutElement(2, 1, Variant("left")), S_OK);
    ASSERT_EQ(table.PutElement(2, 2, Variant("right")), S_OK);
    Variant element;
    ASSERT_EQ(table.GetElement(2, 1, &element), S_OK);
    EXPECT_STREQ(element.GetText(), "left");
    ASSERT_EQ(table.GetElement(2, 2, &element), S_OK);
    EXPECT_STREQ(element.GetText(), "right");
    ASSERT_EQ(table.GetElement(3, 1, &element), S_OK);
    EXPECT_TRUE(element.IsEmpty());
    // clang-format off
    const std::pair<LONG, LONG> outside[] = {{0, 1}, {4, 1}, {1, 0}, {1, 3}};
    // clang-format on
    for (auto [row, column] : outside)
        EXPECT_EQ(table.GetElement(row, column, &element), DISP_E_BADINDEX) << row << "," << column;
    // One index does not reach a table, nor two a list.
    EXPECT_EQ(table.GetElement(1, &element), DISP_E_BADINDEX);
    // An index count that differs from the dimension count is refused with DISP_E_BADINDEX, like
    // an index out of range.
    EXPECT_EQ(VariantArray(VT_VARIANT, 0, 2).GetElement(0, 0, &element), DISP_E_BADINDEX);

    // Growing keeps the rows; a list of the same elements is another array.
    table.Redim(1, 4);
    // The first dimension now holds 4 rows from 1, and existing cells keep their values.
    EXPECT_EQ(table.GetUpperBound(1), 4);
    ASSERT_EQ(table.GetElement(2, 2, &element), S_OK);
    EXPECT_STREQ(element.GetText(), "right");
    // Arrays with different dimension counts do not compare equal, even over the same first
    // dimension.
    EXPECT_FALSE(VariantArray(VT_VARIANT, 0, 2, 0, 1) == VariantArray(VT_VARIANT, 0, 2));
    // A dimension may hold zero elements: 0 rows from 1 give upper bound 0, while the second
    // dimension keeps its 7.
    VariantArray none(VT_VARIANT, 1, 0, 1, 7);
    EXPECT_EQ(none.GetUpperBound(1), 0);
    EXPECT_EQ(none.GetUpperBound(2), 7);
}

TEST(VariantArray, VariantCopiesTheArrayDeeply) {
    Variant original{VariantArray(VT_I4, 0, 1)};
    EXPECT_EQ(original.Type(), VT_ARRAY | VT_I4);
    // Copying the Variant copies the array, so writing 9 into the copy leaves the original's
    // element at 0 and makes the two unequal.
    Variant copy = original;
    ASSERT_EQ(copy.GetArray().PutElement(0, Variant(9)), S_OK);
    Variant element;
    original.GetArray().GetElement(0, &element);
    EXPECT_EQ(element.GetI4(), 0);
    EXPECT_FALSE(copy == original);
    // An array does not convert to a scalar type.
    EXPECT_EQ(Variant::Convert(original, VT_I4, &element), DISP_E_TYPEMISMATCH);
}

TEST(Variant, HoldsOneReferenceToItsObject) {
    // The new object starts with the one reference this test owns.
    auto* object = new DispatchDouble("object");
    {
        Variant held(object);  // adds one
        EXPECT_EQ(object->GetRefCount(), 2u);
        // Copies add a reference, moves transfer it without a change, and Clear releases it.
        Variant copy = held;
        EXPECT_EQ(object->GetRefCount(), 3u);
        Variant moved = std::move(copy);
        EXPECT_EQ(object->GetRefCount(), 3u);
        moved.Clear();
        EXPECT_EQ(object->GetRefCount(), 2u);
        // DetachDispatch hands the Variant's reference to the caller without releasing it and
        // leaves held empty, so the caller must release it.
        IDispatch* detached = held.DetachDispatch();
        EXPECT_EQ(detached, object);
        EXPECT_TRUE(held.IsEmpty());
        EXPECT_EQ(object->GetRefCount(), 2u);
        detached->Release();
    }
    // Only the creator's reference remains once both Variants are gone.
    EXPECT_EQ(object->GetRefCount(), 1u);
    Variant adopting(object, false);  // takes over the creator's reference; frees it at the end
    EXPECT_EQ(object->GetRefCount(), 1u);
}
