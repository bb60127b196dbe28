/*
 * Holds one filled-in form: one string per sheet field, in the sheet's layout order, bound to the
 * scheme, subject sheet, subject, test type and sheet it belongs to. Init checks that chain of
 * links, then Bind sizes the values and gives each field its initial text. Every reader and writer
 * then turns a field number, a kind name with occurrence, a full name or a database code into a
 * position in that list and goes through ValueAt or StoreAt. Database codes reach a kind name
 * through the sheet's conformity table. Field switches, per-block attachments and the template
 * block name are kept alongside as extra state.
 */
#include "CSheetValue.h"

#include <filesystem>
#include <system_error>

#include "CCommentCreater.h"
#include "CField.h"
#include "CSheet.h"
#include "CSheetConformity.h"
#include "CSheetConformityArray.h"
#include "CSheetField.h"
#include "CSheetFieldArray.h"
#include "CSheetValueError.h"
#include "CSubject.h"
#include "CSubjectSheet.h"
#include "PathOnDisk.h"
#include "UtilText.h"

namespace {

// The field type code that InitialValue treats as a mark field; every other code starts with an
// empty value.
const long kValueMarkField = 1;

/// The sheet's fields in layout order, walked without copying the list (and kept alive while
/// walked); none without a sheet.
class SheetFields {
public:
    // Wraps the array's own iterator and hands out raw field pointers taken from its smart-pointer
    // elements.
    struct Iterator {
        SCHEME::CSheetFieldArray::const_iterator at;
        const SCHEME::CSheetField* operator*() const { return at->get(); }
        Iterator& operator++() {
            ++at;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return at != other.at; }
    };

    explicit SheetFields(const SCHEME::CSheet* sheet) {
        if (sheet)
            m_fields = sheet->GetFields();
    }
    // Without a sheet, both ends come from the same static empty array, so they compare equal and
    // a loop over the fields runs zero times.
    Iterator begin() const { return {m_fields ? m_fields->begin() : Empty().begin()}; }
    Iterator end() const { return {m_fields ? m_fields->end() : Empty().end()}; }

private:
    static const SCHEME::CSheetFieldArray& Empty() {
        static const SCHEME::CSheetFieldArray none;
        return none;
    }
    _smart_ptr_t<SCHEME::CSheetFieldArray> m_fields;
};

// A field without a kind yields the static empty name. Every caller in this file also skips such
// fields before comparing.
const CString& KindName(const SCHEME::CSheetField* field) {
    static const CString none;
    return field && field->GetField() ? field->GetField()->GetFieldName() : none;
}

/// The initial value of a field: "0" per visible box of a mark field (one "0" when it takes a
/// single mark), empty otherwise.
CString InitialValue(const SCHEME::CSheetField* field) {
    const SCHEME::CField* kind = field ? field->GetField() : nullptr;
    if (!kind || kind->GetFieldTypeCode() != kValueMarkField)
        return CString();
    if (kind->GetIsSingle())
        return "0";
    CString value;
    // Boxes are counted over the whole grid. For example, a 2 by 3 grid with visible mask 45 (bits
    // 0, 2, 3 and 5) gives "0000".
    const long boxes = kind->GetBoxCountX() * kind->GetBoxCountY();
    // Only the low 32 bits of the mask are used.
    const unsigned long mask = static_cast<unsigned long>(kind->GetVisibleMask()) & 0xFFFFFFFFUL;
    // Box numbers wrap at 32, so box 32 reuses bit 0.
    for (long box = 0; box < boxes; ++box)
        if (mask & (1UL << (box % 32)))
            value += '0';
    return value;
}

/// A full name's kind name and occurrence: the last two characters as the occurrence when the
/// name is longer than two and they are a number, else the whole name and occurrence 1.
void SplitFullName(const CString& fullName, CString& kindName, long& occurrence) {
    const int length = fullName.GetLength();
    // For example, "Answer12" gives kind "Answer" and occurrence 12, while "A1" is too short and
    // stays whole with occurrence 1.
    if (length > 2 && UTIL::IsNumber(fullName.Right(2))) {
        kindName = fullName.Left(length - 2);
        // A leading zero is harmless: "07" gives 7.
        occurrence = std::strtol(fullName.Right(2).GetString(), nullptr, 10);
    } else {
        kindName = fullName;
        occurrence = 1;
    }
}

}  // namespace

// The members start out as DeInit leaves them; packages make thousands of forms.
CSheetValue::CSheetValue() = default;

CSheetValue::~CSheetValue() = default;

