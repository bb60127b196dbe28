// The correction creation on the fixture region: its first school's participants listed.
#include "CCorrectionCreateDlg.h"
#include "Look.h"

QOR_LOOK_DIALOG(CCorrectionCreateDlg) {
    auto dialog = std::make_unique<CCorrectionCreateDlg>(nullptr);
    dialog->scheme = &context.Scheme();
    dialog->regionArray = &context.Register();
    dialog->connection = &context.Connection();
    return dialog;
}
