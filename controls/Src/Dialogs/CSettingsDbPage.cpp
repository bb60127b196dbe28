/*
 * A property page for database connection settings, all held in m_settings: type and driver
 * combos, server, database name, file, login, password and two time-outs. OnInitDialog fills the
 * combos from fixed tables and selects the stored codes. A driver change switches between the
 * server fields and the file fields. DoDataExchange moves the fields into m_settings and refuses
 * them when a required value is missing or a trial connection fails, and OnApply saves the result
 * to the registry.
 */
#include "CSettingsDbPage.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>

#include "CConnectionDB.h"
#include "DialogItems.h"
#include "Notifier.h"
#include "OdbcDrivers.h"

namespace {

/// The ODBC driver names the connection strings of CSettingsDB ask for.
const char* OdbcDriverName(long code) {
    // A code without a name here is reported as not installed.
    switch (code) {
        case CSettingsDB::DriverSqlServer:
            return "SQL Server";
        case CSettingsDB::DriverAccess:
            return "Microsoft Access Driver (*.mdb)";
        case CSettingsDB::DriverPostgreSQL:
            return "PostgreSQL Unicode";
        default:
            return nullptr;
    }
}

const CEnum::CItem* ItemOf(QComboBox* combo) {
    if (!combo || combo->currentIndex() < 0)
        return nullptr;
    // The item data is the address of a table entry stored by Fill; it stays valid because both
    // tables are function statics.
    return reinterpret_cast<const CEnum::CItem*>(combo->currentData().value<quintptr>());
}

/// Fills a combo from a table (item data: the entry) and selects the entry with the code, or
/// the first one when none has it.
void Fill(QComboBox* combo, const CEnum& table, long code, bool markUnavailable) {
    combo->clear();
    int select = -1;
    for (const CEnum::CItem& item : table) {
        combo->addItem(QorControl::ToQt(item.name),
                       QVariant::fromValue(reinterpret_cast<quintptr>(&item)));
        // If codes repeat, the first entry with the code is selected.
        if (item.code == code && select < 0)
            select = combo->count() - 1;
        // Drivers that are not installed stay in the list but are disabled, so they cannot be
        // picked, though the stored code can still select one.
        if (markUnavailable && !CSettingsDbPage::IsDriverAvailable(item.code)) {
            auto* model = qobject_cast<QStandardItemModel*>(combo->model());
            if (QStandardItem* entry = model ? model->item(combo->count() - 1) : nullptr)
                entry->setEnabled(false);
        }
    }
    // A code that matches no entry selects the first entry, and an empty table selects nothing.
    combo->setCurrentIndex(select >= 0 ? select : (combo->count() > 0 ? 0 : -1));
}

QLineEdit* AddEdit(QGridLayout* grid, QWidget* page, int row, const char* label, UINT id,
                   int limit) {
    grid->addWidget(new QLabel(QorControl::ToQt(label), page), row, 0);
    auto* edit = new QLineEdit(page);
    QorControl::SetDlgCtrlID(edit, id);
    // A limit of 0 leaves Qt's default maximum length.
    if (limit > 0)
        edit->setMaxLength(limit);
    grid->addWidget(edit, row, 1);
    return edit;
}

void Refuse(CDataExchange* pDX, const CString& message) {
    AfxMessageBox(message, MB_OK | MB_ICONINFORMATION);
    pDX->Fail();
}

}  // namespace

// Type, driver and time-outs start at 0, and the controls are built here so that GetDlgItem finds
// them before OnInitDialog.
CSettingsDbPage::CSettingsDbPage() : CPropertyPage(IDD, CString()) {
    m_settings.SetTypeDB(0);
    m_settings.SetDriverDB(0);
    m_settings.SetConnectTimeout(0);
    m_settings.SetQueryTimeout(0);
    BuildControls();
}

CSettingsDbPage::~CSettingsDbPage() = default;

const CEnum& CSettingsDbPage::GetTypes() {
    static const CEnum table = CEnum::CItem(3, "Global") | CEnum::CItem(1, "Network") |
                               CEnum::CItem(4, "Desktop") | CEnum::CItem(2, "ERBD") |
                               CEnum::CItem(5, "Local");
    return table;
}

const CEnum& CSettingsDbPage::GetDrivers() {
    static const CEnum table = CEnum::CItem(CSettingsDB::DriverSqlServer, "SQL Server") |
                               CEnum::CItem(CSettingsDB::DriverAccess, "Microsoft Access") |
                               CEnum::CItem(CSettingsDB::DriverPostgreSQL, "PostgreSQL Unicode");
    return table;
}

BOOL CSettingsDbPage::IsDriverAvailable(long code) {
    const char* name = OdbcDriverName(code);
    // True only when the code has a driver name and that driver is found installed.
    return name && QorControl::Internal::IsOdbcDriverInstalled(name) ? TRUE : FALSE;
}

