#include "CRecordBuffer.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

CRecordBuffer::~CRecordBuffer() {
    Free();
}

CRecordBuffer::CRecordBuffer(CRecordBuffer&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)),
      m_mappedBytes(std::exchange(other.m_mappedBytes, 0)) {}

CRecordBuffer& CRecordBuffer::operator=(CRecordBuffer&& other) noexcept {
    if (this != &other) {
        Free();
        m_data = std::exchange(other.m_data, nullptr);
        m_mappedBytes = std::exchange(other.m_mappedBytes, 0);
    }
    return *this;
}

CRecordBuffer CRecordBuffer::Make(size_t size) {
    CRecordBuffer buffer;
    if (size == 0)
        return buffer;
    if (size < kMappedFromBytes) {
        buffer.m_data = new (std::nothrow) BYTE[size];
        return buffer;
    }
    void* mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return buffer;
    buffer.m_data = static_cast<BYTE*>(mapped);
    buffer.m_mappedBytes = size;
    return buffer;
}

CRecordBuffer CRecordBuffer::Adopt(BYTE* array) {
    CRecordBuffer buffer;
    buffer.m_data = array;
    return buffer;
}

void CRecordBuffer::Free() {
    if (m_mappedBytes > 0)
        munmap(m_data, m_mappedBytes);
    else
        delete[] m_data;
    m_data = nullptr;
    m_mappedBytes = 0;
}

namespace {

// Whether the environment sets a threshold of the C library, as its own variable or as a tunable.
bool SetByEnvironment(const char* variable, const char* tunable) {
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    return std::getenv(variable) || (tunables && std::strstr(tunables, tunable));
}

}  // namespace

void CRecordBuffer::KeepLargeBlocksMapped() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Setting the threshold also stops the C library from raising it.
        if (!SetByEnvironment("MALLOC_MMAP_THRESHOLD_", "glibc.malloc.mmap_threshold"))
            mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMappedFromBytes));
        // The heap's top is given back from the same size on; each threshold stands on its own.
        if (!SetByEnvironment("MALLOC_TRIM_THRESHOLD_", "glibc.malloc.trim_threshold"))
            mallopt(M_TRIM_THRESHOLD, static_cast<int>(kMappedFromBytes));
    });
}
