#pragma once

// Cancellations of a group of results under one criterion: the participants concerned with
// their outcomes, counts, decision, comment dialogue and attached files. Loading and every
// database action are the appeal data library's.
#include <map>

#include "CAttachments.h"
#include "CEnum.h"
#include "CGuid.h"
#include "CObjectAppendix.h"
#include "CParticipant.h"
#include "CRecordset.h"
#include "CString.h"
#include "Collections.h"
#include "QorACExport.h"
#include "_smart_array_t.h"
#include "_smart_ptr_t.h"

class CDatabase;
class CDbDialect;
class CCancellationAppendixData;
class CCancellationsRecordset;
class CCancellationAppendixRecordset;
namespace RBD {
class CRegion;
class CRegionArray;
}  // namespace RBD
namespace SCHEME {
class CScheme;
}  // namespace SCHEME

/// The cancellation conditions and their texts, one table for the process. (QorAC)
QOR_AC_API const CEnum& CancellationConditionTexts();

/// One result a cancellation concerns: the human test and its result mark.
class QOR_AC_API CParticipantInfo {
public:
    CParticipantInfo() : m_HumanTestID(CString()) {}

    CGuid GetHumanTestID() const { return m_HumanTestID; }
    void SetHumanTestID(const CGuid& value) { m_HumanTestID = value; }
    long GetResult() const { return m_Result; }
    void SetResult(const long& value) { m_Result = value; }

private:
    CGuid m_HumanTestID;
    long m_Result = 0;
};

/// One action on a cancellation: the result code and the comment.
class QOR_AC_API CANCELLATIONRESULT {
public:
    int ResultCode = 0;

    CString GetCancellationCommentStruct() const { return m_Comment; }
    /// Stores the comment; a broken chat text throws std::runtime_error and keeps the old one.
    void SetCancellationCommentStruct(const CString& comment);

private:
    CString m_Comment;
};

class QOR_AC_API CCancellation {
public:
    using CParticipantInfoMap =
        std::map<CGuid, _smart_ptr_t<CParticipantInfo>, CGuid::GuidComparer>;
    using CParticipantCache = std::map<CGuid, _smart_ptr_t<CParticipant>, CGuid::GuidComparer>;

    CCancellation();
    CCancellation(const CCancellation& other) = default;
    CCancellation& operator=(const CCancellation& other) = default;
    /// (QorAC)
    virtual ~CCancellation();

    long GetRegionCode() const { return m_RegionCode; }
    void SetRegionCode(const long& value) { m_RegionCode = value; }
    CGuid GetCancellationID() const { return m_CancellationID; }
    void SetCancellationID(const CGuid& value) { m_CancellationID = value; }
    CParticipantInfoMap& GetParticipantInfoRef() { return m_ParticipantInfo; }
    CParticipantCache& GetCache() { return m_Cache; }
    CString GetCreateTime() const { return m_CreateTime; }
    void SetCreateTime(const CString& value) { m_CreateTime = value; }
    CString GetUpdateTime() const { return m_UpdateTime; }
    void SetUpdateTime(const CString& value) { m_UpdateTime = value; }
    long GetConditionCode() const { return m_ConditionCode; }
    /// Takes the code and its condition item; an unknown code throws std::out_of_range and
    /// changes nothing.
    void SetConditionCode(const long& code);
    CString GetComment() const { return m_Comment; }
    void SetComment(const CString& value) { m_Comment = value; }
    long GetCriterionCode() const { return m_CriterionCode; }
    void SetCriterionCode(const long& value) { m_CriterionCode = value; }
    const CString& GetName() const { return m_Name; }
    void SetName(const CString& value) { m_Name = value; }
    const CString& GetDecision() const { return m_Decision; }
    void SetDecision(const CString& value) { m_Decision = value; }
    const long& GetTestTypeCode() const { return m_TestTypeCode; }
    long GetSubjectsCount() const { return m_SubjectsCount; }
    void SetSubjectsCount(long& value) { m_SubjectsCount = value; }
    long GetTestCount() const { return m_TestCount; }
    void SetTestCount(long& value) { m_TestCount = value; }
    long GetParticipantsCount() const { return m_ParticipantsCount; }
    void SetParticipantsCount(long& value) { m_ParticipantsCount = value; }
    long GetCancelledCount() const { return m_CancelledCount; }
    void SetCancelledCount(long& value) { m_CancelledCount = value; }
    const int& GetIsFullLoad() const { return m_IsFullLoad; }
    CAttachments& GetAttachments() { return m_Attachments; }
    _smart_ptr_t<CCancellationAppendixData> GetAppendixes() const { return m_Appendixes; }
    _smart_ptr_t<CCancellationAppendixData>& GetAppendixesRef() { return m_Appendixes; }
    const RBD::CRegion* GetREGION() const { return m_REGION; }
    const CEnum::CItem* GetCondition() const { return m_Condition; }

