#pragma once

// The entered (or recognised) values of one answer form: one text per field of the form's sheet,
// in the sheet's field order, with the form's file references, switches and attachments.
//
// Fields are found by position, by field number, by field kind name and occurrence (1 for the
// first field of that kind, counted in sheet order), by full name (kind name followed by a
// two-digit occurrence, "Ответ03") or by database field code (through the sheet's
// conformities). A field that is not there reads as the empty text and is not written (0).
#include <map>
#include <memory>
#include <vector>

#include "CString.h"
#include "Collections.h"
#include "DatabaseField.h"
#include "QorDatExport.h"
#include "_non_copyable_t.h"
#include "sv_attachment.h"

class CArchive;
class CSheetValueError;
class CWrBaseMSXML;
class IXMLDOMElement;
class CViewerData;
class CSheetValueArray;

namespace QorDat::Internal {
class AttachmentFolder;
}

namespace SCHEME {
class CScheme;
class CSheet;
class CSubject;
class CSubjectSheet;
class CTestType;
}  // namespace SCHEME

class QOR_DAT_API CSheetValue : public _non_copyable_t {
public:
    /// Block name to the files attached under it.
    using AttachmentMap = std::map<CString, std::unique_ptr<sv_attachment>>;

    CSheetValue();
    ~CSheetValue() override;

    /// Unbinds the form: the scheme links, file references, control sum and values are cleared,
    /// the flags and page number set to 0. Template block name, typed values, value pieces and
    /// the switches and attachments stay.
    void DeInit();
    /// Binds the form to the subject sheet of the scheme and gives it one value per sheet field:
    /// "0" per visible box of a mark field ("0" for a single-choice one), empty otherwise. 0 with
    /// the reason in place of `error` when a link is missing.
    int Init(const SCHEME::CScheme* scheme, const SCHEME::CSubjectSheet* subjectSheet,
             CString* error);

    // Reading

    CString GetValueAt(long position) const;
    CString GetValueByNumber(long fieldNumber) const;
    CString GetValueByName(const CString& kindName, long occurrence) const;
    /// A kind named exactly `fullName` first; otherwise the kind name and two-digit occurrence.
    CString GetValueByFullName(const CString& fullName) const;
    /// Appends the non-empty value of every field whose kind name contains `part`.
    void GetAllValuesByFullName(const CString& part, CStringArray& values) const;
    /// 1 and the value of the `index`-th (from 0) field of the kind; 0, `value` unchanged, when
    /// there is none.
    int GetFieldValueByType(const CString& kindName, long index, CString& value) const;
    /// The values of every field of the kind, kept as the typed values too. `counter` grows per
    /// value equal to a non-empty `match`, or per empty value when `match` is empty.
    CStringArray GetFieldValuesByType(const CString& kindName, const CString& match, long& counter);
    /// The value of the field bound to the database field code. Throws std::out_of_range for a
    /// code the table of database fields does not hold; an unbound code reads as empty.
    CString GetValueByDatabaseFieldCode(long code, long occurrence) const;
    /// Position of the field bound to the database field code, for reading many forms of one
    /// sheet with `GetValueAt`; -1 for an unbound code. Throws as `GetValueByDatabaseFieldCode`.
    long GetPositionByDatabaseFieldCode(long code, long occurrence) const;
    CStringArray GetFieldValues() const { return m_FieldValues; }
    /// The value pieces joined without separators (kept as the joined text).
    CString GetValuesString();

    // Writing: 1 when the value was stored.

    int SetValueAt(const CString& value, long position);
    int SetValueByNumber(const CString& value, long fieldNumber);
    int SetValueByName(const CString& value, const CString& kindName, long occurrence);
    int SetValueByFullName(const CString& value, const CString& fullName);
    int SetValueByDatabaseFieldCode(const CString& value, long code, long occurrence);
    /// The first field whose name on the sheet (not its kind name) is `sheetFieldName`.
    int SetFieldValueByFieldName(const CString& sheetFieldName, const CString& value);
    int SetFieldValueByType(const CString& kindName, long index, const CString& value);
    /// Every field of the kind; 1 when there was one.
    int SetFieldValuesByType(const CString& kindName, const CString& value);

