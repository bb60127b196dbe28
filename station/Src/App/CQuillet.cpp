/*
 * Drives the station's start-up, shutdown and file commands. InitInstance runs in a fixed order:
 * language objects, options, recent files and log; then the main frame, a DocumentContext of
 * pointers into this object and the frame, and the document template. The frame is shown before
 * the scheme loads, and it is widened for the widest form only after the load succeeds. The frame
 * passes file commands to OnCommand through a handler, and they end in the template; Instance()
 * returns the last constructed object.
 */
#include "CQuillet.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "CFileDlg.h"
#include "CQtLanguage.h"
#include "FileDialogLanguage.h"
#include "CImageData.h"
#include "CScheme.h"
#include "CSheet.h"
#include "CSheetArray.h"
#include "CListDlg.h"
#include "CMainFrame.h"
#include "StationResources.h"
#include "CProjectOptions.h"
#include "Logging.h"
#include "Notifier.h"
#include "Profile.h"
#include "QorEdition.h"

namespace {
CQuillet* g_app = nullptr;

// Zero-fills all size bytes and then copies at most size - 1 characters, so the buffer always ends
// in a terminator and longer text is cut; size must be at least one.
void CopyText(char* target, size_t size, const CString& text) {
    std::memset(target, 0, size);
    std::strncpy(target, text.GetString(), size - 1);
}
}  // namespace

CQuillet* CQuillet::Instance() {
    return g_app;
}

CQuillet::CQuillet() {
    g_app = this;
}

CQuillet::~CQuillet() {
    // The log is closed only when InitializeLogger returned non-zero.
    if (m_loggerStarted)
        QorUtilLibrary::Logging::DeinitializeLogger();
    // The documents go before the main frame whose windows they use.
    m_template.reset();
    m_mainFrame.reset();
    // The pointer is cleared only if it still points here, so another object constructed later
    // keeps its pointer.
    if (g_app == this)
        g_app = nullptr;
}

void CQuillet::ReadOptions() {
    Options::CProjectOptions options(1, CString());
    CString error;
    if (!options.Load(&error))
        AfxMessageBox(error, MB_OK);
    const CString key = options.RegistryEntry();
    // Without a registry entry the warning is shown and the three options stay at zero, yet the
    // profile still receives the key, empty or not.
    if (key.IsEmpty()) {
        AfxMessageBox("Внимание! Настройки проекта не прочитаны!\nCQuillet::nInitInstance()",
                      MB_OK);
    } else {
        // Only the exact text "1" turns an option on. atoi yields 0 for a non-numeric version
        // check.
        m_nInterview = options.GetOption<CString>("qz_interview") == "1" ? 1 : 0;
        m_nDisableNew = options.GetOption<CString>("qz_disable_new") == "1" ? 1 : 0;
        m_nCheckVersion = short(std::atoi(options.GetOption<CString>("qz_check_version")));
    }
    Profile::SetRegistryKey(key);
}

void CQuillet::StartLogger() {
    m_loggerConfig = QorUtilLibrary::Logging::t_logger_config_t();
    m_loggerConfig.csidl = 26;
    CString folder;
    folder.Format("%d.%02d\\%s.%s", 2026, 2, "Quillet", QorEdition::LibraryVersion);
    CopyText(m_loggerConfig.sub_path, sizeof m_loggerConfig.sub_path, folder);
    CopyText(m_loggerConfig.application, sizeof m_loggerConfig.application, "Quillet");
    m_loggerConfig.system_logs = 1;
    m_loggerConfig.counters = 1;
    m_loggerConfig.mode = 2;
    m_loggerConfig.min_level = 0;
    m_loggerConfig.rotate_at_start = 1;
    m_loggerConfig.max_old_files = 10;
    // Passing a local copy leaves m_loggerConfig as GetLoggerConfig reports it, whatever the call
    // does with its argument.
    QorUtilLibrary::Logging::t_logger_config_t config = m_loggerConfig;
    m_loggerStarted = QorUtilLibrary::Logging::InitializeLogger(config) != 0;
}

std::unique_ptr<CMainFrame> CQuillet::CreateMainFrame() {
    auto frame = std::make_unique<CMainFrame>();
    // The options go in before LoadFrame; a failed load returns null, and InitInstance then
    // returns FALSE.
    frame->SetDisableNew(m_nDisableNew);
    frame->SetInterview(m_nInterview);
    frame->SetRecentFiles(&m_recentFiles);
    if (!frame->LoadFrame(CMainFrame::IDR_MAINFRAME))
        return nullptr;
    return frame;
}

BOOL CQuillet::LoadScheme(CString* err) {
    return m_schemes.LoadData(err) && m_schemes.InitPointers(err);
}

