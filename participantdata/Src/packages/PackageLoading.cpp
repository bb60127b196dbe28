// Package groups and the test loader from the database: the groups of a region's packages, and
// a group's packages with the human tests they hold, their participants and complects.
#include <set>

#include "CDatabase.h"
#include "CPackageGroupSelector.h"
#include "CRecordset.h"
#include "CTestLoader.h"
#include "ParticipantQueries.h"
#include "RecordLoading.h"
#include "SheetColumns.h"

using QorUseLoad::CRowReader;
using namespace QorUseLoad::Internal;
using QorUseLoad::ColumnLayout;
using QorUseLoad::Layout;

namespace {

// clang-format off
constexpr const char* kPackageColumns[] = {
    "REGION", "PackageID", "FileName", "TestTypeCode", "SubjectCode",
    "ExamDate", "StationCode", "AuditoriumCode", "PackageCondition", "CreateDate",
    "UpdateDate", "ProjectName", "SheetsCount",
};
// clang-format on
constexpr ColumnLayout kPackageLayout = Layout(kPackageColumns, 1);

// The packages of a group, each with the number of its sheets.
constexpr const char* kGroupPackages =
    "SELECT p.REGION, p.PackageID, p.FileName, p.TestTypeCode, p.SubjectCode, p.ExamDate, "
    "p.StationCode, p.AuditoriumCode, p.PackageCondition, p.CreateDate, p.UpdateDate, "
    "p.ProjectName, (SELECT COUNT(*) FROM dbo.sht_Sheets_C AS s WHERE s.PackageFK = p.PackageID) "
    "AS SheetsCount FROM dbo.sht_Packages AS p "
    "WHERE p.REGION = ? AND p.TestTypeCode = ? AND p.SubjectCode = ? AND p.ExamDate = ? "
    "AND p.StationCode = ? AND p.AuditoriumCode = ? AND p.DeleteType = 0 ORDER BY p.FileName";

}  // namespace

// Reads one package from the columns starting at column. Returns 0 when the column check fails,
// with the error set. Returns 1 when the key is NULL, with flag set to 1, the block skipped and
// the fields untouched. Otherwise returns 1 after reading the thirteen columns in kPackageColumns
// order. check lets a caller verify the column names only once per result set.
int CPackage::_LoadPackage(long& column, CRecordset& rs, int& flag, CString* error, bool check) {
    CRowReader row(rs, column);
    const CRowReader::Start start = row.Begin(kPackageLayout, flag, error, check);
    if (start != CRowReader::Read)
        return start == CRowReader::Absent;
    m_REGIONCODE = row.Long();
    // m_RegionCode takes the same REGION value as m_REGIONCODE.
    m_RegionCode = m_REGIONCODE;
    m_PackageID = row.Guid();
    m_FileName = row.Text();
    m_TestTypeCode = row.Long();
    m_SubjectCode = row.Long();
    m_ExamDate = row.Text();
    m_StationCode = row.Long();
    m_AuditoriumCode = row.Text();
    m_ConditionCode = row.Long();
    m_CreateTime = row.Text();
    m_UpdateTime = row.Text();
    m_ProjectName = row.Text();
    m_SheetsCount = row.Long();
    return 1;
}

int CPackageGroup::LoadPackageGroups(const CPackageGroupSelector& selector,
                                     _smart_array_t<CPackageGroup>& groups, CDatabase& database,
                                     CString* error) {
    // Each filter value is bound twice: "any" when it is 0 or empty, else equal.
    const CString sql =
        "SELECT MIN(p.FileName), p.REGION, p.TestTypeCode, p.SubjectCode, p.ExamDate, "
        "p.StationCode, p.AuditoriumCode, COUNT(s.SheetID), "
        "COUNT(CASE WHEN s.SheetType = 1 THEN 1 END), COUNT(CASE WHEN s.SheetType = 2 THEN 1 END) "
        "FROM dbo.sht_Packages AS p LEFT JOIN dbo.sht_Sheets_C AS s ON s.PackageFK = p.PackageID "
        "WHERE p.REGION = ? AND p.DeleteType = 0 AND (? = 0 OR p.SubjectCode = ?) "
        "AND (? = 0 OR p.StationCode = ?) AND (? = '' OR p.AuditoriumCode = ?) "
        "AND (? = '' OR p.FileName = ?) "
        "GROUP BY p.REGION, p.TestTypeCode, p.SubjectCode, p.ExamDate, p.StationCode, "
        "p.AuditoriumCode ORDER BY p.TestTypeCode, p.SubjectCode, p.ExamDate, p.StationCode, "
        "p.AuditoriumCode";
    // Nine parameters, in the order of the ?s: region, then subject, station, auditorium and file
    // name, each twice to fill both sides of "(? = 0 OR col = ?)". A subject code of 0 or an empty
    // auditorium therefore turns that filter off.
    const std::vector<CDatabaseParam> params{
        CDatabaseParam(selector.GetRegionCode()),     CDatabaseParam(selector.GetSubjectCode()),
        CDatabaseParam(selector.GetSubjectCode()),    CDatabaseParam(selector.GetStationCode()),
        CDatabaseParam(selector.GetStationCode()),    CDatabaseParam(selector.GetAuditoriumCode()),
        CDatabaseParam(selector.GetAuditoriumCode()), CDatabaseParam(selector.GetFileName()),
        CDatabaseParam(selector.GetFileName())};
    _smart_array_t<CPackageGroup> fresh;
    long count = 0;
    const int ok = QorUseLoad::ForEachRow(
        database, sql, params,
        [&](CRecordset& rs) {
            // count includes every row. Once IsEnough reports true, later rows are passed over,
            // and returning true still lets the rows run out without adding groups.
            if (selector.IsEnough(++count))
                return true;
            long column = 0;
            CRowReader row(rs, column);
            _smart_ptr_t<CPackageGroup> group(new CPackageGroup);
            // The first column is MIN(FileName), the alphabetically first file name in the group.
            group->m_FileName = row.Text();
            group->m_RegionCode = row.Long();
            group->m_TestTypeCode = row.Long();
            group->m_SubjectCode = row.Long();
            group->m_ExamDate = row.Text();
            group->m_StationCode = row.Long();
            group->m_AuditoriumCode = row.Text();
            // The LEFT JOIN keeps packages without sheets in their group, and COUNT(s.SheetID)
            // adds 0 for them. The two CASE counts tally sheets of type 1 and type 2.
            group->m_SheetsCountN = row.Long();
            group->m_SheetsCount1 = row.Long();
            group->m_SheetsCount2 = row.Long();
            fresh.Add(group);
            return true;
        },
        error);
    if (!ok)
        return 0;
    // groups is replaced only when every row was read, so a failure leaves the caller's array as
    // it was.
    groups = std::move(fresh);
    return 1;
}