// Leaves attachments, field switches, the template block name and the cached typed values as they
// are.
void CSheetValue::DeInit() {
    m_Scheme = nullptr;
    m_TestType = nullptr;
    m_Subject = nullptr;
    m_Sheet = nullptr;
    m_SubjectSheet = nullptr;
    m_FileName.Empty();
    m_ImageFilePath.Empty();
    m_TextFilePath.Empty();
    m_ControlSum.Empty();
    m_FieldValues.RemoveAll();
    m_IsBlank = 0;
    m_IsPartialLoaded = 0;
    m_PageNumber = 0;
}

// Checks the links one by one and stops at the first missing one, returning 0 with a message in
// error. Values are only sized once every link is present.
int CSheetValue::Init(const SCHEME::CScheme* scheme, const SCHEME::CSubjectSheet* subjectSheet,
                      CString* error) {
    CCommentCreater comment(error, "CSheetValue::Init");
    // Clearing first means a failed Init holds no values from an earlier binding. Pointers checked
    // before the failure do stay set.
    DeInit();
    m_Scheme = scheme;
    if (!scheme) {
        comment.CreateComment("Некорректный указатель на схему тестирования.", 0);
        return 0;
    }
    m_SubjectSheet = subjectSheet;
    if (!subjectSheet) {
        comment.CreateComment("Некорректный указатель на бланк предмета.", 0);
        return 0;
    }
    m_Sheet = subjectSheet->GetSheet();
    if (!m_Sheet) {
        comment.CreateComment("Некорректный указатель на бланк.", 0);
        return 0;
    }
    m_Subject = subjectSheet->GetSubject();
    if (!m_Subject) {
        comment.CreateComment("Некорректный указатель на предмет.", 0);
        return 0;
    }
    m_TestType = m_Subject->GetTestType();
    if (!m_TestType) {
        comment.CreateComment("Некорректный указатель на вид тестирования.", 0);
        return 0;
    }
    // Bind sets the same pointers again and, above all, sizes and fills the values.
    Bind(scheme, subjectSheet, m_Subject, m_TestType, m_Sheet);
    return 1;
}

// Does no null checks of its own. A null sheet leaves the value list empty.
void CSheetValue::Bind(const SCHEME::CScheme* scheme, const SCHEME::CSubjectSheet* subjectSheet,
                       const SCHEME::CSubject* subject, const SCHEME::CTestType* testType,
                       const SCHEME::CSheet* sheet) {
    m_Scheme = scheme;
    m_SubjectSheet = subjectSheet;
    m_Subject = subject;
    m_TestType = testType;
    m_Sheet = sheet;
    // Sized once: packages bind thousands of forms.
    const SheetFields fields(sheet);
    INT_PTR count = 0;
    for (auto at = fields.begin(); at != fields.end(); ++at)
        ++count;
    m_FieldValues.RemoveAll();
    m_FieldValues.SetSize(count);
    // Position k holds the value of the sheet's k-th field, counting fields without a kind too.
    // Every look-up below relies on this.
    INT_PTR position = 0;
    for (const SCHEME::CSheetField* field : fields)
        m_FieldValues[position++] = InitialValue(field);
}

// Copies the binding and the model's current values, but not its paths, flags, attachments or
// switches.
void CSheetValue::BindLike(const CSheetValue& model) {
    m_Scheme = model.m_Scheme;
    m_SubjectSheet = model.m_SubjectSheet;
    m_Subject = model.m_Subject;
    m_TestType = model.m_TestType;
    m_Sheet = model.m_Sheet;
    m_FieldValues.Copy(model.m_FieldValues);
}

// Look-ups

long CSheetValue::FindByKind(const CString& kindName, long occurrence) const {
    // Occurrences start at 1, so 0 or a negative one finds nothing.
    if (occurrence < 1)
        return -1;
    long seen = 0;
    long position = 0;
    for (const SCHEME::CSheetField* field : SheetFields(m_Sheet)) {
        // Position advances for every field so it stays aligned with the values. Seen only grows
        // for fields of the wanted kind, so for fields A, B, A, kind A with occurrence 2 returns
        // position 2.
        if (field && field->GetField() && KindName(field) == kindName && ++seen == occurrence)
            return position;
        ++position;
    }
    return -1;
}

long CSheetValue::FindByFullName(const CString& fullName) const {
    // Trying the whole name first lets a kind whose own name ends in two digits, such as "Code12",
    // be found as is before it is split into "Code" and 12.
    const long exact = FindByKind(fullName, 1);
    if (exact >= 0)
        return exact;
    CString kindName;
    long occurrence = 1;
    SplitFullName(fullName, kindName, occurrence);
    return FindByKind(kindName, occurrence);
}

long CSheetValue::FindByNumber(long fieldNumber) const {
    long position = 0;
    for (const SCHEME::CSheetField* field : SheetFields(m_Sheet)) {
        // The first field with that number wins. Fields without a kind are compared as well.
        if (field && field->GetFieldNumber() == fieldNumber)
            return position;
        ++position;
    }
    return -1;
}

