// The view dialog paging through the fixture appeals of every type in every condition, offscreen:
// which show the mark change and what it says, and for a review the pass marks from the change
// record or from the participant's results of the subject.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "AppealDialogFixture.h"
#include "CAppealViewDlg.h"

namespace AppealViewDlgTest {
namespace {

using AppealTest::AppealResults;
using AppealTest::AppealScheme::InterviewExamID;
using QorControl::GetWindowText;

// Fixture on the appeals database fixture. Its helpers host a view dialog on a list of loaded
// appeals, then read, test and click the dialog's controls by id without ever showing it.
class AppealViewDlg : public AppealDialogTest::AppealDb {
protected:
    // Both tests call this before InitDialog, so the dialog already has its appeal list, scheme,
    // region register and connection when it fills its controls.
    void Host(CAppealViewDlg& dialog, CAppealArray& appeals) {
        dialog.SetAppealArray(&appeals);
        dialog.SetScheme(&Scheme());
        dialog.SetRegionArray(&Register());
        dialog.SetConnectionDB(connection.get());
    }
    static CString Text(CAppealViewDlg& dialog, UINT id) {
        return GetWindowText(dialog.GetDlgItem(id));
    }
    static bool Shown(CAppealViewDlg& dialog, UINT id) {
        // isVisibleTo(&dialog) asks whether the control would show if the dialog did, so the
        // answer is meaningful even though the dialog itself is never shown offscreen.
        return dialog.GetDlgItem(id)->isVisibleTo(&dialog);
    }
    static void Click(CAppealViewDlg& dialog, UINT id) {
        QTest::mouseClick(dialog.GetDlgItem(id), Qt::LeftButton);
    }
};

TEST_F(AppealViewDlg, PagingShowsEachAppealsOwnIdentifierAndMarkChange) {
    std::vector<AppealResults::FixtureAppeal> all;
    CAppealArray appeals;
    // Types 1 to 5 add their fixture appeals in turn. `all` and `appeals` receive them in the same
    // order, so index i is the appeal the dialog shows after i clicks of Next.
    for (long type = 1; type <= 5; ++type)
        for (const AppealResults::FixtureAppeal& appeal : results->AddAppeals(type)) {
            all.push_back(appeal);
            appeals.Add(Load(appeal.result.humanTestId, appeal.id));
        }
    // Worked count: three times the appeal condition texts plus twice the rechecking condition
    // texts. With, say, 4 and 3 texts that is 3*4 + 2*3 = 18 appeals to page through.
    ASSERT_EQ(all.size(),
              3 * AppealConditionTexts().Size() + 2 * RecheckingConditionTexts().Size());
    CAppealViewDlg dialog;
    Host(dialog, appeals);
    // The first appeal is set before InitDialog, so the dialog opens on index 0 and the loop's
    // first expectations apply to it.
    dialog.SetAppeal(appeals.Get(0ul).get());
    dialog.InitDialog();
    for (size_t i = 0; i < all.size(); ++i) {
        const AppealResults::FixtureAppeal& appeal = all[i];
        SCOPED_TRACE(testing::Message()
                     << "type " << appeal.type << ", condition " << appeal.condition);
        const bool satisfied = appeal.condition == 100;
        // Only a satisfied appeal (condition 100) that is not an appeal on procedure shows the
        // four mark fields; every other combination hides them and leaves the mark texts empty.
        const bool marks = satisfied && appeal.type != AppealUtils::AppealOnProcedure;
        // The identifier field shows the appeal id upper-cased, so the fixture id is upper-cased
        // before comparing.
        EXPECT_EQ(Text(dialog, CAppealViewDlg::IdId), CString(appeal.id).MakeUpper());
        for (UINT id : {CAppealViewDlg::IdOldMark, CAppealViewDlg::IdNewMark,
                        CAppealViewDlg::IdMarksFrom, CAppealViewDlg::IdMarksTo})
            EXPECT_EQ(Shown(dialog, id), marks) << id;
        // A review (Composition) shows its marks as pass or fail texts; the other types show the
        // points 10 and 12.
        const bool review = appeal.type == AppealUtils::Composition;
        EXPECT_EQ(Text(dialog, CAppealViewDlg::IdOldMark), !marks ? "" : review ? "незач." : "10");
        EXPECT_EQ(Text(dialog, CAppealViewDlg::IdNewMark), !marks ? "" : review ? "зач." : "12");
        // The update date field is shown for every appeal but filled only for satisfied ones; the
        // sent date field stays hidden throughout.
        EXPECT_TRUE(Shown(dialog, CAppealViewDlg::IdUpdateDate));
        EXPECT_EQ(Text(dialog, CAppealViewDlg::IdUpdateDate),
                  satisfied ? "21.06.2026 11:30:00" : "");
        EXPECT_FALSE(Shown(dialog, CAppealViewDlg::IdSentDate));
        // Previous is enabled from the second appeal on, and Next up to the last but one, so the
        // loop's final click lands on a disabled Next.
        EXPECT_EQ(dialog.GetDlgItem(CAppealViewDlg::IdPrevious)->isEnabled(), i > 0);
        EXPECT_EQ(dialog.GetDlgItem(CAppealViewDlg::IdNext)->isEnabled(), i + 1 < all.size());
        Click(dialog, CAppealViewDlg::IdNext);
    }
}

// A review's pass marks: with one result of the subject from the change record's 100-point marks,
// with two or more from the results' texts by primary mark; without a record none is made up.
TEST_F(AppealViewDlg, ReviewPassMarksWithoutAChangeRecordAreNotMadeUp) {
    /// A result's primary and 100-point marks and result A's text; `none`: no marks row.
    struct Marks {
        long primary;
        long mark100;
        const char* resultA;
        // When set, the result's marks row is deleted instead of written, and the other three
        // fields are not used.
        bool none;
    };
    struct Row {
        const char* what;
        std::vector<Marks> tests;  // the reviewed result first
        // Whether a mark change record is stored for the appeal. Without one, both mark texts must
        // come out empty rather than being made up from the results.
        bool record;
        // 100-point marks of the stored change record; they are written only when `record` is set.
        long oldMark100, newMark100;
        const char* oldText;
        const char* newText;
    };
    // A result with no marks row, used for the second result in the last two rows.
    const Marks none{0, 0, "", true};
    // clang-format off
    const Row rows[] = {
        {"one result, failed then passed", {{10, 0, "-", false}}, true, 0, 1, "незач.", "зач."},
        {"one result, passed then failed", {{10, 1, "+", false}}, true, 1, 0, "зач.", "незач."},
        {"one result, no change record", {{10, 0, "-", false}}, false, 0, 0, "", ""},
        {"two results: lower mark old, higher new", {{12, 1, "зач.", false}, {5, 0, "незач.", false}}, true, 1, 0, "незач.", "зач."},
        {"two results, one without marks: new from the record", {{7, 0, "незач.", false}, none}, true, 0, 1, "незач.", "зач."},
        {"two results, none with marks", {none, none}, true, 0, 1, "", "зач."},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<AppealResults::Result> tests;
        // The reviewed result is made first, and each further one is added with AddResultOf from
        // it on the same interview exam, so `tests` lines up index for index with `row.tests`.
        tests.push_back(results->AddResult(InterviewExamID, "Пересмотров"));
        while (tests.size() < row.tests.size())
            tests.push_back(results->AddResultOf(tests[0], InterviewExamID));
        // An ASSERT failure here ends the whole test, so a row never goes on with marks it did not
        // get.
        for (size_t i = 0; i < tests.size(); ++i) {
            const Marks& marks = row.tests[i];
            ASSERT_TRUE(
                marks.none
                    ? DbTest::Exec(db, "DELETE FROM dbo.res_Marks WHERE HumanTestID = ?",
                                   {CDatabaseParam(tests[i].humanTestId)})
                    : results->SetMarks(tests[i], marks.primary, marks.mark100, marks.resultA));
        }
        // A review appeal on the first result in condition 100, the satisfied condition, so the
        // mark fields are meant to be shown.
        const CString id = results->AddAppeal(tests[0], AppealUtils::Composition, 100);
        AppealResults::MarkChange change;
        change.oldMark100 = row.oldMark100;
        change.newMark100 = row.newMark100;
        // The third row skips the record, leaving the dialog only the single result of the subject
        // to go by.
        if (row.record) {
            ASSERT_TRUE(results->AddMarkChange(tests[0], id, change));
        }
        CAppealArray appeals;
        appeals.Add(Load(tests[0].humanTestId, id));
        CAppealViewDlg dialog;
        Host(dialog, appeals);
        dialog.InitDialog();
        // The old mark field is shown in every row, even without a record; only its text differs.
        EXPECT_TRUE(Shown(dialog, CAppealViewDlg::IdOldMark));
        EXPECT_EQ(Text(dialog, CAppealViewDlg::IdMarksFrom), "Изменение результата с");
        // IdDeclined comes from the base class CAppealBaseDlg, which this view dialog's controls
        // are looked up through as well.
        EXPECT_FALSE(Shown(dialog, CAppealBaseDlg::IdDeclined));
        EXPECT_EQ(Text(dialog, CAppealViewDlg::IdOldMark), row.oldText);
        EXPECT_EQ(Text(dialog, CAppealViewDlg::IdNewMark), row.newText);
        // No message box may come up in any row, including those with missing marks or no record.
        EXPECT_TRUE(notifier.Boxes().empty());
    }
}

}  // namespace
}  // namespace AppealViewDlgTest
