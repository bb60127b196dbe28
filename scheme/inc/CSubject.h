#pragma once

// One exam subject of a test type: its variants, subject sheets, 100-point ranging entries,
// 5-point mark borders, properties, tasks configuration and third-check task group.
//
// Scheme file record (little-endian int32; texts as archive strings): SubjectID, TestTypeFK,
// SubjectCode, texts SubjectName, ShortName, DativeName, the four task amounts, text Description,
// then the variants, subject sheets, ranging entries and mark borders, each an int32 count
// followed by the records. From generation 6 on the property array, the tasks configuration
// block and the task group block follow.
#include <map>
#include <memory>
#include <vector>

#include "CMarkBorderArray.h"
#include "CRangingDataArray.h"
#include "CString.h"
#include "CSubjectProperties.h"
#include "CSubjectSheetArray.h"
#include "CTaskGroup.h"
#include "CTasksConfig.h"
#include "CVariantArray.h"
#include "QorDatExport.h"
#include "SchemeLinks.h"
#include "_smart_ptr_t.h"
#include "position_options_s.h"
#include "subject_settings_t.h"

class CArchive;
class CDatabase;
class CRecordset;

namespace SCHEME {

class CTestType;
struct configuration_t;

class QOR_DAT_API CSubject {
public:
    /// Cleared: empty texts, new empty arrays, not valid.
    CSubject();
    /// Copies every field; the arrays, the property list, the tasks configuration and the task
    /// group are shared with the source, not cloned.
    CSubject(const CSubject& other);
    /// Copies the stored fields and the test type link, shares the four element arrays and clones
    /// the property list, the tasks configuration and the task group into this subject's own.
    /// The property summary stays.
    CSubject& operator=(const CSubject& other);
    virtual ~CSubject();

    /// A new subject assigned from `source`; an ID of 0 takes NextID().
    static _smart_ptr_t<CSubject> Create(const CSubject& source);
    static long NextID();

    /// Numbers and texts emptied, new empty arrays, a new tasks configuration and property list;
    /// the task group is kept (a new one only when there is none). Not valid, no test type.
    void ClearSubject();
    /// Clones the other subject's property list, tasks configuration and task group into this
    /// subject's own. Always 0.
    int CloneExtendedData(CSubject& other);

    long GetSubjectID() const { return m_subjectID; }
    void SetSubjectID(const long& id) { m_subjectID = id; }
    long GetTestTypeFK() const { return m_testTypeFK; }
    void SetTestTypeFK(const long& id) { m_testTypeFK = id; }
    long GetSubjectCode() const { return m_subjectCode; }
    void SetSubjectCode(const long& code) { m_subjectCode = code; }
    CString GetSubjectName() const { return m_subjectName; }
    void SetSubjectName(const CString& name) { m_subjectName = name; }
    CString GetShortName() const { return m_shortName; }
    void SetShortName(const CString& name) { m_shortName = name; }
    CString GetDativeName() const { return m_dativeName; }
    void SetDativeName(const CString& name) { m_dativeName = name; }
    long GetTaskAmountA() const { return m_taskAmountA; }
    void SetTaskAmountA(const long& amount) { m_taskAmountA = amount; }
    long GetTaskAmountB() const { return m_taskAmountB; }
    void SetTaskAmountB(const long& amount) { m_taskAmountB = amount; }
    long GetTaskAmountC() const { return m_taskAmountC; }
    void SetTaskAmountC(const long& amount) { m_taskAmountC = amount; }
    long GetTaskAmountD() const { return m_taskAmountD; }
    void SetTaskAmountD(const long& amount) { m_taskAmountD = amount; }
    CString GetDescription() const { return m_description; }
    void SetDescription(const CString& text) { m_description = text; }

    /// New shared references to the subject's own arrays.
    _smart_ptr_t<CVariantArray> GetVariants() const { return m_variants; }
    _smart_ptr_t<CSubjectSheetArray> GetSheets() const { return m_sheets; }
    _smart_ptr_t<CRangingDataArray> GetRangings() const { return m_rangings; }
    _smart_ptr_t<CMarkBorderArray> GetBorders() const { return m_borders; }
    CTasksConfig* GetTasksConfig() const { return m_tasksConfig.get(); }
    CSubjectProperties* GetSubjectProperties() const { return m_subjectProperties.get(); }
    CTaskGroup* GetThirdCheck() const { return m_thirdCheck.get(); }
    /// A copy of the third-check options by position.
    std::map<long, position_options_s> GetOptions() const;
    const CTestType* GetTestType() const { return m_testType; }
    int& IsValid() { return m_isValid; }
    const int& IsValid() const { return m_isValid; }
    void SetIsValid(const int& valid) { m_isValid = valid; }
    CString& GetErrorMessage() { return m_errorMessage; }
    const CString& GetErrorMessage() const { return m_errorMessage; }
    void SetErrorMessage(CString text) { m_errorMessage = text; }
    /// Whether the property list was changed.
    int HasChanges() const;

    /// "%02d - %s": the code and the name.
    CString ToString() const;
    /// The text of `subject`; "Класс 'предмет' не определён!" for none (a failed look-up).
    static CString ToString(const CSubject* subject);