void CSettingsDbPage::BuildControls() {
    auto* grid = new QGridLayout(this);
    int row = 0;
    for (auto [label, id] : {std::pair{"Тип базы данных", UINT(IdTypeDB)},
                             std::pair{"Тип драйвера", UINT(IdDriverDB)}}) {
        grid->addWidget(new QLabel(QorControl::ToQt(label), this), row, 0);
        auto* combo = new QComboBox(this);
        QorControl::SetDlgCtrlID(combo, id);
        grid->addWidget(combo, row++, 1);
    }
    AddEdit(grid, this, row++, "Сервер базы данных", IdServerDB, 50);
    AddEdit(grid, this, row++, "Имя базы данных", IdNameDB, 50);
    // The file edit is read-only, so a file can be set only through the browse button.
    QLineEdit* file = AddEdit(grid, this, row, "Файл базы данных", IdFileDB, 0);
    file->setReadOnly(true);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    QorControl::SetDlgCtrlID(browse, IdBrowseFileDB);
    grid->addWidget(browse, row++, 2);
    AddEdit(grid, this, row++, "Логин", IdLogin, 50);
    AddEdit(grid, this, row++, "Пароль", IdPassword, 50)->setEchoMode(QLineEdit::Password);
    // Time-outs accept digits only, at most three, so the value ranges from empty up to 999.
    const QRegularExpression digits(QStringLiteral("[0-9]*"));
    for (auto [label, id] : {std::pair{"Время соединения", UINT(IdConnectTimeout)},
                             std::pair{"Время  запроса", UINT(IdQueryTimeout)}}) {
        QLineEdit* edit = AddEdit(grid, this, row++, label, id, 3);
        edit->setValidator(new QRegularExpressionValidator(digits, edit));
    }
    grid->setRowStretch(row, 1);

    // activated reacts only to a choice the user makes, which is why OnInitDialog calls both
    // handlers itself after filling.
    QObject::connect(Combo(IdTypeDB), &QComboBox::activated, this, [this] { OnSelchangeTypeDB(); });
    QObject::connect(Combo(IdDriverDB), &QComboBox::activated, this,
                     [this] { OnSelchangeDriverDB(); });
    QObject::connect(browse, &QPushButton::clicked, this, [this] { OnBrowseFileDB(); });
    // Runs once all the edits exist, because it looks them up by ID.
    OnCtlColor();
}

QComboBox* CSettingsDbPage::Combo(UINT id) const {
    return qobject_cast<QComboBox*>(GetDlgItem(id));
}

BOOL CSettingsDbPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    Fill(Combo(IdTypeDB), GetTypes(), m_settings.GetTypeDB(), false);
    // The handler copies the selected code into m_settings, so a stored code missing from the
    // table is replaced by the first entry's code.
    OnSelchangeTypeDB();
    Fill(Combo(IdDriverDB), GetDrivers(), m_settings.GetDriverDB(), true);
    OnSelchangeDriverDB();
    return TRUE;
}

void CSettingsDbPage::OnSelchangeTypeDB() {
    if (const CEnum::CItem* item = ItemOf(Combo(IdTypeDB)))
        m_settings.SetTypeDB(int(item->code));
}

void CSettingsDbPage::OnSelchangeDriverDB() {
    const CEnum::CItem* item = ItemOf(Combo(IdDriverDB));
    if (!item)
        return;
    m_settings.SetDriverDB(int(item->code));
    // A server driver names server and database; a file driver names its file.
    bool server;
    // An unknown code leaves the edits enabled or disabled as they were.
    switch (item->code) {
        case CSettingsDB::DriverSqlServer:
        case CSettingsDB::DriverPostgreSQL:
            server = true;
            break;
        case CSettingsDB::DriverAccess:
            server = false;
            break;
        default:
            return;
    }
    GetDlgItem(IdServerDB)->setEnabled(server);
    GetDlgItem(IdNameDB)->setEnabled(server);
    GetDlgItem(IdFileDB)->setEnabled(!server);
    GetDlgItem(IdBrowseFileDB)->setEnabled(!server);
}

void CSettingsDbPage::OnBrowseFileDB() {
    const QString path = QFileDialog::getOpenFileName(
        this, QString(), QString(), QorControl::ToQt("База данных MS Access (*.mdb)"), nullptr,
        QFileDialog::DontUseNativeDialog);
    if (path.isEmpty())
        return;
    QString withExtension = path;
    // ".mdb" is added only when the path has no dot anywhere, so "/home/u.x/base" is kept
    // unchanged.
    if (!withExtension.contains(QChar('.')))
        withExtension += QStringLiteral(".mdb");
    QorControl::SetWindowText(GetDlgItem(IdFileDB), QorControl::FromQt(withExtension));
}

