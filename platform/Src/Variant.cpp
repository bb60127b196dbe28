/*
 * Implements a tagged value in the manner of the COM VARIANT: m_vt names the type, the payload
 * sits in m_int, m_uint, m_float, m_real, m_dispatch or a reference member, text sits in m_text
 * and an array in an owned VariantArray. Constructors and From* factories set the tag, and Get*
 * accessors return the payload only on an exact tag match, throwing
 * _com_error(DISP_E_TYPEMISMATCH) otherwise. Convert carries values between types: it follows
 * references, reads the source as a long double (or keeps its text), then rounds and range-checks
 * into the target. ChangeType and VariantArray's element stores both go through it, and a held
 * IDispatch is reference-counted: copies AddRef and Clear releases.
 */
#include "Variant.h"

#include <cfenv>
#include <charconv>
#include <cmath>
#include <limits>

#include "CodePage.h"
#include "Dispatch.h"
#include "VariantArray.h"

namespace QorPlatform::Internal {
namespace {

// VT_BOOL, VT_DATE and VT_CY count as numeric here, so Convert reads and writes them as numbers;
// texts, errors, null and dispatch do not.
bool IsNumeric(VARTYPE vt) {
    switch (vt) {
        case VT_I1:
        case VT_UI1:
        case VT_I2:
        case VT_UI2:
        case VT_I4:
        case VT_UI4:
        case VT_I8:
        case VT_UI8:
        case VT_INT:
        case VT_UINT:
        case VT_R4:
        case VT_R8:
        case VT_DATE:
        case VT_CY:
        case VT_BOOL:
            return true;
        default:
            return false;
    }
}

// Selects the integer targets for which Convert turns true into all bits set instead of -1.
bool IsUnsigned(VARTYPE vt) {
    return vt == VT_UI1 || vt == VT_UI2 || vt == VT_UI4 || vt == VT_UI8 || vt == VT_UINT;
}

// Integer range of an integer type, as long double (exact for 64-bit values on this machine).
bool IntegerRange(VARTYPE vt, long double* low, long double* high, int* bits) {
    // Returns false for every non-integer type, which makes Convert fall through to
    // DISP_E_BADVARTYPE; VT_INT and VT_UINT share the 32-bit ranges of VT_I4 and VT_UI4.
    switch (vt) {
        case VT_I1:
            *low = INT8_MIN, *high = INT8_MAX, *bits = 8;
            return true;
        case VT_UI1:
            *low = 0, *high = UINT8_MAX, *bits = 8;
            return true;
        case VT_I2:
            *low = INT16_MIN, *high = INT16_MAX, *bits = 16;
            return true;
        case VT_UI2:
            *low = 0, *high = UINT16_MAX, *bits = 16;
            return true;
        case VT_I4:
        case VT_INT:
            *low = INT32_MIN, *high = INT32_MAX, *bits = 32;
            return true;
        case VT_UI4:
        case VT_UINT:
            *low = 0, *high = UINT32_MAX, *bits = 32;
            return true;
        case VT_I8:
            *low = static_cast<long double>(INT64_MIN), *high = static_cast<long double>(INT64_MAX);
            *bits = 64;
            return true;
        case VT_UI8:
            *low = 0, *high = static_cast<long double>(UINT64_MAX), *bits = 64;
            return true;
        default:
            return false;
    }
}

// Rounds half to even whatever rounding mode the process runs in.
long double RoundHalfEven(long double value) {
    // Ties go to the even neighbour, below zero too: 2.5 gives 2, 3.5 gives 4, and -2.5 has floor
    // -3, fraction 0.5 and fmod(-3, 2) of -1, so it gives -2.
    long double lower = std::floor(value);
    long double fraction = value - lower;
    if (fraction > 0.5L)
        return lower + 1;
    if (fraction < 0.5L)
        return lower;
    return std::fmod(lower, 2.0L) == 0 ? lower : lower + 1;
}

// Accepts only ASCII, reads a comma as the decimal point and allows surrounding spaces or tabs and
// one leading '+', so " +3,5 " is parsed as "3.5". Integer forms are tried before the double so
// that 64-bit values keep every digit.
bool ParseNumber(const std::u16string& text, long double* value) {
    std::string ascii;
    for (char16_t c : text) {
        if (c > 0x7F)
            return false;
        ascii += static_cast<char>(c == u',' ? '.' : c);
    }
    size_t first = ascii.find_first_not_of(" \t");
    size_t last = ascii.find_last_not_of(" \t");
    // Empty or blank text is not a number.
    if (first == std::string::npos)
        return false;
    ascii = ascii.substr(first, last - first + 1);
    // std::from_chars does not accept a leading plus sign.
    if (ascii[0] == '+')
        ascii.erase(0, 1);
    const char* begin = ascii.data();
    const char* end = begin + ascii.size();
    int64_t signedValue = 0;
    auto integer = std::from_chars(begin, end, signedValue);
    if (integer.ec == std::errc() && integer.ptr == end) {
        *value = static_cast<long double>(signedValue);
        return true;
    }
    // Reached by values above INT64_MAX, so 18446744073709551615 still converts exactly.
    uint64_t unsignedValue = 0;
    integer = std::from_chars(begin, end, unsignedValue);
    if (integer.ec == std::errc() && integer.ptr == end) {
        *value = static_cast<long double>(unsignedValue);
        return true;
    }
    double real = 0;
    auto result = std::from_chars(begin, end, real, std::chars_format::general);
    // An overflowing exponent fails with an error code, and "inf" or "nan", which from_chars
    // accepts, are refused by the isfinite test.
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(real))
        return false;
    *value = real;
    return true;
}

// Widens each byte unchanged; Convert passes it only the snprintf output of digits, signs, points
// and exponents.
std::u16string Ascii(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

}  // namespace
}  // namespace QorPlatform::Internal

