#pragma once

// The framework's buffered text file. Text mode (the default, or typeText) behaves as it did on
// Windows: "\n" is written as "\r\n", "\r\n" is read as "\n", and a Ctrl+Z byte ends the text.
// typeBinary leaves every byte alone. Positions are byte offsets in the file in both modes.
#include <string>
#include <vector>

#include "CFile.h"
#include "CString.h"
#include "QorPlatformExport.h"
#include "WinTypes.h"

class QOR_PLATFORM_API CStdioFile : public CFile {
public:
    CStdioFile();
    /// Opens the file; throws CFileException when it cannot.
    CStdioFile(LPCTSTR fileName, UINT openFlags);
    /// Writes out what is still buffered; errors at that point are lost, so writers call Close.
    ~CStdioFile() override;

    BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr) override;

    /// Writes the text up to its terminating NUL.
    virtual void WriteString(LPCTSTR text);
    /// Reads one line without its line end; FALSE, with `line` empty, at the end of the file.
    virtual BOOL ReadString(CString& line);
    /// Reads at most maxChars - 1 characters up to and including the next "\n" and terminates
    /// them; null when nothing was left to read.
    virtual LPTSTR ReadString(LPTSTR buffer, UINT maxChars);

    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetLength() const override;
    ULONGLONG GetPosition() const override;
    void SetLength(ULONGLONG newLength) override;
    /// Hands the buffered text to the system (it does not wait for the disk).
    void Flush() override;
    void Close() override;
    void Abort() override;

private:
    int PeekByte();
    int GetChar();  // one character after text-mode translation; -1 at the end
    void FlushWrite();
    void DropRead();
    void ResetBuffers();

    std::vector<char> m_buffer;
    size_t m_readPos = 0;
    size_t m_readEnd = 0;
    std::string m_pending;  // written, not yet handed to the system
    bool m_text = true;
};
