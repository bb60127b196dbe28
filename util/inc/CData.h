#pragma once

#include <cstddef>

#include "Collections.h"
#include "QorUtilExport.h"
#include "WinTypes.h"

typedef void* HGLOBAL;

/// The framework's long binary value: a zero-filled memory block and its length. The block
/// belongs to the object and is freed with it.
class QOR_UTIL_API CLongBinary {
public:
    CLongBinary() = default;
    virtual ~CLongBinary();
    CLongBinary(const CLongBinary&) = delete;
    CLongBinary& operator=(const CLongBinary&) = delete;

    /// A new zero-filled block of `length` bytes (null for 0 or when memory is short); free it
    /// with FreeBlock or hand it to an object's m_hData.
    static HGLOBAL AllocBlock(size_t length);
    static void FreeBlock(HGLOBAL block);

    HGLOBAL m_hData = nullptr;
    size_t m_dwDataLength = 0;
};

/// A binary column value with copy operations.
class QOR_UTIL_API CData : public CLongBinary {
public:
    CData() = default;
    CData(const CData& other);
    CData& operator=(const CData& other);
    ~CData() override;

    /// Copies `length` bytes from one block to another (nothing when either is null).
    void Exchange(HGLOBAL source, HGLOBAL target, size_t length);
    /// Takes a copy of the array's bytes.
    void ExchangeByteArray(const CByteArray& bytes);
    void ExchangeData(const CData& other);
    void ExchangeLongBinary(const CLongBinary& other);
    /// Appends the bytes to an empty array.
    void FillByteArray(CByteArray* bytes) const;
    /// Copies the bytes into the other's block; nothing when that block is smaller.
    void FillLongBinary(CLongBinary& other) const;
    void FreeData();
    size_t DataLength() const { return m_dwDataLength; }
};
