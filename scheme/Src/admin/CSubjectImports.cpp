// The subject's task data imports from '$'-separated files.
#include <vector>

#include "CCommentCreater.h"
#include "CDataFile.h"
#include "CDatabase.h"
#include "CFileCSV.h"
#include "CSubject.h"
#include "CTask.h"
#include "CVariantArray.h"
#include "Notifier.h"
#include "admin/TaskImports.h"

namespace SCHEME {

namespace {

using namespace QorDat::Internal;

const char kWrongType[] = "Некорректный код типа задания.";
const char kLoadFailed[] = "Ошибка загрузки файла.";

/// The item of the task type table, when the import takes that type.
const CEnum::CItem* AcceptedType(long taskType, long highest) {
    // `highest` narrows the accepted codes for each import: 2 for categories, 1 for exceptions, 0
    // for check boxes and 3 for shake tasks. The code must also exist in the task type table.
    const CEnum& types = CTask::GetTaskTypes();
    if (taskType < 0 || taskType > highest || !types.Exists(taskType))
        return nullptr;
    return types.ByCode(taskType);
}

/// The check-box file: a known variant and one number per type-A task in each row.
class CheckBoxFile : public CFileCSV {
public:
    // Rows are split on '$' like CDataFile's rows, but this file never adds a variant.
    explicit CheckBoxFile(const CSubject* subject) : CFileCSV('$'), m_subject(subject) {}

protected:
    int _Check(const std::vector<CString>& row, CString* error) override {
        // Whether a row fits is decided entirely by TaskImports::CheckNumberParamRow on the
        // subject's variants.
        return TaskImports::CheckNumberParamRow(*m_subject->GetVariants(), row, error);
    }

private:
    const CSubject* m_subject;
};

// The path shared by the category and exception imports. It checks the type, loads the file
// through CDataFile, reports added variants when asked, then imports the texts. Whenever the load
// or the import fails, the subject's variant array is restored to its content from before the
// load.
int ImportCategoryFile(CSubject& subject, const CString& fileName, long taskType, long highest,
                       int addVariants, TaskImports::CategoryText which, CDatabase& database,
                       CCommentCreater& comment, CString* error) {
    const CEnum::CItem* type = AcceptedType(taskType, highest);
    if (!type) {
        comment.CreateComment(kWrongType, 0);
        return 0;
    }
    // Variants the file adds go again when the import fails.
    const _smart_ptr_t<CVariantArray> variants = subject.GetVariants();
    const CVariantArray before = *variants;
    CDataFile file(&subject, type);
    // Nonzero lets rows with unknown variant codes add variants instead of being rejected.
    file.SetAddExamVariant(addVariants);
    // A load failure also restores, since rows checked before the failing one may already have
    // added variants.
    if (!file.Load(fileName, error)) {
        *variants = before;
        comment.AddError(kLoadFailed);
        return 0;
    }
    // The summary box is shown after a successful load and before the import, so it appears even
    // when the import then fails.
    if (addVariants)
        AfxMessageBox(TaskImports::AddedVariantsSummary(
                          file.GetAddedVariants(), file.GetOldVariants(), subject.GetSubjectName()),
                      MB_OK);
    if (!TaskImports::ImportCategoryTexts(*variants, file.GetData(), taskType, which, database,
                                          comment)) {
        *variants = before;
        return 0;
    }
    return 1;
}

}  // namespace

// Category values for types 0 to 2; a row with an unknown variant code fails the load.
int CSubject::LoadCategories(const CString& fileName, const long& taskType, CDatabase& database,
                             CString* error) {
    CCommentCreater comment(error, "CSubject::LoadCategories");
    return ImportCategoryFile(*this, fileName, taskType, 2, 0, TaskImports::CategoryText::Value,
                              database, comment, error);
}

// As LoadCategories, but variants missing from the subject are added from the file, and a summary
// is shown.
int CSubject::_LoadCategories(const CString& fileName, const long& taskType, CDatabase& database,
                              CString* error) {
    CCommentCreater comment(error, "CSubject::LoadCategories");
    return ImportCategoryFile(*this, fileName, taskType, 2, 1, TaskImports::CategoryText::Value,
                              database, comment, error);
}

// Exception texts, for types 0 and 1 only.
int CSubject::LoadExceptions(const CString& fileName, const long& taskType, CDatabase& database,
                             CString* error) {
    CCommentCreater comment(error, "CSubject::LoadExceptions");
    return ImportCategoryFile(*this, fileName, taskType, 1, 0, TaskImports::CategoryText::Exception,
                              database, comment, error);
}

// Only type 0 passes. The type code goes no further, since ImportNumberParams takes only the
// variants and rows.
int CSubject::LoadCheckBoxes(const CString& fileName, const long& taskType, CDatabase& database,
                             CString* error) {
    CCommentCreater comment(error, "CSubject::LoadCheckBoxes");
    if (!AcceptedType(taskType, 0)) {
        comment.CreateComment(kWrongType, 0);
        return 0;
    }
    CheckBoxFile file(this);
    if (!file.Load(fileName, error)) {
        comment.AddError(kLoadFailed);
        return 0;
    }
    return TaskImports::ImportNumberParams(*GetVariants(), file.GetData(), database, comment);
}

// Accepts types 0 to 3. A plain CFileCSV is used, so no subject-specific row check is added before
// ImportAuthorTasks.
int CSubject::LoadShakeTasks(const CString& fileName, const long& taskType, CDatabase& database,
                             CString* error) {
    CCommentCreater comment(error, "CSubject::LoadShakeTasks");
    if (!AcceptedType(taskType, 3)) {
        comment.CreateComment(kWrongType, 0);
        return 0;
    }
    CFileCSV file('$');
    if (!file.Load(fileName, error)) {
        comment.AddError(kLoadFailed);
        return 0;
    }
    return TaskImports::ImportAuthorTasks(*GetVariants(), file.GetData(), taskType, database,
                                          comment);
}

}  // namespace SCHEME
