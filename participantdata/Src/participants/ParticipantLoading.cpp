// Participants and their results from the database: the chained participant load, the reload
// with human tests, answers, marks and complects, the appeal and correction checks, and the
// initialisation against the register and the scheme.
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>
#include <unordered_map>

#include "CComplectArray.h"
#include "CDatabase.h"
#include "CDepartmentArray.h"
#include "CParticipantArray.h"
#include "CRecordset.h"
#include "CRegionArray.h"
#include "CScheme.h"
#include "SchemeLinks.h"
#include "CSchool.h"
#include "CSubjectArray.h"
#include "CTestType.h"
#include "CTestTypeArray.h"
#include "ParticipantColumns.h"
#include "ParticipantQueries.h"
#include "RbdRegionArray.h"
#include "RecordLoading.h"
#include "SheetColumns.h"
#include "CStringHash.h"

using QorUseLoad::CRowReader;
using namespace QorUseLoad::Internal;

namespace {

// Conditions from 100 on are final in the appeal and correction condition tables.
constexpr long kFinalCondition = 100;

// Linear scan that returns the first item with the code, or null when none has it. For example, a
// sex code of 2 against the two-item sex table leaves the pointer null.
const CEnum::CItem* ItemOf(const CEnum& table, long code) {
    for (const CEnum::CItem& item : table) {
        if (item.code == code)
            return &item;
    }
    return nullptr;
}

/// The graduate categories of the schema's table, gathered by the loads. Items are only ever
/// added, so the pointers the participants hold stay valid for the process.
class GraduateCategories {
public:
    // A function-local static, built on first use and shared by every load in the process; the
    // language makes that first construction thread-safe.
    static GraduateCategories& Instance() {
        static GraduateCategories categories;
        return categories;
    }
    // Reads every row into a local list without the lock, then merges under the lock.
    // `try_emplace` keeps an existing item, so a code already known keeps its first name and its
    // pointer. A failed query returns 0 and changes nothing.
    int Refresh(CDatabase& database, CString* error) {
        std::vector<std::pair<long, CString>> rows;
        const int ok = QorUseLoad::ForEachRow(
            database, "SELECT CategoryCode, CategoryName FROM dbo.rbdc_GraduateCategories", {},
            [&](CRecordset& rs) {
                long column = 0;
                CRowReader row(rs, column);
                // The code goes into a local first because the order in which a call's arguments
                // are evaluated is unspecified. Without that, `Text()` could read its column
                // before `Long()`.
                const long code = row.Long();
                rows.emplace_back(code, row.Text());
                return true;
            },
            error);
        if (!ok)
            return 0;
        // The lock covers only the merge, so other threads' `Find` calls are not held up by the
        // query.
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& [code, name] : rows)
            m_items.try_emplace(code, std::make_unique<CEnum::CItem>(code, name));
        return 1;
    }
    // Returns null for a code the table lacks. Each item lives in its own `unique_ptr`, so a
    // returned address survives later inserts into the map.
    const CEnum::CItem* Find(long code) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_items.find(code);
        return found == m_items.end() ? nullptr : found->second.get();
    }

private:
    std::mutex m_mutex;
    std::map<long, std::unique_ptr<CEnum::CItem>> m_items;
};

/// Whether a counting query counts anything: `found` set and 1, or 0 with the error.
int CountsAny(CDatabase& database, const CString& sql, const std::vector<CDatabaseParam>& params,
              int& found, CString* error) {
    // Cleared first, so a failed query leaves `found` at 0.
    found = 0;
    long count = 0;
    if (!QorUseLoad::ReadLong(database, sql, params, count, error))
        return 0;
    // Any positive count gives 1 and zero gives 0; the returned 1 means only that the query ran.
    found = count > 0;
    return 1;
}

}  // namespace

const CEnum& ParticipantSexTexts() {
    // Built once on first call; the codes 0 and 1 are the only ones the table knows.
    static const CEnum table = CEnum::CItem(0, "Мужской") | CEnum::CItem(1, "Женский");
    return table;
}

