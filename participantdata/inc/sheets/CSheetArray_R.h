#pragma once

// The registration sheets of a recognition project.
#include "CSheet_R.h"
#include "QorUseLoadExport.h"
#include "TSheetList.h"

class QOR_USELOAD_API CSheetArray_R : public TSheetList<CSheet_R> {};
