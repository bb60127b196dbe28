/*
 * Holds only the text naming a package to delete; it is fixed at construction, has no setter and
 * cannot be copied.
 */
#pragma once

// The package to delete.
#include "CString.h"
#include "QorUseLoadExport.h"
#include "_non_copyable_t.h"
#include "_smart_ptr_t.h"

class QOR_USELOAD_API CPackageDeleter : public _non_copyable_t {
public:
    explicit CPackageDeleter(const CString& package) : m_Package(package) {}
    ~CPackageDeleter() override {}

    CString GetPackage() const { return m_Package; }

private:
    CString m_Package;
};
