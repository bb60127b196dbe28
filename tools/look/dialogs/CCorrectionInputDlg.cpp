// The fixture correction, entered as a host opens it.
#include "CCorrectionInputDlg.h"
#include "CorrectionDialogsLook.h"

QOR_LOOK_DIALOG(CCorrectionInputDlg) {
    return Look::WithCorrection(std::make_unique<CCorrectionInputDlg>(nullptr), context);
}
