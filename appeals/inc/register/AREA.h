#pragma once

// The four stored values of an area as a plain record.
#include "CGuid.h"
#include "CString.h"
#include "QorControlACExport.h"

namespace RBD {

struct QOR_CONTROLAC_API AREA {
    AREA() : AreaID(CString()) {}
    AREA(const AREA& other) = default;
    AREA& operator=(const AREA& other) = default;

    long RegionCode = 0;
    CGuid AreaID;
    long AreaCode = 0;
    CString AreaName;
};

}  // namespace RBD
