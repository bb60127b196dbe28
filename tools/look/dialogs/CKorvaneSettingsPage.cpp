// The appeal station's settings page, in the settings sheet a host puts it in.
#include "CKorvaneSettingsPage.h"
#include "CSettingsDialog.h"
#include "Look.h"

QOR_LOOK_DIALOG(CKorvaneSettingsPage) {
    auto sheet = std::make_unique<CSettingsDialog>();
    auto* page = new CKorvaneSettingsPage;  // the sheet's child from AddPage on
    page->SetSettings(context.Settings());
    sheet->AddPage(page);
    return sheet;
}
