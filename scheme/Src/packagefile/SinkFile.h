#pragma once

// A write-only file over the sink of an atomic save, so that a storing archive can stream a
// package straight into the file being saved.
#include "CFile.h"
#include "QorDatExport.h"
#include "SafeSave.h"

namespace QorDat::Internal {

class QOR_DAT_API SinkFile : public CFile {
public:
    SinkFile(Platform::SafeSaveSink& sink, const CString& name);

    /// Throws CFileException once the sink has failed.
    void Write(const void* buffer, UINT count) override;
    /// Not readable and not seekable: both throw.
    UINT Read(void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return m_written; }
    ULONGLONG GetLength() const override { return m_written; }
    void Flush() override {}
    void Close() override {}
    void Abort() override {}

private:
    Platform::SafeSaveSink& m_sink;
    ULONGLONG m_written = 0;
};

}  // namespace QorDat::Internal
