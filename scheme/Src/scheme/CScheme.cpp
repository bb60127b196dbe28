/*
 * Holds a scheme's header, nine element arrays, cache and scales, and resets them all to the empty
 * state that the loaders fill. It also converts the version and creation date to and from
 * FILEVERSION. Load progress is stored and passed to the registered callback together with the
 * user value.
 */
#include "CScheme.h"

#include <cmath>

#include "CCommentCreater.h"
#include "COleDateTime.h"
#include "CVersion.h"
#include "Logging.h"
#include "QorDatConstants.h"
#include "model/ModelTrace.h"

namespace SCHEME {

namespace {

constexpr char kVersionDateFormat[] = "%d.%m.%Y %H:%M:%S";

/// Empties the array the scheme holds, or gives it one when it has none.
template <class Array>
void ClearArray(_smart_ptr_t<Array>& array) {
    // An existing array is emptied in place rather than replaced, so anyone holding the array
    // pointer keeps seeing the scheme's array.
    if (array)
        array->Clear();
    else
        array.reset(new Array);
}

}  // namespace

CScheme::CScheme() {
    ClearData();
}

CScheme::~CScheme() = default;

void CScheme::ClearData() {
    m_IsValid = 0;
    // The header, unlike the arrays, is always replaced with a new one.
    m_Header.reset(new CSchemeHeader);
    QorUtilLibrary::Logging::LogMemoryInfo(QorDat::ModuleName, __LINE__, "До инициализации");
    ClearArray(m_CheckTypes);
    ClearArray(m_TestTypes);
    ClearArray(m_Exams);
    ClearArray(m_Fields);
    ClearArray(m_Rules);
    ClearArray(m_Sheets);
    ClearArray(m_Regions);
    ClearArray(m_Curators);
    ClearArray(m_Departments);
    if (m_Cache)
        m_Cache->Clear();
    else
        m_Cache.reset(new CSchemeCache);
    m_Scales.clear();
    QorUtilLibrary::Logging::LogMemoryInfo(QorDat::ModuleName, __LINE__, "После инициализации");
    QOR_DAT_TRACE(Tracing, "Шкалы очищены ([0x%08X])...\r\n",
                  unsigned(reinterpret_cast<uintptr_t>(&m_Scales)));
    // m_IsEmpty stays 1 until a LoadFile succeeds.
    m_IsEmpty = 1;
}

void CScheme::ApplyConfig(configuration_t& config) {
    m_Config = config;
}

void CScheme::SetVersion(const double& version) {
    // Thousandths are rounded: 14.2 has no exact binary form and must not come out as 14.199.
    const long long thousandths = std::llround(version * 1000.0);
    const int major = int(thousandths / 1000);
    const int minor = int(thousandths % 1000);
    m_Header->SetSchemeVersion(CVersion(major, minor, 0, 0));
}

void CScheme::SetScales(const ScalesMap& scales) {
    // Skips the copy when asked to assign the scheme's own map to itself.
    if (&scales != &m_Scales)
        m_Scales = scales;
}

void CScheme::SortData() {
    // Every array must exist; ClearData guarantees that from construction on.
    m_CheckTypes->DoSort();
    m_TestTypes->DoSort();
    m_Exams->DoSort();
    m_Fields->DoSort();
    m_Rules->DoSort();
    m_Sheets->DoSort();
    m_Regions->DoSort();
    m_Curators->DoSort();
    m_Departments->DoSort();
}

int CScheme::Check(CString* error) {
    CCommentCreater comment(error, "CScheme::Check");
    comment.CreateComment("Метод не реализован!", 0);
    return 0;
}

void CScheme::OnLoading(long percent, CString text, int finished) {
    m_Loading.Percent = percent;
    m_Loading.Text = text;
    m_Loading.Finished = finished;
    // The state is stored first, so it can be read back even when no callback is set.
    if (m_pCallback)
        m_pCallback(this, m_lUserValue, m_Loading);
}

CScheme::operator FILEVERSION() const {
    FILEVERSION version;
    version.Version = m_Header->GetShortSchemeVersion();
    version.Date = m_Header->GetCreationDate().Format(kVersionDateFormat);
    return version;
}

CScheme& CScheme::operator=(const FILEVERSION& version) {
    m_Header->SetSchemeVersion(CVersion(version.Version, 1));
    COleDateTime date;
    // The creation date defaults to now, and that default is kept when the text does not parse or
    // parses to an invalid date.
    CTime created = CTime::GetCurrentTime();
    if (date.ParseDateTime(version.Date) && date.GetStatus() == COleDateTime::valid) {
        // A date the local clock cannot hold (before 1900) is the clock's origin.
        if (!date.GetAsTime(created))
            created = CTime(0);
    }
    m_Header->SetCreationDate(created);
    return *this;
}

}  // namespace SCHEME
