#include "COrfoStack.h"

#include <gtest/gtest.h>

namespace {

COrfoChange Change(int position, const char* fragment, const char* replacement, int weight) {
    return COrfoChange(position, fragment, replacement, weight);
}

TEST(COrfoChange, Comparisons) {
    COrfoChange a = Change(2, "о", "а", 7);
    COrfoChange b = Change(2, "о", "а", 7);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a > b);
    EXPECT_TRUE(a < b);  // the negation of >, so equal changes are "less"
    b.LengthDifference = 5;
    EXPECT_TRUE(a == b);  // the length difference is not compared
    b.Offset = 0;
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(Change(0, "д", "т", 15) > Change(5, "о", "а", 7));
    EXPECT_TRUE(Change(5, "о", "а", 7) > Change(1, "о", "а", 7));
}

// A run of three letters at 2 collapses to one: changes inside the run are swallowed with their
// offset, changes behind it move two to the left; popping it puts everything back.
TEST(COrfoStack, DoublingChangeSwallowsAndRestoresPositions) {
    COrfoStack stack;
    stack.push(Change(1, "о", "а", 7));
    stack.push(Change(3, "е", "и", 9));
    stack.push(Change(6, "д", "т", 15));
    stack.push(Change(2, "иии", "и", 40));
    ASSERT_EQ(stack.GetCount(), 4);
    EXPECT_EQ(stack.GetAt(0).Position, 1);
    EXPECT_EQ(stack.GetAt(0).Offset, -1);
    EXPECT_EQ(stack.GetAt(1).Position, 2);
    EXPECT_EQ(stack.GetAt(1).Offset, 1);
    EXPECT_EQ(stack.GetAt(2).Position, 4);
    EXPECT_EQ(stack.GetAt(2).Offset, -1);
    EXPECT_EQ(stack.GetPrototypeLength(2), 3);
    EXPECT_EQ(stack.GetPrototypeLength(1), 1);

    COrfoChange top;
    EXPECT_EQ(stack.pop(top), 1);
    EXPECT_EQ(top.Weight, 40);
    EXPECT_EQ(stack.GetAt(1).Position, 3);
    EXPECT_EQ(stack.GetAt(1).Offset, -1);
    EXPECT_EQ(stack.GetAt(2).Position, 6);
}

// Any other shortening change moves only what lies behind its first letter.
TEST(COrfoStack, ShorteningChangeShiftsWhatFollows) {
    COrfoStack stack;
    stack.push(Change(4, "д", "т", 15));
    stack.push(Change(1, "е", "и", 9));
    stack.push(Change(1, "иа", "я", 0));
    EXPECT_EQ(stack.GetAt(0).Position, 3);
    EXPECT_EQ(stack.GetAt(1).Position, 1);
    EXPECT_EQ(stack.GetAt(1).Offset, 0);
    COrfoChange top;
    stack.pop(top);
    EXPECT_EQ(stack.GetAt(0).Position, 4);
    EXPECT_EQ(stack.GetAt(1).Position, 1);
    EXPECT_EQ(stack.pop(top), 1);
    EXPECT_EQ(stack.pop(top), 1);
    EXPECT_EQ(stack.pop(top), 0);  // empty: nothing to take
    EXPECT_TRUE(stack.IsEmpty());
}

TEST(COrfoStack, LetterAndChangeEditing) {
    COrfoStack stack;
    stack.push(Change(0, "д", "т", 15));
    stack.push(Change(2, "о", "а", 7));
    stack.push(Change(2, "сс", "с", 40));
    stack.push(Change(5, "в", "ф", 19));
    EXPECT_EQ(stack.FindChange(7, 2, 0), 1);  // swallowed at offset 0
    EXPECT_EQ(stack.FindChange(7, 2, -1), -1);

    stack.DeleteLetter(2);
    ASSERT_EQ(stack.GetCount(), 2);
    EXPECT_EQ(stack.GetAt(1).Position, 4);
    EXPECT_EQ(stack.DeleteChange(0), 1);
    ASSERT_EQ(stack.GetCount(), 1);
    EXPECT_EQ(stack.GetAt(0).Weight, 19);

    COrfoStack runs;
    runs.push(Change(1, "а", "а", 0));
    runs.push(Change(2, "ссс", "с", 40));
    runs.push(Change(3, "к", "к", 1));
    COrfoChange doubling = Change(1, "ссс", "с", 40);
    // Letters 2 and 1 are cut: letter 2 stands for the run of three, letter 1 for one; the
    // change behind them moves two to the left.
    EXPECT_EQ(runs.CutDoublingChange(doubling, 1), 4);
    ASSERT_EQ(runs.GetCount(), 1);
    EXPECT_EQ(runs.GetAt(0).Position, 1);
}

}  // namespace
