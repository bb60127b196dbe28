#pragma once

#include "CString.h"
#include "QorOrfoExport.h"

/// One letter substitution made while reducing a word to its skeleton.
class QOR_ORFO_API COrfoChange {
public:
    COrfoChange() = default;
    COrfoChange(int position, const CString& fragment, const CString& replacement, int weight);
    COrfoChange(const COrfoChange&) = default;
    COrfoChange& operator=(const COrfoChange&) = default;
    virtual ~COrfoChange();

    /// Heavier first; of equal weight, the one further right.
    bool operator>(const COrfoChange& other) const;
    /// The negation of operator>, so it also holds for equal changes.
    bool operator<(const COrfoChange& other) const;
    /// Same substitution at the same place; the length difference is not compared.
    bool operator==(const COrfoChange& other) const;

    // Index in the word as currently reduced where the replacement starts.
    int Position = -1;
    // How far behind a later shortening change's position this one lay when it was swallowed.
    int Offset = -1;
    CString Fragment;
    CString Replacement;
    int Weight = 0;
    // Length of the fragment minus length of the replacement.
    int LengthDifference = 0;
};
