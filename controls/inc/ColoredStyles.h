#pragma once

// Colour styles of the host programs: a style holds categories, each category its appearance.
#include <compare>
#include <map>

#include "CString.h"
#include "QorControlExport.h"
#include "WinTypes.h"

namespace QorControlLibrary::Colors {

/// A style; styles are ordered and compared by code alone.
struct QOR_CONTROL_API _colored_style_t {
    LONG code = 0;
    CString name;

    friend bool operator==(const _colored_style_t& a, const _colored_style_t& b) {
        return a.code == b.code;
    }
    friend auto operator<=>(const _colored_style_t& a, const _colored_style_t& b) {
        return a.code <=> b.code;
    }
};

/// A category inside a style; ordered and compared by code alone.
struct QOR_CONTROL_API _colored_category_t {
    LONG code = 0;
    CString name;

    friend bool operator==(const _colored_category_t& a, const _colored_category_t& b) {
        return a.code == b.code;
    }
    friend auto operator<=>(const _colored_category_t& a, const _colored_category_t& b) {
        return a.code <=> b.code;
    }
};

/// How the text of one category looks.
struct QOR_CONTROL_API canvas_style_t {
    DWORD textColor = 0;        // 0x00BBGGRR
    DWORD backgroundColor = 0;  // 0x00BBGGRR
    LONG bold = 0;
    LONG italic = 0;
    CString fontFace;
    LONG underline = 0;
    LONG fontHeight = 0;  // points; 0 for the font's own size
};

/// The categories of one style.
using _colored_font_settings_t = std::map<_colored_category_t, canvas_style_t>;

/// Every style with its categories.
using colored_styles_t = std::map<_colored_style_t, _colored_font_settings_t>;

}  // namespace QorControlLibrary::Colors
