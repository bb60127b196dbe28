/*
 * Adapts a SafeSaveSink to CFile: writes go to the sink and are counted, so position and length
 * both report the bytes written, while reads and seeks throw.
 */
#include "SinkFile.h"

#include "CFileException.h"

namespace QorDat::Internal {

SinkFile::SinkFile(Platform::SafeSaveSink& sink, const CString& name) : m_sink(sink) {
    m_strFileName = name;
}

void SinkFile::Write(const void* buffer, UINT count) {
    if (!m_sink.Write(buffer, count))
        AfxThrowFileException(CFileException::hardIO, -1, m_strFileName);
    m_written += count;
}

UINT SinkFile::Read(void*, UINT) {
    AfxThrowFileException(CFileException::accessDenied, -1, m_strFileName);
}

ULONGLONG SinkFile::Seek(LONGLONG, UINT) {
    AfxThrowFileException(CFileException::badSeek, -1, m_strFileName);
}

}  // namespace QorDat::Internal
