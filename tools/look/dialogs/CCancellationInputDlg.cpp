// The fixture's cancellation for the window type given (1 when the type is not one of the
// dialog's).
#include <cstdio>

#include "CCancellation.h"
#include "CCancellationInputDlg.h"
#include "Look.h"

QOR_LOOK_DIALOG(CCancellationInputDlg) {
    const int type = context.WindowType();
    // Window types -2 to 2 map straight onto the enum; any other value, for example 5, becomes
    // CancellationInput.
    const auto windowType =
        type >= -2 && type <= 2 ? tagCancellationInputDlgType(type) : CancellationInput;
    // Kept by the context, the cancellation outlives the dialog that borrows it.
    auto* cancellation = context.Keep(std::make_unique<CCancellation>());
    cancellation->SetCancellationID(CGuid(context.Region().cancellationId));
    CString error;
    // It is reloaded from the database by the region's cancellation id, then initialised against
    // the scheme and register; either failure yields no dialog and prints the reason.
    if (!cancellation->ReloadCancellation(context.Database(), &error) ||
        !cancellation->InitCancellation(context.Scheme(), context.Register(), &error)) {
        std::fprintf(stderr, "qor-look: no cancellation: %s\n", error.GetString());
        return std::unique_ptr<CCancellationInputDlg>();
    }
    auto dialog = std::make_unique<CCancellationInputDlg>(nullptr, windowType);
    dialog->SetCancellation(cancellation);
    dialog->SetScheme(&context.Scheme());
    dialog->SetRegions(&context.Register());
    dialog->SetConnection(&context.Connection());
    return dialog;
}
