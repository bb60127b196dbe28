// Cancellations in the database: their rows and recordsets, the participant information of the
// ParticipantInfo column, actions, and the appendices with their content. Statement texts come
// from code; every value is bound.
#include "AppealRows.h"
#include "CCancellation.h"
#include "CDatabase.h"
#include "CDbDialect.h"
#include "ParticipantInfoText.h"
#include "RbdRegionArray.h"
#include "RecordLoading.h"
#include "UtilErrors.h"

using QorUseLoad::Execute;
using QorUseLoad::ForEachRow;
using QorUseLoad::ReadLong;
using namespace QorAC::Internal;

namespace {

// Reported both when the stored text cannot be read and when merging or rereading it during a
// store fails.
const char kFormatError[] = "Ошибка формата сведений об участниках отмены.";
const char kNotFound[] = "Отмена не найдена.";

// Takes the identifier by value and returns an upper-cased copy, leaving the caller's text
// unchanged.
CString Upper(CString id) {
    QorUseLoad::UpperGuid(id);
    return id;
}

/// Opens `rs` on its default statement narrowed by `filter`; the text of a failure goes to
/// `error`.
int OpenFiltered(CRecordset& rs, const char* filter, std::vector<CDatabaseParam> params,
                 const char* sort, CString* error) {
    // Filter and sort are set before Open so the default statement is narrowed by them. params
    // bind to the '?' markers of the filter in order. A thrown CException has its message copied
    // and is deleted, and 0 is returned with the recordset not opened.
    rs.m_strFilter = filter;
    rs.m_strSort = sort;
    rs.SetParameters(std::move(params));
    try {
        rs.Open(CRecordset::forwardOnly, nullptr, CRecordset::readOnly);
    } catch (CException* e) {
        SetError(error, UTIL::GetExceptionMessage(e));
        e->Delete();
        return 0;
    }
    return 1;
}

}  // namespace

// ---- recordsets -----------------------------------------------------------------------------

CCancellationsRecordset::CCancellationsRecordset(CDatabase* database) : CRecordset(database) {
    // 13 is the number of RFX calls in DoFieldExchange; the two must change together.
    m_nFields = 13;
}

CString CCancellationsRecordset::GetDefaultSQL() {
    return "[dbo].[ac_Cancellations]";
}

// The order of these calls fixes the column order. ParticipantInfo is bound as plain text, and
// ReloadCancellation parses it from m_ParticipantInfo.
void CCancellationsRecordset::DoFieldExchange(CFieldExchange* fx) {
    fx->SetFieldType(CFieldExchange::outputColumn);
    RFX_Long(fx, "[REGION]", m_Region);
    RFX_Text(fx, "[CancellationID]", m_CancellationID);
    RFX_Date(fx, "[CreateTime]", m_CreateTime);
    RFX_Date(fx, "[UpdateTime]", m_UpdateTime);
    RFX_Long(fx, "[CancellationCondition]", m_CancellationCondition);
    RFX_Text(fx, "[CancellationComment]", m_CancellationComment);
    RFX_Long(fx, "[CriterionCode]", m_CriterionCode);
    RFX_Text(fx, "[CancellationName]", m_CancellationName);
    RFX_Text(fx, "[Decision]", m_Decision);
    RFX_Long(fx, "[TestTypeCode]", m_TestTypeCode);
    RFX_Long(fx, "[SubjectsCount]", m_SubjectsCount);
    RFX_Long(fx, "[TestCount]", m_TestCount);
    RFX_Text(fx, "[ParticipantInfo]", m_ParticipantInfo);
}

// Binds the identifier as text, cast to uuid by the filter, with no sort.
int CCancellationsRecordset::OpenByID(const CGuid& id, CString* error) {
    return OpenFiltered(*this, "CancellationID = CAST(? AS uuid)", {CDatabaseParam(id.AsText())},
                        "", error);
}

CCancellationAppendixRecordset::CCancellationAppendixRecordset(CDatabase& database)
    : CRecordset(&database) {
    // 6 matches the RFX calls below.
    m_nFields = 6;
}

