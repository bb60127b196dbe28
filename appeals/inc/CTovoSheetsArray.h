#pragma once

// The computer-delivered exam sheets of a recognition project.
#include "CTovoSheet.h"
#include "QorControlACExport.h"
#include "TSheetList.h"

class QOR_CONTROLAC_API CTovoSheetsArray : public TSheetList<CTovoSheet> {};
