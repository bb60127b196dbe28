#pragma once

// A subject's tasks configuration: the exercises of its detailed-answer part and, per exercise,
// its assessment criteria with the short text the operator sees. It travels as a compact text
// ("1|#2|К1#2|К2"), as a block of the scheme file inside the subject record, and as rows of
// sc_TasksConfiguration.
//
// File block (little-endian int32; texts as archive strings):
//   int32 SubjectID (-1 alone: a configuration without content), int32 exercise count, then per
//   exercise: ConfigurationID, TaskTypeCode, TaskNumber, Number, DisplayValue, Description,
//   int32 criteria count, and per criterion: ConfigurationID, ParentID, Number, DisplayValue,
//   Description.
#include <cstddef>
#include <map>
#include <optional>

#include "CArchive.h"
#include "CString.h"
#include "QorDatExport.h"

class CDatabase;

namespace SCHEME {

class CSubject;
struct configuration_t;

class QOR_DAT_API CTasksConfig {
public:
    struct exercise_t;

    struct QOR_DAT_API criterion_t {
        long Kind = 2;
        long Number = -1;
        /// Task number as the database gives it; the file block does not carry it.
        long TaskNumber = -1;
        CString DisplayValue;
        CString Description;
        long ConfigurationID = -1;
        long ParentID = -1;
        exercise_t* Parent = nullptr;
    };

    struct QOR_DAT_API exercise_t {
        long Kind = 1;
        long Number = -1;
        long TaskNumber = -1;
        CString DisplayValue;
        CString Description;
        /// 2 for part C, 3 for part D.
        long TaskTypeCode = 2;
        long ConfigurationID = -1;
        std::map<long, criterion_t> Criteria;
    };

    using Exercises = std::map<long, exercise_t>;

    /// Slots of the compact text that ToString writes.
    static constexpr long TextSlots = 20;

    CTasksConfig() = default;
    /// Copies everything, cursors included; the copy's criteria point to the copy's exercises.
    CTasksConfig(const CTasksConfig& other);
    CTasksConfig& operator=(const CTasksConfig& other);
    CTasksConfig(CTasksConfig&&) noexcept = default;
    CTasksConfig& operator=(CTasksConfig&&) noexcept = default;
    virtual ~CTasksConfig();

    /// The owning subject (not owned).
    CSubject* GetParent() const { return static_cast<CSubject*>(const_cast<void*>(m_parent)); }
    /// Binds the owning subject. Its task amounts decide the task type of the exercises that
    /// FromString adds.
    template <class Subject>
    void SetParent(Subject* subject) {
        m_parent = subject;
        m_view = subject ? &ViewOf<Subject>() : nullptr;
    }
    void SetParent(std::nullptr_t) {
        m_parent = nullptr;
        m_view = nullptr;
    }

    int IsInitiated() const { return m_initiated; }
    void SetInitiated(int initiated) { m_initiated = initiated; }
    long GetSubjectID() const { return m_subjectID; }
    void SetSubjectID(long id) { m_subjectID = id; }
    const Exercises& GetExercises() const { return m_exercises; }

    unsigned ExerciseCount() const { return unsigned(m_exercises.size()); }
    unsigned TotalCriteriesCount() const;

    /// Drops the subject link and every exercise; the initiated flag and the cursors stay.
    void Clear();

    /// Binds the configuration to its subject after loading: takes the subject's ID and, when
    /// there is any exercise, links the criteria to their exercises and marks the configuration
    /// initiated. 0, changing nothing, for a null subject.
    template <class Subject>
    int InitPointers(const Subject* subject) {
        if (!subject)
            return 0;
        SetParent(const_cast<Subject*>(subject));
        m_subjectID = subject->GetSubjectID();
        LinkCriteria();
        return 1;
    }

    /// A new exercise under `number`; null, changing nothing, when the number is taken.
    exercise_t* AddExersise(CString displayValue, CString description, long taskTypeCode,
                            long number, long configurationID, long taskNumber);
    /// Inserts a copy under its Number: 1; when the number is taken the copy replaces that
    /// exercise: 0. The stored criteria point to the stored exercise.
    int AddExersise(exercise_t exercise);
    /// Creates or updates criterion `number` of exercise `exerciseNumber`; null when there is no
    /// such exercise.
    criterion_t* AddCriterion(long exerciseNumber, CString displayValue, CString description,
                              long number, long configurationID, long taskNumber);
    /// Inserts a copy into `exercise` under its Number: 1; 0, changing nothing, when taken.
    int AddCriterion(exercise_t& exercise, criterion_t criterion);
    /// Without an exercise there is nothing to add to: null.
    criterion_t* AddCriterion(CString displayValue, CString description, long number,
                              long configurationID, long taskNumber);

    int RemoveExercise(long number);
    int RemoveExercise(exercise_t* exercise);
    int RemoveCriterion(long exerciseNumber, long number);
    int RemoveCriterion(criterion_t* criterion);

