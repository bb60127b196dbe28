#pragma once

// What the field and rule arrays of a sheet share: the display names of elements that place the
// same field kind or rule on a sheet more than once.
#include <functional>
#include <vector>

#include "CString.h"
#include "_smart_ptr_t.h"

namespace QorDat::Internal {

/// The display name looked up for `name` and occurrence `number`: the name alone below 2,
/// otherwise followed by the number as "%02d".
inline CString OccurrenceName(const CString& name, long number) {
    if (number < 2)
        return name;
    CString key;
    key.Format("%s%02d", name.GetString(), int(number));
    return key;
}

/// Names every element in array order: `baseName(e)` alone when no other element has the same
/// `keyOf(e)`, otherwise followed by its occurrence (1 for the first) as "%02d".
template <class T, class KeyOf, class BaseName, class SetName>
void NameOccurrences(const std::vector<_smart_ptr_t<T>>& elements, KeyOf keyOf, BaseName baseName,
                     SetName setName) {
    for (size_t p = 0; p < elements.size(); ++p) {
        T* element = elements[p].get();
        if (!element)
            continue;
        const auto key = std::invoke(keyOf, *element);
        long total = 0;
        long occurrence = 0;
        for (size_t q = 0; q < elements.size(); ++q) {
            if (elements[q] && std::invoke(keyOf, *elements[q]) == key) {
                ++total;
                if (q <= p)
                    ++occurrence;
            }
        }
        CString name = baseName(*element);
        if (total >= 2) {
            CString suffix;
            suffix.Format("%02d", int(occurrence));
            name += suffix;
        }
        setName(*element, name);
    }
}

}  // namespace QorDat::Internal
