#pragma once

// The short-answer sheets of a recognition project.
#include "CSheet_AB.h"
#include "QorUseLoadExport.h"
#include "TSheetList.h"

class QOR_USELOAD_API CSheetArray_AB : public TSheetList<CSheet_AB> {};
