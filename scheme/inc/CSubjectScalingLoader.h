#pragma once

// Reads the scaling rules of one region (dats_Borders, dats_Groups, dats_GroupTasks) into the
// scheme's map of subject scalers, and writes that map back.
#include <functional>
#include <map>

#include "CString.h"
#include "QorDatExport.h"
#include "subject_scaler_t.h"

class CDatabase;

namespace SCHEME {

class CScheme;

class QOR_DAT_API CSubjectScalingLoader {
public:
    using scaler_type = subject_scaler_t<std::less_equal<long>>;
    using ScalesMap = std::map<long, scaler_type>;

    explicit CSubjectScalingLoader(long regionCode) : m_regionCode(regionCode) {}
    CSubjectScalingLoader(long regionCode, const ScalesMap& scales)
        : m_regionCode(regionCode), m_scales(scales) {}

    /// Adds the region's stored rules to the loader's map and hands a copy to the scheme. 1 when
    /// everything was read without an error; the error text ends with the count of errors.
    int LoadSubjectScalingLoader(CDatabase& database, CScheme& scheme, CString* error);
    /// Makes the region's stored rules those of the scheme, all or nothing. 0 when the scheme
    /// has no rules (nothing is sent), a group cannot be found again or a statement fails.
    int SaveSubjectScalingLoader(CDatabase& database, CScheme& scheme, CString* error);
    /// Reads the stored ID of the group into it.
    int FindGroup(CDatabase& database, long& subjectCode, long& scaleMarkMinimum,
                  scaler_type::scaling_group& group, CString* error);

    long GetRegionCode() const { return m_regionCode; }
    const ScalesMap& GetScales() const { return m_scales; }

private:
    /// The rows of the group query; counts the errors and keeps the first messages.
    void ReadGroupRows(CDatabase& database, int& errors, CString& messages, CString* error);
    /// The statements of the save; 0 when a group is not found again.
    int SaveAll(CDatabase& database, CString* error);

    long m_regionCode = 0;
    ScalesMap m_scales;
};

}  // namespace SCHEME