    // Queries.

    /// The amount of task type 0 (A) to 3 (D) of the variant with that code; without such a
    /// variant the subject's own amount. Any other type: the sum of the four.
    long GetTaskAmount(const long& variantCode, const long& taskType) const;
    /// The largest (smallest) of the subject's own amount and every variant's.
    long GetTaskAmountMax(const long& taskType) const;
    long GetTaskAmountMin(const long& taskType) const;
    /// The primary mark of the variant with that code for the type; 0 without such a variant.
    long GetPrimaryMark(const long& variantCode, const long& taskType) const;
    /// The largest (smallest) primary mark of the variants for the type; 0 without variants.
    long GetPrimaryMarkMax(const long& taskType) const;
    long GetPrimaryMarkMin(const long& taskType) const;
    /// The variant codes in array order as a range text ("1-5,7").
    CString GetVariantRange();
    /// Foreign language subjects (written and oral), by code.
    int IsLanguage() const;
    int IsOralLanguage() const;

    /// The summary of the property list, made anew.
    const subject_settings_t& GetProperties();
    /// Adds (on) or removes (off) the property of that type.
    void SetProperty(SubjectPropertyType::Codes type, int on);
    void SetIsOral(int on) { SetProperty(SubjectPropertyType::Oral, on); }
    void SetHasExperiment(int on) { SetProperty(SubjectPropertyType::Experiment, on); }
    void SetComputerized(int on) { SetProperty(SubjectPropertyType::ComputerForm, on); }
    /// The tasks configuration, filled once with the default exercises of the subject's code and
    /// the type-1 tasks of its first variant. Needs the test type link.
    CTasksConfig* GenerateTasksConfig();

    // Administration. Each edit that takes a connection changes the database only when it is
    // open, all its statements in one transaction, and memory only after they were committed.
    // Lists of codes or numbers come as vectors or as range texts ("1-5,7"); a repeated code or
    // number acts once.

    /// The anchor number of one task; a positive one must be free among the variant's tasks of
    /// the type.
    int ChangeTaskAnchor(const long& taskType, const long& variantCode, const long& taskNumber,
                         const long& anchorNumber, CDatabase& database, CString* error);
    int ChangeTaskIncorrect(const long& taskType, const long& variantCode, const long& taskNumber,
                            const int& isIncorrect, CDatabase& database, CString* error);
    /// Check type, parameters and number of answer categories of the listed tasks of one type in
    /// the listed variants.
    int ChangeTaskParams(const long& taskType, const std::vector<long>& variantCodes,
                         const std::vector<long>& taskNumbers, const long& checkTypeCode,
                         const long& numberParam, const CString& stringParam,
                         const long& categoryCount, CDatabase& database, CString* error);
    int ChangeTaskParams(const long& taskType, const CString& variantRange,
                         const CString& taskRange, const long& checkTypeCode,
                         const long& numberParam, const CString& stringParam,
                         const long& categoryCount, CDatabase& database, CString* error);
    /// The settings (or anchors) of one type's tasks from the source variant to the listed ones
    /// with as many tasks of the type.
    int ApplyTaskParams(const long& taskType, const std::vector<long>& variantCodes,
                        const long& sourceVariantCode, CDatabase& database, CString* error);
    int ApplyTaskParams(const long& taskType, const CString& variantRange,
                        const long& sourceVariantCode, CDatabase& database, CString* error);
    int ApplyTaskAnchor(const long& taskType, const std::vector<long>& variantCodes,
                        const long& sourceVariantCode, CDatabase& database, CString* error);
    int ApplyTaskAnchor(const long& taskType, const CString& variantRange,
                        const long& sourceVariantCode, CDatabase& database, CString* error);
    /// In memory only: the settings of one type's tasks from the first variant of
    /// `sourceSubject` to this subject's variant.
    int _ApplyTaskParams(long taskType, const long& variantCode, CSubject& sourceSubject,
                         CString* error);
    /// The number of tasks of one type (0 to 100) in the listed variants, and with
    /// `updateSubject` the subject's own.
    int ChangeTaskAmount(const long& taskType, const std::vector<long>& variantCodes,
                         const int& updateSubject, const long& newAmount, CDatabase& database,
                         CString* error);
    int ChangeTaskAmount(const long& taskType, const CString& variantRange,
                         const int& updateSubject, const long& newAmount, CDatabase& database,
                         CString* error);
    /// Makes the variants exactly the listed codes; new ones get default tasks.
    int ChangeVariantRange(const std::vector<long>& variantCodes, CDatabase& database,
                           CString* error);
    int ChangeVariantRange(const CString& variantRange, CDatabase& database, CString* error);
    /// Adds, changes (its value) or removes the alternative with the code. Always 0.
    int ChangeAlternative(long code, CString propertyValue, CString comment, int remove);
    /// Removes every property, not only the alternatives.
    void RemoveAllAlternatives();
    /// Orders the pair so that `first` is a variant code of the subject, or 0.
    void TransformVariant(long& first, long& second) const;

