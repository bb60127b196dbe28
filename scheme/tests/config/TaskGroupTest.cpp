/*
 * Checks CTaskGroup's archive block and its in-memory model. Tests build a group holding one
 * option under key 5 and store it with the archive operators. They compare the result with bytes
 * spelt out through I32 and Str, then read blocks back through Load, whose result is the count of
 * unread bytes. Damaged blocks must throw a CSchemeException carrying the block's start offset and
 * leave the group unloaded. The member form (group << ar) writes the loaded flag ahead of the same
 * block.
 */
#include <gtest/gtest.h>

#include <string>

#include "CArchiveException.h"
#include "CSchemeException.h"
#include "CTaskGroup.h"
#include "SubjectPartBytes.h"

namespace TaskGroupTest {
namespace {

using SCHEME::CTaskGroup;
using SCHEME::position_options_s;
using namespace SubjectPartBytes;

// Every option gets CheckOptionID 11, TaskConfigFK 22 and TaskNumbers {9}, so the name, type,
// border, limit and the two lists are what tells records apart.
position_options_s Option(const char* name, long type, long border, long limit,
                          std::vector<long> base, std::vector<long> dependencies) {
    position_options_s options;
    options.CheckOptionID = 11;
    options.TaskConfigFK = 22;
    options.OptionName = name;
    options.OptionType = SCHEME::OptionType::Codes(type);
    options.OptionBorder = border;
    options.OptionLimit = limit;
    options.TaskNumbers = {9};
    options.Base = std::move(base);
    options.Dependencies = std::move(dependencies);
    return options;
}

/// The option record of Option("ab", 4, 3, 1, {0, 1}, {2}) under `key`.
std::string OptionBytes(long key) {
    // Field order: key, CheckOptionID, TaskConfigFK, name, type, border, limit, then the Base
    // count 2 with 0 and 1, then the Dependencies count 1 with 2.
    return I32(key) + I32(11) + I32(22) + Str("ab") + I32(4) + I32(3) + I32(1) + I32(2) + I32(0) +
           I32(1) + I32(1) + I32(2);
}

CTaskGroup GroupWithOneOption() {
    CTaskGroup group(2);
    long key = 5;
    auto options = Option("ab", 4, 3, 1, {0, 1}, {2});
    group.AddPosition(key, options);
    return group;
}

TEST(TaskGroupBlock, GoldenBytesAndRoundTrip) {
    CTaskGroup group = GroupWithOneOption();
    // A stored group is its task type code, then the option count, then each option record.
    const std::string expected = I32(2) + I32(1) + OptionBytes(5);
    EXPECT_EQ(Store([&](CArchive& ar) { ar << group; }), expected);

    CTaskGroup read;
    EXPECT_EQ(Load(expected, [&](CArchive& ar) { ar >> read; }), 0u);
    EXPECT_EQ(read.GetTaskTypeCode(), 2);
    EXPECT_EQ(read.IsEmpty(), 0);
    EXPECT_EQ(read.IsLoaded(), 1);
    long key = 5;
    const position_options_s* options = read.At(key);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->CheckOptionID, 11);
    EXPECT_EQ(options->TaskConfigFK, 22);
    EXPECT_STREQ(options->OptionName, "ab");
    EXPECT_EQ(options->OptionType, SCHEME::OptionType::SumDifference);
    EXPECT_EQ(options->OptionBorder, 3);
    EXPECT_EQ(options->OptionLimit, 1);
    EXPECT_EQ(options->Base, (std::vector<long>{0, 1}));
    EXPECT_EQ(options->Dependencies, (std::vector<long>{2}));
    // The {9} that Option put in TaskNumbers is not part of the block, so a read option comes back
    // with an empty list.
    EXPECT_TRUE(options->TaskNumbers.empty());
}

TEST(TaskGroupBlock, SmallestOptionRecordReads) {
    const std::string option =
        I32(1) + I32(-1) + I32(-1) + Str("") + I32(0) + I32(2) + I32(0) + I32(0) + I32(0);
    // Eight 4-byte fields make 32, so the empty short text accounts for the last byte.
    ASSERT_EQ(option.size(), 33u);
    CTaskGroup group;
    EXPECT_EQ(Load(I32(2) + I32(1) + option, [&](CArchive& ar) { ar >> group; }), 0u);
    EXPECT_EQ(group.GetSize(), 1u);
    EXPECT_EQ(group.IsLoaded(), 1);
}

TEST(TaskGroupBlock, EmptyAndCountlessBlocks) {
    CTaskGroup fresh;
    // A group with nothing in it writes only -1, without even its type code.
    EXPECT_EQ(Store([&](CArchive& ar) { ar << fresh; }), I32(-1));

    CTaskGroup target(3);
    // Reading -1 keeps the type code 3 given at construction and marks the group empty but loaded.
    Load(I32(-1), [&](CArchive& ar) { ar >> target; });
    EXPECT_EQ(target.IsEmpty(), 1);
    EXPECT_EQ(target.IsLoaded(), 1);
    EXPECT_EQ(target.GetTaskTypeCode(), 3);

    CTaskGroup none;
    // A count of 0 still takes type code 2 from the block.
    Load(I32(2) + I32(0), [&](CArchive& ar) { ar >> none; });
    EXPECT_EQ(none.GetTaskTypeCode(), 2);
    EXPECT_EQ(none.IsEmpty(), 1);
    EXPECT_EQ(none.IsLoaded(), 1);
}

TEST(TaskGroupBlock, RepeatedKeyKeepsTheFirstOption) {
    std::string second = OptionBytes(5);
    // Three 4-byte fields plus the short text's leading byte put the name's first letter at offset
    // 13.
    second[13] = 'z';  // the name's first letter: "zb"
    CTaskGroup group;
    // Both records are read, but the second one's key 5 is already present, so only one position
    // is kept.
    Load(I32(2) + I32(2) + OptionBytes(5) + second, [&](CArchive& ar) { ar >> group; });
    EXPECT_EQ(group.GetSize(), 1u);
    long key = 5;
    EXPECT_STREQ(group.At(key)->OptionName, "ab");
}

// A damaged rules block used to be swallowed: the group looked fine and the subject reader went
// on from the wrong offset.
TEST(TaskGroupBlock, BrokenBlockFailsTheLoadInsteadOfLoadingWrongly) {
    // clang-format off
    const std::string cases[] = {
        I32(2) + I32(1) + OptionBytes(5).substr(0, 20),           // cut inside an option
        I32(2) + I32(0x10000000),                                 // more options than bytes
        I32(2) + I32(1) + OptionBytes(5).substr(0, 27) + I32(-5), // negative list count
        I32(2),
    };
    // clang-format on
    for (const auto& bytes : cases) {
        CTaskGroup group;
        try {
            // The three pad bytes are read first, so position 3 in the exception must be where the
            // block began, not the start of the input.
            Load("pad" + bytes, [&](CArchive& ar) {
                char pad[3];
                ar.Read(pad, 3);
                ar >> group;
            });
            ADD_FAILURE() << "damaged block was read";
        } catch (SCHEME::CSchemeException* e) {
            // Cases run in order: cut 20 bytes into the option; a count far beyond the input; -5
            // in the Base count's place after 12+3+12 = 27 option bytes; a type code with no
            // count.
            EXPECT_EQ(e->GetPosition(), 3u);
            const std::string text = e->GetFullMessage().GetString();
            EXPECT_EQ(text.rfind("[00000003]: Ошибка при чтении правил третьей проверки", 0), 0u)
                << text;
            e->Delete();
        }
        // A failed read leaves the group unloaded.
        EXPECT_EQ(group.IsLoaded(), 0);
    }
}

TEST(TaskGroupBlock, SkipLoadConsumesOneBlock) {
    CTaskGroup group = GroupWithOneOption();
    const std::string bytes = Store([&](CArchive& ar) { ar << group; }) + "xyz";
    long storage[16] = {};
    EXPECT_EQ(Load(bytes,
                   [&](CArchive& ar) {
                       // SkipLoad takes a configuration_t reference, here backed by zeroed
                       // storage, and only moves past one block, leaving the 3 bytes of "xyz".
                       CTaskGroup::SkipLoad(ar,
                                            reinterpret_cast<SCHEME::configuration_t&>(storage));
                   }),
              3u);
}

TEST(TaskGroupMemberLayout, LoadedFlagLeads) {
    CTaskGroup group = GroupWithOneOption();
    // An unloaded group writes nothing but its 0 flag.
    EXPECT_EQ(Store([&](CArchive& ar) { group << ar; }), I32(0));

    group.SetLoaded(1);
    const std::string bytes = Store([&](CArchive& ar) { group << ar; });
    // Once loaded, the flag 1 is followed by exactly the block that ar << group writes.
    EXPECT_EQ(bytes, I32(1) + I32(2) + I32(1) + OptionBytes(5));

    CTaskGroup read;
    Load(bytes, [&](CArchive& ar) { read >> ar; });
    EXPECT_EQ(read.IsLoaded(), 1);
    EXPECT_EQ(read.GetSize(), 1u);
    EXPECT_EQ(read.IsEmpty(), 0);

    CTaskGroup zero;
    // Flag 1, type 3 and count 0 give an empty group of type 3.
    Load(I32(1) + I32(3) + I32(0), [&](CArchive& ar) { zero >> ar; });
    EXPECT_EQ(zero.GetTaskTypeCode(), 3);
    EXPECT_EQ(zero.IsEmpty(), 1);

    try {
        // Reading through a storing archive throws CArchiveException with writeOnly.
        Store([&](CArchive& ar) { read >> ar; });
        ADD_FAILURE() << "read from a storing archive";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::writeOnly);
        e->Delete();
    }
}

