/*
 * Helpers shared by the appendix pages: they read or free a record's loaded content, cut the file
 * name from a path, check that a local copy is still on disk, let the operator pick sheet files,
 * build a new appendix record for each chosen file, and open a copy with the system's default
 * program. ChooseSheets refuses the whole selection when any file lies outside the appeal's
 * folder, unless any folder is allowed. Bytes returns a view into the record's own buffer, so
 * callers take a copy or a checksum from it before calling FreeContent.
 */
#include "AppendixPageCommon.h"

#include "AppealFrame.h"
#include "AppealUtils.h"
#include "AppendixCopy.h"
#include "CAppeal.h"
#include "CHumanTest.h"
#include "CKorvaneSettings.h"
#include "CParticipant.h"
#include "DIRFN.h"
#include "IFileChooser.h"
#include "IFileOpener.h"

namespace AppendixPages {

std::string_view Bytes(const CObjectAppendix& appendix) {
    const _smart_ptr_t<CData> data = appendix.GetAppendixData();
    if (!data || !data->m_hData)
        return {};
    // The view points into the record's buffer without copying it, so it is only usable while that
    // data is held.
    return std::string_view(static_cast<const char*>(data->m_hData), data->DataLength());
}

void FreeContent(const CObjectAppendix& appendix) {
    if (const _smart_ptr_t<CData> data = appendix.GetAppendixData())
        data->FreeData();
}

CString FileNameOf(const CString& path) {
    // ReverseFind gives -1 when the separator is absent, so a bare name gives slash -1 and Mid(0)
    // keeps it whole. For "a/b\\c.pdf" the later separator wins and the result is "c.pdf". A path
    // ending in a separator yields an empty name.
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    return path.Mid(slash + 1);
}

bool CopyExists(const CString& path) {
    // An empty path, as for a row whose copy was never made, counts as missing without any file
    // system check.
    return !path.IsEmpty() && DIRFN::IsFileExists(path);
}

std::vector<CString> ChooseSheets(const CAppeal& appeal, const CKorvaneSettings* settings) {
    const _smart_ptr_t<CHumanTest> test = appeal.GetHumanTest();
    const _smart_ptr_t<CParticipant> participant = appeal.GetParticipant();
    // A nonzero value turns off the folder check below and is also passed to GetImagesPath.
    const int freeFolder = AppendixCopy::FreeImageFolder();
    CString error;
    QorUtilLibrary::FileChoice choice;
    // A missing settings object, test or participant falls back to an empty string or code 0.
    choice.folder = AppealUtils::GetImagesPath(
        settings ? settings->GetImageSheets() : CString(), appeal.GetAppealID().AsText(),
        test ? test->GetSubjectCode() : 0, participant ? participant->GetSurname() : CString(),
        participant ? participant->GetName() : CString(), freeFolder, &error);
    std::vector<CString> paths = QorUtilLibrary::GetFileChooser().OpenFiles(choice);
    if (paths.empty() || freeFolder)
        return paths;
    const CString id = appeal.GetAppealID().AsText();
    for (const CString& path : paths) {
        // A path counts as the appeal's when the appeal identifier's text appears anywhere in it.
        // The first path without it rejects the whole selection, so nothing is added.
        if (path.Find(id) >= 0)
            continue;
        const long type = appeal.GetAppealTypeCode();
        // Type codes 1 and 2 pick one wording and 3 another; any other code leaves the word empty
        // in the message.
        const char* word = type == 1 || type == 2 ? "апелляции" : type == 3 ? "перепроверки" : "";
        CString text;
        text.Format("Невозможно приложить бланки из папки, отличной от папки данной %s!", word);
        AppealFrame::ShowInfo(text);
        return {};
    }
    return paths;
}

_smart_ptr_t<CAppealAppendix> SheetRecord(const CAppeal& appeal, const CString& path) {
    _smart_ptr_t<CAppealAppendix> record(new CAppealAppendix());
    record->SetREGIONCODE(appeal.GetREGIONCODE());
    record->SetAppealAppendixID(CGuid(CString()));
    record->SetAppealFK(appeal.GetAppealID());
    record->SetFileName(FileNameOf(path));
    record->SetAppendixComment(CString());
    return record;
}

int OpenCopy(const CString& path, CString* error) {
    CString text;
    // On failure the library's message text is put before the path. The error pointer may be null
    // when only the result is needed.
    if (QorUtilLibrary::OpenWithDefaultProgram(path, text))
        return 1;
    if (error)
        *error = text + path;
    return 0;
}

}  // namespace AppendixPages
