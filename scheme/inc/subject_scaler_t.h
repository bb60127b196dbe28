#pragma once

// The rules that turn one subject's primary marks into scale marks, as the scheme keeps them per
// subject code. The scheme only holds, copies and empties them; their loading and saving work on
// these values.
#include <map>
#include <vector>

#include "CGuid.h"
#include "CString.h"

namespace SCHEME {

template <class Compare>
struct subject_scaler_t {
    /// One task of a scaling group.
    struct scaling_task {
        CGuid TaskID{CGuid::NullGuid};
        long TaskTypeCode = -1;
        long TaskNumber = -1;
        long Mark = -1;
    };
    /// A named set of tasks with its own borders; its minimum scale mark is its key in `Groups`.
    struct scaling_group {
        CGuid GroupID{CGuid::NullGuid};
        long GroupTypeCode = 2;
        CString GroupName;
        long TestTypeCode = -1;
        std::vector<scaling_task> Tasks;
        std::map<long, long> Borders;
        long GroupMarkMinimum = -1;
    };

    subject_scaler_t() = default;
    /// The i-th primary mark becomes the border of scale mark i + 2.
    subject_scaler_t(long testTypeCode, long subjectCode,
                     const std::vector<long>& primaryMarks = std::vector<long>())
        : TestTypeCode(testTypeCode), SubjectCode(subjectCode) {
        for (size_t i = 0; i < primaryMarks.size(); ++i)
            Borders[primaryMarks[i]] = long(i) + 2;
    }

    long TestTypeCode = 0;
    long SubjectCode = -1;
    /// Primary mark to scale mark, for the borders of no group.
    std::map<long, long> Borders;
    /// Scaling groups by their minimum scale mark.
    std::multimap<long, scaling_group> Groups;
};

}  // namespace SCHEME
