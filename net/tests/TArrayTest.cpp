/*
 * Exercises the TArray container through station and operator lists: lookups by linear scan and by
 * bisection, the maximum-id counter bound by a template argument, element ownership on copy, and
 * the archive form with its leading count. The helpers allocate new station descriptions and hand
 * them to the lists, and the tests delete only elements that a list hands back.
 */
#include "TArray.h"

#include <gtest/gtest.h>

#include <vector>

#include "COperatorArray.h"
#include "CQORStationDescriptionArray.h"
#include "WireBytes.h"

namespace {

CQORStationDescription* Station(long code, const char* name = "") {
    auto* s = new CQORStationDescription;
    s->SetStationCode(code);
    s->SetStationName(name);
    return s;
}

CQORStationDescriptionArray Stations(const std::vector<long>& codes) {
    CQORStationDescriptionArray list;
    for (long code : codes)
        list.Add(Station(code));
    return list;
}

// The counter is global and its address is a template argument, so every TArray bound to it shares
// it. The test resets it to 0 before use.
int32_t g_maxID = 0;

}  // namespace

// GetByID2 searches keys in ascending order. In {1, 3, 5, 7}, id 5 is at index 2. Absent ids, an
// empty list and ids below or above the range give -1. Among duplicates such as {2, 2, 2, 9}, the
// first index, 0, is expected.
TEST(TArray, GetByID2FindsByBisection) {
    // clang-format off
    struct Case { std::vector<long> keys; int32_t id; long expected; } cases[] = {
        {{1, 3, 5, 7}, 5, 2},
        {{1, 3, 7}, 5, -1},
        {{}, 5, -1},
        {{1, 3, 5, 7}, 0, -1},
        {{1, 3, 5, 7}, 8, -1},
        {{1, 3, 5, 7}, 1, 0},
        {{1, 3, 5, 7}, 7, 3},
        {{4}, 4, 0},
        {{2, 2, 2, 9}, 2, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        CQORStationDescriptionArray list = Stations(c.keys);
        CQORStationDescription* found = list.GetByID2(c.id);
        // A found element is turned back into its position so the expected indices can be
        // compared.
        EXPECT_EQ(found ? list.GetIndex(found) : -1, c.expected) << "id " << c.id;
    }
}

TEST(TArray, LookUpsTakeTheFirstMatch) {
    CQORStationDescriptionArray list = Stations({4, 9, 4});
    // In {4, 9, 4}, id 4 is found at index 0, the first match.
    EXPECT_EQ(list.GetIndex(int32_t(4)), 0);
    EXPECT_EQ(list.GetIndex(int32_t(5)), -1);
    EXPECT_EQ(list.GetByID(9), list.GetAt(1));
    EXPECT_EQ(list.GetByID(5), nullptr);
    EXPECT_EQ(list.GetIndex(list.GetAt(2)), 2);
    CQORStationDescription other;
    // Lookup by pointer matches identity, so a separate object is not found.
    EXPECT_EQ(list.GetIndex(&other), -1);
}

TEST(TArray, OperatorListsAreNotKeyed) {
    COperatorArray operators;
    for (long id : {5, 6}) {
        auto* op = new COperator;
        op->SetOperatorID(id);
        operators.Add(op);
    }
    // For operator lists, GetByID(0) yields the first element and GetByID(5) nothing, although
    // operator 5 is present, and there is no counter.
    EXPECT_EQ(operators.GetByID(0), operators.GetAt(0));
    EXPECT_EQ(operators.GetByID(5), nullptr);
    EXPECT_EQ(operators.GetMaxID(), -1);
}

TEST(TArray, CounterFollowsTheLargestIdPutIn) {
    g_maxID = 0;
    TArray<CQORStationDescription, &g_maxID> list;
    list.Add(Station(3));
    list.InsertAt(0, Station(12));
    list.SetAt(1, Station(7));
    CQORStationDescription* old = list.GetAt(0);
    // Add 3, insert 12 at the front, set 7 at index 1, put 20 at index 0: the counter ends at 20,
    // the largest id put in.
    list.PutAt(0, Station(20));  // the old element is ours again
    delete old;
    EXPECT_EQ(list.GetMaxID(), 20);
    // Inserting past the end (index 5 in a list of two) is refused with 0.
    EXPECT_EQ(list.InsertAt(5, nullptr), 0);

    TArray<CQORStationDescription, &g_maxID> copy(list);
    // The copy constructor does not carry the counter, while assignment from an array bound to it
    // does, so the copy then reports the shared value 20.
    EXPECT_EQ(copy.GetMaxID(), -1);  // a copy has no counter
    CQORStationDescriptionArray plain;
    EXPECT_EQ(plain.GetMaxID(), -1);
    TArray<CQORStationDescription, &g_maxID> assigned;
    copy = assigned;  // assignment takes over the other's counter
    EXPECT_EQ(copy.GetMaxID(), 20);
}

TEST(TArray, CopiesOwnTheirElements) {
    auto* source = new CQORStationDescriptionArray(Stations({1, 2}));
    CQORStationDescriptionArray copy(*source);
    ASSERT_EQ(copy.GetSize(), 2);
    // The copy holds its own element objects, so it stays usable after the source and its elements
    // are deleted.
    EXPECT_NE(copy.GetAt(0), source->GetAt(0));
    delete source;
    EXPECT_EQ(copy.GetAt(1)->GetStationCode(), 2);
}

TEST(TArray, ArchiveRoundTripKeepsCountAndOrder) {
    CQORStationDescriptionArray list;
    list.Add(Station(1101, "Первая"));
    list.Add(Station(7, "Вторая"));
    const std::string bytes = NetTest::Store(list);
    // The archive starts with the element count as four little-endian bytes.
    EXPECT_EQ(NetTest::Hex(bytes.substr(0, 4)), "02 00 00 00");
    // The target already holds three elements. After loading it holds exactly the two stored, so
    // loading replaces the contents rather than appending.
    CQORStationDescriptionArray back = Stations({99, 98, 97});
    ASSERT_TRUE(NetTest::Load(bytes, back));
    ASSERT_EQ(back.GetSize(), 2);
    EXPECT_EQ(back.GetAt(0)->GetStationCode(), 1101);
    EXPECT_EQ(back.GetAt(0)->GetStationName(), "Первая");
    EXPECT_EQ(back.GetAt(1)->GetStationName(), "Вторая");
}

TEST(TArray, ArchiveWithALyingCountIsRefused) {
    // clang-format off
    const std::string cases[] = {
        std::string("\xFF\xFF\xFF\x7F", 4),                    // two billion, none there
        std::string("\xFF\xFF\xFF\xFF", 4),                    // negative
        std::string("\x02\0\0\0\x01\0\0\0\x00", 9),            // two announced, one there
    };
    // clang-format on
    for (const std::string& bytes : cases) {
        CQORStationDescriptionArray back = Stations({1});
        // NetTest::Load turns the archive's exception into false.
        EXPECT_FALSE(NetTest::Load(bytes, back));
    }
}