void CSettingsDbPage::OnCtlColor() {
    // Disabled edits keep the active background, so a greyed-out field still looks like an edit.
    for (UINT id : {UINT(IdServerDB), UINT(IdFileDB), UINT(IdNameDB)}) {
        QWidget* edit = GetDlgItem(id);
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Disabled, QPalette::Base,
                         palette.color(QPalette::Active, QPalette::Base));
        edit->setPalette(palette);
    }
}

void CSettingsDbPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    // Type and driver are checked first, because the field checks below read the driver code that
    // the combo handler set in m_settings.
    _CheckTypeDB(pDX);
    _CheckDriverDB(pDX);

    // The locals start from m_settings, so the same exchanges fill the controls on load and read
    // them back on save.
    CString server = m_settings.GetServerDB(), name = m_settings.GetNameDB();
    CString file = m_settings.GetFileDB(), login = m_settings.GetLogin();
    CString password = m_settings.GetPassword();
    int connectTimeout = m_settings.GetConnectTimeout();
    int queryTimeout = m_settings.GetQueryTimeout();

    DDX_Text(pDX, IdServerDB, server);
    _CheckServerDB(pDX, server);
    DDX_Text(pDX, IdNameDB, name);
    _CheckNameDB(pDX, name);
    DDX_Text(pDX, IdFileDB, file);
    _CheckFileDB(pDX, file);
    DDX_Text(pDX, IdLogin, login);
    _CheckLogin(pDX, login);
    DDX_Text(pDX, IdPassword, password);
    // The connection is tried with the time-outs on the page, so they are read first.
    DDX_Text(pDX, IdConnectTimeout, connectTimeout);
    DDX_Text(pDX, IdQueryTimeout, queryTimeout);
    // The settings are written before the password check, because that check opens a connection
    // from m_settings.
    if (pDX->m_bSaveAndValidate) {
        m_settings.SetServerDB(server);
        m_settings.SetNameDB(name);
        m_settings.SetFileDB(file);
        m_settings.SetLogin(login);
        m_settings.SetPassword(password);
        m_settings.SetConnectTimeout(connectTimeout);
        m_settings.SetQueryTimeout(queryTimeout);
    }
    _CheckPassword(pDX, password);
}

void CSettingsDbPage::_CheckTypeDB(CDataExchange* pDX) {
    if (pDX->m_bSaveAndValidate && !ItemOf(Combo(IdTypeDB)))
        Refuse(pDX, "Выберите тип базы данных.");
}

void CSettingsDbPage::_CheckDriverDB(CDataExchange* pDX) {
    if (pDX->m_bSaveAndValidate && !ItemOf(Combo(IdDriverDB)))
        Refuse(pDX, "Выберите тип драйвера.");
}

void CSettingsDbPage::_CheckServerDB(CDataExchange* pDX, const CString& value) {
    // Only the SQL Server driver requires a server and database name; PostgreSQL leaves them
    // optional here.
    if (pDX->m_bSaveAndValidate && m_settings.GetDriverDB() == CSettingsDB::DriverSqlServer &&
        value.IsEmpty())
        Refuse(pDX, "Введите имя сервера базы данных.");
}

void CSettingsDbPage::_CheckNameDB(CDataExchange* pDX, const CString& value) {
    if (pDX->m_bSaveAndValidate && m_settings.GetDriverDB() == CSettingsDB::DriverSqlServer &&
        value.IsEmpty())
        Refuse(pDX, "Введите имя базы данных.");
}

void CSettingsDbPage::_CheckFileDB(CDataExchange* pDX, const CString& value) {
    if (pDX->m_bSaveAndValidate && m_settings.GetDriverDB() == CSettingsDB::DriverAccess &&
        value.IsEmpty())
        Refuse(pDX, "Выберите файл базы данных.");
}

void CSettingsDbPage::_CheckLogin(CDataExchange*, const CString&) {}

void CSettingsDbPage::_CheckPassword(CDataExchange* pDX, const CString&) {
    if (!pDX->m_bSaveAndValidate)
        return;
    // A copy of m_settings is opened as a trial connection, and its error text is shown if it
    // fails.
    const CSettingsDB settings(m_settings);
    CString error;
    CConnectionDB connection(settings);
    if (!connection.Open(&error))
        Refuse(pDX, error);
}

BOOL CSettingsDbPage::OnApply() {
    // The page's values are assigned over a settings object built from m_root, and only that
    // object is saved; a save error is shown and the page is not applied.
    CSettingsDB target(m_root);
    target = m_settings;
    CString error;
    if (!target.SaveRegistry(&error)) {
        AfxMessageBox(error, MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    return TRUE;
}
