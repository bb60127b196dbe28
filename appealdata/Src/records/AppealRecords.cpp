// The appeal records' clearing, text tables, comment checks, type masks and look-ups: what needs
// no database.
#include <algorithm>
#include <stdexcept>

#include "AppealUtils.h"
#include "CAppeal.h"
#include "CAppealSelector.h"
#include "CAppealCreator.h"
#include "CException.h"

namespace {

/// Builds a table from items in code order: the first two joined, the rest appended.
CEnum MakeTable(std::initializer_list<CEnum::CItem> items) {
    // CItem's operator| combines the first two items to start the table, and the loop adds the
    // rest from the third on, so the list must hold at least two items.
    auto it = items.begin();
    CEnum table = *it | *(it + 1);
    for (it += 2; it != items.end(); ++it)
        table.Add(*it);
    return table;
}

}  // namespace

const CEnum& AppealConditionTexts() {
    // The table is built on the first call and kept for the life of the program. The language runs
    // that first initialization once even with concurrent callers, so the returned reference stays
    // valid.
    static const CEnum table = MakeTable({
        {0, "Предварительная"},
        {10, "Апелляция создана"},
        {11, "Распечатаны бланки"},
        {12, "Введены данные апелляции"},
        {20, "Апелляция на обработке"},
        {100, "Апелляция удовлетворена"},
        {101, "Апелляция отклонена"},
        {103, "Апелляция заблокирована"},
    });
    return table;
}

// Recheck conditions share codes 10, 11, 12, 20, 100, 101 and 103 with the appeal table but not
// their texts. A condition code therefore only has meaning together with the table that
// GetConditionString picks for the type.
const CEnum& RecheckingConditionTexts() {
    static const CEnum table = MakeTable({
        {10, "Перепроверка создана"},
        {11, "Распечатаны бланки"},
        {12, "Введены данные перепроверки"},
        {20, "Перепроверка на обработке"},
        {30, "Ожидание подтверждения перепроверки"},
        {32, "Введено подтверждение перепроверки"},
        {40, "Подтверждение перепроверки на обработке"},
        {52, "Создано блокирование перепроверки"},
        {60, "Блокирование перепроверки на обработке"},
        {100, "Перепроверка учтена"},
        {101, "Перепроверка отклонена"},
        {103, "Перепроверка заблокирована"},
    });
    return table;
}

// These are the codes of appeal types. IsAppeal, IsRecheck and IsComposition group them by the
// AppealUtils constants, not by this table.
const CEnum& AppealTypeTexts() {
    static const CEnum table = MakeTable({
        {1, "Апелляция на результат"},
        {2, "Апелляция по процедуре"},
        {3, "Перепроверка"},
        {4, "Региональная перепроверка"},
        {5, "Пересмотр собеседования"},
    });
    return table;
}

const CEnum& ObjectTypeTexts() {
    static const CEnum table = MakeTable({
        {1, "Апелляция"},
        {2, "Перепроверка"},
        {3, "Отмена"},
        {4, "Коррекция"},
        {5, "Коррекция персональных данных"},
        {6, "Несклейка"},
    });
    return table;
}

CString CObjectIdentity::AsText() const {
    const CEnum& table = ObjectTypeTexts();
    // A code missing from the table gives an empty string rather than an error, so a caller cannot
    // tell an unknown code from a type with no name.
    return table.Exists(m_Code) ? table.ByCode(m_Code)->name : CString();
}

// ---- comments ------------------------------------------------------------------------------

CString CAppeal::GetAppealComment() const {
    // The getter checks as well, so a value that reached m_AppealComment other than through
    // SetAppealComment is still caught on read. The Get or Set tag in the message tells which side
    // failed.
    if (IsDamagedAppealComment(m_AppealComment))
        throw std::runtime_error("Формат комментария был испорчен! (Get)");
    return m_AppealComment;
}

void CAppeal::SetAppealComment(const CString& comment) {
    // The check runs before the assignment, so a rejected comment throws and leaves the stored one
    // as it was.
    if (IsDamagedAppealComment(comment))
        throw std::runtime_error("Формат комментария был испорчен! (Set)");
    m_AppealComment = comment;
}

void APPEALRESULT::SetAppealCommentStruct(const CString& comment) {
    // This is the same check as CAppeal's setter, but it throws the MFC not-supported exception
    // instead of std::runtime_error, so callers need to catch both kinds. Comment stays unchanged
    // on failure.
    if (IsDamagedAppealComment(comment))
        AfxThrowNotSupportedException();
    Comment = comment;
}

// ---- clearing ------------------------------------------------------------------------------