using namespace QorPlatform::Internal;

Variant::Variant() noexcept {}

// The array is deep-copied and a held dispatch gets a reference of its own, so either copy can be
// cleared without affecting the other.
Variant::Variant(const Variant& other) : m_vt(other.m_vt), m_text(other.m_text) {
    m_int = other.m_int;
    if (other.m_array)
        m_array = std::make_unique<VariantArray>(*other.m_array);
    if (m_vt == VT_DISPATCH && m_dispatch)
        m_dispatch->AddRef();
}

Variant::Variant(Variant&& other) noexcept
    : m_vt(other.m_vt), m_text(std::move(other.m_text)), m_array(std::move(other.m_array)) {
    m_int = other.m_int;
    // The source is left VT_EMPTY with no payload, so its destructor releases nothing that was
    // moved out.
    other.m_vt = VT_EMPTY;
    other.m_int = 0;
    other.m_text.clear();
}

Variant& Variant::operator=(const Variant& other) {
    if (this != &other) {
        // Copying first means that if the array copy throws, this value is left as it was.
        Variant copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Variant& Variant::operator=(Variant&& other) noexcept {
    if (this != &other) {
        // Releases what this value held before taking over the other's payload.
        Clear();
        m_vt = other.m_vt;
        m_int = other.m_int;
        m_text = std::move(other.m_text);
        m_array = std::move(other.m_array);
        other.m_vt = VT_EMPTY;
        other.m_int = 0;
        other.m_text.clear();
    }
    return *this;
}

Variant::~Variant() {
    Clear();
}

Variant::Variant(int16_t value) : m_vt(VT_I2) {
    m_int = value;
}
Variant::Variant(int value) : m_vt(VT_I4) {
    m_int = value;
}
Variant::Variant(long value) : m_vt(VT_I4) {
    // Keeps only the low 32 bits as VT_I4: a long of 4294967301 becomes 5.
    m_int = static_cast<int32_t>(value);
}
Variant::Variant(uint8_t value) : m_vt(VT_UI1) {
    m_int = value;
}
Variant::Variant(float value) : m_vt(VT_R4) {
    m_float = value;
}
Variant::Variant(double value) : m_vt(VT_R8) {
    m_real = value;
}
Variant::Variant(bool value) : m_vt(VT_BOOL) {
    // VARIANT_TRUE is -1, which is how Convert reads true as a number.
    m_int = value ? VARIANT_TRUE : VARIANT_FALSE;
}
// A null pointer gives an empty text; the bytes are taken as code page 1251.
Variant::Variant(const char* text)
    : m_vt(VT_BSTR), m_text(text ? CodePage::Cp1251ToUtf16(text) : std::u16string()) {}
Variant::Variant(const CString& text)
    : m_vt(VT_BSTR), m_text(CodePage::Cp1251ToUtf16(text.str())) {}
Variant::Variant(std::u16string text) : m_vt(VT_BSTR), m_text(std::move(text)) {}
Variant::Variant(const char16_t* text)
    : m_vt(VT_BSTR), m_text(text ? std::u16string(text) : std::u16string()) {}
// With addRef false the variant takes over a reference the caller already holds; either way Clear
// releases exactly one reference.
Variant::Variant(IDispatch* object, bool addRef) : m_vt(VT_DISPATCH) {
    m_dispatch = object;
    if (object && addRef)
        object->AddRef();
}
// The tag combines VT_ARRAY with the element type, which makes Convert refuse to turn the array
// into any other type.
Variant::Variant(VariantArray array)
    : m_vt(static_cast<VARTYPE>(VT_ARRAY | array.GetElementType())),
      m_array(std::make_unique<VariantArray>(std::move(array))) {}

namespace {
Variant Make(VARTYPE vt, int64_t value) {
    // Every caller's argument type fits its target type, so ChangeType here cannot overflow and
    // its result goes unchecked.
    Variant v = Variant::FromI8(value);
    v.ChangeType(vt);
    return v;
}
}  // namespace

Variant Variant::Null() {
    Variant v;
    v.m_vt = VT_NULL;
    return v;
}
Variant Variant::Missing() {
    // IsMissing recognises exactly this error code.
    return FromError(DISP_E_PARAMNOTFOUND);
}
Variant Variant::FromError(SCODE code) {
    Variant v;
    v.m_vt = VT_ERROR;
    v.m_int = code;
    return v;
}
Variant Variant::FromBool(BOOL value) {
    return Variant(value != 0);
}
Variant Variant::FromDate(DATE value) {
    // Built as a VT_R8 and retagged, since a DATE is kept in m_real.
    Variant v(value);
    v.m_vt = VT_DATE;
    return v;
}
Variant Variant::FromCurrency(CY value) {
    Variant v;
    v.m_vt = VT_CY;
    // CY's int64 is the amount times 10000 and is stored as is: 1.25 is kept as 12500.
    v.m_int = value.int64;
    return v;
}
Variant Variant::FromI1(int8_t value) {
    return Make(VT_I1, value);
}
Variant Variant::FromUI2(uint16_t value) {
    return Make(VT_UI2, value);
}
Variant Variant::FromUI4(uint32_t value) {
    return Make(VT_UI4, value);
}
Variant Variant::FromI8(int64_t value) {
    Variant v;
    v.m_vt = VT_I8;
    v.m_int = value;
    return v;
}
Variant Variant::FromUI8(uint64_t value) {
    Variant v;
    v.m_vt = VT_UI8;
    v.m_uint = value;
    return v;
}
Variant Variant::FromInt(INT value) {
    return Make(VT_INT, value);
}
Variant Variant::FromUInt(UINT value) {
    return Make(VT_UINT, value);
}
Variant Variant::ByRef(Variant* target) {
    Variant v;
    v.m_vt = VT_BYREF | VT_VARIANT;
    // The variant does not own target; the pointer is handed back by Convert and GetByRefVariant,
    // so target must outlive every use.
    v.m_refVariant = target;
    return v;
}
Variant Variant::ByRef(VARIANT_BOOL* target) {
    Variant v;
    v.m_vt = VT_BYREF | VT_BOOL;
    v.m_refBool = target;
    return v;
}

bool Variant::IsMissing() const {
    return m_vt == VT_ERROR && m_int == DISP_E_PARAMNOTFOUND;
}

void Variant::CheckType(VARTYPE type) const {
    // Exact match only: a VT_I2 read with GetI4 throws instead of widening; Convert or ChangeType
    // does the widening.
    if (m_vt != type)
        throw _com_error(DISP_E_TYPEMISMATCH);
}

int16_t Variant::GetI2() const {
    CheckType(VT_I2);
    return static_cast<int16_t>(m_int);
}
int32_t Variant::GetI4() const {
    CheckType(VT_I4);
    return static_cast<int32_t>(m_int);
}
float Variant::GetR4() const {
    CheckType(VT_R4);
    return m_float;
}
double Variant::GetR8() const {
    CheckType(VT_R8);
    return m_real;
}
CY Variant::GetCY() const {
    CheckType(VT_CY);
    return CY{m_int};
}
DATE Variant::GetDate() const {
    CheckType(VT_DATE);
    return m_real;
}
VARIANT_BOOL Variant::GetBool() const {
    CheckType(VT_BOOL);
    return static_cast<VARIANT_BOOL>(m_int);
}
SCODE Variant::GetError() const {
    CheckType(VT_ERROR);
    return static_cast<SCODE>(m_int);
}
int8_t Variant::GetI1() const {
    CheckType(VT_I1);
    return static_cast<int8_t>(m_int);
}
uint8_t Variant::GetUI1() const {
    CheckType(VT_UI1);
    return static_cast<uint8_t>(m_int);
}
uint16_t Variant::GetUI2() const {
    CheckType(VT_UI2);
    return static_cast<uint16_t>(m_int);
}
uint32_t Variant::GetUI4() const {
    CheckType(VT_UI4);
    return static_cast<uint32_t>(m_int);
}
int64_t Variant::GetI8() const {
    CheckType(VT_I8);
    return m_int;
}
uint64_t Variant::GetUI8() const {
    CheckType(VT_UI8);
    return m_uint;
}
INT Variant::GetInt() const {
    CheckType(VT_INT);
    return static_cast<INT>(m_int);
}
UINT Variant::GetUInt() const {
    CheckType(VT_UINT);
    return static_cast<UINT>(m_int);
}
IDispatch* Variant::GetDispatch() const {
    CheckType(VT_DISPATCH);
    return m_dispatch;
}
const std::u16string& Variant::GetBstr() const {
    CheckType(VT_BSTR);
    return m_text;
}
CString Variant::GetText() const {
    CheckType(VT_BSTR);
    // Converts to code page 1251 on every call, while GetBstr returns the stored UTF-16 without
    // converting.
    return CString(CodePage::Utf16ToCp1251(m_text));
}
const VariantArray& Variant::GetArray() const {
    // Tests the owned array rather than the tag.
    if (!m_array)
        throw _com_error(DISP_E_TYPEMISMATCH);
    return *m_array;
}
VariantArray& Variant::GetArray() {
    if (!m_array)
        throw _com_error(DISP_E_TYPEMISMATCH);
    return *m_array;
}
Variant* Variant::GetByRefVariant() const {
    CheckType(VT_BYREF | VT_VARIANT);
    return m_refVariant;
}
VARIANT_BOOL* Variant::GetByRefBool() const {
    CheckType(VT_BYREF | VT_BOOL);
    return m_refBool;
}

void Variant::Clear() {
    // The pointer is taken before m_vt is reset, since after that the tag no longer marks the
    // payload as a dispatch.
    IDispatch* object = m_vt == VT_DISPATCH ? m_dispatch : nullptr;
    m_vt = VT_EMPTY;
    m_int = 0;
    m_text.clear();
    m_array.reset();
    // Released last: the object's destruction may reach back into this value's owner.
    if (object)
        object->Release();
}

// Hands the held reference to the caller without Release, so the caller becomes responsible for
// releasing it.
IDispatch* Variant::DetachDispatch() {
    if (m_vt != VT_DISPATCH)
        return nullptr;
    IDispatch* object = m_dispatch;
    m_vt = VT_EMPTY;
    m_int = 0;
    return object;
}

// Writes to only on success; every failure returns before to is touched.
HRESULT Variant::Convert(const Variant& from, VARTYPE type, Variant* to) {
    // A reference converts as the value it points to; a null reference gives E_POINTER.
    if (from.m_vt == (VT_BYREF | VT_VARIANT))
        return from.m_refVariant ? Convert(*from.m_refVariant, type, to) : E_POINTER;
    if (from.m_vt == (VT_BYREF | VT_BOOL)) {
        if (!from.m_refBool)
            return E_POINTER;
        return Convert(Variant(*from.m_refBool != 0), type, to);
    }
    // VT_VARIANT as target asks for the value unchanged, which VT_VARIANT arrays rely on when
    // storing elements.
    if (type == VT_VARIANT || type == from.m_vt) {
        *to = from;
        return S_OK;
    }
    if (type == VT_EMPTY) {
        to->Clear();
        return S_OK;
    }
    if ((type & ~VT_TYPEMASK) != 0)
        return DISP_E_BADVARTYPE;  // arrays and references convert only to their own type
    // An array cannot become a scalar.
    if (from.IsArray())
        return DISP_E_TYPEMISMATCH;
    // Null and dispatch targets are reachable only from VT_EMPTY; an empty source becomes a null
    // dispatch pointer.
    if (type == VT_NULL) {
        if (from.m_vt != VT_EMPTY)
            return DISP_E_TYPEMISMATCH;
        *to = Null();
        return S_OK;
    }
    if (type == VT_DISPATCH) {
        if (from.m_vt != VT_EMPTY)
            return DISP_E_TYPEMISMATCH;
        *to = Variant(static_cast<IDispatch*>(nullptr));
        return S_OK;
    }
    // Past this test the target is a numeric type or VT_BSTR; VT_ERROR targets give
    // DISP_E_TYPEMISMATCH and unknown tags DISP_E_BADVARTYPE.
    if (type == VT_ERROR || (!IsNumeric(type) && type != VT_BSTR))
        return IsNumeric(type) || type == VT_ERROR ? DISP_E_TYPEMISMATCH : DISP_E_BADVARTYPE;

    // Read the source as a number (or take its text when text is asked for).
    long double value = 0;
    // Remembers a true source so that unsigned targets can give all bits set.
    bool boolTrue = false;
    switch (from.m_vt) {
        case VT_EMPTY:
            break;
        case VT_BSTR:
            if (type == VT_BSTR) {
                *to = from;
                return S_OK;
            }
            if (type == VT_DATE)
                return DISP_E_TYPEMISMATCH;  // date texts are not parsed
            // "TRUE" or " false " match after trimming; any other text falls through to number
            // parsing, so "0" gives false and "2" gives true.
            if (type == VT_BOOL) {
                CString text = from.GetText();
                text.Trim();
                if (text.CompareNoCase("true") == 0) {
                    *to = Variant(true);
                    return S_OK;
                }
                if (text.CompareNoCase("false") == 0) {
                    *to = Variant(false);
                    return S_OK;
                }
            }
            if (!ParseNumber(from.m_text, &value))
                return DISP_E_TYPEMISMATCH;
            break;
        case VT_R4:
            value = from.m_float;
            break;
        case VT_R8:
        case VT_DATE:
            value = from.m_real;
            break;
        case VT_CY:
            // The scaled integer is turned back into its amount: 12345 reads as 1.2345.
            value = static_cast<long double>(from.m_int) / 10000;
            break;
        case VT_UI8:
            value = static_cast<long double>(from.m_uint);
            break;
        case VT_BOOL:
            boolTrue = from.m_int != 0;
            // True reads as -1, so it becomes -1 in signed types and -1.0 in floating types.
            value = boolTrue ? -1 : 0;
            break;
        default:
            // The remaining integer tags are read from m_int; VT_NULL, VT_ERROR and VT_DISPATCH
            // sources end here with a mismatch.
            if (!IsNumeric(from.m_vt))
                return DISP_E_TYPEMISMATCH;
            value = static_cast<long double>(from.m_int);
            break;
    }

    Variant result;
    result.m_vt = type;
    long double low, high;
    int bits;
    // Text is made from the source's own payload rather than from value, so integers print
    // exactly: a true bool prints "-1" and an empty source gives "".
    if (type == VT_BSTR) {
        char buffer[64];
        switch (from.m_vt) {
            case VT_EMPTY:
                buffer[0] = 0;
                break;
            case VT_DATE:
                return DISP_E_TYPEMISMATCH;  // no date formatting here
            case VT_R4:
                // %G drops trailing zeros and switches to an exponent for large values: 0.1 as R8
                // prints "0.1", 1e20 prints "1E+20".
                std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(from.m_float));
                break;
            case VT_R8:
                std::snprintf(buffer, sizeof buffer, "%.15G", from.m_real);
                break;
            case VT_CY: {
                // Trailing zeros and then a bare point are cut: 12500 prints "1.2500" and becomes
                // "1.25", while 20000 becomes "2".
                std::snprintf(buffer, sizeof buffer, "%.4f", static_cast<double>(value));
                std::string text = buffer;
                while (text.back() == '0')
                    text.pop_back();
                if (text.back() == '.')
                    text.pop_back();
                std::snprintf(buffer, sizeof buffer, "%s", text.c_str());
                break;
            }
            case VT_UI8:
                std::snprintf(buffer, sizeof buffer, "%llu",
                              static_cast<unsigned long long>(from.m_uint));
                break;
            default:
                std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(from.m_int));
                break;
        }
        result.m_text = Ascii(buffer);
    } else if (type == VT_BOOL) {
        // Any nonzero number gives true, 0.1 and -3 included.
        result.m_int = value != 0 ? VARIANT_TRUE : VARIANT_FALSE;
    } else if (type == VT_R4) {
        // A double of 1e39 overflows here, while very small magnitudes simply round towards zero.
        if (std::fabs(value) > std::numeric_limits<float>::max())
            return DISP_E_OVERFLOW;
        result.m_float = static_cast<float>(value);
    } else if (type == VT_R8 || type == VT_DATE) {
        if (std::fabs(value) > std::numeric_limits<double>::max())
            return DISP_E_OVERFLOW;
        result.m_real = static_cast<double>(value);
    } else if (type == VT_CY) {
        // Rounds half to even at the fourth decimal: 2.5 becomes 25000, and an integer 7 becomes
        // 70000.
        long double scaled = RoundHalfEven(value * 10000);
        if (scaled < static_cast<long double>(INT64_MIN) ||
            scaled > static_cast<long double>(INT64_MAX))
            return DISP_E_OVERFLOW;
        result.m_int = static_cast<int64_t>(scaled);
    } else if (IntegerRange(type, &low, &high, &bits)) {
        // Without this, true would read as -1 and fail the unsigned range check; here VT_UI1 gets
        // 255 and VT_UI2 gets 65535.
        if (boolTrue && IsUnsigned(type)) {
            // True is all bits set, as the system converts it.
            result.m_uint = bits == 64 ? UINT64_MAX : ((uint64_t{1} << bits) - 1);
        } else {
            // Rounding comes before the range check, so 255.4 fits VT_UI1 as 255 while 255.5
            // rounds to 256 and overflows.
            long double rounded = RoundHalfEven(value);
            if (rounded < low || rounded > high)
                return DISP_E_OVERFLOW;
            // m_uint holds values above INT64_MAX that m_int cannot.
            if (type == VT_UI8)
                result.m_uint = static_cast<uint64_t>(rounded);
            else
                result.m_int = static_cast<int64_t>(rounded);
        }
    } else {
        return DISP_E_BADVARTYPE;
    }
    *to = std::move(result);
    return S_OK;
}

HRESULT Variant::ChangeType(VARTYPE type) {
    // On failure the value is left as it was and only the HRESULT tells.
    Variant converted;
    HRESULT hr = Convert(*this, type, &converted);
    if (SUCCEEDED(hr))
        *this = std::move(converted);
    return hr;
}

bool Variant::operator==(const Variant& other) const {
    // Tags must match exactly, so VT_I2 5 and VT_I4 5 differ; floating values compare as floats,
    // so NaN is unequal to itself, and dispatches compare by pointer identity.
    if (m_vt != other.m_vt)
        return false;
    if (IsArray())
        return *m_array == *other.m_array;
    switch (m_vt) {
        case VT_EMPTY:
        case VT_NULL:
            return true;
        case VT_BSTR:
            return m_text == other.m_text;
        case VT_R4:
            return m_float == other.m_float;
        case VT_R8:
        case VT_DATE:
            return m_real == other.m_real;
        case VT_DISPATCH:
            return m_dispatch == other.m_dispatch;
        default:
            return m_int == other.m_int;  // integers, pointers of references
    }
}
