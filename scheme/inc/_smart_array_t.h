#pragma once

// An array of shared model objects, the base of every scheme array class (CFieldArray,
// CSubjectArray, ...). Positions and counts are `unsigned long`.
//
// A derived array class adds look-up indexes (a key of the element to its position) and
// look-ups over them, built from the protected helpers below:
//
//   class CFieldArray : public _smart_array_t<CField> {
//   public:
//       NumberIndex GetIdMap() const { return m_idMap; }
//       _smart_ptr_t<CField> GetByID(const long& id) const {
//           return LookUp(m_idMap, id, &CField::GetFieldID, NullField);
//       }
//       int InitPointers(const CScheme& scheme, CString* error) {
//           ... each element's own set-up; on failure return 0 with the indexes untouched ...
//           DoSort();
//           RebuildIndex(m_idMap, &CField::GetFieldID);
//           RebuildIndex(m_nameMap, &CField::GetFieldName);
//           return 1;
//       }
//       void DoSort() { SortElements([](const CField& a, const CField& b) { ... }); }
//   private:
//       NumberIndex m_idMap;
//       TextIndex m_nameMap;
//   };
//
// A look-up trusts an index entry only when it still names a position holding that key, and
// otherwise scans, so an index left stale by later Add/Ins/Del still finds the right element. Where
// nothing matches it returns the class's null pointer (an empty pointer for the scheme elements).
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "CString.h"
#include "CStringHash.h"
#include "QorDatExport.h"
#include "WinTypes.h"
#include "_smart_ptr_t.h"

template <class T>
class QOR_DAT_API _smart_array_t {
public:
    using const_iterator = typename std::vector<_smart_ptr_t<T>>::const_iterator;
    /// Index from a numeric key (ID, code, number) to a position.
    using NumberIndex = std::unordered_map<long, long>;
    /// Index from a text key (name, code text) to a position; texts compare byte by byte.
    using TextIndex = std::unordered_map<CString, long, CStringHash<CString>>;

    /// What Find gives when nothing matches (all 32 bits set).
    static constexpr unsigned long NotFound = 4294967295UL;
    /// Reserve refuses this many elements or more.
    static constexpr unsigned long ReserveLimit = 536870912UL;

    _smart_array_t() = default;
    /// Shares every element; the data size is copied.
    _smart_array_t(const _smart_array_t& other) = default;
    /// Takes over the source's elements, which is left with none; the source keeps its data size.
    _smart_array_t(_smart_array_t&& other) noexcept
        : m_elements(std::move(other.m_elements)), m_dataSize(other.m_dataSize) {
        other.m_elements.clear();
    }
    ~_smart_array_t() = default;

    _smart_array_t& operator=(const _smart_array_t& other) {
        if (this != &other) {
            m_elements = other.m_elements;
            m_dataSize = other.m_dataSize;
        }
        return *this;
    }
    /// Lets go of this array's elements, then takes over the source's.
    _smart_array_t& operator=(_smart_array_t&& other) noexcept {
        if (this != &other) {
            m_elements.clear();
            m_elements.swap(other.m_elements);
            m_dataSize = other.m_dataSize;
        }
        return *this;
    }

    unsigned long Size() const { return static_cast<unsigned long>(m_elements.size()); }