BOOL CQuillet::InitInstance() {
    // Every text of the station is Russian, Qt's own and its file dialogs' too, whatever the
    // machine's locale.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        m_language = std::make_unique<QorUtilLibrary::CQtLanguage>();
        m_fileDialogLanguage = std::make_unique<FileDialogLanguage>();
    }
    // Options come first because the frame and the context use the three values read here.
    ReadOptions();
    m_recentFiles.ReadList();
    StartLogger();

    m_mainFrame = CreateMainFrame();
    if (!m_mainFrame)
        return FALSE;
    DocumentContext context;
    context.schemes = &m_schemes;
    context.checkVersion = m_nCheckVersion;
    context.host = m_mainFrame.get();
    context.status = m_mainFrame.get();
    context.list = m_mainFrame->GetFormList();
    m_mainFrame->SetApplicationHandler([this](UINT id) { return OnCommand(id); });
    context.recentFiles = &m_recentFiles;
    // The template holds the context's pointers to members and to the frame, which is why the
    // destructor resets it first.
    m_template =
        std::make_unique<CQuilletDocTemplate>(IDR_QUILLETTYPE, context, m_mainFrame->GetMdiArea());

    // The window is up while the scheme loads, and an error box stands over it.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        m_mainFrame->move(screen->availableGeometry().center() - m_mainFrame->rect().center());
    m_mainFrame->show();
    // repaint draws the window at once, before the synchronous scheme load below.
    m_mainFrame->repaint();

    CString error;
    if (LoadScheme(&error)) {
        if (QScreen* screen = m_mainFrame->screen())
            FitWidestForm(screen->availableGeometry());
        return TRUE;
    }
    // An empty error text still ends start-up, only without a box.
    if (!error.IsEmpty())
        AfxMessageBox(error, MB_OK | MB_ICONSTOP);
    return FALSE;
}

void CQuillet::FitWidestForm(const QRect& room) {
    _smart_ptr_t<SCHEME::CSheetArray> sheets;
    if (const _smart_ptr_t<SCHEME::CScheme> scheme = m_schemes.GetScheme())
        sheets = scheme->GetSheets();
    int widest = 0;
    // A missing scheme or sheet array leaves widest at 0, and sheets without an image are skipped.
    for (unsigned long i = 0; sheets && i < sheets->Size(); ++i)
        if (const auto image = sheets->Get(i)->GetImage())
            widest = std::max(widest, int(image->GetWidth()));
    CMainFrame& frame = *m_mainFrame;
    if (!widest || !frame.GetMdiArea())
        return;
    // Beside the middle area the window holds the form list and its borders; the view adds its
    // frame and a vertical scroll bar.
    const QStyle* style = frame.style();
    const int view = 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                     style->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int decoration = frame.frameGeometry().width() - frame.width();
    // Worked example: a widest image of 800, a view allowance of 18, and a frame 1000 wide around
    // a middle area of 700 want 800 + 18 + 300 = 1118. In a 1920 room with 16 of decoration the
    // width is min(1118, 1904) = 1118. That exceeds 1000, so the window grows; a narrower result
    // never shrinks it.
    const int wanted = widest + view + frame.width() - frame.GetMdiArea()->width();
    const int width = std::min(wanted, room.width() - decoration);
    if (width <= frame.width())
        return;
    frame.resize(width, frame.height());
    QRect outer = frame.frameGeometry();
    outer.moveCenter(room.center());
    frame.move(outer.topLeft());
}

void CQuillet::ExitInstance() {
    m_recentFiles.WriteList();
}

BOOL CQuillet::OnCommand(UINT id) {
    using namespace StationResources;
    if (id == ID_FILE_NEW)
        OnFileNew();
    else if (id == ID_FILE_OPEN)
        OnFileOpen();
    else if (id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_FILE4)
        OnOpenRecentFile(int(id - ID_FILE_MRU_FILE1));
    else
        return FALSE;
    return TRUE;
}

void CQuillet::OnFileNew() {
    if (m_template)
        m_template->OpenNewDocument();
}

// The file is chosen first: Cancel leaves the open document as it is.
void CQuillet::OnFileOpen() {
    if (!m_template)
        return;
    CFileDlg dialog(*m_schemes.GetScheme(), TRUE, CString(), CString(), CFileDlg::OFN_FILEMUSTEXIST,
                    CFileDlg::OpenFilter);
    // When a document is open, the dialog starts from that document's path.
    if (const CQuilletDoc* current = CQuilletDoc::GetCurrent())
        dialog.SetDocumentPath(current->GetPathName());
    if (dialog.DoModal() != IDOK)
        return;
    OpenFile(dialog.GetPathName());
}

void CQuillet::OnOpenRecentFile(int entry) {
    if (entry < 0 || entry >= int(m_recentFiles.Paths().size()))
        return;
    // The path is held by value so it stays valid even if opening changes the list.
    const CString path = m_recentFiles.Paths()[size_t(entry)];
    OpenFile(path);
}

void CQuillet::OpenFile(const CString& path) {
    if (!m_template)
        return;
    // The wait cursor is set and restored around the open only when a GUI application exists.
    if (QGuiApplication::instance())
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_template->OpenDocumentFile(path);
    if (QGuiApplication::instance())
        QGuiApplication::restoreOverrideCursor();
}
