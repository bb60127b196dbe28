// The review of an interview, as the input dialog opens it; the interview passes above 9
// primary points.
#include "CAppealAddInterviewDlg.h"
#include "CScheme.h"
#include "Look.h"

QOR_LOOK_DIALOG(CAppealAddInterviewDlg) {
    using namespace AppealTest::AppealScheme;
    context.Scheme().GetScales()[CompositionSubjectCode] =
        SCHEME::CScheme::ScalesMap::mapped_type(InterviewTestTypeCode, CompositionSubjectCode, {9});
    auto dialog = std::make_unique<CAppealAddInterviewDlg>();
    dialog->SetScheme(&context.Scheme());
    dialog->SetRegionArray(&context.Register());
    dialog->SetConnectionDB(&context.Connection());
    dialog->appeal = context.Appeal(5, 11, InterviewExamID);
    return dialog;
}
