#pragma once

// One third-check rule of a task group: which criterion positions of the two experts' protocols
// it compares (Base), by which rule kind and thresholds, and which positions it then sends to a
// third expert (Dependencies). A position is a 0-based index into a protocol.
#include <vector>

#include "CString.h"
#include "QorDatExport.h"

namespace SCHEME {

/// Rule kinds of a third-check option.
namespace OptionType {
enum Codes : long {
    /// A negative mark against one at or over the border (position by position).
    NegativeAgainstMark = 0,
    /// Marks differing by the border or more (position by position).
    Difference = 1,
    /// A difference of at least the border where one mark is at or under the limit.
    DifferenceUnderLimit = 2,
    /// Sums differing by the border: the positions whose marks differ.
    SumDifferencePositions = 3,
    /// Sums differing by the border: every dependent position.
    SumDifference = 4,
    /// As Difference; fewer firing positions than the limit clear the whole mask.
    DifferenceAtLeast = 5,
    /// At least `limit` positions differing by the border.
    DifferenceCount = 6,
    Unused = 7,
    /// One expert gave nothing where the other gave marks.
    ZeroAgainstMarks = 8,
    /// A zero in the base and marks in the dependent positions.
    ZeroBaseMarkedDependencies = 9,
    /// Opposite signs at a position.
    OppositeSigns = 10,
};
}  // namespace OptionType

struct QOR_DAT_API position_options_s {
    long CheckOptionID = -1;
    /// Row of the tasks configuration the option belongs to; negative for none.
    long TaskConfigFK = -1;
    CString OptionName;
    SCHEME::OptionType::Codes OptionType = SCHEME::OptionType::NegativeAgainstMark;
    long OptionBorder = 2;
    long OptionLimit = 0;
    /// Kept in memory only: neither the file nor the database carries it.
    std::vector<long> TaskNumbers;
    std::vector<long> Base;
    std::vector<long> Dependencies;
};

}  // namespace SCHEME