// Frees the binary buffer and closes the recordset only if it is still open, so destroying an
// unopened recordset is allowed.
CCancellationAppendixRecordset::~CCancellationAppendixRecordset() {
    m_FileData.RemoveAll();
    if (IsOpen())
        Close();
}

CString CCancellationAppendixRecordset::GetDefaultSQL() {
    return "[dbo].[ac_CancellationAppendixes]";
}

void CCancellationAppendixRecordset::DoFieldExchange(CFieldExchange* fx) {
    fx->SetFieldType(CFieldExchange::outputColumn);
    RFX_Long(fx, "[Region]", m_Region);
    RFX_Text(fx, "[AppendixID]", m_AppendixID);
    RFX_Text(fx, "[CancellationFK]", m_CancellationFK);
    RFX_Text(fx, "[FileName]", m_FileName);
    RFX_Date(fx, "[CreateTime]", m_CreateTime);
    RFX_Binary(fx, "[FileData]", m_FileData);
}

int CCancellationAppendixRecordset::OpenByCancellation(const CCancellation& cancellation,
                                                       CString* error) {
    // Region and owner identifier narrow the rows. The sort ends with AppendixID, so appendices
    // with the same time and name still come back in a fixed order.
    return OpenFiltered(*this, "Region = ? AND CancellationFK = CAST(? AS uuid)",
                        {CDatabaseParam(cancellation.GetRegionCode()),
                         CDatabaseParam(cancellation.GetCancellationID().AsText())},
                        "CreateTime, FileName, AppendixID", error);
}

// ---- the cancellation -----------------------------------------------------------------------

int CCancellation::CanCompleteInputCL() const {
    // Only condition codes 10 and 12 allow completing the input; every other code, including an
    // unknown one, gives 0.
    return m_ConditionCode == 10 || m_ConditionCode == 12 ? 1 : 0;
}

namespace {

/// The map and counts of a stored ParticipantInfo text; nothing changes when it is malformed.
int TakeParticipantInfo(const CString& text, CCancellation::CParticipantInfoMap& map,
                        long& participants, long& cancelled, CString* error) {
    // The text is parsed first; if that fails, map and counts keep their old values. Example:
    // results 1, 0, 1 give 3 participants and 2 cancelled. The parser refuses repeated
    // identifiers, so the map size equals the number of rows.
    std::vector<ParticipantInfoRow> rows;
    if (!ParseParticipantInfo(text, rows)) {
        SetError(error, kFormatError);
        return 0;
    }
    CCancellation::CParticipantInfoMap read;
    cancelled = 0;
    for (const ParticipantInfoRow& row : rows) {
        _smart_ptr_t<CParticipantInfo> info(new CParticipantInfo());
        info->SetHumanTestID(row.humanTestId);
        info->SetResult(row.result);
        read[row.humanTestId] = info;
        cancelled += row.result == 1 ? 1 : 0;
    }
    participants = static_cast<long>(read.size());
    map = std::move(read);
    return 1;
}

}  // namespace

namespace {

/// The stored ParticipantInfo text of a cancellation; 0 with a text when it is not stored.
int StoredParticipantInfo(CDatabase& database, const CGuid& id, CString& text, CString* error) {
    // The dialect casts the column so its long text reads as an ordinary string. No matching row
    // gives kNotFound; a query failure keeps the text set by ForEachRow.
    bool found = false;
    const int ok = ForEachRow(
        database,
        "SELECT " + database.GetDialect().CastLongText("ParticipantInfo") +
            " FROM dbo.ac_Cancellations WHERE CancellationID = CAST(? AS uuid)",
        {CDatabaseParam(id.AsText())},
        [&](CRecordset& rs) {
            found = true;
            rs.GetFieldValue(short(0), text);
            return true;
        },
        error);
    if (!ok)
        return 0;
    if (!found) {
        SetError(error, kNotFound);
        return 0;
    }
    return 1;
}

}  // namespace

// Replaces the map and both counts from the stored text. m_IsFullLoad is set only when reading and
// parsing both succeed.
int CCancellation::LoadParticipantInfos(CDatabase& database, CString* error) {
    CString text;
    if (!StoredParticipantInfo(database, m_CancellationID, text, error))
        return 0;
    if (!TakeParticipantInfo(text, m_ParticipantInfo, m_ParticipantsCount, m_CancelledCount, error))
        return 0;
    m_IsFullLoad = 1;
    return 1;
}

