#pragma once

// The fixture region's correction as a host hands it to the correction dialogs: read with its
// participant and appendices and bound to the register; the context keeps it.
#include <cstdio>

#include "CCorrection.h"
#include "Look.h"

namespace Look {

inline void LoadFixtureCorrection(Context& context, CCorrection& correction) {
    correction.SetCorrectionID(CGuid(context.Region().correctionId));
    CString error;
    if (!correction.ReloadCorrection(context.Database(), &error) ||
        !correction.InitCorrection(context.Scheme(), context.Register(), &error))
        std::fprintf(stderr, "qor-look: correction: %s\n", error.GetString());
}

inline CCorrection* FixtureCorrection(Context& context) {
    auto* correction = context.Keep(std::make_unique<CCorrection>());
    LoadFixtureCorrection(context, *correction);
    return correction;
}

/// Hands the dialog the objects every correction dialog but the view takes.
template <class Dialog>
std::unique_ptr<QDialog> WithCorrection(std::unique_ptr<Dialog> dialog, Context& context) {
    dialog->correction = FixtureCorrection(context);
    dialog->scheme = &context.Scheme();
    dialog->regionArray = &context.Register();
    dialog->connection = &context.Connection();
    return dialog;
}

}  // namespace Look
