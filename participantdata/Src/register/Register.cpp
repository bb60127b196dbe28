// The register's members that the participant data library owns: clearing, display texts, and
// building the region → area → school tree from the caller's rows.
#include <unordered_map>

#include "CCommentCreater.h"
#include "CDocTypeArray.h"
#include "CInfoCenter.h"
#include "CParticipantClass.h"
#include "CRecordset.h"
#include "RbdRegionArray.h"
#include "RecordLoading.h"
#include "RegisterColumns.h"
#include "SCHOOL.h"
#include "NullGuid.h"

using QorUseLoad::Internal::NullGuid;

namespace RBD {

using QorUseLoad::CRowReader;
using namespace QorUseLoad::Internal;

namespace {

// Formats a code and a name as "code - name". The code is cast to int to match the %d conversions,
// so region 7 named North with "%02d - %s" gives "07 - North".
CString Display(const char* format, long code, const CString& name) {
    CString text;
    text.Format(format, static_cast<int>(code), name.GetString());
    return text;
}

}  // namespace

void CRegion::ClearData() {
    m_RegionCode = 0;
    m_RegionName.Empty();
}

// The region code is padded to two digits, as in "07 - North". Codes of three or more digits print
// in full.
CString CRegion::ToString() const {
    return Display("%02d - %s", m_RegionCode, m_RegionName);
}

// Reads the region block at column through the reader, which advances column as it reads. On Read
// both fields are filled and 1 is returned. On Absent nothing is read and 1 is still returned, so
// a missing record is not an error. Any other start gives 0. LoadDB checks layouts itself and
// passes check as false.
int CRegion::_LoadRegion(long& column, CRecordset& rs, int& flag, CString* error, bool check) {
    CRowReader row(rs, column);
    const CRowReader::Start start = row.Begin(kRegionLayout, flag, error, check);
    if (start != CRowReader::Read)
        return start == CRowReader::Absent;
    // Fields are read in kRegionColumns order, so the list and these reads must change together.
    m_RegionCode = row.Long();
    m_RegionName = row.Text();
    return 1;
}

void CArea::ClearData() {
    m_RegionCode = 0;
    m_AreaID = NullGuid();
    m_AreaCode = 0;
    m_AreaName.Empty();
}

// The area code is padded to three digits, as in "005 - name".
CString CArea::ToString() const {
    return Display("%03d - %s", m_AreaCode, m_AreaName);
}

// Follows the same contract as _LoadRegion, applied to the area block.
int CArea::_LoadArea(long& column, CRecordset& rs, int& flag, CString* error, bool check) {
    CRowReader row(rs, column);
    const CRowReader::Start start = row.Begin(kAreaLayout, flag, error, check);
    if (start != CRowReader::Read)
        return start == CRowReader::Absent;
    // The area's own REGION column goes into m_RegionCode. LoadDB links the area to its parent
    // record through m_Region separately.
    m_RegionCode = row.Long();
    m_AreaID = row.Guid();
    m_AreaCode = row.Long();
    m_AreaName = row.Text();
    // Four fields are read. Skipping the rest of the layout (count - 4, the IsDeleted column for
    // the five names listed) leaves column at the start of the school block, which LoadDB relies
    // on.
    row.Skip(kAreaLayout.count - 4);
    return 1;
}

void CInfoCenter::ClearData() {
    m_RegionCode = 0;
    m_CenterID = NullGuid();
    m_CenterCode = 0;
    m_CenterName.Empty();
}

void CSchool::ClearData() {
    m_RegionCode = 0;
    m_SchoolID = NullGuid();
    m_SchoolCode = 0;
    m_SchoolName.Empty();
    m_AreaFK = NullGuid();
    m_SchoolKindFK = 0;
    m_SchoolPropertyFK = 0;
    m_TownTypeFK = 0;
    m_TownshipFK = 0;
    m_GovernmentFK = NullGuid();
    m_ShortName.Empty();
    m_LawAddress.Empty();
    m_Address.Empty();
}

// The school code is padded to six digits.
CString CSchool::ToString() const {
    return Display("%06d - %s", m_SchoolCode, m_SchoolName);
}

// Follows the same contract as _LoadRegion, storing the first thirteen school columns, from REGION
// through Address.
int CSchool::_LoadSchool(long& column, CRecordset& rs, int& flag, CString* error, bool check) {
    CRowReader row(rs, column);
    const CRowReader::Start start = row.Begin(kSchoolLayout, flag, error, check);
    if (start != CRowReader::Read)
        return start == CRowReader::Absent;
    m_RegionCode = row.Long();
    m_SchoolID = row.Guid();
    m_SchoolCode = row.Long();
    m_SchoolName = row.Text();
    m_AreaFK = row.Guid();
    m_SchoolKindFK = row.Long();
    m_SchoolPropertyFK = row.Long();
    m_TownTypeFK = row.Long();
    m_TownshipFK = row.Long();
    m_GovernmentFK = row.Guid();
    m_ShortName = row.Text();
    m_LawAddress = row.Text();
    m_Address = row.Text();
    // The school layout lists more columns than the thirteen stored here. Skipping count - 13 (32
    // for the 45 listed names) moves column past the whole block.
    row.Skip(kSchoolLayout.count - 13);
    return 1;
}

void CDocType::ClearData() {
    m_TypeCode = 0;
    m_TypeName.Empty();
}

void CParticipantClass::ClearData() {
    m_ParticipantClassID = NullGuid();
    m_ParticipantID = NullGuid();
    m_SchoolClassID = NullGuid();
    m_CreateDate.Empty();
    m_UpdateDate.Empty();
    m_ImportCreateDate.Empty();
    m_ImportUpdateDate.Empty();
    m_ClassCode.Empty();
    m_DescriptionClass.Empty();
    m_ClassProfileID = NullGuid();
    m_YearClassID = NullGuid();
    m_Region = 0;
    m_SchoolID = NullGuid();
    m_DeleteType = 0;
    m_ClassLetter.Empty();
}

// Unlike the other ClearData members, this one fills the record from its arguments instead of
// resetting it. Each field assigned here is overwritten.
void SCHOOL::ClearData(const long& regionCode, const CGuid& schoolID, const long& schoolCode,
                       const CString& schoolName, const CGuid& areaFK, const long& schoolKindFK,
                       const long& schoolPropertyFK, const long& townTypeFK, const long& townshipFK,
                       const CGuid& governmentFK, const CString& shortName) {
    m_REGION = regionCode;
    m_SchoolID = schoolID;
    m_SchoolCode = schoolCode;
    m_SchoolName = schoolName;
    m_AreaFK = areaFK;
    m_SchoolKindFK = schoolKindFK;
    m_SchoolPropertyFK = schoolPropertyFK;
    m_TownTypeFK = townTypeFK;
    m_TownshipFK = townshipFK;
    m_GovernmentFK = governmentFK;
    m_ShortName = shortName;
}

// Runs the query with no bound parameters.
int CRegionArray::LoadDB(const CString& sql, CDatabase& database, CString* error) {
    return LoadDB(sql, {}, database, error);
}

// Builds the tree into fresh and moves it over this only after every row has loaded, so a failed
// load leaves the current contents as they were. Each row carries a region block, an area block
// and a school block side by side, starting at columns 0, 2 and 7 with the listed names.
int CRegionArray::LoadDB(const CString& sql, const std::vector<CDatabaseParam>& params,
                         CDatabase& database, CString* error) {
    // On failure, the text collected in reason is turned into a comment for error.
    CCommentCreater comment(error);
    CRegionArray fresh;
    // Rows repeat their region and area beside each school: the records already built are found
    // again by key, so the rows need not even be grouped.
    std::unordered_map<long, CRegion*> regions;
    // Areas are found by their identifier text across all regions, not per region.
    std::unordered_map<CString, CArea*, CStringHash<CString>> areas;
    bool check = true;
    CString reason;
    const int loaded = QorUseLoad::ForEachRow(
        database, sql, params,
        [&](CRecordset& rs) {
            long column = 0;
            int flag = 0;
            if (check) {
                // The three records' columns stand side by side; rows after the first have the
                // same layout.
                long at = 0;
                // Offsets advance by each layout's count, so the region block is checked at 0, the
                // area at 2 and the school at 7. A mismatch stops the load with its reason.
                for (const auto* layout : {&kRegionLayout, &kAreaLayout, &kSchoolLayout}) {
                    if (!CRowReader(rs, at).Check(*layout, &reason))
                        return false;
                    at += layout->count;
                }
                // Only the first row is checked.
                check = false;
            }
            CRegion* region;
            // Reading the code moves column, which is reset at once so that a new region's block
            // can be loaded from column 0.
            const long code = CRowReader(rs, column).Long();
            column = 0;
            if (const auto found = regions.find(code); found != regions.end()) {
                region = found->second;
                // A known region is skipped the way loading would have done it: column moves past
                // its columns to the area block.
                column += kRegionLayout.count;
            } else {
                _smart_ptr_t<CRegion> made(new CRegion);
                // check is false because the layouts were checked above. A 0 result stops
                // ForEachRow with reason set.
                if (!made->_LoadRegion(column, rs, flag, &reason, false))
                    return false;
                fresh.Add(made);
                region = made.get();
                // The raw pointers in both maps point into records that fresh owns, so they stay
                // valid while fresh lives.
                regions.emplace(code, region);
            }

            // The area key is the identifier column within the area block, for example 2 + 1 = 3
            // with the listed layouts. A NULL there means the row has no area.
            long keyColumn = column + kAreaLayout.key;
            if (CRowReader(rs, keyColumn).IsNull())
                return true;  // the region has no area, so no school either
            const CString areaKey = CRowReader(rs, keyColumn).Guid();
            CArea* area;
            if (const auto found = areas.find(areaKey); found != areas.end()) {
                area = found->second;
                column += kAreaLayout.count;
            } else {
                _smart_ptr_t<CArea> made(new CArea);
                if (!made->_LoadArea(column, rs, flag, &reason, false))
                    return false;
                // The back pointer lets an area reach its region without a lookup.
                made->m_Region = region;
                region->m_Areas->Add(made);
                area = made.get();
                areas.emplace(areaKey, area);
            }

            // Schools are never looked up. Each row that gets this far adds one school, so a
            // repeated row adds it again.
            long schoolKey = column + kSchoolLayout.key;
            if (CRowReader(rs, schoolKey).IsNull())
                return true;  // an area without schools
            _smart_ptr_t<CSchool> school(new CSchool);
            if (!school->_LoadSchool(column, rs, flag, &reason, false))
                return false;
            school->m_Region = region;
            school->m_Area = area;
            area->m_Schools->Add(school);
            return true;
        },
        &reason);
    if (!loaded) {
        comment.CreateComment(reason, 0);
        return 0;
    }
    // The per-area and per-region maps are rebuilt once, after every row is in, not after each
    // Add.
    for (const _smart_ptr_t<CRegion>& region : fresh) {
        for (const _smart_ptr_t<CArea>& area : *region->m_Areas)
            area->m_Schools->_RebuildMaps();
        region->m_Areas->_RebuildMaps();
    }
    // GetByCode depends on this index.
    fresh.RebuildIndex(fresh.m_codeMap, &CRegion::GetRegionCode);
    *this = std::move(fresh);
    return 1;
}

// Returns an empty pointer when no region has the code.
_smart_ptr_t<CRegion> CRegionArray::GetByCode(const long& code) const {
    return LookUp(m_codeMap, code, &CRegion::GetRegionCode);
}

namespace {

// Returns a copy of id passed through UpperGuid. The caller's text is left as it was.
CString UpperKey(const CString& id) {
    CString key = id;
    QorUseLoad::UpperGuid(key);
    return key;
}

}  // namespace

// Returns empty when the region code is unknown. Otherwise the area is looked up by its normalised
// identifier among that region's areas only.
_smart_ptr_t<CArea> CRegionArray::GetArea2(const long& region, const CString& areaID) const {
    const _smart_ptr_t<CRegion> found = GetByCode(region);
    if (!found)
        return _smart_ptr_t<CArea>();
    return found->m_Areas->_ByID(UpperKey(areaID));
}

// Walks the region's areas in order and returns the first school whose normalised identifier
// matches, or empty if none does.
_smart_ptr_t<CSchool> CRegionArray::GetSchool2(const long& region, const CString& schoolID) const {
    const _smart_ptr_t<CRegion> found = GetByCode(region);
    if (!found)
        return _smart_ptr_t<CSchool>();
    const CString key = UpperKey(schoolID);
    for (const _smart_ptr_t<CArea>& area : *found->m_Areas) {
        if (_smart_ptr_t<CSchool> school = area->m_Schools->_ByID(key))
            return school;
    }
    return _smart_ptr_t<CSchool>();
}

// Loads all document types ordered by code. As in CRegionArray::LoadDB, the array is replaced only
// on success.
int CDocTypeArray::LoadDB(CDatabase& database, CString* error) {
    CCommentCreater comment(error);
    CDocTypeArray fresh;
    bool check = true;
    CString reason;
    const int loaded = QorUseLoad::ForEachRow(
        database, "SELECT TypeCode, TypeName FROM rbdc_DocumentTypes ORDER BY TypeCode", {},
        [&](CRecordset& rs) {
            long column = 0;
            int flag = 0;
            CRowReader row(rs, column);
            // Only the first row has its columns checked, since check is cleared right after.
            const CRowReader::Start start = row.Begin(kDocTypeLayout, flag, &reason, check);
            check = false;
            if (start == CRowReader::Failed)
                return false;
            // An absent row is skipped without adding a type.
            if (start == CRowReader::Absent)
                return true;
            _smart_ptr_t<CDocType> type(new CDocType);
            type->SetTypeCode(row.Long());
            type->SetTypeName(row.Text());
            fresh.Add(type);
            return true;
        },
        &reason);
    if (!loaded) {
        comment.CreateComment(reason, 0);
        return 0;
    }
    *this = std::move(fresh);
    return 1;
}

}  // namespace RBD
