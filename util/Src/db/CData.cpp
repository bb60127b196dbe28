/*
 * CLongBinary owns m_hData, a calloc'd block of m_dwDataLength bytes, and frees it in its
 * destructor. Copying or assigning a CData allocates its own block and copies the bytes into it,
 * and a zero length means no block at all. Data comes in from a CByteArray or another CLongBinary,
 * and goes out to a CByteArray or into an existing block.
 */
#include "CData.h"

#include <cstdlib>
#include <cstring>

CLongBinary::~CLongBinary() {
    FreeBlock(m_hData);
}

HGLOBAL CLongBinary::AllocBlock(size_t length) {
    // calloc zeroes the block; a zero length allocates nothing and returns nullptr.
    return length ? std::calloc(length, 1) : nullptr;
}

void CLongBinary::FreeBlock(HGLOBAL block) {
    std::free(block);
}

CData::CData(const CData& other) : CLongBinary() {
    ExchangeData(other);
}

CData& CData::operator=(const CData& other) {
    if (this != &other)
        ExchangeData(other);
    return *this;
}

CData::~CData() = default;

void CData::Exchange(HGLOBAL source, HGLOBAL target, size_t length) {
    if (source && target && length)
        std::memcpy(target, source, length);
}

void CData::ExchangeByteArray(const CByteArray& bytes) {
    FreeData();
    size_t length = size_t(bytes.GetSize());
    m_dwDataLength = length;
    m_hData = AllocBlock(length);
    if (m_hData)
        std::memcpy(m_hData, bytes.GetData(), length);
}

void CData::ExchangeData(const CData& other) {
    ExchangeLongBinary(other);
}

void CData::ExchangeLongBinary(const CLongBinary& other) {
    if (&other == this)
        return;
    FreeData();
    m_hData = AllocBlock(other.m_dwDataLength);
    // A failed allocation leaves an empty value, never a length without its bytes.
    m_dwDataLength = m_hData ? other.m_dwDataLength : 0;
    Exchange(other.m_hData, m_hData, m_dwDataLength);
}

void CData::FillByteArray(CByteArray* bytes) const {
    if (!bytes || !m_hData || !m_dwDataLength)
        return;
    bytes->FreeExtra();
    const auto* p = static_cast<const BYTE*>(m_hData);
    for (size_t i = 0; i < m_dwDataLength; ++i)
        bytes->InsertAt(INT_PTR(i), p[i]);
}

void CData::FillLongBinary(CLongBinary& other) const {
    // Copies only into a block at least as large as this one and leaves the target's length as it
    // was; otherwise nothing happens.
    if (&other == this || !m_hData || !other.m_hData || other.m_dwDataLength < m_dwDataLength)
        return;
    std::memcpy(other.m_hData, m_hData, m_dwDataLength);
}

void CData::FreeData() {
    FreeBlock(m_hData);
    m_hData = nullptr;
    m_dwDataLength = 0;
}
