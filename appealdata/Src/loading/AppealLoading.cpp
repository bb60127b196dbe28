// Appeals from the database: the chained row of an appeal, its sub-records, the pointers into
// the register and the scheme, the list by selector, actions and stores. Statement texts come
// from code; every value is bound.
#include <cstring>
#include <utility>
#include <vector>

#include "AppealRows.h"
#include "AppealUtils.h"
#include "CAppeal.h"
#include "CAppealSelector.h"
#include "CDatabase.h"
#include "CDbDialect.h"
#include "CExamArray.h"
#include "CScheme.h"
#include "ParticipantQueries.h"
#include "RbdRegionArray.h"
#include "RecordLoading.h"

using QorUseLoad::ColumnLayout;
using QorUseLoad::CRowReader;
using QorUseLoad::Execute;
using QorUseLoad::ForEachRow;
using QorUseLoad::Layout;
using namespace QorAC::Internal;

namespace {

// clang-format off
constexpr const char* kAppealColumns[] = {
    "REGION", "AppealID", "HumanTestFK", "AppealType", "DeclinedByCommittee",
    "AppealCondition", "WorkStationCode", "AppealComment", "HumanTestOld", "SessionID",
    "CreateDate", "InProcess", "UpdateDate",
};
// These layouts are read one after another from the same row, after the appeal's columns. Their
// names match the aliases AppealQuery gives the block text, the two counts and the identity
// columns, in the same order.
constexpr const char* kBlockedColumns[] = {"Blocked"};
constexpr const char* kCountColumns[] = {"PreviousAppeals", "PreviousRechecks"};
constexpr const char* kIdentityColumns[] = {"AppealID", "REGION", "ObjectType"};
// clang-format on

constexpr const char* kChangedElsewhere = "Апелляция изменена или удалена другой станцией.";

constexpr ColumnLayout kAppealLayout = Layout(kAppealColumns, 1);
constexpr ColumnLayout kBlockedLayout = Layout(kBlockedColumns, 0);
constexpr ColumnLayout kCountLayout = Layout(kCountColumns, 0);
constexpr ColumnLayout kIdentityLayout = Layout(kIdentityColumns, 0);

// Qualifies each name with the alias and joins the results with commas. Alias "a" with {"REGION",
// "AppealID"} gives "a.REGION, a.AppealID", and a count of zero gives an empty string.
CString SelectList(const char* alias, const char* const* names, long count) {
    CString list;
    for (long i = 0; i < count; ++i) {
        if (i)
            list += ", ";
        list += alias;
        list += ".";
        list += names[i];
    }
    return list;
}

// Takes the count from the array's own size, so a column list and the statement built from it
// cannot disagree on length.
template <size_t N>
CString SelectList(const char* alias, const char* const (&names)[N]) {
    return SelectList(alias, names, static_cast<long>(N));
}

/// The literal 3 of the lists stands for types 1 and 2; no type has bit 0.
long NormalMask(long mask) {
    // Only masks with bit 0 set change: bits 0 and 1 are dropped and the masks of types 1 and 2
    // are added. So 3 becomes ConvertToMask(1) | ConvertToMask(2), and 7 also keeps its bit 2. A
    // mask of 0, or any mask without bit 0, passes through unchanged.
    return (mask & 1)
               ? ((mask & ~3L) | AppealUtils::ConvertToMask(1) | AppealUtils::ConvertToMask(2))
               : mask;
}

// Window types 1, 2 and 3 each select a fixed set of appeal types. Any other value gives 0, which
// GetQuery takes as no type condition at all.
long WindowMask(int windowType) {
    switch (windowType) {
        case 1:
            return NormalMask(3);
        case 2:
            return AppealUtils::ConvertToMask(3) | AppealUtils::ConvertToMask(4);
        case 3:
            return AppealUtils::ConvertToMask(5);
        default:
            return 0;
    }
}

/// The chained row of the appeal list, in the order the dialogs' own statements give it: the
/// appeal, its block text, the library's counts, the identity, the decision, the participant.
/// `where` is built in code from fixed conditions.
CString AppealQuery(const CString& where) {
    // The select order is the read order: LoadAppealRow walks these columns left to right with one
    // running offset, so a column added or moved here must also be added or moved in the matching
    // loader. The block subquery gives NULL when no open block exists, and the counts leave out
    // the appeal itself. The decision join picks the latest non-deleted decision, with dated ones
    // ahead of undated ones.
    CString sql = "SELECT " + SelectList("a", kAppealColumns) +
                  ",\n (SELECT COALESCE(s.IPAddress, '') || ': ' || b.BlockTime"
                  " FROM dbo.rt_Blocks AS b LEFT JOIN dbo.rt_Sessions AS s"
                  " ON s.SessionID = b.SessionFK WHERE b.TableID = '[ac_Appeals]'"
                  " AND b.ObjectID = a.AppealID AND b.CloseTime IS NULL LIMIT 1) AS Blocked,\n"
                  " (SELECT CAST(COUNT(*) AS int) FROM dbo.ac_Appeals AS o"
                  " WHERE o.HumanTestFK = a.HumanTestFK AND o.AppealID <> a.AppealID"
                  " AND o.AppealType IN (1, 2)) AS PreviousAppeals,\n"
                  " (SELECT CAST(COUNT(*) AS int) FROM dbo.ac_Appeals AS o"
                  " WHERE o.HumanTestFK = a.HumanTestFK AND o.AppealID <> a.AppealID"
                  " AND o.AppealType IN (3, 4)) AS PreviousRechecks,\n"
                  " i.AppealID, i.REGION, i.ObjectType, " +
                  SelectList("d", kDecisionColumns) + ",\n " +
                  QorUseLoad::ParticipantSelectList("p") +
                  "\n FROM dbo.ac_Appeals AS a"
                  "\n LEFT JOIN dbo.ac_AppealIdentities AS i ON i.AppealID = a.AppealID"
                  "\n LEFT JOIN dbo.ac_AppealDecisions AS d ON d.DecisionID = ("
                  "SELECT x.DecisionID FROM dbo.ac_AppealDecisions AS x"
                  " WHERE x.AppealID = a.AppealID AND x.IsDeleted = 0"
                  " ORDER BY x.DecisionDate DESC NULLS LAST LIMIT 1)"
                  "\n LEFT JOIN dbo.res_HumanTests AS h ON h.HumanTestID = a.HumanTestFK"
                  "\n LEFT JOIN dbo.rbd_Participants AS p ON p.ParticipantID = h.ParticipantFK"
                  " AND p.REGION = h.REGION";
    // An empty condition selects every appeal.
    if (!where.IsEmpty())
        sql += "\n WHERE " + where;
    // Sorting by region and then by identifier gives the list the same order on every load.
    sql += "\n ORDER BY a.REGION, a.AppealID";
    return sql;
}

/// Reads the appeal of a row of AppealQuery, then its decision and participant chained after it.
int LoadAppealRow(CAppeal& appeal, CRecordset& rs, CString* error) {
    // One offset runs through the appeal, its decision and its participant, and each loader moves
    // it past its own columns. The calls must therefore keep AppealQuery's column order.
    long column = 0;
    int flag = 0;
    if (!appeal.LoadAppeal(column, rs, flag, error))
        return 0;
    int absent = 0;
    if (!appeal.GetDecision()->LoadAppealDecisionData(column, rs, absent, error))
        return 0;
    // The participant is read into a fresh object and attached only when its joined columns were
    // present. An appeal whose human test or participant is missing gets an empty pointer.
    _smart_ptr_t<CParticipant> participant(new CParticipant());
    absent = 0;
    if (!participant->LoadParticipant(column, rs, absent, error, 1))
        return 0;
    appeal.SetParticipant(absent ? _smart_ptr_t<CParticipant>() : participant);
    return 1;
}

/// The sub-records and participants of a list of appeals, one statement per table for the
/// whole list rather than LoadDetails' statements per appeal.
int LoadListDetails(const std::vector<_smart_ptr_t<CAppeal>>& appeals, CDatabase& database,
                    CString* error) {
    // One vector per table collects the sub-records of all appeals, so each table is read with a
    // single statement. Appeals without a participant add nothing to the participants' vector.
    std::vector<CAppealTaskData*> tasks;
    std::vector<CAppealVariantData*> variants;
    std::vector<std::pair<CGuid, CAppealChanges*>> changes;
    std::vector<CAppealBarcodeData*> barcodes;
    std::vector<CAppealAppendixData*> appendixes;
    std::vector<CParticipant*> participants;
    for (const _smart_ptr_t<CAppeal>& appeal : appeals) {
        tasks.push_back(appeal->GetTasks().get());
        variants.push_back(appeal->GetVariant().get());
        changes.emplace_back(appeal->GetAppealID(), appeal->GetChanges().get());
        barcodes.push_back(appeal->GetBarcodes().get());
        appendixes.push_back(appeal->GetAppendixes().get());
        if (_smart_ptr_t<CParticipant> participant = appeal->GetParticipant())
            participants.push_back(participant.get());
    }
    // The loads run in this order and stop at the first failure, which returns 0 with that
    // loader's error. Tables read before the failure keep what they loaded.
    return CAppealTaskData::LoadAppealTaskData(tasks, database, error) &&
           CAppealVariantData::LoadAppealVariantData(variants, database, error) &&
           CAppealChangesRS(&database).Load(changes, error) &&
           CAppealBarcodeData::LoadAppealBarcodeData(barcodes, database, error) &&
           CAppealAppendixData::LoadAppealAppendixData(appendixes, database, error) &&
           CParticipant::ReloadParticipants(participants, database, error);
}

/// Runs the appeal query and reads each row's appeal, then the sub-records of them all.
int LoadAppeals(CAppealArray& appeals, const CString& where,
                const std::vector<CDatabaseParam>& params, CDatabase& database, CString* error) {
    // Appeals are gathered locally. The caller's array is cleared and refilled only when the query
    // and every detail load succeed, so a failure leaves it as it was.
    std::vector<_smart_ptr_t<CAppeal>> loaded;
    const int ok = ForEachRow(
        database, AppealQuery(where), params,
        [&](CRecordset& rs) {
            _smart_ptr_t<CAppeal> appeal(new CAppeal());
            // A row that cannot be read makes the callback return false to ForEachRow, and that
            // appeal is not added.
            if (!LoadAppealRow(*appeal, rs, error))
                return false;
            loaded.push_back(appeal);
            return true;
        },
        error);
    if (!ok)
        return 0;
    if (!LoadListDetails(loaded, database, error))
        return 0;
    appeals.Clear();
    for (const _smart_ptr_t<CAppeal>& appeal : loaded)
        appeals.Add(appeal);
    return 1;
}

}  // namespace

