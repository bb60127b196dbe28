/*
 * Counts references; Release deletes the object once the count falls to zero.
 */
#include "DispatchObject.h"

DispatchObject::~DispatchObject() = default;

ULONG DispatchObject::AddRef() {
    return ++m_refs;
}

ULONG DispatchObject::Release() {
    ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}
