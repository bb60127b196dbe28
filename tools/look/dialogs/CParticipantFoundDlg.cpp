// The choice among the participants found: every participant of the fixture region.
#include "CParticipantArray.h"
#include "CParticipantFoundDlg.h"
#include "Look.h"
#include "ParticipantQueries.h"

#include <cstdio>

QOR_LOOK_DIALOG(CParticipantFoundDlg) {
    // The context owns the array, so the raw pointer handed to the dialog below stays valid while
    // the dialog runs.
    auto* participants = context.Keep(std::make_unique<CParticipantArray>());
    CString error;
    // A failed load skips the init; either failure is only reported, and the dialog still opens
    // with whatever the array holds.
    if (!participants->LoadParticipantArray(
            "SELECT " + QorUseLoad::ParticipantSelectList("p") +
                " FROM dbo.rbd_Participants AS p WHERE p.REGION = ? ORDER BY p.Surname",
            {CDatabaseParam(context.Region().withAreas)}, context.Database(), &error) ||
        !participants->InitParticipantArray(context.Scheme(), context.Register(), &error))
        std::fprintf(stderr, "qor-look: participants: %s\n", error.GetString());
    auto dialog = std::make_unique<CParticipantFoundDlg>(nullptr);
    dialog->participants = participants;
    return dialog;
}