// ---- the appeal -----------------------------------------------------------------------------

int CAppeal::LoadAppeal(long& column, CRecordset& rs, int& flag, CString* error) {
    // The reader shares the caller's column offset, so after a full read it stands past the
    // identity's columns, where LoadAppealRow starts the decision.
    CRowReader row(rs, column);
    switch (row.Begin(kAppealLayout, flag, error)) {
        case CRowReader::Failed:
            return 0;
        case CRowReader::Absent:
            return 1;
        case CRowReader::Read:
            break;
    }
    m_REGIONCODE = row.Long();
    m_AppealID = row.Guid();
    m_HumanTestFK = row.Guid();
    m_AppealTypeCode = row.Long();
    m_DeclinedByCommittee = row.Int();
    m_ConditionCode = row.Long();
    m_WorkStaionCode = row.Long();
    // Kept as stored: a broken comment shows through the getter, not here.
    m_AppealComment = row.Text();
    m_HumanTestOld = row.Guid();
    m_SessionID = row.Guid();
    // ToDate turns a NULL stamp (year 0) into a zero date rather than failing.
    m_CreateDate = ToDate(row.TimeStamp());
    m_InProcess = ToDate(row.TimeStamp());
    m_UpdateDate = ToDate(row.TimeStamp());

    // The station holding the block and since when; NULL when nobody holds it.
    int free = 0;
    // The block column holds the holder's address and the block time joined by ": ". It is NULL
    // when no open block exists, which sets m_Blocked to 0 and empties the text.
    switch (row.Begin(kBlockedLayout, free, error)) {
        case CRowReader::Failed:
            return 0;
        case CRowReader::Absent:
            m_Blocked = 0;
            m_BlockedText.Empty();
            break;
        case CRowReader::Read:
            m_Blocked = 1;
            m_BlockedText = row.Text();
            break;
    }
    // The library's own list counts earlier appeals; a dialog's statement need not.
    if (row.Check(kCountLayout, nullptr)) {
        // The counts are read only when Check finds their columns, so statements without them
        // leave m_PreviousAppeals and m_PreviousRechecks as they were.
        int none = 0;
        if (row.Begin(kCountLayout, none, error) == CRowReader::Failed)
            return 0;
        m_PreviousAppeals = row.Long();
        m_PreviousRechecks = row.Long();
    }

    int absent = 0;
    switch (row.Begin(kIdentityLayout, absent, error)) {
        case CRowReader::Failed:
            return 0;
        case CRowReader::Absent:
            // -1 marks an appeal without an identity row.
            m_Identity = -1;
            break;
        case CRowReader::Read:
            // The identity's AppealID and REGION are passed over; only ObjectType is kept, in
            // m_Identity.
            row.Skip(2);
            m_Identity = row.Long();
            break;
    }
    return 1;
}

