/*
 * Call runs each member in a fixed order. It adds every argument to a local Arguments, invokes the
 * driver with the VARTYPE its Result specialization names, copies in-out flags back, and then
 * converts the returned Variant. By-reference arguments point into storage that this Arguments
 * owns, so they are valid only until Call returns. The DEFINE macros at the end are the row macros
 * that each wrapper source expands its member list with.
 */
#pragma once

// One wrapper member = one dispatch call: arguments become automation values of the interface's
// types, the result comes back converted. Generated definitions expand to calls of Call below.
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "VantisMembers.h"

namespace Vantis60::Internal {

// Gathers one call's values in argument order and owns the temporaries that by-reference arguments
// point into.
class Arguments {
public:
    void Add(long value) { m_values.emplace_back(value); }
    void Add(BOOL value) { m_values.push_back(Variant::FromBool(value)); }
    void Add(LPCTSTR text) { m_values.emplace_back(text); }
    void Add(LPDISPATCH object) {
        m_values.emplace_back(object);
    }  // lent: the value adds a reference
    void Add(const VARIANT& value) { m_values.push_back(value); }
    // Each null target takes the next scratch slot, so GetRects(&left, nullptr, nullptr, &height)
    // uses slots 0 and 1. Whatever the application writes there is dropped when the call ends.
    void Add(VARIANT* target) {
        // The application writes into the caller's value; a null target gets a scratch one.
        m_values.push_back(Variant::ByRef(target ? target : &m_scratch[m_used++]));
    }
    // A null flag is sent as VARIANT_FALSE and skipped by WriteBack. Any nonzero BOOL, such as 5,
    // goes in as VARIANT_TRUE.
    void Add(BOOL* flag) {
        // The automation flag is 16 bits; it goes in and comes back through a temporary.
        Flag& temporary = m_flags[m_flagCount++];
        temporary.target = flag;
        temporary.value = flag && *flag ? VARIANT_TRUE : VARIANT_FALSE;
        m_values.push_back(Variant::ByRef(&temporary.value));
    }

    const std::vector<Variant>& Values() const { return m_values; }

    // Runs after the invoke. Each temporary left nonzero becomes TRUE in the caller's BOOL, so the
    // caller only ever sees TRUE or FALSE.
    void WriteBack() {
        for (size_t i = 0; i < m_flagCount; ++i)
            if (m_flags[i].target)
                *m_flags[i].target = m_flags[i].value != VARIANT_FALSE ? TRUE : FALSE;
    }

private:
    struct Flag {
        BOOL* target = nullptr;
        VARIANT_BOOL value = VARIANT_FALSE;
    };
    // No member takes more than six arguments.
    std::vector<Variant> m_values;
    // These are fixed arrays rather than vectors, so the addresses handed to ByRef never move
    // while later arguments are added.
    std::array<Variant, 6> m_scratch;
    size_t m_used = 0;
    std::array<Flag, 6> m_flags;
    size_t m_flagCount = 0;
};

// Only the specializations exist, so Call with any other result type does not compile. Each one
// pairs the VARTYPE requested from InvokeHelper with the conversion of the value that comes back.
template <class R>
struct Result;
template <>
struct Result<void> {
    static constexpr VARTYPE type = VT_EMPTY;
    static void From(Variant&&) {}
};
template <>
struct Result<long> {
    static constexpr VARTYPE type = VT_I4;
    static long From(Variant&& v) { return v.GetI4(); }
};
template <>
struct Result<BOOL> {
    static constexpr VARTYPE type = VT_BOOL;
    static BOOL From(Variant&& v) { return v.GetBool() != VARIANT_FALSE ? TRUE : FALSE; }
};
template <>
struct Result<CString> {
    static constexpr VARTYPE type = VT_BSTR;
    static CString From(Variant&& v) { return v.GetText(); }
};
template <>
struct Result<LPDISPATCH> {
    static constexpr VARTYPE type = VT_DISPATCH;
    // The caller owns the reference the application handed out.
    static LPDISPATCH From(Variant&& v) { return v.DetachDispatch(); }
};
template <>
struct Result<VARIANT> {
    static constexpr VARTYPE type = VT_VARIANT;
    static VARIANT From(Variant&& v) { return std::move(v); }
};
template <>
struct Result<DATE> {
    static constexpr VARTYPE type = VT_DATE;
    static DATE From(Variant&& v) { return v.GetDate(); }
};

// The comma fold adds arguments left to right, matching the row's tuple order. WriteBack must run
// while arguments is still alive, before Call returns.
template <class R, class... A>
R Call(const COleDispatchDriver& driver, const char* name, DISPID id, WORD kind, A&&... args) {
    Arguments arguments;
    (arguments.Add(std::forward<A>(args)), ...);
    Variant result = driver.InvokeHelper(name, id, kind, Result<R>::type, arguments.Values());
    arguments.WriteBack();
    return Result<R>::From(std::move(result));
}

}  // namespace Vantis60::Internal

// P(C, Left, 111, long) gives GetLeft and SetLeft, which both invoke "Left" with id 111; the put
// passes propVal as its one argument.
#define VANTIS_DEFINE_P(C, prop, id, type)                                               \
    VANTIS_RET_##type C::Get##prop() {                                                   \
        return Vantis60::Internal::Call<VANTIS_RET_##type>(*this, #prop, id,             \
                                                           DISPATCH_PROPERTYGET);        \
    }                                                                                    \
    void C::Set##prop(VANTIS_ARG_##type propVal) {                                       \
        Vantis60::Internal::Call<void>(*this, #prop, id, DISPATCH_PROPERTYPUT, propVal); \
    }
#define VANTIS_DEFINE_G(C, prop, id, type)                                        \
    VANTIS_RET_##type C::Get##prop() {                                            \
        return Vantis60::Internal::Call<VANTIS_RET_##type>(*this, #prop, id,      \
                                                           DISPATCH_PROPERTYGET); \
    }
// VANTIS_NAMES args places the forwarded names after the kind. A (long, BOOL) row ends the call
// with DISPATCH_METHOD, a1, a2, and a () row ends it with DISPATCH_METHOD alone.
#define VANTIS_DEFINE_M(C, name, id, ret, args)                                               \
    VANTIS_RET_##ret C::name(VANTIS_PARAMS args) {                                            \
        return Vantis60::Internal::Call<VANTIS_RET_##ret>(*this, #name, id,                   \
                                                          DISPATCH_METHOD VANTIS_NAMES args); \
    }
// Takes the dispatch name and kind from the row instead of stringizing the wrapper name, so
// GetMessageA invokes "Message" as a property get.
#define VANTIS_DEFINE_X(C, wrapper, kind, id, dispName, ret, args)                 \
    VANTIS_RET_##ret C::wrapper(VANTIS_PARAMS args) {                              \
        return Vantis60::Internal::Call<VANTIS_RET_##ret>(*this, dispName, id,     \
                                                          kind VANTIS_NAMES args); \
    }
// The list receives the four defining macros and expands one of them per row, producing every body
// of class C.
#define VANTIS_DEFINE_MEMBERS(C, LIST) \
    LIST(C, VANTIS_DEFINE_P, VANTIS_DEFINE_G, VANTIS_DEFINE_M, VANTIS_DEFINE_X)
