#pragma once

// The data of a computer-delivered exam form of a human test. Its default construction and
// destruction are the participant data library's.
#include <cstdint>
#include <map>
#include <vector>

#include "CString.h"
#include "QorUseLoadExport.h"

class QOR_USELOAD_API CTOvoExtendedData {
public:
    /// One answer of the form as protocol printing reads it: its task number (the code) and
    /// texts; an answer given as a table also carries its rows, by row key, one text a column.
    struct tovo_marks_data_t {
        int32_t code = 0;
        std::vector<CString> values;
        std::map<int32_t, std::vector<CString>> rows;
    };

    CTOvoExtendedData();
    ~CTOvoExtendedData();
    CTOvoExtendedData(const CTOvoExtendedData&) = default;
    CTOvoExtendedData& operator=(const CTOvoExtendedData&) = default;

    CString GetContainerName() const { return m_ContainerName; }
    void SetContainerName(CString& value) { m_ContainerName = value; }
    CString GetFileName() const { return m_FileName; }
    void SetFileName(CString& value) { m_FileName = value; }
    CString GetPlace() const { return m_Place; }
    void SetPlace(CString& value) { m_Place = value; }
    CString GetCheckSum() const { return m_CheckSum; }
    void SetCheckSum(CString& value) { m_CheckSum = value; }
    long GetAnswersCount() const { return m_AnswersCount; }
    void SetAnswersCount(long& value) { m_AnswersCount = value; }
    CString GetComputerHashID() const { return m_ComputerHashID; }
    void SetComputerHashID(CString& value) { m_ComputerHashID = value; }
    CString GetAgreementDate() const { return m_AgreementDate; }
    void SetAgreementDate(CString& value) { m_AgreementDate = value; }
    int GetIsReserveStation() const { return m_IsReserveStation; }
    void SetIsReserveStation(int& value) { m_IsReserveStation = value; }
    long GetFinishType() const { return m_FinishType; }
    void SetFinishType(long& value) { m_FinishType = value; }
    long GetStationType() const { return m_StationType; }
    void SetStationType(long& value) { m_StationType = value; }
    CString GetStationVersion() const { return m_StationVersion; }
    void SetStationVersion(CString& value) { m_StationVersion = value; }
    const int& IsLoaded() const { return m_loaded; }
    void SetIsLoaded(int value) { m_loaded = value; }
    std::vector<tovo_marks_data_t>& GetAnswers() { return m_Answers; }
    const std::vector<tovo_marks_data_t>& GetAnswers() const { return m_Answers; }

private:
    CString m_ContainerName;
    CString m_FileName;
    CString m_Place;
    CString m_CheckSum;
    long m_AnswersCount;
    CString m_ComputerHashID;
    CString m_AgreementDate;
    int m_IsReserveStation;
    long m_FinishType;
    long m_StationType;
    CString m_StationVersion;
    int m_loaded;
    std::vector<tovo_marks_data_t> m_Answers;
};