    // Fields and switches

    int HasField(const CString& kindName, long occurrence) const;
    int HasField(const long& code, long occurrence) const;
    /// The switch stored for the name; 1 for a name never switched. The occurrence is not used.
    int FieldEnabled(const CString& name, long occurrence) const;
    int FieldEnabled(const long& code, long occurrence) const;
    /// Brings every value of a field with a kind into the kind's format (alphabet, case, blanks,
    /// length). Always 1.
    int Transform(CString* error);

    // Attachments

    /// Records the file under the block with its present size (0 when it is missing).
    void AddAttachment(const CString& blockName, const CString& filePath);
    /// An empty name removes every block; otherwise the one block.
    void ClearAttachments(const CString& blockName);
    const AttachmentMap& GetAttachments() const { return m_Attachments; }

    // Package files

    /// Writes the form's record of a B2P file at the archive's position, attached files and all.
    /// 0 with the reason in `error` when an attached file cannot be read whole.
    int SaveB2P(CArchive& ar, CString* error) const;
    /// Reads a form record of a B2P file at the archive's position into the form (bound to its
    /// sheet): each value goes to the field of that name, attached files into a private folder
    /// that lives as long as the forms that use it. 0 with the reason in `error`.
    int LoadB2P(CArchive& ar, CString* error);
    /// Fills the form's values from the columns of a CSV line; `*line` then holds what is left
    /// of it (nothing). 0 with the reason in place of `error` for a wrong column count.
    int LoadCSV(CString* line, const char& delimiter, CString* error);
    /// The form's CSV line, without a line end, into `*line`.
    int SaveCSV(CString* line, const char& delimiter, CString* error) const;
    /// Reads nothing; always 0.
    int LoadDSS(CString path, CString* error);
    /// Appends the form's "Page" element of an XML package under `parent`. 0 with the reason in
    /// `error`.
    int SaveXML(CWrBaseMSXML* document, IXMLDOMElement* parent, CString* error) const;
    /// Fills the form (bound to its sheet) from one "Page" element of an XML package. 0 with the
    /// reason in `error`.
    int LoadXML(CWrBaseMSXML* document, IXMLDOMElement* page, CString* error);
    /// Fills the form (bound to its sheet) from the field names and values the recognition
    /// application read on its page. With `full` every field must be there: each one missing is
    /// an error put in front of `error`. Without it a missing field keeps its value, its switch
    /// becomes 0 and the rules that read it are skipped. A field's switch is 1 when `limits` is
    /// empty or names the field. 1 when no field was missing in full mode.
    int LoadFR(std::map<CString, CString>& fields, int full,
               std::vector<DatabaseField::Codes>& limits, CString* error);

    /// For `kind` 4 or 5 appends to `errors` a rule error (field number -1) saying the form code
    /// `code` repeats with `value`; any other kind appends an empty line.
    void AddError(int& kind, CString code, CString value, CSheetValueError* errors);

    // Check

    /// Runs the rules of the form's sheet over the form: `ok` 1 when every rule holds. With
    /// `errors`, a failed form appends one error record to it. 0 with the reason in place of
    /// `error` when a rule could not run.
    int DoCheck(int& ok, CViewerData* errors, CString* error) const;

    // Accessors

