#pragma once

// An owning array of raw pointers: the array deletes its elements (through T's virtual
// destructor) unless they are removed with the Remove... operations. Positions are `long`; an
// operation given a position out of range returns 0 and changes nothing, others return 1.
#include <utility>

#include "Collections.h"
#include "QorUtilExport.h"

template <class T>
class QOR_UTIL_API TBaseArray {
public:
    TBaseArray() = default;
    /// Appends a copy of each source element (made by T's copy constructor); null stays null.
    TBaseArray(const TBaseArray& other) { CopyFrom(other); }
    /// Deletes the own elements, then copies as the copy constructor.
    TBaseArray& operator=(const TBaseArray& other) {
        if (this != &other) {
            DeleteAll();
            CopyFrom(other);
        }
        return *this;
    }
    ~TBaseArray() { DeleteAll(); }

    int Add(T* element) {
        m_array.Add(element);
        return 1;
    }
    long GetSize() const { return static_cast<long>(m_array.GetSize()); }
    /// Null outside 0 to GetSize() - 1.
    T* GetAt(long pos) const { return InRange(pos) ? At(pos) : nullptr; }
    /// Deletes the element stored at `pos` and stores `element`.
    int SetAt(long pos, T* element) {
        if (!InRange(pos))
            return 0;
        delete At(pos);
        m_array.SetAt(pos, element);
        return 1;
    }
    /// Stores `element` at `pos`; the old one is not deleted.
    int PutAt(long pos, T* element) {
        if (!InRange(pos))
            return 0;
        m_array.SetAt(pos, element);
        return 1;
    }
    /// Inserts before `pos` (0 to GetSize()).
    int InsertAt(long pos, T* element) {
        if (pos < 0 || pos > GetSize())
            return 0;
        m_array.InsertAt(pos, element);
        return 1;
    }
    /// Deletes and removes the first element equal to `element`; 1 whether found or not.
    int Delete(T* element) {
        for (long pos = 0; pos < GetSize(); ++pos)
            if (At(pos) == element)
                return DeleteAt(pos);
        return 1;
    }
    /// Removes the first element equal to `element` without deleting it; 1 whether found or not.
    int Remove(T* element) {
        for (long pos = 0; pos < GetSize(); ++pos)
            if (At(pos) == element)
                return RemoveAt(pos);
        return 1;
    }
    int DeleteAt(long pos) {
        if (!InRange(pos))
            return 0;
        delete At(pos);
        m_array.RemoveAt(pos);
        return 1;
    }
    int RemoveAt(long pos) {
        if (!InRange(pos))
            return 0;
        m_array.RemoveAt(pos);
        return 1;
    }
    int DeleteAll() {
        for (long pos = 0; pos < GetSize(); ++pos)
            delete At(pos);
        m_array.RemoveAll();
        return 1;
    }
    int RemoveAll() {
        m_array.RemoveAll();
        return 1;
    }
    /// Deletes the elements from `size` on, then sets the size (growing adds nulls); 0 for a
    /// negative size.
    int SetSize(long size) {
        if (size < 0)
            return 0;
        for (long pos = size; pos < GetSize(); ++pos)
            delete At(pos);
        m_array.SetSize(size);
        return 1;
    }
    /// Stable bubble sort: neighbours swap when `compare(left, right)` is above 0.
    void MakeSort(long (*compare)(void*, void*)) {
        const long n = GetSize();
        for (long pass = 0; pass < n; ++pass) {
            for (long k = 0; k + 1 < n - pass; ++k) {
                if (compare(m_array[k], m_array[k + 1]) > 0) {
                    void* left = m_array[k];
                    m_array[k] = m_array[k + 1];
                    m_array[k + 1] = left;
                }
            }
        }
    }

private:
    bool InRange(long pos) const { return pos >= 0 && pos < GetSize(); }
    T* At(long pos) const { return static_cast<T*>(m_array[pos]); }
    void CopyFrom(const TBaseArray& other) {
        for (long pos = 0; pos < other.GetSize(); ++pos) {
            const T* element = other.At(pos);
            m_array.Add(element ? new T(*element) : nullptr);
        }
    }

    CPtrArray m_array;
};
