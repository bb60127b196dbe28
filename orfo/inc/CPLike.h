#pragma once

#include "CString.h"
#include "QorOrfoExport.h"

/// Builds the text of an SQL condition that finds a word in a column with two or three of its
/// letters unknown: a disjunction of LIKE clauses with "%" in place of those letters.
/// The word's quotes are doubled so it cannot leave its literal; a column text that is not a
/// plain (optionally bracketed or dotted) name gives an empty condition.
class QOR_ORFO_API CPLike {
public:
    CPLike() = default;
    CPLike(const CPLike&) = default;
    CPLike& operator=(const CPLike&) = default;
    virtual ~CPLike();

    /// Two letters unknown: one "%" for two neighbours, or two "%" anywhere apart.
    CString GenerateSQL2(CString column, CString word);
    /// Three letters unknown; words of four letters get GenerateSQL2's condition, shorter words
    /// a fixed condition on the column.
    CString GenerateSQL3(CString column, CString word);

protected:
    /// The text without its character at `index`; empty when `index` is out of range.
    CString DeleteSymbol(CString text, int index);
    /// The text with "%" in place of its character at `index`; empty when out of range.
    CString ReplaceSymbol(CString text, int index);
};