// Each sub-record is reloaded with the same batch statements the list uses, here for this appeal
// alone. The chain stops at the first failure, and the participant is reloaded only when the row
// supplied one.
int CAppeal::LoadDetails(CDatabase& database, CString* error) {
    if (!m_Tasks->LoadAppealTaskData(database, error) ||
        !m_Variant->LoadAppealVariantData(database, error) ||
        !CAppealChangesRS(&database).Load(m_AppealID, *m_Changes, error) ||
        !m_Barcodes->LoadAppealBarcodeData(database, error) ||
        !m_Appendixes->LoadAppealAppendixData(database, error))
        return 0;
    if (m_Participant && !m_Participant->ReloadParticipant(database, error))
        return 0;
    return 1;
}

int CAppeal::InitAppeal(const SCHEME::CScheme& scheme, const RBD::CRegionArray& regions,
                        CString* error, bool sub) {
    // Codes are resolved against the register and the built-in enumerations. An unknown type or
    // condition code leaves a null pointer rather than failing.
    m_REGION = regions.GetByCode(m_REGIONCODE).get();
    const CEnum& types = AppealTypeTexts();
    m_AppealType = types.Exists(m_AppealTypeCode) ? types.ByCode(m_AppealTypeCode) : nullptr;
    const CEnum& conditions = AppealConditionTexts();
    m_Condition = conditions.Exists(m_ConditionCode) ? conditions.ByCode(m_ConditionCode) : nullptr;
    // The human test is cleared first, then looked up by identifier among the participant's tests.
    // With several matches the last one wins, and with no participant it stays empty.
    m_HumanTest = _smart_ptr_t<CHumanTest>();
    if (m_Participant) {
        if (!m_Participant->InitParticipant(scheme, regions, error))
            return 0;
        if (_smart_ptr_t<CHumanTestArray> tests = m_Participant->GetHumanTests())
            for (const _smart_ptr_t<CHumanTest>& test : *tests)
                if (test && test->GetHumanTestID() == m_HumanTestFK)
                    m_HumanTest = test;
    }
    // When sub is false, the decision, tasks, variant and appendices are not initialised.
    // InitAppealArray always passes true.
    if (!sub)
        return 1;
    if (!m_Decision->InitAppealDecisionData(scheme, regions, error) ||
        !m_Tasks->InitAppealTaskData(scheme, regions, error) ||
        !m_Variant->InitAppealVariantData(scheme, regions, error))
        return 0;
    // Each appendix gets this appeal as its owner; the first failure stops the loop and returns 0.
    for (const _smart_ptr_t<CAppealAppendix>& appendix : *m_Appendixes)
        if (!appendix->InitAppealAppendix(*this, scheme, regions, error))
            return 0;
    return 1;
}

