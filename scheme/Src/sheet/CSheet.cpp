/*
 * Keeps one sheet: its own five values (ID, name, classic flag, picture data, description), arrays
 * of sheet fields, rules and conformities, and a decoded image. It moves the sheet between the
 * database, archives and SHEET records. The database methods handle only the sheet's own five
 * columns, while CSheetArray fills the nested arrays from their own tables. Archives carry
 * everything: the five values followed by each nested array as a count and its records, with
 * counts checked against the bytes left. InitPointers must run after loading, since it resolves
 * the nested arrays and decodes the image from the picture data.
 */
#include "CSheet.h"

#include <cstring>

#include "CDBException.h"
#include "CImageData.h"
#include "CSchemeException.h"
#include "CSheetArray.h"
#include "CSheetConformityArray.h"
#include "CSheetFieldArray.h"
#include "CSheetRuleArray.h"
#include "Recordset.h"
#include "element/ElementRecord.h"

namespace SCHEME {

namespace {

// The smallest record of each nested array: a count from the file is checked against the bytes
// left before the loop trusts it.
constexpr ULONGLONG kSheetFieldRecord = 40;
// For example, a count of 1000 sheet fields needs at least 40000 bytes left, or the read stops
// with an end-of-file error.
constexpr ULONGLONG kSheetRuleRecord = 16;
constexpr ULONGLONG kConformityRecord = 13;  // three numbers and an empty name

template <class T, class Array>
void ReadNested(CArchive& archive, Array& array, ULONGLONG smallestRecord) {
    // A negative count, or one whose smallest records would not fit in the rest of the archive, is
    // refused before any element is created.
    int count = 0;
    archive >> count;
    if (count < 0 ||
        ULONGLONG(count) * smallestRecord > QorDat::Internal::ArchiveBytesLeft(archive))
        AfxThrowArchiveException(CArchiveException::endOfFile, archive.m_strFileName);
    // The array is emptied first, so reading into a used sheet replaces its elements instead of
    // adding to them.
    array.SetDataSize(0);
    for (int i = 0; i < count; ++i) {
        _smart_ptr_t<T> element(new T);
        archive >> *element;
        array.Add(element);
    }
}

template <class Array>
void WriteNested(CArchive& archive, const Array& array) {
    // The count is written as int, matching what ReadNested reads.
    archive << int(array.Size());
    for (const auto& element : array)
        archive << *element;
}

// Builds the context line from the record's start position, the sheet ID read so far and the
// highest sheet ID seen.
CString ReadContext(ULONGLONG position, long sheetID) {
    CString context;
    context.Format("[%08X]: Ошибка при чтении бланка: %d (прд.: %d):", unsigned(position),
                   int(sheetID), int(CSheetArray::LastSheetID));
    return context;
}

}  // namespace

// Highest sheet ID seen; NextID increments it to give a new sheet the next ID.
long CSheetArray::LastSheetID = 0;

CSheet::CSheet() {
    ClearData();
}

CSheet::~CSheet() = default;

void CSheet::ClearData() {
    m_SheetID = 0;
    m_SheetName.Empty();
    m_IsClassic = 0;
    m_SheetData.ClearData();
    m_Description.Empty();
    // Each clear gives the sheet new, empty nested arrays and a new image instead of emptying the
    // old ones.
    m_Fields = _smart_ptr_t<CSheetFieldArray>(new CSheetFieldArray);
    m_Rules = _smart_ptr_t<CSheetRuleArray>(new CSheetRuleArray);
    m_Conformities = _smart_ptr_t<CSheetConformityArray>(new CSheetConformityArray);
    m_Image = _smart_ptr_t<CImageData>(new CImageData);
}

CString CSheet::ToString() const {
    return m_SheetName;
}

CSheet& CSheet::operator=(const SHEET& record) {
    m_SheetID = record.SheetID;
    // Exchange copies the picture bytes, so the sheet owns its own block.
    m_SheetData.Exchange(record.SheetData);
    m_IsClassic = record.IsClassic;
    m_SheetName = record.SheetName;
    m_Description = record.Description;
    // The image no longer matches the new data and is cleared until InitPointers decodes it again;
    // the nested arrays are left as they were.
    m_Image->ClearData();
    return *this;
}

CSheet::operator SHEET() const {
    SHEET record;
    record.SheetID = m_SheetID;
    record.SheetName = m_SheetName;
    record.IsClassic = m_IsClassic;
    // The picture is copied through CBlobData's assignment, which copies the bytes.
    record.SheetData = m_SheetData;
    record.Description = m_Description;
    return record;
}

_smart_ptr_t<CSheet> CSheet::Create(const SHEET& record) {
    _smart_ptr_t<CSheet> sheet(new CSheet);
    *sheet = record;
    // As with fields, an ID of 0 gets the next free ID.
    if (sheet->m_SheetID == 0)
        sheet->m_SheetID = NextID();
    return sheet;
}

long CSheet::NextID() {
    return ++CSheetArray::LastSheetID;
}

int CSheet::LoadDB(long& column, CRecordset& recordset, int& isNull, CString* error) {
    CCommentCreater comment(error, "CSheet::LoadDB");
    const short first = short(column);
    // Five columns are consumed whatever happens, keeping the caller's column count aligned.
    column += 5;
    return QorDat::Internal::Guarded(comment, [&] {
        isNull = !Recordset::GetFieldValue(recordset, first, m_SheetID);
        if (!isNull) {
            Recordset::GetFieldValue(recordset, short(first + 1), m_SheetName);
            Recordset::GetFieldValue(recordset, short(first + 2), m_IsClassic);
            CByteArray bytes;
            // The binary column arrives as a byte array and is copied into a new global block,
            // since CBlobData keeps its data in CLongBinary's block.
            Recordset::GetFieldValue(recordset, short(first + 3), bytes);
            m_SheetData.ClearData();
            const size_t length = size_t(bytes.GetSize());
            // An empty column leaves the blob empty rather than allocating zero bytes.
            if (length) {
                HGLOBAL block = CLongBinary::AllocBlock(length);
                if (!block)
                    throw new CMemoryException;
                std::memcpy(block, bytes.GetData(), length);
                m_SheetData.m_hData = block;
                m_SheetData.m_dwDataLength = length;
            }
            Recordset::GetFieldValue(recordset, short(first + 4), m_Description);
        }
        if (m_SheetID > CSheetArray::LastSheetID)
            CSheetArray::LastSheetID = m_SheetID;
        // FreeExtra drops unused buffer space in the two strings.
        m_SheetName.FreeExtra();
        m_Description.FreeExtra();
    });
}

namespace {

// The sheet's own columns as bound values; an empty picture is stored as NULL.
std::vector<CDatabaseParam> SheetValues(long id, const CString& name, int isClassic,
                                        const CBlobData& data, const CString& description) {
    const bool empty = !data.m_hData || data.m_dwDataLength == 0;
    return {id, name, isClassic,
            empty ? CDatabaseParam::Null(CDatabaseParam::kBinary)
                  : CDatabaseParam::Binary(data.m_hData, data.m_dwDataLength),
            description};
}

}  // namespace

int CSheet::InsertDB(CDatabase& database, CString* error) const {
    CCommentCreater comment(error, "CSheet::InsertDB");
    std::vector<CDatabaseParam> values =
        SheetValues(m_SheetID, m_SheetName, m_IsClassic, m_SheetData, m_Description);
    return QorDat::Internal::Execute(database,
                                     "INSERT INTO sc_Sheets\n"
                                     "  (SheetID, SheetName, IsClassic, SheetData, Description)\n"
                                     "VALUES(?, ?, ?, ?, ?)",
                                     values, comment);
}

int CSheet::UpdateDB(CDatabase& database, CString* error) const {
    CCommentCreater comment(error, "CSheet::UpdateDB");
    return QorDat::Internal::Guarded(comment, [&] {
        // The row must be there: an update that matches nothing is a failure, not a success.
        CRecordset recordset(&database);
        recordset.SetParameters({m_SheetID});
        recordset.Open(CRecordset::forwardOnly, "SELECT SheetID FROM sc_Sheets WHERE (SheetID = ?)",
                       CRecordset::readOnly);
        const bool found = !recordset.IsEOF();
        recordset.Close();
        if (!found) {
            CString text;
            text.Format("Бланк (%d) не найден в базе данных.", int(m_SheetID));
            // The missing row is reported by throwing, like any database error in this block.
            AfxThrowDBException(AFX_SQL_ERROR, text);
        }
        std::vector<CDatabaseParam> values =
            SheetValues(m_SheetID, m_SheetName, m_IsClassic, m_SheetData, m_Description);
        // The ID is added again for the WHERE clause after the five SET values.
        values.push_back(m_SheetID);
        database.ExecuteSQL(
            "UPDATE sc_Sheets\n"
            "   SET SheetID = ?, SheetName = ?, IsClassic = ?, SheetData = ?, Description = ?\n"
            " WHERE (SheetID = ?)",
            values);
    });
}

int CSheet::DeleteDB(CDatabase& database, CString* error) const {
    CCommentCreater comment(error, "CSheet::DeleteDB");
    return QorDat::Internal::Execute(database, "DELETE FROM sc_Sheets WHERE (SheetID = ?)",
                                     {m_SheetID}, comment);
}

int CSheet::InitPointers(const CSheetArray& sheets, const CFieldArray& fields,
                         const CRuleArray& rules, CString* error) {
    CCommentCreater comment(error, "CSheet::InitPointers");
    // The nested arrays resolve in the order fields, rules, conformities, and the first failure
    // stops the rest; conformities get a lookup function over the sheets instead of the array.
    if (!m_Fields->InitPointers(sheets, fields, error) ||
        !m_Rules->InitPointers(sheets, rules, error) ||
        !m_Conformities->InitPointers(sheets.Finder(), error)) {
        comment.AddError("Ошибка инициализации массивов бланка.");
        return 0;
    }
    // Decoded from memory: no file on disk that another process could swap or read.
    if (!m_Image->LoadImage(m_SheetData, error)) {
        comment.AddError("Ошибка загрузки изображения бланка.");
        return 0;
    }
    return 1;
}

CArchive& operator>>(CArchive& archive, CSheet& sheet) {
    // The position is taken before reading, so error messages point at the record's start.
    const ULONGLONG position = QorDat::Internal::ArchivePosition(archive);
    try {
        archive >> sheet.m_SheetID >> sheet.m_SheetName >> sheet.m_IsClassic >> sheet.m_SheetData >>
            sheet.m_Description;
        // The nested arrays follow the sheet's own values in the order fields, rules,
        // conformities, the same order operator<< writes.
        ReadNested<CSheetField>(archive, *sheet.m_Fields, kSheetFieldRecord);
        ReadNested<CSheetRule>(archive, *sheet.m_Rules, kSheetRuleRecord);
        ReadNested<CSheetConformity>(archive, *sheet.m_Conformities, kConformityRecord);
        // LastSheetID and the valid flag are updated only after the whole record, nested arrays
        // included, was read.
        if (sheet.m_SheetID > CSheetArray::LastSheetID)
            CSheetArray::LastSheetID = sheet.m_SheetID;
        sheet.m_IsValid = 1;
    } catch (CSchemeException* e) {
        e->AddMessage(ReadContext(position, sheet.m_SheetID));
        sheet.m_ErrorMessage = UTIL::GetExceptionMessage(e);
        sheet.m_IsValid = 0;
        throw;
    } catch (CException* e) {
        sheet.m_ErrorMessage = UTIL::GetExceptionMessage(e);
        sheet.m_IsValid = 0;
        QorDat::Internal::ThrowRecordError(e, position, ReadContext(position, sheet.m_SheetID));
    }
    return archive;
}

CArchive& operator<<(CArchive& archive, const CSheet& sheet) {
    // The write order mirrors operator>>.
    archive << sheet.m_SheetID << sheet.m_SheetName << sheet.m_IsClassic << sheet.m_SheetData
            << sheet.m_Description;
    WriteNested(archive, *sheet.m_Fields);
    WriteNested(archive, *sheet.m_Rules);
    WriteNested(archive, *sheet.m_Conformities);
    return archive;
}

}  // namespace SCHEME
