/*
 * Builds a display-only page of disabled check boxes for an appeal's composition task and, for
 * appeals of type code 5, ticks either the pass box or the fail box. The constructor lays out
 * three groups through Group, which gives each box a control ID so that UpdatePage can later find
 * the pass and fail boxes with GetDlgItem. UpdatePage uses ForEachRow to look up all of the
 * participant's human tests in the same subject. With fewer than two tests it reads the test's own
 * stored result; otherwise it collects each test's mark and lets the results, ranked by mark,
 * decide. PageActive and PageName tell the surrounding frame whether to show the page and under
 * what title.
 */
#include "CAppealCompositionTaskPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

#include <cstdlib>
#include <map>
#include <vector>

#include "AppealFrame.h"
#include "CAppeal.h"
#include "CConnectionDB.h"
#include "CHumanTest.h"
#include "CMarksData.h"
#include "CParticipant.h"
#include "CException.h"
#include "CRecordset.h"
#include "DialogItems.h"
#include "Logging.h"
#include "PageLayout.h"

using QorControl::ToQt;

namespace {

using QorUtilLibrary::Logging::Level::Tracing;

// Parameters bind in order, participant ID first and then subject code, and each row yields one
// human test ID.
const char kHumanTestsQuery[] =
    "SELECT HumanTestID FROM res_HumanTests,\n\trbd_Participants\nWHERE ParticipantID = "
    "ParticipantFK\nAND ParticipantID = ?\nAND SubjectCode = ?";
// The caller reads only the first row returned for each test.
const char kMarksQuery[] = "SELECT PrimaryMark, TestResultA FROM res_Marks\nWHERE HumanTestID = ?";

/// Runs a read-only query and hands each row to `row`; false when it could not be opened.
template <class Row>
bool ForEachRow(CDatabase& database, const char* sql, const std::vector<CDatabaseParam>& params,
                Row row) {
    // Any CException thrown while opening or stepping is deleted here and reported as false, so
    // rows handed over before the failure stay with the caller.
    try {
        CRecordset rs(&database);
        rs.SetParameters(params);
        rs.Open(CRecordset::forwardOnly, sql, CRecordset::readOnly);
        // The callback returns false to stop early, and stopping early still counts as success.
        for (; !rs.IsEOF(); rs.MoveNext())
            if (!row(rs))
                break;
        return true;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

/// One group of disabled check boxes, each under its caption.
QGroupBox* Group(QWidget* page, const char* title,
                 std::initializer_list<std::pair<UINT, const char*>> boxes) {
    auto* group = new QGroupBox(ToQt(title), page);
    auto* grid = new QGridLayout(group);
    int column = 0;
    // Captions go in row 0 and boxes in row 1, so the n-th pair shares column n.
    for (const auto& [id, caption] : boxes) {
        auto* box = new QCheckBox(group);
        // The control ID lets GetDlgItem find the box later, as UpdatePage does for the pass and
        // fail boxes.
        QorControl::SetDlgCtrlID(box, id);
        box->setEnabled(false);
        grid->addWidget(new QLabel(ToQt(caption), group), 0, column, Qt::AlignCenter);
        grid->addWidget(box, 1, column++, Qt::AlignCenter);
    }
    return group;
}

}  // namespace

CAppealCompositionTaskPage::CAppealCompositionTaskPage(SCHEME::CScheme* scheme,
                                                       RBD::CRegionArray* regionArray,
                                                       CConnectionDB* connection, int readOnly,
                                                       QWidget* parent)
    : CAppealDataPage(scheme, regionArray, connection, readOnly, parent) {
    setWindowTitle(ToQt("Итоговое сочинение (изложение)"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(
        Group(this, "Требования", {{1076, "1"}, {1091, "2"}, {1092, "1"}, {1093, "2"}}));
    layout->addWidget(Group(this, "Критерии оценивания",
                            {{1077, "1"},
                             {1098, "2"},
                             {1104, "3"},
                             {1105, "4"},
                             {1106, "5"},
                             {1107, "1"},
                             {1108, "2"},
                             {1109, "3"},
                             {1110, "4"},
                             {1111, "5"}}));
    layout->addWidget(
        Group(this, "Результат проверки", {{IdPassed, "Зачёт"}, {IdFailed, "Незачёт"}}));
    // The size is given in dialog units, not pixels.
    QorControl::Search::ResizeInDialogUnits(this, 255, 87);
}

CAppealCompositionTaskPage::~CAppealCompositionTaskPage() = default;

int CAppealCompositionTaskPage::PageActive() {
    if (!appeal)
        return 0;
    const long type = appeal->GetAppealTypeCode();
    // Any other type code hides the page, as does having no appeal.
    return type == 1 || type == 3 || type == 4 || type == 5 ? 1 : 0;
}

CString CAppealCompositionTaskPage::PageName() {
    return windowType == 3 ? "Измененные критерии" : "Измененные задания";
}

void CAppealCompositionTaskPage::UpdatePage(const CAppeal* appeal) {
    CAppealDataPage::UpdatePage(appeal);
    QorUtilLibrary::Logging::Trace(Tracing, "QorAC", "Src\\AppealCompositionTaskPage",
                                   "CAppealCompositionTaskPage::UpdatePage", __LINE__,
                                   "Обновление данных о заданиях апелляции...\r\n");
    // These casts rely on the IDs given to the boxes in the constructor.
    auto* passed = static_cast<QCheckBox*>(GetDlgItem(IdPassed));
    auto* failed = static_cast<QCheckBox*>(GetDlgItem(IdFailed));
    _smart_ptr_t<CHumanTest> humanTest =
        appeal ? appeal->GetHumanTest() : _smart_ptr_t<CHumanTest>();
    // Only type code 5 with a human test and a connection touches the boxes; in every other case
    // they keep their current state.
    if (appeal && appeal->GetAppealTypeCode() == 5 && humanTest && connection) {
        CDatabase& database = connection->GetConnection();
        const CString participant = appeal->GetParticipant()
                                        ? appeal->GetParticipant()->GetParticipantID().AsText()
                                        : CString();
        std::vector<CString> humanTests;
        // If this query fails, humanTests keeps whatever was read so far and the error is shown.
        // The page still continues, and takes the single-test path when fewer than two IDs came
        // back.
        if (!ForEachRow(database, kHumanTestsQuery,
                        {CDatabaseParam(participant), CDatabaseParam(humanTest->GetSubjectCode())},
                        [&](CRecordset& rs) {
                            CString id;
                            rs.GetFieldValue(short(0), id);
                            humanTests.push_back(id);
                            return true;
                        }))
            AppealFrame::ShowError(
                "Запрос на вывод информации о количестве человеко-тестов по сочинению "
                "(изложению) не может быть обработан");
        // Results by primary mark, the first of equal marks kept.
        std::map<int, CString> results;
        // Marks are fetched only when there are several tests. atoi turns a non-numeric mark into
        // 0, and emplace ignores a later result whose mark is already a key: for example, marks 3,
        // 5, 5 leave keys 3 and 5, with the first result read for 5.
        if (humanTests.size() > 1)
            for (const CString& id : humanTests)
                if (!ForEachRow(database, kMarksQuery, {CDatabaseParam(id)}, [&](CRecordset& rs) {
                        CString mark, text;
                        rs.GetFieldValue(short(0), mark);
                        rs.GetFieldValue(short(1), text);
                        results.emplace(atoi(mark), text);
                        // Returning false reads just the first marks row of each test.
                        return false;
                    }))
                    AppealFrame::ShowError(
                        "Запрос на вывод информации об оценках за сочинение (изложении) не "
                        "может быть обработан");
        CString result;
        // Zero or one human test falls back to the result stored with this test's marks. An empty
        // result does not start with a plus, so it ticks fail.
        if (humanTests.size() < 2) {
            _smart_ptr_t<CMarksData> marks = humanTest->GetMarks();
            if (marks && marks->GetResultA())
                result = marks->GetResultA()->GetTestResult();
        } else if (!results.empty()) {
            // This is the result of the lowest mark.
            result = results.begin()->second;
        }
        // When there are several tests but every mark query returned nothing, both boxes are left
        // untouched.
        if (humanTests.size() < 2 || !results.empty()) {
            if (result.Left(1) == "+")
                passed->setChecked(true);
            else
                failed->setChecked(true);
        }
        // Of several results the second lowest decides.
        if (results.size() > 1) {
            passed->setChecked(false);
            failed->setChecked(false);
            // With keys 3 and 5, the result stored for 5 decides and overrides the tick set above
            // for the lowest mark. A result starting with '+' means pass.
            if (std::next(results.begin())->second.Left(1) == "+")
                passed->setChecked(true);
            else
                failed->setChecked(true);
        }
    }
    QorUtilLibrary::Logging::Trace(Tracing, "QorAC", "Src\\AppealCompositionTaskPage",
                                   "CAppealCompositionTaskPage::UpdatePage", __LINE__,
                                   "Данные обновлены...\r\n");
}
