#pragma once

// An owning list keyed by its elements' numeric id (T::GetObjectID), with an optional shared
// maximum-id counter and the archive form of the whole list. T needs a default and a copy
// constructor, a virtual destructor, GetObjectID and Serialize(CArchive&).
#include <cstdint>

#include "CArchive.h"
#include "CException.h"
#include "TBaseArray.h"

template <class T, int32_t* counter = nullptr>
class TArray : public TBaseArray<T> {
    using Base = TBaseArray<T>;

public:
    TArray() = default;
    /// Copies every element; the copy has no counter.
    TArray(const TArray& other) : Base(other), m_pMaxID(nullptr) {}
    /// Deletes the own elements, copies the other's and takes over its counter.
    TArray& operator=(const TArray& other) {
        if (this != &other) {
            Base::operator=(other);
            m_pMaxID = other.m_pMaxID;
        }
        return *this;
    }
    ~TArray() = default;

    int Add(T* element) {
        CorrectMaxID(element);
        return Base::Add(element);
    }
    int InsertAt(long index, T* element) {
        CorrectMaxID(element);
        return Base::InsertAt(index, element);
    }
    int SetAt(long index, T* element) {
        CorrectMaxID(element);
        return Base::SetAt(index, element);
    }
    int PutAt(long index, T* element) {
        CorrectMaxID(element);
        return Base::PutAt(index, element);
    }

    /// First position holding that pointer, or -1.
    long GetIndex(const T* element) const {
        for (long i = 0; i < this->GetSize(); ++i)
            if (this->GetAt(i) == element)
                return i;
        return -1;
    }
    /// First position whose element has the id, or -1.
    long GetIndex(int32_t id) const {
        for (long i = 0; i < this->GetSize(); ++i)
            if (T* element = this->GetAt(i); element && element->GetObjectID() == id)
                return i;
        return -1;
    }
    /// First element with the id, or null.
    T* GetByID(int32_t id) const {
        long index = GetIndex(id);
        return index >= 0 ? this->GetAt(index) : nullptr;
    }
    /// The same for a list sorted ascending by id, by bisection.
    T* GetByID2(int32_t id) const {
        const long size = this->GetSize();
        if (size == 0 || id < Key(0) || id > Key(size - 1))
            return nullptr;
        long low = 0;
        long high = size - 1;
        while (high - low > 1) {
            long middle = (low + high) / 2;
            if (Key(middle) < id)
                low = middle;
            else
                high = middle;
        }
        for (long i = low; i <= high; ++i)
            if (Key(i) == id)
                return this->GetAt(i);
        return nullptr;
    }
    /// The counter's value, or -1 without a counter.
    int32_t GetMaxID() const { return m_pMaxID ? *m_pMaxID : -1; }

    /// The element count as a 32-bit number, then each element's own form. Loading empties
    /// the list first; a count the input cannot hold throws CArchiveException before anything
    /// is allocated for it.
    void Serialize(CArchive& ar) {
        if (ar.IsStoring()) {
            ar << static_cast<int>(this->GetSize());
            for (long i = 0; i < this->GetSize(); ++i)
                this->GetAt(i)->Serialize(ar);
            return;
        }
        this->DeleteAll();
        int count;
        ar >> count;
        if (count < 0)
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        // Elements are appended as they load, so a lying count ends at the end of the input
        // instead of reserving room for it.
        for (int i = 0; i < count; ++i) {
            T* element = new T;
            try {
                element->Serialize(ar);
            } catch (...) {
                delete element;
                throw;
            }
            Add(element);
        }
    }

protected:
    /// Raises the counter to the element's id when it is lower.
    void CorrectMaxID(const T* element) {
        if (m_pMaxID && element && *m_pMaxID < element->GetObjectID())
            *m_pMaxID = element->GetObjectID();
    }

private:
    int32_t Key(long index) const { return this->GetAt(index)->GetObjectID(); }

    int32_t* m_pMaxID = counter;
};
