/*
 * Collects the surname, name, second name, document series and number, and participant ID used to
 * find a participant. The constructor builds six captioned edits in a group box. DoDataExchange
 * moves the texts between the edits and the members, trims them on save, runs each check, and sets
 * `fastSearch` to 1 when an ID was entered. DoModal refills the edits when the same window is
 * shown again.
 */
#include "CParticipantFindDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Check.h"
#include "DialogItems.h"
#include "SearchLayout.h"

using QorControl::ToQt;

CParticipantFindDlg::CParticipantFindDlg(QWidget* parent) : CAppealDialog(IDD, parent) {
    setWindowTitle(ToQt("Поиск участника"));
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(this);
    auto* grid = new QGridLayout(frame);
    struct Row {
        const char* label;
        UINT edit;
        UINT labelId;
    };
    // clang-format off
    const Row rows[] = {
        {"Фамилия",         IdSurname,        0},
        {"Имя",             IdName,           0},
        {"Отчество",        IdSecondName,     0},
        {"Серия документа", IdDocumentSeries, 0},
        {"Номер документа", IdDocumentNumber, 0},
        {"ID участника",    IdParticipantId,  IdIdLabel},
    };
    // clang-format on
    int line = 0;
    // Only the ID row's caption gets its own control id, which OnInitDialog uses to reach it.
    for (const Row& row : rows) {
        auto* label = new QLabel(ToQt(row.label), frame);
        if (row.labelId)
            QorControl::SetDlgCtrlID(label, row.labelId);
        auto* edit = new QLineEdit(frame);
        QorControl::SetDlgCtrlID(edit, row.edit);
        label->setBuddy(edit);
        grid->addWidget(label, line, 0);
        grid->addWidget(edit, line++, 1);
    }
    layout->addWidget(frame);
    QorControl::Search::AddOkCancel(this, layout, "Найти", "Отменить");
    // ResizeInDialogUnits converts 238 by 137 dialog units to pixels from the font's metrics.
    QorControl::Search::ResizeInDialogUnits(this, 238, 137);
}

CParticipantFindDlg::~CParticipantFindDlg() = default;

INT_PTR CParticipantFindDlg::DoModal() {
    // The window outlives a run, so a later run fills the edits from the members again.
    if (IsInitialised())
        UpdateData(FALSE);
    return CAppealDialog::DoModal();
}

BOOL CParticipantFindDlg::OnInitDialog() {
    CAppealDialog::OnInitDialog();
    // The ID caption and edit are both made visible explicitly.
    GetDlgItem(IdIdLabel)->setVisible(true);
    GetDlgItem(IdParticipantId)->setVisible(true);
    // The identifier edit takes any length: a pasted identifier may come with blanks around it.
    for (UINT id : {IdSurname, IdName, IdSecondName, IdDocumentSeries, IdDocumentNumber})
        static_cast<QLineEdit*>(GetDlgItem(id))->setMaxLength(50);
    return TRUE;
}

void CParticipantFindDlg::DoDataExchange(CDataExchange* pDX) {
    CAppealDialog::DoDataExchange(pDX);
    CString* const texts[] = {&surname,        &name,           &secondName,
                              &documentSeries, &documentNumber, &participantId};
    const UINT ids[] = {IdSurname,        IdName,           IdSecondName,
                        IdDocumentSeries, IdDocumentNumber, IdParticipantId};
    // The two arrays pair by position, so a new field must be added to both at the same index.
    for (size_t i = 0; i < std::size(ids); ++i)
        DDX_Text(pDX, ids[i], *texts[i]);
    // Trimming happens only when reading the edits. The checks below therefore see, for example, "
    // Ivanov " as "Ivanov".
    if (pDX->m_bSaveAndValidate)
        for (CString* text : texts)
            text->Trim();
    CHECK::CheckSurnameEdit(pDX, surname, 0);
    CHECK::CheckNameEdit(pDX, name, 0);
    CHECK::CheckSecondNameEdit(pDX, secondName, 0);
    CHECK::CheckDocumentSeriesEdit(pDX, documentSeries, 0);
    CHECK::CheckDocumentNumberEdit(pDX, documentNumber, 0);
    CHECK::CheckGuidEdit(pDX, participantId, 0);
    // An ID made only of blanks is empty after trimming, so it leaves `fastSearch` at 0.
    fastSearch = participantId.IsEmpty() ? 0 : 1;
}