namespace QorUseLoad {

// The select list of the participant layout under the given alias, in the order `LoadParticipant`
// reads it.
CString ParticipantSelectList(const char* alias) {
    return SelectList(kParticipantLayout, alias);
}

}  // namespace QorUseLoad

// `Begin` decides whether the row is read. On Read the fields follow in `kParticipantColumns`
// order. On Absent it returns 1 with no field set, and on any other start it returns 0. `Begin`
// also sets `flag`, which callers use to leave the row out.
int CParticipant::LoadParticipant(long& column, CRecordset& rs, int& flag, CString* error,
                                  int check) {
    CRowReader row(rs, column);
    const CRowReader::Start start = row.Begin(kParticipantLayout, flag, error, check != 0);
    if (start != CRowReader::Read)
        return start == CRowReader::Absent;
    m_REGIONCODE = row.Long();
    m_ParticipantID = row.Guid();
    m_ParticipantCode = row.Text();
    m_Surname = row.Text();
    m_Name = row.Text();
    m_SecondName = row.Text();
    m_DocumentSeries = row.Text();
    m_DocumentNumber = row.Text();
    m_DocumentHash = row.Text();
    m_DocumentTypeCode = row.Long();
    m_ParticipantSexCode = row.Int();
    m_Class = row.Text();
    m_BirthDay = row.Text();
    m_DeleteType = row.Long();
    m_GraduateCategoryCode = row.Long();
    m_SchoolFK = row.Guid();
    m_Snils = row.Text();
    m_SchoolNumber = row.Text();
    m_PhoneNumber = row.Text();
    m_SchoolOutCode = row.Text();
    m_REGIONCODEFinish = row.Long();
    // The eleven texts from OlkAccapted to MedalPretender, in the layout's order; this list must
    // keep that order.
    for (CString* text :
         {&m_OlkAccapted, &m_HasForeignEducation, &m_AutonomicSchool, &m_HasDisabilities,
          &m_IsRefugee, &m_CompositionPassed, &m_CompositionFailed, &m_IsApproved,
          &m_OrderOfDismission, &m_IsFromExUkraine, &m_MedalPretender})
        *text = row.Text();
    m_PropertyMedal = row.Int();
    return 1;
}

int CParticipantArray::LoadParticipantArray(const CString& sql,
                                            const std::vector<CDatabaseParam>& params,
                                            CDatabase& database, CString* error) {
    // Categories are refreshed first, so `InitParticipant` can resolve `m_GraduateCategoryCode`
    // afterwards.
    if (!GraduateCategories::Instance().Refresh(database, error))
        return 0;
    CParticipantArray fresh;
    int check = 1;
    const int loaded = QorUseLoad::ForEachRow(
        database, sql, params,
        [&](CRecordset& rs) {
            long column = 0;
            int flag = 0;
            _smart_ptr_t<CParticipant> participant(new CParticipant);
            if (!participant->LoadParticipant(column, rs, flag, error, check))
                return false;
            // Only the first row is passed a nonzero `check`.
            check = 0;
            // A flagged row is still counted in `m_rowsRead` but is not added. Each added
            // participant starts with an empty human test array rather than a null one.
            if (!flag) {
                participant->m_HumanTests = _smart_ptr_t<CHumanTestArray>(new CHumanTestArray);
                fresh.Add(participant);
            }
            ++fresh.m_rowsRead;
            return true;
        },
        error);
    // Rows are gathered in `fresh`, which replaces `*this` only after every row is read. A failed
    // load leaves the array as it was.
    if (!loaded)
        return 0;
    *this = std::move(fresh);
    return 1;
}

int CParticipantArray::InitParticipantArray(const SCHEME::CScheme& scheme,
                                            const RBD::CRegionArray& regions, CString* error) {
    // Null entries are skipped. The first failure returns 0, and participants before it stay
    // initialised.
    for (const _smart_ptr_t<CParticipant>& participant : *this) {
        if (participant && !participant->InitParticipant(scheme, regions, error))
            return 0;
    }
    return 1;
}

