#pragma once

// The automation value: one of the VARIANT kinds the system's automation calls pass. Text is held
// as UTF-16, as the automation string is; it is converted from and to code page 1251 at this edge
// (the CString constructor and GetText). A by-reference value points at the caller's storage,
// which the called object fills.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "CString.h"
#include "ComError.h"
#include "QorPlatformExport.h"
#include "WinTypes.h"

class IDispatch;
class VariantArray;

typedef uint16_t VARTYPE;
/// Days since 1899-12-30, the fraction being the time of day.
typedef double DATE;
/// The automation boolean: true is -1.
typedef int16_t VARIANT_BOOL;

enum : VARIANT_BOOL { VARIANT_TRUE = -1, VARIANT_FALSE = 0 };

/// Currency: a fixed-point number scaled by 10000.
struct CY {
    int64_t int64 = 0;
    bool operator==(const CY&) const = default;
};

enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
    VT_TYPEMASK = 0x0FFF,
};

class QOR_PLATFORM_API Variant {
public:
    Variant() noexcept;
    Variant(const Variant& other);
    Variant(Variant&& other) noexcept;
    Variant& operator=(const Variant& other);
    Variant& operator=(Variant&& other) noexcept;
    ~Variant();

    Variant(int16_t value);     // VT_I2
    Variant(int value);         // VT_I4
    Variant(long value);        // VT_I4: a Win32 long, 32 bits
    Variant(uint8_t value);     // VT_UI1
    Variant(float value);       // VT_R4
    Variant(double value);      // VT_R8
    Variant(bool value);        // VT_BOOL
    Variant(const char* text);  // VT_BSTR from 1251; null gives the empty text
    Variant(const CString& text);
    Variant(std::u16string text);
    /// VT_BSTR; without it a u"..." literal would quietly become a VT_BOOL.
    Variant(const char16_t* text);
    /// VT_DISPATCH; adds a reference unless `addRef` is false (the value then adopts the
    /// caller's reference). A null object is a VT_DISPATCH holding null.
    Variant(IDispatch* object, bool addRef = true);
    /// VT_ARRAY | the array's element type.
    Variant(VariantArray array);

    static Variant Null();
    /// VT_ERROR with DISP_E_PARAMNOTFOUND: an optional argument left out.
    static Variant Missing();
    static Variant FromError(SCODE code);
    /// VT_BOOL. BOOL is an int, so Variant(TRUE) would be VT_I4.
    static Variant FromBool(BOOL value);
    static Variant FromDate(DATE value);
    static Variant FromCurrency(CY value);
    static Variant FromI1(int8_t value);
    static Variant FromUI2(uint16_t value);
    static Variant FromUI4(uint32_t value);
    static Variant FromI8(int64_t value);
    static Variant FromUI8(uint64_t value);
    static Variant FromInt(INT value);
    static Variant FromUInt(UINT value);
    /// VT_BYREF | VT_VARIANT: the callee reads and writes `*target`.
    static Variant ByRef(Variant* target);
    /// VT_BYREF | VT_BOOL.
    static Variant ByRef(VARIANT_BOOL* target);

    VARTYPE Type() const { return m_vt; }
    bool IsEmpty() const { return m_vt == VT_EMPTY; }
    bool IsNull() const { return m_vt == VT_NULL; }
    bool IsMissing() const;
    bool IsArray() const { return (m_vt & VT_ARRAY) != 0; }
    bool IsByRef() const { return (m_vt & VT_BYREF) != 0; }

    // Typed access; each throws _com_error(DISP_E_TYPEMISMATCH) when the value is of another
    // type. Use ChangeType or Convert to read a value of any type as a given one.
    int16_t GetI2() const;
    int32_t GetI4() const;
    float GetR4() const;
    double GetR8() const;
    CY GetCY() const;
    DATE GetDate() const;
    VARIANT_BOOL GetBool() const;
    SCODE GetError() const;
    int8_t GetI1() const;
    uint8_t GetUI1() const;
    uint16_t GetUI2() const;
    uint32_t GetUI4() const;
    int64_t GetI8() const;
    uint64_t GetUI8() const;
    INT GetInt() const;
    UINT GetUInt() const;
    /// The object, borrowed: no reference is added.
    IDispatch* GetDispatch() const;
    const std::u16string& GetBstr() const;
    /// The text in code page 1251; characters the code page lacks become '?'.
    CString GetText() const;
    const VariantArray& GetArray() const;
    VariantArray& GetArray();
    Variant* GetByRefVariant() const;
    VARIANT_BOOL* GetByRefBool() const;

    /// Empties the value, releasing an object it holds.
    void Clear();
    /// Hands the object's reference to the caller and empties the value; null for a value that
    /// holds no object.
    IDispatch* DetachDispatch();

    /// Converts `from` to `type` (the rules of VariantChangeType for the kinds above: numbers
    /// round half to even and overflow gives DISP_E_OVERFLOW; text parses as a number; true is
    /// -1; empty gives zero, "" or a null object; null converts only to null; dates do not
    /// convert to or from text; objects convert only to objects). A by-reference
    /// value converts what it points at. S_OK, or the failure code with `*to` untouched.
    static HRESULT Convert(const Variant& from, VARTYPE type, Variant* to);
    /// Converts the value in place; on failure it stays as it was.
    HRESULT ChangeType(VARTYPE type);

    /// Same type and same value (objects and references by address, arrays element by element).
    bool operator==(const Variant& other) const;
    bool operator!=(const Variant& other) const { return !(*this == other); }

private:
    void CheckType(VARTYPE type) const;

    VARTYPE m_vt = VT_EMPTY;
    union {
        int64_t m_int = 0;
        uint64_t m_uint;
        float m_float;
        double m_real;
        IDispatch* m_dispatch;
        Variant* m_refVariant;
        VARIANT_BOOL* m_refBool;
    };
    std::u16string m_text;
    std::unique_ptr<VariantArray> m_array;
};

// The names the framework and the compiler's COM support gave the same value type.
typedef Variant VARIANT;
typedef Variant _variant_t;
typedef Variant COleVariant;
