#pragma once

// The testing programmes a host can work for: a full and a short name for each kind code.
#include <cstring>

namespace ProjectKinds {

inline constexpr char TarvexName[] = "Тарвекс";
inline constexpr char TarvexShortName[] = "ТРВ";
inline constexpr char LumexName[] = "Лумекс";
inline constexpr char LumexShortName[] = "ЛУМ";
inline constexpr char TimaronName[] = "Тимарон";
inline constexpr char TimaronShortName[] = "ТМ";
inline constexpr char VarmName[] = "ВАРМ";
inline constexpr char VarmShortName[] = "ВАРМ";

/// One programme: its kind code and names.
struct Names {
    int code;
    const char* fullName;
    const char* shortName;
};

/// In kind-code order, which is also the order names are matched in.
inline constexpr Names Table[] = {
    {1, TarvexName, TarvexShortName},
    {2, LumexName, LumexShortName},
    {3, TimaronName, TimaronShortName},
    {4, VarmName, VarmShortName},
};

/// The programme whose full name equals the text byte for byte (case and blanks count); null
/// when none does.
inline const Names* ByFullName(const char* fullName) {
    if (!fullName)
        return nullptr;
    for (const Names& kind : Table)
        if (std::strcmp(kind.fullName, fullName) == 0)
            return &kind;
    return nullptr;
}

/// The programme of a kind code; null for codes other than 1 to 4.
inline const Names* ByCode(long code) {
    for (const Names& kind : Table)
        if (kind.code == code)
            return &kind;
    return nullptr;
}

}  // namespace ProjectKinds
