// The administration members of the subject: edits of its tasks and variants, its alternatives,
// and the task data imports. The work is done in the admin layer on the subject's variants.
#include <vector>

#include "CCommentCreater.h"
#include "CDatabase.h"
#include "CSubject.h"
#include "CSubjectProperties.h"
#include "CVariantArray.h"
#include "Text.h"
#include "admin/TaskEdits.h"

namespace SCHEME {

namespace {

using namespace QorDat::Internal;

// Snapshots the subject's ID, its test type, its four task amounts in type order A to D, and its
// text for messages, in the form the admin layer takes.
SubjectFacts FactsOf(const CSubject& subject) {
    SubjectFacts facts;
    facts.subjectID = subject.GetSubjectID();
    facts.testTypeFK = subject.GetTestTypeFK();
    facts.taskAmounts[0] = subject.GetTaskAmountA();
    facts.taskAmounts[1] = subject.GetTaskAmountB();
    facts.taskAmounts[2] = subject.GetTaskAmountC();
    facts.taskAmounts[3] = subject.GetTaskAmountD();
    facts.text = subject.ToString();
    return facts;
}

/// The numbers of a range text; false, with the message, when it stands for too many.
bool ReadRange(const CString& range, std::vector<long>& numbers, const char* scope,
               CString* error) {
    if (Text::Range(range, numbers))
        return true;
    CString text;
    text.Format("Диапазон '%s' содержит больше %d номеров.", range.GetString(),
                static_cast<int>(Text::kMostRangeNumbers));
    CCommentCreater(error, scope).CreateComment(text, 0);
    return false;
}

}  // namespace

// Sets or clears one task's anchor number. The checks and the database write happen in TaskEdits,
// which changes memory only after the write succeeds.
int CSubject::ChangeTaskAnchor(const long& taskType, const long& variantCode,
                               const long& taskNumber, const long& anchorNumber,
                               CDatabase& database, CString* error) {
    return TaskEdits::ChangeTaskAnchor(*GetVariants(), taskType, variantCode, taskNumber,
                                       anchorNumber, database, error);
}

// Flags one task as incorrect or not: database first, memory after the commit.
int CSubject::ChangeTaskIncorrect(const long& taskType, const long& variantCode,
                                  const long& taskNumber, const int& isIncorrect,
                                  CDatabase& database, CString* error) {
    return TaskEdits::ChangeTaskIncorrect(*GetVariants(), taskType, variantCode, taskNumber,
                                          isIncorrect, database, error);
}

// Gives the listed task numbers of the type, in each listed variant, the same check settings and
// category count. A task number that a variant lacks is skipped for that variant.
int CSubject::ChangeTaskParams(const long& taskType, const std::vector<long>& variantCodes,
                               const std::vector<long>& taskNumbers, const long& checkTypeCode,
                               const long& numberParam, const CString& stringParam,
                               const long& categoryCount, CDatabase& database, CString* error) {
    return TaskEdits::ChangeTaskParams(*GetVariants(), ToString(), taskType, variantCodes,
                                       taskNumbers, checkTypeCode, numberParam, stringParam,
                                       categoryCount, database, error);
}

// Both ranges are parsed before any change is made, and a failure of the variant range leaves the
// task range unread. Only when both parse is the list overload called.
int CSubject::ChangeTaskParams(const long& taskType, const CString& variantRange,
                               const CString& taskRange, const long& checkTypeCode,
                               const long& numberParam, const CString& stringParam,
                               const long& categoryCount, CDatabase& database, CString* error) {
    std::vector<long> variantCodes, taskNumbers;
    if (!ReadRange(variantRange, variantCodes, "CSubject::ChangeTaskParams", error) ||
        !ReadRange(taskRange, taskNumbers, "CSubject::ChangeTaskParams", error))
        return 0;
    return ChangeTaskParams(taskType, variantCodes, taskNumbers, checkTypeCode, numberParam,
                            stringParam, categoryCount, database, error);
}

// Copies check settings from the source variant's tasks onto the same-numbered tasks of the listed
// variants whose task amount of the type equals the source's.
int CSubject::ApplyTaskParams(const long& taskType, const std::vector<long>& variantCodes,
                              const long& sourceVariantCode, CDatabase& database, CString* error) {
    return TaskEdits::ApplyTaskParams(*GetVariants(), ToString(), taskType, variantCodes,
                                      sourceVariantCode, database, error);
}

// An oversized range fails with its message and changes nothing.
int CSubject::ApplyTaskParams(const long& taskType, const CString& variantRange,
                              const long& sourceVariantCode, CDatabase& database, CString* error) {
    std::vector<long> variantCodes;
    if (!ReadRange(variantRange, variantCodes, "CSubject::ApplyTaskParams", error))
        return 0;
    return ApplyTaskParams(taskType, variantCodes, sourceVariantCode, database, error);
}

// Copies anchor numbers along the same pairing as ApplyTaskParams; tasks whose anchor already
// matches send no statement.
int CSubject::ApplyTaskAnchor(const long& taskType, const std::vector<long>& variantCodes,
                              const long& sourceVariantCode, CDatabase& database, CString* error) {
    return TaskEdits::ApplyTaskAnchor(*GetVariants(), ToString(), taskType, variantCodes,
                                      sourceVariantCode, database, error);
}

int CSubject::ApplyTaskAnchor(const long& taskType, const CString& variantRange,
                              const long& sourceVariantCode, CDatabase& database, CString* error) {
    std::vector<long> variantCodes;
    if (!ReadRange(variantRange, variantCodes, "CSubject::ApplyTaskAnchor", error))
        return 0;
    return ApplyTaskAnchor(taskType, variantCodes, sourceVariantCode, database, error);
}

// Copies from the first variant of the other subject onto this subject's variant with the given
// code. This works in memory only: no database is taken.
int CSubject::_ApplyTaskParams(long taskType, const long& variantCode, CSubject& sourceSubject,
                               CString* error) {
    return TaskEdits::ApplyTaskParamsFrom(*GetVariants(), ToString(), taskType, variantCode,
                                          *sourceSubject.GetVariants(), sourceSubject.ToString(),
                                          error);
}

int CSubject::ChangeTaskAmount(const long& taskType, const std::vector<long>& variantCodes,
                               const int& updateSubject, const long& newAmount, CDatabase& database,
                               CString* error) {
    // TaskEdits edits this copy of the facts. On success, when updateSubject is set, the entry of
    // the type holds newAmount, and the other three keep their values.
    SubjectFacts facts = FactsOf(*this);
    if (!TaskEdits::ChangeTaskAmount(*GetVariants(), facts, taskType, variantCodes, updateSubject,
                                     newAmount, database, error))
        return 0;
    // All four are written back, which leaves the unchanged ones as they were; after a failure,
    // none is written.
    SetTaskAmountA(facts.taskAmounts[0]);
    SetTaskAmountB(facts.taskAmounts[1]);
    SetTaskAmountC(facts.taskAmounts[2]);
    SetTaskAmountD(facts.taskAmounts[3]);
    return 1;
}

int CSubject::ChangeTaskAmount(const long& taskType, const CString& variantRange,
                               const int& updateSubject, const long& newAmount, CDatabase& database,
                               CString* error) {
    std::vector<long> variantCodes;
    if (!ReadRange(variantRange, variantCodes, "CSubject::ChangeTaskAmount", error))
        return 0;
    return ChangeTaskAmount(taskType, variantCodes, updateSubject, newAmount, database, error);
}

// Variants whose codes are not listed are removed, and listed codes with no variant are created
// with the subject's task amounts. An empty list removes every variant.
int CSubject::ChangeVariantRange(const std::vector<long>& variantCodes, CDatabase& database,
                                 CString* error) {
    return TaskEdits::ChangeVariantRange(*GetVariants(), FactsOf(*this), variantCodes, database,
                                         error);
}

int CSubject::ChangeVariantRange(const CString& variantRange, CDatabase& database, CString* error) {
    std::vector<long> variantCodes;
    if (!ReadRange(variantRange, variantCodes, "CSubject::ChangeVariantRange", error))
        return 0;
    return ChangeVariantRange(variantCodes, database, error);
}

// With remove zero, the alternative of this code takes the value and comment: it is changed in
// place when present and added otherwise. With remove nonzero, it is deleted only when present, at
// the position GetByTypeCode wrote into `index`. Every path returns 0.
int CSubject::ChangeAlternative(long code, CString propertyValue, CString comment, int remove) {
    CSubjectProperties& properties = *GetSubjectProperties();
    long index = -1;
    const CSubjectProperty* alternative =
        properties.GetByTypeCode(SubjectPropertyType::Alternative, index, code);
    if (!remove) {
        if (alternative)
            properties.ChangeValue(SubjectPropertyType::Alternative, code, propertyValue, comment);
        else
            properties.AddByValue(SubjectPropertyType::Alternative, code, propertyValue, comment);
    } else if (alternative) {
        properties.Del(static_cast<unsigned long>(index));
    }
    return 0;
}

// Empties the subject's property list through DeleteAll, whatever the types of its entries.
void CSubject::RemoveAllAlternatives() {
    GetSubjectProperties()->DeleteAll();
}

// Three cases. When `second` is a variant code, the two values are swapped: first 5 and second 7,
// with variant 7 present, give first 7 and second 5. Otherwise, when `first` is a code, second
// becomes 0. When neither is a code, first moves into second and first becomes 0.
void CSubject::TransformVariant(long& first, long& second) const {
    const _smart_ptr_t<CVariantArray> variants = GetVariants();
    if (const auto variant = variants->GetByCode(second)) {
        second = first;
        first = variant->GetVariantCode();
    } else if (variants->GetByCode(first)) {
        second = 0;
    } else {
        second = first;
        first = 0;
    }
}

}  // namespace SCHEME
