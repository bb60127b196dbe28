#pragma once

// The station's windows show the system's 1251 text through Qt, which holds UTF-16.
#include <QString>

#include "CString.h"
#include "CodePage.h"

namespace Station {

inline QString ToQt(const CString& text) {
    const std::u16string u = CodePage::Cp1251ToUtf16(text.str());
    return QString::fromUtf16(u.data(), static_cast<qsizetype>(u.size()));
}

inline CString FromQt(const QString& text) {
    return CString(CodePage::Utf16ToCp1251(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), text.size())));
}

}  // namespace Station
