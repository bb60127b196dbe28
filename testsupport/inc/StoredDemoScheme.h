#pragma once

// The demo scheme stored in the scheme tables (sc_ and sca_) through the elements' own inserts,
// for tests that load a scheme from the database. Test programs share those tables while ctest
// runs them side by side, so every ID and code is moved into a range of this process, each
// reference to it with it; rows an earlier process with the same id left in that range are
// removed first, and the destructor removes the stored rows. The scheme's loader reads whole
// tables: a test that loads takes the scheme-table lock (qor_add_tests(... SCHEME_TABLES ...)).
// A program that includes this links QorDat.
//
//   QorTest::StoredDemoScheme stored(db);
//   ASSERT_TRUE(stored.Store(&error)) << error.GetString();
//   scheme.GetTestTypes()->GetByCode(stored.Moved(Key::TestTypeCode, Demo::UnifiedTestTypeCode));
#include <unistd.h>

#include <map>
#include <vector>

#include "CCategory.h"
#include "CCheckType.h"
#include "CCurator.h"
#include "CDatabase.h"
#include "CDatabaseParam.h"
#include "CDepartment.h"
#include "CExam.h"
#include "CExamVariant.h"
#include "CField.h"
#include "CMarkBorder.h"
#include "CRegion.h"
#include "CRule.h"
#include "CScheme.h"
#include "CSheet.h"
#include "CSheetConformity.h"
#include "CSheetField.h"
#include "CSheetRule.h"
#include "CSubject.h"
#include "CSubjectSheet.h"
#include "CTask.h"
#include "CTasksConfig.h"
#include "CTestType.h"
#include "CVariant.h"
#include "DbTestServer.h"
#include "DemoScheme.h"

namespace QorTest {

class StoredDemoScheme {
public:
    /// The kinds of keys; each is moved on its own, in the order first met.
    enum class Key {
        CheckType,
        Field,
        Rule,
        Sheet,
        SheetField,
        SheetRule,
        SheetConformity,
        TestTypeID,
        TestTypeCode,
        Subject,
        SubjectSheet,
        Variant,
        Task,
        Category,
        MarkBorder,
        Exam,
        Region,
        Curator,
    };

    /// Keys of one kind a process may use (the demo's largest kind, its sheet fields, has 314).
    static constexpr long kRange = 400;

    /// This process's first key: above the keys of the scheme tests (process id * 100 + 0..99,
    /// process ids below 2^22), and the last one within a 32-bit column.
    static long First() { return 420000000L + long(getpid()) * kRange; }

    explicit StoredDemoScheme(CDatabase& db) : m_db(db) { Remove(); }
    ~StoredDemoScheme() {
        if (m_db.IsOpen())
            Remove();
    }
    StoredDemoScheme(const StoredDemoScheme&) = delete;
    StoredDemoScheme& operator=(const StoredDemoScheme&) = delete;

    /// Stores the demo scheme. False with the failing insert's text in `error`; what was
    /// stored stays until the destructor.
    bool Store(CString* error) {
        SCHEME::CScheme scheme;
        Demo::BuildScheme(scheme);
        const bool stored = StoreDictionaries(scheme, error) && StoreSheets(scheme, error) &&
                            StoreSubjectTree(scheme, error) && StoreExams(scheme, error);
        if (stored && m_overflow && error)
            error->Format("More than %ld keys of one kind: rows past the range were stored.",
                          kRange);
        return stored && !m_overflow;
    }

    /// The stored key of a demo key; 0 for a key the demo scheme does not have.
    long Moved(Key key, long original) const {
        const auto kind = m_moved.find(key);
        if (kind == m_moved.end())
            return 0;
        const auto found = kind->second.find(original);
        return found == kind->second.end() ? 0 : found->second;
    }

    /// The stored code of a demo department (its moved key as DepartmentKey gives it).
    CString DepartmentCode(const CString& original) const {
        const auto found = m_departments.find(original);
        return found == m_departments.end() ? CString() : Text(found->second);
    }

    /// The department code of this process's `n`-th key (0 to kRange - 1): ten digits with
    /// leading zeros, so the codes of a range sort as their numbers do. A test may store a
    /// department of its own under a key the demo does not use; it is removed with the rest.
    static CString DepartmentKey(long n) { return Text(First() + n); }

private:
    static CString Text(long key) {
        CString text;
        text.Format("%010ld", key);
        return text;
    }

    /// The moved key of `original`, given out on first use.
    long Move(Key key, long original) {
        auto& moved = m_moved[key];
        const auto found = moved.find(original);
        if (found != moved.end())
            return found->second;
        const long next = First() + long(moved.size());
        m_overflow = m_overflow || long(moved.size()) >= kRange;
        moved.emplace(original, next);
        return next;
    }

