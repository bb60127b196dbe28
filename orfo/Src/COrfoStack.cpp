/*
 * Keeps one word's substitutions in a vector used as a stack, with every stored position valid for
 * the word as currently reduced. Pushing a shortening change moves or swallows the changes already
 * stored, and popping it undoes that, so changes must come off in the reverse of the order they
 * went on.
 */
#include "COrfoStack.h"

namespace {
// Doubled-letter changes are weighted 40 and above; their swallowed letters keep an offset.
constexpr int kDoublingWeight = 40;
}  // namespace

int COrfoStack::push(const COrfoChange& change) {
    const int d = change.LengthDifference;
    if (d > 0) {
        // A doubling change covers its position up to position + d, and any other change covers
        // only its own position. For example, pushing "иии" -> "и" at 2 (d = 2) gives after = 4: a
        // change at 3 is swallowed with offset 1, and one at 6 moves to 4.
        const int after = change.Position + (change.Weight >= kDoublingWeight ? d : 0);
        for (COrfoChange& c : _Changes) {
            if (c.Position >= after + 1) {
                c.Position -= d;
            } else if (c.Position >= change.Position) {
                c.Offset = c.Position - change.Position;
                c.Position = change.Position;
            }
        }
    }
    _Changes.push_back(change);
    return 1;
}

int COrfoStack::pop(COrfoChange& change) {
    if (_Changes.empty())
        return 0;
    change = _Changes.back();
    _Changes.pop_back();
    const int d = change.LengthDifference;
    if (d > 0) {
        for (COrfoChange& c : _Changes) {
            // Only weight exactly 40 puts swallowed changes back at position + offset; any other
            // shortening change just moves what lies behind it.
            if (change.Weight == kDoublingWeight && c.Position == change.Position) {
                c.Position += c.Offset;
                c.Offset = -1;
            } else if (c.Position > change.Position) {
                c.Position += d;
            }
        }
    }
    return 1;
}

int COrfoStack::DeleteLetter(int position) {
    // Swallowed changes share the position, so they are removed with the letter.
    std::erase_if(_Changes, [position](const COrfoChange& c) { return c.Position == position; });
    for (COrfoChange& c : _Changes)
        if (c.Position > position)
            --c.Position;
    return 1;
}

int COrfoStack::GetPrototypeLength(int position) const {
    int length = 1;
    for (const COrfoChange& c : _Changes)
        if (c.Position == position && c.LengthDifference > 0)
            length += c.LengthDifference;
    return length;
}

int COrfoStack::DeleteChange(int index) {
    if (index >= 0 && index < GetCount())
        _Changes.erase(_Changes.begin() + index);
    return 1;
}

int COrfoStack::FindChange(int weight, int position, int offset) const {
    for (int i = GetCount() - 1; i >= 0; --i) {
        const COrfoChange& c = _Changes[static_cast<size_t>(i)];
        if (c.Weight == weight && c.Position == position && c.Offset == offset)
            return i;
    }
    return -1;
}

int COrfoStack::CutDoublingChange(const COrfoChange& change, int count) {
    int sum = 0;
    // Letters go from the highest index down, so no deletion moves a letter still to be cut. With
    // position 1, d = 2 and count 1, letter 2 (prototype 3) and letter 1 (prototype 1) are cut,
    // giving 4.
    for (int i = change.Position + change.LengthDifference - count; i >= change.Position; --i) {
        sum += GetPrototypeLength(i);
        DeleteLetter(i);
    }
    return sum;
}
