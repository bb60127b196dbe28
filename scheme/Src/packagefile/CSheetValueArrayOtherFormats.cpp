// XML packages and essay archives are not read or written by this build: they are refused with a
// message, and the package stays as it was.
#include "CCommentCreater.h"
#include "CSheetValueArray.h"

int CSheetValueArray::_LoadXML(const CString& /*path*/,
                               const SCHEME::CSubjectSheet* /*subjectSheet*/, CString* error) {
    CCommentCreater(error, "CSheetValueArray::_LoadXML")
        .CreateComment("Пакеты в формате XML не поддерживаются.", 0);
    return 0;
}

int CSheetValueArray::_SaveXML(const CString& /*path*/, CString* error) {
    CCommentCreater(error, "CSheetValueArray::_SaveXML")
        .CreateComment("Пакеты в формате XML не поддерживаются.", 0);
    return 0;
}

int CSheetValueArray::_LoadZIP(const CString& /*path*/,
                               const SCHEME::CSubjectSheet* /*subjectSheet*/, long& /*formIndex*/,
                               CString* error) {
    CCommentCreater(error, "CSheetValueArray::_LoadZIP")
        .CreateComment("Архивы эссе не поддерживаются.", 0);
    return 0;
}
