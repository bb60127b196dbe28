#include "CSchemeDF.h"

#include "CCommentCreater.h"
#include "CDepartmentArray.h"
#include "CRegionArray.h"
#include "CScheme.h"
#include "CTestTypeArray.h"
#include "SchemeGlobal.h"

CSchemeDF::CSchemeDF() {
    Reset();
}

CSchemeDF::~CSchemeDF() = default;

void CSchemeDF::Reset() {
    m_scheme = _smart_ptr_t<SCHEME::CScheme>(new SCHEME::CScheme);
    m_useMode = 0;
    m_innerUse = 0;
    m_departmentCode.Empty();
    m_departmentName.Empty();
    m_regions = nullptr;
    m_departments = nullptr;
    m_testTypes = nullptr;
}

BOOL CSchemeDF::LoadData(CString* err) {
    CCommentCreater comment(err, "CSchemeDF::LoadData");
    Reset();
    if (!SCHEME::GLOBAL::GetUseMode(m_useMode, err) ||
        !SCHEME::GLOBAL::GetDepartmentCode(m_departmentCode, err) ||
        !SCHEME::GLOBAL::GetDepartmentName(m_departmentName, err)) {
        comment.AddError("Ошибка получения данных из реестра.");
        return FALSE;
    }
    m_innerUse = SCHEME::GLOBAL::IsInnerUseMode(m_useMode);
    if (m_innerUse)
        return LoadInnerUse(err);
    if (!m_scheme->LoadFile(CString(), 0, err)) {
        comment.AddError("Ошибка загрузки данных.");
        return FALSE;
    }
    return TRUE;
}

BOOL CSchemeDF::InitPointers(CString* err) {
    CCommentCreater comment(err, "CSchemeDF::InitPointers");
    m_regions = m_scheme->GetRegions().get();
    m_departments = m_scheme->GetDepartments().get();
    m_testTypes = m_scheme->GetTestTypes().get();
    if (!m_scheme->InitPointers(err)) {
        comment.AddError("Ошибка инициализации схемы данных.");
        return FALSE;
    }
    return TRUE;
}

BOOL CSchemeDF::LoadInnerUse(CString* err) {
    CCommentCreater comment(err, "CSchemeDF::LoadInnerUse");
    comment.AddError("Ошибка загрузки данных.");
    return FALSE;
}
