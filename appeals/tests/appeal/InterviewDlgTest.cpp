// The review of an interview, scripted on an interview result of the test server: sums, the
// "x" of a task not done, the lock of speech literacy, the pass mark, the exclusive marks and
// the list of changed criteria OK leaves.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest/QTest>

#include "CAppealAddInterviewDlg.h"
#include "CScheme.h"
#include "CSubject.h"
#include "CTask.h"
#include "CTaskArray.h"
#include "CTestType.h"
#include "CVariant.h"
#include "CVariantArray.h"
#include "PageFixture.h"

namespace InterviewDlgTest {
namespace {

namespace Scheme = AppealTest::AppealScheme;
using Scaler = SCHEME::CScheme::ScalesMap::mapped_type;

// Fixture on the page test fixture's server. SetUp fixes the interview subject's pass border and
// criterion ranges in the scheme so the tests' sums and thresholds hold.
class InterviewDlg : public PageTest::Fixture {
protected:
    void SetUp() override {
        // The base setup may skip or fail; returning then leaves the scheme untouched.
        Fixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Pass above 9 primary points; reading aloud criteria give up to 2 points each.
        scheme->GetScales()[Scheme::CompositionSubjectCode] =
            Scaler(Scheme::InterviewTestTypeCode, Scheme::CompositionSubjectCode, {9});
        // On the first variant of the interview test type's subject, tasks of type 3 numbered 1 to
        // 3 get number parameter 2. This is why combos 4000 to 4002 can take index 2 in the tests.
        for (const auto& testType : *scheme->GetTestTypes())
            if (testType->GetTestTypeCode() == Scheme::InterviewTestTypeCode)
                for (const auto& task : *testType->GetSubjects()
                                             ->GetByCode(Scheme::CompositionSubjectCode)
                                             ->GetVariants()
                                             ->Get(0ul)
                                             ->GetTasks())
                    if (task->GetTaskTypeCode() == 3 && task->GetTaskNumber() <= 3)
                        task->SetNumberParam(2);
    }

    /// An interview appeal on a new result; the participant's disability text and the sheet's
    /// reserves 5 and 6 when given.
    CAppeal* Interview(const char* disabilities = "", const char* reserve5 = nullptr,
                       const char* reserve6 = nullptr) {
        // Each call makes a fresh result, so every case gets its own participant and appeal.
        const auto result = results->AddResult(Scheme::InterviewExamID, "Фомин");
        // Any failed step returns nullptr, which the tests catch with ASSERT_TRUE. The sheet row
        // is written only when reserve5 is given, so reserve6 alone is ignored.
        if (result.humanTestId.IsEmpty() ||
            !AppealTest::Exec(
                Db(),
                "UPDATE dbo.rbd_Participants SET HasDisabilities = ? WHERE "
                "ParticipantID = CAST(? AS uuid)",
                {CDatabaseParam(disabilities), CDatabaseParam(result.participantId)}) ||
            (reserve5 && !AddSheetR(result.humanTestId, reserve5, reserve6)) ||
            results->AddAppeal(result, AppealUtils::Composition, 11).IsEmpty())
            return nullptr;
        // The appeal is looked up by the result's id and the appeal type, not by the returned
        // appeal id.
        return Load(result.humanTestId, AppealUtils::Composition);
    }

    // The dialog is never shown: the tests drive its controls directly after InitDialog has filled
    // them from the appeal.
    std::unique_ptr<CAppealAddInterviewDlg> Dialog(const CAppeal* appeal) {
        auto dialog = std::make_unique<CAppealAddInterviewDlg>();
        dialog->SetScheme(scheme.get());
        dialog->SetRegionArray(&results->Register());
        dialog->SetConnectionDB(connection.get());
        // `appeal` must be set before InitDialog, which reads it to build the criteria.
        dialog->appeal = appeal;
        dialog->InitDialog();
        return dialog;
    }

