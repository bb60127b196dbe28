// The complect, check, scale and result loaders from the database: a package group's packages
// with the sheets they hold, or with the participants whose human tests came in them.
#include "CCheckLoader.h"
#include "CComplectLoader.h"
#include "CDatabase.h"
#include "CPackageGroup.h"
#include "CRecordset.h"
#include "CResultLoader.h"
#include "CScaleLoader.h"
#include "RecordLoading.h"

using QorUseLoad::CRowReader;

namespace {

// The sheets of one package; the kind of sheet is kept as its code's text.
constexpr const char* kPackageSheets =
    "SELECT s.REGION, s.SheetID, s.PackageFK, s.FileName, s.SheetType, s.Barcode, "
    "s.VariantCode, s.ImagePaths FROM dbo.sht_Sheets_C AS s "
    "WHERE s.PackageFK = ? AND s.DeleteType = 0 ORDER BY s.ImageNumber, s.FileName, s.SheetID";

}  // namespace

// Loads the group's packages, then each package's sheets in image order into a fresh array. That
// array replaces m_Sheets only after every package's query has succeeded; a failure returns 0 and
// leaves m_Sheets as it was. m_Sheets is set before InitPackages because InitPackages walks
// m_Sheets to point each sheet at its package.
int CComplectLoader::LoadPackageGroup(const CPackageGroup& group, CDatabase& database,
                                      CString* error) {
    CPackageArray packages;
    if (!_LoadGroupPackages(group, database, packages, error))
        return 0;
    _smart_ptr_t<CSheetDataArray> sheets(new CSheetDataArray);
    for (const _smart_ptr_t<CPackage>& package : packages) {
        const int ok = QorUseLoad::ForEachRow(
            database, kPackageSheets, {CDatabaseParam(package->GetPackageID().AsText())},
            [&](CRecordset& rs) {
                long column = 0;
                CRowReader row(rs, column);
                _smart_ptr_t<CSheetData> sheet(new CSheetData);
                // The reads follow the SELECT list exactly: REGION, SheetID, PackageFK, FileName,
                // SheetType, Barcode, VariantCode, ImagePaths. Reordering either side misreads
                // every column after the change.
                sheet->m_REGIONCODE = row.Long();
                sheet->m_SheetID = CGuid(row.Guid());
                sheet->m_PackageFK = CGuid(row.Guid());
                sheet->m_FileName = row.Text();
                CString type;
                // The sheet type is read as a number and stored as decimal text, so 2 becomes "2".
                type.Format("%ld", row.Long());
                sheet->m_SheetType = type;
                sheet->m_Barcode = row.Text();
                sheet->m_VariantCode = row.Long();
                sheet->m_ImagePath = row.Text();
                sheets->Add(sheet);
                return true;
            },
            error);
        // A failed query for any package stops the whole load before m_Sheets or the packages are
        // replaced.
        if (!ok)
            return 0;
    }
    m_Sheets = sheets;
    return InitPackages(packages);
}

// The participant loaders differ only in what their callers do with the participants.
#define QOR_LOAD_GROUP_PARTICIPANTS(Loader)                                                        \
    int Loader::LoadPackageGroup(const CPackageGroup& group, CDatabase& database,                  \
                                 CString* error) {                                                 \
        CPackageArray packages;                                                                    \
        if (!_LoadGroupPackages(group, database, packages, error))                                 \
            return 0;                                                                              \
        _smart_ptr_t<CParticipantArray> participants(new CParticipantArray);                       \
        int warning = 0;                                                                           \
        if (!_LoadPackageParticipants(packages, group.GetRegionCode(), 0, database, *participants, \
                                      warning, error))                                             \
            return 0;                                                                              \
        m_Participants = participants;                                                             \
        return InitPackages(packages);                                                             \
    }
// Each expansion defines LoadPackageGroup for one loader. It loads the participants of the group's
// packages in the group's region and discards the warning. m_Participants is set before
// InitPackages so that the pointing step sees the new participants.
QOR_LOAD_GROUP_PARTICIPANTS(CCheckLoader)
QOR_LOAD_GROUP_PARTICIPANTS(CScaleLoader)
QOR_LOAD_GROUP_PARTICIPANTS(CResultLoader)
#undef QOR_LOAD_GROUP_PARTICIPANTS
