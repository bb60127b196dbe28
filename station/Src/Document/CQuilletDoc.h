#pragma once

#include <QPen>
#include <QPointer>
#include <functional>
#include <memory>

#include "CCrossSheetValue.h"
#include "CSheetValueArray.h"
#include "CString.h"
#include "CViewerData.h"
#include "CViewerDlg.h"
#include "ImageNumbers.h"
#include "MessageTarget.h"

class CCreateDlg;
class CRecentFileList;
class CSchemeDF;
class IFormList;
class IFormView;
class IStatusLine;
class QMainWindow;
class QWidget;

namespace SCHEME {
class CDepartment;
class CSubject;
class CSubjectSheet;
class CTestType;
}  // namespace SCHEME

/// What a package document works with beside its package: the scheme holder, the application's
/// check-version value, the windows around it and the recent-file list. Null windows are left
/// out (tests give doubles).
struct DocumentContext {
    CSchemeDF* schemes = nullptr;
    short checkVersion = 0;
    /// The main window the error viewer docks into.
    QMainWindow* host = nullptr;
    IFormView* view = nullptr;
    IFormList* list = nullptr;
    IStatusLine* status = nullptr;
    CRecentFileList* recentFiles = nullptr;
};

/// The station's document: one package of forms of one department, test type, subject and
/// answer sheet, the form being keyed, the errors of the last check and the docked viewer that
/// shows them. At most one document is current at a time.
class CQuilletDoc {
public:
    explicit CQuilletDoc(const DocumentContext& context);
    virtual ~CQuilletDoc();
    CQuilletDoc(const CQuilletDoc&) = delete;
    CQuilletDoc& operator=(const CQuilletDoc&) = delete;

    /// The current document, null when none is open.
    static CQuilletDoc* GetCurrent();

    /// Offers the current document for saving and closes it, runs the create dialog and starts
    /// the package with its first form. FALSE when the operator cancelled.
    virtual BOOL OnNewDocument();
    /// Lets go of the current-document role and the package; then the closer (the binding of
    /// document, frame and view) takes the frame and the document away.
    virtual void OnCloseDocument();
    /// Asks to save a modified document; FALSE to stop what the caller was doing, also when the
    /// document stopped being current while the question was up.
    virtual BOOL SaveModified();
    /// File > Close, and what New, Open and the close boxes do first: asks to save a modified
    /// document and closes it, `frame` (the frame whose close box asked) put into its normal state
    /// first. One close at a time: FALSE, and nothing done, while another close or its question
    /// is under way or the document is being checked, for a document that is not current, on
    /// Cancel, or when the document was no longer current once the question (which runs the event
    /// loop) was answered.
    BOOL SaveAndClose(QWidget* frame = nullptr);
    /// Before the document closes through its frame's close box: the frame in its normal state.
    virtual void PreCloseFrame(QWidget* frame);

    /// Reads a package file (B2P, CSV, XML by extension) or an essay archive ("ESSAY_...zip").
    BOOL LoadFromFile(const CString& path, CString* err);
    /// Writes the package; the format follows the extension.
    BOOL SaveToFile(const CString& path, CString* err);
    /// Appends a new form filled with what the package knows and returns it; its image number
    /// follows the largest in the package.
    CSheetValue* AddSheet();
    /// The operator's values of `form` were written back into it.
    void FormChanged(const CSheetValue& form);
    /// Checks the saved package; `ok` 0 when some form failed. FALSE when refused or failed.
    BOOL CheckPackage(int* ok, CString* err);

    void OnFileSave();
    void OnFileSaveAs();
    void OnCheck();
    void OnRenumber();

    void SetOuterColor(const QColor& color);
    void SetInnerColor(const QColor& color);

