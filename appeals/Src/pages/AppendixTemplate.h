#pragma once

// Template 29006 that both appendix pages share: the list and the column of buttons at its
// right.
#include <QPushButton>
#include <QResizeEvent>

#include "CAppealAppendixPageBase.h"
#include "CDialog.h"
#include "CReportCtrl.h"
#include "DialogItems.h"

namespace AppendixTemplate {

/// The template's ids, as the pages name them.
using Ids = CAppealAppendixPageBase;

/// The buttons of the column, top down.
inline constexpr UINT kColumn[] = {Ids::IdOpen, Ids::IdMultiAdd, Ids::IdMaterials, Ids::IdDelete};

/// Makes the controls of the template on `page`; the list.
inline CReportCtrl* Build(CDialog* page) {
    auto* list = new CReportCtrl(page);
    QorControl::SetDlgCtrlID(list, Ids::IdList);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // clang-format off
    const struct { UINT id; const char* text; } buttons[] = {
        {Ids::IdOpen, "Открыть"}, {Ids::IdMultiAdd, "Добавить бланки"},
        {Ids::IdMaterials, "Материалы"}, {Ids::IdDelete, "Удалить"},
        {Ids::IdFileCrc, "CRC файла"}, {IDOK, "Закрыть"},
    };
    // clang-format on
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QorControl::ToQt(b.text), page);
        button->setAutoDefault(false);
        QorControl::SetDlgCtrlID(button, b.id);
        button->resize(80, 23);
    }
    page->GetDlgItem(IDOK)->hide();
    page->resize(440, 200);
    return list;
}

/// Runs `handler` when the button `id` of `page` is clicked.
template <class Page>
void Connect(Page* page, UINT id, void (Page::*handler)()) {
    auto* button = static_cast<QPushButton*>(page->GetDlgItem(id));
    QObject::connect(button, &QPushButton::clicked, page, [page, handler] { (page->*handler)(); });
}

/// The list fills the page but a column of 86 pixels at the right and one pixel at the
/// bottom; the buttons keep their sizes and stand in that column from the top, 5 pixels apart.
inline void Layout(CDialog* page) {
    const int width = page->width(), height = page->height();
    if (QWidget* list = page->GetDlgItem(Ids::IdList))
        list->setGeometry(0, 0, std::max(0, width - 86), std::max(0, height - 1));
    int top = 0;
    for (UINT id : kColumn) {
        QWidget* button = page->GetDlgItem(id);
        button->move(width - 86 + 3, top);
        top += button->height() + 5;
    }
}

/// Hides the editing buttons of a read-only page; the checksum button always.
inline void HideButtons(CDialog* page, int readOnly) {
    if (readOnly)
        for (UINT id : {Ids::IdMultiAdd, Ids::IdMaterials, Ids::IdDelete})
            page->GetDlgItem(id)->hide();
    page->GetDlgItem(Ids::IdFileCrc)->hide();
}

}  // namespace AppendixTemplate
