#pragma once

// The look tool's registry of dialogs and the world they open on: the test server with the
// fixture region, the appeal scheme stored as a scheme version, its register, the station's
// settings and a network client. Each dialog registers itself from one file of dialogs/:
//
//   QOR_LOOK_DIALOG(CParticipantFindDlg) {
//       auto dialog = std::make_unique<CParticipantFindDlg>(nullptr);
//       dialog->SetWindowType(context.WindowType());
//       return dialog;
//   }
#include <QDialog>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AppealScheme.h"
#include "CAppeal.h"
#include "CConnectionDB.h"
#include "CKorvaneSettings.h"
#include "CQORClient.h"
#include "CSettingsDB.h"

class CAppealDataPage;

namespace Look {

class Context {
public:
    explicit Context(long windowType) : m_windowType(windowType) {}
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    /// Opens the test server of QOR_TEST_DB_CONN and builds the fixture region and the appeal
    /// scheme on it; false with the reason in `error`.
    bool Open(CString* error);

    /// The window type given on the command line (default 1).
    long WindowType() const { return m_windowType; }
    CConnectionDB& Connection() { return *m_connection; }
    CDatabase& Database() { return m_connection->GetConnection(); }
    SCHEME::CScheme& Scheme() { return m_scheme->Scheme(); }
    RBD::CRegionArray& Register() { return m_results->Register(); }
    /// Folders in a private temporary folder of the run, printing choices off.
    CKorvaneSettings& Settings() { return m_settings; }
    /// Not logged in, with a station session of this run started: blocks it takes belong to
    /// that session and go with it when the context ends.
    CQORClient& Client() { return m_client; }
    AppealTest::RegionFixture& Region() { return *m_region; }
    AppealTest::AppealResults& Results() { return *m_results; }

    /// An appeal of `appealType` in `condition` on a new result of `examId` (an exam of the
    /// appeal scheme or the region's own), loaded with its sub-records and initialised; the
    /// context keeps it. Null (with the reason on stderr) when that fails.
    CAppeal* Appeal(long appealType, long condition,
                    long examId = AppealTest::AppealScheme::CompositionExamID);

    /// Keeps an object the dialog borrows until the context goes.
    template <class T>
    T* Keep(std::unique_ptr<T> object) {
        T* kept = object.get();
        m_kept.push_back(std::shared_ptr<void>(std::move(object)));
        return kept;
    }

private:
    long m_windowType;
    CSettingsDB m_dbSettings;
    std::unique_ptr<CConnectionDB> m_connection;
    std::unique_ptr<AppealTest::RegionFixture> m_region;
    std::unique_ptr<AppealTest::AppealSchemeFixture> m_scheme;
    std::unique_ptr<AppealTest::AppealResults> m_results;
    QTemporaryDir m_folders;
    CKorvaneSettings m_settings;
    CQORClient m_client;
    std::vector<_smart_ptr_t<CAppeal>> m_appeals;
    std::vector<std::shared_ptr<void>> m_kept;
};

/// Makes the dialog, its host objects set; the tool runs it modally (DoModal for the kit's
/// dialogs) and deletes it afterwards.
using Factory = std::function<std::unique_ptr<QDialog>(Context&)>;

/// A plain dialog holding one appeal page the way an appeal dialog holds it: the page is created
/// as its child (and deleted with it), then shown `appeal` (which may be null).
std::unique_ptr<QDialog> HostPage(CAppealDataPage* page, const CAppeal* appeal);

/// Registers a dialog under its class name; true, so a file-scope constant can hold the call.
bool Register(const char* name, Factory factory);
/// Every registered dialog by class name.
const std::map<std::string, Factory>& Dialogs();

}  // namespace Look

/// Registers the factory whose body follows under the class's name.
#define QOR_LOOK_DIALOG(Class)                                                                \
    static std::unique_ptr<QDialog> Look_##Class(Look::Context& context);                     \
    [[maybe_unused]] static const bool kLook_##Class = Look::Register(#Class, &Look_##Class); \
    static std::unique_ptr<QDialog> Look_##Class([[maybe_unused]] Look::Context& context)