    // The cache of variants, tasks and categories that result processing reads.

    /// Writes the listed variants (every variant with an empty list) with their tasks and
    /// categories to the cache tables, all or nothing.
    int CacheVariants(std::vector<long>& variantCodes, CDatabase& database, CString* error) const;
    /// Deletes every cache row of the subject's variants, all or nothing.
    int ClearCache(CDatabase& database, CString* error) const;

    // Task data imports from '$'-separated files, one row per variant.

    /// Category values (types 0-2) or exception values (types 0-1) by task number.
    int LoadCategories(const CString& fileName, const long& taskType, CDatabase& database,
                       CString* error);
    /// As LoadCategories, adding the variants the subject lacks (in memory) with the settings of
    /// its first variant, and showing a summary.
    int _LoadCategories(const CString& fileName, const long& taskType, CDatabase& database,
                        CString* error);
    int LoadExceptions(const CString& fileName, const long& taskType, CDatabase& database,
                       CString* error);
    /// Number parameters of the type-A tasks.
    int LoadCheckBoxes(const CString& fileName, const long& taskType, CDatabase& database,
                       CString* error);
    /// Author tasks: each task's counterpart in the variant its field names.
    int LoadShakeTasks(const CString& fileName, const long& taskType, CDatabase& database,
                       CString* error);

    // Linking.

    /// Links the variants, subject sheets, ranging entries and mark borders, then the test type
    /// of the scheme (anything with GetTestTypes()) and the tasks configuration; 0 with the
    /// reason at the first that fails.
    template <class Scheme>
    int InitSubject(const Scheme& scheme, CString* err) {
        using namespace QorDat::Internal;
        if (!m_variants->InitVariantArray(scheme, err) ||
            !m_sheets->InitSubjectSheetArray(scheme, err) ||
            !m_rangings->InitRangingDataArray(scheme, err) ||
            !m_borders->InitMarkBorderArray(scheme, err))
            return WrongArrays(err);
        const auto testType = FindTestType(scheme, m_testTypeFK);
        m_testType = AsLink<CTestType>(testType.get());
        if (!m_testType)
            return WrongTestType(err);
        m_tasksConfig->InitPointers(this);
        return 1;
    }

    /// Reads past one record. A damaged record fails with its context, so a skip never goes on
    /// from the middle of a record.
    // The subject in the scheme database: its sc_Subjects row and the rows of its tasks
    // configuration, properties and third-check rules (each only where the database has the
    // table).

    /// Reads the subject from 11 columns of the current row from `column` (which moves past
    /// them); `isNull` is 1 for a row without a subject (SubjectID NULL).
    int LoadSubject(long& column, CRecordset& recordset, int& isNull, CString* err);
    int InsertSubject(CDatabase& database, CString* err);
    /// Updates the row, then saves the properties; a failed property save is reported in front
    /// of the error text, the result staying 1.
    int UpdateSubject(CDatabase& database, CString* err);
    /// Deletes the row only; the subject's other rows stay.
    int DeleteSubject(CDatabase& database, CString* err);
    int LoadConfiguration(CDatabase& database, CString* err);
    int LoadProperties(CDatabase& database, CString* err);
    /// The rules go into the subject's task group, which is then marked loaded.
    int LoadThirdCheckRules(CDatabase& database, CString* err);
    int SaveProperties(CDatabase& database, CString* err);

    static void SkipLoad(CArchive& archive, configuration_t& configuration);

    friend QOR_DAT_API CArchive& operator>>(CArchive& archive, CSubject& subject);
    friend QOR_DAT_API CArchive& operator<<(CArchive& archive, const CSubject& subject);

private:
    int WrongArrays(CString* err) const;
    int WrongTestType(CString* err) const;
    /// The record's fields 1-11.
    void ReadFields(CArchive& archive);
    void NewPropertyList();

    std::shared_ptr<CTaskGroup> m_thirdCheck;
    subject_settings_t m_properties;
    long m_subjectID = 0;
    long m_testTypeFK = 0;
    long m_subjectCode = 0;
    CString m_subjectName;
    CString m_shortName;
    CString m_dativeName;
    long m_taskAmountA = 0;
    long m_taskAmountB = 0;
    long m_taskAmountC = 0;
    long m_taskAmountD = 0;
    CString m_description;
    _smart_ptr_t<CVariantArray> m_variants;
    _smart_ptr_t<CSubjectSheetArray> m_sheets;
    _smart_ptr_t<CRangingDataArray> m_rangings;
    _smart_ptr_t<CMarkBorderArray> m_borders;
    _smart_ptr_t<CTasksConfig> m_tasksConfig;
    _smart_ptr_t<CSubjectProperties> m_subjectProperties;
    const CTestType* m_testType = nullptr;
    int m_isValid = 0;
    CString m_errorMessage;
};

QOR_DAT_API CArchive& operator>>(CArchive& archive, CSubject& subject);
QOR_DAT_API CArchive& operator<<(CArchive& archive, const CSubject& subject);

/// A new text from `format` with `value` as its one "%s".
QOR_DAT_API CString FormatString(CString value, CString format);

}  // namespace SCHEME