void CAppeal::ClearData() {
    // Every scalar and text goes back to its empty value. The codes go to 0, while m_Identity
    // alone goes to -1.
    m_PreviousAppeals = 0;
    m_PreviousRechecks = 0;
    m_REGIONCODE = 0;
    m_AppealID = CString();
    m_HumanTestFK = CString();
    m_AppealTypeCode = 0;
    m_DeclinedByCommittee = 0;
    m_ConditionCode = 0;
    m_WorkStaionCode = 0;
    m_AppealComment.Empty();
    m_Blocked = 0;
    m_BlockedText.Empty();
    m_Identity = -1;
    // Each child part is rebuilt as a new object bound to this appeal rather than cleared in
    // place. m_Changes is the one part created without a link back to the appeal.
    m_Barcodes = _smart_ptr_t<CAppealBarcodeData>(new CAppealBarcodeData(*this));
    m_Decision = _smart_ptr_t<CAppealDecisionData>(new CAppealDecisionData(*this));
    m_Variant = _smart_ptr_t<CAppealVariantData>(new CAppealVariantData(*this));
    m_Tasks = _smart_ptr_t<CAppealTaskData>(new CAppealTaskData(*this));
    m_Appendixes = _smart_ptr_t<CAppealAppendixData>(new CAppealAppendixData(*this));
    m_Changes = _smart_ptr_t<CAppealChanges>(new CAppealChanges());
    // Participant and human test are left empty rather than new, and the region, type and
    // condition pointers are nulled, so they have to be resolved again after a reload.
    m_Participant = _smart_ptr_t<CParticipant>();
    m_HumanTest = _smart_ptr_t<CHumanTest>();
    m_REGION = nullptr;
    m_AppealType = nullptr;
    m_Condition = nullptr;
    m_HumanTestOld = CString();
    m_SessionID = CString();
    m_CreateDate = COleDateTime();
    m_InProcess = COleDateTime();
    m_UpdateDate = COleDateTime();
    m_Reserved = 0;
    m_ReservedText.Empty();
}

void CAppealTask::ClearAppealTask() {
    m_REGIONCODE = 0;
    m_AppealTaskID = CString();
    m_AppealFK = CString();
    m_TaskTypeCode = 0;
    m_TaskNumber = 0;
    m_OldValue.Empty();
    m_NewValue.Empty();
    m_REGION = nullptr;
    m_Appeal = nullptr;
    m_TaskType = nullptr;
}

// Only the stored columns are copied. m_REGION, m_Appeal and m_TaskType keep whatever they pointed
// to, so they can disagree with the new codes until they are resolved again.
CAppealTask& CAppealTask::operator=(const APPEALTASK& task) {
    m_REGIONCODE = task.REGIONCODE;
    m_AppealTaskID = task.AppealTaskID;
    m_AppealFK = task.AppealFK;
    m_TaskTypeCode = task.TaskTypeCode;
    m_TaskNumber = task.TaskNumber;
    m_OldValue = task.OldValue;
    m_NewValue = task.NewValue;
    return *this;
}

void CAppealTaskData::ClearAppealTaskData() {
    Clear();
}

// A linear search returns the first task whose region and ID both match. Null entries are skipped,
// and no match gives an empty pointer.
_smart_ptr_t<CAppealTask> CAppealTaskArray::GetByID(const long& region, const CGuid& id) const {
    for (const _smart_ptr_t<CAppealTask>& task : *this)
        if (task && task->GetREGIONCODE() == region && task->GetAppealTaskID() == id)
            return task;
    return _smart_ptr_t<CAppealTask>();
}

// The same scan is keyed by task type and number; if two tasks share both, the earlier one in the
// array wins.
_smart_ptr_t<CAppealTask> CAppealTaskArray::GetByNumber(const long& taskTypeCode,
                                                        const long& taskNumber) const {
    for (const _smart_ptr_t<CAppealTask>& task : *this)
        if (task && task->GetTaskTypeCode() == taskTypeCode && task->GetTaskNumber() == taskNumber)
            return task;
    return _smart_ptr_t<CAppealTask>();
}

void CAppealVariantData::ClearAppealVariantData() {
    m_REGIONCODE = 0;
    m_AppealVariantID = CString();
    m_OldVariantCode = 0;
    m_NewVariantCode = 0;
    m_REGION = nullptr;
}

// As with tasks, only the stored columns are copied, and m_REGION is left untouched.
CAppealVariantData& CAppealVariantData::operator=(const APPEALVARIANT& variant) {
    m_REGIONCODE = variant.REGIONCODE;
    m_AppealVariantID = variant.AppealVariantID;
    m_OldVariantCode = variant.OldVariantCode;
    m_NewVariantCode = variant.NewVariantCode;
    return *this;
}

CAppealChanges::~CAppealChanges() = default;

