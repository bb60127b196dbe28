#pragma once

#include "CSheetValueError.h"
#include "QorDatExport.h"
#include "TBaseArray.h"

/// The errors of a package's check, one record per failed form, in form order; owns them. The
/// station keeps it and lends it to the error viewer. Copies are deep.
class QOR_DAT_API CViewerData : public TBaseArray<CSheetValueError> {
public:
    CViewerData() = default;
    CViewerData(const CViewerData& other) = default;
    CViewerData& operator=(const CViewerData& other) = default;
    virtual ~CViewerData() = default;
};
