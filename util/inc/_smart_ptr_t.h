#pragma once

// The reference-counted pointer every shared model object is held by. Copies share one counter
// block (_ref_counter_t) whose counts change atomically, so copies may be made and dropped on any
// thread; the object itself is not guarded.
//
//   _smart_ptr_t<CField> field(new CField);   // takes ownership: a new block, counts 1 and 1
//   _smart_ptr_t<CField> other = field;       // shares it: strong count 2
//   if (field) field->SetFieldName("A");      // an empty pointer tests false
//
// The last copy to go deletes the object (through its virtual destructor when it has one).
#include <utility>

#include "_ref_counter_t.h"

template <class T>
class _smart_ptr_t {
public:
    using element_type = T;

    /// Empty: no object, no counter block.
    _smart_ptr_t() = default;
    /// Takes ownership of `element`. A block is made even for null, which the copies then share.
    /// An allocation failure of the block reaches the caller (and `element` is not deleted).
    explicit _smart_ptr_t(T* element)
        : m_element(element), m_counter(new _ref_counter_t<T>(element)) {}
    /// Shares the source's object; a source without a block gives an empty pointer.
    _smart_ptr_t(const _smart_ptr_t& other) {
        if (other.m_counter) {
            other.m_counter->AddStrong();
            m_element = other.m_element;
            m_counter = other.m_counter;
        }
    }
    /// Takes over the source's reference; the source is left empty.
    _smart_ptr_t(_smart_ptr_t&& other) noexcept
        : m_element(std::exchange(other.m_element, nullptr)),
          m_counter(std::exchange(other.m_counter, nullptr)) {}
    ~_smart_ptr_t() { Release(); }

    /// Pointers that hold the same object (both empty included) are left as they are.
    _smart_ptr_t& operator=(const _smart_ptr_t& other) {
        if (m_element == other.m_element)
            return *this;
        if (other.m_counter)
            other.m_counter->AddStrong();
        Release();
        m_element = other.m_element;
        m_counter = other.m_counter;
        return *this;
    }
    _smart_ptr_t& operator=(_smart_ptr_t&& other) noexcept {
        if (this != &other) {
            Release();
            m_element = std::exchange(other.m_element, nullptr);
            m_counter = std::exchange(other.m_counter, nullptr);
        }
        return *this;
    }

    /// Takes ownership of `element` under a new block (also for null) and lets go of what this
    /// pointer held before.
    void reset(T* element) {
        _ref_counter_t<T>* counter = new _ref_counter_t<T>(element);
        Release();
        m_element = element;
        m_counter = counter;
    }

    T* get() const { return m_element; }
    T* operator->() const { return m_element; }
    T& operator*() const { return *m_element; }
    /// True when the pointer holds an object.
    explicit operator bool() const { return m_element != nullptr; }

    /// The counter block (null for an empty pointer), for diagnostics and tests.
    const _ref_counter_t<T>* GetCounter() const { return m_counter; }

    /// Pointers are equal when they hold the same object; contents are not compared.
    friend bool operator==(const _smart_ptr_t& a, const _smart_ptr_t& b) {
        return a.m_element == b.m_element;
    }

private:
    template <class U, class... Args>
    friend _smart_ptr_t<U> _make_smart(Args&&... args);

    _smart_ptr_t(T* element, _ref_counter_t<T>* counter) : m_element(element), m_counter(counter) {}

    void Release() {
        if (m_counter)
            m_counter->ReleaseStrong();
    }

    T* m_element = nullptr;
    _ref_counter_t<T>* m_counter = nullptr;
};

/// A new T made from `args`, held with its counter block in one allocation: for objects made by
/// the thousand, such as the forms of a package.
template <class T, class... Args>
_smart_ptr_t<T> _make_smart(Args&&... args) {
    auto* block = new _ref_block_t<T>(std::forward<Args>(args)...);
    return _smart_ptr_t<T>(block->GetElement(), block);
}