int CAppeal::ReloadAppeal(CDatabase& database, long typeMask, CString* error) {
    // The identifier is taken before the row callback runs ClearData. It serves both as the bound
    // key and in the not-found text.
    const CGuid id = m_AppealID;
    bool found = false;
    // The type mask is part of the condition, so an appeal whose type the mask excludes reads as
    // not found, exactly like a deleted one.
    const int ok = ForEachRow(
        database,
        AppealQuery("(CAST(? AS int) & (1 << a.AppealType)) <> 0 AND a.AppealID = CAST(? AS uuid)"),
        {CDatabaseParam(NormalMask(typeMask)), CDatabaseParam(id.AsText())},
        [&](CRecordset& rs) {
            // Fresh sub-records, read for this appeal: copies made before keep the old ones.
            ClearData();
            found = true;
            return LoadAppealRow(*this, rs, error) != 0;
        },
        error);
    if (!ok)
        return 0;
    // Finding no row at all is an error of its own. A row that fails to read has already set its
    // error through LoadAppealRow.
    if (!found) {
        CString text;
        text.Format("Апелляция %s не найдена.", id.GetString());
        SetError(error, text);
        return 0;
    }
    // Sub-records are read only after the chained row succeeded, using the per-appeal statements.
    return LoadDetails(database, error);
}

