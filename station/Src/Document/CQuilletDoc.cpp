/*
 * Implements the station document that holds one package of forms. The document is set up from the
 * station profile, filled either by the new-package dialog or from a file, then saved, checked,
 * renumbered and closed. One current document is tracked in file-level state. SetCurrent bumps a
 * change counter, so code that ran a modal box can tell whether the document was replaced or
 * closed meanwhile, and g_closing and m_checking keep closes from overlapping each other or a
 * check. The list, view, status bar and recent-file list may be null, so each use is guarded.
 * OnCloseDocument hands the document to its closer last, and the closer may free it.
 */
#include "CQuilletDoc.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <cstdlib>

#include "CCommentCreater.h"
#include "CCreateDlg.h"
#include "CDepartment.h"
#include "CDepartmentArray.h"
#include "CProgressDialog.h"
#include "CRecentFileList.h"
#include "CScheme.h"
#include "CSchemeDF.h"
#include "CSchemeHeader.h"
#include "CSubject.h"
#include "CSubjectArray.h"
#include "CSubjectSheet.h"
#include "CSubjectSheetArray.h"
#include "CTestType.h"
#include "CTestTypeArray.h"
#include "CFileDlg.h"
#include "EssayArchiveLayout.h"
#include "FormInterfaces.h"
#include "Notifier.h"
#include "QorDatConstants.h"
#include "QorEdition.h"
#include "SchemeGlobal.h"
#include "StationProfile.h"