    const SCHEME::CScheme* GetScheme() const { return m_Scheme; }
    const SCHEME::CTestType* GetTestType() const { return m_TestType; }
    const SCHEME::CSubject* GetSubject() const { return m_Subject; }
    const SCHEME::CSheet* GetSheet() const { return m_Sheet; }
    const SCHEME::CSubjectSheet* GetSubjectSheet() const { return m_SubjectSheet; }
    CString GetFileName() const { return m_FileName; }
    void SetFileName(const CString& name) { m_FileName = name; }
    CString GetImageFilePath() const { return m_ImageFilePath; }
    void SetImageFilePath(const CString& path) { m_ImageFilePath = path; }
    CString GetTextFilePath() const { return m_TextFilePath; }
    void SetTextFilePath(const CString& path) { m_TextFilePath = path; }
    /// Non-zero: the page carries no form data.
    int GetIsBlank() const { return m_IsBlank; }
    void SetIsBlank(const int& blank) { m_IsBlank = blank; }
    CString GetControlSum() const { return m_ControlSum; }
    void SetControlSum(const CString& sum) { m_ControlSum = sum; }
    /// Non-zero when only part of the form was loaded.
    int IsPartialLoaded() const { return m_IsPartialLoaded; }
    void SetIsPartialLoaded(const int& partial) { m_IsPartialLoaded = partial; }
    int& GetPageNumber() { return m_PageNumber; }
    const int& GetPageNumber() const { return m_PageNumber; }
    CString GetTemplateBlockName() const { return m_TemplateBlockName; }
    /// An empty name also clears the blank flag.
    void SetTemplateBlockName(const CString& name);
    /// The values of the last GetFieldValuesByType.
    const CStringArray& GetTypedValues() const { return m_TypedValues; }
    /// The pieces GetValuesString joins.
    CStringArray& GetValuePieces() { return m_ValuePieces; }
    const CStringArray& GetValuePieces() const { return m_ValuePieces; }
    /// Rule position to rule name: that rule is not run on this form while the name matches.
    std::map<unsigned long, CString>& GetSkippedRules() { return m_SkippedRules; }
    const std::map<unsigned long, CString>& GetSkippedRules() const { return m_SkippedRules; }
    /// Field name to switch: 0 leaves the field out of the package-wide comparisons.
    std::map<CString, int>& GetFieldSwitches() { return m_FieldSwitches; }
    const std::map<CString, int>& GetFieldSwitches() const { return m_FieldSwitches; }

protected:
    /// The rule loop of DoCheck; the errors of failed rules go to `record` when given.
    int _DoCheck(int& ok, CSheetValueError* record, CString* error) const;
    /// Finds equal non-empty values among the fields whose kind name contains `*name`: each
    /// later one of an equal pair goes into `found` as its number (from 1, "%d") and value. 1 when
    /// there was one.
    int FindDublicate(std::map<CString, CString>* found, CString* name) const;
    /// Takes the links as given (Init has checked them) and gives the form one initial value per
    /// field of `sheet`.
    void Bind(const SCHEME::CScheme* scheme, const SCHEME::CSubjectSheet* subjectSheet,
              const SCHEME::CSubject* subject, const SCHEME::CTestType* testType,
              const SCHEME::CSheet* sheet);
    /// Takes the links and initial values of `model`, a form just initialised: what Init gives
    /// every form of a package alike, worked out once.
    void BindLike(const CSheetValue& model);

private:
    /// Position of the `occurrence`-th field of the kind; -1 when none.
    long FindByKind(const CString& kindName, long occurrence) const;
    /// Position of the field the full name names; -1 when none.
    long FindByFullName(const CString& fullName) const;
    /// Position of the first field with the number; -1 when none.
    long FindByNumber(long fieldNumber) const;
    /// The kind name bound to the code; false when the form has no sheet conformities.
    bool MappedName(long code, CString& name) const;
    CString ValueAt(long position) const;
    int StoreAt(const CString& value, long position);

    const SCHEME::CScheme* m_Scheme = nullptr;
    const SCHEME::CTestType* m_TestType = nullptr;
    const SCHEME::CSubject* m_Subject = nullptr;
    const SCHEME::CSheet* m_Sheet = nullptr;
    const SCHEME::CSubjectSheet* m_SubjectSheet = nullptr;
    CStringArray m_FieldValues;
    CStringArray m_TypedValues;
    CString m_FileName;
    CString m_ImageFilePath;
    CString m_TextFilePath;
    int m_IsBlank = 0;
    CString m_ControlSum;
    int m_IsPartialLoaded = 0;
    CStringArray m_ValuePieces;
    CString m_JoinedText;
    int m_PageNumber = 0;
    CString m_TemplateBlockName;
    std::map<unsigned long, CString> m_SkippedRules;
    std::map<CString, int> m_FieldSwitches;
    AttachmentMap m_Attachments;
    // The folder holding the attachment files a reader made for this form.
    std::shared_ptr<QorDat::Internal::AttachmentFolder> m_AttachmentFolder;

    friend class CSheetValueArray;
};
