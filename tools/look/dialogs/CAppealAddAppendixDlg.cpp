// One file and a comment for a new appendix of a fixture appeal.
#include "CAppealAddAppendixDlg.h"
#include "Look.h"

QOR_LOOK_DIALOG(CAppealAddAppendixDlg) {
    auto dialog = std::make_unique<CAppealAddAppendixDlg>(nullptr);
    dialog->appeal = context.Appeal(1, 10);
    return dialog;
}
