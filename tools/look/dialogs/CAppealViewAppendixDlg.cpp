// The checksum of an appendix held in memory beside the sheets of its appeal.
#include "CAppealViewAppendixDlg.h"
#include "Look.h"
#include "LookAppendix.h"

QOR_LOOK_DIALOG(CAppealViewAppendixDlg) {
    auto dialog = std::make_unique<CAppealViewAppendixDlg>(nullptr);
    if (CAppeal* appeal = context.Appeal(1, 10))
        dialog->appendix = Look::AddAppendix(context, *appeal, "scan.tif", "II* look");
    dialog->connection = &context.Connection();
    return dialog;
}
