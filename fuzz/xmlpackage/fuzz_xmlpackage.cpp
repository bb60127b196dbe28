// Reads the bytes as an XML package file into forms of the demo scheme's registration sheet, in
// either page layout. Whatever the bytes, the load must end with the forms or a reason, never a
// crash, an escaped exception or a leak, and a failed load must leave the package empty; a
// package that loads is written again.
#include <cstdint>
#include <string>

#include "CSheetValueArray.h"
#include "FuzzDemoScheme.h"
#include "FuzzInputFile.h"
#include "SchemeStandIns.h"
#include "TextStandIns.h"
#include "XmlPackage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const SCHEME::CScheme& scheme = QorFuzz::DemoScheme();
    const SCHEME::CSubjectSheet* sheet = QorFuzz::DemoRegistrationSheet();
    const std::string path = QorFuzz::WriteInputFile("input.xml", data, size);
    CSheetValueArray package;
    if (!package.Init(&scheme, nullptr))
        __builtin_trap();
    CString error;
    if (!QorDat::Internal::LoadXMLPackage(package, path.c_str(), sheet, &error)) {
        if (package.Size() != 0 || error.IsEmpty())
            __builtin_trap();
        return 0;
    }
    QorDat::Internal::SaveXMLPackage(package, (path + ".saved").c_str(), &error);
    return 0;
}
