/*
 * Holds one complect row: its ids and foreign keys, barcodes, the region, department, test type,
 * subject and zone codes, and smart pointers to its sheets. These are one short-answer sheet, two
 * detailed-answer sheets (C and D) and two registration sheets (R and RO). CComplectArray, the
 * only friend, fills the values through _LoadComplect and then resolves the codes to register and
 * scheme objects through _InitComplect. Most fields have no public setter, so outside code can
 * change only the few values and sheets that do.
 */
#pragma once

// The complect of sheets of one human test: the barcodes and stored sheets of its registration,
// short-answer and detailed-answer sheets (shared), with non-owning pointers into the register
// and the scheme. Its clearing and loading are the participant data library's.
#include <map>

#include "CGuid.h"
#include "CSheet_AB.h"
#include "CSheet_E.h"
#include "CSheet_R.h"
#include "CString.h"
#include "QorUseLoadExport.h"
#include "_non_copyable_t.h"
#include "_smart_ptr_t.h"

class QOR_USELOAD_API CComplect : public _non_copyable_t {
public:
    // The CGuid members are built from an empty CString and the body then calls ClearData, so a
    // new complect is in the same state as a cleared one.
    CComplect()
        : m_ComplectID(CString()),
          m_SheetFK_AB(CString()),
          m_SheetFK_C(CString()),
          m_SheetFK_R(CString()),
          m_SheetFK_D(CString()),
          m_ExchangedID(CString()) {
        ClearData();
    }
    ~CComplect() override {}

    // GetREGIONCODE and GetRegionCode read two separate fields, m_REGIONCODE and m_RegionCode, and
    // only the first can be set from outside.
    long GetREGIONCODE() const { return m_REGIONCODE; }
    void SetREGIONCODE(const long& value) { m_REGIONCODE = value; }
    CGuid GetComplectID() const { return m_ComplectID; }
    CString GetBarcode_AB() const { return m_Barcode_AB; }
    CString GetBarcode_C() const { return m_Barcode_C; }
    CString GetBarcode_R() const { return m_Barcode_R; }
    void SetBarcode_R(const CString& value) { m_Barcode_R = value; }
    CString GetBarcode_D() const { return m_Barcode_D; }
    CGuid GetSheetFK_AB() const { return m_SheetFK_AB; }
    CGuid GetSheetFK_C() const { return m_SheetFK_C; }
    CGuid GetSheetFK_R() const { return m_SheetFK_R; }
    void SetSheetFK_R(const CGuid& value) { m_SheetFK_R = value; }
    CGuid GetSheetFK_D() const { return m_SheetFK_D; }
    long GetRegionCode() const { return m_RegionCode; }
    CString GetDepartmentCode() const { return m_DepartmentCode; }
    long GetTestTypeCode() const { return m_TestTypeCode; }
    long GetSubjectCode() const { return m_SubjectCode; }
    CString GetExamDate() const { return m_ExamDate; }
    long GetZoneCode() const { return m_ZoneCode; }
    CString GetStuffCode() const { return m_StuffCode; }
    void SetStuffCode(const CString& value) { m_StuffCode = value; }
    long GetVariantCode() const { return m_VariantCode; }
    int GetIsTom() const { return m_IsTom; }
    long GetComplectType() const { return m_ComplectType; }
    CGuid GetExchangedID() const { return m_ExchangedID; }
    // The sheet getters and setters pass the smart pointer itself, so a sheet handed out or set is
    // shared with the complect. Sheet C has no setter.
    _smart_ptr_t<CSheet_AB> GetSheet_AB() const { return m_Sheet_AB; }
    void SetSheet_AB(const _smart_ptr_t<CSheet_AB>& value) { m_Sheet_AB = value; }
    _smart_ptr_t<CSheet_E> GetSheet_C() const { return m_Sheet_C; }
    _smart_ptr_t<CSheet_R> GetSheet_R() const { return m_Sheet_R; }
    void SetSheet_R(const _smart_ptr_t<CSheet_R>& value) { m_Sheet_R = value; }
    _smart_ptr_t<CSheet_E> GetSheet_D() const { return m_Sheet_D; }
    void SetSheet_D(const _smart_ptr_t<CSheet_E>& value) { m_Sheet_D = value; }
    _smart_ptr_t<CSheet_R> GetSheet_RO() const { return m_Sheet_RO; }
    void SetSheet_RO(const _smart_ptr_t<CSheet_R>& value) { m_Sheet_RO = value; }
    // GetREGION points into the register's region array and GetRegion into the scheme. They, like
    // the department, test type and subject, are set by _InitComplect and point into the objects
    // it was given, so they must not be used after those are gone.
    const RBD::CRegion* GetREGION() const { return m_REGION; }
    const SCHEME::CRegion* GetRegion() const { return m_Region; }
    const SCHEME::CDepartment* GetDepartment() const { return m_Department; }
    const SCHEME::CTestType* GetTestType() const { return m_TestType; }
    const SCHEME::CSubject* GetSubject() const { return m_Subject; }

    /// Every stored value back to its empty state, the pointers to null; the sheets stay.
    /// (QorUseLoad)
    void ClearData();

private:
    friend class CComplectArray;
    // _LoadComplect is for CComplectArray only and takes the column index by reference, as the
    // sheet loaders do. _InitComplect also needs the scheme and the region array whose objects the
    // pointers will keep.
    int _LoadComplect(long& column, CRecordset& rs, int& flag, CString* error, bool check);
    int _InitComplect(const SCHEME::CScheme& scheme, const RBD::CRegionArray& regions,
                      CString* error);

    long m_REGIONCODE = 0;
    CGuid m_ComplectID;
    CString m_Barcode_AB;
    CString m_Barcode_C;
    CString m_Barcode_R;
    CString m_Barcode_D;
    CGuid m_SheetFK_AB;
    CGuid m_SheetFK_C;
    CGuid m_SheetFK_R;
    CGuid m_SheetFK_D;
    long m_RegionCode = 0;
    CString m_DepartmentCode;
    long m_TestTypeCode = 0;
    long m_SubjectCode = 0;
    CString m_ExamDate;
    long m_ZoneCode = 0;
    CString m_StuffCode;
    long m_VariantCode = 0;
    int m_IsTom = 0;
    long m_ComplectType = 0;
    CGuid m_ExchangedID;
    _smart_ptr_t<CSheet_AB> m_Sheet_AB;
    _smart_ptr_t<CSheet_E> m_Sheet_C;
    _smart_ptr_t<CSheet_R> m_Sheet_R;
    _smart_ptr_t<CSheet_E> m_Sheet_D;
    _smart_ptr_t<CSheet_R> m_Sheet_RO;
    const RBD::CRegion* m_REGION = nullptr;
    const SCHEME::CRegion* m_Region = nullptr;
    const SCHEME::CDepartment* m_Department = nullptr;
    const SCHEME::CTestType* m_TestType = nullptr;
    const SCHEME::CSubject* m_Subject = nullptr;
    /// The complect's further columns by name, for the loaders that know them.
    std::map<CString, CString> m_Columns;
};