    /// Every row in this process's range, children first.
    void Remove() {
        // clang-format off
        static const char* const kStatements[] = {
            "DELETE FROM sc_Categories WHERE CategoryID BETWEEN ? AND ?",
            "DELETE FROM sc_Tasks WHERE TaskID BETWEEN ? AND ?",
            "DELETE FROM sc_Variants WHERE VariantID BETWEEN ? AND ?",
            "DELETE FROM sc_MarkBorders WHERE MarkBorderID BETWEEN ? AND ?",
            "DELETE FROM sc_SubjectSheets WHERE SubjectSheetID BETWEEN ? AND ?",
            "DELETE FROM sc_TasksConfiguration WHERE SubjectFK BETWEEN ? AND ?",
            "DELETE FROM sc_ExamVariants WHERE ExamFK BETWEEN ? AND ?",
            "DELETE FROM sc_Exams WHERE ExamID BETWEEN ? AND ?",
            "DELETE FROM sc_Subjects WHERE SubjectID BETWEEN ? AND ?",
            "DELETE FROM sc_TestTypes WHERE TestTypeID BETWEEN ? AND ?",
            "DELETE FROM sc_SheetConformities WHERE SheetConformityID BETWEEN ? AND ?",
            "DELETE FROM sc_SheetRules WHERE SheetRuleID BETWEEN ? AND ?",
            "DELETE FROM sc_SheetFields WHERE SheetFieldID BETWEEN ? AND ?",
            "DELETE FROM sc_Sheets WHERE SheetID BETWEEN ? AND ?",
            "DELETE FROM sc_Rules WHERE RuleID BETWEEN ? AND ?",
            "DELETE FROM sc_Fields WHERE FieldID BETWEEN ? AND ?",
            "DELETE FROM sc_CheckTypes WHERE CheckTypeCode BETWEEN ? AND ?",
            "DELETE FROM sca_Curators WHERE CuratorCode BETWEEN ? AND ?",
            "DELETE FROM sca_Regions WHERE RegionCode BETWEEN ? AND ?",
        };
        // clang-format on
        const long first = First(), last = First() + kRange - 1;
        for (const char* sql : kStatements)
            DbTest::Exec(m_db, sql, {CDatabaseParam(first), CDatabaseParam(last)});
        DbTest::Exec(m_db, "DELETE FROM sca_Departments WHERE DepartmentCode BETWEEN ? AND ?",
                     {CDatabaseParam(Text(first)), CDatabaseParam(Text(last))});
    }

    bool StoreDictionaries(SCHEME::CScheme& scheme, CString* error) {
        for (const auto& region : *scheme.GetRegions()) {
            region->SetRegionCode(Move(Key::Region, region->GetRegionCode()));
            if (!region->InsertDB(m_db, error))
                return false;
        }
        for (const auto& curator : *scheme.GetCurators()) {
            curator->GetCuratorCodeRef() = Move(Key::Curator, curator->GetCuratorCode());
            if (!curator->InsertDB(m_db, error))
                return false;
        }
        for (const auto& department : *scheme.GetDepartments()) {
            // Codes are texts: the n-th department met takes the n-th key.
            const long moved = First() + long(m_departments.size());
            m_overflow = m_overflow || long(m_departments.size()) >= kRange;
            m_departments.emplace(department->GetDepartmentCode(), moved);
            department->SetDepartmentCode(Text(moved));
            department->SetRegionCode(Move(Key::Region, department->GetRegionCode()));
            department->SetCuratorCode(Move(Key::Curator, department->GetCuratorCode()));
            if (!department->InsertDB(m_db, error))
                return false;
        }
        for (const auto& checkType : *scheme.GetCheckTypes()) {
            checkType->SetCheckTypeCode(Move(Key::CheckType, checkType->GetCheckTypeCode()));
            if (!checkType->InsertDB(m_db, error))
                return false;
        }
        return true;
    }

