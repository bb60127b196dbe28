// The composition result page on results of the test server: which of "Зачёт" and "Незачёт" the
// participant's results of the subject mark.
#include <gtest/gtest.h>

#include <QCheckBox>

#include "CAppealCompositionTaskPage.h"
#include "PageFixture.h"

namespace CompositionPageTest {
namespace {

namespace Scheme = AppealTest::AppealScheme;

// Builds composition results on the test server and reads the pass and fail boxes the composition
// page shows for an appeal on them.
class CompositionPage : public PageTest::Fixture {
protected:
    /// A composition result of a new participant with its primary mark and result text, and
    /// the participant's further results of the subject; the appeal of `appealType` on the
    /// first.
    CAppeal* Results(long appealType, std::vector<std::pair<int, const char*>> marks) {
        // The result belongs to a new participant. An empty human-test id means it could not be
        // added, and a null return makes the caller's ASSERT stop.
        const auto result = results->AddResult(Scheme::CompositionExamID, "Лебедева");
        if (result.humanTestId.IsEmpty())
            return nullptr;
        // The first mark goes on the result's own human test. Each further mark gets a new human
        // test and an empty marks row for the same participant, added before the UPDATE below
        // fills it.
        for (size_t i = 0; i < marks.size(); ++i) {
            CString test = result.humanTestId;
            if (i > 0) {
                test = CGuid::New().AsText();
                if (!AppealTest::Exec(
                        Db(),
                        "INSERT INTO dbo.res_HumanTests (HumanTestID, REGION, ParticipantFK, "
                        "SubjectCode, TestTypeCode, ExamDate, VariantCode, ExamID, "
                        "ProcessCondition) VALUES (?, ?, ?, 20, 3, '2026.12.10', 501, 501, 6)",
                        {CDatabaseParam(test), CDatabaseParam(region->withAreas),
                         CDatabaseParam(result.participantId)}) ||
                    !AppealTest::Exec(Db(),
                                      "INSERT INTO dbo.res_Marks (HumanTestID, REGION) VALUES "
                                      "(?, ?)",
                                      {CDatabaseParam(test), CDatabaseParam(region->withAreas)}))
                    return nullptr;
            }
            // PrimaryMark and TestResultA are set on whichever human test this pass uses. Any
            // failed statement returns null.
            if (!AppealTest::Exec(Db(),
                                  "UPDATE dbo.res_Marks SET PrimaryMark = ?, TestResultA = ? "
                                  "WHERE HumanTestID = ?",
                                  {CDatabaseParam(marks[i].first), CDatabaseParam(marks[i].second),
                                   CDatabaseParam(test)}))
                return nullptr;
        }
        // The appeal is attached only to the first result. The extra results exist for the page to
        // find through the participant.
        if (results->AddAppeal(result, appealType, 11).IsEmpty())
            return nullptr;
        return Load(result.humanTestId, appealType);
    }

    /// "Зачёт" and "Незачёт" as the page shows them for the appeal.
    std::pair<bool, bool> Shown(const CAppeal* appeal, CConnectionDB* through = nullptr) {
        auto page = std::make_unique<CAppealCompositionTaskPage>(
            scheme.get(), &results->Register(), through ? through : connection.get(), 1);
        CAppealCompositionTaskPage* shown = host.Show(std::move(page), 15011, appeal);
        const std::pair<bool, bool> boxes = {
            static_cast<QCheckBox*>(shown->GetDlgItem(1078))->isChecked(),
            static_cast<QCheckBox*>(shown->GetDlgItem(1079))->isChecked()};
        delete shown;
        return boxes;
    }

    PageTest::Host host;
};

// Each row of the table is: appeal type, marks with their result texts in insertion order,
// expected pass box, expected fail box.
TEST_F(CompositionPage, ResultsMarkPassOrFail) {
    struct Case {
        long appealType;
        std::vector<std::pair<int, const char*>> marks;
        bool passed, failed;
    };
    // clang-format off
    const Case cases[] = {
        // One result: its own text.
        {5, {{4, "+зачёт"}},                  true,  false},
        {5, {{4, "-незачёт"}},                false, true},
        {5, {{4, ""}},                        false, true},
        // Several: the second lowest mark decides.
        {5, {{3, "-незачёт"}, {7, "+зачёт"}}, true,  false},
        {5, {{7, "+зачёт"}, {3, "-незачёт"}}, true,  false},
        {5, {{3, "+зачёт"}, {7, "-незачёт"}}, false, true},
        // Equal marks: the first result read decides.
        {5, {{5, "+зачёт"}, {5, "-незачёт"}}, true,  false},
        // Other appeal types are not looked at.
        {1, {{4, "+зачёт"}},                  false, false},
        {4, {{3, "-незачёт"}, {7, "+зачёт"}}, false, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Each case makes a new participant, so the results of earlier cases never mix into this
        // one.
        CAppeal* appeal = Results(c.appealType, c.marks);
        ASSERT_TRUE(appeal);
        EXPECT_EQ(Shown(appeal), std::make_pair(c.passed, c.failed))
            << c.appealType << " " << c.marks.front().second << " of " << c.marks.size();
    }
    // No case, including the unrated types 1 and 4, may show a message box.
    EXPECT_TRUE(notifier.Boxes().empty());
}

// The unopened connection makes the count query fail, which shows its text in one box. The boxes
// still follow the single result's own "+зачёт" text.
TEST_F(CompositionPage, AFailingQueryShowsItsText) {
    CAppeal* appeal = Results(5, {{4, "+зачёт"}});
    ASSERT_TRUE(appeal);
    CConnectionDB closed(settings);
    EXPECT_EQ(Shown(appeal, &closed), std::make_pair(true, false));
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    EXPECT_EQ(notifier.Boxes()[0].text,
              "Запрос на вывод информации о количестве человеко-тестов по сочинению "
              "(изложению) не может быть обработан");
}

// The page name follows the window type set afterwards. PageActive gives 0 only for appeal type 2,
// of types 1 through 5.
TEST_F(CompositionPage, NamesAndActivity) {
    CAppeal* appeal = Results(5, {{4, "+"}});
    ASSERT_TRUE(appeal);
    CAppealCompositionTaskPage page(scheme.get(), &results->Register(), connection.get(), 1);
    page.UpdatePage(appeal);
    EXPECT_EQ(page.PageName(), "Измененные задания");
    page.SetWindowType(3);
    EXPECT_EQ(page.PageName(), "Измененные критерии");
    for (long type : {1L, 2L, 3L, 4L, 5L}) {
        appeal->SetAppealTypeCode(type);
        EXPECT_EQ(page.PageActive(), type == 2 ? 0 : 1) << type;
    }
}

}  // namespace
}  // namespace CompositionPageTest
