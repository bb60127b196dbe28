#pragma once

// An automation array (SAFEARRAY) of one or two dimensions with its element type and bounds.
// Every element holds a value of the element type; an array of VT_VARIANT holds values of any
// type. A two-dimensional array is a table: dimension 1 the rows, dimension 2 the columns, as a
// spreadsheet range takes its values.
#include <vector>

#include "ComError.h"
#include "QorPlatformExport.h"
#include "Variant.h"
#include "WinTypes.h"

class QOR_PLATFORM_API VariantArray {
public:
    /// `count` elements of `elementType`, each zero (empty text, empty value), indexed from
    /// `lowerBound`.
    explicit VariantArray(VARTYPE elementType = VT_VARIANT, LONG lowerBound = 0, ULONG count = 0);

    /// A table of `rows` by `columns` elements, zero, indexed from the two lower bounds.
    VariantArray(VARTYPE elementType, LONG rowLowerBound, ULONG rows, LONG columnLowerBound,
                 ULONG columns);

    VARTYPE GetElementType() const { return m_elementType; }
    /// 1 or 2.
    UINT GetDimensions() const { return m_table ? 2 : 1; }
    /// Bounds of dimension 1 (of `dimension`, 1 or 2, in the second form).
    LONG GetLowerBound() const { return m_lowerBound; }
    LONG GetLowerBound(UINT dimension) const;
    /// The last index; one below the lower bound when the dimension is empty.
    LONG GetUpperBound() const;
    LONG GetUpperBound(UINT dimension) const;
    /// Every element of every dimension.
    ULONG GetCount() const { return static_cast<ULONG>(m_elements.size()); }

    /// DISP_E_BADINDEX when `index` lies outside the bounds or the array is a table.
    HRESULT GetElement(LONG index, Variant* value) const;
    /// Stores `value` converted to the element type; DISP_E_BADINDEX or the conversion's code
    /// on failure, the element left as it was.
    HRESULT PutElement(LONG index, const Variant& value);
    /// The same for the element at `row`, `column` of a table; DISP_E_BADINDEX for a list.
    HRESULT GetElement(LONG row, LONG column, Variant* value) const;
    HRESULT PutElement(LONG row, LONG column, const Variant& value);

    /// Changes the bounds of dimension 1, keeping the elements (of a table, the rows) that stay
    /// inside and zeroing new ones.
    void Redim(LONG lowerBound, ULONG count);

    bool operator==(const VariantArray& other) const;

private:
    bool Position(LONG index, size_t* position) const;
    bool Position(LONG row, LONG column, size_t* position) const;
    HRESULT Store(size_t position, const Variant& value);

    VARTYPE m_elementType;
    LONG m_lowerBound;
    // A table keeps its elements row by row.
    bool m_table = false;
    ULONG m_rows = 0;
    LONG m_columnLowerBound = 0;
    ULONG m_columns = 0;
    std::vector<Variant> m_elements;
};
