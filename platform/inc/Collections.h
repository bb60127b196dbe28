/*
 * CArray keeps its elements in a std::vector and CMap keeps its pairs in a std::map, so copying
 * either copies every element. A CMap POSITION is the address of a map node cast to void*, and
 * GetNextAssoc turns it back into an iterator. The named array classes only fix the element and
 * argument types.
 */
#pragma once

// The framework's array and map templates, with the behaviour the system relies on: INT_PTR
// indices, Add returning the new index, SetSize growing with default values. Unlike the framework
// they copy by value; an index out of range throws std::out_of_range instead of asserting.
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "CString.h"
#include "WinTypes.h"

typedef void* POSITION;

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
public:
    CArray() = default;
    virtual ~CArray() = default;
    CArray(const CArray&) = default;
    CArray& operator=(const CArray&) = default;
    CArray(CArray&&) noexcept = default;
    CArray& operator=(CArray&&) noexcept = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return m_data.empty(); }
    // Growing appends value-initialised elements (zero for the integer and pointer arrays, empty
    // texts for CStringArray). Shrinking drops the tail. The grow step is accepted and ignored.
    void SetSize(INT_PTR newSize, INT_PTR /*growBy*/ = -1) {
        if (newSize < 0)
            throw std::invalid_argument("CArray::SetSize: negative size");
        m_data.resize(static_cast<size_t>(newSize));
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { m_data.clear(); }

    // Check throws std::out_of_range before at() is reached, so a bad index always surfaces as the
    // message from Check.
    const TYPE& GetAt(INT_PTR index) const { return m_data.at(Check(index)); }
    TYPE& GetAt(INT_PTR index) { return m_data.at(Check(index)); }
    void SetAt(INT_PTR index, ARG_TYPE element) { m_data.at(Check(index)) = element; }
    TYPE& ElementAt(INT_PTR index) { return m_data.at(Check(index)); }
    const TYPE& ElementAt(INT_PTR index) const { return m_data.at(Check(index)); }
    TYPE& operator[](INT_PTR index) { return ElementAt(index); }
    const TYPE& operator[](INT_PTR index) const { return ElementAt(index); }
    TYPE* GetData() { return m_data.data(); }
    const TYPE* GetData() const { return m_data.data(); }

    // Past the end the array is padded first. For example, index 5 on a size-2 array resizes it to
    // 6, leaves elements 2 to 4 default and assigns element 5.
    void SetAtGrow(INT_PTR index, ARG_TYPE element) {
        if (index < 0)
            throw std::out_of_range("CArray: negative index");
        if (index >= GetSize())
            m_data.resize(static_cast<size_t>(index) + 1);
        m_data[static_cast<size_t>(index)] = element;
    }
    // The new element's index is the old size: on a size-3 array the element lands at 3.
    INT_PTR Add(ARG_TYPE element) {
        m_data.push_back(element);
        return GetSize() - 1;
    }
    // Returns the index of the first appended element, which is the size before the append.
    INT_PTR Append(const CArray& src) {
        INT_PTR old = GetSize();
        m_data.insert(m_data.end(), src.m_data.begin(), src.m_data.end());
        return old;
    }
    void Copy(const CArray& src) { m_data = src.m_data; }
    // An index past the end pads with defaults up to that index, even when count is 0. For
    // example, size 2, index 4 and count 2 pads to 4 and then inserts two copies, giving size 6.
    void InsertAt(INT_PTR index, ARG_TYPE element, INT_PTR count = 1) {
        if (index < 0 || count < 0)
            throw std::out_of_range("CArray::InsertAt: negative index");
        if (index > GetSize())
            m_data.resize(static_cast<size_t>(index));
        m_data.insert(m_data.begin() + index, static_cast<size_t>(count), element);
    }
    // A null source is ignored rather than treated as an error.
    void InsertAt(INT_PTR index, const CArray* src) {
        if (!src)
            return;
        if (index < 0)
            throw std::out_of_range("CArray::InsertAt: negative index");
        if (index > GetSize())
            m_data.resize(static_cast<size_t>(index));
        m_data.insert(m_data.begin() + index, src->m_data.begin(), src->m_data.end());
    }
    // The whole range must lie within the array. Count 0 at index == size passes and removes
    // nothing.
    void RemoveAt(INT_PTR index, INT_PTR count = 1) {
        if (index < 0 || count < 0 || index + count > GetSize())
            throw std::out_of_range("CArray::RemoveAt: index out of range");
        m_data.erase(m_data.begin() + index, m_data.begin() + index + count);
    }

    typename std::vector<TYPE>::iterator begin() { return m_data.begin(); }
    typename std::vector<TYPE>::iterator end() { return m_data.end(); }
    typename std::vector<TYPE>::const_iterator begin() const { return m_data.begin(); }
    typename std::vector<TYPE>::const_iterator end() const { return m_data.end(); }

private:
    size_t Check(INT_PTR index) const {
        if (index < 0 || index >= GetSize())
            throw std::out_of_range("CArray: index out of range");
        return static_cast<size_t>(index);
    }
    std::vector<TYPE> m_data;
};

class CStringArray : public CArray<CString, const CString&> {};
class CByteArray : public CArray<BYTE, BYTE> {};
class CWordArray : public CArray<WORD, WORD> {};
class CDWordArray : public CArray<DWORD, DWORD> {};
class CUIntArray : public CArray<UINT, UINT> {};
class CPtrArray : public CArray<void*, void*> {};

/// Key-ordered map with the framework's interface; POSITION walks it in key order.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap {
public:
    CMap() = default;
    virtual ~CMap() = default;

    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_map.size()); }
    INT_PTR GetSize() const { return GetCount(); }
    bool IsEmpty() const { return m_map.empty(); }
    BOOL Lookup(ARG_KEY key, VALUE& value) const {
        auto it = m_map.find(key);
        if (it == m_map.end())
            return FALSE;
        value = it->second;
        return TRUE;
    }
    // The pointer refers into the map's own node. It stays valid until that key is removed or the
    // map is cleared, because std::map does not move its nodes.
    const std::pair<const KEY, VALUE>* PLookup(ARG_KEY key) const {
        auto it = m_map.find(key);
        return it == m_map.end() ? nullptr : &*it;
    }
    // Unlike Lookup, this inserts a default value when the key is missing.
    VALUE& operator[](ARG_KEY key) { return m_map[key]; }
    void SetAt(ARG_KEY key, ARG_VALUE value) { m_map[key] = value; }
    BOOL RemoveKey(ARG_KEY key) { return m_map.erase(key) ? TRUE : FALSE; }
    void RemoveAll() { m_map.clear(); }

    // Null means an empty map, so a walk runs while pos is non-null.
    POSITION GetStartPosition() const { return m_map.empty() ? nullptr : ToPos(m_map.begin()); }
    // The key is looked up again from the node, so each step costs a map search. After the last
    // pair, pos becomes null. A null pos throws std::out_of_range.
    void GetNextAssoc(POSITION& pos, KEY& key, VALUE& value) const {
        auto* node = static_cast<const std::pair<const KEY, VALUE>*>(pos);
        if (!node)
            throw std::out_of_range("CMap::GetNextAssoc: no position");
        auto it = m_map.find(node->first);
        key = it->first;
        value = it->second;
        ++it;
        pos = it == m_map.end() ? nullptr : ToPos(it);
    }

private:
    // The const is cast away only to fit POSITION; GetNextAssoc reads the node back as const.
    template <class It>
    static POSITION ToPos(It it) {
        return const_cast<void*>(static_cast<const void*>(&*it));
    }
    std::map<KEY, VALUE> m_map;
};
