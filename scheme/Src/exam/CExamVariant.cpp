/*
 * Holds one exam variant record: an exam key, a technology code, a zone code and a list of variant
 * codes. It moves that record between a range text, the sc_ExamVariants table and an archive. Link
 * resolves the exam pointer and the technology item from the static table, and assignment clears
 * both again. Database writes store one row per distinct code inside ExecuteInTransaction. Archive
 * reading parses the range text, and on any CException it marks the record invalid and hands the
 * error to ThrowRecordError.
 */
#include "CExamVariant.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "CArchive.h"
#include "CArchiveException.h"
#include "CCommentCreater.h"
#include "CDatabase.h"
#include "CRecordset.h"
#include "Recordset.h"
#include "Text.h"
#include "exam/ExamVariantRows.h"
#include "file/ArchivePosition.h"
#include "marks/MarkRecords.h"

namespace SCHEME {

using namespace QorDat::Internal;

namespace {

// Matches every row of one exam, technology and zone, whatever its variant code. UpdateExamVariant
// and DeleteExamVariant both bind the three keys in this order.
const char kDeleteExamVariant[] =
    "DELETE FROM sc_ExamVariants\n"
    "WHERE (ExamFK = ? AND\n"
    "       TechnologyCode = ? AND\n"
    "       ZoneCode = ?)";

/// The codes without repeats, in first-seen order: one row per code.
std::vector<long> DistinctCodes(const std::vector<long>& codes) {
    // Each code is searched for in the result, so repeats are dropped and the first order is kept:
    // {3, 1, 3, 2, 1} gives {3, 1, 2}.
    std::vector<long> distinct;
    for (long code : codes)
        if (std::find(distinct.begin(), distinct.end(), code) == distinct.end())
            distinct.push_back(code);
    return distinct;
}

}  // namespace

const CEnum* CExamVariant::GetTechnologies() {
    // Built once, on the first call, and shared by every later call. Some names occur under two
    // codes (2 and 3, 7 and 8), so an entry is told apart by its code only.
    static const CEnum table =
        CEnum::CItem(1, "Основная технология") | CEnum::CItem(2, "Технология печати в ППЭ") |
        CEnum::CItem(3, "Технология печати в ППЭ") | CEnum::CItem(4, "Устная часть") |
        CEnum::CItem(5, "Бумажные ЭМ(Брайль)") | CEnum::CItem(6, "Устная часть(Брайль)") |
        CEnum::CItem(7, "Печать ЭМ(Доставка по сети)") |
        CEnum::CItem(8, "Печать ЭМ(Доставка по сети)") | CEnum::CItem(9, "Компьютерный ЛУМ") |
        CEnum::CItem(10, "Компьютерный ЛУМ(Доставка по сети)") |
        CEnum::CItem(11, "Компьютерный ЛУМ(Брайль)");
    return &table;
}

CExamVariant::CExamVariant() {
    ClearExamVariant();
}

// The resolved pointers are not copied but cleared, so Link must run again on the target.
// m_isValid and m_errorMessage keep the target's own values.
CExamVariant& CExamVariant::operator=(const CExamVariant& other) {
    if (this == &other)
        return *this;
    m_examFK = other.m_examFK;
    m_technologyCode = other.m_technologyCode;
    m_zoneCode = other.m_zoneCode;
    m_variantCodes = other.m_variantCodes;
    m_exam = nullptr;
    m_technology = nullptr;
    return *this;
}

_smart_ptr_t<CExamVariant> CExamVariant::Create(const CExamVariant& source) {
    // The new object's validity and message come from the constructor (valid, empty), because
    // assignment does not copy them from the source.
    _smart_ptr_t<CExamVariant> created(new CExamVariant);
    *created = source;
    return created;
}

void CExamVariant::ClearExamVariant() {
    m_examFK = 0;
    m_technologyCode = 0;
    m_zoneCode = 0;
    // The record gets a new empty list rather than an emptied copy of the old one.
    m_variantCodes.reset(new Codes);
    m_exam = nullptr;
    m_technology = nullptr;
    m_isValid = 1;
    m_errorMessage.Empty();
}

int CExamVariant::SetVariantCodes(const CString& range) {
    // The text is parsed into a local list, so a rejected text returns 0 and leaves the stored
    // codes as they were.
    Codes codes;
    if (!Text::Range(range, codes))
        return 0;
    *m_variantCodes = std::move(codes);
    return 1;
}

CString CExamVariant::GetVariantCodesString() const {
    return Text::Range(*m_variantCodes);
}

CString CExamVariant::ToString() const {
    CString text;
    text.Format("(%s)", GetVariantCodesString().GetString());
    return text;
}

// Counts the positions at which the two lists differ, in order, and each extra code of the longer
// list counts once. For {1, 2, 3} against {1, 5}, position 1 differs and position 2 is missing,
// which gives 2. A null other is compared as an empty list, so the result is then the number of
// own codes.
long CExamVariant::CompareCodes(const _smart_ptr_t<CExamVariant>& other, CString* /*err*/) const {
    static const Codes none;
    const Codes& mine = *m_variantCodes;
    const Codes& theirs = other ? *other->m_variantCodes : none;
    const size_t length = std::max(mine.size(), theirs.size());
    long differences = 0;
    for (size_t i = 0; i < length; ++i)
        if (i >= mine.size() || i >= theirs.size() || mine[i] != theirs[i])
            ++differences;
    return differences;
}

int CExamVariant::Link(const CExam* exam, CString* err) {
    CCommentCreater comment(err, "CExamVariant::InitPointers");
    // The exam is stored before the null check, so a null exam also drops an earlier link.
    m_exam = exam;
    if (!exam) {
        CString text;
        text.Format("Неверная ссылка на экзамен (%d) для вариантов.", static_cast<int>(m_examFK));
        comment.CreateComment(text, 0);
        return 0;
    }
    // A technology the table does not know is bad data, reported like an unknown wave of an
    // exam rather than thrown at the host.
    try {
        m_technology = GetTechnologies()->ByCode(m_technologyCode);
    } catch (const std::out_of_range& e) {
        CString text;
        text.Format("Произошёл выход из диапазона, TechnologyCode = %d\nСообщение исключения: %s",
                    static_cast<int>(m_technologyCode), e.what());
        comment.CreateComment(text, 0);
        return 0;
    }
    return 1;
}

int CExamVariant::LoadExamVariant(long& column, CRecordset& recordset, int& isNull, CString* err) {
    CCommentCreater comment(err, "CExamVariant::LoadDB");
    // The lambda reads ExamFK, TechnologyCode and ZoneCode from the three columns after c. Only a
    // failed ExamFK read rejects the row. Variant codes are not loaded here.
    return ReadRowColumns(column, 4, isNull, comment, [&](short c) {
        if (!Recordset::GetFieldValue(recordset, short(c + 1), m_examFK))
            return false;
        Recordset::GetFieldValue(recordset, short(c + 2), m_technologyCode);
        Recordset::GetFieldValue(recordset, short(c + 3), m_zoneCode);
        return true;
    });
}

// Each code becomes one row carrying this record's three keys, in the order of codes.
std::vector<ExamVariantRow> CExamVariant::Rows(const std::vector<long>& codes) const {
    std::vector<ExamVariantRow> rows;
    for (long code : codes)
        rows.emplace_back(m_examFK, m_technologyCode, m_zoneCode, code);
    return rows;
}

int CExamVariant::InsertExamVariant(CDatabase& database, CString* err) const {
    CCommentCreater comment(err, "CExam::InsertDB");
    // With no codes the method returns 1 at once, and no transaction is opened.
    const std::vector<long> codes = DistinctCodes(*m_variantCodes);
    if (codes.empty())
        return 1;
    return ExecuteInTransaction(database, comment,
                                [&] { InsertExamVariantRows(database, Rows(codes)); });
}

int CExamVariant::UpdateExamVariant(CDatabase& database, CString* err) const {
    CCommentCreater comment(err, "CExam::UpdateDB");
    // The old rows of the three keys are deleted and the distinct codes inserted inside one
    // ExecuteInTransaction call. With no codes the delete still runs, so the variant's rows are
    // left empty.
    const std::vector<long> codes = DistinctCodes(*m_variantCodes);
    return ExecuteInTransaction(database, comment, [&] {
        database.ExecuteSQL(kDeleteExamVariant, {m_examFK, m_technologyCode, m_zoneCode});
        InsertExamVariantRows(database, Rows(codes));
    });
}

int CExamVariant::DeleteExamVariant(CDatabase& database, CString* err) const {
    CCommentCreater comment(err, "CExamVariant::DeleteDB");
    // On failure the statement text is appended to err after the message that Execute left there.
    if (Execute(database, kDeleteExamVariant, {m_examFK, m_technologyCode, m_zoneCode}, comment))
        return 1;
    if (err)
        *err += CString("\n") + kDeleteExamVariant;
    return 0;
}

CArchive& operator>>(CArchive& archive, CExamVariant& variant) {
    // The position is taken before anything is read, so the message points at the start of the
    // record.
    const ULONGLONG position = ArchivePosition(archive);
    try {
        CString range;
        archive >> variant.m_examFK >> variant.m_technologyCode >> variant.m_zoneCode >> range;
        // A text standing for more codes than any exam has is damaged, not expanded.
        CExamVariant::Codes codes;
        if (!Text::Range(range, codes))
            AfxThrowArchiveException(CArchiveException::badIndex, archive.m_strFileName);
        *variant.m_variantCodes = std::move(codes);
        variant.m_isValid = 1;
    } catch (CException* e) {
        CString text;
        text.Format("[%08X]: Ошибка при чтении варианта экзамена: %d:",
                    static_cast<unsigned>(position & 0xFFFFFFFFu),
                    static_cast<int>(variant.m_examFK));
        variant.m_errorMessage = text;
        variant.m_isValid = 0;
        ThrowRecordError(e, position, text);
    }
    return archive;
}

CArchive& operator<<(CArchive& archive, const CExamVariant& variant) {
    // Codes are written as the range text, the same form that operator>> parses back through
    // Text::Range.
    return archive << variant.m_examFK << variant.m_technologyCode << variant.m_zoneCode
                   << variant.GetVariantCodesString();
}

}  // namespace SCHEME
