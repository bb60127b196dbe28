/*
 * Defines the defaulted IDispatch destructor out of line.
 */
#include "Dispatch.h"

IDispatch::~IDispatch() = default;