    /// The reviewer chooses `value` in criterion combo `id`.
    static void Choose(CAppealAddInterviewDlg& dialog, UINT id, int value) {
        auto* combo = static_cast<QComboBox*>(dialog.GetDlgItem(id));
        // A fatal assertion inside this void helper only returns from the helper, so the calling
        // test goes on and reports its own mismatches.
        ASSERT_LT(value, combo->count()) << id;
        combo->setCurrentIndex(value);
        // setCurrentIndex does not emit activated, which Qt sends only for user choices, so it is
        // emitted by hand to run the dialog's handler as a reviewer's pick would.
        emit combo->activated(value);
    }
    static void Type(CAppealAddInterviewDlg& dialog, UINT id, const char* text) {
        auto* edit = static_cast<QLineEdit*>(dialog.GetDlgItem(id));
        // The edit gets focus and its text is selected first, so the key clicks replace the
        // current content instead of appending to it.
        edit->setFocus();
        // One character at most: what is there is typed over.
        edit->selectAll();
        // The texts typed here are plain ASCII digits, so Latin-1 conversion is enough.
        QTest::keyClicks(edit, QString::fromLatin1(text));
    }
    static CString Text(const CAppealAddInterviewDlg& dialog, UINT id) {
        return QorControl::GetWindowText(dialog.GetDlgItem(id));
    }
    static int Selected(const CAppealAddInterviewDlg& dialog, UINT id) {
        // The selected index equals the points chosen for that criterion.
        return static_cast<QComboBox*>(dialog.GetDlgItem(id))->currentIndex();
    }
    static bool Enabled(const CAppealAddInterviewDlg& dialog, UINT id) {
        return dialog.GetDlgItem(id)->isEnabled();
    }
    static bool Checked(const CAppealAddInterviewDlg& dialog, UINT id) {
        return static_cast<QCheckBox*>(dialog.GetDlgItem(id))->isChecked();
    }
    static void Click(CAppealAddInterviewDlg& dialog, UINT id) {
        // click() toggles the box and emits its signals the way a mouse click would.
        static_cast<QCheckBox*>(dialog.GetDlgItem(id))->click();
    }
};

TEST_F(InterviewDlg, CriteriaSumUpAndTypingMarksTheTaskNotDone) {
    CAppeal* appeal = Interview();
    ASSERT_TRUE(appeal);
    auto dialog = Dialog(appeal);
    // Criteria 4000 to 4002 feed sum field 5000: 2 + 1 + 0 = 3. The total 5085 is also 3, since
    // nothing else has been chosen.
    Choose(*dialog, 4000, 2);
    Choose(*dialog, 4001, 1);
    Choose(*dialog, 4002, 0);
    EXPECT_EQ(Text(*dialog, 5000), "3");
    EXPECT_EQ(Text(*dialog, 5085), "3");

    // Typed: "x", the task's criteria back to 0, the total without it.
    Choose(*dialog, 4003, 1);
    EXPECT_EQ(Text(*dialog, 5085), "4");
    // Typing 5 into sum field 5001 marks the task not done: it shows x, its criterion 4003 drops
    // from 1 to 0, and the total falls from 4 back to 3.
    Type(*dialog, 5001, "5");
    EXPECT_EQ(Text(*dialog, 5001), "x");
    EXPECT_EQ(Selected(*dialog, 4003), 0);
    EXPECT_EQ(Text(*dialog, 5085), "3");
    // A criterion chosen brings the sum back.
    Choose(*dialog, 4004, 1);
    // Choosing 4004 = 1 replaces the x with the sum 1, brings the total to 3 + 1 = 4, and clears
    // the not-done flag kept for 5001.
    EXPECT_EQ(Text(*dialog, 5001), "1");
    EXPECT_EQ(Text(*dialog, 5085), "4");
    EXPECT_EQ(dialog->notDoneMarks[5001], 0);
}

TEST_F(InterviewDlg, TwoTasksNotDoneLockSpeechLiteracy) {
    CAppeal* appeal = Interview();
    ASSERT_TRUE(appeal);
    auto dialog = Dialog(appeal);
    // Speech literacy criterion 4009 is given 1 point first, so the later reset to 0 is
    // observable.
    Choose(*dialog, 4009, 1);
    Type(*dialog, 5000, "1");
    // One task marked not done through sum 5000 leaves speech literacy editable.
    EXPECT_TRUE(Enabled(*dialog, 4009));
    // A second not-done task, through 5002, disables criteria 4009 to 4012 and their sum 5004, and
    // resets them to 0.
    Type(*dialog, 5002, "1");
    for (UINT id : {4009u, 4010u, 4011u, 4012u, 5004u})
        EXPECT_FALSE(Enabled(*dialog, id)) << id;
    EXPECT_EQ(Selected(*dialog, 4009), 0);
    EXPECT_EQ(Text(*dialog, 5004), "0");
    // One fewer: editable again.
    Choose(*dialog, 4006, 1);
    for (UINT id : {4009u, 4010u, 4011u, 4012u, 5004u})
        EXPECT_TRUE(Enabled(*dialog, id)) << id;
}

TEST_F(InterviewDlg, PassMarkAboveTheThreshold) {
    struct Case {
        const char* disabilities;
        int extra;  // monologue points on top of 9
        bool passed, editable;
    };
    // clang-format off
    const Case cases[] = {
        {"",  0, false, false},
        {"",  1, true,  false},
        {"1", 1, false, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        CAppeal* appeal = Interview(c.disabilities);
        ASSERT_TRUE(appeal);
        auto dialog = Dialog(appeal);
        // The threshold 9 is the border SetUp puts on the subject's scale.
        EXPECT_EQ(dialog->passThreshold, 9);
        // Three criteria at 2 and three at 1 give 6 + 3 = 9 points; criterion 4006 then adds 0 or
        // 1.
        for (UINT id : {4000u, 4001u, 4002u})
            Choose(*dialog, id, 2);
        for (UINT id : {4003u, 4004u, 4005u})
            Choose(*dialog, id, 1);
        Choose(*dialog, 4006, c.extra);
        EXPECT_EQ(Text(*dialog, 5085), FormatWithInt("%d", 9 + c.extra));
        // With no disability text the pass box follows the total strictly above 9, so 9 fails and
        // 10 passes, and the box stays locked. With disability text "1" it stays unchecked at 10
        // and is left editable.
        EXPECT_EQ(Checked(*dialog, 1076), c.passed) << c.disabilities << c.extra;
        EXPECT_EQ(Enabled(*dialog, 1076), c.editable) << c.disabilities << c.extra;
        // isHidden is used rather than isVisible because the dialog is never shown; control 1040
        // is present exactly when the pass box is editable.
        EXPECT_EQ(!dialog->GetDlgItem(1040)->isHidden(), c.editable);
    }
}

TEST_F(InterviewDlg, RemovedAndNotCompletedAreExclusiveAndZeroEverything) {
    CAppeal* appeal = Interview();
    ASSERT_TRUE(appeal);
    auto dialog = Dialog(appeal);
    // A criterion is set to 2 first, so the zeroing that follows is observable.
    Choose(*dialog, 4000, 2);
    Click(*dialog, 1160);
    // 1160 is checked, then 1159: the second check clears the first, since the two marks exclude
    // each other.
    Click(*dialog, 1159);
    EXPECT_TRUE(Checked(*dialog, 1159));
    EXPECT_FALSE(Checked(*dialog, 1160));
    // Every criteria record is disabled. Kind 1 records are edit fields that must read "0"; the
    // others are combos that must be at index 0.
    for (const auto& record : dialog->criteriaTable) {
        EXPECT_FALSE(Enabled(*dialog, record.control)) << record.control;
        if (record.kind == 1)
            EXPECT_EQ(Text(*dialog, record.control), "0") << record.control;
        else
            EXPECT_EQ(Selected(*dialog, record.control), 0) << record.control;
    }
    EXPECT_EQ(Text(*dialog, 5085), "0");
    EXPECT_FALSE(Checked(*dialog, 1076));
    // Unchecked again: editing comes back.
    Click(*dialog, 1159);
    for (const auto& record : dialog->criteriaTable)
        EXPECT_TRUE(Enabled(*dialog, record.control)) << record.control;
}

// Reserve 5 = "1" marks the result removed (1159) and reserve 6 = "2" marks it not completed
// (1160). With both "0" neither is set, and criterion 4000 is editable only in that case.
TEST_F(InterviewDlg, SheetReservesMarkRemovedOrNotCompleted) {
    struct Case {
        const char* reserve5;
        const char* reserve6;
        bool removed, notCompleted;
    };
    // clang-format off
    const Case cases[] = {
        {"1", "1", true,  false},
        {"0", "2", false, true},
        {"0", "0", false, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        CAppeal* appeal = Interview("", c.reserve5, c.reserve6);
        ASSERT_TRUE(appeal);
        auto dialog = Dialog(appeal);
        EXPECT_EQ(Checked(*dialog, 1159), c.removed);
        EXPECT_EQ(Checked(*dialog, 1160), c.notCompleted);
        EXPECT_EQ(Enabled(*dialog, 4000), !c.removed && !c.notCompleted);
    }
}

TEST_F(InterviewDlg, ResultListUpdatesChangedAndAddsNew) {
    CAppeal* appeal = Interview();
    ASSERT_TRUE(appeal);
    // Adds a criterion change to the appeal before the dialog opens, as if stored earlier: a fresh
    // id, type, number and both values, copied into a CAppealTask.
    auto changed = [&](long type, long number, const char* oldValue, const char* newValue) {
        APPEALTASK plain;
        plain.AppealTaskID = CGuid::New();
        plain.TaskTypeCode = type;
        plain.TaskNumber = number;
        plain.OldValue = oldValue;
        plain.NewValue = newValue;
        _smart_ptr_t<CAppealTask> task(new CAppealTask());
        *task = plain;
        appeal->GetTasks()->Add(task);
    };
    // Task 3/1 was changed from 1 to 2, and task 3/2 from 7 to 1.
    changed(3, 1, "1", "2");
    changed(3, 2, "7", "1");
    auto dialog = Dialog(appeal);
    // The combos open on the stored new values: 4000 at 2 and 4001 at 1.
    EXPECT_EQ(Selected(*dialog, 4000), 2);
    EXPECT_EQ(Selected(*dialog, 4001), 1);
    // 4001 goes to 0 and 4002 to 2, so the first sum becomes 2 + 0 + 2 = 4, the value the cases
    // expect for type 2/1 and for the total 1/1.
    Choose(*dialog, 4001, 0);
    Choose(*dialog, 4002, 2);
    // OnOK builds changedTasks; each record must carry the appeal's id and region.
    dialog->OnOK();
    std::map<std::pair<long, long>, APPEALTASK> listed;
    for (const APPEALTASK& task : dialog->changedTasks) {
        EXPECT_EQ(task.AppealFK, appeal->GetAppealID());
        EXPECT_EQ(task.REGIONCODE, appeal->GetREGIONCODE());
        // Records are keyed by type and number, so each case can find its record regardless of
        // list order.
        listed[{task.TaskTypeCode, task.TaskNumber}] = task;
    }
    // Thirteen criteria, five sums, the total and the pass mark, less the unchanged one.
    EXPECT_EQ(dialog->changedTasks.size(), 13u + 5u + 2u - 1u);
    // Task 3/1 is still at its stored value 2, so it gets no record.
    EXPECT_EQ(listed.count({3, 1}), 0u);
    struct Case {
        long type, number;
        const char* oldValue;
        const char* newValue;
        long action;
    };
    // clang-format off
    const Case cases[] = {
        {3, 2, "7", "0", 1},
        {3, 3, "0", "2", 3},
        {2, 1, "0", "4", 3},
        {1, 1, "0", "4", 3},
        {0, 1, "0", "0", 3},
    };
    // clang-format on
    for (const Case& c : cases) {
        ASSERT_EQ(listed.count({c.type, c.number}), 1u) << c.type << "/" << c.number;
        const APPEALTASK& task = listed[{c.type, c.number}];
        EXPECT_EQ(task.OldValue, c.oldValue) << c.type << "/" << c.number;
        EXPECT_EQ(task.NewValue, c.newValue) << c.type << "/" << c.number;
        EXPECT_EQ(task.Code, c.action) << c.type << "/" << c.number;
    }
}

// The appeal is made before the scale changes. Each pass erases the subject's scale; the second
// puts back a scale whose only border, index 4, is 3.
TEST_F(InterviewDlg, ASubjectWithoutPassBorderIsNotReviewed) {
    CAppeal* appeal = Interview();
    ASSERT_TRUE(appeal);
    // No scale, and a scale whose borders never reach the scale mark 2.
    for (bool scaled : {false, true}) {
        scheme->GetScales().erase(Scheme::CompositionSubjectCode);
        if (scaled) {
            Scaler scaler(Scheme::InterviewTestTypeCode, Scheme::CompositionSubjectCode);
            scaler.Borders[4] = 3;
            scheme->GetScales()[Scheme::CompositionSubjectCode] = scaler;
        }
        CAppealAddInterviewDlg dialog;
        dialog.SetScheme(scheme.get());
        dialog.SetRegionArray(&results->Register());
        dialog.SetConnectionDB(connection.get());
        dialog.appeal = appeal;
        // Boxes are counted from before DoModal, so the first pass's box is not counted again in
        // the second.
        const size_t boxes = notifier.Boxes().size();
        // DoModal returns IDCANCEL and raises exactly one box saying no subject was found for the
        // review.
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        ASSERT_EQ(notifier.Boxes().size(), boxes + 1);
        EXPECT_EQ(notifier.Boxes().back().text, "Предмет не найден для проверки!");
    }
}

}  // namespace
}  // namespace InterviewDlgTest
