#pragma once

// The XML package file: a "batch" root with the package condition, version and control sum, one
// "Page" per non-blank form with a "Block" per field, and the form's attached files in Base32.
// Readers and writers turn every failure of the XML bridge into error text.
#include <string>

#include "CString.h"
#include "QorDatExport.h"

class CSheetValue;
class CSheetValueArray;
class CWrBaseMSXML;
class IXMLDOMElement;

namespace SCHEME {
class CSubjectSheet;
}

namespace QorDat::Internal {

/// Writes the package to `path` (replaced only once the new file is complete). The control sums
/// are written as they stand. 1, or 0 with the reason in `error`; no file is left on failure.
QOR_DAT_API int SaveXMLPackage(const CSheetValueArray& package, const CString& path,
                               CString* error);
/// Reads the "Page" elements of the file at `path` as forms of the subject sheet and appends them
/// to the package, taking the root's condition, version and control sum. A failed load leaves
/// the package as it was. 1, or 0 with the reason in `error`.
QOR_DAT_API int LoadXMLPackage(CSheetValueArray& package, const CString& path,
                               const SCHEME::CSubjectSheet* subjectSheet, CString* error);

/// Appends the form's "Page" element under `parent`. 1, or 0 with the reason in `error`.
QOR_DAT_API int SaveXMLPage(const CSheetValue& form, CWrBaseMSXML& document, IXMLDOMElement* parent,
                            CString* error);
/// Fills the form (bound to its sheet) from one "Page" element. 1, or 0 with the reason in
/// `error`.
QOR_DAT_API int LoadXMLPage(CSheetValue& form, CWrBaseMSXML& document, IXMLDOMElement* page,
                            CString* error);

/// RFC 4648 Base32 of the bytes without the padding: the first ceil(8 * size / 5) characters.
QOR_DAT_API std::string Base32Unpadded(const std::string& bytes);

}  // namespace QorDat::Internal
