#pragma once

#include <vector>

#include "COrfoChange.h"
#include "QorOrfoExport.h"

/// The substitutions made in one word, last on top. Positions always refer to the word as
/// currently reduced: pushing a shortening change moves the changes behind it to the left, popping
/// it moves them back.
class QOR_ORFO_API COrfoStack {
public:
    COrfoStack() = default;
    COrfoStack(const COrfoStack&) = default;
    COrfoStack(COrfoStack&&) noexcept = default;
    COrfoStack& operator=(const COrfoStack&) = default;
    COrfoStack& operator=(COrfoStack&&) noexcept = default;

    bool IsEmpty() const { return _Changes.empty(); }
    int GetCount() const { return static_cast<int>(_Changes.size()); }
    /// The change at `index` from the bottom; the top is GetCount() - 1.
    const COrfoChange& GetAt(int index) const { return _Changes.at(static_cast<size_t>(index)); }

    /// Appends a change, first moving the changes it shifts or swallows. Returns 1.
    int push(const COrfoChange& change);
    /// Removes the top change into `change`, moving back what it had shifted. Returns 1; 0 (and
    /// `change` untouched) when the stack is empty.
    int pop(COrfoChange& change);
    /// Forgets the letter at `position`: its changes go, the ones behind it move one left.
    int DeleteLetter(int position);
    /// How many letters of the unreduced word the reduced letter at `position` stands for.
    int GetPrototypeLength(int position) const;
    int DeleteChange(int index);
    /// Index of the topmost change with exactly these values, or -1.
    int FindChange(int weight, int position, int offset) const;
    /// Deletes the letters a doubling change produced, from its last one down to its position;
    /// returns the sum of their prototype lengths.
    int CutDoublingChange(const COrfoChange& change, int count);

private:
    std::vector<COrfoChange> _Changes;
};
