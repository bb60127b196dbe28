// The participant search form, as the creation dialogs open it.
#include "CParticipantFindDlg.h"
#include "Look.h"

QOR_LOOK_DIALOG(CParticipantFindDlg) {
    return std::make_unique<CParticipantFindDlg>(nullptr);
}
