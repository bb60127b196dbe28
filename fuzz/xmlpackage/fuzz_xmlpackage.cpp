// Reads the bytes as an XML package file into forms of the demo scheme's registration sheet, in
// either page layout. Whatever the bytes, the load must end with the forms or a reason, never a
// crash, an escaped exception or a leak, and a failed load must leave the package empty; a
// package that loads is written again.
#include <cstdint>
#include <string>

#include "CSheetValueArray.h"
#include "DemoScheme.h"
#include "FuzzInputFile.h"
#include "SchemeStandIns.h"
#include "TextStandIns.h"
#include "XmlPackage.h"

// The demo scheme's answer categories are linked once; package files never read them, so they
// keep their text as it is.
void UTIL::TransformToAlphabet(CString, CString&) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const _smart_ptr_t<SCHEME::CScheme> scheme = QorTest::Demo::MakeScheme();
    if (!scheme)
        __builtin_trap();
    static const SCHEME::CSubjectSheet* const sheet =
        scheme->GetTestTypes()
            ->GetByCode(QorTest::Demo::UnifiedTestTypeCode)
            ->GetSubjects()
            ->GetByCode(QorTest::Demo::RussianSubjectCode)
            ->GetSheets()
            ->GetByCode(1)
            .get();
    const std::string path = QorFuzz::WriteInputFile("input.xml", data, size);
    CSheetValueArray package;
    if (!package.Init(scheme.get(), nullptr))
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