    /// Appends a shared copy.
    void Add(const _smart_ptr_t<T>& element) {
        StartDataSize();
        m_elements.push_back(element);
        m_dataSize += sizeof(T);
    }
    /// Appends the element, taking over the source's reference.
    void Add(_smart_ptr_t<T>&& element) {
        StartDataSize();
        m_elements.push_back(std::move(element));
        m_dataSize += sizeof(T);
    }
    /// Inserts a shared copy before `pos` (0 to Size(); not checked).
    void Ins(unsigned long pos, const _smart_ptr_t<T>& element) {
        StartDataSize();
        m_elements.insert(m_elements.begin() + static_cast<std::ptrdiff_t>(pos), element);
        m_dataSize += sizeof(T);
    }
    /// Replaces the element at `pos` (below Size(); not checked).
    void Set(unsigned long pos, const _smart_ptr_t<T>& element) { m_elements[pos] = element; }
    /// Removes the element at `pos` (below Size(); not checked); later ones move down.
    void Del(unsigned long pos) {
        m_elements.erase(m_elements.begin() + static_cast<std::ptrdiff_t>(pos));
        m_dataSize -= sizeof(T);
        if (m_elements.empty())
            m_dataSize = 0;
    }
    /// Removes every element that holds the same object as `element` (an empty pointer removes
    /// the empty elements).
    void Del(const _smart_ptr_t<T>& element) {
        // `element` may be one of our own slots, which move as we remove: compare against the
        // object pointer taken first.
        const T* target = element.get();
        unsigned long pos = 0;
        while (pos < Size()) {
            if (m_elements[pos].get() == target)
                Del(pos);
            else
                ++pos;
        }
    }
    /// The first position at or after `start` holding the same object; NotFound when none.
    unsigned long Find(const _smart_ptr_t<T>& element, unsigned long start = 0) const {
        for (unsigned long pos = start; pos < Size(); ++pos)
            if (m_elements[pos].get() == element.get())
                return pos;
        return NotFound;
    }
    /// The stored pointer at `pos` (below Size(); not checked).
    const _smart_ptr_t<T>& Get(unsigned long pos) const { return m_elements[pos]; }
    /// A new shared pointer to the element at `pos`; std::out_of_range past the end.
    _smart_ptr_t<T> Get(unsigned long pos) {
        if (pos >= Size())
            ThrowOutOfRange(pos);
        return m_elements[pos];
    }
    /// Lets go of every element; the capacity stays.
    void Clear() {
        m_elements.clear();
        m_dataSize = 0;
    }
    /// Raises the capacity to `n`; std::length_error from ReserveLimit on.
    void Reserve(unsigned long n) {
        if (n >= ReserveLimit)
            throw std::length_error("vector too long");
        m_elements.reserve(n);
    }
    /// Shrinking lets go of the elements from `n` on; growing appends empty pointers.
    void Resize(unsigned long n) { m_elements.resize(n); }

    /// Bytes the elements stand for: sizeof(T) per Add/Ins, or what a file reader counts.
    ULONGLONG GetDataSize() const { return m_dataSize; }
    void SetDataSize(ULONGLONG size) { m_dataSize = size; }

    const_iterator begin() const { return m_elements.begin(); }
    const_iterator end() const { return m_elements.end(); }

protected:
    /// Sorts the elements with the standard unstable sort; `less` takes two `const T&`. Empty
    /// elements go to the end.
    template <class Less>
    void SortElements(Less less) {
        std::sort(m_elements.begin(), m_elements.end(),
                  [&less](const _smart_ptr_t<T>& a, const _smart_ptr_t<T>& b) {
                      if (!a || !b)
                          return a && !b;
                      return less(*a, *b);
                  });
    }

    /// Clears `index` and maps each element's key to its position, walking from 0 up, so a key
    /// held twice ends with its last position. `keyOf` is a member function or any callable on
    /// `const T&`.
    template <class Key, class Hash, class KeyOf>
    void RebuildIndex(std::unordered_map<Key, long, Hash>& index, KeyOf keyOf) const {
        index.clear();
        for (unsigned long pos = 0; pos < Size(); ++pos)
            if (const T* element = m_elements[pos].get())
                index[std::invoke(keyOf, *element)] = static_cast<long>(pos);
    }

    /// The element with `key`: through the index when it is not empty and its entry still holds,
    /// otherwise the first one found from position 0 on; `null` when none matches.
    template <class Key, class Hash, class KeyOf>
    _smart_ptr_t<T> LookUp(const std::unordered_map<Key, long, Hash>& index,
                           const std::type_identity_t<Key>& key, KeyOf keyOf,
                           const _smart_ptr_t<T>& null = _smart_ptr_t<T>()) const {
        if (!index.empty()) {
            const auto found = index.find(key);
            if (found != index.end() && found->second >= 0 &&
                static_cast<unsigned long>(found->second) < Size()) {
                const _smart_ptr_t<T>& element = m_elements[static_cast<size_t>(found->second)];
                if (element && std::invoke(keyOf, *element) == key)
                    return element;
            }
        }
        return LookUp(key, keyOf, null);
    }

    /// The first element, from position 0 on, whose key equals `key`; `null` when none does.
    template <class Key, class KeyOf>
    _smart_ptr_t<T> LookUp(const Key& key, KeyOf keyOf,
                           const _smart_ptr_t<T>& null = _smart_ptr_t<T>()) const {
        for (const _smart_ptr_t<T>& element : m_elements)
            if (element && std::invoke(keyOf, *element) == key)
                return element;
        return null;
    }

    std::vector<_smart_ptr_t<T>> m_elements;
    ULONGLONG m_dataSize = 0;

private:
    void StartDataSize() {
        if (m_elements.empty())
            m_dataSize = 0;
    }
    [[noreturn]] void ThrowOutOfRange(unsigned long pos) const {
        CString text;
        text.Format("Индекс %u вне допустимого диапазона (макс.: %u)", static_cast<unsigned>(pos),
                    static_cast<unsigned>(Size() - 1));
        throw std::out_of_range(text.GetString());
    }
};
