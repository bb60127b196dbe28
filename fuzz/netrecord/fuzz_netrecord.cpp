// Reads the bytes as one notification record. The first byte picks the file: a memory file the
// archive can measure, or one that, like a socket, cannot tell how much is left. A short or
// lying record must end in a CArchiveException, never a crash, an oversized allocation or a
// leak; a record that loads must store back to bytes that load to an equal record.
#include <cstdint>
#include <cstdlib>

#include "CArchive.h"
#include "CArchiveException.h"
#include "CMemFile.h"
#include "CNetNotification.h"

namespace {

// A memory file that hides its length and position, as a socket file does.
class StreamFile : public CMemFile {
public:
    ULONGLONG GetLength() const override { AfxThrowNotSupportedException(); }
    ULONGLONG GetPosition() const override { AfxThrowNotSupportedException(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    CMemFile seekable;
    StreamFile stream;
    CMemFile& file = (data[0] & 1) ? static_cast<CMemFile&>(stream) : seekable;
    file.Write(data + 1, static_cast<UINT>(size - 1));
    file.SeekToBegin();
    CNetNotification record;
    try {
        CArchive ar(&file, CArchive::load);
        record.Serialize(ar);
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        record.Serialize(ar);
        ar.Close();
    }
    out.SeekToBegin();
    CNetNotification again;
    CArchive ar(&out, CArchive::load);
    again.Serialize(ar);
    if (again != record)
        std::abort();
    return 0;
}
