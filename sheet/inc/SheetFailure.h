#pragma once

// The failure every part of the engine raises: a Russian text for the user, which the
// automation objects hand on as the description of a COM error.
#include <utility>

#include "CString.h"
#include "QorSheetExport.h"

namespace QorSheet {

class QOR_SHEET_API SheetFailure {
public:
    explicit SheetFailure(CString text) : m_text(std::move(text)) {}
    const CString& Text() const { return m_text; }

private:
    CString m_text;
};

}  // namespace QorSheet