// Resolves the loaded codes into pointers into the register and the scheme, then links and
// initialises each human test; the first test that fails stops it with 0.
int CParticipant::InitParticipant(const SCHEME::CScheme& scheme, const RBD::CRegionArray& regions,
                                  CString* error) {
    // A code the register or the scheme does not know leaves its pointer null.
    m_REGION = regions.GetByCode(m_REGIONCODE).get();
    m_School =
        m_SchoolFK.IsNull() ? nullptr : regions.GetSchool2(m_REGIONCODE, m_SchoolFK.AsText()).get();
    m_Area = m_School ? m_School->GetArea() : nullptr;
    // The school's region wins when the school has one; otherwise the register's entry for
    // `m_REGIONCODE` is used.
    m_Region = m_School && m_School->GetRegion() ? m_School->GetRegion() : m_REGION;
    // The finish region is looked up in the scheme's regions, not the register, and stays null
    // when the scheme has no region list.
    m_RegionFinish =
        scheme.GetRegions() ? scheme.GetRegions()->GetByCode(m_REGIONCODEFinish).get() : nullptr;
    m_ParticipantSex = ItemOf(ParticipantSexTexts(), m_ParticipantSexCode);
    m_GraduateCategory = GraduateCategories::Instance().Find(m_GraduateCategoryCode);
    if (m_HumanTests) {
        for (const _smart_ptr_t<CHumanTest>& test : *m_HumanTests) {
            if (!test)
                continue;
            // The back pointer is set before `InitHumanTest`, and for every non-null test, even if
            // a later one fails.
            test->m_Participant = this;
            if (!test->InitHumanTest(scheme, regions, error))
                return 0;
        }
    }
    return 1;
}

int CHumanTestArray::InitHumanTestArray(const SCHEME::CScheme& scheme,
                                        const RBD::CRegionArray& regions, CString* error) {
    for (const _smart_ptr_t<CHumanTest>& test : *this) {
        if (test && !test->InitHumanTest(scheme, regions, error))
            return 0;
    }
    return 1;
}

// `m_REGION` comes from the register and the other four links from `LinkScheme` by the test's
// codes. The complect is put into a one-item array only to run the array's initialisation on it.
int CHumanTest::InitHumanTest(const SCHEME::CScheme& scheme, const RBD::CRegionArray& regions,
                              CString* error) {
    m_REGION = regions.GetByCode(m_RegionCode).get();
    const SchemeLinks links =
        LinkScheme(scheme, m_RegionCode, m_DepartmentCode, m_TestTypeCode, m_SubjectCode);
    m_Region = links.region;
    m_Department = links.department;
    m_TestType = links.testType;
    m_Subject = links.subject;
    if (m_Complect) {
        CComplectArray complect;
        complect.Add(m_Complect);
        if (!complect.InitComplectArray(scheme, regions, error))
            return 0;
    }
    return 1;
}

// `Begin` has the same contract as in `LoadParticipant`: Absent returns 1 unread, and any other
// start that is not Read returns 0.
int CHumanTest::_LoadHumanTest(long& column, CRecordset& rs, int& flag, CString* error,
                               bool check) {
    CRowReader row(rs, column);
    const CRowReader::Start start = row.Begin(kHumanTestLayout, flag, error, check);
    if (start != CRowReader::Read)
        return start == CRowReader::Absent;
    m_HumanTestID = row.Guid();
    m_REGIONCODE = row.Long();
    // `m_RegionCode` mirrors REGION because `InitHumanTest` and `LinkScheme` work from
    // `m_RegionCode`.
    m_RegionCode = m_REGIONCODE;
    m_ParticipantFK = row.Guid();
    m_SubjectCode = row.Long();
    m_PackageFK = row.Guid();
    m_FileName = row.Text();
    m_DepartmentCode = row.Text();
    m_TestTypeCode = row.Long();
    m_WaveCode = row.Long();
    m_ExamDate = row.Text();
    m_StationCode = row.Long();
    m_AuditoriumCode = row.Text();
    m_VariantCode = row.Long();
    m_ProcessCondition = row.Long();
    m_ReplicationCondition = row.Long();
    m_HumanTestOld = row.Guid();
    m_ExamID = row.Long();
    // Reads `ReserveAmount` texts into consecutive Reserve slots; the layout lists ten Reserve
    // columns.
    for (long i = 0; i < ReserveAmount; ++i)
        m_Reserves.Set(i, row.Text());
    return 1;
}

