// The fixture correction, decided on as a host opens it.
#include "CCorrectionProcessDlg.h"
#include "CorrectionDialogsLook.h"

QOR_LOOK_DIALOG(CCorrectionProcessDlg) {
    return Look::WithCorrection(std::make_unique<CCorrectionProcessDlg>(nullptr), context);
}
