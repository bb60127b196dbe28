#include "VariantArray.h"

VariantArray::VariantArray(VARTYPE elementType, LONG lowerBound, ULONG count)
    : m_elementType(elementType), m_lowerBound(lowerBound) {
    Redim(lowerBound, count);
}

LONG VariantArray::GetUpperBound() const {
    return static_cast<LONG>(m_lowerBound + static_cast<int64_t>(m_elements.size()) - 1);
}

bool VariantArray::Position(LONG index, size_t* position) const {
    int64_t offset = static_cast<int64_t>(index) - m_lowerBound;
    if (offset < 0 || offset >= static_cast<int64_t>(m_elements.size()))
        return false;
    *position = static_cast<size_t>(offset);
    return true;
}

HRESULT VariantArray::GetElement(LONG index, Variant* value) const {
    size_t position;
    if (!Position(index, &position))
        return DISP_E_BADINDEX;
    *value = m_elements[position];
    return S_OK;
}

HRESULT VariantArray::PutElement(LONG index, const Variant& value) {
    size_t position;
    if (!Position(index, &position))
        return DISP_E_BADINDEX;
    Variant converted;
    HRESULT hr = Variant::Convert(value, m_elementType, &converted);
    if (FAILED(hr))
        return hr;
    m_elements[position] = std::move(converted);
    return S_OK;
}

void VariantArray::Redim(LONG lowerBound, ULONG count) {
    Variant zero;
    if (m_elementType != VT_VARIANT)
        Variant::Convert(Variant(), m_elementType, &zero);
    m_lowerBound = lowerBound;
    m_elements.resize(count, zero);
}

bool VariantArray::operator==(const VariantArray& other) const {
    return m_elementType == other.m_elementType && m_lowerBound == other.m_lowerBound &&
           m_elements == other.m_elements;
}
