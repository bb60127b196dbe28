// The task check of an appeal, the criteria of the appeal lists and the folder of an appeal's
// images.
#include "AppealRows.h"
#include "AppealUtils.h"
#include "CAppeal.h"
#include "CCategory.h"
#include "CCategoryArray.h"
#include "CSubject.h"
#include "CTask.h"
#include "CTaskArray.h"
#include "CVariant.h"
#include "CVariantArray.h"

using namespace QorAC::Internal;

// Checks each appeal task against the scheme variant its answers belong to and reports every
// failing task at once, as type-number pairs such as "1-5, 2-3". An appeal with no tasks passes.
int CAppeal::CheckTasks(CString* error) const {
    // The variant the answers belong to: the changed one when the appeal changes it.
    const SCHEME::CSubject* subject = m_HumanTest ? m_HumanTest->GetSubject() : nullptr;
    // A nonzero new variant code on the appeal's variant replaces the human test's own code.
    long variantCode = m_HumanTest ? m_HumanTest->GetVariantCode() : 0;
    if (m_Variant && m_Variant->GetNewVariantCode() != 0)
        variantCode = m_Variant->GetNewVariantCode();
    _smart_ptr_t<SCHEME::CVariant> variant;
    if (subject && subject->GetVariants())
        variant = subject->GetVariants()->GetByCode(variantCode);

    CString failed;
    for (const _smart_ptr_t<CAppealTask>& task : *m_Tasks) {
        _smart_ptr_t<SCHEME::CTask> schemeTask;
        if (variant && variant->GetTasks())
            schemeTask =
                variant->GetTasks()->GetByNumber(task->GetTaskNumber(), task->GetTaskTypeCode());
        // A task fails when no scheme task matches its number and type code; if the subject or the
        // variant cannot be found, every task fails.
        bool ok = static_cast<bool>(schemeTask);
        // A task with categories takes only their values; answers are free text.
        if (ok && schemeTask->GetCategories() && schemeTask->GetCategories()->Size() != 0) {
            // The new value must equal the value of at least one category; a task with an empty
            // category list accepts any value.
            ok = false;
            for (const _smart_ptr_t<SCHEME::CCategory>& category : *schemeTask->GetCategories())
                ok = ok || (category && category->GetCategoryValue() == task->GetNewValue());
        }
        if (!ok) {
            CString name;
            name.Format("%d-%d", static_cast<int>(task->GetTaskTypeCode()),
                        static_cast<int>(task->GetTaskNumber()));
            failed += failed.IsEmpty() ? name : ", " + name;
        }
    }
    if (failed.IsEmpty())
        return 1;
    CString text;
    text.Format("Неверные значения заданий: %s.", failed.GetString());
    SetError(error, text);
    return 0;
}

namespace AppealSelectorNS {

namespace {

// Each criterion's code indexes kPredicates directly, so every code passed must lie within its
// four entries; every criterion in the set gets the same type mask.
CCriterionsData MakeSet(const char* file, std::initializer_list<std::pair<long, const char*>> items,
                        uint32_t types) {
    // The predicate names the list loader implements.
    static const char* const kPredicates[] = {"", "DeclinedByCommittee", "WithAppendixes",
                                              "WithChangedTasks"};
    CCriterionsData set(file);
    for (const auto& [code, name] : items) {
        _smart_ptr_t<CCriterion> criterion(new CCriterion());
        criterion->SetCode(code);
        criterion->SetName(name);
        criterion->SetQuery(kPredicates[code]);
        criterion->SetApplicableTypesMask(types);
        set.Add(criterion);
    }
    return set;
}

}  // namespace

// Both sets are built once, on the first call. The name is compared with their file names without
// regard to case, so "selector.apd" selects the appeal set; any other name gives the shared empty
// set.
const CCriterionsData& Criterions(const CString& name) {
    using AppealUtils::ConvertToMask;
    // The appeal set applies to the combined mask of types 1 to 4; the review set below applies
    // only to type 5.
    static const CCriterionsData appeals =
        MakeSet("Selector.apd",
                {{DeclinedByCommittee, "Отклонена по решению комиссии"},
                 {WithAppendixes, "С приложениями"},
                 {WithChangedTasks, "С изменёнными заданиями"}},
                static_cast<uint32_t>(ConvertToMask(1) | ConvertToMask(2) | ConvertToMask(3) |
                                      ConvertToMask(4)));
    static const CCriterionsData reviews = MakeSet(
        "Selector.cmp",
        {{WithAppendixes, "С приложениями"}, {WithChangedTasks, "С изменёнными критериями"}},
        static_cast<uint32_t>(ConvertToMask(5)));
    static const CCriterionsData none;
    if (name.CompareNoCase(appeals.GetFileName()) == 0)
        return appeals;
    if (name.CompareNoCase(reviews.GetFileName()) == 0)
        return reviews;
    return none;
}

}  // namespace AppealSelectorNS

namespace AppealUtils {

// Builds the folder of an appeal's images under imageFolder, always ending in a slash. Subject
// code 3 becomes "03", so with freeFolder zero, folder "img", surname "A", no name and appeal "X",
// the result is "img/03/A/X/"; with freeFolder set it is "img/X/". An empty folder sets error and
// returns an empty string, and so does a part rejected by CheckFileName.
CString GetImagesPath(const CString& imageFolder, const CString& appealId, long subjectCode,
                      const CString& surname, const CString& name, int freeFolder, CString* error) {
    CString subject;
    subject.Format("%02d", static_cast<int>(subjectCode));
    CString person = surname;
    if (!name.IsEmpty())
        person += " " + name;
    // Every name is one path component: none may climb out of the image folder.
    std::vector<CString> parts;
    if (freeFolder)
        parts = {appealId};
    else
        parts = {subject, person, appealId};
    CString path = imageFolder;
    path.Replace('\\', '/');
    if (path.IsEmpty()) {
        SetError(error, "Не задана папка изображений.");
        return CString();
    }
    if (path[path.GetLength() - 1] != '/')
        path += '/';
    for (const CString& part : parts) {
        if (!CObjectAppendix::CheckFileName(part, error))
            return CString();
        path += part + "/";
    }
    return path;
}

}  // namespace AppealUtils
