#pragma once

// What the register's school, area and information-centre arrays share: shared elements with an
// id map (identifier text to position) and a code map (code to position). Copies and moves take
// the elements and both maps.
#include <unordered_map>

#include "CGuid.h"
#include "CString.h"
#include "CStringHash.h"
#include "_smart_array_t.h"
#include "_smart_ptr_t.h"

namespace RBD {

class CRegionArray;

template <class T, CGuid (T::*IdOf)() const, long (T::*CodeOf)() const>
class TRegisterArray : public _smart_array_t<T> {
public:
    using IdMap = std::unordered_map<CString, long, CStringHash<CString>>;
    using CodeMap = std::unordered_map<long, long>;

    IdMap GetIdMap() const { return m_idMap; }
    CodeMap GetCodeMap() const { return m_codeMap; }

protected:
    friend class CRegionArray;

    /// The element whose identifier text is `id` (upper case, as loaded); empty when none.
    _smart_ptr_t<T> _ByID(const CString& id) const {
        const auto found = m_idMap.find(id);
        if (found == m_idMap.end() || found->second < 0 ||
            static_cast<unsigned long>(found->second) >= this->Size())
            return _smart_ptr_t<T>();
        return this->Get(static_cast<unsigned long>(found->second));
    }
    _smart_ptr_t<T> _ByCode(long code) const {
        const auto found = m_codeMap.find(code);
        if (found == m_codeMap.end() || found->second < 0 ||
            static_cast<unsigned long>(found->second) >= this->Size())
            return _smart_ptr_t<T>();
        return this->Get(static_cast<unsigned long>(found->second));
    }
    /// Maps every element's identifier and code to its position, the last one winning.
    void _RebuildMaps() {
        m_idMap.clear();
        m_codeMap.clear();
        m_idMap.reserve(this->Size());
        m_codeMap.reserve(this->Size());
        for (unsigned long pos = 0; pos < this->Size(); ++pos) {
            const T* element = this->Get(pos).get();
            if (!element)
                continue;
            m_idMap[(element->*IdOf)().AsText()] = static_cast<long>(pos);
            m_codeMap[(element->*CodeOf)()] = static_cast<long>(pos);
        }
    }

    IdMap m_idMap;
    CodeMap m_codeMap;
};

}  // namespace RBD