// Reads the current stored text, merges this object's results into it with
// WriteParticipantResults, then parses both texts to compare them. Null map entries are skipped.
// The update runs only when the parsed rows differ.
int CCancellation::StoreParticipantInfos(CDatabase& database, CString* error) {
    CString stored;
    if (!StoredParticipantInfo(database, m_CancellationID, stored, error))
        return 0;
    std::vector<ParticipantInfoRow> rows;
    for (const auto& [id, info] : m_ParticipantInfo) {
        if (!info)
            continue;
        ParticipantInfoRow row;
        row.humanTestId = Upper(info->GetHumanTestID().AsText());
        row.result = info->GetResult();
        rows.push_back(row);
    }
    CString written;
    std::vector<ParticipantInfoRow> before, after;
    if (!WriteParticipantResults(stored, rows, written) || !ParseParticipantInfo(stored, before) ||
        !ParseParticipantInfo(written, after)) {
        SetError(error, kFormatError);
        return 0;
    }
    // Differing sizes mean a change. Otherwise rows are compared index by index, so a different
    // order also counts as a change. Example: before [A:1, B:0] and after [A:1, B:1] differ at
    // index 1.
    bool changed = before.size() != after.size();
    for (size_t i = 0; !changed && i < after.size(); ++i)
        changed =
            before[i].humanTestId != after[i].humanTestId || before[i].result != after[i].result;
    // Nothing changed: nothing to write, and the change time stays.
    if (changed &&
        !QorUseLoad::ExecuteChange(
            database,
            "UPDATE dbo.ac_Cancellations SET ParticipantInfo = CAST(? AS xml),"
            " UpdateTime = LOCALTIMESTAMP(0) WHERE CancellationID = CAST(? AS uuid)",
            {CDatabaseParam(written), CDatabaseParam(m_CancellationID.AsText())}, kNotFound, error))
        return 0;
    // Counts follow the merged text even when nothing was written. Example: results 1, 1, 0 give 3
    // participants and 2 cancelled. The map itself is not reloaded.
    m_ParticipantsCount = static_cast<long>(after.size());
    m_CancelledCount = 0;
    for (const ParticipantInfoRow& row : after)
        m_CancelledCount += row.result == 1 ? 1 : 0;
    return 1;
}

// The target code must be a known condition. The update matches only while the stored condition
// still equals the one this object read, and a reread confirms the result. Example: read 10,
// target 12; if another station already set 11, no row matches, the reread sees 11, and the call
// fails. Object fields change only after the reread confirms the change.
int CCancellation::DoActionCL(const CANCELLATIONRESULT& result, CDatabase& database,
                              CString* error) {
    const long from = m_ConditionCode;
    const long to = result.ResultCode;
    const CEnum& conditions = CancellationConditionTexts();
    if (!conditions.Exists(to)) {
        CString text;
        text.Format("Неизвестное состояние отмены: %d.", static_cast<int>(to));
        SetError(error, text);
        return 0;
    }
    const CString comment = result.GetCancellationCommentStruct();
    // The stored condition must still be the one read: another station's change wins.
    if (!Execute(database,
                 "UPDATE dbo.ac_Cancellations SET CancellationCondition = ?,"
                 " CancellationComment = ?, UpdateTime = LOCALTIMESTAMP(0)"
                 " WHERE CancellationID = CAST(? AS uuid) AND CancellationCondition = ?",
                 {CDatabaseParam(to), CDatabaseParam(comment),
                  CDatabaseParam(m_CancellationID.AsText()), CDatabaseParam(from)},
                 error))
        return 0;
    bool found = false;
    bool stored = false;
    DBTimeStamp updated;
    if (!ForEachRow(
            database,
            "SELECT CancellationCondition, CancellationComment, UpdateTime"
            " FROM dbo.ac_Cancellations WHERE CancellationID = CAST(? AS uuid)",
            {CDatabaseParam(m_CancellationID.AsText())},
            [&](CRecordset& rs) {
                // The reader advances `column` as it reads, so Long, Text and TimeStamp must
                // follow the order of the SELECT list.
                long column = 0;
                QorUseLoad::CRowReader row(rs, column);
                found = true;
                const long condition = row.Long();
                // Success means the row now holds the target condition and this comment. A row
                // another station had already set to the same values also passes.
                stored = condition == to && row.Text() == comment;
                updated = row.TimeStamp();
                return true;
            },
            error))
        return 0;
    // Nothing stored must not look stored.
    if (!found) {
        SetError(error, kNotFound);
        return 0;
    }
    if (!stored) {
        SetError(error, "Отмена изменена другой станцией.");
        return 0;
    }
    m_ConditionCode = to;
    m_Condition = conditions.ByCode(to);
    m_Comment = comment;
    // The update time is taken from the reread row, so it is the value the server stored,
    // formatted with the time.
    m_UpdateTime = ToText(updated, true);
    return 1;
}

