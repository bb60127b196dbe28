#pragma once

// The registration sheets of a recognition project.
#include "CSheet_R.h"
#include "QorControlACExport.h"
#include "TSheetList.h"

class QOR_CONTROLAC_API CSheetArray_R : public TSheetList<CSheet_R> {};
