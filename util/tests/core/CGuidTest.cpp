/*
 * Checks two GUID types. CGuid keeps valid text as given and formats a GUID struct in upper case.
 * Any text other than exactly 36 characters of hex groups 8-4-4-4-12 becomes the empty GUID, and
 * GuidComparer treats upper and lower case as one key. Guid stores sixteen bytes and accepts
 * dashed, braced or plain hex in either case, throwing runtime_error on bad text. It converts to
 * upper-case text and to and from CGuid, and orders as its upper-case texts do.
 */
#include "CGuid.h"
#include "Guid.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>

namespace {

const char kLower[] = "6f9619ff-8b86-d011-b42d-00c04fc964ff";
const char kUpper[] = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
// The same value as kLower and kUpper, written as the struct's numeric fields and byte array.
const GUID kStruct = {0x6F9619FF, 0x8B86, 0xD011, {0xB4, 0x2D, 0x00, 0xC0, 0x4F, 0xC9, 0x64, 0xFF}};

}  // namespace

TEST(CGuid, TextKeptAsGivenStructMadeUpperCase) {
    const CGuid fromText{CString(kLower)};
    const CGuid fromStruct(kStruct);
    EXPECT_EQ(fromText.AsText(), kLower);
    EXPECT_EQ(fromStruct.AsText(), kUpper);
    EXPECT_TRUE(fromText.AsGuid() == kStruct);
    EXPECT_TRUE(static_cast<GUID>(fromStruct) == kStruct);
    // == tells these two apart even though they hold the same GUID, because their texts differ in
    // case.
    EXPECT_FALSE(fromText == fromStruct);
    EXPECT_EQ(fromText.IsNull(), 0);
    EXPECT_STREQ(fromStruct.GetString(), kUpper);
    EXPECT_EQ(*fromStruct.GetStringValue(), kUpper);
}

TEST(CGuid, InvalidTextGivesEmptyGuid) {
    // Each one breaks the dashed 8-4-4-4-12 form in one way. They are: braces, no dashes, one
    // character too few or too many, '_' for '-', a non-hex 'G', a dash moved, and a non-ASCII
    // character.
    const char* invalid[] = {
        "",
        "{6F9619FF-8B86-D011-B42D-00C04FC964FF}",
        "6F9619FF8B86D011B42D00C04FC964FF",
        "6F9619FF-8B86-D011-B42D-00C04FC964F",
        "6F9619FF-8B86-D011-B42D-00C04FC964FFF",
        "6F9619FF-8B86-D011-B42D_00C04FC964FF",
        "6G9619FF-8B86-D011-B42D-00C04FC964FF",
        "6F9619F-F8B86-D011-B42D-00C04FC964FF",
        "Ж F9619FF-8B86-D011-B42D-00C04FC964F",
    };
    for (const char* text : invalid) {
        CGuid g{CString(text)};
        EXPECT_EQ(g.AsText(), CGuid::EmptyText) << text;
        EXPECT_EQ(g.IsNull(), 1) << text;
        EXPECT_TRUE(g.AsGuid() == CGuid::NullGuid) << text;
    }
    // A text with a NUL inside is not a GUID text, though its first 36 characters are.
    CString withNul(kUpper);
    withNul += '\0';
    EXPECT_EQ(CGuid(withNul).IsNull(), 1);
}

TEST(CGuid, AssignmentsCopiesAndEmpty) {
    CGuid g(CGuid::GuidEmpty());
    EXPECT_EQ(g.IsNull(), 1);
    g = kStruct;
    EXPECT_EQ(g.AsText(), kUpper);
    g = CString(kLower);
    EXPECT_EQ(g.AsText(), kLower);
    // Assigning invalid text gives the empty GUID, as construction does.
    g = "not a guid";
    EXPECT_EQ(g.IsNull(), 1);
    CGuid copy(g);
    // Only copy changes, so g stays empty.
    copy._FromText(kLower);
    EXPECT_EQ(g.IsNull(), 1);
    g = copy;
    EXPECT_EQ(CString(g), kLower);
    g._FromGuid(CGuid::NullGuid);
    EXPECT_EQ(g.AsText(), CGuid::EmptyText);
    EXPECT_EQ(g.IsNull(), 1);
}

// Two calls must differ. The text must already be upper case and must survive a round trip through
// text.
TEST(CGuid, NewIsRandomUpperCase) {
    const CGuid a = CGuid::New();
    const CGuid b = CGuid::New();
    EXPECT_EQ(a.IsNull(), 0);
    EXPECT_FALSE(a == b);
    CString upper = a.AsText();
    upper.MakeUpper();
    EXPECT_EQ(a.AsText(), upper);
    EXPECT_EQ(CGuid(a.AsText()).AsText(), a.AsText());
}