int CAppeal::DoAction(const APPEALRESULT& result, CDatabase& database, CString* error) {
    // from is the condition this object holds. The update below matches it again, so a change made
    // elsewhere since the last load reaches no row.
    const long from = m_ConditionCode;
    const long to = result.ResultCode;
    // Allowed transitions are: staying at the same condition, 0 or 10 to 11, 11 to 12, 12 to 20,
    // and 12 or 20 to 100 or 101. For example, 12 to 20 passes, while 0 to 12 is refused with the
    // error text and no statement is run.
    const bool allowed = to == from || (to == 11 && (from == 0 || from == 10)) ||
                         (to == 12 && from == 11) || (to == 20 && from == 12) ||
                         ((to == 100 || to == 101) && (from == 12 || from == 20));
    if (!allowed) {
        CString text;
        text.Format("Недопустимая смена состояния: %d -> %d.", static_cast<int>(from),
                    static_cast<int>(to));
        SetError(error, text);
        return 0;
    }
    // The comment is checked before any statement runs. In the update, to is bound twice; the
    // second copy stamps InProcess only on a move to 20.
    if (IsDamagedAppealComment(result.Comment)) {
        SetError(error, "Формат комментария был испорчен! (Set)");
        return 0;
    }
    // The stored condition must still be the one read: another station's change wins, and the
    // caller's reload shows it. Actions that carry no comment (registering printing, declining)
    // leave the stored thread as it is: an empty text never means "clear the thread".
    return QorUseLoad::ExecuteChange(
        database,
        "UPDATE dbo.ac_Appeals SET AppealCondition = ?,"
        " AppealComment = COALESCE(NULLIF(?, ''), AppealComment),"
        " UpdateDate = LOCALTIMESTAMP(0),"
        " InProcess = CASE WHEN CAST(? AS int) = 20 THEN LOCALTIMESTAMP(0) ELSE InProcess END"
        " WHERE AppealID = CAST(? AS uuid) AND AppealCondition = ?",
        {CDatabaseParam(to), CDatabaseParam(result.Comment), CDatabaseParam(to),
         CDatabaseParam(m_AppealID.AsText()), CDatabaseParam(from)},
        kChangedElsewhere, error);
}

