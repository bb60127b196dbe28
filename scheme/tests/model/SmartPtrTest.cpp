/*
 * Checks the reference-counted _smart_ptr_t against ModelTest::Item, whose static alive count
 * tells how many items exist, so each test records it first and compares it after releases. The
 * tests look into the shared control block through GetCounter, and the Strong helper turns a
 * missing block into zero so that empty pointers can be checked like owning ones. Copy,
 * assignment, reset and move are checked by their strong and weak counts, and equality is checked
 * as object identity. Two tests drive the counts from several threads at once. The last test
 * covers _make_smart.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "ModelTestItem.h"
#include "_smart_ptr_t.h"

namespace SmartPtrTest {
namespace {

using ModelTest::Item;
using ModelTest::MakeItem;

// Gives the strong count of the pointer's block, or 0 when it has none, which is the case for a
// default-constructed pointer or a copy of one.
LONG Strong(const _smart_ptr_t<Item>& p) {
    return p.GetCounter() ? p.GetCounter()->GetStrongCount() : 0;
}

TEST(SmartPtr, CopiesShareOneObjectAndTheLastReleaseDeletesIt) {
    const int before = Item::alive;
    {
        _smart_ptr_t<Item> first = MakeItem(7);
        EXPECT_EQ(Strong(first), 1);
        // The weak count is 1 while strong owners exist, and the second copy below leaves it at 1,
        // so copies add only strong references.
        EXPECT_EQ(first.GetCounter()->GetWeakCount(), 1);
        {
            _smart_ptr_t<Item> second(first);
            EXPECT_EQ(second.get(), first.get());
            EXPECT_EQ(second.GetCounter(), first.GetCounter());
            EXPECT_EQ(Strong(first), 2);
            EXPECT_EQ(first.GetCounter()->GetWeakCount(), 1);
        }
        // Leaving the inner scope gives back the copy's reference without deleting, since first
        // still holds one.
        EXPECT_EQ(Strong(first), 1);
        EXPECT_EQ(Item::alive, before + 1);
    }
    // The last strong reference went with the outer scope, so the item count is back to its
    // starting value.
    EXPECT_EQ(Item::alive, before);
}

TEST(SmartPtr, AssigningTheSameObjectChangesNoCount) {
    _smart_ptr_t<Item> a = MakeItem(1);
    _smart_ptr_t<Item> b = a;
    ASSERT_EQ(Strong(a), 2);
    // Self-assignment, and assigning between two pointers that already share a block, must leave
    // the count at exactly 2, adding and releasing nothing.
    a = a;
    EXPECT_EQ(Strong(a), 2);
    a = b;
    b = a;
    EXPECT_EQ(Strong(a), 2);

    _smart_ptr_t<Item> empty1, empty2;
    // Assigning one empty pointer to another must not create a block.
    empty1 = empty2;
    EXPECT_EQ(empty1.GetCounter(), nullptr);
}

TEST(SmartPtr, AssignmentReleasesTheOldObjectAndSharesTheNew) {
    const int before = Item::alive;
    _smart_ptr_t<Item> a = MakeItem(1);
    _smart_ptr_t<Item> b = MakeItem(2);
    // a gives up item 1, whose count reaches zero, so only item 2 remains, held by both pointers:
    // alive is before + 1 and strong is 2.
    a = b;
    EXPECT_EQ(Item::alive, before + 1);
    EXPECT_EQ(a->GetID(), 2);
    EXPECT_EQ(Strong(b), 2);
    // Assigning an empty pointer releases a's share, so a tests false and b's count falls back to
    // 1.
    a = _smart_ptr_t<Item>();
    EXPECT_FALSE(a);
    EXPECT_EQ(Strong(b), 1);
}

TEST(SmartPtr, EmptyPointersHaveNoBlockButAResetNullHasOne) {
    _smart_ptr_t<Item> empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.get(), nullptr);
    EXPECT_EQ(empty.GetCounter(), nullptr);
    // A copy of an empty pointer stays without a block.
    _smart_ptr_t<Item> copy(empty);
    EXPECT_EQ(copy.GetCounter(), nullptr);

    // A null put under shared ownership gets its block like any object; copies share it.
    _smart_ptr_t<Item> owned(static_cast<Item*>(nullptr));
    EXPECT_FALSE(owned);
    ASSERT_NE(owned.GetCounter(), nullptr);
    _smart_ptr_t<Item> sharing(owned);
    EXPECT_EQ(Strong(owned), 2);
}

TEST(SmartPtr, ResetTakesTheNewObjectAndReleasesTheOld) {
    const int before = Item::alive;
    _smart_ptr_t<Item> p = MakeItem(1);
    _smart_ptr_t<Item> keep = p;
    // reset leaves the block that keep still holds, so item 1 keeps strong 1 and item 2 gets a new
    // block with strong 1, and two items are alive.
    p.reset(new Item(2));
    EXPECT_EQ(p->GetID(), 2);
    EXPECT_EQ(Strong(p), 1);
    EXPECT_EQ(Strong(keep), 1);
    EXPECT_EQ(Item::alive, before + 2);
    // reset(nullptr) deletes item 2, while item 1 lives on through keep, hence before + 1.
    p.reset(nullptr);
    EXPECT_EQ(Item::alive, before + 1);
}

TEST(SmartPtr, MoveHandsOverTheReference) {
    _smart_ptr_t<Item> a = MakeItem(3);
    const auto* counter = a.GetCounter();
    // Moving carries the same block over with no increment, and strong stays 1, so the moved-from
    // pointer no longer counts.
    _smart_ptr_t<Item> b(std::move(a));
    EXPECT_EQ(b.GetCounter(), counter);
    EXPECT_EQ(Strong(b), 1);
    _smart_ptr_t<Item> c;
    c = std::move(b);
    EXPECT_EQ(Strong(c), 1);
    EXPECT_EQ(c->GetID(), 3);
}

TEST(SmartPtr, EqualityComparesObjectsNotContents) {
    // a and b hold items with the same ID but are different objects, so == compares identity, and
    // two empty pointers compare equal.
    _smart_ptr_t<Item> a = MakeItem(1), b = MakeItem(1);
    _smart_ptr_t<Item> a2 = a;
    EXPECT_TRUE(a == a2);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(_smart_ptr_t<Item>() == _smart_ptr_t<Item>());
}

// Copies made and dropped on many threads at once must leave the counts exact: the object lives
// while the original holds it and goes with the original's release.
TEST(SmartPtr, CountsStayExactAcrossThreads) {
    const int before = Item::alive;
    _smart_ptr_t<Item> shared = MakeItem(42);
    constexpr int threads = 8;
    constexpr int rounds = 20000;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&shared] {
            std::vector<_smart_ptr_t<Item>> held;
            for (int i = 0; i < rounds; ++i) {
                // Each round pushes a copy and clears the vector once it reaches 17, so each
                // thread holds up to 17 references of its own while the others add and drop
                // theirs.
                held.push_back(shared);
                if (held.size() > 16)
                    held.clear();
                _smart_ptr_t<Item> local = shared;
                // local is assigned either from shared or from the last held copy, which is
                // copy-assignment between pointers on the same block. It then releases at the end
                // of the round.
                local = held.empty() ? shared : held.back();
            }
        });
    }
    for (std::thread& w : workers)
        w.join();
    // After the joins every held vector and local is gone, so only shared's own reference and the
    // one weak count remain.
    EXPECT_EQ(Strong(shared), 1);
    EXPECT_EQ(shared.GetCounter()->GetWeakCount(), 1);
    EXPECT_EQ(Item::alive, before + 1);
    shared = _smart_ptr_t<Item>();
    EXPECT_EQ(Item::alive, before);
}

// The last releases of several objects race on different threads; each object is deleted once.
TEST(SmartPtr, LastReleasesOnDifferentThreadsDeleteEachObjectOnce) {
    const int before = Item::alive;
    for (int round = 0; round < 200; ++round) {
        _smart_ptr_t<Item> p = MakeItem(round);
        // Four copies, then dropping p, leave the four as the only owners. The threads release
        // them at once, and whichever drops the count to zero deletes the item.
        std::vector<_smart_ptr_t<Item>> copies(4, p);
        p = _smart_ptr_t<Item>();
        std::vector<std::thread> workers;
        for (auto& copy : copies)
            workers.emplace_back([&copy] { copy = _smart_ptr_t<Item>(); });
        for (std::thread& w : workers)
            w.join();
        // ASSERT stops at the first round where a leak or a second deletion would make alive
        // differ from before.
        ASSERT_EQ(Item::alive, before);
    }
}

// One allocation for object and counts must not change what the copies see, nor destroy the
// object more than once or before the last copy goes.
TEST(SmartPtr, MadeWithItsCountsInOneBlockSharesAndDestroysAsAnyOther) {
    const int before = Item::alive;
    {
        // The arguments reach Item's constructor, as the getters show: ID 7, code 3 and the name.
        _smart_ptr_t<Item> first = _make_smart<Item>(7, 3, CString("семь"));
        ASSERT_TRUE(first);
        EXPECT_EQ(first->GetID(), 7);
        EXPECT_EQ(first->GetName(), "семь");
        EXPECT_EQ(Strong(first), 1);
        // The block's element is the object that the pointer itself holds.
        EXPECT_EQ(first.GetCounter()->GetElement(), first.get());
        EXPECT_EQ(first.GetCounter()->GetWeakCount(), 1);
        _smart_ptr_t<Item> second = first;
        // Dropping first leaves second as the only owner, and the object must still be alive and
        // readable through it.
        first = _smart_ptr_t<Item>();
        EXPECT_EQ(Strong(second), 1);
        EXPECT_EQ(second->GetCode(), 3);
        EXPECT_EQ(Item::alive, before + 1);
    }
    EXPECT_EQ(Item::alive, before);
}

}  // namespace
}  // namespace SmartPtrTest
