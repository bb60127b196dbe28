// The files attached to a fixture appeal, read from the database, with one added in memory.
#include "CAppeal.h"
#include "CAttachments.h"
#include "CObjectAppendixDlg.h"
#include "Look.h"

QOR_LOOK_DIALOG(CObjectAppendixDlg) {
    CAppeal* appeal = context.Appeal(1, 10);
    auto* id = context.Keep(std::make_unique<CGuid>(appeal ? appeal->GetAppealID() : CGuid::New()));
    auto* list = context.Keep(std::make_unique<CAttachments>());
    auto dialog = std::make_unique<CObjectAppendixDlg>(&context.Connection(), *id,
                                                       ObjectType::Appeal, nullptr);
    dialog->SetAttachments(*list);
    list->Add("letter.pdf", "letter.pdf", "%PDF-1.4 look", 13, nullptr);
    dialog->SetWindowType(context.WindowType());
    return dialog;
}
