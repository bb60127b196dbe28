#pragma once

// The information centres of a region, with their id and code maps.
#include "CInfoCenter.h"
#include "QorUseLoadExport.h"
#include "TRegisterArray.h"

namespace RBD {

class QOR_USELOAD_API CInfoCenterArray
    : public TRegisterArray<CInfoCenter, &CInfoCenter::GetCenterID, &CInfoCenter::GetCenterCode> {};

}  // namespace RBD
