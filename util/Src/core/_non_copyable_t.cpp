/*
 * Gives _non_copyable_t an out-of-line defaulted destructor definition.
 */
#include "_non_copyable_t.h"

_non_copyable_t::~_non_copyable_t() = default;