// False only when there is no sheet or no conformity table. Callers treat false and an empty name
// differently.
bool CSheetValue::MappedName(long code, CString& name) const {
    name.Empty();
    if (!m_Sheet)
        return false;
    const auto conformities = m_Sheet->GetConformities();
    if (!conformities)
        return false;
    // A code the sheet does not bind maps to the empty name.
    if (const auto conformity = conformities->GetByDatabaseField(code))
        name = conformity->GetSheetFieldName();
    return true;
}

CString CSheetValue::ValueAt(long position) const {
    // Out-of-range positions, including the -1 from a failed look-up, give an empty string.
    // Getters therefore cannot tell a missing field from an empty value.
    if (position < 0 || position >= long(m_FieldValues.GetSize()))
        return CString();
    return m_FieldValues[position];
}

int CSheetValue::StoreAt(const CString& value, long position) {
    // A failed look-up's -1 lands here and makes the write return 0.
    if (position < 0 || position >= long(m_FieldValues.GetSize()))
        return 0;
    m_FieldValues[position] = value;
    return 1;
}

CString CSheetValue::GetValueAt(long position) const {
    return ValueAt(position);
}

CString CSheetValue::GetValueByNumber(long fieldNumber) const {
    return ValueAt(FindByNumber(fieldNumber));
}

CString CSheetValue::GetValueByName(const CString& kindName, long occurrence) const {
    return ValueAt(FindByKind(kindName, occurrence));
}

CString CSheetValue::GetValueByFullName(const CString& fullName) const {
    return ValueAt(FindByFullName(fullName));
}

void CSheetValue::GetAllValuesByFullName(const CString& part, CStringArray& values) const {
    long position = 0;
    for (const SCHEME::CSheetField* field : SheetFields(m_Sheet)) {
        // Matches a substring of the kind name, not the full name. Empty values are skipped, and
        // values are appended without clearing what the caller passed in.
        if (field && field->GetField() && KindName(field).Find(part.GetString()) >= 0) {
            const CString value = ValueAt(position);
            if (!value.IsEmpty())
                values.Add(value);
        }
        ++position;
    }
}

int CSheetValue::GetFieldValueByType(const CString& kindName, long index, CString& value) const {
    // The index counts from 0, so index 0 asks for occurrence 1.
    const long position = FindByKind(kindName, index + 1);
    if (position < 0)
        return 0;
    value = ValueAt(position);
    return 1;
}

CStringArray CSheetValue::GetFieldValuesByType(const CString& kindName, const CString& match,
                                               long& counter) {
    CStringArray values;
    long position = 0;
    for (const SCHEME::CSheetField* field : SheetFields(m_Sheet)) {
        if (field && field->GetField() && KindName(field) == kindName) {
            const CString value = ValueAt(position);
            values.Add(value);
            // With an empty match, empty values are counted. Counter is never reset here, so it
            // accumulates across calls.
            if (match.IsEmpty() ? value.IsEmpty() : value == match)
                ++counter;
        }
        ++position;
    }
    // A copy is kept in the object as well as returned.
    m_TypedValues = values;
    return values;
}

CString CSheetValue::GetValueByDatabaseFieldCode(long code, long occurrence) const {
    return ValueAt(GetPositionByDatabaseFieldCode(code, occurrence));
}

long CSheetValue::GetPositionByDatabaseFieldCode(long code, long occurrence) const {
    // Only codes of the shared table are asked for; any other is a caller's mistake.
    SCHEME::CSheetConformity::GetDatabaseFields()->ByCode(code);
    CString name;
    // No table and an unbound code both end as -1.
    if (!MappedName(code, name) || name.IsEmpty())
        return -1;
    return FindByKind(name, occurrence);
}

// Joins the stored pieces, not the field values, and keeps the joined text in the object.
CString CSheetValue::GetValuesString() {
    m_JoinedText.Empty();
    for (const CString& piece : m_ValuePieces)
        m_JoinedText += piece;
    return m_JoinedText;
}

// Writing

int CSheetValue::SetValueAt(const CString& value, long position) {
    return StoreAt(value, position);
}

int CSheetValue::SetValueByNumber(const CString& value, long fieldNumber) {
    return StoreAt(value, FindByNumber(fieldNumber));
}

int CSheetValue::SetValueByName(const CString& value, const CString& kindName, long occurrence) {
    return StoreAt(value, FindByKind(kindName, occurrence));
}

int CSheetValue::SetValueByFullName(const CString& value, const CString& fullName) {
    return StoreAt(value, FindByFullName(fullName));
}

int CSheetValue::SetValueByDatabaseFieldCode(const CString& value, long code, long occurrence) {
    CString name;
    // Only a missing table fails here. An unbound code passes the empty name on, so it can only
    // hit a field whose kind name is empty.
    if (!MappedName(code, name))
        return 0;
    return SetValueByName(value, name, occurrence);
}