// A non-zero flag is stored as 1. kChangedElsewhere is the text used when the update reaches no
// row.
int CAppeal::DoDecline(const int& flag, CDatabase& database, CString* error) {
    // Declining holds only for the condition the caller saw, as an action does.
    return QorUseLoad::ExecuteChange(
        database,
        "UPDATE dbo.ac_Appeals SET DeclinedByCommittee = ?, UpdateDate = LOCALTIMESTAMP(0)"
        " WHERE AppealID = CAST(? AS uuid) AND AppealCondition = ?",
        {CDatabaseParam(flag ? 1 : 0), CDatabaseParam(m_AppealID.AsText()),
         CDatabaseParam(m_ConditionCode)},
        kChangedElsewhere, error);
}

// The window's mask is formatted into the text rather than bound, since it comes only from
// WindowMask. For window 1 with the filter " AND AppealType IN (1, 2)", the condition reads "(mask
// & (1 << a.AppealType)) <> 0 AND (AppealType IN (1, 2))". An unknown window with an empty filter
// gives the whole table.
CString CAppeal::GetQuery(const CString& filter, int windowType) {
    CString where;
    if (const long mask = WindowMask(windowType)) {
        where.Format("(%ld & (1 << a.AppealType)) <> 0", mask);
    }
    // Callers write their filter as a continuation (" AND AppealType IN (1, 2)") or whole.
    CString condition = filter;
    condition.Trim();
    // A leading "AND " is dropped in any letter case, so the filter can be joined inside its own
    // parentheses. A filter of only spaces adds nothing.
    if (condition.Left(4).CompareNoCase("AND ") == 0)
        condition = condition.Mid(4);
    if (!condition.IsEmpty())
        where += (where.IsEmpty() ? "(" : " AND (") + condition + ")";
    return AppealQuery(where);
}

// ---- the list -------------------------------------------------------------------------------

int CAppealArray::LoadAppealArray(const CGuid& humanTestId, long typeMask, CDatabase& database,
                                  CString* error) {
    // Loads the appeals of one human test, limited to the types of the mask after NormalMask.
    return LoadAppeals(
        *this, "(CAST(? AS int) & (1 << a.AppealType)) <> 0 AND a.HumanTestFK = CAST(? AS uuid)",
        {CDatabaseParam(NormalMask(typeMask)), CDatabaseParam(humanTestId.AsText())}, database,
        error);
}

