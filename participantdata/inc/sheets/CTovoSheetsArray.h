#pragma once

// The computer-delivered exam sheets of a recognition project.
#include "CTovoSheet.h"
#include "QorUseLoadExport.h"
#include "TSheetList.h"

class QOR_USELOAD_API CTovoSheetsArray : public TSheetList<CTovoSheet> {};