// Compares the sheet field's own name, not its kind's name, and writes only the first match.
int CSheetValue::SetFieldValueByFieldName(const CString& sheetFieldName, const CString& value) {
    long position = 0;
    for (const SCHEME::CSheetField* field : SheetFields(m_Sheet)) {
        if (field && field->GetFieldName() == sheetFieldName)
            return StoreAt(value, position);
        ++position;
    }
    return 0;
}

int CSheetValue::SetFieldValueByType(const CString& kindName, long index, const CString& value) {
    return StoreAt(value, FindByKind(kindName, index + 1));
}

int CSheetValue::SetFieldValuesByType(const CString& kindName, const CString& value) {
    int stored = 0;
    long position = 0;
    for (const SCHEME::CSheetField* field : SheetFields(m_Sheet)) {
        // Writes every field of the kind and returns 1 if at least one write succeeded.
        if (field && field->GetField() && KindName(field) == kindName && StoreAt(value, position))
            stored = 1;
        ++position;
    }
    return stored;
}

// Fields and switches

int CSheetValue::HasField(const CString& kindName, long occurrence) const {
    return FindByKind(kindName, occurrence) >= 0 ? 1 : 0;
}

int CSheetValue::HasField(const long& code, long occurrence) const {
    CString name;
    // No table gives 0. An unbound code looks up the empty name.
    return MappedName(code, name) ? HasField(name, occurrence) : 0;
}

int CSheetValue::FieldEnabled(const CString& name, long /*occurrence*/) const {
    const auto found = m_FieldSwitches.find(name);
    // A name with no switch counts as enabled. The occurrence is ignored.
    return found == m_FieldSwitches.end() ? 1 : found->second;
}

int CSheetValue::FieldEnabled(const long& code, long occurrence) const {
    CString name;
    // Unlike an unknown name, a code with no mapping table counts as disabled.
    return MappedName(code, name) ? FieldEnabled(name, occurrence) : 0;
}

int CSheetValue::Transform(CString* /*error*/) {
    long position = 0;
    for (const SCHEME::CSheetField* field : SheetFields(m_Sheet)) {
        const SCHEME::CField* kind = field ? field->GetField() : nullptr;
        // Rewrites the value in place to the kind's alphabet and maximum length. Fields without a
        // kind, or beyond the end of the values, are left alone. The method always returns 1.
        if (kind && position < long(m_FieldValues.GetSize()))
            UTIL::TransformToFormat(kind->GetAlphabet(), kind->GetMaxTextLength(),
                                    m_FieldValues[position]);
        ++position;
    }
    return 1;
}

// Attachments

void CSheetValue::AddAttachment(const CString& blockName, const CString& filePath) {
    std::error_code failed;
    // The error_code overload reports a missing or unreadable file instead of throwing, and its
    // size is recorded as 0.
    const auto size = std::filesystem::file_size(Platform::ToDiskPath(filePath.str()), failed);
    const LONGLONG bytes = failed ? 0 : static_cast<LONGLONG>(size);
    // A new block name creates an empty record slot, filled just below.
    auto& record = m_Attachments[blockName];
    // The first file of a block gets an empty digest text, every later one a blank.
    const CString digest = record ? CString(" ") : CString();
    if (!record)
        record = std::make_unique<sv_attachment>();
    // Each call pushes one entry onto each of the three lists, so their lengths stay equal and
    // index k describes the k-th file.
    record->FilePaths.push_back(filePath);
    record->Digests.push_back(digest);
    record->FileSizes.push_back(bytes);
}

void CSheetValue::ClearAttachments(const CString& blockName) {
    // An empty block name clears every block.
    if (blockName.IsEmpty())
        m_Attachments.clear();
    else
        m_Attachments.erase(blockName);
}

void CSheetValue::AddError(int& kind, CString code, CString value, CSheetValueError* errors) {
    if (!errors)
        return;
    CString line;
    // Only kinds 4 and 5 get a text. Any other kind still adds an error, but with empty text.
    if (kind == 4 || kind == 5)
        line.Format(
            "<HEAD>Поле<Код бланка №%s><\\HEAD>\n<VAL>[%s]<\\VAL>\nОбнаружен повторный "
            "код бланка\n",
            CSheetValueError::EscapeMarkup(code).GetString(),
            CSheetValueError::EscapeMarkup(value).GetString());
    // The error has no lines and field number -1 until its text is set.
    auto* error = new MACRO::CRuleError(nullptr, -1);
    error->SetErrorText(line);
    errors->Add(error);
}

void CSheetValue::SetTemplateBlockName(const CString& name) {
    m_TemplateBlockName = name;
    // Clearing the name also clears the blank flag. A non-empty name leaves that flag untouched.
    if (name.IsEmpty())
        m_IsBlank = 0;
}