TEST(TaskGroupModel, AddPositionAndClone) {
    CTaskGroup group = GroupWithOneOption();
    long key = 5;
    auto other = Option("other", 1, 2, 0, {}, {});
    // A second AddPosition on key 5 returns 0 and keeps the first option's name.
    EXPECT_EQ(group.AddPosition(key, other), 0);
    EXPECT_STREQ(group.At(key)->OptionName, "ab");
    long missing = 6;
    EXPECT_EQ(group.At(missing), nullptr);
    EXPECT_EQ(group.UpdatePosition(key, "x", SCHEME::OptionType::Difference, 1, 1), 0);

    CTaskGroup empty(3);
    // Cloning from an empty group returns 0. After it IsEmpty answers 1 and the group stores as
    // -1, yet GetSize still reports 1 and the type code stays 2.
    EXPECT_EQ(group.Clone(&empty), 0);
    EXPECT_EQ(group.IsEmpty(), 1);
    EXPECT_EQ(group.GetSize(), 1u);
    EXPECT_EQ(group.GetTaskTypeCode(), 2);
    EXPECT_EQ(Store([&](CArchive& ar) { ar << group; }), I32(-1));

    CTaskGroup source = GroupWithOneOption();
    long key7 = 7;
    auto seventh = Option("7", 10, 1, 0, {1}, {1});
    source.AddPosition(key7, seventh);
    source.SetTaskTypeCode(3);
    source.SetLoaded(1);
    CTaskGroup target;
    long key5 = 5;
    auto mine = Option("mine", 0, 1, 0, {}, {});
    target.AddPosition(key5, mine);
    // A clone from a filled source returns 1 and takes its type code and loaded flag. It keeps the
    // target's own option under key 5 and adds key 7 with its TaskNumbers, which are copied in
    // memory.
    EXPECT_EQ(target.Clone(&source), 1);
    EXPECT_EQ(target.GetTaskTypeCode(), 3);
    EXPECT_EQ(target.IsLoaded(), 1);
    EXPECT_EQ(target.GetSize(), 2u);
    EXPECT_STREQ(target.At(key5)->OptionName, "mine");
    EXPECT_EQ(target.At(key7)->TaskNumbers, (std::vector<long>{9}));
}

}  // namespace
}  // namespace TaskGroupTest
