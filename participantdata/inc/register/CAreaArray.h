#pragma once

// The areas of a region, with their id and code maps.
#include "CArea.h"
#include "QorUseLoadExport.h"
#include "TRegisterArray.h"

namespace RBD {

class QOR_USELOAD_API CAreaArray
    : public TRegisterArray<CArea, &CArea::GetAreaID, &CArea::GetAreaCode> {};

}  // namespace RBD
