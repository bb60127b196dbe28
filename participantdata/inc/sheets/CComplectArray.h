#pragma once

// The complects of sheets, loaded with their sheets in one pass and then initialised against
// the scheme and the register.
#include <utility>
#include <vector>

#include "CComplect.h"
#include "CGuid.h"
#include "CString.h"
#include "QorUseLoadExport.h"
#include "_smart_array_t.h"

class CDatabase;

class QOR_USELOAD_API CComplectArray : public _smart_array_t<CComplect> {
public:
    /// The complects of one human test in region `region`, each with its registration,
    /// short-answer and detailed-answer sheets read from the same row, and the expert mark rows
    /// and final marks of its detailed-answer sheets. On failure the array stays as it was.
    /// (QorUseLoad)
    int LoadComplectArray(const long& region, const CGuid& humanTestID, CDatabase& database,
                          CString* error);
    /// LoadComplectArray for several human tests (region, human test; distinct ones) with one
    /// statement for the complects: `lists` gets their complects in the order of `keys`.
    /// (QorUseLoad)
    static int LoadComplectArrays(const std::vector<std::pair<long, CGuid>>& keys,
                                  std::vector<CComplectArray>& lists, CDatabase& database,
                                  CString* error);
    /// Points every complect and sheet at its register region and scheme objects. (QorUseLoad)
    int InitComplectArray(const SCHEME::CScheme& scheme, const RBD::CRegionArray& regions,
                          CString* error);
};
