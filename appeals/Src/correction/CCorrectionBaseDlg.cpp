/*
 * Base for dialogs that show one correction: a four-column compare list of participant, old and
 * new values, a combo that switches between data pages stacked in one place, a chat edit for the
 * comment thread, and a button row ending in Close. Derived dialogs add pages with AddPage and
 * buttons with AddButton. Pages must be added before this class's OnInitDialog runs, since
 * _CreatePages builds the combo from them then. _UpdateCorrection fills the twelve rows, refreshes
 * every page and reloads the chat. StoreChatComment adds the typed message and saves it through
 * the correction, putting back the earlier state when that fails.
 */
#include "CCorrectionBaseDlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "CArea.h"
#include "CConnectionDB.h"
#include "CCorrection.h"
#include "CCorrectionDataPage.h"
#include "CDocType.h"
#include "CEditEx.h"
#include "CReportCtrl.h"
#include "CSchool.h"
#include "DialogItems.h"
#include "RbdRegion.h"

using QorControl::ToQt;

namespace {

// clang-format off
const char* const RowLabels[CCorrectionBaseDlg::RowCount] = {
    "Регион", "Район", "Учреждение", "Фамилия", "Имя", "Отчество", "Серия документа",
    "Номер документа", "Тип документа", "Пол", "Класс", "Дата рождения",
};
// clang-format on

// A missing participant, school, area or region leaves its cell empty.
CString SchoolText(const RBD::CSchool* school) {
    return school ? school->ToString() : CString();
}
CString AreaText(const RBD::CArea* area) {
    return area ? area->ToString() : CString();
}
CString RegionText(const RBD::CRegion* region) {
    return region ? region->ToString() : CString();
}
CString SexText(const CEnum::CItem* sex) {
    return sex ? sex->name : CString();
}

}  // namespace

CCorrectionBaseDlg::CCorrectionBaseDlg(UINT templateId, QWidget* parent)
    : CAppealDialog(templateId, parent) {
    auto* layout = new QVBoxLayout(this);
    compareList = new CReportCtrl(this);
    QorControl::SetDlgCtrlID(compareList, IdCompareList);
    compareList->setMinimumSize(740, 260);
    layout->addWidget(compareList);
    m_pageCombo = new QComboBox(this);
    QorControl::SetDlgCtrlID(m_pageCombo, IdPageCombo);
    layout->addWidget(m_pageCombo);
    m_pagePlace = new QWidget(this);
    QorControl::SetDlgCtrlID(m_pagePlace, IdPagePlace);
    m_pagePlace->setMinimumHeight(190);
    // The stretch factor 1 lets the page area take the height the dialog gains.
    layout->addWidget(m_pagePlace, 1);
    chatEdit = new CEditEx(this);
    QorControl::SetDlgCtrlID(chatEdit, IdChat);
    chatEdit->setMinimumHeight(120);
    layout->addWidget(chatEdit);
    m_buttons = new QHBoxLayout;
    m_buttons->addStretch(1);
    auto* close = new QPushButton(ToQt("Закрыть"), this);
    QorControl::SetDlgCtrlID(close, IDCANCEL);
    close->setAutoDefault(false);
    QObject::connect(close, &QPushButton::clicked, this, [this] { OnCancel(); });
    m_buttons->addWidget(close);
    layout->addLayout(m_buttons);
    QObject::connect(m_pageCombo, &QComboBox::activated, this,
                     [this] { OnSelchangeCorrectionData(); });
}

// Pages given to AddPage belong to the dialog and are deleted with it.
CCorrectionBaseDlg::~CCorrectionBaseDlg() {
    for (CCorrectionDataPage*& page : pages) {
        delete page;
        page = nullptr;
    }
}

QPushButton* CCorrectionBaseDlg::AddButton(UINT id, const char* caption,
                                           std::function<void()> handler) {
    auto* button = new QPushButton(ToQt(caption), this);
    QorControl::SetDlgCtrlID(button, id);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, this, std::move(handler));
    // Close is the last item, so new buttons go just before it. For example, the first call sees
    // count 2 (stretch, Close) and inserts at 1, giving stretch, new button, Close.
    m_buttons->insertWidget(m_buttons->count() - 1, button);
    return button;
}

void CCorrectionBaseDlg::DoDataExchange(CDataExchange*) {
    // The edit and the list are bound by their ids when the dialog is built.
}

