#pragma once

// One row of a variant's scaling table: theta and the minimal sufficient statistic of a 100-point
// mark. In the scheme file an entry is three int32 values and two doubles (28 bytes): ID, variant
// ID, mark, theta, minimal sufficient statistic.
#include "CString.h"
#include "QorDatExport.h"
#include "SchemeLinks.h"
#include "_smart_ptr_t.h"

class CArchive;
class CDatabase;
class CRecordset;

namespace SCHEME {

class CVariant;
struct configuration_t;

class QOR_DAT_API CScalingData {
public:
    CScalingData();
    /// Copies every field, the variant link included.
    CScalingData(const CScalingData& other) = default;
    /// Copies the stored fields; the variant link becomes null.
    CScalingData& operator=(const CScalingData& other);
    virtual ~CScalingData() = default;

    /// A new shared copy without the variant link; an ID of 0 takes NextID().
    static _smart_ptr_t<CScalingData> Create(const CScalingData& source);
    static long NextID();

    /// Every field and the link zeroed.
    void ClearScalingData();

    long GetScalingDataID() const { return m_scalingDataID; }
    long GetVariantFK() const { return m_variantFK; }
    long GetMark100() const { return m_mark100; }
    double GetTheta() const { return m_theta; }
    double GetMinSuffStat() const { return m_minSuffStat; }
    const CVariant* GetVariant() const { return m_variant; }

    /// "%d - %0.3lf": the mark and the minimal sufficient statistic.
    CString ToString() const;

    /// Links the owning variant (kept even when it fails); 0 with the reason when the variant's
    /// ID is not the entry's variant ID. The scheme is not needed.
    template <class Scheme, class Variant>
    int InitScalingData(const Scheme&, const Variant& variant, CString* err) {
        return BindVariant(QorDat::Internal::AsLink<CVariant>(&variant), variant.GetVariantID(),
                           err);
    }

    /// Five columns from `column` of the current row: ID, variant ID, mark, theta, minimal
    /// sufficient statistic. A NULL ID sets `isNull` and reads nothing more; `column` moves on by
    /// five either way.
    int LoadScalingData(long& column, CRecordset& recordset, int& isNull, CString* err);
    int InsertScalingData(CDatabase& database, CString* err) const;
    int UpdateScalingData(CDatabase& database, CString* err) const;
    int DeleteScalingData(CDatabase& database, CString* err) const;

    /// Reads past one record.
    static void SkipLoad(CArchive& archive, configuration_t& configuration);

    /// Archive exceptions pass through to the enclosing reader.
    friend QOR_DAT_API CArchive& operator>>(CArchive& archive, CScalingData& entry);
    friend QOR_DAT_API CArchive& operator<<(CArchive& archive, const CScalingData& entry);

private:
    int BindVariant(const CVariant* variant, long variantID, CString* err);

    long m_scalingDataID = 0;
    long m_variantFK = 0;
    long m_mark100 = 0;
    double m_theta = 0;
    double m_minSuffStat = 0;
    const CVariant* m_variant = nullptr;
};

QOR_DAT_API CArchive& operator>>(CArchive& archive, CScalingData& entry);
QOR_DAT_API CArchive& operator<<(CArchive& archive, const CScalingData& entry);

}  // namespace SCHEME