// Copies the scalar columns only; participant information, appendices and the region pointer are
// left alone. An unknown condition code leaves m_Condition null. The error argument is unused, and
// the result is always 1.
int CCancellation::LoadCancellation(const CCancellationsRecordset& rs, CString*) {
    m_RegionCode = rs.m_Region;
    m_CancellationID = Upper(rs.m_CancellationID);
    m_CreateTime = ToText(rs.m_CreateTime, true);
    m_UpdateTime = ToText(rs.m_UpdateTime, true);
    m_ConditionCode = rs.m_CancellationCondition;
    const CEnum& conditions = CancellationConditionTexts();
    m_Condition = conditions.Exists(m_ConditionCode) ? conditions.ByCode(m_ConditionCode) : nullptr;
    m_Comment = rs.m_CancellationComment;
    m_CriterionCode = rs.m_CriterionCode;
    m_Name = rs.m_CancellationName;
    m_Decision = rs.m_Decision;
    m_TestTypeCode = rs.m_TestTypeCode;
    m_SubjectsCount = rs.m_SubjectsCount;
    m_TestCount = rs.m_TestCount;
    return 1;
}

// Everything is read aside first: the row, its participant text and its appendices. This record is
// replaced only once all of them succeed, and a missing row gives kNotFound.
int CCancellation::ReloadCancellation(CDatabase& database, CString* error) {
    CCancellationsRecordset rs(&database);
    if (!rs.OpenByID(m_CancellationID, error))
        return 0;
    if (rs.IsEOF()) {
        SetError(error, kNotFound);
        return 0;
    }
    // Read aside first: a malformed text or a failed appendix keeps the record as it was.
    CParticipantInfoMap infos;
    long participants = 0, cancelled = 0;
    if (!TakeParticipantInfo(rs.m_ParticipantInfo, infos, participants, cancelled, error))
        return 0;
    // The row is copied into a fresh record and the recordset is closed before the appendix query
    // opens another recordset on the same connection.
    CCancellation fresh;
    fresh.LoadCancellation(rs, error);
    rs.Close();
    // The appendix query is narrowed by the fresh record's region and identifier, which come from
    // the row just read.
    CCancellationAppendixData read(fresh);
    if (!read.LoadCancellationAppendixData(database, error))
        return 0;
    // The list belongs to this record: its appendices point back here once initialised.
    _smart_ptr_t<CCancellationAppendixData> appendixes(new CCancellationAppendixData(*this));
    // Copies only the array part of the loaded list, so the new list keeps this record as its
    // owner.
    static_cast<CCancellationAppendixArray&>(*appendixes) = read;
    // Attachments and cache are saved here and put back after the whole-object assignment, which
    // would otherwise replace them with those of fresh.
    const CAttachments attachments = m_Attachments;
    const CParticipantCache cache = m_Cache;
    *this = fresh;
    m_Attachments = attachments;
    m_Cache = cache;
    m_Appendixes = appendixes;
    m_ParticipantInfo = std::move(infos);
    m_ParticipantsCount = participants;
    m_CancelledCount = cancelled;
    m_IsFullLoad = 1;
    return 1;
}

