#pragma once

// The short-answer sheets of a recognition project.
#include "CSheet_AB.h"
#include "QorControlACExport.h"
#include "TSheetList.h"

class QOR_CONTROLAC_API CSheetArray_AB : public TSheetList<CSheet_AB> {};
