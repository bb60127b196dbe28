#include "CRecordFrame.h"

#include "CArchive.h"
#include "CArchiveException.h"
#include "CMemFile.h"
#include "CString.h"

namespace QorNet::Internal {

namespace {

// The fields before the buffer, as CNetNotification::Serialize reads them.
enum Field { number, text, bufferSize };
const Field kFields[] = {number, number, text, bufferSize, number, text, text, text, number};

}  // namespace

CRecordFrame::CRecordFrame(size_t maxRecordBytes) : m_maxRecordBytes(maxRecordBytes) {}

CRecordFrame::Result CRecordFrame::Next(std::vector<BYTE>& bytes) {
    while (m_field < std::size(kFields)) {
        if (m_offset == bytes.size())
            return bytes.size() >= m_maxRecordBytes ? malformed : incomplete;
        CMemFile file(bytes.data() + m_offset, static_cast<UINT>(bytes.size() - m_offset));
        try {
            CArchive in(&file, CArchive::load);
            if (kFields[m_field] == text) {
                CString value;
                in >> value;
            } else {
                int value;
                in >> value;
                if (kFields[m_field] == bufferSize)
                    m_bufferSize = value;
            }
            in.Flush();  // gives back what the archive read ahead
            in.Abort();
        } catch (CArchiveException* e) {
            const bool shortOfBytes = e->m_cause == CArchiveException::endOfFile;
            e->Delete();
            if (!shortOfBytes || bytes.size() >= m_maxRecordBytes)
                return malformed;
            return incomplete;
        }
        m_offset += static_cast<size_t>(file.GetPosition());
        ++m_field;
    }
    if (m_bufferSize < 0)
        return malformed;
    m_length = m_offset + static_cast<size_t>(m_bufferSize);
    if (m_length > m_maxRecordBytes)
        return malformed;
    return bytes.size() >= m_length ? complete : incomplete;
}

}  // namespace QorNet::Internal
