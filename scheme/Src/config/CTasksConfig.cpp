/*
 * Keeps a subject's tasks configuration as exercises in a key-ordered map, each with its own
 * key-ordered map of criteria whose Parent pointer leads back to the owning exercise. Every path
 * that copies an exercise into the map (copying the object, AddExersise by value, reading an
 * archive) must relink those pointers, which LinkCriteria does. Two cursors walk the exercises and
 * the current exercise's criteria; they hold keys, not pointers, so each read looks the key up
 * again. The content also travels as '#'-separated number|criterion text filled into numbered
 * slots, and as an archive block led by the subject ID, or -1 for none.
 */
#include "CTasksConfig.h"

#include <cstdlib>
#include <vector>

#include "config/BlockCount.h"

namespace SCHEME {

namespace {

// Least bytes of an exercise and of a criterion in a block (numbers and two empty texts).
constexpr ULONGLONG MinExerciseBytes = 5 * 4 + 2;
constexpr ULONGLONG MinCriterionBytes = 3 * 4 + 2;

/// Tokens of `text` between the delimiter; runs of delimiters give no empty tokens.
std::vector<CString> Tokens(const CString& text, const char* delimiter) {
    std::vector<CString> tokens;
    // Tokenize moves start past each token and sets it to -1 once no token is left; the token
    // returned with it is not kept. Example: "1|a##2|b#" with "#" gives "1|a" and "2|b".
    int start = 0;
    for (CString token = text.Tokenize(delimiter, start); start >= 0;
         token = text.Tokenize(delimiter, start))
        tokens.push_back(token);
    return tokens;
}

}  // namespace

CTasksConfig::CTasksConfig(const CTasksConfig& other)
    : m_subjectID(other.m_subjectID),
      m_initiated(other.m_initiated),
      m_parent(other.m_parent),
      m_view(other.m_view),
      m_exercises(other.m_exercises),
      m_currentExercise(other.m_currentExercise),
      m_currentCriterion(other.m_currentCriterion) {
    // The copied criteria still point at the other object's exercises; relinking points each at
    // this copy's own exercise.
    for (auto& [number, exercise] : m_exercises)
        LinkCriteria(exercise);
}

CTasksConfig& CTasksConfig::operator=(const CTasksConfig& other) {
    if (this != &other) {
        // The copy is built before anything is assigned, so a throw while copying leaves this
        // object as it was.
        CTasksConfig copy(other);
        *this = std::move(copy);
    }
    return *this;
}

CTasksConfig::~CTasksConfig() = default;

// Sums the criteria of every exercise; 0 when there are no exercises.
unsigned CTasksConfig::TotalCriteriesCount() const {
    unsigned count = 0;
    for (const auto& [number, exercise] : m_exercises)
        count += unsigned(exercise.Criteria.size());
    return count;
}

// The cursors keep their keys; with the map empty ExerciseUnderCursor finds nothing and returns
// nullptr.
void CTasksConfig::Clear() {
    SetParent(nullptr);
    m_subjectID = -1;
    m_exercises.clear();
}

// Needed whenever an exercise has been copied or moved into its map slot, since its criteria were
// copied with the old address in Parent.
void CTasksConfig::LinkCriteria(exercise_t& exercise) {
    for (auto& [key, criterion] : exercise.Criteria)
        criterion.Parent = &exercise;
}

void CTasksConfig::LinkCriteria() {
    if (m_exercises.empty())
        return;
    for (auto& [number, exercise] : m_exercises)
        LinkCriteria(exercise);
    // Only set when at least one exercise exists; while it is 0 operator<< writes the empty -1
    // block.
    m_initiated = 1;
}

CTasksConfig::exercise_t* CTasksConfig::AddExersise(CString displayValue, CString description,
                                                    long taskTypeCode, long number,
                                                    long configurationID, long taskNumber) {
    // A number already present returns nullptr and leaves the stored exercise untouched;
    // FromString relies on this to find a repeated number.
    if (m_exercises.count(number))
        return nullptr;
    exercise_t& exercise = m_exercises[number];
    exercise.Number = number;
    exercise.TaskNumber = taskNumber;
    exercise.DisplayValue = displayValue;
    exercise.Description = description;
    exercise.TaskTypeCode = taskTypeCode;
    exercise.ConfigurationID = configurationID;
    return &exercise;
}

int CTasksConfig::AddExersise(exercise_t exercise) {
    // A new number copies the exercise in and returns 1; an existing one is overwritten and
    // returns 0. Either way the criteria came with the argument's address, hence the relink.
    auto [it, inserted] = m_exercises.try_emplace(exercise.Number, exercise);
    if (!inserted)
        it->second = std::move(exercise);
    LinkCriteria(it->second);
    return inserted ? 1 : 0;
}

CTasksConfig::criterion_t* CTasksConfig::AddCriterion(long exerciseNumber, CString displayValue,
                                                      CString description, long number,
                                                      long configurationID, long taskNumber) {
    auto found = m_exercises.find(exerciseNumber);
    if (found == m_exercises.end())
        return nullptr;
    // operator[] creates the criterion or reuses the one under that number, whose fields are then
    // overwritten.
    criterion_t& criterion = found->second.Criteria[number];
    criterion.Number = number;
    criterion.ConfigurationID = configurationID;
    criterion.TaskNumber = taskNumber;
    criterion.DisplayValue = displayValue;
    criterion.Description = description;
    criterion.Parent = &found->second;
    return &criterion;
}

int CTasksConfig::AddCriterion(exercise_t& exercise, criterion_t criterion) {
    // A Parent already set is kept. operator>> passes a local exercise here; AddExersise relinks
    // once that exercise is copied into the map.
    if (!criterion.Parent)
        criterion.Parent = &exercise;
    // A duplicate number keeps the stored criterion and returns 0.
    return exercise.Criteria.try_emplace(criterion.Number, std::move(criterion)).second ? 1 : 0;
}

CTasksConfig::criterion_t* CTasksConfig::AddCriterion(CString, CString, long, long, long) {
    return nullptr;
}

int CTasksConfig::RemoveExercise(long number) {
    return m_exercises.erase(number) ? 1 : 0;
}

// Matches by address, so only a pointer into this object's map is found; 0 otherwise.
int CTasksConfig::RemoveExercise(exercise_t* exercise) {
    if (!exercise)
        return 0;
    for (auto it = m_exercises.begin(); it != m_exercises.end(); ++it)
        if (&it->second == exercise) {
            m_exercises.erase(it);
            return 1;
        }
    return 0;
}

int CTasksConfig::RemoveCriterion(long exerciseNumber, long number) {
    auto found = m_exercises.find(exerciseNumber);
    if (found == m_exercises.end())
        return 0;
    return found->second.Criteria.erase(number) ? 1 : 0;
}

int CTasksConfig::RemoveCriterion(criterion_t* criterion) {
    if (!criterion)
        return 0;
    // With a Parent, whatever criterion that exercise holds under this Number is erased, without
    // checking that it is this one.
    if (criterion->Parent)
        return criterion->Parent->Criteria.erase(criterion->Number) ? 1 : 0;
    // Without a Parent, every exercise is scanned for the criterion's address.
    for (auto& [number, exercise] : m_exercises)
        for (auto it = exercise.Criteria.begin(); it != exercise.Criteria.end(); ++it)
            if (&it->second == criterion) {
                exercise.Criteria.erase(it);
                return 1;
            }
    return 0;
}

// The first match in exercise-key order wins when several exercises share type and task number.
CTasksConfig::exercise_t* CTasksConfig::FindExercise(long taskTypeCode, long taskNumber) {
    for (auto& [number, exercise] : m_exercises)
        if (exercise.TaskTypeCode == taskTypeCode && exercise.TaskNumber == taskNumber)
            return &exercise;
    return nullptr;
}

// Matches the criterion key, not its TaskNumber, in exercises of the given type; the lowest
// exercise key holding it wins.
CTasksConfig::criterion_t* CTasksConfig::FindCriterion(long taskTypeCode, long number) {
    for (auto& [key, exercise] : m_exercises) {
        if (exercise.TaskTypeCode != taskTypeCode)
            continue;
        auto found = exercise.Criteria.find(number);
        if (found != exercise.Criteria.end())
            return &found->second;
    }
    return nullptr;
}

CTasksConfig::exercise_t* CTasksConfig::GetLastExercise() {
    // The exercise with the largest key, or nullptr when empty.
    return m_exercises.empty() ? nullptr : &m_exercises.rbegin()->second;
}

// Looking the key up on each call means a removed exercise gives nullptr rather than a stale
// pointer.
CTasksConfig::exercise_t* CTasksConfig::ExerciseUnderCursor() {
    if (!m_currentExercise)
        return nullptr;
    auto found = m_exercises.find(*m_currentExercise);
    return found == m_exercises.end() ? nullptr : &found->second;
}

int CTasksConfig::FirstOrDefaultExercise() {
    m_currentExercise.reset();
    if (m_exercises.empty())
        return 0;
    // The smallest key becomes current; with no exercises the reset above leaves no cursor and 0
    // is returned.
    m_currentExercise = m_exercises.begin()->first;
    return 1;
}

int CTasksConfig::MoveNextExercise() {
    if (!m_currentExercise)
        return 0;
    // upper_bound finds the next larger key even if the current exercise was removed meanwhile. At
    // the end the cursor is cleared, so further calls return 0 until FirstOrDefaultExercise.
    auto next = m_exercises.upper_bound(*m_currentExercise);
    if (next == m_exercises.end()) {
        m_currentExercise.reset();
        return 0;
    }
    m_currentExercise = next->first;
    return 1;
}

CTasksConfig::exercise_t* CTasksConfig::GetCurrentExercise() {
    return ExerciseUnderCursor();
}

// The criterion key is looked up in whichever exercise is current, so after moving the exercise
// cursor call this again or the old key is sought in the new exercise.
int CTasksConfig::FirstOrDefaultCriterion() {
    exercise_t* exercise = ExerciseUnderCursor();
    if (!exercise)
        return 0;
    // Reached only with a current exercise; without one the old criterion key stays.
    m_currentCriterion.reset();
    if (exercise->Criteria.empty())
        return 0;
    m_currentCriterion = exercise->Criteria.begin()->first;
    return 1;
}

int CTasksConfig::MoveNextCriterion() {
    exercise_t* exercise = ExerciseUnderCursor();
    if (!exercise || !m_currentCriterion)
        return 0;
    auto next = exercise->Criteria.upper_bound(*m_currentCriterion);
    if (next == exercise->Criteria.end()) {
        m_currentCriterion.reset();
        return 0;
    }
    m_currentCriterion = next->first;
    return 1;
}

CTasksConfig::criterion_t* CTasksConfig::GetCurrentCriterion() {
    exercise_t* exercise = ExerciseUnderCursor();
    if (!exercise || !m_currentCriterion)
        return nullptr;
    auto found = exercise->Criteria.find(*m_currentCriterion);
    return found == exercise->Criteria.end() ? nullptr : &found->second;
}

// Returns 3 only when parent and view are set, taskAmountC is at most 0 and taskAmountD is above
// 0; otherwise 2. Example: C 0, D 5 gives 3; C 2 gives 2.
long CTasksConfig::TextTaskTypeCode() const {
    if (m_parent && m_view && m_view->taskAmountC(m_parent) <= 0 &&
        m_view->taskAmountD(m_parent) > 0)
        return 3;
    return 2;
}

// Each '#' item is number|text; consecutive items with one number form one exercise whose
// TaskNumber is the position of its first item. Example "1|a#1|b#2|c#": exercise 1 (TaskNumber 1)
// with criteria 1 "a" and 2 "b", exercise 2 (TaskNumber 3) with criterion 1 "c". Always returns 1.
int CTasksConfig::FromString(CString& text, CString*) {
    m_exercises.clear();
    long previous = -1;
    long index = 1;
    exercise_t* current = nullptr;
    for (const CString& item : Tokens(text, "#")) {
        std::vector<CString> parts = Tokens(item, "|");
        if (parts.empty())
            continue;
        // atoi reads a leading number; text that is not a number gives 0.
        const long value = std::atoi(parts[0].GetString());
        if (value != previous) {
            current = AddExersise(parts[0], "-описание-", TextTaskTypeCode(), value, -1, index);
            // A number met again after another exercise's items adds its criteria to the
            // exercise it named first.
            if (!current)
                current = &m_exercises[value];
            previous = value;
        }
        // An item without '|' gives a criterion with empty text.
        const CString criterionText = parts.size() > 1 ? parts[1] : CString();
        AddCriterion(value, criterionText, "описание (автоматич.)",
                     long(current->Criteria.size()) + 1, -1, -1);
        ++index;
    }
    return 1;
}

CString CTasksConfig::ToString(CString* error) {
    // Each of the TextSlots slots starts as "|#", so an unfilled position still yields an empty
    // item and positions stay fixed in the output.
    std::vector<CString> slots(TextSlots, "|#");
    CString refused;
    auto put = [&](long slot, const CString& value) {
        if (slot >= 1 && slot <= TextSlots)
            slots[size_t(slot - 1)] = value;
        else
            refused.AppendFormat(refused.IsEmpty() ? "%ld" : ", %ld", slot);
    };
    for (const auto& [number, exercise] : m_exercises) {
        // Exercises with a type code below 2 are left out of the text.
        if (exercise.TaskTypeCode < 2)
            continue;
        // An exercise without criteria takes the slot of its TaskNumber; one with TaskNumber -1
        // and no criteria writes nothing.
        if (exercise.TaskNumber > -1 && exercise.Criteria.empty()) {
            CString value;
            value.Format("%s|#", exercise.DisplayValue.GetString());
            put(exercise.TaskNumber, value);
            continue;
        }
        for (const auto& [key, criterion] : exercise.Criteria) {
            CString value;
            value.Format("%s|%s#", exercise.DisplayValue.GetString(),
                         criterion.DisplayValue.GetString());
            // The slot is the criterion's Number; a later exercise in key order overwrites an
            // earlier one in the same slot. A Number outside 1..TextSlots, say 0, goes into
            // refused as "0".
            put(criterion.Number, value);
        }
    }
    if (!refused.IsEmpty() && error) {
        CString message;
        message.Format("Позиции конфигурации заданий вне диапазона 1..%ld: %s.", TextSlots,
                       refused.GetString());
        *error = error->IsEmpty() ? message : message + "\n" + *error;
    }
    CString result;
    for (const CString& slot : slots)
        result += slot;
    return result;
}

// Rebuilding through AddExersise and AddCriterion makes every Parent point into this object;
// parent, view and cursors are not copied.
void CTasksConfig::Clone(CTasksConfig* source) {
    if (!source)
        return;
    m_subjectID = source->m_subjectID;
    m_initiated = source->m_initiated;
    m_exercises.clear();
    for (const auto& [number, exercise] : source->m_exercises) {
        AddExersise(exercise.DisplayValue, exercise.Description, exercise.TaskTypeCode,
                    exercise.Number, exercise.ConfigurationID, exercise.TaskNumber);
        for (const auto& [key, criterion] : exercise.Criteria)
            AddCriterion(exercise.Number, criterion.DisplayValue, criterion.Description,
                         criterion.Number, criterion.ConfigurationID, criterion.TaskNumber);
    }
    source->m_currentExercise.reset();
}

// Reads one whole block into a throwaway object only to advance the archive past it.
void CTasksConfig::SkipLoad(CArchive& ar, configuration_t&) {
    CTasksConfig scratch;
    ar >> scratch;
}

CArchive& operator<<(CArchive& ar, CTasksConfig& config) {
    // A configuration without an owner's ID is written as one without content: its reader stops
    // at the -1, so anything after it would be read as the next block.
    if (!config.m_initiated || config.m_subjectID == -1) {
        ar << long(-1);
        return ar;
    }
    // Layout: subject ID, exercise count, then per exercise its six fields and criterion count
    // followed by each criterion's five fields; operator>> reads the same order.
    ar << config.m_subjectID;
    ar << long(config.m_exercises.size());
    for (const auto& [number, exercise] : config.m_exercises) {
        ar << exercise.ConfigurationID << exercise.TaskTypeCode << exercise.TaskNumber
           << exercise.Number << exercise.DisplayValue << exercise.Description;
        ar << long(exercise.Criteria.size());
        for (const auto& [key, criterion] : exercise.Criteria)
            ar << criterion.ConfigurationID << criterion.ParentID << criterion.Number
               << criterion.DisplayValue << criterion.Description;
    }
    // Writing also clears this object's exercise cursor.
    config.m_currentExercise.reset();
    return ar;
}

CArchive& operator>>(CArchive& ar, CTasksConfig& config) {
    long subjectID = -1;
    ar >> subjectID;
    // A -1 block leaves the configuration as it was, exercises included.
    if (subjectID == -1)
        return ar;
    // Exercises are not cleared first: those read are added, and a number already held is replaced
    // by AddExersise.
    config.m_subjectID = subjectID;
    long count = 0;
    ar >> count;
    // MinExerciseBytes is the least an exercise takes in the archive; the check gets it together
    // with the count just read.
    QorDat::Internal::CheckBlockCount(ar, count, MinExerciseBytes);
    for (long i = 0; i < count; ++i) {
        CTasksConfig::exercise_t exercise;
        ar >> exercise.ConfigurationID >> exercise.TaskTypeCode >> exercise.TaskNumber >>
            exercise.Number >> exercise.DisplayValue >> exercise.Description;
        long criteria = 0;
        ar >> criteria;
        QorDat::Internal::CheckBlockCount(ar, criteria, MinCriterionBytes);
        for (long j = 0; j < criteria; ++j) {
            CTasksConfig::criterion_t criterion;
            ar >> criterion.ConfigurationID >> criterion.ParentID >> criterion.Number >>
                criterion.DisplayValue >> criterion.Description;
            // The criterion's TaskNumber is not in the archive and keeps its default.
            config.AddCriterion(exercise, criterion);
        }
        // Copies the exercise into the map and relinks its criteria from the local exercise to the
        // stored one.
        config.AddExersise(exercise);
    }
    config.m_initiated = 1;
    return ar;
}

}  // namespace SCHEME