BOOL CCorrectionBaseDlg::OnInitDialog() {
    chat.Init(this, IdChat, connection);
    CAppealDialog::OnInitDialog();

    listFont = QFont(QStringLiteral("Arial"), 12);
    compareList->SetExtendedStyle(CReportCtrl::LVS_EX_GRIDLINES |
                                  CReportCtrl::LVS_EX_FULLROWSELECT | CReportCtrl::LVS_EX_FLATSB);
    compareList->setSortingEnabled(false);
    compareList->setFont(listFont);
    compareList->InsertColumn(0, "", CReportCtrl::LVCFMT_LEFT, 130);
    compareList->InsertColumn(1, "Данные участника", CReportCtrl::LVCFMT_LEFT, 200);
    compareList->InsertColumn(2, "Старые данные", CReportCtrl::LVCFMT_LEFT, 200);
    compareList->InsertColumn(3, "Новые данные", CReportCtrl::LVCFMT_LEFT, 200);
    // These labels show until the first update; _UpdateItem rewrites column 0 with its own label.
    for (int row = 0; row < RowCount; ++row)
        compareList->InsertItem(row, RowLabels[row]);

    // Needs the pages from AddPage and the page place already laid out.
    _CreatePages();

    // 144 twips: 7.2 points.
    QFont chatFont(QStringLiteral("MS Sans Serif"));
    chatFont.setPointSizeF(7.2);
    chatEdit->setFont(chatFont);
    QPalette palette = chatEdit->palette();
    palette.setColor(QPalette::Text, QColor(50, 50, 50));
    chatEdit->setPalette(palette);

    CString error;
    // On failure the type list is emptied, so every document-type cell shows an empty text.
    if (!connection || !docTypes.LoadDB(*connection, &error)) {
        docTypes.Clear();
        AppealFrame::ShowNotice("Ошибка загрузки типов документов при просмотре коррекции!\n" +
                                error);
    }
    return TRUE;
}

void CCorrectionBaseDlg::AddPage(CCorrectionDataPage* page) {
    pages.push_back(page);
    page->Create(IdPageTemplate, this);
}

void CCorrectionBaseDlg::PlacePages() {
    // Every page gets the placeholder's rectangle; the resize handler repeats this so the pages
    // follow the dialog.
    const QRect place = m_pagePlace->geometry();
    for (CCorrectionDataPage* page : pages) {
        if (page)
            page->setGeometry(place);
    }
}

void CCorrectionBaseDlg::resizeEvent(QResizeEvent* event) {
    CAppealDialog::resizeEvent(event);
    PlacePages();
}

void CCorrectionBaseDlg::_CreatePages() {
    PlacePages();
    for (CCorrectionDataPage* page : pages) {
        // Pages are raised above the placeholder and stay hidden until the combo selects one.
        page->raise();
        page->hide();
    }
    m_pageCombo->clear();
    for (CCorrectionDataPage* page : pages) {
        // Inactive pages get no combo entry and so stay hidden, though _UpdateCorrection still
        // calls UpdatePage on them.
        if (page->PageActive())
            m_pageCombo->addItem(ToQt(page->PageName()),
                                 QVariant::fromValue(reinterpret_cast<quintptr>(page)));
    }
    // Selects the first page, or nothing when no page is active.
    m_pageCombo->setCurrentIndex(m_pageCombo->count() ? 0 : -1);
    OnSelchangeCorrectionData();
}

void CCorrectionBaseDlg::OnSelchangeCorrectionData() {
    // With no entry selected all pages keep their current visibility.
    if (m_pageCombo->currentIndex() < 0)
        return;
    auto* shown =
        reinterpret_cast<CCorrectionDataPage*>(m_pageCombo->currentData().value<quintptr>());
    for (CCorrectionDataPage* page : pages)
        page->setVisible(page == shown);
}

void CCorrectionBaseDlg::_UpdateItem(long row, CString label, CString participantText,
                                     CString oldText, CString newText) {
    const CString texts[] = {label, participantText, oldText, newText};
    for (int column = 0; column < 4; ++column)
        compareList->SetItemText(row, column, texts[column]);
    // Exact comparison: a change of letter case is a change.
    const bool changed = oldText != newText;
    // The participant column gets its own colour when old and new differ; the label column keeps
    // the default.
    compareList->SetItemTextColor(row, 1, changed ? CurrentChangedColor : SameColor);
    compareList->SetItemTextColor(row, 2, changed ? ChangedColor : SameColor);
    compareList->SetItemTextColor(row, 3, changed ? ChangedColor : SameColor);
}

