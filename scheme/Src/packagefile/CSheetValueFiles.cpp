// The per-form readers and writers of the package files.
#include <memory>
#include <string>
#include <vector>

#include "AttachmentFolder.h"
#include "B2PFile.h"
#include "CArchive.h"
#include "CException.h"
#include "CFile.h"
#include "CSheet.h"
#include "CSheetValue.h"
#include "CsvSheetLayout.h"
#include "SheetValueRecords.h"
#include "UtilErrors.h"

using namespace QorDat::Internal;

// Builds a record from the form and hands it to the B2P writer; 1 when the writer succeeds, 0 when
// it refuses, with the reason left to WriteB2PForm.
int CSheetValue::SaveB2P(CArchive& ar, CString* error) const {
    B2PForm record;
    MakeB2PForm(*this, record);
    return WriteB2PForm(ar, record, error) ? 1 : 0;
}

int CSheetValue::LoadB2P(CArchive& ar, CString* error) {
    ULONGLONG length = 0;
    try {
        // The file length is needed by ReadB2PForm, so it is taken first; if GetLength throws, the
        // message goes to error, the exception object is deleted and the load gives 0.
        length = ar.GetFile()->GetLength();
    } catch (CException* e) {
        if (error)
            *error = UTIL::GetExceptionMessage(e);
        e->Delete();
        return 0;
    }
    // A form without an attachment folder gets a new one here, so ReadB2PForm always has a folder
    // to put the attachments it reads into.
    if (!m_AttachmentFolder)
        m_AttachmentFolder = std::make_shared<AttachmentFolder>();
    B2PForm record;
    if (!ReadB2PForm(ar, length, *m_AttachmentFolder, record, error))
        return 0;
    ApplyB2PForm(*this, record);
    return 1;
}

int CSheetValue::LoadCSV(CString* line, const char& delimiter, CString* error) {
    if (!line)
        return 0;
    // Without a sheet the layout is empty; then only an empty line reads, giving no values.
    const CsvLayout layout = CsvLayoutOf(m_Sheet ? m_Sheet->GetFields().get() : nullptr);
    std::vector<CString> values;
    if (!ReadCsvLine(layout, line->str(), delimiter, values, error))
        return 0;
    // Layout position i is sheet field i, so each value goes to the field at its column's place.
    for (size_t i = 0; i < values.size(); ++i)
        SetValueAt(values[i], long(i));
    // The line is emptied only after a successful read; on failure it keeps its text.
    line->Empty();
    return 1;
}

int CSheetValue::SaveCSV(CString* line, const char& delimiter, CString* /*error*/) const {
    if (!line)
        return 0;
    const CsvLayout layout = CsvLayoutOf(m_Sheet ? m_Sheet->GetFields().get() : nullptr);
    std::vector<CString> values;
    values.reserve(layout.size());
    for (size_t i = 0; i < layout.size(); ++i)
        values.push_back(GetValueAt(long(i)));
    // WriteCsvLine only appends, so the line is built in fresh text and then replaces whatever the
    // caller's line held.
    std::string text;
    WriteCsvLine(layout, values, delimiter, text);
    *line = std::move(text);
    return 1;
}

int CSheetValue::LoadDSS(CString /*path*/, CString* /*error*/) {
    return 0;
}
