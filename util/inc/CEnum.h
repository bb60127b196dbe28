#pragma once

#include <vector>

#include "CString.h"
#include "QorUtilExport.h"
#include "WinTypes.h"

/// A code-to-name table, in the order the items were added. Codes may repeat; look-ups find the
/// first. Look-ups by code or index throw std::out_of_range when nothing matches; by name they
/// return null.
class QOR_UTIL_API CEnum {
public:
    /// One code and its text.
    struct QOR_UTIL_API CItem {
        CItem(const LONG& code, const CString& name);
        CItem(const CItem&) = default;
        CItem(CItem&&) noexcept = default;
        CItem& operator=(const CItem&) = default;
        CItem& operator=(CItem&&) noexcept = default;
        ~CItem() = default;

        /// A new table holding this item and then `other`.
        CEnum operator|(const CItem& other) const;

        LONG code;
        CString name;
    };

    CEnum() = default;
    explicit CEnum(const CItem& item);
    CEnum(const CEnum&) = default;
    CEnum(CEnum&&) noexcept = default;
    CEnum& operator=(const CEnum&) = default;
    CEnum& operator=(CEnum&&) noexcept = default;
    ~CEnum() = default;

    /// Appends the item and returns this table; operator+ and operator| are the same operation.
    CEnum& Add(const CItem& item);
    CEnum& operator+(const CItem& item) { return Add(item); }
    CEnum& operator|(const CItem& item) { return Add(item); }

    /// The first item with the code; throws std::out_of_range when there is none.
    const CItem* ByCode(const long& code) const;
    const CItem& ByCode_(const long& code) const;
    /// The item at a position (0 is the first added); throws std::out_of_range past the end.
    const CItem* ByIndex(const unsigned long& index) const;
    const CItem& ByIndex_(unsigned long index) const;
    /// The first item whose name equals the text exactly (case counts); null when none does.
    const CItem* ByName(const CString& name) const;
    int Exists(const long& code) const;
    unsigned long Size() const { return static_cast<unsigned long>(m_items.size()); }

    std::vector<CItem>::const_iterator begin() const { return m_items.begin(); }
    std::vector<CItem>::const_iterator end() const { return m_items.end(); }

private:
    const CItem* Find(const long& code) const;
    [[noreturn]] void ThrowByCode(const long& code) const;
    [[noreturn]] static void ThrowByIndex(unsigned long index, unsigned long last);

    std::vector<CItem> m_items;
};
