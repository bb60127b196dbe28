/*
 * Exercises `_smart_array_t` and the indexed `ItemArray`: bounds-checked access, `Find`, `Del`,
 * the kept data size, copying and moving, `Reserve` and `Resize`, then look-ups through indexes
 * and by scan. `Item::alive` counts live items, so a test can see exactly when the array drops its
 * last reference. Items from `MakeArray` carry code `id * 10` and the decimal ID as their name, so
 * one ID gives all three keys.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "ModelTestItem.h"
#include "_smart_array_t.h"

namespace SmartArrayTest {
namespace {

using ModelTest::Item;
using ModelTest::ItemArray;
using ModelTest::MakeItem;

// Returns 0 for a pointer with no counter, so empty pointers can be checked without a null
// dereference.
LONG Strong(const _smart_ptr_t<Item>& p) {
    return p.GetCounter() ? p.GetCounter()->GetStrongCount() : 0;
}

/// The IDs in position order (0 for an empty element).
std::vector<long> Ids(const _smart_array_t<Item>& array) {
    std::vector<long> ids;
    for (const _smart_ptr_t<Item>& p : array)
        ids.push_back(p ? p->GetID() : 0);
    return ids;
}

// For example, ID 9 gets code 90 and name "9".
ItemArray MakeArray(std::initializer_list<long> ids) {
    ItemArray array;
    for (long id : ids)
        array.Add(MakeItem(id, id * 10, CString(std::to_string(id).c_str())));
    return array;
}

// Returns the exception text, or "no exception" when `Get` accepts the position.
std::string OutOfRangeText(_smart_array_t<Item>& array, unsigned long pos) {
    try {
        array.Get(pos);
    } catch (const std::out_of_range& e) {
        return e.what();
    }
    return "no exception";
}

constexpr ULONGLONG ItemSize = sizeof(Item);

// The largest index is reported as size minus one in 32-bit unsigned arithmetic, so an empty array
// shows 4294967295.
TEST(SmartArray, CheckedGetNamesTheIndexAndTheLargestIndex) {
    _smart_array_t<Item> empty;
    EXPECT_EQ(OutOfRangeText(empty, 0), "Индекс 0 вне допустимого диапазона (макс.: 4294967295)");
    ItemArray three = MakeArray({1, 2, 3});
    EXPECT_EQ(OutOfRangeText(three, 3), "Индекс 3 вне допустимого диапазона (макс.: 2)");
    // The reported index is 5 for 2^32 + 5, and `Get` still refuses it.
    EXPECT_EQ(OutOfRangeText(three, 4294967296UL + 5),
              "Индекс 5 вне допустимого диапазона (макс.: 2)");
}

// The non-const `Get` returns a shared copy, so the count rises to 2. The const `Get` returns a
// reference into storage at `begin() + 1`, so reading through it adds nothing while `got` is
// alive.
TEST(SmartArray, CheckedGetSharesAndConstGetDoesNot) {
    ItemArray array = MakeArray({1, 2});
    _smart_ptr_t<Item> got = array.Get(1);
    EXPECT_EQ(got->GetID(), 2);
    EXPECT_EQ(Strong(got), 2);
    const ItemArray& view = array;
    EXPECT_EQ(&view.Get(1), &*view.begin() + 1);
    EXPECT_EQ(Strong(view.Get(1)), 2);
}

// Positions are compared by pointer. A start at the size or beyond returns 4294967295, as does a
// different object with the same ID.
TEST(SmartArray, FindGivesTheFirstPositionFromStart) {
    ItemArray array = MakeArray({1, 2, 3});
    _smart_ptr_t<Item> second = array.Get(1);
    array.Add(second);
    EXPECT_EQ(array.Find(second), 1UL);
    EXPECT_EQ(array.Find(second, 2), 3UL);
    EXPECT_EQ(array.Find(second, 4), 4294967295UL);
    EXPECT_EQ(array.Find(second, 100), 4294967295UL);
    EXPECT_EQ(array.Find(MakeItem(2)), 4294967295UL);
}

// Every position holding the pointer goes, leaving `twice` with only its own reference.
TEST(SmartArray, DelOfAPointerRemovesEveryPositionHoldingIt) {
    ItemArray array = MakeArray({1, 2, 3, 4});
    _smart_ptr_t<Item> twice = MakeItem(9);
    array.Set(1, twice);
    array.Set(3, twice);
    array.Add(MakeItem(5));
    ASSERT_EQ(Ids(array), (std::vector<long>{1, 9, 3, 9, 5}));
    array.Del(twice);
    EXPECT_EQ(Ids(array), (std::vector<long>{1, 3, 5}));
    EXPECT_EQ(Strong(twice), 1);
}

// `Get` hands `Del` its own copy, so removing position 0 does not pull the argument from under the
// call. The item is freed once that temporary ends.
TEST(SmartArray, DelOfAPointerTakenFromTheArrayItself) {
    ItemArray array = MakeArray({1, 2, 3});
    const int before = Item::alive;
    array.Del(array.Get(static_cast<unsigned long>(0)));
    EXPECT_EQ(Ids(array), (std::vector<long>{2, 3}));
    EXPECT_EQ(Item::alive, before - 1);
}

// `Resize` appends empty elements; deleting an empty pointer removes all of them.
TEST(SmartArray, DelOfAnEmptyPointerRemovesTheEmptyElements) {
    ItemArray array = MakeArray({1, 2});
    array.Resize(4);
    array.Del(_smart_ptr_t<Item>());
    EXPECT_EQ(Ids(array), (std::vector<long>{1, 2}));
}

// Only `Add`, `Ins` and `Del` move the data size, by one `sizeof(Item)` each; `Set` and `Resize`
// leave it alone. An empty array restarts from 0. Four deletions from a total of 8 are expected to
// end at 0 rather than wrap.
TEST(SmartArray, AddInsDelKeepTheDataSize) {
    ItemArray array;
    array.SetDataSize(1234);
    array.Add(MakeItem(1));  // empty before: starts from 0
    EXPECT_EQ(array.GetDataSize(), ItemSize);
    array.Ins(0, MakeItem(0));
    array.Ins(2, MakeItem(2));
    EXPECT_EQ(Ids(array), (std::vector<long>{0, 1, 2}));
    EXPECT_EQ(array.GetDataSize(), 3 * ItemSize);
    array.Del(1UL);
    EXPECT_EQ(array.GetDataSize(), 2 * ItemSize);
    array.Set(0, MakeItem(7));
    EXPECT_EQ(array.GetDataSize(), 2 * ItemSize);
    array.Resize(5);
    EXPECT_EQ(array.GetDataSize(), 2 * ItemSize);
    array.Del(0UL);
    array.SetDataSize(8);  // what a file reader counts per element
    array.Del(0UL);
    array.Del(0UL);
    array.Del(0UL);
    array.Del(0UL);
    EXPECT_EQ(array.Size(), 0UL);
    EXPECT_EQ(array.GetDataSize(), 0ULL);
    array.Add(MakeItem(1));
    array.Clear();
    EXPECT_EQ(array.GetDataSize(), 0ULL);
}

// The new item adds one to `alive` and the released one takes it away, so the count is unchanged.
TEST(SmartArray, SetReleasesTheReplacedElement) {
    ItemArray array = MakeArray({1});
    const int before = Item::alive;
    array.Set(0, MakeItem(2));
    EXPECT_EQ(Item::alive, before);
    EXPECT_EQ(Ids(array), (std::vector<long>{2}));
}

// A copy shares the items, giving two strong references, and keeps the data size. A moved-from
// array is left empty but still reports its data size. Move assignment frees the target's three
// items. Self-move and self-assignment both leave the contents intact.
TEST(SmartArray, CopiesShareTheElementsAndMovesHandThemOver) {
    ItemArray source = MakeArray({1, 2});
    source.SetDataSize(16);
    ItemArray copy(source);
    EXPECT_EQ(copy.GetDataSize(), 16ULL);
    EXPECT_EQ(copy.Get(0UL).get(), source.Get(0UL).get());
    EXPECT_EQ(Strong(static_cast<const ItemArray&>(source).Get(0)), 2);

    ItemArray moved(std::move(copy));
    EXPECT_EQ(copy.Size(), 0UL);
    EXPECT_EQ(copy.GetDataSize(), 16ULL);
    EXPECT_EQ(Ids(moved), (std::vector<long>{1, 2}));

    const int before = Item::alive;
    ItemArray target = MakeArray({7, 8, 9});
    target = std::move(moved);
    EXPECT_EQ(Item::alive, before);  // 7, 8, 9 went
    EXPECT_EQ(Ids(target), (std::vector<long>{1, 2}));
    EXPECT_EQ(moved.Size(), 0UL);

    ItemArray& same = target;
    target = std::move(same);
    EXPECT_EQ(Ids(target), (std::vector<long>{1, 2}));
    target = target;
    EXPECT_EQ(Ids(target), (std::vector<long>{1, 2}));
}

// A request of 2^29 elements throws `length_error` and leaves the array empty.
TEST(SmartArray, ReserveRefusesTheLimit) {
    _smart_array_t<Item> array;
    EXPECT_NO_THROW(array.Reserve(16));
    EXPECT_THROW(array.Reserve(536870912UL), std::length_error);
    EXPECT_EQ(array.Size(), 0UL);
}

// Shrinking frees the two cut items; growing appends empty elements, read as ID 0.
TEST(SmartArray, ResizeReleasesOrAppendsEmptyElements) {
    ItemArray array = MakeArray({1, 2, 3});
    const int before = Item::alive;
    array.Resize(1);
    EXPECT_EQ(Item::alive, before - 2);
    array.Resize(3);
    EXPECT_EQ(Ids(array), (std::vector<long>{1, 0, 0}));
}

// clang-format off
TEST(SmartArrayLookUp, IndexedAndScannedLookUpsAgree) {
    // IDs 5, 0 and -1 are absent under every key, so each look-up must give an empty pointer.
    ItemArray array = MakeArray({4, 9, 2});
    array.Rebuild();
    struct Case { long id; long expectId; } cases[] = {
        {4, 4}, {9, 9}, {2, 2}, {5, 0}, {0, 0}, {-1, 0},
    };
    for (const Case& c : cases) {
        _smart_ptr_t<Item> byId = array.GetByID(c.id);
        _smart_ptr_t<Item> byCode = array.GetByCode(c.id * 10);
        _smart_ptr_t<Item> byName = array.GetByName(CString(std::to_string(c.id).c_str()));
        EXPECT_EQ(byId ? byId->GetID() : 0, c.expectId) << c.id;
        EXPECT_EQ(byCode ? byCode->GetID() : 0, c.expectId) << c.id;
        EXPECT_EQ(byName ? byName->GetID() : 0, c.expectId) << c.id;
    }
}
// clang-format on

TEST(SmartArrayLookUp, AStaleIndexStillFindsTheRightElement) {
    // A stale index can name the wrong position, a position past the end, or no position at all
    // (as for 7). In each case the look-up still returns the matching element, and an element
    // deleted since the rebuild gives nothing.
    ItemArray array = MakeArray({4, 9});
    array.Rebuild();
    array.Ins(0, MakeItem(7, 70, "7"));  // positions of 4 and 9 moved on
    EXPECT_EQ(array.GetByID(9)->GetID(), 9);
    EXPECT_EQ(array.GetByID(4)->GetID(), 4);
    EXPECT_EQ(array.GetByID(7)->GetID(), 7);
    array.Del(0UL);
    array.Del(0UL);  // the index now names a position past the end for 9
    EXPECT_EQ(array.GetByID(9)->GetID(), 9);
    EXPECT_FALSE(array.GetByID(4));
    EXPECT_EQ(array.GetIdMap().size(), 2U);  // the index is only as fresh as its last rebuild
}

// The index maps code 20 to position 1, which now holds code 99, so the look-up finds ID 1
// instead. Code 10 maps to position 0, which no longer holds it, so nothing is found.
TEST(SmartArrayLookUp, AKeyChangedAfterTheRebuildIsNotTrusted) {
    ItemArray array = MakeArray({1, 2});
    array.Rebuild();
    array.Get(0UL)->SetCode(20);  // now two elements with code 20; the index names position 1
    array.Get(1UL)->SetCode(99);
    EXPECT_EQ(array.GetByCode(20)->GetID(), 1);
    EXPECT_FALSE(array.GetByCode(10));
}

// Before `Rebuild` the look-up scans and takes the first match. The rebuilt index keeps position 1
// because later positions overwrite earlier ones. The 32-bit key reads the same index.
TEST(SmartArrayLookUp, ADuplicateKeyGivesTheLastPositionIndexedAndTheFirstScanned) {
    ItemArray array;
    array.Add(MakeItem(1, 5));
    array.Add(MakeItem(2, 5));
    EXPECT_EQ(array.GetByCode(5)->GetID(), 1);  // no index yet: scan
    array.Rebuild();
    EXPECT_EQ(array.GetCodeMap().at(5), 1);
    EXPECT_EQ(array.GetByCode(5)->GetID(), 2);
    EXPECT_EQ(array.GetByCode32(5)->GetID(), 2);
    EXPECT_EQ(array.ScanByCode(5)->GetID(), 1);
}

// Names differing only in letter case or by a trailing space do not match.
TEST(SmartArrayLookUp, TextKeysCompareByteForByte) {
    ItemArray array;
    array.Add(MakeItem(1, 0, "Поле"));
    array.Add(MakeItem(2, 0, "поле"));
    array.Rebuild();
    EXPECT_EQ(array.GetByName("Поле")->GetID(), 1);
    EXPECT_EQ(array.GetByName("поле")->GetID(), 2);
    EXPECT_FALSE(array.GetByName("ПОЛЕ"));
    EXPECT_FALSE(array.GetByName("Поле "));
}

// The three positions give only two index entries because the empty one is skipped. ID 0 finds
// nothing even though an empty element is present.
TEST(SmartArrayLookUp, EmptyElementsAreSkipped) {
    ItemArray array = MakeArray({1});
    array.Resize(3);
    array.Set(2, MakeItem(3, 30, "3"));
    array.Rebuild();
    EXPECT_EQ(array.GetByID(3)->GetID(), 3);
    EXPECT_EQ(array.GetIdMap().size(), 2U);
    EXPECT_FALSE(array.GetByID(0));
}

// With order 5, 1, empty, 3, the sort by ID gives 1, 3, 5 and moves the empty element to the end.
TEST(SmartArrayLookUp, SortPutsEmptyElementsLast) {
    ItemArray array = MakeArray({5, 1});
    array.Resize(3);
    array.Add(MakeItem(3));
    array.DoSort();
    EXPECT_EQ(Ids(array), (std::vector<long>{1, 3, 5, 0}));
}

// The empty string hashes to the FNV-1a 32-bit offset basis.
TEST(CStringHash, IsThirtyTwoBitFnv1a) {
    // clang-format off
    struct Case { const char* text; size_t hash; } cases[] = {
        {"", 0x811C9DC5u}, {"a", 0xE40C292Cu}, {"foobar", 0xBF9CF968u},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(CStringHash<CString>()(CString(c.text)), c.hash) << c.text;
}

}  // namespace
}  // namespace SmartArrayTest
