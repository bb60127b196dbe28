#pragma once

// The files attached to an appeal, each with its names and comment, and the appeal's list of
// them. Initialising, reading and storing are the appeal data library's.
#include <vector>

#include "CGuid.h"
#include "CObjectAppendix.h"
#include "CString.h"
#include "QorACExport.h"
#include "_smart_array_t.h"

class CDatabase;
namespace RBD {
class CRegion;
class CRegionArray;
}  // namespace RBD
namespace SCHEME {
class CScheme;
}  // namespace SCHEME

class QOR_AC_API CAppealAppendix : public CObjectAppendix {
public:
    CAppealAppendix() : m_AppealAppendixID(CString()), m_AppealFK(CString()) {
        ClearAppealAppendix();
    }
    CAppealAppendix(const CAppealAppendix& other) = default;
    ~CAppealAppendix() override {}

    long GetREGIONCODE() const { return m_REGIONCODE; }
    void SetREGIONCODE(const long& value) { m_REGIONCODE = value; }
    CGuid GetAppealAppendixID() const { return m_AppealAppendixID; }
    void SetAppealAppendixID(const CGuid& value) { m_AppealAppendixID = value; }
    CGuid GetAppealFK() const { return m_AppealFK; }
    void SetAppealFK(const CGuid& value) { m_AppealFK = value; }
    CString GetOriginalFileName() const { return m_OriginalFileName; }
    void SetOriginalFileName(const CString& value) { m_OriginalFileName = value; }
    CString GetFileName() const { return m_FileName; }
    void SetFileName(const CString& value) { m_FileName = value; }
    CString GetAppendixComment() const { return m_AppendixComment; }
    void SetAppendixComment(const CString& value) { m_AppendixComment = value; }
    RBD::CRegion* GetREGION() const { return m_REGION; }
    void SetREGION(RBD::CRegion* value) { m_REGION = value; }
    CAppeal* GetAppeal() const { return m_Appeal; }
    void SetAppeal(CAppeal* value) { m_Appeal = value; }

    /// Values back to empty, pointers to null, no content. (QorAC)
    virtual void ClearAppealAppendix();
    /// Points the appendix at its appeal and region. (QorAC)
    int InitAppealAppendix(CAppeal& appeal, const SCHEME::CScheme& scheme,
                           const RBD::CRegionArray& regions, CString* error);
    /// Stores the appendix with its content, or removes it, in the caller's transaction. A file
    /// name that is not a plain base name is refused. (QorAC)
    int InsertAppealAppendix(CDatabase& database, CString* error);
    int DeleteAppealAppendix(CDatabase& database, CString* error) const;
    /// Reads the stored content. (QorAC)
    int LoadData(CDatabase& database, CString* error);
    /// Writes the content as its file name into `folder`; the path written goes to `path`.
    /// (QorAC)
    int SaveData(const CString& folder, CString& path, CString* error) const;
    /// Takes every value and shares the content. (QorAC)
    CAppealAppendix& operator=(const CAppealAppendix& other);

private:
    long m_REGIONCODE = 0;
    CGuid m_AppealAppendixID;
    CGuid m_AppealFK;
    CString m_OriginalFileName;
    CString m_FileName;
    CString m_AppendixComment;
    RBD::CRegion* m_REGION = nullptr;
};

class QOR_AC_API CAppealAppendixArray : public _smart_array_t<CAppealAppendix> {
public:
    /// The appendix with this region and identifier; empty when none. (QorAC)
    _smart_ptr_t<CAppealAppendix> GetByID(const long& region, const CGuid& id) const;
};

class QOR_AC_API CAppealAppendixData : public CAppealAppendixArray {
public:
    explicit CAppealAppendixData(const CAppeal& appeal) : m_Appeal(appeal) {
        ClearAppealAppendixData();
    }
    /// Shares the appendices of `other`.
    CAppealAppendixData(const CAppealAppendixData& other)
        : CAppealAppendixArray(other), m_Appeal(other.m_Appeal) {}
    virtual ~CAppealAppendixData() {}

    const CAppeal& GetAppeal() const { return m_Appeal; }

    /// Lets go of every appendix. (QorAC)
    void ClearAppealAppendixData();
    /// Reads the appeal's appendices without their content. (QorAC)
    int LoadAppealAppendixData(CDatabase& database, CString* error);
    /// Reads the appendices of several appeals (distinct ones) with one statement. (QorAC)
    static int LoadAppealAppendixData(const std::vector<CAppealAppendixData*>& lists,
                                      CDatabase& database, CString* error);

private:
    const CAppeal& m_Appeal;
};