    /// Fills the participant-info map from the stored ParticipantInfo text, and the counts of
    /// participants and of results already cancelled (result 1); a malformed text fails with
    /// "Ошибка формата сведений об участниках отмены." and leaves the map as it was. (QorAC)
    int LoadParticipantInfos(CDatabase& database, CString* error);
    /// Writes the results of the participant-info map into the stored ParticipantInfo text, in
    /// the caller's transaction: a participant named there gets its result, one not yet named is
    /// added, everything else stays; UpdateTime is set only when a result changed. A malformed
    /// stored text fails as LoadParticipantInfos does. (QorAC)
    int StoreParticipantInfos(CDatabase& database, CString* error);
    /// 1 while the input can be completed: the condition is 10 or 12. (QorAC)
    int CanCompleteInputCL() const;
    /// Stores the requested condition and comment in the caller's transaction, only while the
    /// stored condition is still the one read; an unknown condition, a broken comment, a
    /// cancellation that is not stored or one another station has changed fails. (QorAC)
    int DoActionCL(const CANCELLATIONRESULT& result, CDatabase& database, CString* error);
    /// Marks the result or sub-result `humanTestId` of the cancellation's region cancelled
    /// (process condition 206) in the caller's transaction; one already cancelled succeeds, an
    /// unknown one fails. (QorAC)
    int CancelResult(const CGuid& humanTestId, CDatabase& database, CString* error) const;
    /// The statement of CancelResult for the server: the procedure with its six values (region,
    /// result, condition and three the procedure ignores). (QorAC)
    static CString CancelResultStatement(const CDbDialect& dialect);
    /// Takes the values of the recordset's current row; the participant information and the
    /// appendices stay to be loaded. (QorAC)
    int LoadCancellation(const CCancellationsRecordset& rs, CString* error);
    /// Reads the stored cancellation with the identifier it holds, its participant information
    /// and its appendices with their content; one that is not stored fails. (QorAC)
    int ReloadCancellation(CDatabase& database, CString* error);
    /// Points the cancellation at its region and condition item and its appendices at it.
    /// (QorAC)
    int InitCancellation(const SCHEME::CScheme& scheme, const RBD::CRegionArray& regions,
                         CString* error);

private:
    long m_RegionCode = 0;
    CGuid m_CancellationID;
    CParticipantInfoMap m_ParticipantInfo;
    CParticipantCache m_Cache;
    CString m_CreateTime;
    CString m_UpdateTime;
    long m_ConditionCode = 0;
    CString m_Comment;
    long m_CriterionCode = 0;
    CString m_Name;
    CString m_Decision;
    long m_TestTypeCode = 0;
    long m_SubjectsCount = 0;
    long m_TestCount = 0;
    long m_ParticipantsCount = 0;
    long m_CancelledCount = 0;
    int m_IsFullLoad = 0;
    CAttachments m_Attachments;
    _smart_ptr_t<CCancellationAppendixData> m_Appendixes;
    const RBD::CRegion* m_REGION = nullptr;
    const CEnum::CItem* m_Condition = nullptr;
};

class QOR_AC_API CCancellationArray : public _smart_array_t<CCancellation> {
public:
    /// The second text copied into the first; the first is returned.
    CString& GetQuery() {
        m_Query = m_Source;
        return m_Query;
    }
    CString& GetQueryRef() { return m_Query; }
    CString& GetSourceRef() { return m_Source; }

private:
    CString m_Query;
    CString m_Source;
};

class QOR_AC_API CCancellationAppendix : public CObjectAppendix {
public:
    CCancellationAppendix() : m_AppendixID(CString()), m_CancellationFK(CString()) { ClearData(); }
    CCancellationAppendix(const CCancellationAppendix& other) = default;
    CCancellationAppendix& operator=(const CCancellationAppendix& other) = default;
    ~CCancellationAppendix() override {}

    /// Values back to empty, pointers to null, no content. (QorAC)
    void ClearData() override;

    long GetRegionCode() const { return m_RegionCode; }
    void SetRegionCode(const long& value) { m_RegionCode = value; }
    CGuid GetAppendixID() const { return m_AppendixID; }
    void SetAppendixID(const CGuid& value) { m_AppendixID = value; }
    CGuid GetCancellationFK() const { return m_CancellationFK; }
    void SetCancellationFK(const CGuid& value) { m_CancellationFK = value; }
    CString GetFileName() const { return m_FileName; }
    void SetFileName(const CString& value) { m_FileName = value; }
    CString GetCreateTime() const { return m_CreateTime; }
    void SetCreateTime(const CString& value) { m_CreateTime = value; }
    const RBD::CRegion* GetREGION() const { return m_REGION; }
    const CCancellation* GetCancellation() const { return m_CancellationPtr; }
    void SetCancellation(const CCancellation* value) { m_CancellationPtr = value; }

