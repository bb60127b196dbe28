// The appeal's appendix page with two appendices, in a plain window as its dialog holds it.
#include <QDialog>
#include <QVBoxLayout>

#include "CAppealAppendixPage.h"
#include "Look.h"
#include "LookAppendix.h"

QOR_LOOK_DIALOG(CAppealAppendixPage) {
    auto host = std::make_unique<QDialog>();
    CAppeal* appeal = context.Appeal(1, 10);
    auto* page =
        new CAppealAppendixPage(&context.Scheme(), &context.Register(), &context.Connection(), 0);
    page->settings = &context.Settings();
    page->Create(CAppealAppendixPage::IDD, host.get());
    (new QVBoxLayout(host.get()))->addWidget(page);
    if (appeal) {
        Look::AddAppendix(context, *appeal, "scan.tif", "II* look");
        Look::AddAppendix(context, *appeal, "letter.pdf", "%PDF-1.4 look");
        page->UpdatePage(appeal);
    }
    host->resize(520, 240);
    return host;
}