int CAppealArray::LoadAppealArray(const CAppealSelector& selector, CDatabase& database,
                                  CString* error) {
    // Starting with "1 = 1" lets every condition be appended with " AND ". Each add call appends
    // exactly one marker and its value, so markers and params stay in the same order. Zero or
    // empty selector fields add no condition.
    CString where = "1 = 1";
    std::vector<CDatabaseParam> params;
    auto add = [&](const char* condition, CDatabaseParam value) {
        where += " AND ";
        where += condition;
        params.push_back(std::move(value));
    };
    if (selector.GetAppealTypeMask())
        add("(CAST(? AS int) & (1 << a.AppealType)) <> 0",
            CDatabaseParam(NormalMask(selector.GetAppealTypeMask())));
    if (selector.GetRegionCode())
        add("a.REGION = ?", CDatabaseParam(selector.GetRegionCode()));
    // Area and school are matched through the participant's school registration. An appeal without
    // a joined participant fails these EXISTS tests and is left out.
    if (selector.GetAreaCode())
        add("EXISTS (SELECT 1 FROM dbo.rbd_Schools AS s JOIN dbo.rbd_Areas AS ar"
            " ON ar.AreaID = s.AreaFK WHERE s.SchoolID = p.SchoolRegistration"
            " AND ar.AreaCode = ?)",
            CDatabaseParam(selector.GetAreaCode()));
    if (selector.GetSchoolCode())
        add("EXISTS (SELECT 1 FROM dbo.rbd_Schools AS s WHERE s.SchoolID = p.SchoolRegistration"
            " AND s.SchoolCode = ?)",
            CDatabaseParam(selector.GetSchoolCode()));
    if (selector.GetSubjectCode())
        add("h.SubjectCode = ?", CDatabaseParam(selector.GetSubjectCode()));
    if (!selector.GetExamDate().IsEmpty())
        add("h.ExamDate = ?", CDatabaseParam(selector.GetExamDate()));
    if (selector.GetConditionCode())
        add("a.AppealCondition = ?", CDatabaseParam(selector.GetConditionCode()));
    // Names are typed beginnings, matched without case.
    const CDbDialect& dialect = database.GetDialect();
    // The dialect appends its own condition and values after those added so far, keeping markers
    // and params in step.
    dialect.AddPrefixMatch(where, params, "p.Surname", selector.GetSurname());
    dialect.AddPrefixMatch(where, params, "p.Name", selector.GetName());
    dialect.AddPrefixMatch(where, params, "p.SecondName", selector.GetSecondName());
    if (!selector.GetDocumentSeries().IsEmpty())
        add("p.DocumentSeries = ?", CDatabaseParam(selector.GetDocumentSeries()));
    if (!selector.GetDocumentNumber().IsEmpty())
        add("p.DocumentNumber = ?", CDatabaseParam(selector.GetDocumentNumber()));
    // Criterion 0 adds nothing. An unknown code sets the error and returns 0 before any query,
    // leaving the array untouched.
    switch (selector.GetCriterionCode()) {
        case 0:
            break;
        case AppealSelectorNS::DeclinedByCommittee:
            where += " AND a.DeclinedByCommittee = 1";
            break;
        case AppealSelectorNS::WithAppendixes:
            where +=
                " AND EXISTS (SELECT 1 FROM dbo.ac_AppealAppendixes AS x"
                " WHERE x.AppealFK = a.AppealID)";
            break;
        case AppealSelectorNS::WithChangedTasks:
            where +=
                " AND EXISTS (SELECT 1 FROM dbo.ac_AppealTasks AS x WHERE x.AppealFK = a.AppealID)";
            break;
        default: {
            CString text;
            text.Format("Неизвестный критерий: %d.", static_cast<int>(selector.GetCriterionCode()));
            SetError(error, text);
            return 0;
        }
    }
    // Identifiers are checked before they reach the server: a mistyped one finds nothing.
    auto addIds = [&](const CString& list) {
        CString markers;
        int start = 0;
        bool any = false;
        while (start <= list.GetLength()) {
            int end = list.Find(',', start);
            if (end < 0)
                end = list.GetLength();
            CString id = list.Mid(start, end - start);
            id.Trim();
            GUID parsed;
            if (!id.IsEmpty()) {
                if (!CGuid::ParseText(id.GetString(), parsed))
                    return false;
                markers += any ? ", CAST(? AS uuid)" : "CAST(? AS uuid)";
                params.push_back(CDatabaseParam(id));
                any = true;
            }
            start = end + 1;
        }
        if (any)
            where += " AND a.AppealID IN (" + markers + ")";
        return true;
    };
    // A malformed identifier yields an empty list with success rather than an error. The single
    // identifier and the list each add their own IN condition, so when both are set an appeal must
    // appear in both.
    if (!addIds(selector.GetAppealID()) || !addIds(selector.GetAppealIDList())) {
        Clear();
        return 1;
    }
    return LoadAppeals(*this, where, params, database, error);
}

int CAppealArray::InitAppealArray(const SCHEME::CScheme& scheme, const RBD::CRegionArray& regions,
                                  CString* error) {
    // Stops at the first appeal that fails; the appeals before it stay initialised.
    for (const _smart_ptr_t<CAppeal>& appeal : *this)
        if (!appeal->InitAppeal(scheme, regions, error, true))
            return 0;
    return 1;
}
