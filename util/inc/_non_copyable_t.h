#pragma once

#include "QorUtilExport.h"

/// Empty base that forbids the compiler-made copy; a derived class that must copy defines its own
/// copy operations and builds this base with the default constructor.
class QOR_UTIL_API _non_copyable_t {
public:
    _non_copyable_t() = default;
    virtual ~_non_copyable_t();

private:
    _non_copyable_t(const _non_copyable_t&);
    _non_copyable_t& operator=(const _non_copyable_t&);
};
