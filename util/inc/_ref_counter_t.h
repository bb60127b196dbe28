#pragma once

// The counter block of a shared model object: made once per object, when the object is put under
// shared ownership, and freed when the last shared pointer lets go of it.
#include <atomic>

#include "QorUtilExport.h"
#include "WinTypes.h"
#include "_non_copyable_t.h"

template <class T>
class QOR_UTIL_API _ref_counter_t : public _non_copyable_t {
public:
    /// Takes ownership of `element` (which may be null) with both counts 1.
    explicit _ref_counter_t(T* element) : m_strong(1), m_weak(1), m_element(element) {}
    /// Frees the block only; the element has been deleted by the last strong release.
    ~_ref_counter_t() override = default;

    LONG GetStrongCount() const { return m_strong.load(); }
    /// 1 while the element lives, 0 once it has been deleted.
    LONG GetWeakCount() const { return m_weak.load(); }
    T* GetElement() const { return m_element; }

    void AddStrong() { m_strong.fetch_add(1); }

    /// Drops one strong reference. The last one deletes the element and then, once the weak
    /// count is gone too, the block itself; `this` must not be used after the call.
    void ReleaseStrong() {
        if (m_strong.fetch_sub(1) != 1)
            return;
        if (m_element) {
            delete m_element;
            m_element = nullptr;
        }
        if (m_weak.fetch_sub(1) == 1)
            delete this;
    }

private:
    std::atomic<LONG> m_strong;
    std::atomic<LONG> m_weak;
    T* m_element;
};
