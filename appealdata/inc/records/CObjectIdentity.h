#pragma once

// The object type of an appeal, correction or cancellation record, and its texts.
#include "CEnum.h"
#include "CString.h"
#include "QorACExport.h"
#include "_non_copyable_t.h"

namespace ObjectType {

enum Codes {
    Appeal = 1,
    Recheck = 2,
    Cancellation = 3,
    Correction = 4,
    PersonCorrection = 5,
    Unstick = 6,
};

}  // namespace ObjectType

/// The object type texts, one table for the process.
QOR_AC_API const CEnum& ObjectTypeTexts();

class QOR_AC_API CObjectIdentity : public _non_copyable_t {
public:
    CObjectIdentity(long code = -1) : m_Code(code) {}
    CObjectIdentity(const CObjectIdentity& other) : _non_copyable_t(), m_Code(other.m_Code) {}
    ~CObjectIdentity() override {}

    CObjectIdentity& operator=(long code) {
        m_Code = code;
        return *this;
    }
    CObjectIdentity& operator=(const CObjectIdentity& other) {
        m_Code = other.m_Code;
        return *this;
    }

    long GetCode() const { return m_Code; }

    /// The object type's text; empty for -1 or an unknown code. (QorAC)
    CString AsText() const;

private:
    long m_Code;
};
