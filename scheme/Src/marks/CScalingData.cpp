/*
 * Keeps one scaling-data row (ID, variant key, mark, theta, minimum statistic) and moves it
 * between the database, through the parameterised SQL below, and archives. IDs come from the
 * counter in CScalingDataArray. Create hands out new IDs, while loading from a row or an archive
 * raises the counter past every ID seen, so new IDs stay clear of loaded ones. The variant pointer
 * is never loaded or copied; BindVariant sets it after loading.
 */
#include "CScalingData.h"

#include "CArchive.h"
#include "CCommentCreater.h"
#include "CDatabase.h"
#include "CRecordset.h"
#include "CScalingDataArray.h"
#include "Recordset.h"
#include "marks/MarkRecords.h"

namespace SCHEME {

using namespace QorDat::Internal;

namespace {

const char kInsertScalingData[] =
    "INSERT INTO sc_ScalingData\n"
    "  (ScalingDataID, VariantFK, Mark100, Theta, MinSuffStat)\n"
    "VALUES(?, ?, ?, ?, ?)";
const char kUpdateScalingData[] =
    "UPDATE sc_ScalingData\n"
    "SET ScalingDataID = ?,\n"
    "    Mark100 = ?,\n"
    "    VariantFK = ?,\n"
    "    Theta = ?,\n"
    "    MinSuffStat = ?\n"
    "WHERE (ScalingDataID = ?)";
const char kDeleteScalingData[] = "DELETE FROM sc_ScalingData WHERE (ScalingDataID = ?)";

}  // namespace

CScalingData::CScalingData() {
    ClearScalingData();
}

// The bound variant pointer is not copied: a copy starts unbound and needs BindVariant again.
CScalingData& CScalingData::operator=(const CScalingData& other) {
    m_scalingDataID = other.m_scalingDataID;
    m_variantFK = other.m_variantFK;
    m_mark100 = other.m_mark100;
    m_theta = other.m_theta;
    m_minSuffStat = other.m_minSuffStat;
    m_variant = nullptr;
    return *this;
}

// A copy whose ID is 0 gets the next counter value, e.g. counter at 41 gives 42. A nonzero ID is
// kept, so two creations from the same numbered source share an ID.
_smart_ptr_t<CScalingData> CScalingData::Create(const CScalingData& source) {
    _smart_ptr_t<CScalingData> created(new CScalingData);
    *created = source;
    if (created->m_scalingDataID == 0)
        created->m_scalingDataID = NextID();
    return created;
}

// Pre-increment, so the first ID after a zero counter is 1.
long CScalingData::NextID() {
    return ++CScalingDataArray::LastScalingDataID;
}

void CScalingData::ClearScalingData() {
    m_scalingDataID = 0;
    m_variantFK = 0;
    m_mark100 = 0;
    m_theta = 0;
    m_minSuffStat = 0;
    m_variant = nullptr;
}

CString CScalingData::ToString() const {
    CString text;
    // The mark is shown as a whole number and the statistic with three decimals, e.g. mark 57 and
    // 1.23456 give "57 - 1.235".
    text.Format("%d - %0.3lf", static_cast<int>(m_mark100), m_minSuffStat);
    return text;
}

// Stores the pointer whatever the key check says. It returns 1 only when variantID equals
// m_variantFK; e.g. 8 against a key of 7 still stores the pointer, records the error and returns
// 0.
int CScalingData::BindVariant(const CVariant* variant, long variantID, CString* err) {
    CCommentCreater comment(err, "CScalingData::InitPointers");
    m_variant = variant;
    if (variantID == m_variantFK)
        return 1;
    CString text;
    text.Format("Неверная ссылка на вариант (%d) для данных шкалирования (%d).",
                static_cast<int>(m_variantFK), static_cast<int>(m_scalingDataID));
    comment.CreateComment(text, 0);
    return 0;
}

// Reads five consecutive columns starting at column, which always advances by 5. A NULL key column
// sets isNull to 1 and leaves the other fields unread. The counter is raised even then, with
// whatever ID the object already held.
int CScalingData::LoadScalingData(long& column, CRecordset& recordset, int& isNull, CString* err) {
    CCommentCreater comment(err, "CScalingData::LoadDB");
    const int result = ReadRowColumns(column, 5, isNull, comment, [&](short c) {
        if (!Recordset::GetFieldValue(recordset, c, m_scalingDataID))
            return false;
        Recordset::GetFieldValue(recordset, short(c + 1), m_variantFK);
        Recordset::GetFieldValue(recordset, short(c + 2), m_mark100);
        Recordset::GetFieldValue(recordset, short(c + 3), m_theta);
        Recordset::GetFieldValue(recordset, short(c + 4), m_minSuffStat);
        return true;
    });
    RaiseLastID(CScalingDataArray::LastScalingDataID, m_scalingDataID);
    return result;
}

// Theta and the statistic are rounded to three decimals, as the columns keep them; the parameters
// follow the column list.
int CScalingData::InsertScalingData(CDatabase& database, CString* err) const {
    CCommentCreater comment(err, "CScalingData::InsertDB");
    return Execute(database, kInsertScalingData,
                   {m_scalingDataID, m_variantFK, m_mark100, ThreeDecimals(m_theta),
                    ThreeDecimals(m_minSuffStat)},
                   comment);
}

// Parameters follow the SET clause (ID, Mark100, VariantFK, ...), not member order. The ID appears
// twice, so the row keeps its key.
int CScalingData::UpdateScalingData(CDatabase& database, CString* err) const {
    CCommentCreater comment(err, "CScalingData::UpdateDB");
    return Execute(database, kUpdateScalingData,
                   {m_scalingDataID, m_mark100, m_variantFK, ThreeDecimals(m_theta),
                    ThreeDecimals(m_minSuffStat), m_scalingDataID},
                   comment);
}

int CScalingData::DeleteScalingData(CDatabase& database, CString* err) const {
    CCommentCreater comment(err, "CScalingData::DeleteDB");
    return Execute(database, kDeleteScalingData, {m_scalingDataID}, comment);
}

// Reads the same five fields in the same order as operator>>, into a throwaway object, so the
// counter is left untouched.
void CScalingData::SkipLoad(CArchive& archive, configuration_t&) {
    CScalingData skipped;
    archive >> skipped.m_scalingDataID >> skipped.m_variantFK >> skipped.m_mark100 >>
        skipped.m_theta >> skipped.m_minSuffStat;
}

// Field order must match operator<< exactly.
CArchive& operator>>(CArchive& archive, CScalingData& entry) {
    archive >> entry.m_scalingDataID >> entry.m_variantFK >> entry.m_mark100 >> entry.m_theta >>
        entry.m_minSuffStat;
    RaiseLastID(CScalingDataArray::LastScalingDataID, entry.m_scalingDataID);
    return archive;
}

CArchive& operator<<(CArchive& archive, const CScalingData& entry) {
    return archive << entry.m_scalingDataID << entry.m_variantFK << entry.m_mark100 << entry.m_theta
                   << entry.m_minSuffStat;
}

}  // namespace SCHEME
