#pragma once

// The schools of an area or an information centre, with their id and code maps.
#include "CSchool.h"
#include "QorUseLoadExport.h"
#include "TRegisterArray.h"

namespace RBD {

class QOR_USELOAD_API CSchoolArray
    : public TRegisterArray<CSchool, &CSchool::GetSchoolID, &CSchool::GetSchoolCode> {};

}  // namespace RBD