    /// Takes the values and the content of the recordset's current row. (QorAC)
    int LoadDBCA(CCancellationAppendixRecordset& rs, CString* error);
    /// Reads the file at `path` as the content. (QorAC)
    int LoadFileCA(CDatabase& database, const CString& path, CString* error);
    /// Writes the content to `path` whole or not at all, readable by the user only; the file
    /// part of `path` must be a plain base name. (QorAC)
    int SaveFileCA(const CString& path, CString* error) const;
    /// Stores the appendix with its content in the caller's transaction, under a new identifier
    /// when it has none; a file name that is not a plain base name is refused. (QorAC)
    int InsertDBCA(CDatabase& database, CString* error);
    /// Removes the stored appendix; one that is not stored fails. (QorAC)
    int DeleteDBCA(CDatabase& database, CString* error) const;
    /// Points the appendix at its cancellation and region. (QorAC)
    int InitPointersCA(const CCancellation& cancellation, const SCHEME::CScheme& scheme,
                       const RBD::CRegionArray& regions, CString* error);

private:
    CByteArray m_Bytes;
    long m_RegionCode = 0;
    CGuid m_AppendixID;
    CGuid m_CancellationFK;
    CString m_FileName;
    CString m_CreateTime;
    const RBD::CRegion* m_REGION = nullptr;
    const CCancellation* m_CancellationPtr = nullptr;
};

class QOR_AC_API CCancellationAppendixArray : public _smart_array_t<CCancellationAppendix> {
public:
    /// The appendix with this region and identifier; empty when none. (QorAC)
    _smart_ptr_t<CCancellationAppendix> GetByID(const long& region, const CGuid& id) const;
};

class QOR_AC_API CCancellationAppendixData : public CCancellationAppendixArray {
public:
    explicit CCancellationAppendixData(const CCancellation& cancellation)
        : m_Cancellation(cancellation) {}
    /// Shares the appendices of `other`.
    CCancellationAppendixData(const CCancellationAppendixData& other) = default;
    virtual ~CCancellationAppendixData() {}

    const CCancellation& GetCancellation() const { return m_Cancellation; }
    /// Lets go of every appendix. (QorAC)
    virtual void ClearData();
    /// Reads the cancellation's appendices with their content through
    /// CCancellationAppendixRecordset and LoadDBCA. (QorAC)
    int LoadCancellationAppendixData(CDatabase& database, CString* error);

private:
    const CCancellation& m_Cancellation;
};

/// The rows of ac_Cancellations: opened on its default statement, a filter and bound values, or
/// on one cancellation with OpenByID. (QorAC)
class QOR_AC_API CCancellationsRecordset : public CRecordset {
public:
    explicit CCancellationsRecordset(CDatabase* database = nullptr);
    ~CCancellationsRecordset() override {}

    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* fx) override;
    /// Opens on the cancellation of that identifier; 0 with the database's text on failure.
    int OpenByID(const CGuid& id, CString* error);

    long m_Region = 0;
    CString m_CancellationID;
    DBTimeStamp m_CreateTime;
    DBTimeStamp m_UpdateTime;
    long m_CancellationCondition = 0;
    CString m_CancellationComment;
    long m_CriterionCode = 0;
    CString m_CancellationName;
    CString m_Decision;
    long m_TestTypeCode = 0;
    long m_SubjectsCount = 0;
    long m_TestCount = 0;
    CString m_ParticipantInfo;
};

/// The rows of ac_CancellationAppendixes with their content: opened on its default statement,
/// a filter and bound values, or on one cancellation's appendices with OpenByCancellation.
/// (QorAC)
class QOR_AC_API CCancellationAppendixRecordset : public CRecordset {
public:
    explicit CCancellationAppendixRecordset(CDatabase& database);
    /// The content is freed before the recordset closes.
    ~CCancellationAppendixRecordset() override;

    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* fx) override;
    /// Opens on the appendices of that cancellation, oldest first; 0 with the database's text on
    /// failure.
    int OpenByCancellation(const CCancellation& cancellation, CString* error);

    long m_Region = 0;
    CString m_AppendixID;
    CString m_CancellationFK;
    CString m_FileName;
    DBTimeStamp m_CreateTime;
    CByteArray m_FileData;
};
