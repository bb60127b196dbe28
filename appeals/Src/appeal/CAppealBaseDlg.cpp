/*
 * Common base for the appeal dialogs. It builds the shared read-only header fields, a page
 * selector, a page area and the chat editor, then fills them from an appeal. A derived dialog
 * calls BuildBaseControls and AddPages, which creates the pages and keeps them in the order given.
 * OnInitDialog stacks those pages in one grid cell. _UpdateAppeal pushes an appeal into the header
 * and every page, then lists the active pages in the combo, whose item data is the page pointer
 * that OnSelchangeAppealData shows. Pages are deleted by DestroyWindow after DoModal, or by the
 * destructor if the dialog never ran.
 */
#include "CAppealBaseDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

#include "CAppeal.h"
#include "CAppealDataPage.h"
#include "CConnectionDB.h"
#include "CArea.h"
#include "CEditEx.h"
#include "CSchool.h"
#include "CSubject.h"
#include "DialogItems.h"
#include "RbdRegion.h"

using QorControl::ToQt;

namespace {

// A null object gives empty text, so a missing register link leaves its field blank instead of
// failing.
template <class T>
CString TextOf(const T* object) {
    return object ? object->ToString() : CString();
}

}  // namespace

CAppealBaseDlg::CAppealBaseDlg(UINT templateId, QWidget* parent)
    : CAppealDialog(templateId, parent) {}

CAppealBaseDlg::~CAppealBaseDlg() {
    // A dialog deleted without having run still owns the pages it created.
    for (CAppealDataPage*& page : pages) {
        delete page;
        // DestroyWindow leaves null entries behind, and deleting a null pointer does nothing, so a
        // dialog that ran is not freed twice.
        page = nullptr;
    }
}

void CAppealBaseDlg::SetWindowType(long value) {
    windowType = value;
}

void CAppealBaseDlg::SetConnectionDB(CConnectionDB* value) {
    connection = value;
}

// controls is a bit mask of WithAppealId and WithDeclined. The returned outer layout lets the
// caller append rows, such as buttons, below the chat editor.
QBoxLayout* CAppealBaseDlg::BuildBaseControls(unsigned controls) {
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int line = 0;
    // Each call takes the next grid row. The label is made the edit's buddy, so the label's
    // mnemonic moves focus to the field.
    auto field = [&](const char* label, UINT id) {
        auto* edit = new QLineEdit(this);
        edit->setReadOnly(true);
        // Wide enough for a school's or participant's full name.
        edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 64);
        QorControl::SetDlgCtrlID(edit, id);
        auto* caption = new QLabel(ToQt(label), this);
        caption->setBuddy(edit);
        grid->addWidget(caption, line, 0);
        grid->addWidget(edit, line++, 1);
        return caption;
    };
    field("Регион", IdRegion);
    field("Район", IdArea);
    field("Учреждение", IdSchool);
    field("Участник", IdParticipant);
    field("Предмет", IdSubject);
    field("Тип апелляции", IdAppealType);
    if (controls & WithAppealId)
        field("ID апелляции", IdAppealId);
    layout->addLayout(grid);
    if (controls & WithDeclined) {
        auto* declined = new QCheckBox(ToQt("Отклонена по решению апелляционной комиссии"), this);
        declined->setEnabled(false);
        QorControl::SetDlgCtrlID(declined, IdDeclined);
        layout->addWidget(declined);
    }
    auto* pageList = new QComboBox(this);
    QorControl::SetDlgCtrlID(pageList, IdPages);
    layout->addWidget(pageList);
    // Qt emits activated only on a user's choice; code that changes the selection, as
    // _UpdateAppeal does, calls OnSelchangeAppealData itself.
    QObject::connect(pageList, &QComboBox::activated, this, [this] { OnSelchangeAppealData(); });
    auto* place = new QWidget(this);
    QorControl::SetDlgCtrlID(place, IdPagePlace);
    place->setMinimumSize(360, 160);
    // The grid belongs to place. _CreatePages puts every page into its cell 0,0, so the pages
    // overlap and only the shown one is seen.
    new QGridLayout(place);
    place->layout()->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(place, 1);
    chatEdit = new CEditEx(this);
    QorControl::SetDlgCtrlID(chatEdit, IdChat);
    chatEdit->setMinimumHeight(80);
    layout->addWidget(chatEdit);
    return layout;
}

// autoDefault is off so that a focused button does not become the Enter target; the handler runs
// on each click.
QPushButton* CAppealBaseDlg::AddButtonImpl(QBoxLayout* row, UINT id, const char* text,
                                           std::function<void()> handler) {
    auto* button = new QPushButton(ToQt(text), this);
    button->setAutoDefault(false);
    QorControl::SetDlgCtrlID(button, id);
    row->addWidget(button);
    QObject::connect(button, &QPushButton::clicked, this, std::move(handler));
    return button;
}

