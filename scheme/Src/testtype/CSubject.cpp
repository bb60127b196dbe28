/*
 * Represents a subject of a test type with its variants, sheets, rangings and mark borders. Files
 * of the generation HasExtendedData checks for also carry properties, a tasks configuration and a
 * task group. Records come in through operator>>, or are passed over by SkipLoad, in one fixed
 * order that operator<< writes back, and each read raises the shared CSubjectArray::LastSubjectID
 * so NextID yields unused IDs. The queries fall back from per-variant values to the subject's own
 * task amounts, GetProperties folds the property list into flags, and GenerateTasksConfig fills a
 * tasks configuration from default texts and the first variant's tasks once a test type is bound.
 */
#include "CSubject.h"

#include <algorithm>
#include <map>

#include "CArchive.h"
#include "CCommentCreater.h"
#include "CSubjectArray.h"
#include "CTestType.h"
#include "CurrentSchemeHeader.h"
#include "ModelTables.h"
#include "Text.h"
#include "file/ArchivePosition.h"
#include "marks/MarkRecords.h"

namespace SCHEME {

using namespace QorDat::Internal;

namespace {

// The smallest records the arrays of a subject can hold, for checking counts read from a file.
constexpr ULONGLONG kSmallestVariant = 41;
constexpr ULONGLONG kSmallestSubjectSheet = 46;
constexpr ULONGLONG kRangingRecord = 20;
constexpr ULONGLONG kMarkBorderRecord = 20;
constexpr ULONGLONG kSmallestProperty = 10;

/// The record's context line: the position it began at, the subject ID read so far and the
/// greatest subject ID read before.
CString ReadingLine(ULONGLONG position, long subjectID, long before) {
    CString line;
    // Only the low 32 bits of the position are printed, as eight hex digits.
    line.Format("[%08X]: Ошибка при чтении предмета: %d (прд.: %d)",
                static_cast<unsigned>(position & 0xFFFFFFFFu), static_cast<int>(subjectID),
                static_cast<int>(before));
    return line;
}

/// Whether the current scheme file's records carry the properties, the tasks configuration and
/// the task group.
bool HasExtendedData() {
    // Depends on the current scheme file's generation, so reading, skipping and writing agree on
    // the layout only when they run under the same current file.
    return CurrentGenerationCode() >= SchemeGeneration::Format2023;
}

// Serves as the configuration text for test types above 3, unless ExercisesByCode has an entry for
// the subject.
const char kDefaultExercises[] =
    "1|К1#2|К2#3|К3#4|К4#5|К5#6|К6#7|К7#8|К8#9|К9#10|К10#11|К11#12|К12#13|К13#14|К14#15|К15#16|"
    "К16#17|К17#18|К18#19|К19#20|К20";

/// The default exercises of a subject of test types 4 and 7, by subject code.
const std::map<long, const char*>& ExercisesByCode() {
    // Built once. Subject codes without an entry fall back to kDefaultExercises.
    static const std::map<long, const char*> texts = {
        // clang-format off
    {1, "27|К1#27|К2#27|К3#27|К4#27|К5#27|К6#27|К7#27|К8#27|К9#27|К10#27|К11#27|К12"},
    {2, "12|#13|#14|#15|#16|#17|#18|"},
    {3, "24|#25|#26|#27|#28|#29|#30К1|#30К2|"},
    {4, "29|#30|#31|#32|#33|#34|"},
    {5, "24|#25|#26|#27|"},
    {6, "22|#23|#24|#25|#26|#27|#28|"},
    {7, "12|#13|#14|#15|#16|#17|#18|#19|"},
    {8, "22|К1#22|К2#24|#25|#26|#27|#28|#29|#30|#31|К1#31|К2"},
    {9, "39|К1#39|К2|#39|К3#40|К1#40|К2#40|К3#40|К4#40|К5#|#|#|#|#|#|#|#|#|#|#|#40|А"},
    {10, "39|К1#39|К2|#39|К3#40|К1#40|К2#40|К3#40|К4#40|К5#|#|#|#|#|#|#|#|#|#|#|#40|А"},
    {11, "39|К1#39|К2|#39|К3#40|К1#40|К2#40|К3#40|К4#40|К5#|#|#|#|#|#|#|#|#|#|#|#40|А"},
    {13, "39|К1#39|К2|#39|К3#40|К1#40|К2#40|К3#40|К4#40|К5#|#|#|#|#|#|#|#|#|#|#|#40|А"},
    {12, "17|#18|#19|#20|#21|#22|#23|#24|К1#24|К2#25|"},
    {14, "28|К1#28|К2|#28|К3#28|К4#29|К1#29|К2#29|К3#29|К4#|#|#|#|#|#|#|#|#|#|#|"},
    {18, "5|К1#5|К2#5|К3#6|К1#6|К2#6|К3#10|К1#10|К2#10|К3#11|К1#11|К2#11|К3#12|К1#12|К2#12|К3#12|К4#12|К5#12|К6#12|К7#12|К8"},
    {29, "1|#2|#3|#4|К1#4|К2#4|К3"},
    {30, "1|#2|#3|#4|К1#4|К2#4|К3"},
    {31, "1|#2|#3|#4|К1#4|К2#4|К3"},
    {33, "1|#2|#3|#4|К1#4|К2#4|К3"},
    {34, "1|#2|К1#2|К2#2|К3#3|К1#3|К2#3|К3"},
        // clang-format on
    };
    return texts;
}

}  // namespace

CSubject::CSubject() {
    // A new subject starts with empty arrays and stays invalid until it is read.
    ClearSubject();
}

CSubject::CSubject(const CSubject& other) = default;

CSubject::~CSubject() = default;

CSubject& CSubject::operator=(const CSubject& other) {
    if (this == &other)
        return *this;
    m_subjectID = other.m_subjectID;
    m_testTypeFK = other.m_testTypeFK;
    m_subjectCode = other.m_subjectCode;
    m_subjectName = other.m_subjectName;
    m_shortName = other.m_shortName;
    m_dativeName = other.m_dativeName;
    m_taskAmountA = other.m_taskAmountA;
    m_taskAmountB = other.m_taskAmountB;
    m_taskAmountC = other.m_taskAmountC;
    m_taskAmountD = other.m_taskAmountD;
    m_description = other.m_description;
    m_variants = other.m_variants;
    m_sheets = other.m_sheets;
    m_rangings = other.m_rangings;
    m_borders = other.m_borders;
    m_testType = other.m_testType;
    // The extended data is not assigned; each part is cloned into this subject's own object.
    CloneExtendedData(const_cast<CSubject&>(other));
    m_isValid = other.m_isValid;
    m_errorMessage = other.m_errorMessage;
    return *this;
}

_smart_ptr_t<CSubject> CSubject::Create(const CSubject& source) {
    _smart_ptr_t<CSubject> created(new CSubject);
    *created = source;
    // Only a subject with ID 0 gets the next free ID; any other keeps its own.
    if (created->m_subjectID == 0)
        created->m_subjectID = NextID();
    return created;
}

long CSubject::NextID() {
    return ++CSubjectArray::LastSubjectID;
}

void CSubject::NewPropertyList() {
    // The new property list is given this subject.
    m_subjectProperties.reset(new CSubjectProperties(*this));
}

void CSubject::ClearSubject() {
    m_subjectID = 0;
    m_testTypeFK = 0;
    m_subjectCode = 0;
    m_taskAmountA = 0;
    m_taskAmountB = 0;
    m_taskAmountC = 0;
    m_taskAmountD = 0;
    m_subjectName.Empty();
    m_shortName.Empty();
    m_dativeName.Empty();
    m_description.Empty();
    m_variants.reset(new CVariantArray);
    m_sheets.reset(new CSubjectSheetArray);
    m_rangings.reset(new CRangingDataArray);
    m_borders.reset(new CMarkBorderArray);
    m_tasksConfig.reset(new CTasksConfig);
    NewPropertyList();
    // The task group is kept if one already exists and created only when there is none.
    if (!m_thirdCheck)
        m_thirdCheck = std::make_shared<CTaskGroup>();
    m_isValid = 0;
    m_errorMessage.Empty();
    m_testType = nullptr;
}

int CSubject::CloneExtendedData(CSubject& other) {
    // A copy shares these with its source; cloning one into itself would change nothing.
    if (m_subjectProperties.get() != other.m_subjectProperties.get())
        m_subjectProperties->Clone(other.m_subjectProperties.get());
    if (m_tasksConfig.get() != other.m_tasksConfig.get())
        m_tasksConfig->Clone(other.m_tasksConfig.get());
    if (m_thirdCheck != other.m_thirdCheck)
        m_thirdCheck->Clone(other.m_thirdCheck.get());
    return 0;
}

std::map<long, position_options_s> CSubject::GetOptions() const {
    return m_thirdCheck->GetOptions();
}

int CSubject::HasChanges() const {
    return m_subjectProperties->HasChanges();
}

CString CSubject::ToString() const {
    CString text;
    text.Format("%02d - %s", static_cast<int>(m_subjectCode), m_subjectName.GetString());
    return text;
}

CString CSubject::ToString(const CSubject* subject) {
    return subject ? subject->ToString() : CString("Класс 'предмет' не определён!");
}

int CSubject::WrongArrays(CString* err) const {
    CCommentCreater comment(err, "CSubject::InitPointers");
    CString text;
    text.Format("Ошибка инициализации предмета (%d %02d %s).", static_cast<int>(m_subjectID),
                static_cast<int>(m_subjectCode), m_subjectName.GetString());
    comment.AddError(text);
    return 0;
}

int CSubject::WrongTestType(CString* err) const {
    CCommentCreater comment(err, "CSubject::InitPointers");
    CString text;
    text.Format("Неверная ссылка на вид тестирования (%d) предмета (%d %02d %s).",
                static_cast<int>(m_testTypeFK), static_cast<int>(m_subjectID),
                static_cast<int>(m_subjectCode), m_subjectName.GetString());
    comment.CreateComment(text, 0);
    return 0;
}

// Queries.

long CSubject::GetTaskAmount(const long& variantCode, const long& taskType) const {
    // A variant with this code supplies its own amount. Otherwise the subject's amounts are used
    // for types 0 to 3, and any other type gives their sum: with 10, 5, 2 and 0, type -1 gives 17.
    if (const _smart_ptr_t<CVariant> variant = m_variants->GetByCode(variantCode))
        return variant->GetTaskAmount(taskType);
    switch (taskType) {
        case 0:
            return m_taskAmountA;
        case 1:
            return m_taskAmountB;
        case 2:
            return m_taskAmountC;
        case 3:
            return m_taskAmountD;
        default:
            return m_taskAmountA + m_taskAmountB + m_taskAmountC + m_taskAmountD;
    }
}

long CSubject::GetTaskAmountMax(const long& taskType) const {
    // Starts from the amount for variant code -1, which is the subject's own amount unless a
    // variant has that code. The maximum therefore never falls below that starting value.
    long amount = GetTaskAmount(-1, taskType);
    for (const _smart_ptr_t<CVariant>& variant : *m_variants)
        if (variant)
            amount = std::max(amount, variant->GetTaskAmount(taskType));
    return amount;
}

long CSubject::GetTaskAmountMin(const long& taskType) const {
    // The same starting value applies, so the minimum never rises above it, even when every
    // variant has more.
    long amount = GetTaskAmount(-1, taskType);
    for (const _smart_ptr_t<CVariant>& variant : *m_variants)
        if (variant)
            amount = std::min(amount, variant->GetTaskAmount(taskType));
    return amount;
}

long CSubject::GetPrimaryMark(const long& variantCode, const long& taskType) const {
    const _smart_ptr_t<CVariant> variant = m_variants->GetByCode(variantCode);
    return variant ? variant->GetPrimaryMark(taskType) : 0;
}

long CSubject::GetPrimaryMarkMax(const long& taskType) const {
    // Starts at 0, so with no variants, or only negative marks, the result is 0.
    long mark = 0;
    for (const _smart_ptr_t<CVariant>& variant : *m_variants)
        if (variant)
            mark = std::max(mark, variant->GetPrimaryMark(taskType));
    return mark;
}

long CSubject::GetPrimaryMarkMin(const long& taskType) const {
    // The first non-null variant sets the starting value, so a subject without variants gives 0.
    bool first = true;
    long mark = 0;
    for (const _smart_ptr_t<CVariant>& variant : *m_variants) {
        if (!variant)
            continue;
        const long own = variant->GetPrimaryMark(taskType);
        mark = first ? own : std::min(mark, own);
        first = false;
    }
    return mark;
}

CString CSubject::GetVariantRange() {
    std::vector<long> codes;
    for (const _smart_ptr_t<CVariant>& variant : *m_variants)
        if (variant)
            codes.push_back(variant->GetVariantCode());
    return Text::Range(codes);
}

int CSubject::IsLanguage() const {
    switch (m_subjectCode) {
        case 9:
        case 10:
        case 11:
        case 13:
        case 14:
            return 1;
        default:
            // Every oral language subject also counts as a language subject.
            return IsOralLanguage();
    }
}

int CSubject::IsOralLanguage() const {
    switch (m_subjectCode) {
        case 29:
        case 30:
        case 31:
        case 33:
        case 34:
            return 1;
        default:
            return 0;
    }
}

const subject_settings_t& CSubject::GetProperties() {
    // Rebuilt from the property list on every call. The returned reference points at this member,
    // so its contents change on the next call.
    m_properties.clear();
    for (const _smart_ptr_t<CSubjectProperty>& property : *m_subjectProperties) {
        // Null properties and properties without a type are skipped. For Alternative, a repeated
        // property code keeps the first value, because map emplace does not replace an existing
        // key.
        if (!property || !property->GetPropertyType())
            continue;
        switch (property->GetPropertyType()->code) {
            case SubjectPropertyType::Oral:
                m_properties.IsOral = 1;
                break;
            case SubjectPropertyType::Experiment:
                m_properties.HasExperiment = 1;
                break;
            case SubjectPropertyType::ComputerForm:
                m_properties.IsComputerForm = 1;
                break;
            case SubjectPropertyType::Alternative:
                m_properties.Alternatives.emplace(property->GetPropertyCode(),
                                                  property->GetPropertyValue());
                break;
            default:
                break;
        }
    }
    return m_properties;
}

void CSubject::SetProperty(SubjectPropertyType::Codes type, int on) {
    long index = -1;
    // index receives the position of the property found, which Del needs.
    const CSubjectProperty* found = m_subjectProperties->GetByTypeCode(type, index, -1);
    // Switching on adds a property with value "1" only when none of that type exists, so repeated
    // calls add no duplicates; switching off removes the one found.
    if (on && !found)
        m_subjectProperties->AddByValue(type, 1, "1", "");
    else if (!on && found && index >= 0)
        m_subjectProperties->Del(static_cast<unsigned long>(index));
}

CTasksConfig* CSubject::GenerateTasksConfig() {
    CTasksConfig* config = m_tasksConfig.get();
    // An already initiated configuration, or a subject with no bound test type, is returned
    // untouched.
    if (config->IsInitiated() || !m_testType)
        return config;
    const long testTypeCode = m_testType->GetTestTypeCode();
    // Test types up to 3 get no generated exercises and are not marked initiated.
    if (testTypeCode <= 3)
        return config;
    CString text = kDefaultExercises;
    if (testTypeCode == 4 || testTypeCode == 7) {
        const auto found = ExercisesByCode().find(m_subjectCode);
        if (found != ExercisesByCode().end())
            text = found->second;
    }
    if (!text.IsEmpty()) {
        CString ignored;
        config->FromString(text, &ignored);
    }
    // Without variants the text has been applied but the configuration stays uninitiated, so a
    // later call builds it again.
    if (m_variants->Size() == 0)
        return config;
    const _smart_ptr_t<CVariant>& first = static_cast<const CVariantArray&>(*m_variants).Get(0);
    long counter = 1;
    if (first) {
        for (const _smart_ptr_t<CTask>& task : *first->GetTasks()) {
            // Only type 1 tasks of the first variant become exercises, numbered 1, 2, 3 and so on
            // in array order. In subject 18, if task 8 gets number n, tasks 9 and 10 get n too and
            // the next task gets n + 1.
            if (!task || task->GetTaskTypeCode() != 1)
                continue;
            CString number;
            number.Format("%d", static_cast<int>(counter));
            config->AddExersise(number, "описание для предмета", task->GetTaskTypeCode(), counter,
                                -1, task->GetTaskNumber());
            // Tasks 8, 9 and 10 of this subject are marked as one exercise.
            if (!(m_subjectCode == 18 &&
                  (task->GetTaskNumber() == 8 || task->GetTaskNumber() == 9)))
                ++counter;
        }
    }
    // Marked only after the exercises are added, so later calls return the configuration as it is.
    config->SetInitiated(1);
    return config;
}

// The scheme file.

void CSubject::ReadFields(CArchive& archive) {
    // The field order matches operator<<, and SkipLoad reads through this same method.
    archive >> m_subjectID >> m_testTypeFK >> m_subjectCode >> m_subjectName >> m_shortName >>
        m_dativeName >> m_taskAmountA >> m_taskAmountB >> m_taskAmountC >> m_taskAmountD >>
        m_description;
}

void CSubject::SkipLoad(CArchive& archive, configuration_t& configuration) {
    const ULONGLONG position = ArchivePosition(archive);
    const long before = CSubjectArray::LastSubjectID;
    // Fields are read into a scratch subject so that the error line can name the subject ID while
    // the arrays are skipped.
    CSubject scratch;
    try {
        scratch.ReadFields(archive);
        CVariantArray::SkipLoad(archive, configuration);
        CSubjectSheetArray::SkipLoad(archive, configuration);
        CRangingDataArray::SkipLoad(archive, configuration);
        CMarkBorderArray::SkipLoad(archive, configuration);
        if (HasExtendedData()) {
            CSubjectProperties::SkipLoad(archive, configuration);
            CTasksConfig::SkipLoad(archive, configuration);
            CTaskGroup::SkipLoad(archive, configuration);
        }
    } catch (CException* e) {
        const CString line = ReadingLine(position, scratch.m_subjectID, before);
        PassOn(e, position, line, line + ":", scratch.m_errorMessage);
    }
}

CArchive& operator>>(CArchive& archive, CSubject& subject) {
    const ULONGLONG position = ArchivePosition(archive);
    const long before = CSubjectArray::LastSubjectID;
    try {
        subject.ReadFields(archive);
        ReadElements<CVariant>(archive, *subject.m_variants, kSmallestVariant);
        ReadElements<CSubjectSheet>(archive, *subject.m_sheets, kSmallestSubjectSheet);
        ReadElements<CRangingData>(archive, *subject.m_rangings, kRangingRecord);
        ReadElements<CMarkBorder>(archive, *subject.m_borders, kMarkBorderRecord);
        if (HasExtendedData()) {
            // The tasks configuration gets its parent before it is read.
            subject.m_tasksConfig->SetParent(&subject);
            ReadElements<CSubjectProperty>(archive, *subject.m_subjectProperties,
                                           kSmallestProperty);
            // After the arrays come properties, the tasks configuration and the task group, and
            // SkipLoad and operator<< follow the same order.
            archive >> *subject.m_tasksConfig;
            archive >> *subject.m_thirdCheck;
        }
    } catch (CException* e) {
        // PassOn never returns, so only a fully read subject reaches RaiseLastID and is marked
        // valid.
        subject.m_isValid = 0;
        const CString line = ReadingLine(position, subject.m_subjectID, before);
        PassOn(e, position, line, line + ":", subject.m_errorMessage);
    }
    RaiseLastID(CSubjectArray::LastSubjectID, subject.m_subjectID);
    subject.m_isValid = 1;
    return archive;
}

CArchive& operator<<(CArchive& archive, const CSubject& subject) {
    archive << subject.m_subjectID << subject.m_testTypeFK << subject.m_subjectCode
            << subject.m_subjectName << subject.m_shortName << subject.m_dativeName
            << subject.m_taskAmountA << subject.m_taskAmountB << subject.m_taskAmountC
            << subject.m_taskAmountD << subject.m_description;
    // Writes in the order operator>> reads, and writes the extended data only when the current
    // file's generation carries it.
    WriteElements(archive, *subject.m_variants);
    WriteElements(archive, *subject.m_sheets);
    WriteElements(archive, *subject.m_rangings);
    WriteElements(archive, *subject.m_borders);
    if (HasExtendedData()) {
        WriteElements(archive, *subject.m_subjectProperties);
        archive << *subject.m_tasksConfig;
        archive << *subject.m_thirdCheck;
    }
    return archive;
}

CString FormatString(CString value, CString format) {
    // The format is the caller's text: only its first "%s" and "%%" are taken as markers, so
    // nothing in it can make the formatting read what was not passed.
    CString text;
    bool used = false;
    // Only the first %s is replaced, and %% becomes one %. A later %s, a lone % or a % at the end
    // is copied as it stands, so value X with "a %s b %s 50%%" gives "a X b %s 50%".
    for (int i = 0; i < format.GetLength(); ++i) {
        const char c = format[i];
        if (c == '%' && i + 1 < format.GetLength()) {
            const char next = format[i + 1];
            if (next == '%') {
                text += '%';
                ++i;
                continue;
            }
            if (next == 's' && !used) {
                text += value;
                used = true;
                ++i;
                continue;
            }
        }
        text += c;
    }
    return text;
}

}  // namespace SCHEME
