#pragma once

// How the two registry families decode the bytes of a value they have read.
#include <cstdint>
#include <cstring>

#include "CString.h"
#include "Registry.h"
#include "WinTypes.h"

namespace QorUtil::Internal {

/// A REG_DWORD of exactly four bytes, as a 32-bit long holds it: 0xFFFFFFFF reads as -1. False
/// (and `value` untouched) for anything else.
inline bool DecodeDword(DWORD type, const unsigned char* data, DWORD size, long& value) {
    if (type != REG_DWORD || size != sizeof(uint32_t) || !data)
        return false;
    int32_t number = 0;
    std::memcpy(&number, data, sizeof number);
    value = number;
    return true;
}

/// A REG_SZ up to its first zero byte, or all of it when it has none. False (and `value`
/// untouched) for any other type.
inline bool DecodeText(DWORD type, const unsigned char* data, DWORD size, CString& value) {
    if (type != REG_SZ)
        return false;
    const auto* text = reinterpret_cast<const char*>(data);
    value = text ? CString(text, static_cast<int>(strnlen(text, size))) : CString();
    return true;
}

}  // namespace QorUtil::Internal
