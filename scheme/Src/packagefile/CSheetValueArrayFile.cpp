// Loading and saving a package: the format from the extension, the form layout and the header
// from the file name through the scheme, then the reader or writer of the format.
#include <cstdlib>
#include <exception>
#include <map>
#include <utility>

#include "CCommentCreater.h"
#include "CDepartment.h"
#include "CException.h"
#include "CScheme.h"
#include "CSheetValueArray.h"
#include "CSubject.h"
#include "CSubjectArray.h"
#include "CSubjectSheet.h"
#include "CSubjectSheetArray.h"
#include "CTestType.h"
#include "CTestTypeArray.h"
#include "EssayArchiveLayout.h"
#include "PackageFileName.h"
#include "PackageLayout.h"
#include "QorEdition.h"
#include "UtilErrors.h"

using namespace QorDat::Internal;

namespace {

// Database field codes that TakeHeaderFromForm reads from a form, and the two sub-kinds that
// record where the auditorium code came from.
const long kStationCode = 7;
const long kExamDate = 206;
const long kAuditoriumCode = 208;
const long kSubKindBySchool = 1;
const long kSubKindByAuditorium = 2;
// The form's values that fill the header where the file has none of its own.
void TakeHeaderFromForm(const CSheetValue& form, package_header_t& header) {
    // strtol in base 10 with no end pointer: a blank or non-numeric value gives 0, and digits
    // followed by other text keep only the leading number, so "12ab" gives 12.
    header.StationCode =
        std::strtol(form.GetValueByDatabaseFieldCode(kStationCode, 1).GetString(), nullptr, 10);
    header.ExamDate = HeaderExamDate(form.GetValueByDatabaseFieldCode(kExamDate, 1));
    const CString municipality = form.GetValueByName("Код_МСУ", 1);
    // A non-empty municipality value wins and is stored with kSubKindBySchool; only when it is
    // empty does the auditorium field fill AuditoriumCode, with kSubKindByAuditorium.
    if (!municipality.IsEmpty()) {
        header.AuditoriumCode = municipality;
        header.PackageSubKind = kSubKindBySchool;
    } else {
        header.AuditoriumCode = form.GetValueByDatabaseFieldCode(kAuditoriumCode, 1);
        header.PackageSubKind = kSubKindByAuditorium;
    }
}

// Runs `step`, turning whatever it throws into `failure` followed by the cause.
template <class Step>
int Guarded(CCommentCreater& comment, const char* failure, Step step) {
    // On success the step's own result is passed through; a thrown CException is reported and then
    // deleted, a std::exception is reported, and both give 0; exceptions of any other type are not
    // caught here.
    try {
        return step();
    } catch (CException* e) {
        comment.CreateComment(CString(failure) + "\n" + UTIL::GetExceptionMessage(e), 0);
        e->Delete();
    } catch (const std::exception& e) {
        comment.CreateComment(CString(failure) + "\n" + CString(e.what()), 0);
    }
    return 0;
}

}  // namespace

