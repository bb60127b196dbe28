#pragma once

#include "CString.h"

class IVantisApp;

namespace QorViewer::Internal {

/// Opens the page in the recognition application's batch and activates the named field there.
/// Every automation failure on the way is dropped: pointing is a convenience, never an error.
void PointAtField(const IVantisApp& app, long pageNumber, const CString& fullFieldName);

}  // namespace QorViewer::Internal
