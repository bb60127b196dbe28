// Reads the bytes as a scheme file header. Whatever the bytes, the reader must end with a valid
// or an invalid header, never a crash, an escaped exception, an oversized allocation or a leak; a
// header that reads is checked for access and written back.
#include <cstdint>

#include "CArchive.h"
#include "CMemFile.h"
#include "CSchemeHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CMemFile file;
    file.Write(data, static_cast<UINT>(size));
    file.SeekToBegin();
    SCHEME::CSchemeHeader header;
    {
        CArchive ar(&file, CArchive::load);
        ar >> header;
    }
    if (!header.IsValid())
        return 0;
    CString error;
    header.CheckAccessability(&error);
    header.GetShortSchemeVersion();
    header.GetCreationDateString();

    CMemFile out;
    CArchive ar(&out, CArchive::store);
    ar << header;
    ar.Close();
    out.SeekToBegin();
    SCHEME::CSchemeHeader again;
    CArchive back(&out, CArchive::load);
    back >> again;
    // What the writer wrote must read back, unless an old-layout header starts with a version
    // that reads as the signature: that layout cannot tell the two apart.
    const bool ambiguous = header.GetGenerationCode() < 4 &&
                           !header.GetSupportedVersions().empty() &&
                           header.GetSupportedVersions().front() == header.Signature();
    if (!again.IsValid() && !ambiguous)
        __builtin_trap();
    return 0;
}