namespace {

/// A person's key in the region: one map key text (a pair holding a CString would compare the
/// texts' addresses through its conversion to a pointer).
CString PersonKey(long region, CString id) {
    // The id is taken by value, so `UpperGuid` changes only this copy. Every key on both sides of
    // a lookup is built here, so keys match whatever form `UpperGuid` gives them. Region 50 gives
    // "50/" followed by that form of the id.
    QorUseLoad::UpperGuid(id);
    CString key;
    key.Format("%ld/%s", region, id.GetString());
    return key;
}

/// The participants' keys bound to the two markers of KeyJoin.
using ParticipantKeys = std::vector<CDatabaseParam>;

/// Joins the rows of `region` and `participant` (columns from code) to the keys bound as two
/// arrays, so one statement reads the rows of a whole list of participants.
CString KeyJoin(const char* region, const char* participant) {
    // `unnest` with two arrays pairs them by position: regions {"50","77"} with ids {x,y} give the
    // rows (50,x) and (77,y). The first marker takes the region array and the second the id array,
    // the order of `ParticipantKeys`.
    return CString(
               " JOIN unnest(CAST(? AS int[]), CAST(? AS uuid[])) AS k(REGION, ParticipantID)"
               " ON ") +
           region + " = k.REGION AND " + participant + " = k.ParticipantID";
}

// The answers and marks of the human tests of the participants, attached to their tests.
int LoadResults(
    CDatabase& database, const ParticipantKeys& key,
    const std::unordered_map<CString, _smart_ptr_t<CAnswersData>, CStringHash<CString>>& answers,
    const std::unordered_map<CString, _smart_ptr_t<CMarksData>, CStringHash<CString>>& marks,
    CString* error) {
    // `check` is true only for the first row of each of the two queries and is reset before the
    // second.
    bool check = true;
    int ok = QorUseLoad::ForEachRow(
        database,
        "SELECT " + SelectList(kAnswerLayout, "a") +
            " FROM dbo.res_Answers AS a JOIN dbo.res_HumanTests AS h"
            " ON h.HumanTestID = a.HumanTestFK" +
            KeyJoin("h.REGION", "h.ParticipantFK") +
            " ORDER BY a.HumanTestFK, a.TaskTypeCode, a.TaskNumber",
        key,
        [&](CRecordset& rs) {
            long column = 0;
            int flag = 0;
            CRowReader row(rs, column);
            // Unlike the participant loader, any start other than Read, Absent included, makes the
            // callback return false.
            if (row.Begin(kAnswerLayout, flag, error, check) != CRowReader::Read)
                return false;
            check = false;
            // The test id and the task type are read before the answer fields, keeping to the
            // layout's column order.
            const CString test = row.Guid();
            const long type = row.Long();
            row.Skip(1);  // the task number: the rows come in its order
            _smart_ptr_t<CAnswer> answer(new CAnswer);
            answer->SetAnswerValue(row.Text());
            answer->SetReplaceValue(row.Text());
            // The category comes as text; `atol` gives 0 for empty or non-numeric text.
            answer->SetCategoryValue(std::atol(row.Text().GetString()));
            // An answer whose test is not in the map has already been read and is then dropped.
            const auto found = answers.find(test);
            if (found == answers.end())
                return true;
            // A part is created on its type's first answer. `SetAnswers` refuses types outside
            // 0..3, and the answer is then dropped.
            _smart_ptr_t<CAnswerArray> part = found->second->GetAnswers(type);
            if (!part) {
                part = _smart_ptr_t<CAnswerArray>(new CAnswerArray);
                if (!found->second->SetAnswers(type, part))
                    return true;  // a task type the result has no part for
            }
            // Answers are appended in the query's TaskNumber order, so `GetByNumber(n)` finds the
            // nth answer of the part at index n-1.
            part->Add(answer);
            return true;
        },
        error);
    if (!ok)
        return 0;
    check = true;
    return QorUseLoad::ForEachRow(
        database,
        "SELECT " + SelectList(kMarksLayout, "m") +
            " FROM dbo.res_Marks AS m JOIN dbo.res_HumanTests AS h"
            " ON h.HumanTestID = m.HumanTestID" +
            KeyJoin("h.REGION", "h.ParticipantFK"),
        key,
        [&](CRecordset& rs) {
            long column = 0;
            int flag = 0;
            CRowReader row(rs, column);
            if (row.Begin(kMarksLayout, flag, error, check) != CRowReader::Read)
                return false;
            check = false;
            // The first marks column is HumanTestID, the key the maps are built with.
            const auto found = marks.find(row.Guid());
            if (found == marks.end())
                return true;
            CMarksData& data = *found->second;
            data.SetPrimaryMark(row.Long());
            // The four part marks are held in locals because their result texts come only after
            // the rating. Index i pairs PrimaryMarkA+i with TestResultA+i.
            long parts[4];
            for (long& part : parts)
                part = row.Long();
            data.SetPercentMark(row.Long());
            data.SetMark100(row.Long());
            data.SetMark5(row.Long());
            data.SetMarkX(row.Long());
            data.SetRating(row.Double());
            _smart_ptr_t<CTestResult> results[4];
            for (int i = 0; i < 4; ++i) {
                results[i] = _smart_ptr_t<CTestResult>(new CTestResult);
                results[i]->SetPrimaryMark(parts[i]);
                results[i]->SetTestResult(row.Text());
            }
            // Installs four new result objects, replacing any the marks held before.
            data.SetResults(results[0], results[1], results[2], results[3]);
            return true;
        },
        error);
}

}  // namespace