// DestroyWindow runs as soon as the modal loop ends, whatever the result, so the pages are freed
// when the dialog closes.
INT_PTR CAppealBaseDlg::DoModal() {
    const INT_PTR result = CAppealDialog::DoModal();
    DestroyWindow();
    return result;
}

BOOL CAppealBaseDlg::OnInitDialog() {
    // The chat is bound to its edit and connection before the base initialisation and before
    // _CreatePages runs.
    chat.Init(this, IdChat, connection);
    CDialog::OnInitDialog();
    _CreatePages();
    chatFormat.mask = ChatFormat::Size | ChatFormat::Color | ChatFormat::Face;
    chatFormat.height = 144;
    chatFormat.color = 0x00323232;  // RGB(50, 50, 50)
    chatFormat.face = "MS Sans Serif";
    if (chatEdit) {
        // The face is asked for by name; fontconfig gives the nearest font installed.
        QFont font(ToQt(chatFormat.face));
        // height is in twentieths of a point, so 144 gives 7.2 points.
        font.setPointSizeF(chatFormat.height / 20.0);
        chatEdit->setFont(font);
        QPalette palette = chatEdit->palette();
        // The colour is stored with red in the low byte and blue in the third byte, the reverse of
        // QColor's argument order.
        palette.setColor(QPalette::Text,
                         QColor(int(chatFormat.color & 0xFF), int((chatFormat.color >> 8) & 0xFF),
                                int((chatFormat.color >> 16) & 0xFF)));
        chatEdit->setPalette(palette);
    }
    return TRUE;
}

void CAppealBaseDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
}

// The pages must already exist through AddPages when OnInitDialog runs this. Without a page place
// nothing is laid out.
void CAppealBaseDlg::_CreatePages() {
    QWidget* place = GetDlgItem(IdPagePlace);
    if (!place)
        return;
    // The layout passes over hidden pages, so the place is made as large as the largest page
    // needs; otherwise a page shown later is cut off.
    QSize wanted = place->minimumSize();
    for (CAppealDataPage* page : pages) {
        if (!page)
            continue;
        static_cast<QGridLayout*>(place->layout())->addWidget(page, 0, 0);
        wanted = wanted.expandedTo(page->minimumSizeHint()).expandedTo(page->minimumSize());
        // Every page is raised and then hidden; OnSelchangeAppealData later shows one.
        page->raise();
        page->hide();
    }
    place->setMinimumSize(wanted);
}

// Hides every page, then shows the one whose pointer is stored as the current item's data. A
// negative index, as with an empty list, leaves the pages as they are.
void CAppealBaseDlg::OnSelchangeAppealData() {
    auto* list = static_cast<QComboBox*>(GetDlgItem(IdPages));
    if (!list || list->currentIndex() < 0)
        return;
    for (CAppealDataPage* page : pages)
        if (page)
            page->hide();
    if (auto* page = reinterpret_cast<CAppealDataPage*>(list->currentData().value<quintptr>()))
        page->show();
}

void CAppealBaseDlg::ShowItem(UINT id, bool show) {
    if (QWidget* item = GetDlgItem(id))
        item->setVisible(show);
}

void CAppealBaseDlg::SetItemText(UINT id, const CString& text) {
    QWidget* item = GetDlgItem(id);
    if (!item)
        return;
    QorControl::SetWindowText(item, text);
    // A text longer than its field shows its beginning.
    if (auto* edit = qobject_cast<QLineEdit*>(item))
        edit->setCursorPosition(0);
}

