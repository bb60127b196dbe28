/*
 * Exercises the third-check rules that send the positions of a task type to a third expert when
 * the marks of the first two protocols disagree. A check holds one task group of options, taken
 * from a built-in table by subject code or given directly; HasThirdCheck applies each option to
 * the three protocols and returns a bit mask of positions, and CalculateFinalMarks then uses that
 * mask to take the third expert's mark for sent positions and the rounded average elsewhere. Fill
 * resets the check before loading the protocols, and the mark tests call HasThirdCheck before
 * CalculateFinalMarks so the mask is set. Inputs out of range end up in GetErrorMessage and never
 * in thrown errors.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CThirdCheck.h"
#include "RecordingNotifier.h"

namespace ThirdCheckTest {
namespace {

using SCHEME::CTaskGroup;
using SCHEME::position_options_s;

void Fill(CThirdCheck& check, const std::vector<long>& first, const std::vector<long>& second,
          const std::vector<long>& third = {}) {
    // Reset clears the earlier protocols, so one check can be refilled for each case.
    check.Reset();
    for (long m : first)
        check.AddToFirstProtocol(m);
    for (long m : second)
        check.AddToSecondProtocol(m);
    for (long m : third)
        check.AddToThirdProtocol(m);
}

/// A check whose current group is one option for task type 2.
CThirdCheck WithOption(long type, long border, long limit, std::vector<long> base,
                       std::vector<long> dependencies) {
    position_options_s option;
    option.OptionType = SCHEME::OptionType::Codes(type);
    option.OptionBorder = border;
    option.OptionLimit = limit;
    option.Base = std::move(base);
    option.Dependencies = std::move(dependencies);
    // The group is for task type 2, which is the type HasThirdCheck is asked about below.
    CTaskGroup group(2);
    long key = 1;
    group.AddPosition(key, option);
    // Code 99 has no built-in group, so only the given group is applied.
    return CThirdCheck(99, group, 1);
}

TEST(ThirdCheckRules, EachRuleKind) {
    // clang-format off
    const struct {
        // In mask, bit i stands for position i of the protocols, e.g. 0b0100 is position 2.
        const char* name; long type, border, limit;
        std::vector<long> base, deps, first, second; unsigned long mask;
    } cases[] = {
        {"0 negative vs border",  0, 1, 0, {0, 1}, {2, 3}, {-1, 0, 0, 0}, {1, 0, 0, 0},    0b0100},
        {"0 below border",        0, 2, 0, {0},    {0},    {-1},          {1},             0},
        {"1 difference",          1, 2, 0, {0, 1}, {0, 1}, {3, 1},        {1, 0},          0b01},
        {"1 negative counts 0",   1, 2, 0, {0},    {0},    {-5},          {1},             0},
        {"2 under limit",         2, 2, 1, {0, 1}, {2, 3}, {3, 5, 0, 0},  {1, 1, 0, 0},    0b1100},
        {"2 over limit",          2, 2, 0, {0, 1}, {2, 3}, {3, 5, 0, 0},  {1, 1, 0, 0},    0},
        {"3 sums, differing",     3, 3, 0, {0, 1}, {0, 1}, {3, 1},        {0, 1},          0b01},
        {"3 sums close",          3, 4, 0, {0, 1}, {0, 1}, {3, 1},        {0, 1},          0},
        {"4 sum difference",      4, 3, 0, {0, 1}, {0, 1, 2}, {2, 2, 0},  {0, 1, 0},       0b111},
        {"5 enough positions",    5, 1, 2, {0, 1}, {0, 1}, {1, 1},        {0, 0},          0b11},
        {"5 too few clears",      5, 1, 2, {0, 1}, {0, 1}, {1, 0},        {0, 0},          0},
        {"6 count reached",       6, 1, 2, {0, 1, 2}, {3}, {1, 1, 0, 0},  {0, 0, 0, 0},    0b1000},
        {"6 count short",         6, 1, 3, {0, 1, 2}, {3}, {1, 1, 0, 0},  {0, 0, 0, 0},    0},
        {"7 does nothing",        7, 0, 0, {0},    {0},    {5},           {0},             0},
        {"8 one side empty",      8, 1, 0, {0},    {0, 1}, {0, 0},        {2, 0},          0b11},
        {"8 both marked",         8, 1, 0, {0},    {0, 1}, {1, 0},        {2, 0},          0},
        {"9 zero base, marks",    9, 1, 0, {0},    {1, 2}, {0, 1, 0},     {1, 1, 0},       0b111},
        {"9 no zero",             9, 1, 0, {0},    {1, 2}, {1, 1, 0},     {1, 1, 0},       0},
        {"10 opposite signs",    10, 1, 0, {0, 1}, {2},    {-1, 0, 0},    {2, 0, 0},       0b100},
        {"10 same signs",        10, 1, 0, {0, 1}, {2},    {1, 0, 0},     {2, 0, 0},       0},
        {"4 empty base border 0", 4, 0, 0, {},     {1},    {0, 0},        {0, 0},          0b10},
        {"6 empty base limit 0",  6, 1, 0, {},     {1},    {0, 0},        {0, 0},          0b10},
        {"beyond protocol end",   1, 1, 0, {0},    {5},    {1},           {0},             0},
    };
    // clang-format on
    for (const auto& c : cases) {
        CThirdCheck check = WithOption(c.type, c.border, c.limit, c.base, c.deps);
        Fill(check, c.first, c.second);
        EXPECT_EQ(check.HasThirdCheck(2), c.mask) << c.name;
        // Every case in the table must run without an error message.
        EXPECT_EQ(check.GetErrorMessage(), CString()) << c.name;
    }
}

TEST(ThirdCheckRules, RuleFiveClearsEarlierOptions) {
    CTaskGroup group(2);
    position_options_s sum;
    sum.OptionType = SCHEME::OptionType::SumDifference;
    sum.OptionBorder = 1;
    sum.Dependencies = {3};
    position_options_s clearing;
    clearing.OptionType = SCHEME::OptionType::DifferenceAtLeast;
    clearing.OptionBorder = 1;
    clearing.OptionLimit = 1;
    long one = 1, two = 2;
    sum.Base = {0};
    group.AddPosition(one, sum);
    group.AddPosition(two, clearing);
    CThirdCheck check(99, group, 1);
    // The sum option alone would send position 3, but the following count option finds no
    // differing base position, short of limit 1, and clears the mask to 0.
    Fill(check, {1, 0, 0, 0}, {0, 0, 0, 0});
    EXPECT_EQ(check.HasThirdCheck(2), 0u);
}

TEST(ThirdCheckRules, BuiltInGroupsOfTheKnownSubjects) {
    // Subject code 2 has a built-in group for task type 2; position 0 with marks 2 and -1 is sent.
    CThirdCheck check(2, 10);
    Fill(check, {2, 0, 0, 0, 0, 0}, {-1, 0, 0, 0, 0, 0});
    EXPECT_EQ(check.HasThirdCheck(2), 1u);
    EXPECT_EQ(check.HasThirdCheck(3), 0u);  // rules are for part C

    CThirdCheck russian(1, 11);
    Fill(russian, std::vector<long>(12, 1), std::vector<long>(12, 0));
    EXPECT_EQ(russian.HasThirdCheck(2), 0xFFFu);
    // The text mask is 20 characters wide, with position 0 as its last character.
    EXPECT_STREQ(russian.GetStringMask(), "00000000111111111111");
    EXPECT_EQ(russian.GetLongMask(), 0xFFFu);
    EXPECT_EQ(russian.GetMask().count(), 12u);
}

TEST(ThirdCheckRules, BuiltInTable) {
    CThirdCheck check;
    // clang-format off
    const struct { long code; long taskType; unsigned options; } groups[] = {
        {1, 2, 3}, {94, 2, 3}, {2, 2, 3}, {3, 2, 2}, {4, 2, 2}, {5, 2, 2}, {6, 2, 2}, {7, 2, 2},
        {12, 2, 2}, {17, 2, 2}, {25, 2, 2}, {8, 2, 2}, {9, 2, 3}, {10, 2, 3}, {11, 2, 3},
        {13, 2, 3}, {18, 2, 22}, {29, 3, 3}, {30, 3, 3}, {31, 3, 3}, {33, 3, 3},
    };
    // clang-format on
    for (const auto& g : groups) {
        EXPECT_EQ(check.Exists(g.code), 1) << g.code;
        CTaskGroup group = check.Get(g.code);
        EXPECT_EQ(group.GetTaskTypeCode(), g.taskType) << g.code;
        EXPECT_EQ(group.GetSize(), g.options) << g.code;
        // Built-in options carry -1 in both database keys.
        for (const auto& [key, option] : group.GetOptions()) {
            EXPECT_EQ(option.CheckOptionID, -1);
            EXPECT_EQ(option.TaskConfigFK, -1);
        }
    }
    for (long code : {14L, 15L, 50L, 0L})
        EXPECT_EQ(check.Exists(code), 0) << code;
    // An unknown code gives an empty group.
    EXPECT_EQ(check.Get(14).GetSize(), 0u);

    CTaskGroup russian = check.Get(1);
    long key = 1;
    // The names are compared byte for byte; the literals are split so that a hex escape does not
    // swallow the digits that follow it.
    EXPECT_EQ(std::string(russian.At(key)->OptionName.GetString()),
              "1\xC8\xCA"
              "1\x96"
              "1\xC8\xCA"
              "3");
    EXPECT_EQ(russian.At(key)->TaskNumbers, (std::vector<long>{1}));
    key = 3;
    EXPECT_STREQ(russian.At(key)->OptionName, "K1-K12");  // Latin letters
    CTaskGroup literature = check.Get(18);
    key = 22;
    EXPECT_EQ(std::string(literature.At(key)->OptionName.GetString()),
              "5.1\x96"
              "5.5 ");
    EXPECT_EQ(literature.At(key)->Base.size(), 8u);
    key = 16;
    EXPECT_EQ(std::string(literature.At(key)->OptionName.GetString()),
              "\xC3\xCA"
              "1-\xC3\xCA"
              "3(\xF1\xF3\xEC\xEC)");
    CTaskGroup oral = check.Get(29);
    key = 3;
    EXPECT_EQ(oral.At(key)->OptionLimit, 1);
    EXPECT_EQ(oral.At(key)->OptionBorder, 5);
    EXPECT_EQ(oral.At(key)->Dependencies, (std::vector<long>{0, 1, 2, 3, 4}));
}

TEST(ThirdCheckRules, GroupSelection) {
    Platform::RecordingNotifier notifier;
    CThirdCheck check(2, 10);
    EXPECT_EQ(check.GetGroup().GetSize(), 3u);

    // Nothing is reported to the user, as the empty list of boxes shows.
    check.Initiate(94, 12);  // not below 50: the previous group stays
    long key = 1;
    EXPECT_STREQ(check.GetGroup().At(key)->OptionName, "20-25");
    EXPECT_EQ(check.GetOptions().size(), 3u);
    EXPECT_EQ(check.GetGroup().At(key)->OptionType, SCHEME::OptionType::OppositeSigns);
    EXPECT_TRUE(notifier.Boxes().empty());

    // An unknown subject code shows one error box and leaves no options, while the subject ID
    // still becomes 13.
    check.Initiate(14, 13);
    EXPECT_EQ(check.GetGroup().GetSize(), 3u);
    EXPECT_TRUE(check.GetOptions().empty());
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    EXPECT_STREQ(notifier.Boxes()[0].text,
                 "Ошибка! предмет с кодом 14 не найден в правилах направления на третью "
                 "проверку!!!");
    EXPECT_EQ(check.GetSubjectID(), 13);
}

TEST(ThirdCheckMarks, FinalMarksRoundHalfUp) {
    CThirdCheck check(99, 1);
    // Averages 3.5, 2, 0.5 (the -1 counts as 0) and 0 round half up to 4, 2, 1 and 0, and the
    // double marks hold the same rounded values.
    Fill(check, {3, 2, -1, 0}, {4, 2, 1, 0});
    long type = 2;
    EXPECT_EQ(check.CalculateFinalMarks(type), 1);
    EXPECT_EQ(check.GetFinalMarksRounded(type), (std::vector<long>{4, 2, 1, 0}));
    EXPECT_EQ(check.GetFinalMarks(type), (std::vector<double>{4, 2, 1, 0}));
}

TEST(ThirdCheckMarks, ThirdExpertDecidesTheSentPositions) {
    CThirdCheck check = WithOption(1, 2, 0, {0, 1}, {0, 1});
    long type = 2;
    // Position 0 (4 against 0) is sent, so the third expert's 5 is taken; position 1 keeps the
    // average 1, and the third expert's 9 there is not used.
    Fill(check, {4, 1}, {0, 1}, {5, 9});
    check.HasThirdCheck(type);
    EXPECT_EQ(check.CalculateFinalMarks(type), 1);
    EXPECT_EQ(check.GetFinalMarksRounded(type), (std::vector<long>{5, 1}));

    // A negative third mark becomes 0.
    Fill(check, {4, 1}, {0, 1}, {-3});
    check.HasThirdCheck(type);
    EXPECT_EQ(check.CalculateFinalMarks(type), 1);
    EXPECT_EQ(check.GetFinalMarksRounded(type), (std::vector<long>{0, 1}));

    // Without a third protocol the result is 0, yet the averages (2 and 1) are still filled in.
    Fill(check, {4, 1}, {0, 1});
    check.HasThirdCheck(type);
    EXPECT_EQ(check.CalculateFinalMarks(type), 0);
    EXPECT_EQ(check.GetFinalMarksRounded(type), (std::vector<long>{2, 1}));

    Fill(check, {}, {});
    EXPECT_EQ(check.CalculateFinalMarks(type), 0);
    EXPECT_TRUE(check.GetFinalMarks(type).empty());
}

TEST(ThirdCheckProtocols, InsertByExpertCode) {
    CThirdCheck check;
    check.SetFirstCode(100);
    check.SetSecondCode(200);
    check.SetThirdCode(300);
    check.AddToFirstProtocol(7);
    check.AddToFirstProtocol(8);
    // The code picks the protocol; the value is inserted before the given position, so position 0
    // puts 1 first.
    check.InsertToProtocol(100, 0, 1);
    EXPECT_EQ(check.GetProtocol1(), (std::vector<long>{1, 7, 8}));
    // Position 5 is past the end of a protocol of three and is ignored; position 3, the end
    // itself, appends.
    check.InsertToProtocol(100, 5, 2);
    EXPECT_EQ(check.GetProtocol1(), (std::vector<long>{1, 7, 8}));
    check.InsertToProtocol(100, 3, 9);
    EXPECT_EQ(check.Protocol1Size(), 4u);
    check.InsertToProtocol(300, 0, 4);
    EXPECT_EQ(check.GetProtocol3(), (std::vector<long>{4}));
    // Code 400 belongs to no expert, so no protocol gains an entry.
    check.InsertToProtocol(400, 0, 4);
    EXPECT_EQ(check.Protocol2Size(), 0u);
    // Reset also clears the expert codes.
    check.Reset();
    EXPECT_EQ(check.GetFirstCode(), 0);
    EXPECT_TRUE(check.GetProtocol1().empty());
}

TEST(ThirdCheckMarks, OlderRuleBySubjectThresholds) {
    // clang-format off
    const struct { long code; std::vector<long> first, second; long mask; } cases[] = {
        {12, {3, 1}, {0, 1}, 0b01},
        {2,  {1, 2}, {0, 0}, 0b10},
        {1,  {5, 4}, {0, 0}, 0b11},  // sum 9 reaches 8: every differing position
        {1,  {5},    {0},    0},
        {40, {9},    {0},    0},
    };
    // clang-format on
    for (const auto& c : cases) {
        CThirdCheck check(c.code, 1);
        Fill(check, c.first, c.second);
        // Set to -7 to show that the call overwrites the mask in every case.
        long mask = -7;
        EXPECT_EQ(check.NeedThirdCheckOld(mask), 1);
        EXPECT_EQ(mask, c.mask) << c.code;
    }
}

// Positions past the mask, protocols of unequal or excessive length and rules whose lists do not
// pair up used to raise out-of-range errors out of the library.
TEST(ThirdCheckMarks, OutOfRangeInputIsReportedNotThrown) {
    // With border 0 and an empty base every dependency is sent, but only 20 positions fit the
    // mask: bit 19 is set, and 20 and 21 are named in the error.
    CThirdCheck past = WithOption(4, 0, 0, {}, {19, 20, 21});
    Fill(past, std::vector<long>(22, 1), std::vector<long>(22, 1));
    EXPECT_EQ(past.HasThirdCheck(2), 1ul << 19);
    EXPECT_NE(past.GetErrorMessage().Find("20"), -1);
    long type = 2;
    // The 22-position protocols do not fit the mask, so no final marks are given.
    EXPECT_EQ(past.CalculateFinalMarks(type), 0);
    EXPECT_TRUE(past.GetFinalMarks(type).empty());

    // Base 1 has no paired dependency: the pair that exists is still applied and the mismatch is
    // reported.
    CThirdCheck unpaired = WithOption(1, 1, 0, {0, 1}, {0});
    Fill(unpaired, {1, 1}, {0, 0});
    EXPECT_EQ(unpaired.HasThirdCheck(2), 1u);
    EXPECT_NE(unpaired.GetErrorMessage(), CString());

    CThirdCheck uneven = WithOption(9, 1, 0, {0}, {3});
    // The protocols differ in length; final marks still come back for the first protocol's two
    // positions, 1 and 1, with an error message set.
    Fill(uneven, {0, 2}, {1}, {7});
    EXPECT_EQ(uneven.HasThirdCheck(2), 0u);
    EXPECT_EQ(uneven.CalculateFinalMarks(type), 1);
    EXPECT_EQ(uneven.GetFinalMarksRounded(type), (std::vector<long>{1, 1}));
    EXPECT_NE(uneven.GetErrorMessage(), CString());

    CThirdCheck shortThird = WithOption(1, 1, 0, {0, 1}, {0, 1});
    // Both positions are sent, but the third protocol covers only one of them, so the result is 0
    // and the averages 1.5 round to 2.
    Fill(shortThird, {3, 3}, {0, 0}, {2});
    shortThird.HasThirdCheck(2);
    EXPECT_EQ(shortThird.CalculateFinalMarks(type), 0);
    EXPECT_EQ(shortThird.GetFinalMarksRounded(type), (std::vector<long>{2, 2}));
}

}  // namespace
}  // namespace ThirdCheckTest
