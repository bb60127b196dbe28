#pragma once

// The counter block of a shared model object: made once per object, when the object is put under
// shared ownership, and freed when the last shared pointer lets go of it.
#include <atomic>
#include <new>
#include <utility>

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
            DestroyElement(m_element);
            m_element = nullptr;
        }
        if (m_weak.fetch_sub(1) == 1)
            delete this;
    }

protected:
    /// Both counts 1 and no element yet: a block that holds its element itself hands it over
    /// with Hold once it is made.
    _ref_counter_t() : m_strong(1), m_weak(1), m_element(nullptr) {}
    void Hold(T* element) { m_element = element; }
    /// Ends the element's life: deletes it, or, in a block that holds it, destroys it in place.
    virtual void DestroyElement(T* element) { delete element; }

private:
    std::atomic<LONG> m_strong;
    std::atomic<LONG> m_weak;
    T* m_element;
};

/// A counter block with its element inside it, so that object and counts take one allocation
/// (see _make_smart). The element is destroyed by the last strong release, the block freed with
/// the weak count.
template <class T>
class QOR_UTIL_API _ref_block_t final : public _ref_counter_t<T> {
public:
    template <class... Args>
    explicit _ref_block_t(Args&&... args) {
        this->Hold(::new (static_cast<void*>(m_storage)) T(std::forward<Args>(args)...));
    }

private:
    void DestroyElement(T* element) override { element->~T(); }

    alignas(T) unsigned char m_storage[sizeof(T)];
};
