/*
 * Reads a '$'-separated task data file for one subject and one task type, and checks each row
 * against the subject's variants. The first field names a variant code, and the row must hold that
 * variant's task count of the type plus two fields. With variant adding switched on, a row with an
 * unknown code adds that variant to the subject in memory. The new variant then takes every type's
 * check settings, and the main numbers, from the variant that was first before the addition. Codes
 * are recorded as rows pass: all in m_fileVariants, known ones in m_oldVariants and added ones in
 * m_addedVariants, which ImportCategoryFile reads for its summary.
 */
#include "CDataFile.h"

#include "CCommentCreater.h"
#include "CDatabase.h"
#include "CSubject.h"
#include "CTask.h"
#include "CTaskArray.h"
#include "CVariantArray.h"
#include "admin/TaskEdits.h"
#include "admin/TaskImports.h"

namespace SCHEME {

namespace {

// Also used for an empty row, which has no code field to read.
const char kWrongFieldCount[] = "Неверное число разделителей.";

CString UnknownVariant(long code, const CString& field) {
    CString text;
    text.Format("Неизвестный номер варианта: %03d (%s).", static_cast<int>(code),
                field.GetString());
    return text;
}

}  // namespace

// The separator is '$'. Both pointers are only kept: the defaulted destructor frees neither, so
// they must outlive the file.
CDataFile::CDataFile(const CSubject* subject, const CEnum::CItem* taskType)
    : CFileCSV('$'), m_subject(subject), m_taskType(taskType) {}

CDataFile::~CDataFile() = default;

// Returns 1 to accept the row, or 0 to reject it with the message written through `error`. Every
// row that gets past the check for an empty variant list appends its code to m_fileVariants,
// whether or not the code is known.
int CDataFile::_Check(const std::vector<CString>& row, CString* error) {
    CCommentCreater comment(error, "CDataFile::_Check");
    if (row.empty()) {
        comment.CreateComment(kWrongFieldCount, 0);
        return 0;
    }
    // Adding a variant changes the subject the file was given for.
    CSubject& subject = const_cast<CSubject&>(*m_subject);
    _smart_ptr_t<CVariantArray> variants = subject.GetVariants();
    if (variants->Size() == 0) {
        CString text;
        text.Format("Отсутствует перечень вариантов для предмета (%02d - %s)!",
                    static_cast<int>(subject.GetSubjectCode()),
                    subject.GetSubjectName().GetString());
        comment.CreateComment(text, 0);
        return 0;
    }
    const long code = QorDat::Internal::TaskImports::FieldNumber(row[0]);
    m_fileVariants.push_back(code);
    _smart_ptr_t<CVariant> variant = variants->GetByCode(code);
    // The variant a new one copies: the first before the addition, which may sort in front.
    CVariantArray reference;
    reference.Add(variants->Get(0));
    bool added = false;
    if (variant) {
        // The leading space makes each code a separate token of the text list, and the Find keeps
        // a code from being listed twice.
        if (m_oldVariants.Find(" " + row[0]) < 0)
            m_oldVariants += " " + row[0];
    } else {
        if (!m_examVariantAdding) {
            comment.CreateComment(UnknownVariant(code, row[0]), 0);
            return 0;
        }
        // The subject's codes and the new one, as a list: a range text would turn a negative
        // code into a run of codes.
        std::vector<long> codes;
        for (const auto& existing : *variants)
            if (existing)
                codes.push_back(existing->GetVariantCode());
        // Every existing code stays in the list, so ChangeVariantRange removes nothing and only
        // adds this one.
        codes.push_back(code);
        // A CDatabase never opened has no connection handle, so RunInTransaction sends nothing and
        // the new variant exists in memory only.
        CDatabase memoryOnly;
        CString text;
        if (!subject.ChangeVariantRange(codes, memoryOnly, &text)) {
            CString head;
            head.Format("Ошибка при добавлении нового варианта '%d' из файла!\n",
                        static_cast<int>(code));
            comment.CreateComment(head + text, 0);
            return 0;
        }
        // Looked up again because the array now holds the newly created variant.
        variant = variants->GetByCode(code);
        if (!variant) {
            comment.CreateComment(UnknownVariant(code, row[0]), 0);
            return 0;
        }
        added = true;
    }
    // The task count of the type plus two; for example, 5 tasks of the type need exactly 7 fields,
    // and any other count rejects the row.
    const long expected = variant->GetTaskAmount(m_taskType->code) + 2;
    if (static_cast<long>(row.size()) != expected) {
        CString text;
        text.Format("Не сходится число разделителей в файле '%d' и в схеме '%d'.",
                    static_cast<int>(row.size()), static_cast<int>(expected));
        comment.CreateComment(text, 0);
        return 0;
    }
    // A known variant needs no more work; settings are copied only onto a variant this row
    // created.
    if (!added)
        return 1;
    // Every task type, not only the file's, takes its check settings from the single variant held
    // in `reference`.
    for (const CEnum::CItem& type : CTask::GetTaskTypes()) {
        CString text;
        if (!QorDat::Internal::TaskEdits::ApplyTaskParamsFrom(*variants, subject.ToString(),
                                                              type.code, code, reference,
                                                              subject.ToString(), &text)) {
            CString head;
            head.Format(
                "Ошибка при применении параметров для нового варианта '%d'\nс варианта "
                "эталона '%d' тип задания '%d'\n",
                static_cast<int>(code), static_cast<int>(m_fileVariants.front()),
                static_cast<int>(type.code));
            comment.AddError(head + text);
            return 0;
        }
    }
    // The new variant's tasks take the main numbers of the first variant's, position by
    // position.
    const _smart_ptr_t<CTaskArray> tasks = variant->GetTasks();
    tasks->DoSort1();
    const _smart_ptr_t<CTaskArray> firstTasks = reference.Get(0)->GetTasks();
    // When the task counts differ, the main numbers stay as made and the code is not recorded in
    // m_addedVariants, though the row is still accepted.
    if (firstTasks->Size() == tasks->Size()) {
        for (unsigned long j = 0; j < tasks->Size(); ++j) {
            // Each task is replaced at the same position by a copy carrying the new main number,
            // rather than being edited in place.
            _smart_ptr_t<CTask> copy(new CTask(*tasks->Get(j)));
            copy->SetMainNumber(firstTasks->Get(j)->GetMainNumber());
            tasks->Set(j, copy);
        }
        CString number;
        number.Format(" %d", static_cast<int>(code));
        if (m_addedVariants.Find(number) < 0)
            m_addedVariants += number;
    }
    return 1;
}

}  // namespace SCHEME
