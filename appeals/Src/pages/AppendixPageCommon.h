#pragma once

// What the two appendix pages share beyond their template: the content of a record, the choice
// of sheet files from the appeal's image folder and the record made for each.
#include <string_view>
#include <vector>

#include "CAppealAppendix.h"
#include "CString.h"

class CAppeal;
class CKorvaneSettings;

namespace AppendixPages {

/// The record's loaded content; empty when none is loaded.
std::string_view Bytes(const CObjectAppendix& appendix);
/// Lets go of the record's loaded content.
void FreeContent(const CObjectAppendix& appendix);
/// The name and extension of a path written with either separator.
CString FileNameOf(const CString& path);
/// Whether a local copy is still there.
bool CopyExists(const CString& path);
/// Files the operator chose in the appeal's image folder; none when cancelled or refused
/// (a folder other than the appeal's, unless any folder is allowed: said in a box).
std::vector<CString> ChooseSheets(const CAppeal& appeal, const CKorvaneSettings* settings);
/// A new record for the sheet file at `path`: the appeal's region and identifier, no
/// identifier of its own yet, the file's name and no comment.
_smart_ptr_t<CAppealAppendix> SheetRecord(const CAppeal& appeal, const CString& path);
/// Opens the copy at `path` with its program; 0 with the text to show.
int OpenCopy(const CString& path, CString* error);

}  // namespace AppendixPages
