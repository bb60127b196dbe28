// A copy of a scheme as another contents kind, for storing it as a version of that kind.
#include "CCheckType.h"
#include "CCommentCreater.h"
#include "CCurator.h"
#include "CDepartment.h"
#include "CExam.h"
#include "CField.h"
#include "CRegion.h"
#include "CRule.h"
#include "CScheme.h"
#include "ModelTables.h"
#include "CSheet.h"
#include "CSheetConformity.h"
#include "CSheetConformityArray.h"
#include "CSheetField.h"
#include "CSheetFieldArray.h"
#include "CSheetRule.h"
#include "CSheetRuleArray.h"
#include "CSubject.h"
#include "CSubjectArray.h"
#include "CSubjectSheet.h"
#include "CSubjectSheetArray.h"
#include "CTask.h"
#include "CTaskArray.h"
#include "CTestType.h"
#include "CVariant.h"
#include "CVariantArray.h"

namespace SCHEME {

// Fills target with a copy of this scheme converted to contents kind kind. The target is cleared
// and given this header before kind is checked. For a kind other than SchemeType::Empty or 3 it
// returns 0, and the target holds only the cloned header. For Empty only the header, with its new
// type code, is kept. For kind 3 every collection is copied element by element, skipping null
// entries. A subject's variants, tasks and sheets are added only when no item with the same ID is
// already there, and sheets get copies of their fields, rules and conformities.
int CScheme::Convert(const long& kind, CScheme& target, CString* error) const {
    CCommentCreater comment(error, "CScheme::ConvertScheme");
    target.ClearData();
    target.m_Header->Clone(m_Header.get());
    if (kind != SchemeType::Empty && kind != 3) {
        comment.CreateComment("Неверный тип схемы тестирования.", 0);
        return 0;
    }
    target.m_Header->SetSchemeTypeCode(kind);
    if (kind == SchemeType::Empty)
        return 1;

    for (const auto& checkType : *m_CheckTypes)
        if (checkType)
            target.m_CheckTypes->Add(CCheckType::Create(*checkType));
    for (const auto& testType : *m_TestTypes) {
        if (!testType)
            continue;
        const auto copy = CTestType::Create(TESTTYPE(*testType));
        for (const auto& subject : *testType->GetSubjects()) {
            if (!subject)
                continue;
            const auto subjectCopy = CSubject::Create(*subject);
            copy->GetSubjects()->Add(subjectCopy);
            // The copy shares its source's arrays, so normally everything is there already.
            const auto variants = subjectCopy->GetVariants();
            for (const auto& variant : *subject->GetVariants()) {
                if (!variant)
                    continue;
                auto variantCopy = variants->GetByID(variant->GetVariantID());
                if (!variantCopy) {
                    variantCopy = CVariant::Create(*variant);
                    variants->Add(variantCopy);
                }
                const auto tasks = variantCopy->GetTasks();
                for (const auto& task : *variant->GetTasks())
                    if (task && !tasks->GetByID(task->GetTaskID()))
                        tasks->Add(CTask::Create(*task));
            }
            const auto sheets = subjectCopy->GetSheets();
            for (const auto& sheet : *subject->GetSheets())
                if (sheet && !sheets->GetByID(sheet->GetSubjectSheetID()))
                    sheets->Add(CSubjectSheet::Create(*sheet));
        }
        target.m_TestTypes->Add(copy);
    }
    for (const auto& exam : *m_Exams)
        if (exam)
            target.m_Exams->Add(CExam::Create(*exam));
    for (const auto& field : *m_Fields)
        if (field)
            target.m_Fields->Add(CField::Create(FIELD(*field)));
    for (const auto& rule : *m_Rules)
        if (rule)
            target.m_Rules->Add(CRule::Create(RULE(*rule)));
    for (const auto& sheet : *m_Sheets) {
        if (!sheet)
            continue;
        const auto copy = CSheet::Create(SHEET(*sheet));
        for (const auto& field : *sheet->GetFields())
            if (field)
                copy->GetFields()->Add(CSheetField::Create(SHEETFIELD(*field)));
        for (const auto& rule : *sheet->GetRules())
            if (rule)
                copy->GetRules()->Add(CSheetRule::Create(SHEETRULE(*rule)));
        for (const auto& conformity : *sheet->GetConformities())
            if (conformity)
                copy->GetConformities()->Add(
                    CSheetConformity::Create(SHEETCONFORMITY(*conformity)));
        target.m_Sheets->Add(copy);
    }
    for (const auto& region : *m_Regions)
        if (region)
            target.m_Regions->Add(CRegion::Create(REGION(*region)));
    for (const auto& curator : *m_Curators)
        if (curator)
            target.m_Curators->Add(CCurator::Create(*curator));
    for (const auto& department : *m_Departments)
        if (department)
            target.m_Departments->Add(CDepartment::Create(*department));
    return 1;
}

}  // namespace SCHEME
