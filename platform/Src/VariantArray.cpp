/*
 * Keeps a one- or two-dimensional array of Variants of one element type in a flat vector, rows one
 * after another, with a lower bound per dimension. Position turns bounds-relative indexes into a
 * vector offset and refuses the wrong number of indexes; reads copy the element out, while writes
 * go through Store, which converts the value to the element type with Variant::Convert. Redim sets
 * the row count and fills new slots with an empty value converted to the element type.
 */
#include "VariantArray.h"

VariantArray::VariantArray(VARTYPE elementType, LONG lowerBound, ULONG count)
    : m_elementType(elementType), m_lowerBound(lowerBound) {
    Redim(lowerBound, count);
}

// Members are set before the body runs, so Redim sees m_columns and allocates rows times columns:
// 2 rows of 3 columns gives 6 slots.
VariantArray::VariantArray(VARTYPE elementType, LONG rowLowerBound, ULONG rows,
                           LONG columnLowerBound, ULONG columns)
    : m_elementType(elementType),
      m_lowerBound(rowLowerBound),
      m_table(true),
      m_columnLowerBound(columnLowerBound),
      m_columns(columns) {
    Redim(rowLowerBound, rows);
}

LONG VariantArray::GetLowerBound(UINT dimension) const {
    // Dimension 2 means columns; any other number means the first dimension.
    return dimension == 2 ? m_columnLowerBound : m_lowerBound;
}

LONG VariantArray::GetUpperBound() const {
    // Computed in 64 bits so the sum cannot overflow before the cast; an empty array with lower
    // bound 1 reports an upper bound of 0.
    int64_t rows = m_table ? m_rows : static_cast<int64_t>(m_elements.size());
    return static_cast<LONG>(m_lowerBound + rows - 1);
}

LONG VariantArray::GetUpperBound(UINT dimension) const {
    if (dimension == 2)
        return static_cast<LONG>(m_columnLowerBound + static_cast<int64_t>(m_columns) - 1);
    return GetUpperBound();
}

bool VariantArray::Position(LONG index, size_t* position) const {
    // With lower bound 1 and 3 elements, index 3 maps to position 2 and index 4 is refused; a
    // table refuses any single index.
    int64_t offset = static_cast<int64_t>(index) - m_lowerBound;
    if (m_table || offset < 0 || offset >= static_cast<int64_t>(m_elements.size()))
        return false;
    *position = static_cast<size_t>(offset);
    return true;
}

bool VariantArray::Position(LONG row, LONG column, size_t* position) const {
    if (!m_table)
        return false;
    int64_t r = static_cast<int64_t>(row) - m_lowerBound;
    int64_t c = static_cast<int64_t>(column) - m_columnLowerBound;
    if (r < 0 || r >= static_cast<int64_t>(m_rows) || c < 0 || c >= static_cast<int64_t>(m_columns))
        return false;
    *position = static_cast<size_t>(r * m_columns + c);
    return true;
}

HRESULT VariantArray::GetElement(LONG row, LONG column, Variant* value) const {
    size_t position;
    if (!Position(row, column, &position))
        return DISP_E_BADINDEX;
    *value = m_elements[position];
    return S_OK;
}

HRESULT VariantArray::PutElement(LONG row, LONG column, const Variant& value) {
    size_t position;
    if (!Position(row, column, &position))
        return DISP_E_BADINDEX;
    return Store(position, value);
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
    return Store(position, value);
}

HRESULT VariantArray::Store(size_t position, const Variant& value) {
    Variant converted;
    // A failed conversion leaves the element untouched and returns the error, such as
    // DISP_E_OVERFLOW for 300 in a VT_UI1 array.
    HRESULT hr = Variant::Convert(value, m_elementType, &converted);
    if (FAILED(hr))
        return hr;
    m_elements[position] = std::move(converted);
    return S_OK;
}

void VariantArray::Redim(LONG lowerBound, ULONG count) {
    // zero stays VT_EMPTY for VT_VARIANT arrays and when Convert refuses the element type; for
    // VT_I4 it becomes 0, for VT_BSTR an empty text.
    Variant zero;
    if (m_elementType != VT_VARIANT)
        Variant::Convert(Variant(), m_elementType, &zero);
    m_lowerBound = lowerBound;
    if (m_table)
        m_rows = count;
    // resize keeps existing slots at their flat positions and cuts or appends at the end, so whole
    // rows are kept; a new lower bound renumbers them instead of moving them.
    m_elements.resize(static_cast<size_t>(count) * (m_table ? m_columns : 1), zero);
}

bool VariantArray::operator==(const VariantArray& other) const {
    // Equal elements under different lower bounds or shapes still compare unequal.
    return m_elementType == other.m_elementType && m_lowerBound == other.m_lowerBound &&
           m_table == other.m_table && m_rows == other.m_rows &&
           m_columnLowerBound == other.m_columnLowerBound && m_columns == other.m_columns &&
           m_elements == other.m_elements;
}
