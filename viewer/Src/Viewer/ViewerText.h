#pragma once

// The viewer shows the system's 1251 text through Qt, which holds UTF-16; every 1251 character
// is one UTF-16 unit, so positions in the text stay the same.
#include <QString>

#include "CString.h"
#include "CodePage.h"

namespace QorViewer::Internal {

inline QString ToQt(const CString& text) {
    const std::u16string u = CodePage::Cp1251ToUtf16(text.str());
    return QString::fromUtf16(u.data(), static_cast<qsizetype>(u.size()));
}

}  // namespace QorViewer::Internal
