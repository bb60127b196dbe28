// The barcode and printing page of a new appeal, in a plain dialog as an appeal dialog hosts it.
#include <QDialog>
#include <QVBoxLayout>

#include "CAppeal.h"
#include "CAppealBarcodePage.h"
#include "Look.h"

QOR_LOOK_DIALOG(CAppealBarcodePage) {
    auto dialog = std::make_unique<QDialog>();
    dialog->resize(760, 260);
    auto* page = new CAppealBarcodePage(&context.Scheme(), &context.Register(),
                                        &context.Connection(), 0, dialog.get());
    page->settings = &context.Settings();
    page->SetWindowType(context.WindowType());
    page->Create(CAppealBarcodePage::IDD, dialog.get());
    (new QVBoxLayout(dialog.get()))->addWidget(page);
    // The appeal is made after the page exists, so when it fails the dialog still opens with an
    // empty page that has not been updated.
    CAppeal* appeal = context.Appeal(1, 10);
    if (!appeal)
        return dialog;
    const _smart_ptr_t<CAppealBarcodeData> sheets = appeal->GetBarcodes();
    // The three sheets are filled as marked non-empty, with a barcode, file and image number; the
    // C sheet gets an empty file and image -1, so its image path is just "/images/".
    const struct {
        _smart_ptr_t<CAppealSheet> sheet;
        const char* barcode;
        const char* file;
        long image;
    } shown[] = {{sheets->GetBarcode_AB(), "1000000000011", "00012345-(1).tif", 3},
                 {sheets->GetBarcode_C(), "2000000000011", "", -1},
                 {sheets->GetBarcode_R(), "3000000000011", "00012340.tif", 1}};
    for (const auto& s : shown) {
        s.sheet->SetIsEmpty(0);
        s.sheet->SetBarcode(s.barcode);
        s.sheet->SetSheetFile(s.file);
        s.sheet->SetImageNumber(s.image);
        s.sheet->SetImagePath(CString("/images/") + s.file);
    }
    page->UpdatePage(appeal);
    return dialog;
}
