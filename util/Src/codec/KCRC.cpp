/*
 * Computes a table-driven 16-bit CRC for any polynomial, in MSB-first or reflected LSB-first bit
 * order. The constructor precomputes the remainder for each byte value. Update folds the input
 * into a caller-supplied starting value with no final inversion, so calls can be chained over
 * pieces.
 */
#include "KCRC.h"

KCRC::KCRC(unsigned short polynomial, bool msb_first)
    : _polynomial(polynomial), _msbFirst(msb_first) {
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = msb_first ? i << 8 : i;
        for (int bit = 0; bit < 8; ++bit) {
            if (msb_first)
                crc = (crc & 0x8000) ? (crc << 1) ^ polynomial : crc << 1;
            else
                crc = (crc & 1) ? (crc >> 1) ^ polynomial : crc >> 1;
        }
        _table[i] = static_cast<unsigned short>(crc);
    }
}

unsigned short KCRC::Update(unsigned short crc, const void* data, int length) const {
    // A zero or negative length returns the starting value unchanged.
    if (length <= 0)
        return crc;
    return UpdateLarge(crc, data, static_cast<uint64_t>(length));
}

unsigned short KCRC::UpdateLarge(unsigned short crc, const void* data, uint64_t length) const {
    if (!data)
        return crc;
    const unsigned char* p = static_cast<const unsigned char*>(data);
    unsigned value = crc;
    if (_msbFirst) {
        for (uint64_t i = 0; i < length; ++i)
            value = ((value << 8) ^ _table[((value >> 8) ^ p[i]) & 0xFF]) & 0xFFFF;
    } else {
        for (uint64_t i = 0; i < length; ++i)
            value = (value >> 8) ^ _table[(value ^ p[i]) & 0xFF];
    }
    return static_cast<unsigned short>(value);
}
