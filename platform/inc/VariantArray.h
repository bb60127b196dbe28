#pragma once

// A one-dimensional automation array (SAFEARRAY) with its element type and lower bound. Every
// element holds a value of the element type; an array of VT_VARIANT holds values of any type.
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

    VARTYPE GetElementType() const { return m_elementType; }
    LONG GetLowerBound() const { return m_lowerBound; }
    /// The last index; one below the lower bound when the array is empty.
    LONG GetUpperBound() const;
    ULONG GetCount() const { return static_cast<ULONG>(m_elements.size()); }

    /// DISP_E_BADINDEX when `index` lies outside the bounds.
    HRESULT GetElement(LONG index, Variant* value) const;
    /// Stores `value` converted to the element type; DISP_E_BADINDEX or the conversion's code
    /// on failure, the element left as it was.
    HRESULT PutElement(LONG index, const Variant& value);
    /// Changes the bounds, keeping the elements that stay inside and zeroing new ones.
    void Redim(LONG lowerBound, ULONG count);

    bool operator==(const VariantArray& other) const;

private:
    bool Position(LONG index, size_t* position) const;

    VARTYPE m_elementType;
    LONG m_lowerBound;
    std::vector<Variant> m_elements;
};
