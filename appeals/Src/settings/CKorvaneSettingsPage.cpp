/*
 * A settings page that builds its own Qt controls, tags each one with a dialog id and then reaches
 * them only through those ids. DoDataExchange moves the two texts and the four check states
 * between those controls and m_settings. The browse button writes a chosen folder into the
 * image-sheets edit. OnApply saves a copy of m_settings to the registry.
 */
#include "CKorvaneSettingsPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

#include "DIRFN.h"
#include "DialogItems.h"
#include "IFileChooser.h"
#include "Notifier.h"

CKorvaneSettingsPage::CKorvaneSettingsPage() : CPropertyPage(IDD, CString()) {
    // m_settings starts cleared before any control exists, so nothing is exchanged until
    // DoDataExchange runs.
    m_settings._Clear();
    BuildControls();
}

CKorvaneSettingsPage::~CKorvaneSettingsPage() = default;

void CKorvaneSettingsPage::BuildControls() {
    auto* grid = new QGridLayout(this);
    int row = 0;
    // Each pair adds one row, with the label in column 0 and the edit in column 1. After this
    // loop, row is 2.
    for (auto [label, id] : {std::pair{"Сервер Network", UINT(IdNetworkServer)},
                             std::pair{"Бланки", UINT(IdImageSheets)}}) {
        grid->addWidget(new QLabel(QorControl::ToQt(label), this), row, 0);
        auto* edit = new QLineEdit(this);
        QorControl::SetDlgCtrlID(edit, id);
        // Both edits keep the window's background, the disabled server edit too.
        QPalette palette = edit->palette();
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::Base,
                             palette.color(QPalette::Active, QPalette::Base));
        edit->setPalette(palette);
        grid->addWidget(edit, row++, 1);
    }
    // This lookup finds the edit by the id the loop gave it, so it must run after the loop. The
    // server value is shown but cannot be typed.
    GetDlgItem(IdNetworkServer)->setEnabled(false);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    QorControl::SetDlgCtrlID(browse, IdBrowseImageSheets);
    // Row 1 is the image-sheets edit, the second pair, so the button sits to its right.
    grid->addWidget(browse, 1, 2);
    for (auto [label, id] :
         {std::pair{"Печатать разделительный лист", UINT(IdPrintList)},
          std::pair{"Печатать бланки для всех апелляций и перепроверок", UINT(IdPrintAll)},
          std::pair{"Не печатать бланки регистрации", UINT(IdNotPrintR)},
          std::pair{"Печатать второй комплект бланков №2", UINT(IdAnotherSheetsC)}}) {
        auto* box = new QCheckBox(QorControl::ToQt(label), this);
        QorControl::SetDlgCtrlID(box, id);
        // Each box spans all three columns, taking rows 2 to 5.
        grid->addWidget(box, row++, 0, 1, 3);
    }
    // Row 6 absorbs spare height, keeping the controls packed at the top.
    grid->setRowStretch(row, 1);
    QObject::connect(browse, &QPushButton::clicked, this, [this] { OnBrowseImageSheets(); });
}

void CKorvaneSettingsPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IdNetworkServer, m_settings.GetNetworkServerRef());
    _CheckNetworkServer(pDX);
    DDX_Text(pDX, IdImageSheets, m_settings.GetImageSheetsRef());
    _CheckImageSheets(pDX);
    _CheckDesktopProjects(pDX);
    DDX_Check(pDX, IdPrintList, m_settings.GetPrintListRef());
    DDX_Check(pDX, IdPrintAll, m_settings.GetPrintAllRef());
    DDX_Check(pDX, IdNotPrintR, m_settings.GetNotPrintRRef());
    DDX_Check(pDX, IdAnotherSheetsC, m_settings.GetAnotherSheetsCRef());
}

// Any server and any folder is taken: the folders are created when the settings are applied.
void CKorvaneSettingsPage::_CheckNetworkServer(CDataExchange*) {}

void CKorvaneSettingsPage::_CheckImageSheets(CDataExchange*) {}

void CKorvaneSettingsPage::_CheckDesktopProjects(CDataExchange*) {}

void CKorvaneSettingsPage::OnBrowseImageSheets() {
    QorUtilLibrary::FileChoice choice;
    choice.title = "Выбор папки";
    const CString folder = QorUtilLibrary::GetFileChooser().Folder(choice);
    // An empty result leaves the edit unchanged.
    if (folder.IsEmpty())
        return;
    // Only the edit changes here. m_settings picks up the folder at the next data exchange.
    QorControl::SetWindowText(GetDlgItem(IdImageSheets), DIRFN::IOSlash(folder, 1));
}

BOOL CKorvaneSettingsPage::OnApply() {
    CKorvaneSettings settings;
    settings._Clear();
    settings = m_settings;
    CString error;
    // On failure the error text is shown and FALSE is returned, so the apply does not complete.
    if (!settings.SaveRegistry(&error)) {
        AfxMessageBox(error, MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    return TRUE;
}
