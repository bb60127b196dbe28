#pragma once

#include <memory>

#include "CChildFrame.h"
#include "CDocTemplate.h"
#include "CQuilletDoc.h"
#include "CQuilletView.h"
#include "CRecentFileList.h"
#include "CSchemeDF.h"
#include "t_logger_config_t.h"

class CMainFrame;
class FileDialogLanguage;
namespace QorUtilLibrary {
class CQtLanguage;
}

/// The station's application object: puts Qt's texts and file dialogs into Russian, reads the
/// project options and the station's three options, sets up the profile, the recent-file list and
/// the log, shows the main frame and loads the scheme. One per program.
class CQuillet {
public:
    using CQuilletDocTemplate = CDocTemplate<CQuilletDoc, CChildFrame, CQuilletView>;
    enum : UINT { IDR_QUILLETTYPE = 129 };
    static constexpr int RecentFileCount = 4;

    CQuillet();
    virtual ~CQuillet();
    CQuillet(const CQuillet&) = delete;
    CQuillet& operator=(const CQuillet&) = delete;

    /// The one application object; null before it is made and after it is gone.
    static CQuillet* Instance();

    /// The start-up; TRUE when the station is ready, FALSE to end the program.
    virtual BOOL InitInstance();
    /// Writes the recent-file list back to the profile.
    void ExitInstance();

    /// New: a document through the template (its create dialog).
    void OnFileNew();
    /// Open: the package file dialog, then the chosen file in a new document.
    void OnFileOpen();
    /// Opens recent-file entry `entry` (0 to 3).
    void OnOpenRecentFile(int entry);
    /// The application's share of the commands; FALSE for a command it does not answer.
    BOOL OnCommand(UINT id);

    int IsDisableNew() const { return m_nDisableNew; }
    int IsInterview() const { return m_nInterview; }
    short GetCheckVersion() const { return m_nCheckVersion; }
    CSchemeDF& GetSchemes() { return m_schemes; }
    CRecentFileList& GetRecentFiles() { return m_recentFiles; }
    CMainFrame* GetMainFrame() const { return m_mainFrame.get(); }
    CQuilletDocTemplate* GetDocTemplate() const { return m_template.get(); }
    /// Widens the main window, within `room` (the screen's free area), so that the scheme's
    /// widest blank shows without scrolling sideways, and centres it there again.
    void FitWidestForm(const QRect& room);
    /// The configuration the log was started with.
    const QorUtilLibrary::Logging::t_logger_config_t& GetLoggerConfig() const {
        return m_loggerConfig;
    }

protected:
    /// Makes the main frame; tests may fail it.
    virtual std::unique_ptr<CMainFrame> CreateMainFrame();
    /// The scheme holder's load and pointer set-up; tests may replace the scheme.
    virtual BOOL LoadScheme(CString* err);

private:
    void OpenFile(const CString& path);
    void ReadOptions();
    void StartLogger();

    int m_nDisableNew = 0;
    int m_nInterview = 0;
    short m_nCheckVersion = 0;
    CSchemeDF m_schemes;
    CRecentFileList m_recentFiles{RecentFileCount};
    QorUtilLibrary::Logging::t_logger_config_t m_loggerConfig;
    bool m_loggerStarted = false;
    std::unique_ptr<QorUtilLibrary::CQtLanguage> m_language;
    std::unique_ptr<FileDialogLanguage> m_fileDialogLanguage;
    std::unique_ptr<CMainFrame> m_mainFrame;
    std::unique_ptr<CQuilletDocTemplate> m_template;
};