namespace {

// The document that OnNewDocument or LoadFromFile made current; it becomes null again on close or
// destruction.
CQuilletDoc* g_current = nullptr;
// Counts the changes of the current document: a caller whose question ran the event loop sees
// whether the document it asked about is still the current one, even at the same address.
unsigned long g_currentChanges = 0;
// A close is under way: its save question (which runs the event loop, as a modal box does) or
// the close itself. A second close meanwhile does nothing.
bool g_closing = false;

// Every change counts, including a change to null.
void SetCurrent(CQuilletDoc* document) {
    g_current = document;
    ++g_currentChanges;
}

constexpr char Ready[] = "Готов";
constexpr char Loading[] = "Загружается файл...";
constexpr char Saving[] = "Сохраняется файл...";
constexpr char Checking[] = "Проверяется файл...";
constexpr char EssayPrefix[] = "ESSAY_";

// The name of a package path: no folder, no extension.
CString FileTitle(const CString& path) {
    // Both slash kinds count as folder separators; for example, "dir/pkg.b2p" gives "pkg".
    CString name = path;
    const int slash = std::max(name.ReverseFind('/'), name.ReverseFind('\\'));
    if (slash >= 0)
        name = name.Mid(slash + 1);
    const int point = name.ReverseFind('.');
    return point >= 0 ? name.Left(point) : name;
}

bool IsZipPath(const CString& path) {
    // The extension check ignores case, so ".zip" and ".ZIP" both match.
    const int point = path.ReverseFind('.');
    if (point < 0)
        return false;
    CString extension = path.Mid(point + 1);
    extension.MakeUpper();
    return extension == "ZIP";
}

// "dd-MM-yy" of a "yyyy.MM.dd" date; empty for any other text.
CString FormExamDate(const CString& date) {
    if (date.GetLength() != 10)
        return CString();
    // Takes characters 8-9, 5-6 and 2-3, so a four-digit year becomes two digits.
    return date.Mid(8, 2) + "-" + date.Mid(5, 2) + "-" + date.Mid(2, 2);
}

QPen FramePen(COLORREF color) {
    QPen pen(StationProfile::ToQColor(color));
    // The pen is 3 wide for both frame colours.
    pen.setWidth(3);
    return pen;
}

// Restores the normal cursor however the save ends.
struct WaitCursor {
    WaitCursor() {
        // Without a GUI application no cursor is set, and the destructor restores nothing.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            active = false;
    }
    ~WaitCursor() {
        if (active)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    bool active = true;
};

}  // namespace

CQuilletDoc* CQuilletDoc::GetCurrent() {
    return g_current;
}

// The profile's department code is kept only in use mode 3 and when it is non-empty; otherwise the
// scheme's code is used.
CQuilletDoc::CQuilletDoc(const DocumentContext& context) : m_context(context) {
    const StationProfile::Values profile = StationProfile::Read();
    m_strDepartmentCode = profile.departmentCode;
    if (m_context.schemes->GetUseMode() != 3 || m_strDepartmentCode.IsEmpty())
        m_strDepartmentCode = m_context.schemes->GetDepartmentCode();
    m_nTestTypeCode = profile.testTypeCode;
    m_nSubjectCode = profile.subjectCode;
    m_nSubjectSheetCode = profile.subjectSheetCode;
    m_outerPen = FramePen(profile.outerColor);
    m_innerPen = FramePen(profile.innerColor);
    m_package.Init(m_context.schemes->GetScheme().get(), nullptr);
    m_package.InitFormatCSV(profile.fileSpacer, profile.saveHeader);
    // The viewer is created once per document, with the host as parent.
    m_viewer = new CViewerDlg(m_context.host);
    m_viewer->Create();
}

CQuilletDoc::~CQuilletDoc() {
    // Writes the last used codes back to the profile, so the next document presets the dialog with
    // them.
    StationProfile::Values codes;
    codes.departmentCode = m_strDepartmentCode;
    codes.testTypeCode = m_nTestTypeCode;
    codes.subjectCode = m_nSubjectCode;
    codes.subjectSheetCode = m_nSubjectSheetCode;
    StationProfile::WriteCodes(codes);
    // Clears the current document only when it is this one, which also bumps the change counter.
    if (g_current == this)
        SetCurrent(nullptr);
    delete m_viewer.data();
}

void CQuilletDoc::SetStatus(const char* text) {
    if (m_context.status)
        m_context.status->SetStatusText(text);
}

void CQuilletDoc::SetPathName(const CString& path, BOOL addToRecent) {
    m_strPathName = path;
    // The title is the file name without folder and extension.
    m_strTitle = FileTitle(path);
    if (addToRecent && m_context.recentFiles)
        m_context.recentFiles->Add(path);
}

void CQuilletDoc::SetLayout(SCHEME::CDepartment* department, SCHEME::CTestType* testType,
                            SCHEME::CSubject* subject, SCHEME::CSubjectSheet* subjectSheet) {
    m_pDepartment = department;
    m_pTestType = testType;
    m_pSubject = subject;
    m_pSubjectSheet = subjectSheet;
    // A null department keeps the previous code string.
    if (department)
        m_strDepartmentCode = department->GetDepartmentCode();
    // Test type and subject codes are cut to their low byte, but the sheet code is not; for
    // example, 0x105 becomes 5.
    m_nTestTypeCode = testType ? testType->GetTestTypeCode() & 0xFF : 0;
    m_nSubjectCode = subject ? subject->GetSubjectCode() & 0xFF : 0;
    m_nSubjectSheetCode = subjectSheet ? subjectSheet->GetSheetCode() : 0;
}

void CQuilletDoc::ShowHeaderLines() {
    if (!m_context.list)
        return;
    // Missing parts show as empty lines; the list is enabled in every case.
    m_context.list->SetHeaderLines(m_pDepartment ? m_pDepartment->ToString() : CString(),
                                   m_pTestType ? m_pTestType->ToString() : CString(),
                                   m_pSubject ? m_pSubject->ToString() : CString(),
                                   m_pSubjectSheet ? m_pSubjectSheet->ToString() : CString());
    m_context.list->EnableList(TRUE);
}

int CQuilletDoc::RunCreateDialog(CCreateDlg& dialog) {
    return dialog.DoModal();
}

BOOL CQuilletDoc::OnNewDocument() {
    // Any current document, this one included, must first save and close; a cancel or refusal
    // stops the new document.
    if (CQuilletDoc* current = GetCurrent(); current && !current->SaveAndClose())
        return FALSE;
    CCreateDlg dialog(*m_context.schemes, m_context.host);
    // The dialog opens on the codes last used by this document or read from the profile.
    dialog.m_strDepartmentCode = m_strDepartmentCode;
    dialog.m_nTestTypeCode = m_nTestTypeCode;
    dialog.m_nSubjectCode = m_nSubjectCode;
    dialog.m_nSheetCode = m_nSubjectSheetCode;
    if (RunCreateDialog(dialog) != QDialog::Accepted)
        return FALSE;
    SetModifiedFlag(FALSE);

    // Converted for the form fields to "dd-MM-yy"; an empty date gives an empty text.
    m_strFormExamDate = FormExamDate(dialog.m_strExamDate);
    m_strFormExamPointCode = dialog.m_strExamPointCode;
    m_strFormAuditorium = dialog.m_strAuditoriumCode;
    SetLayout(dialog.m_pDepartment, dialog.m_pTestType, dialog.m_pSubject, dialog.m_pSubjectSheet);
    ShowHeaderLines();

    // The header names what the package holds, as a package read from a CSV file does, so that
    // a saved binary package names its department and layout.
    package_header_t& header = m_package.GetHeader();
    m_package.SetDepartment(m_pDepartment);
    header.TestTypeCode = m_pTestType ? m_pTestType->GetTestTypeCode() : 0;
    header.SubjectCode = m_pSubject ? m_pSubject->GetSubjectCode() : 0;
    // PackageKind is left as it was when no sheet was chosen.
    if (m_pSubjectSheet)
        header.PackageKind = m_pSubjectSheet->GetSheetCode();
    header.PackageName = dialog.m_strDocumentName;
    if (!dialog.m_strExamDate.IsEmpty())
        header.ExamDate = dialog.m_strExamDate;
    if (!m_strFormExamPointCode.IsEmpty())
        header.StationCode = std::atol(m_strFormExamPointCode);
    if (!m_strFormAuditorium.IsEmpty())
        header.AuditoriumCode = m_strFormAuditorium;
    m_package.SetVersion(QorEdition::LibraryVersion);

    // Made current before the first form is added, and the number tracker is reset, so numbering
    // is taken from this package alone.
    SetCurrent(this);
    m_imageNumbers.Reset();
    m_pCurrentSheet = AddSheet();
    SetTitle(dialog.m_strDocumentName);
    return TRUE;
}

// Builds a form for the current sheet layout, prefills subject and department fields (and for
// sheet code 3 the exam fields), gives it the next free number, and adds it to the package and the
// list.
CSheetValue* CQuilletDoc::AddSheet() {
    _smart_ptr_t<CSheetValue> sheet(new CSheetValue);
    sheet->Init(m_context.schemes->GetScheme().get(), m_pSubjectSheet, nullptr);

    CString text;
    text.Format("%02d", int(m_pSubject ? m_pSubject->GetSubjectCode() : 0));
    sheet->SetValueByDatabaseFieldCode(text, 13, 1);
    sheet->SetValueByDatabaseFieldCode(m_pSubject ? m_pSubject->GetSubjectName() : CString(), 14,
                                       1);
    // A four-character department code "1234" is split into "12" and "34".
    sheet->SetValueByDatabaseFieldCode(m_strDepartmentCode.Left(2), 2, 1);
    sheet->SetValueByDatabaseFieldCode(m_strDepartmentCode.Right(2), 4, 1);
    if (m_nSubjectSheetCode == 3) {
        sheet->SetValueByDatabaseFieldCode(m_strFormExamPointCode, 7, 1);
        sheet->SetValueByDatabaseFieldCode(m_strFormAuditorium, 8, 1);
        sheet->SetValueByDatabaseFieldCode(m_strFormExamDate, 206, 1);
    }
    // Followed form by form rather than read from every form, so that adding stays cheap in a
    // package of thousands.
    const long largest = m_imageNumbers.Largest(m_package);
    // For example, a largest number of 41 gives the new form number "42".
    text.Format("%ld", largest + 1);
    sheet->SetValueByDatabaseFieldCode(text, 1, 1);

    SCHEME::CTasksConfig* config = m_pSubject ? m_pSubject->GetTasksConfig() : nullptr;
    // The exercise and criterion cursors live in the config. Each criterion takes two consecutive
    // indexes: its exercise text at field 420 index n and its own text at field 421 index n+1. Two
    // criteria thus fill indexes 1-2 and 3-4.
    if ((m_nSubjectSheetCode == 4 || m_nSubjectSheetCode == 5) && config &&
        !config->GetExercises().empty()) {
        long number = 1;
        for (int e = config->FirstOrDefaultExercise(); e; e = config->MoveNextExercise()) {
            const SCHEME::CTasksConfig::exercise_t* exercise = config->GetCurrentExercise();
            for (int c = config->FirstOrDefaultCriterion(); c; c = config->MoveNextCriterion()) {
                sheet->SetValueByDatabaseFieldCode(exercise->DisplayValue, 420, number);
                sheet->SetValueByDatabaseFieldCode(config->GetCurrentCriterion()->DisplayValue, 421,
                                                   number + 1);
                number += 2;
            }
        }
    }

    // The package holds the smart pointer, so the raw pointer returned below stays valid while the
    // form is in the package.
    m_package.Add(sheet);
    if (m_context.list)
        m_context.list->AddRow(sheet.get());
    return sheet.get();
}

// Takes the layout of an essay archive from the registry department and the scheme's essay layout,
// then builds the title from the archive name.
BOOL CQuilletDoc::TakeEssayLayout(const CString& name, CString* err) {
    CCommentCreater comment(err, "CQuilletDoc::TakeEssayLayout");
    long useMode = 0;
    CString departmentCode = "0000", departmentName;
    if (!SCHEME::GLOBAL::GetUseMode(useMode, err) ||
        !SCHEME::GLOBAL::GetDepartmentCode(departmentCode, err) ||
        !SCHEME::GLOBAL::GetDepartmentName(departmentName, err)) {
        comment.AddError("Ошибка получения данных из реестра.");
        return FALSE;
    }
    const SCHEME::CScheme& scheme = *m_context.schemes->GetScheme();
    SCHEME::CDepartment* department = nullptr;
    // The department is looked up only when the scheme has any departments.
    if (scheme.GetDepartments()->Size() > 0)
        department = scheme.GetDepartments()->GetByCode(departmentCode).get();
    SCHEME::CTestType* testType = nullptr;
    SCHEME::CSubject* subject = nullptr;
    SCHEME::CSubjectSheet* subjectSheet = nullptr;
    SCHEME::EssayArchiveLayout(scheme, testType, subject, subjectSheet);
    SetLayout(department, testType, subject, subjectSheet);
    // Without a scheme department the registry code is kept, so the title and forms still carry
    // it.
    if (!department)
        m_strDepartmentCode = departmentCode;

    // ESSAY_<number>_<text>_<ddMMyyyy>_...: the text after the last underscore is no token.
    std::vector<CString> tokens;
    // sizeof counts the terminator, hence the minus one to skip exactly the prefix.
    CString rest = name.Mid(int(sizeof EssayPrefix) - 1);
    // For "ESSAY_12_ab_ddMMyyyy_rest", the tokens are "12", "ab" and "ddMMyyyy"; "rest" is dropped
    // because no underscore follows it.
    for (int cut = rest.Find('_'); cut >= 0; cut = rest.Find('_')) {
        tokens.push_back(rest.Left(cut));
        rest = rest.Mid(cut + 1);
    }
    const long number = tokens.size() > 0 ? std::atol(tokens[0]) : 0;
    const CString text = tokens.size() > 1 ? tokens[1] : CString();
    CString date;
    if (tokens.size() > 2)
        date = tokens[2].Mid(4, 4) + tokens[2].Mid(2, 2) + tokens[2].Mid(0, 2);
    CString title;
    // Department code, sheet code as two digits, test type, the literal "2-01-", the number padded
    // to six digits, the text, "--" and the date; for example, number 12 becomes "000012".
    title.Format("%s%02d%d2-01-%06ld-%s--%s", m_strDepartmentCode.GetString(),
                 int(m_nSubjectSheetCode), int(m_nTestTypeCode), number, text.GetString(),
                 date.GetString());
    SetTitle(title);
    m_package.GetHeader().PackageName = title;
    return TRUE;
}

BOOL CQuilletDoc::AcceptVersion(CString* err) {
    CCommentCreater comment(err, "CQuilletDoc::AcceptVersion");
    const CString product = QorDat::CompatibleVersion;
    // The file is accepted when its version is among the supported ones, or when HasLowerVersion
    // accepts it under the context's checkVersion setting.
    if (!m_package.HasSupportedVersion(product, nullptr) &&
        !m_package.HasLowerVersion(product, m_context.checkVersion, nullptr)) {
        CString text;
        // The long message with all versions is used unless the package version equals the library
        // version with build 0.
        if (!(m_package.GetVersion() == CVersion(QorEdition::LibraryVersion, 0))) {
            text.Format(
                "Среди поддерживаемых версий ('%s'), а так же версии проекта ('%s') не "
                "найдены ни версия дистрибутива ('%s'), ни версия сборки ('%s')",
                m_package.GetSupportedVersionsString().GetString(),
                m_package.GetVersion().ToShortString().GetString(), product.GetString(),
                QorEdition::LibraryVersion);
        } else {
            text.Format("Версия файла не поддерживается текущей версией приложения ('%s').",
                        product.GetString());
        }
        comment.CreateComment(text, 0);
        return FALSE;
    }
    const long library = m_package.GetHeader().LibraryVersion;
    // Even an accepted file fails when the scheme header does not support the library version in
    // its header.
    if (!m_context.schemes->GetScheme()->GetHeader()->IsVersionSupported(library)) {
        CString text;
        text.Format(
            "Ошибка! Версия библиотеки из файла (%08ld) не совместима с текущей версией "
            "приложения!",
            library);
        comment.CreateComment(text, 0);
        return FALSE;
    }
    return TRUE;
}

BOOL CQuilletDoc::LoadFromFile(const CString& path, CString* err) {
    CCommentCreater comment(err, "CQuilletDoc::LoadFromFile");
    SetStatus(Loading);
    const CString name = FileTitle(path);
    // The check is case-sensitive: only names starting with "ESSAY_" take the essay path.
    if (name.Left(int(sizeof EssayPrefix) - 1) != EssayPrefix) {
        // Passed in as the current department and taken back as FileNameInformation leaves it.
        SCHEME::CDepartment* department = m_pDepartment;
        SCHEME::CTestType* testType = nullptr;
        SCHEME::CSubject* subject = nullptr;
        SCHEME::CSubjectSheet* subjectSheet = nullptr;
        if (!m_context.schemes->GetScheme()->FileNameInformation(name, department, testType,
                                                                 subject, subjectSheet, 0, err)) {
            SetStatus(Ready);
            return FALSE;
        }
        SetLayout(department, testType, subject, subjectSheet);
    } else if (!TakeEssayLayout(name, err)) {
        SetStatus(Ready);
        return FALSE;
    }

    m_package.SetDepartment(m_pDepartment);
    m_imageNumbers.Reset();
    long fresh = -1;
    if (!m_package.LoadFile(path, fresh, err)) {
        SetStatus(Ready);
        return FALSE;
    }
    // A file that loads without any forms is refused as being in the wrong format.
    if (m_package.Size() == 0) {
        comment.CreateComment("Ошибка загрузки полей бланка. Вероятная причина: неверный формат!",
                              0);
        SetStatus(Ready);
        return FALSE;
    }
    if (!AcceptVersion(err)) {
        SetStatus(Ready);
        return FALSE;
    }

    ShowHeaderLines();
    // Made current only after every check has passed, so a failed load leaves the current document
    // as it was.
    SetCurrent(this);
    m_pCurrentSheet = m_package.Get(0).get();
    // Falls back to a new form when the first entry is null.
    if (!m_pCurrentSheet)
        m_pCurrentSheet = AddSheet();
    if (m_context.list)
        m_context.list->FillList(m_package);
    // The essay title from TakeEssayLayout is kept, because SetPathName would replace it with the
    // file name.
    const CString title = m_strTitle;
    // The path is taken from the package, not from the argument.
    SetPathName(m_package.GetFilePath());
    if (name.Left(int(sizeof EssayPrefix) - 1) == EssayPrefix)
        SetTitle(title);
    SetModifiedFlag(FALSE);
    SetStatus(Ready);
    return TRUE;
}

BOOL CQuilletDoc::SaveToFile(const CString& path, CString* err) {
    SetStatus(Saving);
    // The view writes its shown form back first, so unsaved edits reach the file.
    if (m_context.view)
        m_context.view->StoreSheet();
    WaitCursor wait;
    if (!m_package.SaveFile(path, err)) {
        SetStatus(Ready);
        return FALSE;
    }
    // Condition 13 still counts as saved; the operator only gets a notice.
    if (m_package.GetCondition() == 13)
        AfxMessageBox("Файл сохранён, есть ошибки проверки!", MB_OK | MB_ICONINFORMATION);
    SetStatus(Ready);
    SetPathName(path);
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CQuilletDoc::ChooseSavePath(CString& path, const CString& proposed, BOOL extended) {
    const SCHEME::CScheme& scheme = *m_context.schemes->GetScheme();
    std::unique_ptr<CFileDlg> dialog;
    // The extended dialog is used for Save As; the plain one has the "b2p" extension and asks
    // before overwriting.
    if (extended)
        dialog = std::make_unique<CFileDlgEx>(scheme, proposed);
    else
        dialog = std::make_unique<CFileDlg>(
            scheme, FALSE, "b2p", proposed,
            CFileDlg::OFN_OVERWRITEPROMPT | CFileDlg::OFN_HIDEREADONLY, CFileDlg::OpenFilter);
    dialog->SetDocumentPath(m_strPathName);
    if (dialog->DoModal() != IDOK)
        return FALSE;
    path = dialog->GetPathName();
    return TRUE;
}

// An essay archive is not written back: its package is offered under its title as a B2P file.
CString CQuilletDoc::ProposedName() const {
    // For example, an archive titled "pkg" is offered as "pkg.b2p".
    return IsZipPath(m_strPathName) ? m_strTitle + ".b2p" : m_strTitle;
}

void CQuilletDoc::OnFileSave() {
    // With no path yet, or an essay archive open, saving goes through Save As.
    if (m_strPathName.IsEmpty() || IsZipPath(m_strPathName)) {
        OnFileSaveAs();
        return;
    }
    CString error;
    if (!SaveToFile(m_strPathName, &error))
        AfxMessageBox(error, MB_OK | MB_ICONSTOP);
}

void CQuilletDoc::OnFileSaveAs() {
    CString path;
    if (!ChooseSavePath(path, ProposedName(), TRUE))
        return;
    CString error;
    if (!SaveToFile(path, &error))
        AfxMessageBox(error, MB_OK | MB_ICONSTOP);
}

BOOL CQuilletDoc::SaveModified() {
    if (!IsModified())
        return TRUE;
    const unsigned long changes = g_currentChanges;
    const int answer =
        AfxMessageBox("Сохранить изменения в документе?", MB_YESNOCANCEL | MB_ICONQUESTION);
    // The box ran the event loop: the document may have gone in it, and is not touched then.
    if (answer == IDCANCEL || g_currentChanges != changes)
        return FALSE;
    // No leaves the changes unsaved but lets the caller go on.
    if (answer == IDNO)
        return TRUE;
    CString path = m_strPathName;
    // A new document or an archive needs a path first; cancelling the file dialog cancels the
    // whole question.
    if ((path.IsEmpty() || IsZipPath(path)) && !ChooseSavePath(path, ProposedName(), FALSE))
        return FALSE;
    CString error;
    if (!SaveToFile(path, &error)) {
        AfxMessageBox(error, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    return TRUE;
}

BOOL CQuilletDoc::SaveAndClose(QWidget* frame) {
    // Refused while another close is under way, while a check runs, or when this document is not
    // the current one.
    if (g_closing || m_checking || g_current != this)
        return FALSE;
    g_closing = true;
    // Resets the flag on every return below.
    struct Over {
        ~Over() { g_closing = false; }
    } over;
    const unsigned long changes = g_currentChanges;
    if (!SaveModified())
        return FALSE;
    // The question ran the event loop: the document may have gone in it.
    if (g_currentChanges != changes)
        return FALSE;
    if (frame)
        PreCloseFrame(frame);
    OnCloseDocument();
    return TRUE;
}

void CQuilletDoc::PreCloseFrame(QWidget* frame) {
    if (frame)
        frame->showNormal();
}

void CQuilletDoc::OnCloseDocument() {
    // The list is cleared only when this document was the current one.
    if (g_current == this) {
        SetCurrent(nullptr);
        if (m_context.list) {
            m_context.list->SetHeaderLines(CString(), CString(), CString(), CString());
            m_context.list->EnableList(FALSE);
        }
    }
    // The package lets go of its forms and of the folders its essay archives were unpacked to.
    m_pCurrentSheet = nullptr;
    m_package.DeInit();
    m_imageNumbers.Reset();
    // The closer may free this document: nothing of it is touched afterwards.
    if (const auto closer = m_closer)
        closer(this);
}

Platform::IMessageTarget* CQuilletDoc::BeginProgress() {
    // Replaces any earlier progress window held in m_progress.
    auto* progress = new CProgressDialog();
    progress->Create();
    m_progress.reset(progress);
    return progress;
}

void CQuilletDoc::EndProgress() {
    if (auto* progress = dynamic_cast<CProgressDialog*>(m_progress.get()))
        progress->Destroy();
    m_progress.reset();
}

BOOL CQuilletDoc::CheckPackage(int* ok, CString* err) {
    *ok = 0;
    SetStatus(Checking);
    // However the check ends, refused or failed, nothing is being checked any more. Until then the
    // package stays open: a close let in by the progress window would delete it under the check.
    m_checking = true;
    struct Idle {
        CQuilletDoc& doc;
        ~Idle() {
            doc.m_checking = false;
            doc.SetStatus(Ready);
        }
    } idle{*this};
    if (m_context.view)
        m_context.view->StoreSheet();
    if (m_strPathName.IsEmpty()) {
        if (err)
            *err = "Сохраните файл перед проверкой.";
        return FALSE;
    }
    // The check fills m_errors and viewerText; the department code is passed as a copy, so
    // m_strDepartmentCode keeps its value.
    HWND progress = BeginProgress();
    m_errors.DeleteAll();
    CString checkError, viewerText;
    CString departmentCode = m_strDepartmentCode;
    if (!m_package.DoCheck(*ok, &m_errors, progress, &checkError, &m_cross, &departmentCode,
                           &viewerText)) {
        AfxMessageBox(checkError);
        m_progress.reset();
        return FALSE;
    }
    if (m_context.view)
        m_context.view->ShowSheet(FALSE);
    // The viewer receives the errors and text of the last check; OnCheck decides whether it is
    // shown.
    m_viewer->SetViewerData(&m_errors, nullptr, &viewerText);
    EndProgress();
    return TRUE;
}

void CQuilletDoc::OnCheck() {
    int ok = 0;
    CString error;
    if (CheckPackage(&ok, &error)) {
        m_viewer->ShowWindow(ok == 0 ? 5 : 0);
        return;
    }
    // A failed DoCheck has already shown its own box and leaves `error` empty, so only the refusal
    // of an unsaved package is shown here.
    if (!error.IsEmpty())
        AfxMessageBox(error, MB_OK | MB_ICONSTOP);
}

void CQuilletDoc::OnRenumber() {
    if (m_context.view)
        m_context.view->StoreSheet();
    CString number;
    long position = 0;
    // Positions count every entry, null ones too; for example, three forms with a null second one
    // are numbered 1 and 3.
    for (const auto& form : m_package) {
        number.Format("%ld", ++position);
        if (form)
            form->SetValueByDatabaseFieldCode(number, 1, 1);
    }
    // Every number was rewritten in place.
    m_imageNumbers.Reset();
    if (m_context.list)
        m_context.list->FillList(m_package);
    // The first form becomes current, or none when the package is empty.
    m_pCurrentSheet = m_package.Size() > 0 ? m_package.Get(0).get() : nullptr;
    if (m_context.view)
        m_context.view->ShowSheet(FALSE);
}

void CQuilletDoc::FormChanged(const CSheetValue& form) {
    // Keeps the number tracker up to date, so AddSheet need not read every form.
    m_imageNumbers.Changed(form);
}

void CQuilletDoc::SetOuterColor(const QColor& color) {
    m_outerPen = FramePen(StationProfile::FromQColor(color));
    // Only the frame is redrawn; the form contents stay as they are.
    if (m_context.view)
        m_context.view->RedrawFrame();
}

void CQuilletDoc::SetInnerColor(const QColor& color) {
    m_innerPen = FramePen(StationProfile::FromQColor(color));
    if (m_context.view)
        m_context.view->RedrawFrame();
}
