/*
 * Holds one proposed text change: a fragment at a position, its replacement and a weight. Changes
 * compare by weight first and then by position.
 */
#include "COrfoChange.h"

COrfoChange::COrfoChange(int position, const CString& fragment, const CString& replacement,
                         int weight)
    : Position(position),
      Fragment(fragment),
      Replacement(replacement),
      Weight(weight),
      LengthDifference(fragment.GetLength() - replacement.GetLength()) {}

COrfoChange::~COrfoChange() = default;

bool COrfoChange::operator>(const COrfoChange& other) const {
    // The heavier change is greater. At equal weight the later position wins, so weight 3 at
    // position 10 is greater than weight 3 at position 4.
    return Weight > other.Weight || (Weight == other.Weight && Position > other.Position);
}

bool COrfoChange::operator<(const COrfoChange& other) const {
    // True whenever > is false, which includes two changes with equal weight and position.
    return !(*this > other);
}

bool COrfoChange::operator==(const COrfoChange& other) const {
    // LengthDifference is left out because it follows from Fragment and Replacement.
    return Weight == other.Weight && Fragment == other.Fragment &&
           Replacement == other.Replacement && Position == other.Position && Offset == other.Offset;
}