int CParticipant::ReloadParticipant(CDatabase& database, CString* error) {
    // A one-record list, so the single reload shares all the rounds' logic.
    return ReloadParticipants({this}, database, error);
}

int CParticipant::ReloadParticipants(const std::vector<CParticipant*>& participants,
                                     CDatabase& database, CString* error) {
    // An empty list returns 1 without touching the database.
    if (participants.empty())
        return 1;
    if (!GraduateCategories::Instance().Refresh(database, error))
        return 0;
    // One person's several records (appeals on several results) go to further rounds: each
    // round reads distinct people, so every record gets human tests of its own.
    std::vector<CParticipant*> remaining = participants;
    // For example, records P1 and P2 of one person plus P3 of another: round one reloads P1 and
    // P3, round two reloads P2. A failing round returns 0, and records of earlier rounds stay
    // replaced.
    while (!remaining.empty()) {
        std::set<CString> seen;
        std::vector<CParticipant*> round;
        std::vector<CParticipant*> later;
        for (CParticipant* participant : remaining) {
            const CString key =
                PersonKey(participant->m_REGIONCODE, participant->m_ParticipantID.AsText());
            (seen.insert(key).second ? round : later).push_back(participant);
        }
        if (!ReloadDistinct(round, database, error))
            return 0;
        remaining = std::move(later);
    }
    return 1;
}

