/*
 * Holds code–name items in insertion order and looks them up by code, position or name. Tables are
 * built with Add or by joining two items with |. Code and position lookups throw std::out_of_range
 * with a message naming the bounds, while Find and ByName return null.
 */
#include "CEnum.h"

#include <stdexcept>

CEnum::CItem::CItem(const LONG& code_, const CString& name_) : code(code_), name(name_) {}

// Lets item | item build a two-entry table, which Add can then extend.
CEnum CEnum::CItem::operator|(const CItem& other) const {
    CEnum table(*this);
    table.Add(other);
    return table;
}

CEnum::CEnum(const CItem& item) {
    m_items.push_back(item);
}

CEnum& CEnum::Add(const CItem& item) {
    m_items.push_back(item);
    return *this;
}

// Scans linearly, so with duplicate codes the first item added wins; ByName follows the same rule
// for names.
const CEnum::CItem* CEnum::Find(const long& code) const {
    for (const CItem& item : m_items)
        if (item.code == code)
            return &item;
    return nullptr;
}

void CEnum::ThrowByCode(const long& code) const {
    // An empty table has no first or last code: it reports the empty range 0..-1.
    const long first = m_items.empty() ? 0 : m_items.front().code;
    const long last = m_items.empty() ? -1 : m_items.back().code;
    CString text;
    text.Format("CEnum: out of range by code %ld (%ld..%ld)", code, first, last);
    throw std::out_of_range(text.GetString());
}

void CEnum::ThrowByIndex(unsigned long index, unsigned long last) {
    CString text;
    // The bound is a 32-bit count, so "count - 1" of an empty table reads 4294967295.
    text.Format("CEnum: out of range by index %lu (%d..%u)", index, 0, static_cast<unsigned>(last));
    throw std::out_of_range(text.GetString());
}

// ThrowByCode always throws, so this method never returns without an item.
const CEnum::CItem* CEnum::ByCode(const long& code) const {
    if (const CItem* item = Find(code))
        return item;
    ThrowByCode(code);
}

const CEnum::CItem& CEnum::ByCode_(const long& code) const {
    return *ByCode(code);
}

const CEnum::CItem* CEnum::ByIndex(const unsigned long& index) const {
    if (index >= Size())
        ThrowByIndex(index, Size());
    return &m_items[index];
}

const CEnum::CItem& CEnum::ByIndex_(unsigned long index) const {
    // Here the message shows the last valid index rather than the size.
    if (index >= Size())
        ThrowByIndex(index, Size() - 1);
    return m_items[index];
}

const CEnum::CItem* CEnum::ByName(const CString& name) const {
    for (const CItem& item : m_items)
        if (item.name == name)
            return &item;
    return nullptr;
}

int CEnum::Exists(const long& code) const {
    return Find(code) ? 1 : 0;
}