// Resolves the region pointer and the condition text, then the appendix pointers. m_Appendixes
// must already be set, as ReloadCancellation leaves it. The first appendix that fails stops the
// loop; the ones before it stay initialised.
int CCancellation::InitCancellation(const SCHEME::CScheme& scheme, const RBD::CRegionArray& regions,
                                    CString* error) {
    m_REGION = regions.GetByCode(m_RegionCode).get();
    const CEnum& conditions = CancellationConditionTexts();
    m_Condition = conditions.Exists(m_ConditionCode) ? conditions.ByCode(m_ConditionCode) : nullptr;
    for (const _smart_ptr_t<CCancellationAppendix>& appendix : *m_Appendixes)
        if (!appendix->InitPointersCA(*this, scheme, regions, error))
            return 0;
    return 1;
}

// ---- appendices -----------------------------------------------------------------------------

int CCancellationAppendix::LoadDBCA(CCancellationAppendixRecordset& rs, CString* error) {
    // The content block is built before any field is set, so a failed allocation leaves the
    // appendix unchanged.
    _smart_ptr_t<CData> content = MakeData(rs.m_FileData.GetData(), rs.m_FileData.GetSize());
    if (!content) {
        SetError(error, "Недостаточно памяти.");
        return 0;
    }
    m_RegionCode = rs.m_Region;
    m_AppendixID = Upper(rs.m_AppendixID);
    m_CancellationFK = Upper(rs.m_CancellationFK);
    m_FileName = rs.m_FileName;
    m_CreateTime = ToText(rs.m_CreateTime, true);
    m_AppendixData = content;
    return 1;
}

// The database argument is not used; reading goes through the base LoadFile.
int CCancellationAppendix::LoadFileCA(CDatabase&, const CString& path, CString* error) {
    return LoadFile(path, error);
}

int CCancellationAppendix::SaveFileCA(const CString& path, CString* error) const {
    // The name the caller puts last comes from the database.
    CString native = path;
    native.Replace('\\', '/');
    // Only the last component is checked. Example: "dir/a.pdf" checks "a.pdf". A path without '/'
    // gives ReverseFind -1, so Mid(0) checks the whole path. Folders before the name are not
    // checked.
    if (!CheckFileName(native.Mid(native.ReverseFind('/') + 1), error))
        return 0;
    return SaveFile(path, error);
}

// A null identifier gets a new one. The identifier and creation time are kept only after both the
// insert and the read-back succeed. Since the insert does not set CreateTime, the stored value is
// read back.
int CCancellationAppendix::InsertDBCA(CDatabase& database, CString* error) {
    if (!CheckFileName(m_FileName, error))
        return 0;
    const CGuid id = m_AppendixID.IsNull() ? CGuid::New() : m_AppendixID;
    const CDatabaseParam content = ContentParam(m_AppendixData);
    if (!Execute(database,
                 "INSERT INTO dbo.ac_CancellationAppendixes (Region, AppendixID, CancellationFK,"
                 " FileName, FileData) VALUES (?, CAST(? AS uuid), CAST(? AS uuid), ?, ?)",
                 {CDatabaseParam(m_RegionCode), CDatabaseParam(id.AsText()),
                  CDatabaseParam(m_CancellationFK.AsText()), CDatabaseParam(m_FileName), content},
                 error))
        return 0;
    DBTimeStamp created;
    if (!ForEachRow(
            database,
            "SELECT CreateTime FROM dbo.ac_CancellationAppendixes"
            " WHERE AppendixID = CAST(? AS uuid)",
            {CDatabaseParam(id.AsText())},
            [&](CRecordset& rs) {
                long column = 0;
                created = QorUseLoad::CRowReader(rs, column).TimeStamp();
                return true;
            },
            error))
        return 0;
    m_AppendixID = id;
    m_CreateTime = ToText(created, true);
    return 1;
}