// Texts differing only in case form one key, and the later value, 2, wins. The ABCE GUID is a
// second key and is found from lower-case text.
TEST(CGuid, ComparerMakesOneKeyOfBothCases) {
    std::map<CGuid, int, CGuid::GuidComparer> map;
    map[CGuid(CString("0a1b2c3d-0000-0000-0000-00000000abcd"))] = 1;
    map[CGuid(CString("0A1B2C3D-0000-0000-0000-00000000ABCD"))] = 2;
    map[CGuid(CString("0A1B2C3D-0000-0000-0000-00000000ABCE"))] = 3;
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.begin()->second, 2);
    EXPECT_EQ(map.count(CGuid(CString("0a1b2c3d-0000-0000-0000-00000000abce"))), 1u);
}

TEST(Guid, ParsesTextForms) {
    const Guid plain(kUpper);
    struct Case {
        const char* text;
    } same[] = {
        {kLower}, {"{6F9619FF-8B86-D011-B42D-00C04FC964FF}"}, {"6f9619ff8b86d011b42d00c04fc964ff"}};
    for (const Case& c : same)
        EXPECT_TRUE(Guid(c.text) == plain) << c.text;
    // data holds the bytes in text order, so data[0] is the first two hex digits.
    EXPECT_EQ(plain.data[0], 0x6F);
    EXPECT_EQ(plain.data[15], 0xFF);
    // Empty text, nullptr and default construction all give the nil Guid.
    EXPECT_TRUE(Guid("").is_nil());
    EXPECT_TRUE(Guid(nullptr).is_nil());
    EXPECT_TRUE(Guid().is_nil());
    EXPECT_FALSE(plain.is_nil());
}

TEST(Guid, InvalidTextThrows) {
    // A missing digit, an unclosed brace and dashes on only some groups all throw.
    const char* invalid[] = {"no guid", "6F9619FF-8B86-D011-B42D-00C04FC964F",
                             "{6F9619FF-8B86-D011-B42D-00C04FC964FF",
                             "6F9619FF8B86-D011-B42D-00C04FC964FF"};
    for (const char* text : invalid) {
        try {
            Guid g(text);
            ADD_FAILURE() << text;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "invalid uuid string") << text;
        }
        Guid g;
        // Assigning text throws the same way construction does.
        EXPECT_THROW(g = text, std::runtime_error) << text;
    }
}

TEST(Guid, ConversionsAndRoundTripThroughCGuid) {
    const Guid g(kLower);
    // Conversion to text is upper case even when the input was lower case.
    EXPECT_EQ(static_cast<std::string>(g), kUpper);
    EXPECT_EQ(static_cast<CString>(g), kUpper);
    const CGuid text = g;
    EXPECT_EQ(text.AsText(), kUpper);
    EXPECT_TRUE(text.AsGuid() == kStruct);
    // A CGuid built from the struct converts to the same Guid bytes as the text does.
    EXPECT_TRUE(Guid(CGuid(kStruct)) == g);
    EXPECT_TRUE(g == kLower);
    Guid other;
    other = CGuid(CString(kLower));
    EXPECT_TRUE(other == g);
    EXPECT_TRUE(Guid(CGuid::GuidEmpty()).is_nil());
}

// The set ordered by Guid must match the set of upper-case texts item by item. 0x80 sorting after
// 0x7F, and 0xFF after 0xA0, shows the bytes compare as unsigned.
TEST(Guid, OrderIsTheOrderOfUpperCaseTexts) {
    const char* texts[] = {
        "00000000-0000-0000-0000-000000000001", "7fffffff-0000-0000-0000-000000000000",
        "80000000-0000-0000-0000-000000000000", "ff000000-0000-0000-0000-000000000000",
        "a0000000-0000-0000-0000-000000000000", "0A000000-0000-0000-0000-000000000000"};
    std::set<std::string> byText;
    std::set<Guid> byBytes;
    for (const char* t : texts) {
        Guid g(t);
        byText.insert(static_cast<std::string>(g));
        byBytes.insert(g);
    }
    // Equal sizes first, so the walk below cannot run past the end of byText.
    ASSERT_EQ(byText.size(), byBytes.size());
    auto it = byText.begin();
    for (const Guid& g : byBytes)
        EXPECT_EQ(static_cast<std::string>(g), *it++);
    const Guid low("80000000-0000-0000-0000-000000000000");
    const Guid high("ff000000-0000-0000-0000-000000000000");
    // All four comparison operators must agree with <, and <= holds for equal values.
    EXPECT_TRUE(low < high && low <= high && high > low && high >= low && low <= low);
    EXPECT_FALSE(high < low);
}
