#pragma once

// The base of the appendix classes: one attached file's content with its owner, where
// appendices are shown, and the appendix tables of the object types. Reading and writing files
// and where that folder lies are the appeal data library's.
#include "CData.h"
#include "CString.h"
#include "QorACExport.h"
#include "_smart_ptr_t.h"

class CAppeal;
class CCorrection;
class CCancellation;

class QOR_AC_API CObjectAppendix {
public:
    CObjectAppendix() { ClearData(); }
    CObjectAppendix(const CObjectAppendix& other) = default;
    CObjectAppendix& operator=(const CObjectAppendix& other) = default;
    virtual ~CObjectAppendix() {}

    /// The content back to none, the owners to null. (QorAC)
    virtual void ClearData();

    /// 1 when content of non-zero length is present.
    int IsLoaded() const { return m_AppendixData && m_AppendixData->DataLength() != 0 ? 1 : 0; }
    _smart_ptr_t<CData> GetAppendixData() const { return m_AppendixData; }
    void SetObjectAppendixAppeal(CAppeal* appeal) { m_Appeal = appeal; }
    void SetObjectAppendixCorrection(CCorrection* correction) { m_Correction = correction; }
    void SetObjectAppendixCancellation(CCancellation* cancellation) {
        m_Cancellation = cancellation;
    }

    /// Reads the file at `path` as the content. (QorAC)
    int LoadFile(const CString& path, CString* error);
    /// Writes the content to `path` whole or not at all, readable by the user only. (QorAC)
    int SaveFile(const CString& path, CString* error) const;

    /// The folder, with a trailing separator, where appendices are written to be shown: the one
    /// set with SetDefaultFolder, else the folder named as the last name of `base` in the user's
    /// cache folder (`base` is "C:\ViewAppendix\" where the system was first used). Missing
    /// folders are created readable by the user only; empty when it cannot be created. (QorAC)
    static CString DefaultFolder(CString base);
    /// Sets the folder DefaultFolder gives for the whole process; empty goes back to the cache
    /// folder. The appeal-station settings set it when they are loaded or saved. (QorAC)
    static void SetDefaultFolder(const CString& folder);
    /// Whether a stored file name is a plain base name that may be written into a folder: no
    /// separator, no "..", no drive or absolute path, no control character. The text says why
    /// not. (QorAC)
    static int CheckFileName(const CString& name, CString* error);

protected:
    /// The path the content was last read from or written to.
    CString m_Path;
    /// Its length then.
    long m_PathLength = 0;
    CAppeal* m_Appeal = nullptr;
    CCorrection* m_Correction = nullptr;
    CCancellation* m_Cancellation = nullptr;
    _smart_ptr_t<CData> m_AppendixData;
};

namespace AppendixTables {

/// For object types 1 to 6 in order and an empty end: the table of the owner's appendices, the
/// column of the appendix's key and of the owner's key.
QOR_AC_API extern const char* const Tables[7];
QOR_AC_API extern const char* const AppendixKeys[7];
QOR_AC_API extern const char* const OwnerKeys[7];

}  // namespace AppendixTables

class CDatabase;

/// Reads one appendix's content from the appendix table of an object type. (QorAC)
class QOR_AC_API CAppendixRecordset {
public:
    explicit CAppendixRecordset(CDatabase* database);
    ~CAppendixRecordset();
    CAppendixRecordset(const CAppendixRecordset&) = delete;
    CAppendixRecordset& operator=(const CAppendixRecordset&) = delete;

    /// Reads the content of appendix `id` of object type `type` into m_Data; 0 with a text when
    /// there is none.
    int Load(long type, const CString& id, CString* error);

    CData m_Data;

private:
    CDatabase* m_pDatabase;
};
