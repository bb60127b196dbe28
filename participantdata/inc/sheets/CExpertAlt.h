/*
 * Holds one alternative-check record: the sheet by id and barcode, the protocol code, the expert
 * by id and code, and the third, alt and delete-type values, kept in a CExpertAltArray. Every
 * field has a setter, but only the barcode, protocol code, expert code and delete type can be read
 * back.
 */
#pragma once

// An alternative (third) check assignment of a sheet to an expert.
#include "CGuid.h"
#include "CString.h"
#include "QorUseLoadExport.h"
#include "_smart_array_t.h"

class QOR_USELOAD_API CExpertAlt {
public:
    // There is no ClearData: the longs start at 0 and both ids are built from an empty CString.
    CExpertAlt() : m_SheetId(CString()), m_ExpertId(CString()) {}

    void SetRegionCode(long value) { m_RegionCode = value; }
    void SetSheetId(CGuid value) { m_SheetId = value; }
    void SetBarcode(CString value) { m_Barcode = value; }
    void SetProtocolCode(CString value) { m_ProtocolCode = value; }
    void SetExpertId(CGuid value) { m_ExpertId = value; }
    void SetExpertCode(long value) { m_ExpertCode = value; }
    void SetIsThird(long value) { m_IsThird = value; }
    void SetAlt(long value) { m_Alt = value; }
    void SetDeleteType(long value) { m_DeleteType = value; }
    void SetReserve01(CString value) { m_Reserve01 = value; }
    void SetReserve02(CString value) { m_Reserve02 = value; }
    CString GetBarcode() const { return m_Barcode; }
    CString GetProtocolCode() const { return m_ProtocolCode; }
    long GetExpertCode() const { return m_ExpertCode; }
    long GetDeleteType() const { return m_DeleteType; }

private:
    long m_RegionCode = 0;
    CGuid m_SheetId;
    CString m_Barcode;
    CString m_ProtocolCode;
    CGuid m_ExpertId;
    long m_ExpertCode = 0;
    long m_IsThird = 0;
    long m_Alt = 0;
    long m_DeleteType = 0;
    CString m_Reserve01;
    CString m_Reserve02;
};

using CExpertAltArray = _smart_array_t<CExpertAlt>;
