/*
 * Builds the "Форматы..." dialog and the About box as Qt dialogs whose widgets are named by
 * numeric ids, so `GetDlgItem(id)` finds them with `findChild`. `CFormatDlg` reads the file type,
 * delimiter and header switch from the profile when built. `DoModal` runs `OnInitDialog`, which
 * fills the lists and connects their change signals to keep the members current, then `exec`.
 * `done` writes the members back on every close. `CAboutDlg` shows the icon and two lines built
 * from the version resource's texts.
 */
#include "CFormatDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "StationProfile.h"
#include "StationResources.h"
#include "StationText.h"

namespace {

// The object name is the id, the key `GetDlgItem` searches by.
QPushButton* Button(QWidget* parent, int id, const char* text) {
    auto* button = new QPushButton(Station::ToQt(text), parent);
    button->setObjectName(QString::number(id));
    return button;
}

}  // namespace

CFormatDlg::CFormatDlg(QWidget* parent) : QDialog(parent) {
    // Read once; the members hold these values until `done` writes them back.
    const StationProfile::Values profile = StationProfile::Read();
    m_nFileType = profile.fileType;
    m_cDelimiter = profile.fileSpacer;
    m_nHeader = profile.saveHeader;

    setObjectName(QString::number(IDD));
    setWindowTitle(Station::ToQt("Форматы..."));
    setFont(StationResources::DialogFont());
    setWindowIcon(StationResources::Icon(StationResources::IDR_MAINFRAME));
    // Sized from the dialog's resource size, found by `IDD`.
    resize(StationResources::DialogPixels(IDD));
    auto* grid = new QGridLayout(this);
    m_fileType = new QComboBox(this);
    m_fileType->setObjectName(QString::number(IdFileType));
    m_delimiter = new QComboBox(this);
    m_delimiter->setObjectName(QString::number(IdDelimiter));
    m_header = new QCheckBox(Station::ToQt("Записывать названия полей "), this);
    m_header->setObjectName(QString::number(IdHeader));
    grid->addWidget(new QLabel(Station::ToQt("Тип файла"), this), 0, 0);
    grid->addWidget(m_fileType, 0, 1);
    grid->addWidget(new QLabel(Station::ToQt("Разделитель"), this), 1, 0);
    grid->addWidget(m_delimiter, 1, 1);
    grid->addWidget(m_header, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    QPushButton* apply = Button(this, IdOk, "Применить");
    QPushButton* cancel = Button(this, IdCancel, "Отменить");
    apply->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(apply);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 3, 0, 1, 2);
    connect(apply, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CFormatDlg::~CFormatDlg() = default;

QWidget* CFormatDlg::GetDlgItem(int id) const {
    return findChild<QWidget*>(QString::number(id));
}

BOOL CFormatDlg::OnInitDialog() {
    m_fileType->clear();
    // Each item's data is the value stored in `m_nFileType`; any stored value but 1 shows CSV.
    m_fileType->addItem(QStringLiteral("CSV"), 0);
    m_fileType->addItem(QStringLiteral("XML"), 1);
    m_fileType->setCurrentIndex(m_nFileType == 1 ? 1 : 0);
    m_delimiter->clear();
    // The data is the character's code, which `OnSelectDelimiter` casts back to a char. A stored
    // delimiter other than '#' shows ';', but `m_cDelimiter` keeps the stored one until a
    // selection changes.
    m_delimiter->addItem(QStringLiteral(";"), int(';'));
    m_delimiter->addItem(QStringLiteral("#"), int('#'));
    m_delimiter->setCurrentIndex(m_cDelimiter == '#' ? 1 : 0);
    m_header->setChecked(m_nHeader != 0);
    // Called before connecting, so visibility matches the first type without a signal. It also
    // takes `m_nFileType` from the list, so a stored 2 becomes 0.
    OnSelectFileType();
    // Connected after filling, so `clear` and `addItem` above trigger no handler.
    connect(m_fileType, &QComboBox::currentIndexChanged, this, [this] { OnSelectFileType(); });
    connect(m_delimiter, &QComboBox::currentIndexChanged, this, [this] { OnSelectDelimiter(); });
    return TRUE;
}

void CFormatDlg::OnSelectFileType() {
    m_nFileType = m_fileType->currentData().toInt();
    // The delimiter and the header line belong to CSV files only.
    m_delimiter->setVisible(m_nFileType == 0);
    m_header->setVisible(m_nFileType == 0);
}

void CFormatDlg::OnSelectDelimiter() {
    m_cDelimiter = char(m_delimiter->currentData().toInt());
}

void CFormatDlg::OnOK() {
    // The only place the header switch is read; cancel keeps the value read from the profile.
    m_nHeader = m_header->isChecked() ? 1 : 0;
    accept();
}

void CFormatDlg::OnCancel() {
    reject();
}

void CFormatDlg::done(int result) {
    // However the dialog closes, the file type and delimiter chosen in it are kept; the header
    // switch only on "Применить" (the one read stays otherwise).
    StationProfile::WriteFileType(m_nFileType);
    StationProfile::WriteFormat(m_cDelimiter, m_nHeader);
    QDialog::done(result);
}

int CFormatDlg::DoModal() {
    // `OnInitDialog` is not called on its own before `exec`, so showing the dialog any other way
    // leaves the lists empty.
    if (!OnInitDialog())
        return QDialog::Rejected;
    return exec();
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QString::number(IDD));
    setWindowTitle(Station::ToQt("О программе Quillet"));
    setFont(StationResources::DialogFont());
    const QIcon icon = StationResources::Icon(StationResources::IDR_MAINFRAME);
    setWindowIcon(icon);
    // A minimum size rather than a fixed one, so the box may grow to fit its texts.
    setMinimumSize(StationResources::DialogPixels(IDD));
    auto* layout = new QGridLayout(this);
    auto* picture = new QLabel(this);
    picture->setPixmap(icon.pixmap(32, 32));
    // The icon spans both text rows, top-aligned beside them.
    layout->addWidget(picture, 0, 0, 2, 1, Qt::AlignTop);
    auto* program = new QLabel(Station::ToQt(ProgramLine()), this);
    program->setObjectName(QStringLiteral("program"));
    auto* version = new QLabel(Station::ToQt(VersionLine()), this);
    version->setObjectName(QStringLiteral("version"));
    layout->addWidget(program, 0, 1);
    layout->addWidget(version, 1, 1);
    QPushButton* close = Button(this, IdClose, "Закрыть");
    close->setDefault(true);
    layout->addWidget(close, 0, 2);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

CString CAboutDlg::ProgramLine() {
    CString text;
    // For example "Quillet, версия 1.2" if those were the resource's product name and file
    // version.
    text.Format("%s, версия %s", StationResources::ProductName, StationResources::FileVersion);
    return text;
}

CString CAboutDlg::VersionLine() {
    CString text;
    text.Format("Версия продукта %s", StationResources::ProductVersion);
    return text;
}
