/*
 * Asks the scheme to read a package name into a department, test type, subject and subject sheet,
 * and turns each kind of failure into a comment and 0.
 */
#include "PackageLayout.h"

#include "CCommentCreater.h"
#include "CScheme.h"

namespace QorDat::Internal {

int ReadPackageLayout(const SCHEME::CScheme* scheme, const CString& name, PackageLayout& layout,
                      const char* badName, CCommentCreater& comment, CString* error) {
    if (!scheme) {
        comment.CreateComment("Некорректный указатель на схему тестирования.", 0);
        return 0;
    }
    if (!scheme->FileNameInformation(name, layout.department, layout.testType, layout.subject,
                                     layout.subjectSheet, 0, error)) {
        comment.AddError(badName);
        return 0;
    }
    // A name the scheme accepts can still leave no sheet, and that is reported as a failure of its
    // own.
    if (!layout.subjectSheet) {
        comment.CreateComment("Ошибка определения бланка.", 0);
        return 0;
    }
    return 1;
}

}  // namespace QorDat::Internal
