#pragma once

// The automation objects of the engine: application, workbooks, workbook, worksheets, worksheet,
// range, borders, border and page setup. Each serves a fixed table of members, found by name or
// by dispatch identifier; a failure is DISP_E_EXCEPTION with a Russian description.
#include <vector>

#include "Dispatch.h"
#include "QorSheetExport.h"

namespace QorSheet::Internal {

/// A new application object with one reference for the caller.
QOR_SHEET_API IDispatch* CreateApplication();

/// Members served, per object kind, for tests: (object, member, dispatch identifier).
struct ServedMember {
    const char* object;
    const char* name;
    DISPID dispid;
    WORD kinds;
};
QOR_SHEET_API const std::vector<ServedMember>& ServedMembers();

}  // namespace QorSheet::Internal
