#pragma once

#include <cstddef>

#include "QorNetExport.h"
#include "WinTypes.h"

/// The bytes a notification carries, owned. A large array is mapped from the system for itself
/// and goes back to it the moment it is freed: the C library, once it has freed a few large
/// blocks, raises its threshold for mapping and serves later ones from its heap, which keeps them
/// after they are freed. A small array comes from new[], which the heap serves cheaply.
class QOR_NET_API CRecordBuffer {
public:
    /// From this size on an array is mapped for itself (the C library's own starting threshold).
    static constexpr size_t kMappedFromBytes = 128 * 1024;

    CRecordBuffer() = default;
    ~CRecordBuffer();
    CRecordBuffer(CRecordBuffer&& other) noexcept;
    CRecordBuffer& operator=(CRecordBuffer&& other) noexcept;
    CRecordBuffer(const CRecordBuffer&) = delete;
    CRecordBuffer& operator=(const CRecordBuffer&) = delete;

    /// `size` bytes, not cleared; a mapped array takes memory only page by page as it is
    /// written. Empty when the system has no room (and for a size of 0).
    static CRecordBuffer Make(size_t size);
    /// Takes over an array made with new BYTE[] (or none).
    static CRecordBuffer Adopt(BYTE* array);
    /// Keeps the C library mapping every block from kMappedFromBytes on for itself, as it does
    /// until it first frees a large one. The texts of a record live in strings, which come from
    /// the C library: once it had raised its threshold, a long remark came from its heap and
    /// stayed with the process when the record went. For the whole process, from the first call
    /// on; a threshold the environment sets is left alone.
    static void KeepLargeBlocksMapped();

    BYTE* Get() const { return m_data; }
    explicit operator bool() const { return m_data != nullptr; }
    /// Whether the array is mapped for itself.
    bool IsMapped() const { return m_mappedBytes > 0; }

private:
    void Free();

    BYTE* m_data = nullptr;
    size_t m_mappedBytes = 0;  // 0: made with new[]
};