// Callers pass records with distinct keys; `slots.emplace` keeps the first index for a key.
// Participants, tests, answers, marks and complects are all read before any record is changed, so
// a failure returns 0 with the records as they were.
int CParticipant::ReloadDistinct(const std::vector<CParticipant*>& participants,
                                 CDatabase& database, CString* error) {
    const size_t count = participants.size();
    std::map<CString, size_t> slots;
    std::vector<CString> regions;
    std::vector<CString> ids;
    for (size_t i = 0; i < count; ++i) {
        CString id = participants[i]->m_ParticipantID.AsText();
        QorUseLoad::UpperGuid(id);
        // The upper-cased id goes both into the slot key and into the id array bound to the query.
        slots.emplace(PersonKey(participants[i]->m_REGIONCODE, id), i);
        CString region;
        // Regions are bound as text and cast to `int[]` by the statement.
        region.Format("%ld", participants[i]->m_REGIONCODE);
        regions.push_back(region);
        ids.push_back(id);
    }
    const ParticipantKeys keys{QorUseLoad::ArrayParam(regions), QorUseLoad::ArrayParam(ids)};
    // Returns `count`, one past the last slot, for a person not in the list.
    auto slotOf = [&](long region, const CString& id) {
        const auto found = slots.find(PersonKey(region, id));
        return found == slots.end() ? count : found->second;
    };

    // A slot stays null until its person's row is read; rows for unknown people are dropped.
    std::vector<std::unique_ptr<CParticipant>> fresh(count);
    int check = 1;
    int ok = QorUseLoad::ForEachRow(
        database,
        "SELECT " + SelectList(kParticipantLayout, "p") + " FROM dbo.rbd_Participants AS p" +
            KeyJoin("p.REGION", "p.ParticipantID"),
        keys,
        [&](CRecordset& rs) {
            long column = 0;
            int flag = 0;
            auto read = std::make_unique<CParticipant>();
            if (!read->LoadParticipant(column, rs, flag, error, check))
                return false;
            check = 0;
            const size_t slot = slotOf(read->m_REGIONCODE, read->m_ParticipantID.AsText());
            if (slot < count)
                fresh[slot] = std::move(read);
            return true;
        },
        error);
    if (!ok)
        return 0;
    // The first person without a row makes the whole reload fail.
    for (size_t i = 0; i < count; ++i) {
        if (!fresh[i]) {
            // The participant is gone: the error text names it, the record stays as it was.
            CString text = "Участник не найден: ";
            if (error)
                *error = text + participants[i]->m_ParticipantID.AsText();
            return 0;
        }
    }

    // Tests are gathered per slot. The answers and marks are reached by the test id text, the key
    // `LoadResults` looks up.
    std::vector<CHumanTestArray> tests(count);
    std::unordered_map<CString, _smart_ptr_t<CAnswersData>, CStringHash<CString>> answers;
    std::unordered_map<CString, _smart_ptr_t<CMarksData>, CStringHash<CString>> marks;
    std::vector<std::pair<long, CGuid>> complectKeys;
    bool checkTests = true;
    // The ORDER BY sets the order of each participant's tests and of `complectKeys`.
    ok = QorUseLoad::ForEachRow(
        database,
        "SELECT " + SelectList(kHumanTestLayout, "h") + " FROM dbo.res_HumanTests AS h" +
            KeyJoin("h.REGION", "h.ParticipantFK") + " ORDER BY h.ExamDate, h.HumanTestID",
        keys,
        [&](CRecordset& rs) {
            long column = 0;
            int flag = 0;
            _smart_ptr_t<CHumanTest> test(new CHumanTest);
            if (!test->_LoadHumanTest(column, rs, flag, error, checkTests))
                return false;
            checkTests = false;
            const size_t slot = slotOf(test->m_REGIONCODE, test->m_ParticipantFK.AsText());
            // A test of an unrequested person is skipped before anything about it is kept.
            if (slot == count)
                return true;
            // Each kept test gets new answer and marks objects, built with the test. The maps hold
            // the same objects, so `LoadResults` fills the test's own.
            test->m_Answers = _smart_ptr_t<CAnswersData>(new CAnswersData(*test));
            test->m_Marks = _smart_ptr_t<CMarksData>(new CMarksData(*test));
            const CString key = test->m_HumanTestID.AsText();
            answers[key] = test->m_Answers;
            marks[key] = test->m_Marks;
            complectKeys.emplace_back(test->m_REGIONCODE, test->m_HumanTestID);
            tests[slot].Add(test);
            return true;
        },
        error);
    if (!ok || !LoadResults(database, keys, answers, marks, error))
        return 0;
    std::vector<CComplectArray> complects;
    if (!CComplectArray::LoadComplectArrays(complectKeys, complects, database, error))
        return 0;
    // The complect lists come in the order the human tests were read.
    size_t next = 0;
    for (CHumanTestArray& list : tests) {
        for (const _smart_ptr_t<CHumanTest>& test : list) {
            // An empty list leaves the test without a complect; otherwise only the list's first
            // complect is taken.
            if (complects[next].Size() > 0)
                test->m_Complect = complects[next].Get(0UL);
            ++next;
        }
    }

    // Everything read: each record takes the new values, keeping its pointers until the next
    // initialisation, and its human tests are replaced in the array it shares with its copies.
    for (size_t i = 0; i < count; ++i) {
        // `self` must take the new values only after all reads succeed. The resolved pointers are
        // copied over, so `self = read` does not null them until the next `InitParticipant`.
        CParticipant& self = *participants[i];
        CParticipant& read = *fresh[i];
        read.m_REGION = self.m_REGION;
        read.m_School = self.m_School;
        read.m_Area = self.m_Area;
        read.m_Region = self.m_Region;
        read.m_RegionFinish = self.m_RegionFinish;
        read.m_ParticipantSex = self.m_ParticipantSex;
        read.m_GraduateCategory = self.m_GraduateCategory;
        // The array object already shared with copies of the record is reused and its contents
        // replaced; a new one is made only when the record had none.
        read.m_HumanTests = self.m_HumanTests ? self.m_HumanTests
                                              : _smart_ptr_t<CHumanTestArray>(new CHumanTestArray);
        *read.m_HumanTests = std::move(tests[i]);
        // Tests point at `self`, not `read`, because `read` is destroyed with `fresh` when the
        // method returns.
        for (const _smart_ptr_t<CHumanTest>& test : *read.m_HumanTests)
            test->m_Participant = &self;
        // These three are not read by `LoadParticipant`, so they are carried over to survive the
        // assignment.
        read.m_Properties = self.m_Properties;
        read.m_RegionCor = self.m_RegionCor;
        read.m_ActiveCorrection = self.m_ActiveCorrection;
        self = read;
    }
    return 1;
}

