// The appeal records in memory: conditions, comment checks, text tables, type masks, copies that
// share their parts, the plain records and the appendix tables.
#include <gtest/gtest.h>

#include <stdexcept>

#include "AppealUtils.h"
#include "CAppeal.h"
#include "CAppealRestriction.h"
#include "CAppealSelector.h"
#include "CAttachments.h"
#include "CException.h"
#include "TempDir.h"

namespace {

// Each row gives a condition code and the expected results of CanInput, CanCompleteInput,
// CanDelete and CanProcess. For example, 12 allows deletion and processing but no input. Codes
// 100, 101 and 103 allow none of the four.
TEST(AppealConditions, EachCanFollowsItsConditions) {
    struct Row {
        long condition;
        int input, completeInput, remove, process;
    };
    // clang-format off
    const Row rows[] = {
        {0,   1, 0, 1, 0},
        {10,  1, 0, 1, 0},
        {11,  1, 1, 1, 0},
        {12,  0, 0, 1, 1},
        {20,  0, 0, 0, 1},
        {100, 0, 0, 0, 0},
        {101, 0, 0, 0, 0},
        {103, 0, 0, 0, 0},
    };
    // clang-format on
    for (const Row& row : rows) {
        // A fresh appeal per row, so only the condition code differs between the checks.
        CAppeal appeal;
        appeal.SetConditionCode(row.condition);
        EXPECT_EQ(appeal.CanInput(), row.input) << row.condition;
        EXPECT_EQ(appeal.CanCompleteInput(), row.completeInput) << row.condition;
        EXPECT_EQ(appeal.CanDelete(), row.remove) << row.condition;
        EXPECT_EQ(appeal.CanProcess(), row.process) << row.condition;
    }
}

// Only a "<chat>" opening with no closing counts as damaged here. A "</chat>" before a "<chat>",
// empty text and plain text are all accepted unchanged.
TEST(AppealComment, ABrokenChatTextIsRefusedByEverySetterAndTheGetter) {
    struct Row {
        const char* text;
        bool damaged;
    };
    // clang-format off
    const Row rows[] = {
        {"", false},
        {"просто текст", false},
        {"<chat><m>да</m></chat>", false},
        {"<chat><m>оборвано", true},
        {"</chat> раньше <chat>", false},
    };
    // clang-format on
    for (const Row& row : rows) {
        CAppeal appeal;
        // A prior comment is set so the test can see that a refused setter leaves the old value in
        // place.
        appeal.SetAppealComment("было");
        APPEALRESULT result;
        if (row.damaged) {
            // CAppeal reports the damage with a std::runtime_error carrying a fixed message.
            // APPEALRESULT throws a CNotSupportedException pointer instead, which must be released
            // with Delete.
            try {
                appeal.SetAppealComment(row.text);
                ADD_FAILURE() << row.text;
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Формат комментария был испорчен! (Set)");
            }
            EXPECT_EQ(appeal.GetAppealComment(), "было");
            try {
                result.SetAppealCommentStruct(row.text);
                ADD_FAILURE() << row.text;
            } catch (CNotSupportedException* e) {
                e->Delete();
            }
            // The refused text never reaches the result's Comment, which stays at its default
            // empty value.
            EXPECT_TRUE(result.Comment.IsEmpty());
        } else {
            EXPECT_NO_THROW(appeal.SetAppealComment(row.text));
            EXPECT_EQ(appeal.GetAppealComment(), row.text);
            EXPECT_NO_THROW(result.SetAppealCommentStruct(row.text));
            EXPECT_EQ(result.Comment, row.text);
        }
    }
}

TEST(AppealTexts, TablesConditionsAndReviewWording) {
    // ByCode returns a pointer to the matching entry, which is dereferenced straight away, so
    // these codes must exist in their tables.
    EXPECT_EQ(ObjectTypeTexts().ByCode(5)->name, "Коррекция персональных данных");
    EXPECT_EQ(AppealConditionTexts().ByCode(103)->name, "Апелляция заблокирована");
    EXPECT_EQ(AppealConditionTexts().Size(), 8u);
    EXPECT_EQ(RecheckingConditionTexts().Size(), 12u);
    // Both calls return the same object, so each text table is one shared instance rather than a
    // copy per call.
    EXPECT_EQ(&AppealConditionTexts(), &AppealConditionTexts());
    EXPECT_EQ(AppealTypeTexts().ByCode(3)->name, "Перепроверка");

    // Condition text depends on both type and condition, so condition 100 reads differently for
    // type 1 and type 3. A pair with no wording comes back as the condition number in text, for
    // example type 1 with 30 gives "30".
    struct Row {
        long type, condition;
        const char* text;
    };
    // clang-format off
    const Row rows[] = {
        {1, 100, "Апелляция удовлетворена"},
        {2, 0,   "Предварительная"},
        {3, 100, "Перепроверка учтена"},
        {4, 30,  "Ожидание подтверждения перепроверки"},
        {5, 101, "Апелляция отклонена"},
        {1, 30,  "30"},
        {4, 0,   "0"},
    };
    // clang-format on
    for (const Row& row : rows)
        EXPECT_EQ(AppealUtils::GetConditionString(row.type, row.condition), row.text)
            << row.type << " " << row.condition;

    // clang-format off
    const char* const review[][2] = {
        {"Апелляция удовлетворена", "Пересмотр удовлетворен"},
        {"Апелляция отклонена", "Пересмотр отклонен"},
        {"Апелляция создана", "Пересмотр создан"},
        {"Распечатаны бланки", "Распечатаны бланки"},
    };
    // clang-format on
    for (const auto& row : review) {
        // AppealToComposition rewrites appeal wording into review wording in place. Text with no
        // appeal wording, such as the printed-sheets message, comes back unchanged.
        CString text = row[0];
        AppealUtils::AppealToComposition(&text);
        EXPECT_EQ(text, row[1]);
    }
    // A null pointer is accepted and does nothing.
    AppealUtils::AppealToComposition(nullptr);
}

TEST(AppealTypes, MasksOfTheListsSelectTheirKinds) {
    // The masks of types 3 and 4 combine to 24, and type 5 alone gives 32, the masks used in the
    // rows below.
    EXPECT_EQ(AppealUtils::ConvertToMask(4) | AppealUtils::ConvertToMask(3), 24);
    EXPECT_EQ(AppealUtils::ConvertToMask(5), 32);
    struct Row {
        long mask;
        bool appeal, recheck, composition;
    };
    // clang-format off
    const Row rows[] = {
        {3,  true,  false, false},
        {6,  true,  false, false},
        {4,  true,  false, false},
        {24, false, true,  false},
        {32, false, false, true},
        {0,  false, false, false},
    };
    // clang-format on
    for (const Row& row : rows) {
        // The second argument changes how a mask is read. With 1, mask 3 is an appeal; with 0, it
        // is a recheck and not an appeal, as the checks after the loop show.
        EXPECT_EQ(AppealUtils::IsAppeal(row.mask, 1), row.appeal) << row.mask;
        EXPECT_EQ(AppealUtils::IsRecheck(row.mask, 1), row.recheck) << row.mask;
        EXPECT_EQ(AppealUtils::IsComposition(row.mask, 1), row.composition) << row.mask;
    }
    EXPECT_TRUE(AppealUtils::IsRecheck(3, 0));
    EXPECT_FALSE(AppealUtils::IsAppeal(3, 0));
}

TEST(ObjectIdentity, TextOfEachCodeAndNoneForMinusOne) {
    // The default identity has code -1 and no text. An unknown code such as 7 also has no text,
    // while 6 has its own wording.
    EXPECT_EQ(CObjectIdentity().GetCode(), -1);
    EXPECT_TRUE(CObjectIdentity().AsText().IsEmpty());
    EXPECT_TRUE(CObjectIdentity(7).AsText().IsEmpty());
    EXPECT_EQ(CObjectIdentity(6).AsText(), "Несклейка");
    CObjectIdentity identity;
    // An int assigns a code directly, and the copy constructor keeps it, so code 2 reads as its
    // text.
    identity = 2;
    EXPECT_EQ(CObjectIdentity(identity).AsText(), "Перепроверка");
}

// Copying an appeal copies pointers to its participant and sub-records, not the objects. A change
// through the copy, such as setting the responsible person or the surname, is seen through the
// source.
TEST(AppealCopies, ShareTheParticipantAndSubRecords) {
    CAppeal source;
    source.SetParticipant(_smart_ptr_t<CParticipant>(new CParticipant()));
    CAppeal copy(source);
    EXPECT_EQ(copy.GetParticipant().get(), source.GetParticipant().get());
    EXPECT_EQ(copy.GetTasks().get(), source.GetTasks().get());
    EXPECT_EQ(copy.GetDecision().get(), source.GetDecision().get());
    EXPECT_EQ(copy.GetBarcodes().get(), source.GetBarcodes().get());
    EXPECT_EQ(copy.GetChanges().get(), source.GetChanges().get());
    copy.GetDecision()->SetResponsible("Сидоров");
    EXPECT_EQ(source.GetDecision()->GetResponsible(), "Сидоров");
    copy.GetParticipant()->SetSurname("Иванов");
    EXPECT_EQ(source.GetParticipant()->GetSurname(), "Иванов");

    // Tasks are shared between copies of a task list.
    source.GetTasks()->Add(_smart_ptr_t<CAppealTask>(new CAppealTask()));
    // A copied task list shares its task objects and still refers to the same owning appeal.
    CAppealTaskData tasks(*source.GetTasks());
    tasks.Get(0ul)->SetNewValue("2");
    EXPECT_EQ(source.GetTasks()->Get(0ul)->GetNewValue(), "2");
    EXPECT_EQ(&tasks.GetAppeal(), &source);

    // The per-task entries of a mark change are handed out as a copy.
    source.GetChanges()->SetTasksInfo({1, 2});
    // GetTasksInfo returns a separate vector, so growing it to three entries leaves the stored two
    // untouched.
    std::vector<CAppealChanges::task_data_t> info = source.GetChanges()->GetTasksInfo();
    info.push_back(3);
    EXPECT_EQ(source.GetChanges()->GetTasksInfo().size(), 2u);
}

TEST(AppealPlainRecords, StartEmpty) {
    const APPEALRESULT result;
    // A fresh result has code 0, an empty comment and window type 1.
    EXPECT_EQ(result.ResultCode, 0);
    EXPECT_TRUE(result.Comment.IsEmpty());
    EXPECT_EQ(result.WindowType, 1);

    const APPEALTASK task;
    // The integer fields are summed and checked against 0, and the empty identifiers must read the
    // same as a CGuid built from an empty string.
    EXPECT_EQ(task.REGIONCODE + task.TaskTypeCode + task.TaskNumber + task.Code, 0);
    EXPECT_EQ(task.AppealTaskID.AsText(), CGuid(CString()).AsText());
    EXPECT_TRUE(task.OldValue.IsEmpty() && task.NewValue.IsEmpty());

    const CAppealTask record;
    EXPECT_EQ(record.GetAppealFK().AsText(), CGuid(CString()).AsText());
    EXPECT_TRUE(record.GetOldValue().IsEmpty() && record.GetNewValue().IsEmpty());

    const APPEALDECISION decision;
    // The default decision date is a valid date with value 0.0, not a null or invalid one.
    EXPECT_EQ(decision.DecisionDate.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(static_cast<double>(decision.DecisionDate), 0.0);
    EXPECT_EQ(decision.REGIONCODE + decision.ExamID + decision.IsDeleted, 0);
    for (const CGuid* id : {&decision.DecisionID, &decision.AppealDecisionID, &decision.SheetFK_R,
                            &decision.ParticipantFK})
        EXPECT_EQ(id->AsText(), CGuid(CString()).AsText());

    const APPEALVARIANT variant;
    EXPECT_EQ(variant.OldVariantCode + variant.NewVariantCode + variant.REGIONCODE, 0);

    CAppeal appeal;
    EXPECT_EQ(appeal.GetIdentity().GetCode(), -1);
    // A new appeal has no participant or human test, but its barcodes object already exists and
    // its AB barcode reports empty.
    EXPECT_FALSE(appeal.GetParticipant());
    EXPECT_FALSE(appeal.GetHumanTest());
    EXPECT_EQ(appeal.GetBarcodes()->GetBarcode_AB()->GetIsEmpty(), 1);
}

TEST(AppealPlainRecords, AssignedToTheirRecords) {
    CAppeal appeal;
    APPEALTASK task;
    task.TaskTypeCode = 2;
    task.TaskNumber = 5;
    task.NewValue = "3";
    CAppealTask record;
    // Assigning a plain APPEALTASK fills the record's fields, here type 2 and new value "3".
    record = task;
    EXPECT_EQ(record.GetTaskTypeCode(), 2);
    EXPECT_EQ(record.GetNewValue(), "3");

    APPEALDECISION decision;
    decision.DecisionNumber = "17";
    decision.IsDeleted = 1;
    *appeal.GetDecision() = decision;
    EXPECT_EQ(appeal.GetDecision()->GetDecisionNumber(), "17");
    EXPECT_EQ(appeal.GetDecision()->GetIsDeleted(), 1);

    // SetDecision sets the number, date, responsible person and deleted flag in one call. The 0
    // clears the IsDeleted of 1 set just before.
    appeal.GetDecision()->SetDecision("18", COleDateTime(46000.0), "Петров", 0);
    EXPECT_EQ(appeal.GetDecision()->GetDecisionNumber(), "18");
    EXPECT_EQ(static_cast<double>(appeal.GetDecision()->GetDecisionDate()), 46000.0);
    EXPECT_EQ(appeal.GetDecision()->GetResponsible(), "Петров");
    EXPECT_EQ(appeal.GetDecision()->GetIsDeleted(), 0);

    APPEALVARIANT variant;
    variant.NewVariantCode = 301;
    *appeal.GetVariant() = variant;
    EXPECT_EQ(appeal.GetVariant()->GetNewVariantCode(), 301);
}

TEST(AppealRestriction, AssignedToItselfKeepsItsMap) {
    CAppealRestriction restriction;
    // Restrictions() returns the map itself for writing, keyed by an integer code, with two-value
    // entries whose second value is read back as high.
    restriction.Restrictions()[3] = {0, 2};
    restriction.Restrictions()[7] = {1, 4};
    const CAppealRestriction& same = restriction;
    // Assigning the restriction to itself through a reference must keep both entries, which a
    // clear-then-copy order would lose.
    restriction = same;
    ASSERT_EQ(restriction.GetRestrictions().size(), 2u);
    EXPECT_EQ(restriction.GetRestrictions().at(7).high, 4);
    CAppealRestriction copy(restriction);
    EXPECT_EQ(copy.GetRestrictions().size(), 2u);
}

TEST(AppealSelector, CopiesEveryFieldAndClears) {
    CAppealSelector selector;
    // A new selector starts with a row limit of 50.
    EXPECT_EQ(selector.GetRowLimit(), 50);
    selector.SetRowLimit(7);
    selector.SetSurname("О'Нил");
    selector.SetAppealTypeMask(24);
    // GetRefAppealIDList returns a reference, so this writes the selector's own list.
    selector.GetRefAppealIDList() = "a,b";
    CAppealSelector copy(selector);
    EXPECT_EQ(copy.GetRowLimit(), 7);
    EXPECT_EQ(copy.GetSurname(), "О'Нил");
    CAppealSelector assigned;
    assigned = selector;
    EXPECT_EQ(assigned.GetAppealIDList(), "a,b");
    EXPECT_EQ(assigned.GetAppealTypeMask(), 24);
    // ClearData resets the surname to empty and the type mask to 0.
    assigned.ClearData();
    EXPECT_TRUE(assigned.GetSurname().IsEmpty());
    EXPECT_EQ(assigned.GetAppealTypeMask(), 0);
}

TEST(AppealAppendix, LoadedOnlyWithContentAndCopiesShareIt) {
    CAppealAppendix appendix;
    EXPECT_EQ(appendix.IsLoaded(), 0);
    EXPECT_FALSE(appendix.GetAppendixData());
    QorTest::TempDir temp{"qor-appendix"};
    temp.Write("empty.txt", "");
    temp.Write("scan.txt", "скан");
    // LoadFile returns 1 for an existing but empty file, yet IsLoaded stays 0, because being
    // loaded depends on having content.
    ASSERT_EQ(appendix.LoadFile(temp.Text("empty.txt"), nullptr), 1);
    EXPECT_EQ(appendix.IsLoaded(), 0);
    ASSERT_EQ(appendix.LoadFile(temp.Text("scan.txt"), nullptr), 1);
    EXPECT_EQ(appendix.IsLoaded(), 1);
    appendix.SetFileName("scan.txt");
    const CAppealAppendix copy(appendix);
    // Copying and assigning an appendix share one data buffer rather than duplicating the file
    // content.
    EXPECT_EQ(copy.GetAppendixData().get(), appendix.GetAppendixData().get());
    CAppealAppendix assigned;
    assigned = appendix;
    EXPECT_EQ(assigned.GetAppendixData().get(), appendix.GetAppendixData().get());
    EXPECT_EQ(assigned.GetFileName(), "scan.txt");
    CAttachments none;
    // A default attachment list is empty and reports itself as not initiated.
    EXPECT_EQ(none.Size(), 0u);
    EXPECT_EQ(none.IsInitiated(), 0);
}

TEST(AppendixTables, EachObjectTypeAndTheEmptyEnd) {
    struct Row {
        const char* table;
        const char* key;
        const char* owner;
    };
    // clang-format off
    const Row rows[7] = {
        {"ac_AppealAppendixes", "AppealAppendixID", "AppealFK"},
        {"ac_AppealAppendixes", "AppealAppendixID", "AppealFK"},
        {"ac_CancellationAppendixes", "AppendixID", "CancellationFK"},
        {"ac_CorrectionAppendixes", "CorrectionAppendixID", "CorrectionFK"},
        {"ac_PersonCorrectionAppendixes", "CorrectionAppendixID", "CorrectionFK"},
        {"ac_UnstickAppendixes", "UnstickAppendixID", "UnstickFK"},
        {"", "", ""},
    };
    // clang-format on
    for (int i = 0; i < 7; ++i) {
        // All three arrays are read at seven positions, 0 to 6. Positions 0 and 1 both name the
        // appeal appendix table, and position 6 holds empty strings that end the list.
        EXPECT_STREQ(AppendixTables::Tables[i], rows[i].table) << i;
        EXPECT_STREQ(AppendixTables::AppendixKeys[i], rows[i].key) << i;
        EXPECT_STREQ(AppendixTables::OwnerKeys[i], rows[i].owner) << i;
    }
}

}  // namespace

namespace {

TEST(AppealCriteria, BothSetsWithTheirCodesAndNames) {
    struct Row {
        const char* set;
        long code;
        const char* name;
    };
    // clang-format off
    const Row rows[] = {
        {"Selector.apd", 1, "Отклонена по решению комиссии"},
        {"Selector.apd", 2, "С приложениями"},
        {"Selector.apd", 3, "С изменёнными заданиями"},
        {"Selector.cmp", 2, "С приложениями"},
        {"Selector.cmp", 3, "С изменёнными критериями"},
    };
    // clang-format on
    for (const Row& row : rows) {
        // Criterions selects a set by name. ByCode returns a null pointer for an absent code,
        // which the assertion turns into a stop for that row.
        _smart_ptr_t<CCriterion> criterion = AppealSelectorNS::Criterions(row.set).ByCode(row.code);
        ASSERT_TRUE(criterion) << row.set << " " << row.code;
        EXPECT_EQ(criterion->GetName(), row.name);
    }
    EXPECT_EQ(AppealSelectorNS::Criterions("Selector.apd").Size(), 3u);
    EXPECT_EQ(AppealSelectorNS::Criterions("Selector.cmp").Size(), 2u);
    // An unknown set name yields an empty set rather than an error.
    EXPECT_EQ(AppealSelectorNS::Criterions("Participant.cmp").Size(), 0u);
}

TEST(AppealImagesPath, OneCheckedComponentPerName) {
    struct Row {
        const char* surname;
        int freeFolder;
        const char* path;
    };
    // clang-format off
    const Row rows[] = {
        {"Иванов", 0, "/img/01/Иванов Иван/ID/"},
        {"Иванов", 1, "/img/ID/"},
        {"../..",  0, ""},
        {"a/b",    0, ""},
        {"/etc",   0, ""},
        {"../..",  1, "/img/ID/"},
    };
    // clang-format on
    for (const Row& row : rows) {
        CString error;
        // With folder flag 0 the path becomes base, region as "01", "surname name" and the ID. The
        // base's backslash comes back as a forward slash. With flag 1 the names are not used, so a
        // surname such as "../.." is never checked.
        const CString path = AppealUtils::GetImagesPath("\\img", "ID", 1, row.surname, "Иван",
                                                        row.freeFolder, &error);
        EXPECT_EQ(path, row.path) << row.surname;
        // The error is set exactly when the path is empty. A surname holding "..", a slash or a
        // leading slash makes the path empty.
        EXPECT_EQ(error.IsEmpty(), *row.path != 0) << row.surname;
    }
}

}  // namespace