// A null appeal leaves every field unchanged. A value the appeal lacks is written as empty text,
// so nothing from a previously shown appeal remains.
void CAppealBaseDlg::_UpdateAppeal(const CAppeal* appeal) {
    if (!appeal)
        return;
    const _smart_ptr_t<CParticipant> participant = appeal->GetParticipant();
    const CParticipant* person = participant.get();
    SetItemText(IdRegion, person ? TextOf(person->GetRegion()) : CString());
    SetItemText(IdArea, person ? TextOf(person->GetArea()) : CString());
    SetItemText(IdSchool, person ? TextOf(person->GetSchool()) : CString());
    SetItemText(IdParticipant, TextOf(person));
    const _smart_ptr_t<CHumanTest> test = appeal->GetHumanTest();
    CString subject;
    // The subject text gets the exam date appended in parentheses; with no subject the field is
    // cleared.
    if (test && test->GetSubject())
        subject = test->GetSubject()->ToString() + FormatWithText(" (%s)", test->GetExamDate());
    SetItemText(IdSubject, subject);
    SetItemText(IdAppealId, appeal->GetAppealID().AsText());
    CString type = appeal->GetAppealType() ? appeal->GetAppealType()->name : CString();
    // In review windows the type name is reworded by plain substring replacement.
    if (windowType == AppealFrame::WindowReview) {
        type.Replace("Апелляция", "Пересмотр");
        type.Replace("апелляции", "пересмотра");
    }
    SetItemText(IdAppealType, type);
    // The checkbox exists only when the dialog was built WithDeclined; otherwise this block is
    // skipped.
    if (auto* declined = qobject_cast<QCheckBox*>(GetDlgItem(IdDeclined))) {
        declined->setChecked(appeal->GetDeclinedByCommittee() != 0);
        if (windowType == AppealFrame::WindowReview)
            SetItemText(IdDeclined, "Отклонен по решению апелляционной комиссии");
        else if (windowType == AppealFrame::WindowRecheck)
            SetItemText(IdDeclined, "Отклонена по решению предметной комиссии");
    }
    // The pages are updated first and the list is then rebuilt from PageActive, so the pages
    // offered follow the appeal just passed.
    for (CAppealDataPage* page : pages)
        if (page)
            page->UpdatePage(appeal);
    auto* list = static_cast<QComboBox*>(GetDlgItem(IdPages));
    if (!list)
        return;
    // Rebuilding drops the previous selection. The first active page is then selected and shown;
    // with none, every page is hidden.
    list->clear();
    for (CAppealDataPage* page : pages)
        if (page && page->PageActive())
            list->addItem(ToQt(page->PageName()),
                          QVariant::fromValue(reinterpret_cast<quintptr>(page)));
    if (list->count() > 0) {
        list->setCurrentIndex(0);
        OnSelchangeAppealData();
    } else {
        for (CAppealDataPage* page : pages)
            if (page)
                page->hide();
    }
}

// A page is editable (readOnly 0) only when its kind appears in editable. Pages are created in the
// order of kinds and stored in pages before their Create call, so the destructor or DestroyWindow
// frees each one.
void CAppealBaseDlg::AddPages(const std::vector<AppealPages::Kind>& kinds,
                              const AppealPages::Objects& objects,
                              const std::vector<AppealPages::Kind>& editable) {
    for (AppealPages::Kind kind : kinds) {
        const bool edits = std::find(editable.begin(), editable.end(), kind) != editable.end();
        CAppealDataPage* page = AppealPages::Create(kind, edits ? 0 : 1, objects);
        if (!page)
            continue;
        page->SetWindowType(objects.windowType);
        pages.push_back(page);
        page->Create(AppealPages::TemplateId(kind), this);
    }
}

// Returns FALSE after a notice when the stored thread cannot be read, through an error text or a
// thrown std::exception, or cannot be displayed. A display error gets the appeal ID appended.
BOOL CAppealBaseDlg::ShowThread(const CAppeal& appeal, int showCondition) {
    CString error;
    try {
        if (!chat.Read(appeal.GetAppealComment(), &error)) {
            AppealFrame::ShowNotice(error);
            return FALSE;
        }
    } catch (const std::exception& e) {
        // A damaged thread is refused by the record itself.
        AppealFrame::ShowNotice(e.what());
        return FALSE;
    }
    if (!chat.DisplayText(showCondition, &error)) {
        AppealFrame::ShowNotice(error + FormatWithText("\nID '%s'", appeal.GetAppealID().AsText()));
        return FALSE;
    }
    return TRUE;
}

// Reloads the appeal from the database and refreshes the view. A missing connection or a failed
// reload or init returns silently and leaves the current view as it is.
void CAppealBaseDlg::ShowStored(CAppeal& appeal, const SCHEME::CScheme& scheme,
                                const RBD::CRegionArray& regions) {
    CString error;
    if (!connection ||
        !appeal.ReloadAppeal(*connection, AppealFrame::WindowTypeMask(windowType), &error) ||
        !appeal.InitAppeal(scheme, regions, &error, true))
        return;
    _UpdateAppeal(&appeal);
    // The answer is what follows the thread's last line; it goes back below the stored thread.
    CString typed = chatEdit ? QorControl::GetWindowText(chatEdit) : CString();
    // ReverseFind gives -1 when there is no '>', so Mid(0) keeps the whole text. For example, text
    // ending in ">\r\nok" keeps "ok" once the leading line breaks are trimmed.
    typed = typed.Mid(typed.ReverseFind('>') + 1);
    typed.TrimLeft("\r\n");
    // The typed answer is added back only when the thread was shown again and something was typed.
    if (ShowThread(appeal, 1) && chatEdit && !typed.IsEmpty())
        QorControl::SetWindowText(chatEdit, QorControl::GetWindowText(chatEdit) + typed);
}

// Frees every page and hides the dialog without deleting it. The entries become null, so a later
// destructor skips them.
BOOL CAppealBaseDlg::DestroyWindow() {
    for (CAppealDataPage*& page : pages) {
        if (!page)
            continue;
        delete page;
        page = nullptr;
    }
    hide();
    return TRUE;
}
