/*
 * Maps a result database column, chosen by numeric code from a fixed table, to a named field of a
 * sheet, and moves that mapping between the sc_SheetConformities table, an archive and memory. A
 * record's four values live in m_values. The sheet and database-field pointers are resolved later
 * by InitPointers and are cleared whenever the values are replaced. IDs come from one counter held
 * on CSheetConformityArray: NextID increments it, and loading from a recordset or an archive
 * raises it to the highest ID seen, so an ID issued after loading is above every loaded one.
 */
#include "CSheetConformity.h"

#include "CSheetConformityArray.h"
#include "Recordset.h"
#include "element/ElementRecord.h"

namespace SCHEME {

// Highest conformity ID issued or loaded so far, shared by all instances. It starts at zero, so
// the first NextID before any load returns 1.
long CSheetConformityArray::LastSheetConformityID = 0;

namespace {

// One row of the code-to-name table below; text points to a string literal, so a row owns nothing.
struct DatabaseFieldRow {
    long code;
    const char* text;
};

// The code of a result database column and its "Table.Column" name. The numbers are shared by
// every part of the system (and stored in schemes): never renumber a row. 62 came after 56.
// clang-format off
const DatabaseFieldRow kDatabaseFields[] = {
    {1, "Quillet.ImageNumber"},
    {2, "Quillet.RegionCode"},
    {3, "Quillet.RegionName"},
    {4, "Quillet.DepartmentCode"},
    {5, "Quillet.DepartmentName"},
    {6, "Quillet.AreaCode"},
    {7, "Quillet.StationCode"},
    {8, "Quillet.AuditoriumCode"},
    {9, "Quillet.SchoolCode"},
    {10, "Quillet.Class"},
    {11, "Quillet.TestTypeCode"},
    {12, "Quillet.TestTypeName"},
    {13, "Quillet.SubjectCode"},
    {14, "Quillet.SubjectName"},
    {15, "Quillet.Surname"},
    {16, "Quillet.Name"},
    {17, "Quillet.SecondName"},
    {18, "Quillet.Sex"},
    {19, "Quillet.DocumentSeries"},
    {20, "Quillet.DocumentNumber"},
    {21, "Quillet.TaskA"},
    {22, "Quillet.TaskB"},
    {23, "Quillet.TaskC"},
    {24, "Quillet.TaskD"},
    {25, "Quillet.SheetNumber"},
    {26, "Quillet.VariantCode"},
    {27, "Quillet.ServiceMark"},
    {28, "Quillet.Info"},
    {51, "Participants.ParticipantCode"},
    {52, "Participants.Surname"},
    {53, "Participants.Name"},
    {54, "Participants.SecondName"},
    {55, "Participants.DocumentSeries"},
    {56, "Participants.DocumentNumber"},
    {62, "Participants.DocumentHash"},
    {57, "Participants.Sex"},
    {58, "Participants.RegionCode"},
    {59, "Participants.AreaCode"},
    {60, "Participants.SchoolCode"},
    {61, "Participants.Class"},
    {71, "Participants.Reserve01"},
    {72, "Participants.Reserve02"},
    {73, "Participants.Reserve03"},
    {74, "Participants.Reserve04"},
    {75, "Participants.Reserve05"},
    {76, "Participants.Reserve06"},
    {77, "Participants.Reserve07"},
    {78, "Participants.Reserve08"},
    {79, "Participants.Reserve09"},
    {80, "Participants.Reserve10"},
    {101, "HumanTests.FileName"},
    {102, "HumanTests.RegionCode"},
    {103, "HumanTests.DepartmentCode"},
    {104, "HumanTests.TestTypeCode"},
    {105, "HumanTests.SubjectCode"},
    {106, "HumanTests.ExamDate"},
    {107, "HumanTests.StationCode"},
    {108, "HumanTests.AuditoriumCode"},
    {109, "HumanTests.BaseVariantCode"},
    {110, "HumanTests.VariantCode"},
    {121, "HumanTests.Reserve01"},
    {122, "HumanTests.Reserve02"},
    {123, "HumanTests.Reserve03"},
    {124, "HumanTests.Reserve04"},
    {125, "HumanTests.Reserve05"},
    {126, "HumanTests.Reserve06"},
    {127, "HumanTests.Reserve07"},
    {128, "HumanTests.Reserve08"},
    {129, "HumanTests.Reserve09"},
    {130, "HumanTests.Reserve10"},
    {151, "Answers.AnswerA"},
    {152, "Answers.AnswerB"},
    {153, "Answers.AnswerC"},
    {154, "Answers.AnswerD"},
    {155, "Answers.ReplaceTaskA"},
    {156, "Answers.ReplaceTaskB"},
    {157, "Answers.ReplaceTaskC"},
    {158, "Answers.ReplaceTaskD"},
    {159, "Answers.ReplaceAnswerA"},
    {160, "Answers.ReplaceAnswerB"},
    {161, "Answers.ReplaceAnswerC"},
    {162, "Answers.ReplaceAnswerD"},
    {201, "Sheets_R.FileName"},
    {202, "Sheets_R.RegionCode"},
    {203, "Sheets_R.DepartmentCode"},
    {204, "Sheets_R.TestTypeCode"},
    {205, "Sheets_R.SubjectCode"},
    {206, "Sheets_R.ExamDate"},
    {207, "Sheets_R.StationCode"},
    {208, "Sheets_R.AuditoriumCode"},
    {209, "Sheets_R.BarCode"},
    {210, "Sheets_R.Crc"},
    {211, "Sheets_R.ParticipantGuid"},
    {212, "Sheets_R.SchoolCode"},
    {213, "Sheets_R.Surname"},
    {214, "Sheets_R.Name"},
    {215, "Sheets_R.SecondName"},
    {216, "Sheets_R.DocumentSeries"},
    {217, "Sheets_R.DocumentNumber"},
    {218, "Sheets_R.DocumentHash"},
    {219, "Sheets_R.Sex"},
    {220, "Sheets_R.Class"},
    {221, "Sheets_R.ImageNumber"},
    {222, "Sheets_R.VariantCode"},
    {223, "Sheets_R.HasSignature"},
    {231, "Sheets_R.Reserve01"},
    {232, "Sheets_R.Reserve02"},
    {233, "Sheets_R.Reserve03"},
    {234, "Sheets_R.Reserve04"},
    {235, "Sheets_R.Reserve05"},
    {236, "Sheets_R.Reserve06"},
    {237, "Sheets_R.Reserve07"},
    {238, "Sheets_R.Reserve08"},
    {239, "Sheets_R.Reserve09"},
    {240, "Sheets_R.Reserve10"},
    {241, "Sheets_R.Info"},
    {251, "Sheets_AB.FileName"},
    {252, "Sheets_AB.RegionCode"},
    {253, "Sheets_AB.DepartmentCode"},
    {254, "Sheets_AB.TestTypeCode"},
    {255, "Sheets_AB.SubjectCode"},
    {256, "Sheets_AB.ExamDate"},
    {257, "Sheets_AB.StationCode"},
    {258, "Sheets_AB.AuditoriumCode"},
    {259, "Sheets_AB.BarCode"},
    {260, "Sheets_AB.Crc"},
    {261, "Sheets_AB.ImageNumber"},
    {262, "Sheets_AB.VariantCode"},
    {263, "Sheets_AB.HasSignature"},
    {271, "Sheets_AB.Reserve01"},
    {272, "Sheets_AB.Reserve02"},
    {273, "Sheets_AB.Reserve03"},
    {274, "Sheets_AB.Reserve04"},
    {275, "Sheets_AB.Reserve05"},
    {276, "Sheets_AB.Reserve06"},
    {277, "Sheets_AB.Reserve07"},
    {278, "Sheets_AB.Reserve08"},
    {279, "Sheets_AB.Reserve09"},
    {280, "Sheets_AB.Reserve10"},
    {281, "Sheets_AB.Info"},
    {291, "Answers_AB.AnswerA"},
    {292, "Answers_AB.AnswerB"},
    {293, "Answers_AB.ReplaceTaskA"},
    {294, "Answers_AB.ReplaceTaskB"},
    {295, "Answers_AB.ReplaceAnswerA"},
    {296, "Answers_AB.ReplaceAnswerB"},
    {301, "Sheets_C.FileName"},
    {302, "Sheets_C.RegionCode"},
    {303, "Sheets_C.DepartmentCode"},
    {304, "Sheets_C.TestTypeCode"},
    {305, "Sheets_C.SubjectCode"},
    {306, "Sheets_C.ExamDate"},
    {307, "Sheets_C.StationCode"},
    {308, "Sheets_C.AuditoriumCode"},
    {309, "Sheets_C.BarCode"},
    {310, "Sheets_C.Crc"},
    {311, "Sheets_C.ImageNumber"},
    {312, "Sheets_C.VariantCode"},
    {313, "Sheets_C.Info"},
    {321, "Marks_C.Mark"},
    {331, "Sheets_D.FileName"},
    {332, "Sheets_D.RegionCode"},
    {333, "Sheets_D.DepartmentCode"},
    {334, "Sheets_D.TestTypeCode"},
    {335, "Sheets_D.SubjectCode"},
    {336, "Sheets_D.ExamDate"},
    {337, "Sheets_D.StationCode"},
    {338, "Sheets_D.AuditoriumCode"},
    {339, "Sheets_D.BarCode"},
    {340, "Sheets_D.Crc"},
    {341, "Sheets_D.ImageNumber"},
    {342, "Sheets_D.VariantCode"},
    {343, "Sheets_D.Info"},
    {351, "Marks_D.Mark"},
    {400, "tovo_Sheets.RegionCode"},
    {401, "tovo_Sheets.FileName"},
    {402, "tovo_Sheets.DepartmentCode"},
    {403, "tovo_Sheets.TestTypeCode"},
    {404, "tovo_Sheets.SubjectCode"},
    {405, "tovo_Sheets.ExamDate"},
    {406, "tovo_Sheets.StationCode"},
    {407, "tovo_Sheets.AuditoriumCode"},
    {408, "tovo_Sheets.Barcode"},
    {409, "tovo_Sheets.CRC"},
    {410, "tovo_Sheets.ImageNumber"},
    {411, "tovo_Sheets.SheetNumber"},
    {412, "tovo_Sheets.SheetsAmount"},
    {413, "tovo_Sheets.Reserve01"},
    {414, "tovo_Sheets.Reserve02"},
    {420, "scheme.fld_ExcersiseName"},
    {421, "scheme.CriterionName"},
};
// clang-format on

}  // namespace

// Goes through ClearData so a new object starts with a default record and null pointers.
CSheetConformity::CSheetConformity() {
    ClearData();
}

CSheetConformity::~CSheetConformity() = default;

// Resets to a default-constructed record and drops both resolved pointers; they are not owned
// here, so nothing is freed.
void CSheetConformity::ClearData() {
    m_values = SHEETCONFORMITY();
    m_Sheet = nullptr;
    m_DatabaseField = nullptr;
}

// Built once, on the first call, from kDatabaseFields in array order (so code 62 is added between
// 56 and 57). The same instance is returned on every call. C++ initializes a function-local static
// exactly once, even when several threads make the first call at the same time.
CEnum* CSheetConformity::GetDatabaseFields() {
    static CEnum fields = [] {
        CEnum table;
        for (const DatabaseFieldRow& row : kDatabaseFields)
            table.Add(CEnum::CItem(row.code, row.text));
        return table;
    }();
    return &fields;
}

// Yields "<database column> ---> <sheet field>". The left side is empty while m_DatabaseField is
// null, which is the case before InitPointers and after a reassignment.
CString CSheetConformity::ToString() const {
    CString text;
    text.Format("%s ---> %s", m_DatabaseField ? m_DatabaseField->name.GetString() : "",
                m_values.SheetFieldName.GetString());
    return text;
}

// The old pointers were resolved for the previous SheetFK and DatabaseFieldCode, so they are
// cleared; InitPointers must run again before they are used.
CSheetConformity& CSheetConformity::operator=(const SHEETCONFORMITY& record) {
    m_values = record;
    m_Sheet = nullptr;
    m_DatabaseField = nullptr;
    return *this;
}

CSheetConformity::operator SHEETCONFORMITY() const {
    return m_values;
}

// An ID of 0 marks a record that has none yet, and it takes the next counter value: with the
// counter at 17 the record gets 18, and the counter stays at 18. A nonzero ID is kept as given and
// leaves the counter alone.
_smart_ptr_t<CSheetConformity> CSheetConformity::Create(const SHEETCONFORMITY& record) {
    _smart_ptr_t<CSheetConformity> conformity(new CSheetConformity);
    *conformity = record;
    if (conformity->m_values.SheetConformityID == 0)
        conformity->m_values.SheetConformityID = NextID();
    return conformity;
}

long CSheetConformity::NextID() {
    return ++CSheetConformityArray::LastSheetConformityID;
}

// Reads four consecutive columns starting at column: ID, SheetFK, DatabaseFieldCode and
// SheetFieldName. column is advanced by 4 before reading, so the caller's next object starts after
// these columns even if this read fails. For example, column 7 reads 7 to 10 and leaves column at
// 11.
int CSheetConformity::LoadDB(long& column, CRecordset& recordset, int& isNull, CString* error) {
    CCommentCreater comment(error, "CSheetConformity::LoadDB");
    const short first = short(column);
    column += 4;
    return QorDat::Internal::Guarded(comment, [&] {
        // isNull is the negation of the ID read; when it is set, the remaining three columns are
        // not read.
        isNull = !Recordset::GetFieldValue(recordset, first, m_values.SheetConformityID);
        if (!isNull) {
            Recordset::GetFieldValue(recordset, short(first + 1), m_values.SheetFK);
            Recordset::GetFieldValue(recordset, short(first + 2), m_values.DatabaseFieldCode);
            Recordset::GetFieldValue(recordset, short(first + 3), m_values.SheetFieldName);
        }
        // Keeps the shared counter at least as large as this ID, so later NextID calls stay above
        // it.
        if (m_values.SheetConformityID > CSheetConformityArray::LastSheetConformityID)
            CSheetConformityArray::LastSheetConformityID = m_values.SheetConformityID;
        // Releases the unused capacity of the string's buffer after the read.
        m_values.SheetFieldName.FreeExtra();
    });
}

// The initializer list is bound positionally, so its order must match the column list and the four
// placeholders.
int CSheetConformity::InsertDB(CDatabase& database, CString* error) const {
    CCommentCreater comment(error, "CSheetConformity::InsertDB");
    return QorDat::Internal::Execute(
        database,
        "INSERT INTO sc_SheetConformities\n"
        "  (SheetConformityID,\tSheetFK, DatabaseFieldCode, SheetFieldName)\n"
        "VALUES(?, ?, ?, ?)",
        {m_values.SheetConformityID, m_values.SheetFK, m_values.DatabaseFieldCode,
         m_values.SheetFieldName},
        comment);
}

// The ID is bound twice, once as the new value and once for the WHERE clause: five values for five
// placeholders.
int CSheetConformity::UpdateDB(CDatabase& database, CString* error) const {
    CCommentCreater comment(error, "CSheetConformity::UpdateDB");
    return QorDat::Internal::Execute(
        database,
        "UPDATE sc_SheetConformities\n"
        "   SET SheetConformityID = ?, SheetFK = ?,\n"
        "       DatabaseFieldCode = ?, SheetFieldName = ?\n"
        " WHERE (SheetConformityID = ?)",
        {m_values.SheetConformityID, m_values.SheetFK, m_values.DatabaseFieldCode,
         m_values.SheetFieldName, m_values.SheetConformityID},
        comment);
}

// Deletes by ID only; rows with any other SheetConformityID are left untouched.
int CSheetConformity::DeleteDB(CDatabase& database, CString* error) const {
    CCommentCreater comment(error, "CSheetConformity::DeleteDB");
    return QorDat::Internal::Execute(
        database, "DELETE FROM sc_SheetConformities WHERE (SheetConformityID = ?)",
        {m_values.SheetConformityID}, comment);
}

// Resolves SheetFK through findSheet and DatabaseFieldCode through the shared table, and returns 1
// only when both resolve. An empty finder counts as a sheet not found. The sheet is checked first,
// so a record with both references bad reports only the sheet. Each message names the bad
// reference, this record's ID and its sheet field name.
int CSheetConformity::InitPointers(const SheetFinder& findSheet, CString* error) {
    CCommentCreater comment(error, "CSheetConformity::InitPointers");
    m_Sheet = findSheet ? findSheet(m_values.SheetFK) : nullptr;
    if (!m_Sheet) {
        CString text;
        text.Format("Неверная ссылка на бланк (%d) для данных соответствия полей (%d, '%s').",
                    int(m_values.SheetFK), int(m_values.SheetConformityID),
                    m_values.SheetFieldName.GetString());
        comment.AddError(text);
        return 0;
    }
    // The table throws for a code it lacks: ask first, so the message below is what the user
    // sees.
    const CEnum* fields = GetDatabaseFields();
    if (!fields->Exists(m_values.DatabaseFieldCode)) {
        CString text;
        text.Format(
            "Неверная ссылка на поле базы данных (%d) для данных соответствия полей (%d, '%s').",
            int(m_values.DatabaseFieldCode), int(m_values.SheetConformityID),
            m_values.SheetFieldName.GetString());
        comment.AddError(text);
        return 0;
    }
    m_DatabaseField = fields->ByCode(m_values.DatabaseFieldCode);
    return 1;
}

// Reads the same four fields, in the same order, that operator<< writes, and raises the shared
// counter just as LoadDB does. The record's validity flag and error-message fields are handed to
// ReadRecord along with the two lambdas.
CArchive& operator>>(CArchive& archive, CSheetConformity& conformity) {
    QorDat::Internal::ReadRecord(
        archive, conformity.m_IsValid, conformity.m_ErrorMessage,
        [&] {
            archive >> conformity.m_values.SheetConformityID >> conformity.m_values.SheetFK >>
                conformity.m_values.DatabaseFieldCode >> conformity.m_values.SheetFieldName;
            if (conformity.m_values.SheetConformityID >
                CSheetConformityArray::LastSheetConformityID)
                CSheetConformityArray::LastSheetConformityID =
                    conformity.m_values.SheetConformityID;
        },
        [&](ULONGLONG position, const CString& text) {
            // Builds the error context from the stream position as eight hex digits (cut to 32
            // bits), the ID read so far, the counter and the underlying error text.
            CString context;
            context.Format(
                "[%08X]: Ошибка при чтении соответствия поля бланка: %d (прд.: %d):\r\n%s\r\n",
                unsigned(position), int(conformity.m_values.SheetConformityID),
                int(CSheetConformityArray::LastSheetConformityID), text.GetString());
            return context;
        });
    return archive;
}

// The write order ID, SheetFK, DatabaseFieldCode, SheetFieldName is the archive format that
// operator>> reads, so the two must change together.
CArchive& operator<<(CArchive& archive, const CSheetConformity& conformity) {
    return archive << conformity.GetSheetConformityID() << conformity.GetSheetFK()
                   << conformity.GetDatabaseFieldCode() << conformity.GetSheetFieldName();
}

}  // namespace SCHEME