int CTestLoader::LoadPackageGroup(const CPackageGroup& group, CDatabase& database, CString* error) {
    const long region = group.GetRegionCode();
    CPackageArray packages;
    bool check = true;
    int ok = QorUseLoad::ForEachRow(
        database, kGroupPackages,
        {CDatabaseParam(region), CDatabaseParam(group.GetTestTypeCode()),
         CDatabaseParam(group.GetSubjectCode()), CDatabaseParam(group.GetExamDate()),
         CDatabaseParam(group.GetStationCode()), CDatabaseParam(group.GetAuditoriumCode())},
        [&](CRecordset& rs) {
            long column = 0;
            int flag = 0;
            _smart_ptr_t<CPackage> package(new CPackage);
            // _LoadPackage returns 0 only when the column check fails. A package with a NULL key
            // returns 1 and is still added, with its default fields.
            if (!package->_LoadPackage(column, rs, flag, error, check))
                return false;
            // check is cleared after the first row, so the column names are verified once per
            // result set.
            check = false;
            packages.Add(package);
            return true;
        },
        error);
    if (!ok)
        return 0;

    // The participants whose human tests came in these packages, each once.
    _smart_ptr_t<CParticipantArray> participants(new CParticipantArray);
    std::set<CString> humanTests;
    int warning = 0;
    for (const _smart_ptr_t<CPackage>& package : packages) {
        CParticipantArray found;
        if (!found.LoadParticipantArray(
                "SELECT " + QorUseLoad::ParticipantSelectList("p") +
                    " FROM dbo.rbd_Participants AS p WHERE p.REGION = ? AND EXISTS (SELECT 1 "
                    "FROM dbo.res_HumanTests AS h WHERE h.REGION = p.REGION AND "
                    "h.ParticipantFK = p.ParticipantID AND h.PackageFK = ?) "
                    "ORDER BY p.Surname, p.Name, p.ParticipantID",
                {CDatabaseParam(region), CDatabaseParam(package->GetPackageID().AsText())},
                database, error))
            return 0;
        for (const _smart_ptr_t<CParticipant>& participant : found) {
            bool known = false;
            // A linear search by participant ID means a participant reached through several
            // packages is reloaded and added only once.
            for (const _smart_ptr_t<CParticipant>& taken : *participants)
                known = known || taken->GetParticipantID() == participant->GetParticipantID();
            if (known)
                continue;
            // The reload fills the participant's human tests before they are counted against the
            // limit.
            if (!participant->ReloadParticipant(database, error))
                return 0;
            long tests = 0;
            for (const _smart_ptr_t<CHumanTest>& test : *participant->GetHumanTests())
                tests += humanTests.count(test->GetHumanTestID().AsText()) ? 0 : 1;
            // The limit is checked before the participant is added. For example, with a limit of
            // 10, 8 tests held and a participant bringing 3 new ones, 11 > 10, so warning becomes
            // 1, the participant is left out and both loops stop. A limit of 0 or less turns the
            // check off.
            if (m_LimitHumanTests > 0 &&
                static_cast<long>(humanTests.size()) + tests > m_LimitHumanTests) {
                warning = 1;
                break;
            }
            for (const _smart_ptr_t<CHumanTest>& test : *participant->GetHumanTests())
                humanTests.insert(test->GetHumanTestID().AsText());
            participants->Add(participant);
        }
        if (warning)
            break;
    }

    _smart_ptr_t<CComplectArray> complects(new CComplectArray);
    std::map<CString, long> index;
    for (unsigned long i = 0; i < participants->Size(); ++i) {
        for (const _smart_ptr_t<CHumanTest>& test : *participants->Get(i)->GetHumanTests()) {
            // Maps each human test ID's text to the participant's position in participants. An ID
            // found under two participants keeps the later position. Each test that has a complect
            // adds it to complects.
            index[test->GetHumanTestID().AsText()] = static_cast<long>(i);
            if (test->GetComplect())
                complects->Add(test->GetComplect());
        }
    }
    // These members are set before InitPackages, because InitPackages points both the complects
    // and the participants at the packages.
    m_Participants = participants;
    m_Complects = complects;
    m_HumanTestIndex = std::move(index);
    m_Warning = warning;
    return InitPackages(packages);
}