// Every mark, code and date text returns to zero or empty, and all entries of m_TasksInfo are
// dropped.
void CAppealChanges::Clear() {
    m_RegionCode = 0;
    m_AppealID = CString();
    m_OldPrimaryMark = m_OldMark100 = m_OldMark5 = 0;
    m_NewPrimaryMark = m_NewMark100 = m_NewMark5 = 0;
    m_TasksInfo.clear();
    m_CreateDate.Empty();
    m_UpdateDate.Empty();
    m_ProcessDate.Empty();
}

void CAppealSheet::ClearAppealSheet() {
    // m_IsEmpty is set to 1 so the sheet reads as holding nothing, alongside the emptied texts.
    m_IsEmpty = 1;
    m_Barcode.Empty();
    m_SheetFile.Empty();
    m_ImageNumber = 0;
    m_ImagePath.Empty();
    m_ProjectName.Empty();
}

void CAppealBarcodeData::ClearAppealBarcodeData() {
    m_REGIONCODE = 0;
    m_AppealBarcodeID = CString();
    // Each of the five sheet slots is reached through its address and given a new sheet, instead
    // of the old sheet being cleared.
    for (_smart_ptr_t<CAppealSheet>* sheet :
         {&m_Barcode_AB, &m_Barcode_C, &m_Barcode_R, &m_Barcode_D, &m_Barcode_RO})
        *sheet = _smart_ptr_t<CAppealSheet>(new CAppealSheet());
    m_REGION = nullptr;
}

void CAppealDecisionData::ClearAppealDecisionData() {
    m_DecisionID = CString();
    m_REGIONCODE = 0;
    m_AppealDecisionID = CString();
    m_SheetFK_R = CString();
    m_ExamID = 0;
    m_ParticipantFK = CString();
    m_IsDeleted = 0;
    m_DecisionNumber.Empty();
    m_DecisionDate = COleDateTime();
    m_Responsible.Empty();
    m_REGION = nullptr;
    m_Exam = nullptr;
    m_ExpectedTestID = CString();
}

// The ID is read from the owning appeal on every call rather than kept as a copy, so it follows
// changes to that appeal's m_AppealID.
CGuid CAppealDecisionData::GetAppealID() const {
    return m_Appeal.GetAppealID();
}

// The stored columns are copied, while m_REGION, m_Exam and m_ExpectedTestID are left as they
// were.
CAppealDecisionData& CAppealDecisionData::operator=(const APPEALDECISION& decision) {
    m_DecisionID = decision.DecisionID;
    m_REGIONCODE = decision.REGIONCODE;
    m_AppealDecisionID = decision.AppealDecisionID;
    m_SheetFK_R = decision.SheetFK_R;
    m_ExamID = decision.ExamID;
    m_ParticipantFK = decision.ParticipantFK;
    m_IsDeleted = decision.IsDeleted;
    m_DecisionNumber = decision.DecisionNumber;
    m_DecisionDate = decision.DecisionDate;
    m_Responsible = decision.Responsible;
    return *this;
}

// A new selector starts from the same state that ClearData gives.
CAppealSelector::CAppealSelector() {
    ClearData();
}

// Assigning to itself does nothing. Otherwise the base part is assigned first, and then each
// filter field is taken from a local copy of other.
CAppealSelector& CAppealSelector::operator=(const CAppealSelector& other) {
    if (this != &other) {
        CAppealSelector copy(other);
        CBaseSelector::operator=(copy);
        m_RegionCode = copy.m_RegionCode;
        m_AreaCode = copy.m_AreaCode;
        m_SchoolCode = copy.m_SchoolCode;
        m_SubjectCode = copy.m_SubjectCode;
        m_ExamDate = copy.m_ExamDate;
        m_ConditionCode = copy.m_ConditionCode;
        m_CriterionCode = copy.m_CriterionCode;
        m_Surname = copy.m_Surname;
        m_Name = copy.m_Name;
        m_SecondName = copy.m_SecondName;
        m_DocumentSeries = copy.m_DocumentSeries;
        m_DocumentNumber = copy.m_DocumentNumber;
        m_AppealTypeMask = copy.m_AppealTypeMask;
        m_WindowType = copy.m_WindowType;
        m_AppealID = copy.m_AppealID;
        m_AppealIDList = copy.m_AppealIDList;
    }
    return *this;
}

// The base criteria are cleared first, and then every filter here goes to 0 or empty, which leaves
// a type mask of 0.
void CAppealSelector::ClearData() {
    CBaseSelector::ClearData();
    m_RegionCode = m_AreaCode = m_SchoolCode = m_SubjectCode = 0;
    m_ExamDate.Empty();
    m_ConditionCode = m_CriterionCode = 0;
    m_Surname.Empty();
    m_Name.Empty();
    m_SecondName.Empty();
    m_DocumentSeries.Empty();
    m_DocumentNumber.Empty();
    m_AppealTypeMask = 0;
    m_WindowType = 0;
    m_AppealID.Empty();
    m_AppealIDList.Empty();
}

