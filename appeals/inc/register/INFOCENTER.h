#pragma once

// The four stored values of an information centre as a plain record.
#include "CGuid.h"
#include "CString.h"
#include "QorControlACExport.h"

namespace RBD {

struct QOR_CONTROLAC_API INFOCENTER {
    INFOCENTER() : CenterID(CString()) {}
    INFOCENTER(const INFOCENTER& other) = default;
    INFOCENTER& operator=(const INFOCENTER& other) = default;

    long RegionCode = 0;
    CGuid CenterID;
    long CenterCode = 0;
    CString CenterName;
};

}  // namespace RBD
