#pragma once

// A small model element and its array for the template tests: counts its live instances so
// tests see exactly when the last shared pointer deletes it.
#include <atomic>

#include "CString.h"
#include "_smart_array_t.h"

namespace ModelTest {

class Item {
public:
    static inline std::atomic<int> alive{0};

    explicit Item(long id = 0, long code = 0, CString name = CString())
        : m_id(id), m_code(code), m_name(name) {
        ++alive;
    }
    Item(const Item& other) : m_id(other.m_id), m_code(other.m_code), m_name(other.m_name) {
        ++alive;
    }
    Item& operator=(const Item&) = default;
    virtual ~Item() { --alive; }

    long GetID() const { return m_id; }
    long GetCode() const { return m_code; }
    void SetCode(long code) { m_code = code; }
    CString GetName() const { return m_name; }

private:
    long m_id;
    long m_code;
    CString m_name;
};

inline _smart_ptr_t<Item> MakeItem(long id, long code = 0, CString name = CString()) {
    return _smart_ptr_t<Item>(new Item(id, code, name));
}

/// An array class the way the scheme arrays are built: an ID index, a code index and a name
/// index rebuilt together, look-ups through them.
class ItemArray : public _smart_array_t<Item> {
public:
    NumberIndex GetIdMap() const { return m_idMap; }
    NumberIndex GetCodeMap() const { return m_codeMap; }
    TextIndex GetNameMap() const { return m_nameMap; }

    _smart_ptr_t<Item> GetByID(const long& id) const { return LookUp(m_idMap, id, &Item::GetID); }
    _smart_ptr_t<Item> GetByCode(const long& code) const {
        return LookUp(m_codeMap, code, &Item::GetCode);
    }
    /// A 32-bit key, as the file records carry them, against the `long` index.
    _smart_ptr_t<Item> GetByCode32(const LONG& code) const {
        return LookUp(m_codeMap, code, &Item::GetCode);
    }
    _smart_ptr_t<Item> GetByName(const CString& name) const {
        return LookUp(m_nameMap, name, &Item::GetName);
    }
    /// Code look-up without an index, as the arrays without one do it.
    _smart_ptr_t<Item> ScanByCode(const long& code) const { return LookUp(code, &Item::GetCode); }

    void DoSort() {
        SortElements([](const Item& a, const Item& b) { return a.GetID() < b.GetID(); });
    }
    void Rebuild() {
        RebuildIndex(m_idMap, &Item::GetID);
        RebuildIndex(m_codeMap, &Item::GetCode);
        RebuildIndex(m_nameMap, &Item::GetName);
    }

private:
    NumberIndex m_idMap;
    NumberIndex m_codeMap;
    TextIndex m_nameMap;
};

}  // namespace ModelTest
