// Reads the bytes as a B2P package file: header, control field and every form with its attached
// files. Whatever the bytes, the reader must end with the forms or a reason, never a crash, an
// escaped exception, an oversized allocation, a leak or a file outside its private folder.
#include <cstdint>
#include <string>

#include "AttachmentFolder.h"
#include "B2PFile.h"
#include "FuzzInputFile.h"
#include "package_header_t.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = QorFuzz::WriteInputFile("input.b2p", data, size);
    QorDat::Internal::AttachmentFolder folder;
    QorDat::Internal::B2PReader reader;
    package_header_t header;
    CString error;
    if (!reader.Open(path.c_str(), folder, header, {}, &error))
        return 0;
    for (long i = 0; i < reader.FormCount(); ++i) {
        QorDat::Internal::B2PForm form;
        if (!reader.ReadForm(form, &error))
            break;
        for (const auto& block : form.blocks)
            for (const auto& file : block.files)
                if (file.path.Find(folder.Path() + "/") != 0)
                    __builtin_trap();
    }
    return 0;
}
