#pragma once

// A package (batch) of answer forms: the shared forms with the package header, the file the
// package was read from or goes to, its CSV settings, department, per-block load switches, the
// database fields that limit loading and the temporary folders its readers made.
#include <map>
#include <memory>
#include <vector>

#include "CEnum.h"
#include "CSheetValue.h"
#include "CString.h"
#include "CVersion.h"
#include "MessageTarget.h"
#include "DatabaseField.h"
#include "QorDatExport.h"
#include "_smart_array_t.h"
#include "package_header_t.h"

class CCrossSheetValue;
class CViewerData;
class IDispatch;

namespace QorUtil {
class OwnedFolder;
}

namespace SCHEME {
class CDepartment;
class CScheme;
class CSheetFieldArray;
class CSubjectSheet;
}  // namespace SCHEME

class QOR_DAT_API CSheetValueArray : public _smart_array_t<CSheetValue> {
public:
    /// File format codes.
    enum FileTypes { FileCSV = 0, FileXML = 1, FileBIN = 2, FileB2P = 3, FileZIP = 4 };

    /// Empty, with a default header.
    CSheetValueArray();
    /// Copies every member; the forms are shared with the source.
    CSheetValueArray(const CSheetValueArray& other) = default;
    CSheetValueArray& operator=(const CSheetValueArray& other) = default;
    virtual ~CSheetValueArray();

    /// Package conditions, code to text; SetCondition takes only these codes.
    static const CEnum* GetConditions();
    /// Package kinds (PackageKind), code to text.
    static const CEnum* GetPackageKinds();
    /// Package sub-kinds (PackageSubKind), code to text.
    static const CEnum* GetPackageSubKinds();

    /// DeInit, then binds the scheme (not owned); 0 with the reason in place of `error` for none.
    int Init(const SCHEME::CScheme* scheme, CString* error);
    /// No scheme, department or forms; file type XML, no path, CSV '#' without header, condition
    /// 10. The rest of the header, the switches and limits stay; so do the temporary folders,
    /// except those the package made itself, which go with their entries (once no copy of the
    /// package holds them). A fresh LoadFile lets them go the same way.
    void DeInit();
    void InitFormatCSV(const char& delimiter, const int& saveHeader);
    /// Binds the department (not owned) and takes its code, and the region from the code's first
    /// two characters.
    void SetDepartment(SCHEME::CDepartment* department);
    /// The limits become the first `count` codes.
    void SetLimit(DatabaseField::Codes* codes, long& count);
    /// Stores a code of the conditions table; any other code stores 10.
    void SetCondition(long code);
    long GetCondition() const { return m_Header.Condition; }
    void SetVersion(const CString& text);
    CVersion& GetVersion() { return m_Header.Version; }
    const CVersion& GetVersion() const { return m_Header.Version; }
    /// The supported versions as "%d.%d.%d.%03d", joined by ", ".
    CString GetSupportedVersionsString() const;
    /// 1 when a supported version equals the given one in all four numbers.
    int HasSupportedVersion(CVersion& version, CString* error) const;
    int HasSupportedVersion(const CString& text, CString* error) const;
    /// 1 when a supported version equals the given one in every number but the one `mode` picks
    /// (0 major, 1 minor, 2 build, 3 revision), where it may be equal or higher.
    int HasLowerVersion(CVersion& version, short mode, CString* error) const;
    int HasLowerVersion(const CString& text, short mode, CString* error) const;

    /// A non-empty text: RealCRC becomes its hash. An empty text: every form's control sum
    /// becomes the hash of its field values, and RealCRC the hash of the condition ("%02d"), the
    /// version and all those form texts.
    void CalculateCRC(CString text);
    CString& CRC() { return m_Header.CRC; }
    CString& RealCRC() { return m_Header.RealCRC; }
    /// 1 when the stored and computed sums are the same text.
    int CRCIsOk() const;
    int GetCRCs(CString& crc, CString& realCrc) const;

    /// Deletes every temporary folder with its contents; 0 when one could not be deleted (its
    /// reason appended to `error`). The entries stay.
    int ClearTemporaryFolder(CString* error);
    /// The load switch of a template block; 1 for a block never switched.
    int SheetEnabled(CString blockName) const;
    /// Checks every form that is not blank and sets the condition: 13 when a form failed, 19
    /// when none did. With `errors` (emptied first) every failed form gets a record and a broken
    /// image numbering is shown once; without it the check stops at the first failed form and
    /// the condition stays 12. `ok` 1 when no form failed. 0, with "Ошибка проверки бланка." in
    /// front of the reason, when a form's rules could not run. Progress goes to `progress` when
    /// given; `cross`, `text1` and `text2` are not used.
    int DoCheck(int& ok, CViewerData* errors, HWND progress, CString* error,
                CCrossSheetValue* cross, CString* text1, CString* text2);
    /// Replaces the forms by the pages of the batch the recognition application holds open:
    /// one form per page, of the sheet the scheme finds for `batchName`, filled with the values
    /// recognised on the page; pages of the block "Бланк записи" load in part. The batch
    /// document is borrowed: the caller keeps its reference. Progress goes to `progress` when
    /// given. 0 with the reason in `error`; the package is then left as it was.
    int LoadFR(const CString& batchName, IDispatch* batchDocument, HWND progress, CString* error);
    /// Whether a form that is not blank and has the field switched on has the first field of the
    /// code (or kind name) empty; with `guidCheck`, a value that is not a GUID, or is the empty
    /// GUID, counts as empty too and the first such form answers. N is not used.
    int HasEmptyValues(const long& code, const long& N, int guidCheck) const;
    int HasEmptyValues(const CString& name, const long& N, int guidCheck) const;
    /// Whether two forms that are not blank and have the field switched on share a non-empty
    /// value of the code's N-th field.
    int HasIdenticalValues(const long& code, const long& N) const;
    /// The same by kind name, listing each repeated value in `values` and a line per pair in
    /// `report`; the additional forms of test types 5, 7 and 8 are not compared. 1 when
    /// `values` holds any entry afterwards.
    int HasIdenticalValues(const CString& name, CStringArray& values, CString& report,
                           const long& N) const;
    /// Reads every value of every form.
    void Dump() const;

