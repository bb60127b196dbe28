// The package formats read and written through the support libraries: XML package files and
// essay archives.
#include "CSheetValueArray.h"
#include "EssayArchive.h"
#include "XmlPackage.h"

int CSheetValueArray::_LoadXML(const CString& path, const SCHEME::CSubjectSheet* subjectSheet,
                               CString* error) {
    return QorDat::Internal::LoadXMLPackage(*this, path, subjectSheet, error);
}

int CSheetValueArray::_SaveXML(const CString& path, CString* error) {
    return QorDat::Internal::SaveXMLPackage(*this, path, error);
}

int CSheetValueArray::_LoadZIP(const CString& path, const SCHEME::CSubjectSheet* subjectSheet,
                               long& formIndex, CString* error) {
    return QorDat::Internal::LoadEssayArchive(*this, path, subjectSheet, formIndex, error);
}