    bool StoreSheets(SCHEME::CScheme& scheme, CString* error) {
        for (const auto& field : *scheme.GetFields()) {
            field->SetFieldID(Move(Key::Field, field->GetFieldID()));
            if (!field->InsertDB(m_db, error))
                return false;
        }
        for (const auto& rule : *scheme.GetRules()) {
            rule->SetRuleID(Move(Key::Rule, rule->GetRuleID()));
            if (!rule->InsertDB(m_db, error))
                return false;
        }
        for (const auto& sheet : *scheme.GetSheets()) {
            SCHEME::SHEET record = *sheet;
            record.SheetID = Move(Key::Sheet, record.SheetID);
            *sheet = record;
            if (!sheet->InsertDB(m_db, error))
                return false;
            for (const auto& field : *sheet->GetFields()) {
                SCHEME::SHEETFIELD values = *field;
                values.SheetFieldID = Move(Key::SheetField, values.SheetFieldID);
                values.SheetFK = Move(Key::Sheet, values.SheetFK);
                values.FieldFK = Move(Key::Field, values.FieldFK);
                *field = values;
                if (!field->InsertDB(m_db, error))
                    return false;
            }
            for (const auto& rule : *sheet->GetRules()) {
                SCHEME::SHEETRULE values = *rule;
                values.SheetRuleID = Move(Key::SheetRule, values.SheetRuleID);
                values.SheetFK = Move(Key::Sheet, values.SheetFK);
                values.RuleFK = Move(Key::Rule, values.RuleFK);
                *rule = values;
                if (!rule->InsertDB(m_db, error))
                    return false;
            }
            for (const auto& conformity : *sheet->GetConformities()) {
                SCHEME::SHEETCONFORMITY values = *conformity;
                values.SheetConformityID = Move(Key::SheetConformity, values.SheetConformityID);
                values.SheetFK = Move(Key::Sheet, values.SheetFK);
                *conformity = values;
                if (!conformity->InsertDB(m_db, error))
                    return false;
            }
        }
        return true;
    }

    bool StoreSubjectTree(SCHEME::CScheme& scheme, CString* error) {
        for (const auto& testType : *scheme.GetTestTypes()) {
            // Moves the subjects' references to the test type with it.
            testType->SetTestTypeID(Move(Key::TestTypeID, testType->GetTestTypeID()));
            testType->SetTestTypeCode(Move(Key::TestTypeCode, testType->GetTestTypeCode()));
            if (!testType->InsertTestType(m_db, error))
                return false;
            for (const auto& subject : *testType->GetSubjects())
                if (!StoreSubject(*subject, testType->GetTestTypeID(), error))
                    return false;
        }
        return true;
    }

    bool StoreSubject(SCHEME::CSubject& subject, long testType, CString* error) {
        subject.SetSubjectID(Move(Key::Subject, subject.GetSubjectID()));
        if (!subject.InsertSubject(m_db, error))
            return false;
        // The configuration reads its subject's (moved) ID when it saves.
        if (subject.GetTasksConfig() && subject.GetTasksConfig()->ExerciseCount() > 0 &&
            !subject.GetTasksConfig()->MergeDB(m_db, error))
            return false;
        for (const auto& sheet : *subject.GetSheets()) {
            sheet->SetSubjectSheetID(Move(Key::SubjectSheet, sheet->GetSubjectSheetID()));
            sheet->SetTestTypeFK(testType);
            sheet->SetSubjectFK(subject.GetSubjectID());
            sheet->SetSheetFK(Move(Key::Sheet, sheet->GetSheetFK()));
            if (!sheet->InsertSubjectSheet(m_db, error))
                return false;
        }
        for (const auto& border : *subject.GetBorders()) {
            border->SetMarkBorderID(Move(Key::MarkBorder, border->GetMarkBorderID()));
            border->SetTestTypeFK(testType);
            border->SetSubjectFK(subject.GetSubjectID());
            if (!border->InsertMarkBorder(m_db, error))
                return false;
        }
        for (const auto& variant : *subject.GetVariants()) {
            variant->SetVariantID(Move(Key::Variant, variant->GetVariantID()));
            variant->SetTestTypeFK(testType);
            variant->SetSubjectFK(subject.GetSubjectID());
            if (!variant->InsertVariant(m_db, error))
                return false;
            for (const auto& task : *variant->GetTasks()) {
                task->SetTaskID(Move(Key::Task, task->GetTaskID()));
                task->SetVariantFK(variant->GetVariantID());
                task->SetCheckTypeCode(Move(Key::CheckType, task->GetCheckTypeCode()));
                if (!task->InsertTask(m_db, error))
                    return false;
                for (const auto& category : *task->GetCategories()) {
                    category->SetCategoryID(Move(Key::Category, category->GetCategoryID()));
                    category->SetTaskFK(task->GetTaskID());
                    if (!category->InsertCategory(m_db, error))
                        return false;
                }
            }
        }
        return true;
    }

    bool StoreExams(SCHEME::CScheme& scheme, CString* error) {
        for (const auto& exam : *scheme.GetExams()) {
            exam->SetExamID(Move(Key::Exam, exam->GetExamID()));
            exam->SetTestTypeFK(Move(Key::TestTypeID, exam->GetTestTypeFK()));
            exam->SetSubjectFK(Move(Key::Subject, exam->GetSubjectFK()));
            if (!exam->InsertExam(m_db, error))
                return false;
            for (const auto& variant : *exam->GetVariants()) {
                variant->SetExamFK(exam->GetExamID());
                if (!variant->InsertExamVariant(m_db, error))
                    return false;
            }
        }
        return true;
    }

    CDatabase& m_db;
    std::map<Key, std::map<long, long>> m_moved;
    std::map<CString, long> m_departments;
    bool m_overflow = false;
};

}  // namespace QorTest
