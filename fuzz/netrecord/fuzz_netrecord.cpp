// Reads the bytes as one notification record. The first byte picks the file: a memory file the
// archive can measure, or one that, like a socket, cannot tell how much is left. A short or
// lying record must end in a CArchiveException, never a crash, an oversized allocation or a
// leak; a record that loads must store back to bytes that load to an equal record. The
// listener's framing, given the same bytes in pieces, must find the record where loading ends
// it, wait where loading runs short and refuse what loading refuses.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "CArchive.h"
#include "CArchiveException.h"
#include "CMemFile.h"
#include "CNetNotification.h"
#include "CRecordFrame.h"

namespace {

// A memory file that hides its length and position, as a socket file does.
class StreamFile : public CMemFile {
public:
    ULONGLONG GetLength() const override { AfxThrowNotSupportedException(); }
    ULONGLONG GetPosition() const override { AfxThrowNotSupportedException(); }
};

// Loads the record from all the bytes as a file: complete with the bytes it took, incomplete
// when they ran short, malformed otherwise.
QorNet::Internal::CRecordFrame::Result Load(const std::vector<BYTE>& bytes, size_t& length) {
    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    try {
        CNetNotification record;
        CArchive ar(&file, CArchive::load);
        record.Serialize(ar);
        ar.Flush();
        length = static_cast<size_t>(file.GetPosition());
        return QorNet::Internal::CRecordFrame::complete;
    } catch (CArchiveException* e) {
        const bool shortOfBytes = e->m_cause == CArchiveException::endOfFile;
        e->Delete();
        return shortOfBytes ? QorNet::Internal::CRecordFrame::incomplete
                            : QorNet::Internal::CRecordFrame::malformed;
    }
}

void CheckFraming(const uint8_t* data, size_t size) {
    using QorNet::Internal::CRecordFrame;
    const std::vector<BYTE> all(data, data + size);
    size_t loaded = 0;
    const CRecordFrame::Result expected = Load(all, loaded);
    // No limit: the framing may only wait for more or decide as loading does.
    CRecordFrame frame(std::numeric_limits<size_t>::max());
    std::vector<BYTE> received;
    CRecordFrame::Result result = CRecordFrame::incomplete;
    for (size_t at = 0; at < size && result == CRecordFrame::incomplete;) {
        const size_t piece = std::min<size_t>(size - at, 1 + data[at] % 13);
        received.insert(received.end(), data + at, data + at + piece);
        at += piece;
        result = frame.Next(received);
    }
    if (size == 0)
        result = frame.Next(received);
    if (result != expected || (result == CRecordFrame::complete && frame.GetLength() != loaded))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    CheckFraming(data + 1, size - 1);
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