// A negative formIndex means a fresh load that clears the forms first; otherwise the file's forms
// are added after the existing ones. Returns 1 on success, 0 on failure.
int CSheetValueArray::LoadFile(const CString& path, long& formIndex, CString* error) {
    CCommentCreater comment(error, "CSheetValueArray::LoadFile");
    // A failed load leaves the package as it was: forms, header and all.
    const CSheetValueArray before(*this);
    // Taken before the step runs, because formIndex is passed by reference to _LoadZIP and may be
    // changed there.
    const bool fresh = formIndex < 0;
    const int loaded = Guarded(comment, "Ошибка загрузки файла", [&] {
        if (formIndex < 0)
            Clear();
        const PackageFileName name = SplitPackagePath(path);
        const PackageFormat format = PackageFormatOfExtension(name.extension, false);
        if (format == FormatUnknown) {
            comment.CreateComment("Неизвестный тип файла.", 0);
            return 0;
        }
        m_FileType = format;
        PackageLayout layout{m_Department};
        // Non-ZIP formats take their test type, subject and sheet from the file's base name
        // through the scheme, and a name it rejects stops the load before anything is read. A ZIP
        // needs the scheme, and only a name starting with "ESSAY_" gets a layout; any other ZIP
        // name leaves subjectSheet null and fails just below.
        if (format != FormatZip) {
            if (!ReadPackageLayout(m_Scheme, name.baseName, layout, "Некорректное имя файла.",
                                   comment, error))
                return 0;
        } else {
            if (!m_Scheme) {
                comment.CreateComment("Некорректный указатель на схему тестирования.", 0);
                return 0;
            }
            if (name.baseName.Left(6) == "ESSAY_") {
                m_Header.LibraryVersion = QorEdition::ReleaseNumber;
                SCHEME::EssayArchiveLayout(*m_Scheme, layout.testType, layout.subject,
                                           layout.subjectSheet);
            }
            if (!layout.subjectSheet) {
                comment.CreateComment("Ошибка определения бланка.", 0);
                return 0;
            }
        }
        // A B2P file carries its own header, which the reader puts into m_Header, so the layout
        // fills the header only for the other formats; ZIP keeps the package name it already had.
        if (format != FormatB2p) {
            if (layout.department) {
                m_Header.RegionCode = layout.department->GetRegionCode();
                m_Header.DepartmentCode = layout.department->GetDepartmentCode();
            }
            m_Header.LibraryVersion = QorEdition::ReleaseNumber;
            if (format != FormatZip)
                m_Header.PackageName = name.baseName;
            if (layout.testType)
                m_Header.TestTypeCode = layout.testType->GetTestTypeCode();
            if (layout.subject)
                m_Header.SubjectCode = layout.subject->GetSubjectCode();
            m_Header.PackageKind = layout.subjectSheet->GetSheetCode();
        }
        int read = 0;
        switch (format) {
            case FormatCsv:
                read = _LoadCSV(path, layout.subjectSheet, error);
                break;
            case FormatXml:
                read = _LoadXML(path, layout.subjectSheet, error);
                break;
            case FormatB2p:
                read = _LoadB2P(path, layout.subjectSheet, error);
                break;
            case FormatZip:
                read = _LoadZIP(path, layout.subjectSheet, formIndex, error);
                break;
            default:
                break;
        }
        // Reader failures already wrote their reason into error; this adds the generic message,
        // and the package is restored below.
        if (!read) {
            comment.AddError("Ошибка загрузки файла");
            return 0;
        }
        m_FilePath = path;
        for (const auto& form : *this)
            if (form)
                form->SetFileName(name.baseName);
        // CSV and XML files have no header of their own, so station, exam date and auditorium come
        // from the first form. ZIP and B2P skip this step.
        if ((format == FormatCsv || format == FormatXml) && Size() > 0 && Get(0))
            TakeHeaderFromForm(*Get(0), m_Header);
        return 1;
    });
    // The failed package is replaced by the copy taken on entry. m_FileType and the temporary
    // folders are moved out first so that the assignment does not lose them.
    if (!loaded) {
        // The file type follows the extension even then, and folders a reader made before it
        // failed stay listed so that they are still removed with the package's others.
        const long fileType = m_FileType;
        std::map<LONG, CString> folders = std::move(m_TemporaryFolders);
        *this = before;
        m_FileType = fileType;
        m_TemporaryFolders = std::move(folders);
    } else if (fresh) {
        // The forms that used the folders made for earlier loads are gone.
        ReleaseOwnedFolders(before.m_OwnedFolders);
    }
    return loaded;
}

int CSheetValueArray::SaveFile(const CString& path, CString* error) {
    CCommentCreater comment(error, "CSheetValueArray::SaveFile");
    // Condition is raised to at least 12 before any check, so it stays raised even when the save
    // then fails.
    if (m_Header.Condition < 12)
        m_Header.Condition = 12;
    return Guarded(comment, "Ошибка сохранения файла", [&] {
        const PackageFileName name = SplitPackagePath(path);
        const PackageFormat format = PackageFormatOfExtension(name.extension, true);
        if (format == FormatUnknown) {
            comment.CreateComment("Неизвестный тип файла.", 0);
            return 0;
        }
        m_FileType = format;
        PackageLayout layout{m_Department};
        // The base name must still parse as a package name, so a name the scheme rejects refuses
        // the save before any file is written.
        if (!ReadPackageLayout(m_Scheme, name.baseName, layout, "Некорректное имя файла.", comment,
                               error))
            return 0;
        // The B2P writer brings the sums up to date itself, under the version it writes.
        if (format != FormatB2p)
            CalculateCRC(CString());
        int written = 0;
        // A format the switch does not list, ZIP included, falls to default and leaves written at
        // 0, so the save fails with the generic message.
        switch (format) {
            case FormatCsv:
                written = _SaveCSV(path, error);
                break;
            case FormatXml:
                written = _SaveXML(path, error);
                break;
            case FormatB2p:
                written = _SaveB2P(path, error);
                break;
            default:
                break;
        }
        if (!written) {
            comment.AddError("Ошибка сохранения файла");
            return 0;
        }
        m_FilePath = path;
        for (const auto& form : *this)
            if (form)
                form->SetFileName(name.baseName);
        return 1;
    });
}