// Counting first means deleting an appendix that is not stored fails with a text instead of
// succeeding with no rows removed. The count and the delete are two separate statements.
int CCancellationAppendix::DeleteDBCA(CDatabase& database, CString* error) const {
    const std::vector<CDatabaseParam> key = {CDatabaseParam(m_AppendixID.AsText())};
    long stored = 0;
    if (!ReadLong(database,
                  "SELECT count(*) FROM dbo.ac_CancellationAppendixes"
                  " WHERE AppendixID = CAST(? AS uuid)",
                  key, stored, error))
        return 0;
    // Deleting what is not there must not look done.
    if (stored == 0) {
        CString text;
        text.Format("Приложение %s не найдено.", m_AppendixID.AsText().GetString());
        SetError(error, text);
        return 0;
    }
    return Execute(database,
                   "DELETE FROM dbo.ac_CancellationAppendixes WHERE AppendixID = CAST(? AS uuid)",
                   key, error);
}

// The scheme and error arguments are not used, and the result is always 1. The typed pointer stays
// const; only the base gets a changeable one.
int CCancellationAppendix::InitPointersCA(const CCancellation& cancellation, const SCHEME::CScheme&,
                                          const RBD::CRegionArray& regions, CString*) {
    m_CancellationPtr = &cancellation;
    // The base keeps a changeable owner for the dialogs that attach files to it.
    SetObjectAppendixCancellation(const_cast<CCancellation*>(&cancellation));
    m_REGION = regions.GetByCode(m_RegionCode).get();
    return 1;
}

// Same search as the appeal version: null entries are skipped, the first match on region and
// identifier is returned, or an empty pointer.
_smart_ptr_t<CCancellationAppendix> CCancellationAppendixArray::GetByID(const long& region,
                                                                        const CGuid& id) const {
    for (const _smart_ptr_t<CCancellationAppendix>& appendix : *this)
        if (appendix && appendix->GetRegionCode() == region && appendix->GetAppendixID() == id)
            return appendix;
    return _smart_ptr_t<CCancellationAppendix>();
}

void CCancellationAppendixData::ClearData() {
    Clear();
}

// Appendices are gathered into a local array, and this list is replaced only after every row has
// loaded. A failure partway leaves the previous list untouched, and exceptions from moving through
// the rows are turned into the error text.
int CCancellationAppendixData::LoadCancellationAppendixData(CDatabase& database, CString* error) {
    CCancellationAppendixArray loaded;
    CCancellationAppendixRecordset rs(database);
    if (!rs.OpenByCancellation(m_Cancellation, error))
        return 0;
    try {
        // Each row becomes a new appendix; the recordset's destructor closes it on every return
        // path.
        for (; !rs.IsEOF(); rs.MoveNext()) {
            _smart_ptr_t<CCancellationAppendix> appendix(new CCancellationAppendix());
            if (!appendix->LoadDBCA(rs, error))
                return 0;
            loaded.Add(appendix);
        }
    } catch (CException* e) {
        SetError(error, UTIL::GetExceptionMessage(e));
        e->Delete();
        return 0;
    }
    CCancellationAppendixArray::operator=(loaded);
    return 1;
}

// The first text has three markers and writes its last three values itself; the second is built by
// the dialect with six markers. CancelResult binds the extra three only for PostgreSQL, so the
// text used there must be the six-marker one.
CString CCancellation::CancelResultStatement(const CDbDialect& dialect) {
    return dialect.AsWrittenOr(CString("{CALL dbo.qor_res_CancelResult(?, ?, ?, 1, NULL, 1)}"),
                               dialect.ExecProcedure("dbo.qor_res_CancelResult", 6));
}

int CCancellation::CancelResult(const CGuid& humanTestId, CDatabase& database,
                                CString* error) const {
    const CDbDialect& dialect = database.GetDialect();
    // Region, human test identifier and the fixed 206 are bound for every server. PostgreSQL gets
    // 1, NULL and 1 appended in the positions the other text writes literally.
    std::vector<CDatabaseParam> params = {
        CDatabaseParam(m_RegionCode), CDatabaseParam(humanTestId.AsText()), CDatabaseParam(206L)};
    // The SQL Server text carries the last three values as written.
    if (dialect.GetServer() == CDbDialect::PostgreSQL) {
        params.emplace_back(1L);
        params.push_back(CDatabaseParam::Null());
        params.emplace_back(1L);
    }
    return Execute(database, CancelResultStatement(dialect), params, error);
}
