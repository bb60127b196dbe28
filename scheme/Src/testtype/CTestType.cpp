/*
 * Holds one test type: six scalar fields plus a subject array and two macro interpreters. It moves
 * them between a TESTTYPE record, a binary archive and the sc_TestTypes table. Both archive
 * readers, operator>> and Precache, read the fields, then a checked subject count, then the
 * subjects. Precache keeps subjects only for the test type whose code matches the configuration's
 * caching code, and only the listed subjects when a list is given. Each read path passes the ID it
 * read to RaiseLastID on CTestTypeArray::LastTestTypeID, the counter NextID increments. A caught
 * read exception goes to Failed, which marks the object invalid and passes the message on.
 */
#include "CTestType.h"

#include <cstdlib>

#include "CArchive.h"
#include "CArchiveException.h"
#include "CDatabase.h"
#include "CRecordset.h"
#include "CTestTypeArray.h"
#include "Recordset.h"
#include "configuration_t.h"
#include "file/ArchivePosition.h"
#include "marks/MarkRecords.h"
#include "testtype/TreeRecords.h"

namespace SCHEME {

using namespace QorDat::Internal;

namespace {

const char kInsertTestType[] =
    "INSERT INTO sc_TestTypes\n"
    "  (TestTypeID, TestTypeCode, TestTypeName,\n"
    "   ReplaceMacros, PackageMacros, Description)\n"
    "VALUES(?, ?, ?, ?, ?, ?)";
// TestTypeID appears in SET and again in WHERE, so UpdateTestType binds seven values with the ID
// first and last.
const char kUpdateTestType[] =
    "UPDATE sc_TestTypes\n"
    "   SET TestTypeID = ?, TestTypeCode = ?, TestTypeName = ?,\n"
    "       ReplaceMacros = ?, PackageMacros = ?, Description = ?\n"
    " WHERE (TestTypeID = ?)";
const char kDeleteTestType[] = "DELETE FROM sc_TestTypes WHERE (TestTypeID = ?)";

// The shortest package file name a precache can take its codes from.
constexpr int kShortestCachingText = 8;

/// The subject count of a test type record (unsigned in the file), checked against what is left.
LONG ReadSubjectCount(CArchive& archive) {
    // The count is read as unsigned so that a value above 0x7FFFFFFF throws badIndex instead of
    // turning negative in the LONG cast. For example, 0x80000000 would otherwise become a negative
    // count and the loop would read nothing.
    DWORD count = 0;
    archive >> count;
    if (count > 0x7FFFFFFFu)
        AfxThrowArchiveException(CArchiveException::badIndex, archive.m_strFileName);
    CheckCount(archive, static_cast<LONG>(count), kSmallestSubject);
    return static_cast<LONG>(count);
}

/// Reads the subject records into `subjects`, which counts 8 bytes a subject.
void ReadSubjects(CArchive& archive, CSubjectArray& subjects) {
    const LONG count = ReadSubjectCount(archive);
    // The data size restarts at 0 and grows by 8 per subject. It is read before Add and set after
    // it, so whatever Add does to it is overwritten; three subjects leave 24.
    subjects.SetDataSize(0);
    for (LONG i = 0; i < count; ++i) {
        // A new object for each record, so every added pointer is distinct.
        _smart_ptr_t<CSubject> subject(new CSubject);
        archive >> *subject;
        const ULONGLONG size = subjects.GetDataSize();
        subjects.Add(subject);
        subjects.SetDataSize(size + 8);
    }
}

}  // namespace

// Calls ClearTestType so that the subject array and both interpreters exist from construction on.
CTestType::CTestType() {
    ClearTestType();
}

CTestType::~CTestType() = default;

// Copies only the record's scalars. An ID of 0 takes the next counter value, and SetTestTypeID
// also stamps it on the subjects, of which a fresh object has none.
_smart_ptr_t<CTestType> CTestType::Create(const TESTTYPE& record) {
    _smart_ptr_t<CTestType> created(new CTestType);
    *created = record;
    if (record.TestTypeID == 0)
        created->SetTestTypeID(NextID());
    return created;
}

// Pre-increment: with the counter at 0 the first ID handed out is 1.
long CTestType::NextID() {
    return ++CTestTypeArray::LastTestTypeID;
}

// Replaces the subject array and both interpreters with new empty objects, so this object no
// longer holds its earlier subjects.
void CTestType::ClearTestType() {
    m_testTypeID = 0;
    m_testTypeCode = 0;
    m_testTypeName.Empty();
    m_replaceMacros.Empty();
    m_packageMacros.Empty();
    m_description.Empty();
    m_subjects.reset(new CSubjectArray);
    m_replaceInterpreter.reset(new CReplaceMacros);
    m_packageInterpreter.reset(new CPackageMacros);
}

// Copies only the six scalars. Subjects, interpreters and the validity flag are left as they are.
CTestType& CTestType::operator=(const TESTTYPE& record) {
    m_testTypeID = record.TestTypeID;
    m_testTypeCode = record.TestTypeCode;
    m_testTypeName = record.TestTypeName;
    m_replaceMacros = record.ReplaceMacros;
    m_packageMacros = record.PackageMacros;
    m_description = record.Description;
    return *this;
}

CTestType::operator TESTTYPE() const {
    TESTTYPE record;
    record.TestTypeID = m_testTypeID;
    record.TestTypeCode = m_testTypeCode;
    record.TestTypeName = m_testTypeName;
    record.ReplaceMacros = m_replaceMacros;
    record.PackageMacros = m_packageMacros;
    record.Description = m_description;
    return record;
}

// Keeps every non-null subject's TestTypeFK equal to the owner's new ID.
void CTestType::SetTestTypeID(const long& id) {
    m_testTypeID = id;
    for (const _smart_ptr_t<CSubject>& subject : *m_subjects)
        if (subject)
            subject->SetTestTypeFK(id);
}

// Code 5 with name "X" gives "5 - X".
CString CTestType::ToString() const {
    CString text;
    text.Format("%d - %s", static_cast<int>(m_testTypeCode), m_testTypeName.GetString());
    return text;
}

// Always returns 0, so a caller can return the call directly as its failure.
int CTestType::WrongInit(CString* err) const {
    CCommentCreater comment(err, "CTestType::InitPointers");
    CString text;
    text.Format("Ошибка инициализации вида тестирования (%d %d %s).",
                static_cast<int>(m_testTypeID), static_cast<int>(m_testTypeCode),
                m_testTypeName.GetString());
    comment.AddError(text);
    return 0;
}

// This field order must match the one operator<< writes.
void CTestType::ReadFields(CArchive& archive) {
    archive >> m_testTypeID >> m_testTypeCode >> m_testTypeName >> m_replaceMacros >>
        m_packageMacros >> m_description;
}

// Clears the validity flag and prints only the low 32 bits of the position as eight hex digits.
// The two texts differ only in their second number: `line` always uses the code, while `head` uses
// the code when codeInNewLine is set and the ID otherwise. Precache passes true and operator>>
// passes false.
void CTestType::Failed(CException* cause, ULONGLONG position, bool codeInNewLine) {
    m_isValid = 0;
    const char format[] = "[%08X]: Ошибка при чтении вида тестирования: %d (прд.: %d)";
    const auto low = static_cast<unsigned>(position & 0xFFFFFFFFu);
    const int last = static_cast<int>(CTestTypeArray::LastTestTypeID);
    CString line;
    line.Format(format, low, static_cast<int>(m_testTypeCode), last);
    CString head;
    head.Format(format, low, static_cast<int>(codeInNewLine ? m_testTypeCode : m_testTypeID), last);
    PassOnWithCause(cause, position, line, head, m_errorMessage);
}

int CTestType::Precache(CArchive& archive, int& skipped, configuration_t& configuration,
                        CString* err) {
    CCommentCreater comment(err, "CTestType::Precache");
    // Both outputs start at "nothing loaded, not skipped" so that every early return reports 0.
    skipped = 0;
    int result = 0;
    const ULONGLONG position = ArchivePosition(archive);
    const CString name = configuration.CachingText;
    // A non-empty name shorter than 8 characters is refused, because the steps below read name[6]
    // and the two characters at 4 and 5.
    if (name.GetLength() > 0 && name.GetLength() < kShortestCachingText) {
        CString text;
        text.Format("Длина имени файла должна быть не менее %d символов.", kShortestCachingText);
        comment.CreateComment(text, 0);
        return 0;
    }
    // Caching needs either a file name or an explicit first caching code.
    if (name.IsEmpty() && configuration.FirstCachingCode < 0) {
        comment.CreateComment("Не указаны параметры кеширования!", 0);
        return 0;
    }
    if (!name.IsEmpty()) {
        if (configuration.FirstCachingCode < 0) {
            // Without a given code, a digit at position 6 becomes the code ('3' gives 3), and any
            // other character gives 0.
            const char kind = name[6];
            configuration.FirstCachingCode = (kind >= '0' && kind <= '9') ? kind - '0' : 0;
        }
        // Characters 4 and 5 are parsed as the subject code ("12" gives 12; non-digits give 0).
        // The code is registered with -1 until its subject is found. emplace leaves an existing
        // entry as it is.
        const long subjectCode = std::atol(name.Mid(4, 2).GetString());
        configuration.SubjectSet.emplace(static_cast<int32_t>(subjectCode), -1);
    }
    try {
        ReadFields(archive);
        // A test type with any other code has its subjects read past without being kept, and
        // counts as a successful skip.
        if (m_testTypeCode != configuration.FirstCachingCode) {
            CSubjectArray::SkipLoad(archive, configuration);
            skipped = 1;
            result = 1;
        } else {
            // The matching test type's ID is handed back through SecondCachingCode.
            configuration.SecondCachingCode = m_testTypeID;
            // An empty subject set means every subject is kept.
            if (configuration.SubjectSet.empty()) {
                ReadSubjects(archive, *m_subjects);
                result = 1;
            } else {
                // Every subject record is still read so that the archive moves past it. Only
                // subjects whose code is in the set are kept, and each one replaces its set
                // entry's -1 with its ID. If none matches, the result stays 0.
                const LONG count = ReadSubjectCount(archive);
                for (LONG i = 0; i < count; ++i) {
                    _smart_ptr_t<CSubject> subject(new CSubject);
                    archive >> *subject;
                    const auto wanted = configuration.SubjectSet.find(
                        static_cast<int32_t>(subject->GetSubjectCode()));
                    if (wanted == configuration.SubjectSet.end())
                        continue;
                    wanted->second = static_cast<int32_t>(subject->GetSubjectID());
                    m_subjects->Add(subject);
                    result = 1;
                }
            }
        }
    } catch (CException* e) {
        // After an exception the result keeps whatever value it had reached before the throw.
        Failed(e, position, true);
    }
    // The ID is fed to the counter even after a failed read.
    RaiseLastID(CTestTypeArray::LastTestTypeID, m_testTypeID);
    return result;
}

// Reads the six test type columns from `column` on, in the INSERT's order. Unlike the subject
// loader, it raises the counter without checking isNull.
int CTestType::LoadTestType(long& column, CRecordset& recordset, int& isNull, CString* err) {
    CCommentCreater comment(err, "CTestType::LoadTestType");
    const int result = ReadRowColumns(column, 6, isNull, comment, [&](short c) {
        if (!Recordset::GetFieldValue(recordset, c, m_testTypeID))
            return false;
        Recordset::GetFieldValue(recordset, short(c + 1), m_testTypeCode);
        Recordset::GetFieldValue(recordset, short(c + 2), m_testTypeName);
        Recordset::GetFieldValue(recordset, short(c + 3), m_replaceMacros);
        Recordset::GetFieldValue(recordset, short(c + 4), m_packageMacros);
        Recordset::GetFieldValue(recordset, short(c + 5), m_description);
        return true;
    });
    RaiseLastID(CTestTypeArray::LastTestTypeID, m_testTypeID);
    return result;
}

int CTestType::InsertTestType(CDatabase& database, CString* err) const {
    CCommentCreater comment(err, "CTestType::InsertDB");
    return Execute(database, kInsertTestType,
                   {m_testTypeID, m_testTypeCode, m_testTypeName, m_replaceMacros, m_packageMacros,
                    m_description},
                   comment);
}

int CTestType::UpdateTestType(CDatabase& database, CString* err) const {
    CCommentCreater comment(err, "CTestType::UpdateDB");
    return Execute(database, kUpdateTestType,
                   {m_testTypeID, m_testTypeCode, m_testTypeName, m_replaceMacros, m_packageMacros,
                    m_description, m_testTypeID},
                   comment);
}

int CTestType::DeleteTestType(CDatabase& database, CString* err) const {
    CCommentCreater comment(err, "CTestType::DeleteDB");
    return Execute(database, kDeleteTestType, {m_testTypeID}, comment);
}

// Reads the fields and all subjects. An exception is handed to Failed with codeInNewLine false and
// is not rethrown, so the caller always gets the archive back.
CArchive& operator>>(CArchive& archive, CTestType& testType) {
    const ULONGLONG position = ArchivePosition(archive);
    try {
        testType.ReadFields(archive);
        ReadSubjects(archive, *testType.m_subjects);
    } catch (CException* e) {
        testType.Failed(e, position, false);
    }
    RaiseLastID(CTestTypeArray::LastTestTypeID, testType.m_testTypeID);
    return archive;
}

// The first pass counts only non-null subjects, so the written count equals the number of records
// the second pass writes.
CArchive& operator<<(CArchive& archive, const CTestType& testType) {
    archive << testType.m_testTypeID << testType.m_testTypeCode << testType.m_testTypeName
            << testType.m_replaceMacros << testType.m_packageMacros << testType.m_description;
    DWORD count = 0;
    for (const _smart_ptr_t<CSubject>& subject : *testType.m_subjects)
        if (subject)
            ++count;
    archive << count;
    for (const _smart_ptr_t<CSubject>& subject : *testType.m_subjects)
        if (subject)
            archive << *subject;
    return archive;
}

}  // namespace SCHEME