// Counts appeals on any of the participant's human tests whose condition is below 100. The unnamed
// int is ignored, and a failed query returns 0.
int CParticipant::HasAppeals(CDatabase& database, int, int& found, CString* error) const {
    return CountsAny(database,
                     "SELECT COUNT(*) FROM dbo.ac_Appeals AS a"
                     " JOIN dbo.res_HumanTests AS h ON h.HumanTestID = a.HumanTestFK"
                     " WHERE h.REGION = ? AND h.ParticipantFK = ? AND a.AppealCondition < ?",
                     {CDatabaseParam(m_REGIONCODE), CDatabaseParam(m_ParticipantID.AsText()),
                      CDatabaseParam(kFinalCondition)},
                     found, error);
}

// Unfinished corrections are matched by the participant's region and id directly, without going
// through the human tests.
int CParticipant::HasCorrections(CDatabase& database, int, int& found, CString* error) const {
    return CountsAny(database,
                     "SELECT COUNT(*) FROM dbo.ac_Corrections AS c"
                     " WHERE c.REGION = ? AND c.ParticipantFK = ?"
                     " AND c.CorrectionCondition < ?",
                     {CDatabaseParam(m_REGIONCODE), CDatabaseParam(m_ParticipantID.AsText()),
                      CDatabaseParam(kFinalCondition)},
                     found, error);
}

// Counts only this test's appeals below the final condition, matched by region and test id.
int CHumanTest::HasAppeals(CDatabase& database, int, int& found, CString* error) const {
    return CountsAny(database,
                     "SELECT COUNT(*) FROM dbo.ac_Appeals AS a"
                     " WHERE a.REGION = ? AND a.HumanTestFK = ? AND a.AppealCondition < ?",
                     {CDatabaseParam(m_REGIONCODE), CDatabaseParam(m_HumanTestID.AsText()),
                      CDatabaseParam(kFinalCondition)},
                     found, error);
}
