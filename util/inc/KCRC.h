#pragma once

#include <cstdint>

#include "QorUtilExport.h"

/// Table-driven 16-bit CRC. With `msb_first` clear the polynomial is given in reflected form and
/// bits are taken least significant first; the system builds it as KCRC(0xA001, false), which is
/// CRC-16/ARC.
class QOR_UTIL_API KCRC {
public:
    KCRC(unsigned short polynomial, bool msb_first);

    /// The CRC after the bytes, continuing from `crc` (0 to start).
    unsigned short Update(unsigned short crc, const void* data, int length) const;
    unsigned short UpdateLarge(unsigned short crc, const void* data, uint64_t length) const;

private:
    unsigned short _table[256];
    unsigned short _polynomial;
    bool _msbFirst;
};
