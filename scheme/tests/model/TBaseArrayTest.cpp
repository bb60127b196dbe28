/*
 * Checks TBaseArray, an array of Item pointers that owns what it holds. Live Item counts separate
 * the operations that delete elements (SetAt, Delete, SetSize when shrinking, DeleteAll, and the
 * old contents on assignment) from those that hand them back to the caller (PutAt, Remove,
 * RemoveAll). The tests also show that positions out of range return 0 or null and change nothing,
 * that InsertAt accepts positions up to the size, that copies duplicate each element and keep null
 * slots, and that MakeSort keeps equal keys in their original order. Ids, MakeArray and ByCode are
 * small helpers for reading IDs, filling arrays and comparing codes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ModelTestItem.h"
#include "TBaseArray.h"

namespace TBaseArrayTest {
namespace {

using ModelTest::Item;

// Null slots read as ID 0, so the slots that SetSize adds show up as zeros.
std::vector<long> Ids(const TBaseArray<Item>& array) {
    std::vector<long> ids;
    for (long pos = 0; pos < array.GetSize(); ++pos)
        ids.push_back(array.GetAt(pos) ? array.GetAt(pos)->GetID() : 0);
    return ids;
}

// Each Item is created with new and handed to the array, which from then on deletes it on SetAt,
// Delete, SetSize and DeleteAll.
TBaseArray<Item> MakeArray(std::initializer_list<long> ids) {
    TBaseArray<Item> array;
    for (long id : ids)
        array.Add(new Item(id));
    return array;
}

// MakeSort's compare function: the result is negative, zero or positive as a's code is below,
// equal to or above b's.
long ByCode(void* a, void* b) {
    return static_cast<Item*>(a)->GetCode() - static_cast<Item*>(b)->GetCode();
}

TEST(TBaseArray, PositionsOutOfRangeAreRefusedAndChangeNothing) {
    TBaseArray<Item> array = MakeArray({1, 2});
    Item spare(9);
    // clang-format off
    struct Case { long pos; int set, put, deleteAt, removeAt; } cases[] = {
        {-1, 0, 0, 0, 0},
        {2, 0, 0, 0, 0},
        {100, 0, 0, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        // At -1, at the size 2 and far past it, every accessor returns null or 0 and nothing is
        // touched.
        EXPECT_EQ(array.GetAt(c.pos), nullptr) << c.pos;
        EXPECT_EQ(array.SetAt(c.pos, &spare), c.set) << c.pos;
        EXPECT_EQ(array.PutAt(c.pos, &spare), c.put) << c.pos;
        EXPECT_EQ(array.DeleteAt(c.pos), c.deleteAt) << c.pos;
        EXPECT_EQ(array.RemoveAt(c.pos), c.removeAt) << c.pos;
    }
    // InsertAt refuses -1 and 3, one past the size, while the size itself is allowed, as the next
    // test shows. A negative SetSize is refused too.
    EXPECT_EQ(array.InsertAt(-1, &spare), 0);
    EXPECT_EQ(array.InsertAt(3, &spare), 0);
    EXPECT_EQ(array.SetSize(-1), 0);
    EXPECT_EQ(Ids(array), (std::vector<long>{1, 2}));
}

TEST(TBaseArray, SetAtDeletesTheReplacedElementAndPutAtDoesNot) {
    TBaseArray<Item> array = MakeArray({1, 2});
    const int before = Item::alive;
    // SetAt deletes item 1, so adding item 3 leaves alive at before.
    EXPECT_EQ(array.SetAt(0, new Item(3)), 1);
    EXPECT_EQ(Item::alive, before);
    Item* second = array.GetAt(1);
    // PutAt leaves item 2 alive and hands it back, so the test deletes it at the end through
    // second.
    EXPECT_EQ(array.PutAt(1, new Item(4)), 1);
    EXPECT_EQ(Item::alive, before + 1);
    EXPECT_EQ(Ids(array), (std::vector<long>{3, 4}));
    delete second;
}

TEST(TBaseArray, InsertAtTheSizeAppends) {
    TBaseArray<Item> array = MakeArray({1, 2});
    // Position 2 equals the size and appends. At position 5 the size is 4 and the insert is
    // refused, so the refused item stays the caller's to delete.
    EXPECT_EQ(array.InsertAt(2, new Item(3)), 1);
    EXPECT_EQ(array.InsertAt(0, new Item(0)), 1);
    Item* refused = new Item(9);
    EXPECT_EQ(array.InsertAt(5, refused), 0);
    delete refused;
    EXPECT_EQ(Ids(array), (std::vector<long>{0, 1, 2, 3}));
}

TEST(TBaseArray, DeleteFreesAndRemoveHandsBack) {
    TBaseArray<Item> array = MakeArray({1, 2, 3});
    Item* second = array.GetAt(1);
    auto stranger = std::make_unique<Item>(8);
    const int before = Item::alive;
    // Remove takes item 2 out without deleting it.
    EXPECT_EQ(array.Remove(second), 1);
    EXPECT_EQ(Item::alive, before);
    // A pointer that is not in the array still gets 1 from Remove and Delete. Delete does not free
    // it, since alive falls only by the one element deleted next.
    EXPECT_EQ(array.Remove(stranger.get()), 1);
    EXPECT_EQ(array.Delete(stranger.get()), 1);
    EXPECT_EQ(array.Delete(array.GetAt(0)), 1);
    EXPECT_EQ(Item::alive, before - 1);
    EXPECT_EQ(Ids(array), (std::vector<long>{3}));
    delete second;
}

TEST(TBaseArray, SetSizeDeletesTheCutElementsAndGrowsWithNulls) {
    TBaseArray<Item> array = MakeArray({1, 2, 3});
    const int before = Item::alive;
    // Shrinking from 3 to 1 deletes items 2 and 3, and growing back to 3 adds null slots.
    // DeleteAll then deletes item 1 as well.
    EXPECT_EQ(array.SetSize(1), 1);
    EXPECT_EQ(Item::alive, before - 2);
    EXPECT_EQ(array.SetSize(3), 1);
    EXPECT_EQ(Ids(array), (std::vector<long>{1, 0, 0}));
    EXPECT_EQ(array.DeleteAll(), 1);
    EXPECT_EQ(array.GetSize(), 0);
    EXPECT_EQ(Item::alive, before - 3);
}

TEST(TBaseArray, CopiesAreDeep) {
    TBaseArray<Item> source = MakeArray({1, 2});
    source.SetSize(3);
    const int before = Item::alive;
    // The null third slot is copied as null, so only two new Items are made, and they are distinct
    // from the source's.
    TBaseArray<Item> copy(source);
    EXPECT_EQ(Item::alive, before + 2);
    EXPECT_NE(copy.GetAt(0), source.GetAt(0));
    EXPECT_EQ(Ids(copy), (std::vector<long>{1, 2, 0}));

    TBaseArray<Item> target = MakeArray({7});
    // Assignment deletes target's item 7 and copies source's two: before + 2 from the copy, + 1
    // for item 7, + 2 new, − 1 deleted gives before + 4.
    target = source;
    EXPECT_EQ(Item::alive, before + 4);
    EXPECT_EQ(Ids(target), (std::vector<long>{1, 2, 0}));
}

// Assigning an array to itself used to delete its elements before copying them.
TEST(TBaseArray, SelfAssignmentKeepsTheElements) {
    TBaseArray<Item> array = MakeArray({1, 2});
    TBaseArray<Item>& same = array;
    array = same;
    EXPECT_EQ(Ids(array), (std::vector<long>{1, 2}));
}

TEST(TBaseArray, RemoveAllLeavesTheElementsToTheCaller) {
    TBaseArray<Item> array = MakeArray({1});
    Item* only = array.GetAt(0);
    const int before = Item::alive;
    // RemoveAll empties the array without deleting, so the test frees the only element itself.
    EXPECT_EQ(array.RemoveAll(), 1);
    EXPECT_EQ(Item::alive, before);
    EXPECT_EQ(array.GetSize(), 0);
    delete only;
}

TEST(TBaseArray, MakeSortKeepsEqualElementsInOrder) {
    TBaseArray<Item> array;
    // clang-format off
    const long codes[][2] = {{1, 3}, {2, 1}, {3, 2}, {4, 1}, {5, 3}, {6, 2}, {7, 1}};
    // clang-format on
    for (const auto& c : codes)
        array.Add(new Item(c[0], c[1]));
    // Code 1 comes first as 2, 4, 7, then code 2 as 3, 6, then code 3 as 1, 5, each group in
    // insertion order. An empty array sorts without change.
    array.MakeSort(&ByCode);
    EXPECT_EQ(Ids(array), (std::vector<long>{2, 4, 7, 3, 6, 1, 5}));
    TBaseArray<Item> empty;
    empty.MakeSort(&ByCode);
    EXPECT_EQ(empty.GetSize(), 0);
}

}  // namespace
}  // namespace TBaseArrayTest