    const SCHEME::CScheme* GetScheme() const { return m_Scheme; }
    long GetFileType() const { return m_FileType; }
    CString GetFilePath() const { return m_FilePath; }
    void SetFilePath(const CString& path) { m_FilePath = path; }
    char GetDelimeter() const { return m_Delimeter; }
    int GetIsSaveHeader() const { return m_IsSaveHeader; }
    SCHEME::CDepartment* GetDepartment() const { return m_Department; }
    package_header_t& GetHeader() { return m_Header; }
    const package_header_t& GetHeader() const { return m_Header; }
    /// Folders the readers made, by the number of forms the package had before the load.
    std::map<LONG, CString>& GetTemporaryFolders() { return m_TemporaryFolders; }
    /// Records a folder a reader made under `key` and takes it over: the package and its copies
    /// share it, and it is removed with its contents when the last of them lets it go (DeInit,
    /// destruction, or another folder recorded under the same key).
    void AdoptTemporaryFolder(LONG key, std::shared_ptr<QorUtil::OwnedFolder> folder);
    const std::map<LONG, CString>& GetTemporaryFolders() const { return m_TemporaryFolders; }
    /// Template block name to load switch (0: forms of the block are loaded only in part).
    std::map<CString, LONG>& GetSheetSwitches() { return m_SheetSwitches; }
    const std::map<CString, LONG>& GetSheetSwitches() const { return m_SheetSwitches; }
    const std::vector<DatabaseField::Codes>& GetLimits() const { return m_Limits; }

    // Package files; the format follows the extension: "CSV", "XML", "B2P" and, for loading
    // only, "ZIP" (essay archives).

    /// Reads the file into the package: a `formIndex` below 0 replaces the forms, 0 or more
    /// appends to them. 1 on success; 0 with the reason in `error`, the package then as it was
    /// but for its file type.
    int LoadFile(const CString& path, long& formIndex, CString* error);
    /// Brings the control sums up to date and saves the package; the old file is replaced only
    /// once the whole package is written. 1 on success; 0 with the reason in `error`.
    int SaveFile(const CString& path, CString* error);

protected:
    // The readers and writers of the package file formats.
    int _LoadCSV(const CString& path, const SCHEME::CSubjectSheet* subjectSheet, CString* error);
    int _LoadXML(const CString& path, const SCHEME::CSubjectSheet* subjectSheet, CString* error);
    int _LoadB2P(const CString& path, const SCHEME::CSubjectSheet* subjectSheet, CString* error);
    int _LoadZIP(const CString& path, const SCHEME::CSubjectSheet* subjectSheet, long& formIndex,
                 CString* error);
    int _SaveCSV(const CString& path, CString* error) const;
    int _SaveXML(const CString& path, CString* error);
    int _SaveB2P(const CString& path, CString* error);
    /// 1 when the line splits into exactly the columns the fields call for.
    int _IsDelimeter(const SCHEME::CSheetFieldArray* fields, const CString& line,
                     const char& delimiter) const;
    /// 1 when the line's first column is the first field's name, in any letter case.
    int _IsHeader(const SCHEME::CSheetFieldArray* fields, const CString& line,
                  const char& delimiter) const;
    /// The header line of the fields, without a line end.
    CString _MakeHeader(const SCHEME::CSheetFieldArray* fields, const char& delimiter);

private:
    /// Lets go of those of `folders` the package still holds, with their entries.
    void ReleaseOwnedFolders(const std::map<LONG, std::shared_ptr<QorUtil::OwnedFolder>>& folders);

    SCHEME::CDepartment* m_Department = nullptr;
    std::map<LONG, CString> m_TemporaryFolders;
    std::map<LONG, std::shared_ptr<QorUtil::OwnedFolder>> m_OwnedFolders;
    package_header_t m_Header;
    std::map<CString, LONG> m_SheetSwitches;
    std::vector<DatabaseField::Codes> m_Limits;
    const SCHEME::CScheme* m_Scheme = nullptr;
    long m_FileType = FileXML;
    CString m_FilePath;
    char m_Delimeter = '#';
    int m_IsSaveHeader = 0;
};
