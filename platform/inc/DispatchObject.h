#pragma once

// Base of automation objects implemented in this process: a thread-safe reference count that
// starts at one, owned by whoever created the object, and frees the object at zero.
#include <atomic>

#include "Dispatch.h"
#include "QorPlatformExport.h"

class QOR_PLATFORM_API DispatchObject : public IDispatch {
public:
    ULONG AddRef() override;
    ULONG Release() override;
    /// The current count, for tests.
    ULONG GetRefCount() const { return m_refs.load(); }

protected:
    DispatchObject() = default;
    DispatchObject(const DispatchObject&) = delete;
    DispatchObject& operator=(const DispatchObject&) = delete;
    ~DispatchObject() override;

private:
    std::atomic<ULONG> m_refs{1};
};