    /// First exercise, in number order, of that task type and task number.
    exercise_t* FindExercise(long taskTypeCode, long taskNumber);
    /// First criterion `number` of an exercise of that task type, exercises in number order.
    criterion_t* FindCriterion(long taskTypeCode, long number);
    exercise_t* GetLastExercise();

    // Cursors over the exercises and the current exercise's criteria. They hold numbers, not
    // positions, so a copy walks its own map and a removed exercise simply ends the walk there.
    int FirstOrDefaultExercise();
    int MoveNextExercise();
    exercise_t* GetCurrentExercise();
    int FirstOrDefaultCriterion();
    int MoveNextCriterion();
    criterion_t* GetCurrentCriterion();

    /// Replaces the exercises by those of the compact text. Always 1.
    int FromString(CString& text, CString* error = nullptr);
    /// The compact text: 20 slots of "exercise|criterion#". A slot number outside 1..20 is left
    /// out and named in `error` (added in front).
    CString ToString(CString* error = nullptr);
    /// Takes the source's subject ID, initiated flag, exercises and criteria (not the subject
    /// link); the source's cursors end at the end. Nothing for a null source.
    void Clone(CTasksConfig* source);

    // The rows of sc_TasksConfiguration: one per exercise (ParentID NULL) and one per criterion
    // (ParentID the exercise row's ConfigurationID), keyed by subject and ExerciseNumber.

    /// Binds the subject and merges its rows into the configuration (exercises already held
    /// stay; an existing criterion is kept). 1 on success; 0 with the error text when the rows
    /// cannot be read or there is no subject.
    template <class Subject>
    int LoadDB(CDatabase& database, const Subject* subject, CString* error = nullptr) {
        if (subject)
            SetParent(const_cast<Subject*>(subject));
        return LoadRows(database, subject != nullptr, error);
    }
    /// The same from the task settings stored with the scheme versions (dat_TaskSettings of the
    /// subject's code): a criterion met before its exercise makes a stand-in exercise ("xxx",
    /// "---") that the exercise's own row overwrites.
    template <class Subject>
    int LoadFromVersion(CDatabase& database, const Subject* subject, CString* error = nullptr) {
        if (subject)
            SetParent(const_cast<Subject*>(subject));
        return LoadVersionRows(database, subject != nullptr, error);
    }
    /// Saves the exercises and then the criteria of the bound subject in one transaction: rows
    /// are inserted, changed rows updated and the subject's rows no longer held deleted; the
    /// row IDs the server gives are written back into the configuration. 1 on success.
    int MergeDB(CDatabase& database, CString* error = nullptr);

    /// Reads one block into a scratch configuration.
    static void SkipLoad(CArchive& ar, configuration_t& configuration);

    friend QOR_DAT_API CArchive& operator>>(CArchive& ar, CTasksConfig& config);
    friend QOR_DAT_API CArchive& operator<<(CArchive& ar, CTasksConfig& config);

private:
    /// What the configuration reads of its subject, whatever the subject's class.
    struct SubjectView {
        long (*taskAmountC)(const void*);
        long (*taskAmountD)(const void*);
        long (*subjectID)(const void*);
        long (*subjectCode)(const void*);
    };
    template <class Subject>
    static const SubjectView& ViewOf() {
        static const SubjectView view{
            [](const void* s) { return long(static_cast<const Subject*>(s)->GetTaskAmountC()); },
            [](const void* s) { return long(static_cast<const Subject*>(s)->GetTaskAmountD()); },
            [](const void* s) { return long(static_cast<const Subject*>(s)->GetSubjectID()); },
            [](const void* s) { return long(static_cast<const Subject*>(s)->GetSubjectCode()); }};
        return view;
    }

    int LoadRows(CDatabase& database, bool hasSubject, CString* error);
    int LoadVersionRows(CDatabase& database, bool hasSubject, CString* error);
    /// Adds one row of the version tables as an exercise (parentTask -1) or a criterion.
    void AddTaskOrCriterion(long settingID, long parentTask, long taskTypeCode, long taskNumber,
                            CString displayValue, CString criteriaName);

    void LinkCriteria();
    static void LinkCriteria(exercise_t& exercise);
    /// The task type of an exercise added from text: part D for a subject with tasks of part D
    /// only, else part C.
    long TextTaskTypeCode() const;
    exercise_t* ExerciseUnderCursor();

    long m_subjectID = -1;
    int m_initiated = 0;
    const void* m_parent = nullptr;
    const SubjectView* m_view = nullptr;
    Exercises m_exercises;
    std::optional<long> m_currentExercise;
    std::optional<long> m_currentCriterion;
};

QOR_DAT_API CArchive& operator>>(CArchive& ar, CTasksConfig& config);
QOR_DAT_API CArchive& operator<<(CArchive& ar, CTasksConfig& config);

}  // namespace SCHEME
