#pragma once

#include "CErrorField.h"
#include "QorDatExport.h"
#include "TBaseArray.h"

/// The located error lines of one form, in line order; owns them. Copies are deep.
class QOR_DAT_API CErrorFieldArray : public TBaseArray<CErrorField> {
public:
    CErrorFieldArray() = default;
    CErrorFieldArray(const CErrorFieldArray& other) = default;
    CErrorFieldArray& operator=(const CErrorFieldArray& other) = default;
    virtual ~CErrorFieldArray() = default;
};
