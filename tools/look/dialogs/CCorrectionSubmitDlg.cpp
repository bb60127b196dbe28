// The fixture correction, confirmed as a host opens it.
#include "CCorrectionSubmitDlg.h"
#include "CorrectionDialogsLook.h"

QOR_LOOK_DIALOG(CCorrectionSubmitDlg) {
    return Look::WithCorrection(std::make_unique<CCorrectionSubmitDlg>(nullptr), context);
}
