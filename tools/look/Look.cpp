/*
 * Keeps the table of dialog factories, which fill it at static initialisation, and builds the
 * Context those factories draw on. Open must succeed before the accessors are used, since they
 * dereference the connection and fixtures it makes. Open connects, stores the region and scheme
 * fixtures, points the station's folders into the run's temporary folder, loads the register and
 * starts a station session. Appeal adds result and appeal rows, then loads and keeps the record.
 * The destructor deletes the session's rows and releases held objects in a set order.
 */
#include "Look.h"

#include <QVBoxLayout>

#include <cstdio>

#include "AppealUtils.h"
#include "CAppealDataPage.h"
#include "CodePage.h"
#include "DbTestServer.h"

namespace Look {

namespace {

// A function-local static is built on first use, so registrations from other files' file-scope
// constants work whatever order those files are initialised in.
std::map<std::string, Factory>& Registry() {
    static std::map<std::string, Factory> dialogs;
    return dialogs;
}

}  // namespace

bool Register(const char* name, Factory factory) {
    // On a duplicate name the first factory stays and the second is dropped; true is returned
    // either way.
    if (!Registry().emplace(name, std::move(factory)).second)
        std::fprintf(stderr, "qor-look: %s is registered twice\n", name);
    return true;
}

const std::map<std::string, Factory>& Dialogs() {
    return Registry();
}

std::unique_ptr<QDialog> HostPage(CAppealDataPage* page, const CAppeal* appeal) {
    auto host = std::make_unique<QDialog>();
    host->setWindowTitle(QString::fromUtf8(CodePage::Cp1251ToUtf8(page->PageName().str())));
    auto* layout = new QVBoxLayout(host.get());
    // Created with the host as parent, the page is deleted with the host; it is added to the
    // layout and shown the appeal only after it exists.
    page->Create(page->GetTemplateId(), host.get());
    layout->addWidget(page);
    page->UpdatePage(appeal);
    return host;
}

Context::~Context() {
    // The station's blocks and session row go with the run.
    if (m_connection && !m_client.GetSession()->GetSessionID2().IsNull()) {
        // m_connection is null when Open failed before connecting, and a null session id means no
        // session was started, so neither case deletes rows.
        const CString session = m_client.GetSession()->GetSessionID2().AsText();
        DbTest::Exec(Database(), "DELETE FROM rt_Blocks WHERE SessionFK = ?",
                     {CDatabaseParam(session)});
        DbTest::Exec(Database(), "DELETE FROM rt_Sessions WHERE SessionID = ?",
                     {CDatabaseParam(session)});
    }
    // The records and what the dialogs borrowed go before the rows they were read from.
    m_kept.clear();
    // These are reset in the reverse of the order Open made them, and before m_client, m_settings
    // and m_folders would otherwise be destroyed.
    m_appeals.clear();
    m_results.reset();
    m_scheme.reset();
    m_region.reset();
}

bool Context::Open(CString* error) {
    if (!DbTest::ConnectString()) {
        *error = "QOR_TEST_DB_CONN is not set: start the test server (scripts/test-servers.sh)";
        return false;
    }
    DbTest::FillSettings(m_dbSettings);
    m_connection = std::make_unique<CConnectionDB>(m_dbSettings);
    if (!m_connection->Open(error))
        return false;
    m_region = std::make_unique<AppealTest::RegionFixture>(Database());
    m_scheme = std::make_unique<AppealTest::AppealSchemeFixture>(Database());
    // If the region fails, the scheme is not built.
    if (!m_region->Build() || !m_scheme->Build()) {
        *error = "the fixture region or the appeal scheme could not be stored";
        return false;
    }
    const CString folders = m_folders.path().toLocal8Bit().constData();
    m_settings.SetNetworkServer("127.0.0.1");
    m_settings.SetDesktopProjects(folders + "/projects/");
    m_settings.SetImageSheets(folders + "/images/");
    m_settings.SetViewAppendix(folders + "/view/");
    m_results = std::make_unique<AppealTest::AppealResults>(*m_region, Database());
    // An empty register counts as a failed load.
    if (Register().Size() == 0) {
        *error = "the register of the fixture region does not load";
        return false;
    }
    // A station of its own, numbered by the process as the tests' stations are, so a run beside
    // them takes no station of theirs.
    DbTest::FillSettings(*m_client.GetDBSettings());
    // For process id 12345: 12345 % 1000 = 345, and 20000 + 3450 = 23450; stations fall in
    // 20000..29990 in steps of 10.
    const long station = 20000 + (getpid() % 1000) * 10;
    // A nonzero return from StartSession is taken as success.
    return m_client.GetSession()->StartSession("127.0.0.1", 0, 0, station, 0,
                                               *m_client.GetConnection(), error) != 0;
}

CAppeal* Context::Appeal(long appealType, long condition, long examId) {
    const auto result = m_results->AddResult(examId, "Смирнова", "Анна", "Сергеевна");
    const CString id = result.humanTestId.IsEmpty()
                           ? CString()
                           : m_results->AddAppeal(result, appealType, condition);
    CAppealArray appeals;
    CString error;
    // The result must have a human id and an appeal row, the load must find exactly one appeal of
    // that type's mask, and it must initialise against the scheme and register.
    if (id.IsEmpty() ||
        !appeals.LoadAppealArray(CGuid(result.humanTestId), AppealUtils::ConvertToMask(appealType),
                                 Database(), &error) ||
        appeals.Size() != 1 || !appeals.InitAppealArray(Scheme(), Register(), &error)) {
        std::fprintf(stderr, "qor-look: no appeal of type %ld: %s\n", appealType,
                     error.GetString());
        return nullptr;
    }
    // Holding the record here keeps the returned pointer valid until the context ends.
    m_appeals.push_back(appeals.Get(0ul));
    return m_appeals.back().get();
}

}  // namespace Look
