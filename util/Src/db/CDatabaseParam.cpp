/*
 * Builds parameter values: a byte copy for binary data, or a NULL that keeps only its kind.
 */
#include "CDatabaseParam.h"

CDatabaseParam CDatabaseParam::Binary(const void* data, size_t length) {
    CDatabaseParam p;
    p.m_kind = kBinary;
    p.m_null = false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    // A zero length copies nothing, so the data pointer is not read.
    if (length)
        p.m_binary.assign(bytes, bytes + length);
    return p;
}

CDatabaseParam CDatabaseParam::Null(Kind kind) {
    CDatabaseParam p;
    p.m_kind = kind;
    p.m_null = true;
    return p;
}