// The row number, region and the three codes go to 0, the texts are emptied and the looked-up
// pointers are nulled.
void CAppealCreator::ClearData() {
    m_ROWNUMBER = m_REGIONCODE = 0;
    m_Surname.Empty();
    m_Name.Empty();
    m_SecondName.Empty();
    m_DocumentSeries.Empty();
    m_DocumentNumber.Empty();
    m_AppealTypeCode = m_TestTypeCode = m_SubjectCode = 0;
    m_ExamDate.Empty();
    m_StationCode = 0;
    m_AuditoriumCode.Empty();
    m_Description.Empty();
    m_REGION = nullptr;
    m_AppealType = nullptr;
    m_TestType = nullptr;
    m_Subject = nullptr;
}

// This is the same linear search as the task array's GetByID: region and ID must both match, null
// entries are skipped and no match gives an empty pointer.
_smart_ptr_t<CAppeal> CAppealArray::GetByID(const long& region, const CGuid& id) const {
    for (const _smart_ptr_t<CAppeal>& appeal : *this)
        if (appeal && appeal->GetREGIONCODE() == region && appeal->GetAppealID() == id)
            return appeal;
    return _smart_ptr_t<CAppeal>();
}

// ---- types, masks and texts ----------------------------------------------------------------

namespace AppealUtils {

// A type code maps to its bit. Types 0 to 30 give 1 shifted by the type, so type 3 gives 8. A
// negative type, or one of 31 and above, gives 0, which then matches nothing in InMask.
long ConvertToMask(long type) {
    return type >= 0 && type < 31 ? 1L << type : 0;
}

namespace {

// The lists ask for appeals with the literal mask 3, which no type's bit gives: it stands for
// types 1 and 2, as does the mask of their bits.
bool InMask(long value, std::initializer_list<long> types) {
    // Value 3 is a hit at once only for lists that hold AppealOnResult. So IsAppeal(3, 1) returns
    // true here, while IsRecheck(3, 1) goes on to the bit test.
    if (value == 3 && std::find(types.begin(), types.end(), AppealOnResult) != types.end())
        return true;
    // Any overlap between value and one type's bit is enough, so a mask naming several types is
    // true if it names at least one type from the list.
    for (long type : types)
        if (value & ConvertToMask(type))
            return true;
    return false;
}

// A nonzero isMask treats value as a bit mask. Zero treats it as a single type code that must
// equal one of the types exactly.
bool Is(long value, int isMask, std::initializer_list<long> types) {
    if (isMask)
        return InMask(value, types);
    return std::find(types.begin(), types.end(), value) != types.end();
}

}  // namespace

bool IsAppeal(long value, int isMask) {
    return Is(value, isMask, {AppealOnResult, AppealOnProcedure});
}

bool IsRecheck(long value, int isMask) {
    return Is(value, isMask, {Recheck, RegionalRecheck});
}

bool IsComposition(long value, int isMask) {
    return Is(value, isMask, {Composition});
}

CString GetConditionString(long type, long condition) {
    // IsRecheck is asked with isMask 0, so only a plain recheck or regional recheck code picks the
    // recheck texts. Every other type, composition included, uses the appeal texts.
    const CEnum& table = IsRecheck(type, 0) ? RecheckingConditionTexts() : AppealConditionTexts();
    if (table.Exists(condition))
        return table.ByCode(condition)->name;
    // A condition with no text comes back as its number, so 55 gives "55". The cast to int matches
    // the %d format.
    CString text;
    text.Format("%d", static_cast<int>(condition));
    return text;
}

// The text is changed in place, and a null pointer is ignored.
void AppealToComposition(CString* text) {
    if (!text)
        return;
    // clang-format off
    static const char* const kWords[][2] = {
        {"Апелляция создана", "Пересмотр создан"},
        {"Введены данные апелляции", "Введены данные пересмотра"},
        {"Апелляция на обработке", "Пересмотр на обработке"},
        {"Апелляция удовлетворена", "Пересмотр удовлетворен"},
        {"Апелляция отклонена", "Пересмотр отклонен"},
        {"Апелляция заблокирована", "Пересмотр заблокирован"},
    };
    // clang-format on
    for (const auto& word : kWords)
        if (*text == word[0]) {
            *text = word[1];
            // The first whole-text match is replaced and the search stops. Text matching no entry,
            // such as the appeal table's codes 0 and 11, is left as it was.
            return;
        }
}

}  // namespace AppealUtils
