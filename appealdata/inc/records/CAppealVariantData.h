#pragma once

// The variant change of an appeal and its plain form. Clearing, initialising and storing are the
// appeal data library's.
#include <vector>

#include "CGuid.h"
#include "QorACExport.h"
#include "_non_copyable_t.h"

class CAppeal;
class CDatabase;
namespace RBD {
class CRegion;
class CRegionArray;
}  // namespace RBD
namespace SCHEME {
class CScheme;
}  // namespace SCHEME

struct QOR_AC_API APPEALVARIANT {
    APPEALVARIANT() : AppealVariantID(CString()) {}
    APPEALVARIANT(const APPEALVARIANT&) = default;
    APPEALVARIANT& operator=(const APPEALVARIANT& other) {
        if (this != &other) {
            REGIONCODE = other.REGIONCODE;
            AppealVariantID = other.AppealVariantID;
            OldVariantCode = other.OldVariantCode;
            NewVariantCode = other.NewVariantCode;
        }
        return *this;
    }

    long REGIONCODE = 0;
    CGuid AppealVariantID;
    long OldVariantCode = 0;
    long NewVariantCode = 0;
};

class QOR_AC_API CAppealVariantData : public _non_copyable_t {
public:
    explicit CAppealVariantData(const CAppeal& appeal)
        : m_AppealVariantID(CString()), m_Appeal(appeal) {
        ClearAppealVariantData();
    }
    ~CAppealVariantData() override {}

    long GetREGIONCODE() const { return m_REGIONCODE; }
    CGuid GetAppealVariantID() const { return m_AppealVariantID; }
    long GetOldVariantCode() const { return m_OldVariantCode; }
    long GetNewVariantCode() const { return m_NewVariantCode; }
    const RBD::CRegion* GetREGION() const { return m_REGION; }
    const CAppeal& GetAppeal() const { return m_Appeal; }

    /// Values back to empty, the region to null. (QorAC)
    void ClearAppealVariantData();
    /// Reads the appeal's variant change, if it has one. (QorAC)
    int LoadAppealVariantData(CDatabase& database, CString* error);
    /// Reads the variant changes of several appeals (distinct ones) with one statement. (QorAC)
    static int LoadAppealVariantData(const std::vector<CAppealVariantData*>& variants,
                                     CDatabase& database, CString* error);
    int InitAppealVariantData(const SCHEME::CScheme& scheme, const RBD::CRegionArray& regions,
                              CString* error);
    /// Stores (replacing the appeal's former one) or removes the change, in the caller's
    /// transaction. (QorAC)
    int InsertAppealVariantData(CDatabase& database, CString* error) const;
    int DeleteAppealVariantData(CDatabase& database, CString* error) const;
    CAppealVariantData& operator=(const APPEALVARIANT& variant);

private:
    long m_REGIONCODE = 0;
    CGuid m_AppealVariantID;
    long m_OldVariantCode = 0;
    long m_NewVariantCode = 0;
    const RBD::CRegion* m_REGION = nullptr;
    const CAppeal& m_Appeal;
};
