// The fixture correction in a list of one, viewed.
#include "CCorrectionViewDlg.h"
#include "CorrectionDialogsLook.h"

QOR_LOOK_DIALOG(CCorrectionViewDlg) {
    // The context keeps the list, the list holds the correction, and `current` points at that same
    // single entry.
    auto* list = context.Keep(std::make_unique<CCorrectionArray>());
    _smart_ptr_t<CCorrection> correction(new CCorrection);
    Look::LoadFixtureCorrection(context, *correction);
    list->Add(correction);
    auto dialog = std::make_unique<CCorrectionViewDlg>(nullptr);
    dialog->corrections = list;
    dialog->current = correction.get();
    dialog->scheme = &context.Scheme();
    dialog->regionArray = &context.Register();
    dialog->connection = &context.Connection();
    return dialog;
}
