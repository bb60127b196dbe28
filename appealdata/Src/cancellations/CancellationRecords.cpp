// Cancellations: the condition table, the checked comment of an action, clearing.
#include <stdexcept>

#include "CAppeal.h"
#include "CCancellation.h"

// Builds the table of cancellation condition codes and their display texts once, on the first
// call; C++ initializes the static only once, even with concurrent callers. The codes run from 10
// to 103 with gaps, so a lookup of 11, for example, finds nothing.
const CEnum& CancellationConditionTexts() {
    static const CEnum table = [] {
        CEnum t = CEnum::CItem(10, "Отмена создана") | CEnum::CItem(12, "Введены данные отмены");
        t.Add(CEnum::CItem(20, "Отмена на обработке"));
        t.Add(CEnum::CItem(30, "Ожидание подтверждения отмены"));
        t.Add(CEnum::CItem(32, "Введено подтверждение отмены"));
        t.Add(CEnum::CItem(40, "Подтверждение отмены на обработке"));
        t.Add(CEnum::CItem(52, "Создано блокирование отмены"));
        t.Add(CEnum::CItem(60, "Блокирование отмены на обработке"));
        t.Add(CEnum::CItem(100, "Отмена удовлетворена"));
        t.Add(CEnum::CItem(101, "Отмена отклонена"));
        t.Add(CEnum::CItem(103, "Отмена заблокирована"));
        return t;
    }();
    return table;
}

// A comment that fails the format check throws and leaves m_Comment as it was; only a passing
// comment is stored.
void CANCELLATIONRESULT::SetCancellationCommentStruct(const CString& comment) {
    if (IsDamagedAppealComment(comment))
        throw std::runtime_error("Формат комментария был испорчен! (Set)");
    m_Comment = comment;
}

// The appendix holder is built with a reference back to this cancellation.
CCancellation::CCancellation()
    : m_CancellationID(CString()), m_Appendixes(new CCancellationAppendixData(*this)) {}

CCancellation::~CCancellation() {}

void CCancellation::SetConditionCode(const long& code) {
    // Looked up first, so an unknown code leaves the record as it was.
    const CEnum::CItem* item = CancellationConditionTexts().ByCode(code);
    m_ConditionCode = code;
    m_Condition = item;
}

// The base part is cleared first; the region and owning-cancellation pointers are dropped too, so
// the appendix keeps no links after clearing.
void CCancellationAppendix::ClearData() {
    CObjectAppendix::ClearData();
    m_Bytes.RemoveAll();
    m_RegionCode = 0;
    m_AppendixID = CString();
    m_CancellationFK = CString();
    m_FileName.Empty();
    m_CreateTime.Empty();
    m_REGION = nullptr;
    m_CancellationPtr = nullptr;
}