void CCorrectionBaseDlg::_UpdateCorrection(const CCorrection* correction) {
    if (!correction)
        return;
    const CParticipant* participant = correction->GetParticipant().get();
    const RBD::CSchool* school = participant ? participant->GetSchool() : nullptr;
    const RBD::CSchool* oldSchool = correction->GetOldSchool();
    const RBD::CSchool* newSchool = correction->GetNewSchool();
    // Takes a CParticipant getter as a member pointer so that one lambda covers every text field;
    // a missing participant gives an empty text.
    auto field = [participant](CString (CParticipant::*get)() const) {
        return participant ? (participant->*get)() : CString();
    };
    // Linear search of the loaded types; an unknown code or an empty list gives an empty name.
    auto docType = [this](long code) {
        for (const auto& type : docTypes) {
            if (type && type->GetTypeCode() == code)
                return type->GetTypeName();
        }
        return CString();
    };
    const bool hasParticipant = participant != nullptr;
    // The participant's region and area come from its school, so a participant without a school
    // shows empty cells there.
    _UpdateItem(0, "Регион", RegionText(school ? school->GetRegion() : nullptr),
                RegionText(correction->GetOldRegion()), RegionText(correction->GetNewRegion()));
    _UpdateItem(1, "Район", AreaText(school ? school->GetArea() : nullptr),
                AreaText(correction->GetOldArea()), AreaText(correction->GetNewArea()));
    _UpdateItem(2, "Учреждение", SchoolText(school), SchoolText(oldSchool), SchoolText(newSchool));
    _UpdateItem(3, "Фамилия", field(&CParticipant::GetSurname), correction->GetOldSurname(),
                correction->GetNewSurname());
    _UpdateItem(4, "Имя", field(&CParticipant::GetName), correction->GetOldName(),
                correction->GetNewName());
    _UpdateItem(5, "Отчество", field(&CParticipant::GetSecondName), correction->GetOldSecondName(),
                correction->GetNewSecondName());
    _UpdateItem(6, "Серия", field(&CParticipant::GetDocumentSeries),
                correction->GetOldDocumentSeries(), correction->GetNewDocumentSeries());
    _UpdateItem(7, "Номер", field(&CParticipant::GetDocumentNumber),
                correction->GetOldDocumentNumber(), correction->GetNewDocumentNumber());
    _UpdateItem(8, "Тип документа",
                hasParticipant ? docType(participant->GetDocumentTypeCode()) : CString(),
                docType(correction->GetOldDocumentTypeCode()),
                docType(correction->GetNewDocumentTypeCode()));
    _UpdateItem(9, "Пол", hasParticipant ? SexText(participant->GetParticipantSex()) : CString(),
                SexText(correction->GetOldSex()), SexText(correction->GetNewSex()));
    _UpdateItem(10, "Класс", field(&CParticipant::GetClass), correction->GetOldClass(),
                correction->GetNewClass());
    // Left(10) keeps the date and drops the time, for example "2005-03-17 00:00:00.000" gives
    // "2005-03-17".
    _UpdateItem(11, "Дата рождения", field(&CParticipant::GetBirthDay).Left(10),
                correction->GetOldBirthDay().Left(10), correction->GetNewBirthDay().Left(10));

    for (CCorrectionDataPage* page : pages)
        page->UpdatePage(correction);
    // Each update starts again on the first page.
    if (m_pageCombo->count()) {
        m_pageCombo->setCurrentIndex(0);
        OnSelchangeCorrectionData();
    }

    // An empty comment read as an empty thread, so no earlier correction's messages stay.
    const CString comment = correction->GetCorrectionComment();
    chatEdit->clear();
    CString error;
    if (!chat.Read(comment.IsEmpty() ? CString("<chat></chat>") : comment, &error)) {
        AppealFrame::ShowNotice(error);
        return;
    }
    error.Empty();
    if (!chat.DisplayText(0, &error))
        AppealFrame::ShowNotice(
            error + FormatWithText("\nID '%s'", correction->GetCorrectionID().AsText()));
}

void CCorrectionBaseDlg::StoreChatComment(CCorrection* correction) {
    // A copy of the thread, put back if any step fails, so a failed attempt adds nothing to it.
    const CChat before = chat;
    CString error;
    // An empty edit passes ReadAnswer with its text in the error: nothing to store then.
    if (!chat.ReadAnswer(&error) || !error.IsEmpty() || !chat.Write(&error)) {
        chat = before;
        AppealFrame::ShowNotice(error);
        return;
    }
    CORRECTIONRESULT request;
    request.ConditionCode = correction->GetConditionCode();
    request.Comment = chat.GetXmlText();
    // The correction's comment as it was, put back if saving fails.
    const CString stored = correction->GetCorrectionComment();
    AppealFrame::CTransactionScope transaction(*connection);
    if (!transaction.Begin(&error) || !correction->DoAction(request, *connection, &error) ||
        !transaction.Commit(&error)) {
        // The thread goes back to what is stored, the typed text stays in the edit: a retry
        // stores the message once.
        correction->SetCorrectionComment(stored);
        chat = before;
        // When it is unknown whether the commit happened, the dialog closes after reloading the
        // correction instead of showing an error.
        if (transaction.CommitUnknown())
            return AppealFrame::CloseAfterUnknownCommit(*this, error, [&](CString* why) {
                return correction->ReloadCorrection(*connection, why);
            });
        AppealFrame::ShowError(error);
        return;
    }
    // After success the whole view is rebuilt from the correction, so the chat shows the thread as
    // stored.
    _UpdateCorrection(correction);
    AppealFrame::ShowInfo("Комментарий успешно внесен в базу данных.");
}
