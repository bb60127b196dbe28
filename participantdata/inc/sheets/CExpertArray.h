#pragma once

// The experts of a recognition project. Copies share the experts and keep the project's name.
#include "CExpert.h"
#include "CString.h"
#include "QorUseLoadExport.h"
#include "_smart_array_t.h"

class QOR_USELOAD_API CExpertArray : public _smart_array_t<CExpert> {
public:
    CString GetProjectName() const { return m_ProjectName; }
    void SetProjectName(const CString& value) { m_ProjectName = value; }

private:
    CString m_ProjectName;
};