    BOOL IsModified() const { return m_bModified; }
    void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }
    CString GetPathName() const { return m_strPathName; }
    /// Takes the path; `addToRecent` puts it into the recent-file list.
    void SetPathName(const CString& path, BOOL addToRecent = TRUE);
    CString GetTitle() const { return m_strTitle; }
    void SetTitle(const CString& title) { m_strTitle = title; }

    /// Called once the document has closed; the binding frees the frame and the document.
    void SetCloser(std::function<void(CQuilletDoc*)> closer) { m_closer = std::move(closer); }
    void SetView(IFormView* view) { m_context.view = view; }
    IFormView* GetView() const { return m_context.view; }
    IFormList* GetFormList() const { return m_context.list; }

    CSheetValueArray& GetPackage() { return m_package; }
    CSheetValue* GetCurrentSheet() const { return m_pCurrentSheet; }
    void SetCurrentSheet(CSheetValue* sheet) { m_pCurrentSheet = sheet; }
    CViewerData& GetErrors() { return m_errors; }
    CViewerDlg* GetViewer() const { return m_viewer.data(); }
    const QPen& GetOuterPen() const { return m_outerPen; }
    const QPen& GetInnerPen() const { return m_innerPen; }
    CString GetDepartmentCode() const { return m_strDepartmentCode; }
    long GetTestTypeCode() const { return m_nTestTypeCode; }
    long GetSubjectCode() const { return m_nSubjectCode; }
    long GetSubjectSheetCode() const { return m_nSubjectSheetCode; }
    SCHEME::CDepartment* GetDepartment() const { return m_pDepartment; }
    SCHEME::CSubjectSheet* GetSubjectSheet() const { return m_pSubjectSheet; }
    CString GetFormExamDate() const { return m_strFormExamDate; }

protected:
    /// Runs the create dialog; tests answer it in place of the operator.
    virtual int RunCreateDialog(CCreateDlg& dialog);
    /// The progress window of a check, shown; tests record its messages instead.
    virtual Platform::IMessageTarget* BeginProgress();
    /// Closes the progress window.
    virtual void EndProgress();
    /// Whether this program may take the loaded package: its versions and its library version.
    BOOL AcceptVersion(CString* err);

private:
    void SetLayout(SCHEME::CDepartment* department, SCHEME::CTestType* testType,
                   SCHEME::CSubject* subject, SCHEME::CSubjectSheet* subjectSheet);
    void ShowHeaderLines();
    void SetStatus(const char* text);

    /// The department, layout and title of an essay archive named `name`.
    BOOL TakeEssayLayout(const CString& name, CString* err);
    /// Asks the package file dialog where to save, `proposed` offered; FALSE on Cancel. `extended`
    /// is the save-as form, the other adds the package extension to a name typed without one.
    BOOL ChooseSavePath(CString& path, const CString& proposed, BOOL extended);
    CString ProposedName() const;

    DocumentContext m_context;
    SCHEME::CDepartment* m_pDepartment = nullptr;
    CString m_strDepartmentCode;
    long m_nTestTypeCode = -1;
    SCHEME::CTestType* m_pTestType = nullptr;
    long m_nSubjectCode = -1;
    SCHEME::CSubject* m_pSubject = nullptr;
    long m_nSubjectSheetCode = -1;
    SCHEME::CSubjectSheet* m_pSubjectSheet = nullptr;
    CSheetValueArray m_package;
    ImageNumbers m_imageNumbers;
    CSheetValue* m_pCurrentSheet = nullptr;
    CCrossSheetValue m_cross;
    QPen m_outerPen;
    QPen m_innerPen;
    CViewerData m_errors;
    QPointer<CViewerDlg> m_viewer;
    CString m_strFormExamDate;
    CString m_strFormExamPointCode;
    CString m_strFormAuditorium;

    BOOL m_bModified = FALSE;
    CString m_strPathName;
    CString m_strTitle;
    std::function<void(CQuilletDoc*)> m_closer;
    std::unique_ptr<Platform::IMessageTarget> m_progress;
    // A check is under way: its progress window runs posted events, a close box's click among them.
    bool m_checking = false;
};
