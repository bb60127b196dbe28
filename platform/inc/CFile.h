#pragma once

// The framework's binary file over a POSIX descriptor. Paths are 1251 text as everywhere in the
// system; on disk they are UTF-8, and '\' is taken as '/'. Every failure throws a CFileException
// naming the file (Open reports through its result instead when given an exception to fill).
#include "CString.h"
#include "CTime.h"
#include "QorPlatformExport.h"
#include "WinTypes.h"

class CFileException;

/// What GetStatus tells about a file.
struct CFileStatus {
    CTime m_ctime;  // status change time (there is no creation time to be had)
    CTime m_mtime;
    CTime m_atime;
    ULONGLONG m_size = 0;
    BYTE m_attribute = 0;  // 0x01 read-only, 0x10 folder
    char m_szFullName[260] = {};
};

class QOR_PLATFORM_API CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
        osNoBuffer = 0x10000,
        osWriteThrough = 0x20000,
        osRandomAccess = 0x40000,
        osSequentialScan = 0x80000,
    };
    enum Attribute : BYTE {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        system = 0x04,
        volume = 0x08,
        directory = 0x10,
        archive = 0x20,
    };
    enum SeekPosition : UINT { begin = 0x0, current = 0x1, end = 0x2 };
    static constexpr int hFileNull = -1;

    CFile();
    /// Opens the file; throws CFileException when it cannot.
    CFile(LPCTSTR fileName, UINT openFlags);
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    /// Closes an open file; errors at that point are lost, so writers call Close themselves.
    virtual ~CFile();

    /// Opens `fileName` with the mode flags above. Without modeCreate the file must exist; with it
    /// the file is emptied unless modeNoTruncate is given. Share flags are accepted and not
    /// enforced. FALSE on failure, with `error` filled when given.
    virtual BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr);

    /// Reads up to `count` bytes; fewer only at the end of the file.
    virtual UINT Read(void* buffer, UINT count);
    /// Writes all `count` bytes or throws (a short write, a full disk).
    virtual void Write(const void* buffer, UINT count);
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetLength() const;
    virtual ULONGLONG GetPosition() const;
    virtual void SetLength(ULONGLONG newLength);
    /// Writes the file's data through to the disk.
    virtual void Flush();
    /// Closes the file; throws when the system reports an error.
    virtual void Close();
    /// Closes the file, ignoring every error.
    virtual void Abort();

    virtual CString GetFileName() const;   // name with extension, no folder
    virtual CString GetFileTitle() const;  // name without extension
    virtual CString GetFilePath() const;   // the path as given to Open
    virtual void SetFilePath(LPCTSTR newName);

    virtual BOOL GetStatus(CFileStatus& status) const;
    static BOOL GetStatus(LPCTSTR fileName, CFileStatus& status);

    /// Renames a file or folder; fails when the new name exists, as the framework did.
    static void Rename(LPCTSTR oldName, LPCTSTR newName);
    /// Deletes a file (not a folder).
    static void Remove(LPCTSTR fileName);

    /// The descriptor, or hFileNull when closed.
    int m_hFile;

protected:
    /// The name on disk for a 1251 path: UTF-8 with '\' taken as '/'.
    static std::string DiskPath(const CString& path);
    [[noreturn]] void ThrowErrno(int errnoValue) const;
    void CloseHandle(bool throwOnError);

    CString m_strFileName;
    BOOL m_bCloseOnDelete;
    // Counts the moves of the position other than reading (seeks, writes, length changes), so
    // an archive can tell whether its read-ahead still lies right behind the position.
    unsigned m_nMoves = 0;

    friend class CArchive;
};
