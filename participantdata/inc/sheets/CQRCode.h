/*
 * Holds the fields of a sheet's QR code. Only the time, workstation, test type, file name and
 * project name can be read, and only the file and project names can be set.
 */
#pragma once

// The content of a sheet's QR code, as a plain record.
#include <cstdint>

#include "CString.h"
#include "CTime.h"
#include "QorUseLoadExport.h"

class QOR_USELOAD_API CQRCode {
public:
    CQRCode() = default;
    CQRCode(const CQRCode&) = default;
    CQRCode& operator=(const CQRCode&) = default;
    // The defaulted comparison checks every field, so two codes that differ only in a reserve are
    // unequal.
    bool operator==(const CQRCode&) const = default;

    const CTime& GetTime() const { return m_Time; }
    const CString& GetWorkStationID() const { return m_WorkStationID; }
    const long& GetTestTypeCode() const { return m_TestTypeCode; }
    CString GetFileName() const { return m_FileName; }
    // These setters take a non-const reference, so they cannot be given a temporary or a const
    // string.
    void SetFileName(CString& value) { m_FileName = value; }
    CString GetProjectName() const { return m_ProjectName; }
    void SetProjectName(CString& value) { m_ProjectName = value; }

private:
    int32_t m_Version = 0;
    int32_t m_Kind = 0;
    int32_t m_Flags = 0;
    CString m_Barcode;
    CString m_SheetCode;
    CString m_FileName;
    CString m_ProjectName;
    CString m_BatchName;
    CString m_ImageName;
    CString m_WorkStationID;
    long m_TestTypeCode = 0;
    long m_SubjectCode = 0;
    CString m_ExamDate;
    CString m_DepartmentCode;
    CString m_AuditoriumCode;
    CTime m_Time{0};
    CString m_Reserve01;
    CString m_Reserve02;
    CString m_Reserve03;
    CString m_Reserve04;
    CString m_Reserve05;
};
