// Reads the bytes as the participant list of an essay archive ("metadata.json") into essay forms
// of the demo scheme, the images taken from a folder of the run that holds a.jpg and b.jpg.
// Whatever the bytes, the reader must end with the forms or a reason, never a crash, an escaped
// exception or a leak, and every attached file must be a file of that folder.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "CDepartmentArray.h"
#include "CSheetValueArray.h"
#include "EssayArchive.h"
#include "FuzzDemoScheme.h"
#include "FuzzInputFile.h"
#include "SchemeStandIns.h"
#include "TextStandIns.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const SCHEME::CScheme& scheme = QorFuzz::DemoScheme();
    const SCHEME::CSubjectSheet* sheet = QorFuzz::DemoRegistrationSheet();
    // The images live beside the input files of the run.
    static const std::string folder = [] {
        const std::string image = QorFuzz::WriteInputFile("a.jpg", nullptr, 0);
        QorFuzz::WriteInputFile("b.jpg", reinterpret_cast<const uint8_t*>("b"), 1);
        return std::filesystem::path(image).parent_path().string();
    }();
    CSheetValueArray package;
    if (!package.Init(&scheme, nullptr))
        __builtin_trap();
    package.SetDepartment(scheme.GetDepartments()->GetByCode(QorTest::Demo::DepartmentCode).get());
    package.GetHeader().TestTypeCode = QorTest::Demo::UnifiedTestTypeCode;
    package.GetHeader().SubjectCode = QorTest::Demo::RussianSubjectCode;

    std::vector<_smart_ptr_t<CSheetValue>> forms;
    CString error;
    const std::string metadata(reinterpret_cast<const char*>(data), size);
    if (!QorDat::Internal::ReadEssayMetadata(package, folder.c_str(), metadata, sheet, forms,
                                             &error)) {
        if (error.IsEmpty())
            __builtin_trap();
        return 0;
    }
    const std::string inside = folder + "/";
    for (const auto& form : forms)
        for (const auto& [block, attachment] : form->GetAttachments())
            for (const CString& file : attachment->FilePaths) {
                const std::filesystem::path disk(file.str());
                if (file.str().compare(0, inside.size(), inside) != 0 ||
                    disk.parent_path().string() != folder ||
                    !std::filesystem::is_regular_file(std::filesystem::symlink_status(disk)))
                    __builtin_trap();
            }
    return 0;
}
