// The package-level readers and writers of B2P and CSV files.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AttachmentFolder.h"
#include "B2PFile.h"
#include "CCommentCreater.h"
#include "CException.h"
#include "CSheet.h"
#include "CSheetValueArray.h"
#include "CSubjectSheet.h"
#include "CTextLineReader.h"
#include "CsvSheetLayout.h"
#include "QorDatConstants.h"
#include "SafeSave.h"
#include "SheetValueRecords.h"
#include "Text.h"
#include "UtilErrors.h"

using namespace QorDat::Internal;

namespace {

// A null sheet gives null fields, which are passed on to CsvLayoutOf as they are.
const SCHEME::CSheetFieldArray* FieldsOf(const SCHEME::CSheet* sheet) {
    return sheet ? sheet->GetFields().get() : nullptr;
}

}  // namespace

// Reads a B2P file and adds its forms to the package. Open writes the file's header straight into
// m_Header. A failure partway leaves the forms added so far; LoadFile then puts back its saved
// copy.
int CSheetValueArray::_LoadB2P(const CString& path, const SCHEME::CSubjectSheet* subjectSheet,
                               CString* error) {
    CCommentCreater comment(error, "CSheetValueArray::_LoadB2P");
    // Every form keeps a shared pointer to this folder, so the copied attachments outlive the
    // reader and stay until the last form that uses them is gone.
    auto folder = std::make_shared<AttachmentFolder>();
    B2PReader reader;
    if (!reader.Open(path, *folder, m_Header, PackageCodeTables(), error))
        return 0;
    B2PForm record;
    // Field positions are worked out once for the sheet and reused for every record that
    // ApplyB2PForm applies.
    const FieldPositions positions =
        FieldPositionsOf(subjectSheet ? subjectSheet->GetSheet() : nullptr);
    // Every form starts out alike: initialised once, copied per form.
    CSheetValue model;
    // The model is only initialised when forms follow, so a package with no forms loads even
    // without a valid sheet.
    if (reader.FormCount() > 0 && !model.Init(m_Scheme, subjectSheet, error)) {
        comment.AddError("Ошибка инициализации бланка.");
        return 0;
    }
    // The count was checked against the file's size: room for every form is made at once.
    if (Size() + (unsigned long)reader.FormCount() < ReserveLimit)
        Reserve(Size() + (unsigned long)reader.FormCount());
    for (long i = 0; i < reader.FormCount(); ++i) {
        _smart_ptr_t<CSheetValue> form = _make_smart<CSheetValue>();
        form->BindLike(model);
        form->m_AttachmentFolder = folder;
        if (!reader.ReadForm(record, error))
            return 0;
        // Every form's sum is worked out anew below: the one read is not copied in first.
        record.controlSum.Empty();
        ApplyB2PForm(*form, record, &positions);
        form->SetFileName(m_Header.PackageName);
        Add(std::move(form));
    }
    // Sums are computed once, after every form is in, rather than per record.
    CalculateCRC(CString());
    return 1;
}

int CSheetValueArray::_SaveB2P(const CString& path, CString* error) {
    // The file names this library as the writer, and the control sum must be the one a reader
    // computes with that version, or a package never matches its own sum once read back.
    m_Header.Version = CVersion(QorDat::LibraryVersion, 0);
    CalculateCRC(CString());
    // If CalculateCRC leaves RealCRC empty, it is filled with the hash of an empty text. CRC is
    // then set to match, so the header holds the value just computed.
    if (m_Header.RealCRC.IsEmpty())
        m_Header.RealCRC = Text::HashS(CString());
    m_Header.CRC = m_Header.RealCRC;
    // A default supported version is added only when none is listed, so versions the header
    // already lists are kept.
    if (m_Header.SupportedVersions.empty())
        m_Header.SupportedVersions.push_back(CVersion(QorDat::CompatibleVersion, 0));
    const long count = long(Size());
    return Platform::SaveFileAtomically(
               path,
               [&](Platform::SafeSaveSink& sink, CString* writerError) {
                   // next counts the forms handed to the writer; each call fills the one reused
                   // record from the next form through MakeB2PForm, and returning false ends the
                   // stream.
                   long next = 0;
                   return WriteB2P(
                       sink, path, m_Header, count,
                       [&](B2PForm& record) {
                           if (next >= count)
                               return false;
                           const auto& form = Get((unsigned long)next++);
                           if (!form)
                               return false;
                           MakeB2PForm(*form, record);
                           return true;
                       },
                       writerError);
               },
               error)
               ? 1
               : 0;
}

// Builds one form per non-empty line. The first such line may be a column header, and the
// delimiter is detected on the first data line.
int CSheetValueArray::_LoadCSV(const CString& path, const SCHEME::CSubjectSheet* subjectSheet,
                               CString* error) {
    CCommentCreater comment(error, "CSheetValueArray::_LoadCSV");
    try {
        // Read by its byte-order mark: a spreadsheet saves "Unicode text" as UTF-16.
        CTextLineReader file(path);
        const SCHEME::CSheetFieldArray* fields =
            subjectSheet ? FieldsOf(subjectSheet->GetSheet()) : nullptr;
        const CsvLayout layout = CsvLayoutOf(fields);
        bool first = true;
        CString line, reason;
        std::vector<CString> values;
        // Every form starts out alike: initialised once, copied per form.
        CSheetValue model;
        bool modelReady = false;
        // ReadLine returns a positive value for a line, 0 at end of file and a negative value with
        // the reason filled in on a read error.
        for (int read; (read = file.ReadLine(line, reason)) != 0;) {
            if (read < 0) {
                comment.CreateComment(reason, 0);
                return 0;
            }
            line.Trim();
            if (line.IsEmpty())
                continue;
            // Only the first non-empty line is checked as a header, first with ';' and then with
            // '#'. Finding one sets m_IsSaveHeader, so a later save writes a header line again.
            if (first) {
                first = false;
                if (CsvLineIsHeader(layout, line.str(), ';') ||
                    CsvLineIsHeader(layout, line.str(), '#')) {
                    m_IsSaveHeader = 1;
                    continue;
                }
            }
            // The delimiter is chosen only while the package holds no forms; lines added to an
            // existing package are split with the m_Delimeter already stored.
            if (Size() == 0) {
                if (CsvLineFitsDelimiter(layout, line.str(), ';')) {
                    m_Delimeter = ';';
                } else if (CsvLineFitsDelimiter(layout, line.str(), '#')) {
                    m_Delimeter = '#';
                } else {
                    comment.CreateComment("Ошибка определения разделителя полей в строке.", 0);
                    return 0;
                }
            }
            // CSheetValue::LoadCSV's work, with the layout worked out once for the file.
            if (!modelReady) {
                if (!model.Init(m_Scheme, subjectSheet, error)) {
                    comment.AddError("Ошибка загрузки данных бланка.");
                    return 0;
                }
                modelReady = true;
            }
            _smart_ptr_t<CSheetValue> form = _make_smart<CSheetValue>();
            form->BindLike(model);
            if (!ReadCsvLine(layout, line.str(), m_Delimeter, values, error)) {
                comment.AddError("Ошибка загрузки данных бланка.");
                return 0;
            }
            CStringArray& fieldValues = form->m_FieldValues;
            // Values beyond the sheet's field count are dropped, and fields with no value keep
            // what the model gave them.
            for (size_t i = 0; i < values.size() && INT_PTR(i) < fieldValues.GetSize(); ++i)
                fieldValues[INT_PTR(i)] = std::move(values[i]);
            form->SetFileName(path);
            Add(std::move(form));
        }
        return 1;
    } catch (CException* e) {
        comment.CreateComment(UTIL::GetExceptionMessage(e), 0);
        e->Delete();
    }
    return 0;
}

// The header line follows the first form's sheet. Blank and null forms are skipped, and each
// remaining form is written as one line ending in CRLF.
int CSheetValueArray::_SaveCSV(const CString& path, CString* error) const {
    return Platform::SaveFileAtomically(
               path,
               [&](Platform::SafeSaveSink& sink, CString*) {
                   const SCHEME::CSheet* sheet = nullptr;
                   CsvLayout layout;
                   std::string line;
                   if (m_IsSaveHeader && Size() > 0 && Get(0)) {
                       line = CsvHeaderLine(CsvLayoutOf(FieldsOf(Get(0)->GetSheet())), m_Delimeter)
                                  .str();
                       line += "\r\n";
                       if (!sink.Write(line))
                           return false;
                   }
                   for (const auto& form : *this) {
                       if (!form || form->GetIsBlank())
                           continue;
                       // Each form written is tagged with the full path, not the base name that
                       // SaveFile sets after the save succeeds.
                       form->SetFileName(path);
                       // Forms of one sheet share one layout.
                       if (form->GetSheet() != sheet || layout.empty()) {
                           sheet = form->GetSheet();
                           layout = CsvLayoutOf(FieldsOf(sheet));
                       }
                       const CStringArray& values = form->m_FieldValues;
                       line.clear();
                       WriteCsvLine(layout, values.GetData(), size_t(values.GetSize()), m_Delimeter,
                                    line);
                       line += "\r\n";
                       // A failed write stops the writer with false, and SaveFileAtomically's
                       // result then makes _SaveCSV return 0.
                       if (!sink.Write(line))
                           return false;
                   }
                   return true;
               },
               error)
               ? 1
               : 0;
}

// This wrapper and the two below build the layout anew on each call and pass on to the shared CSV
// helpers.
int CSheetValueArray::_IsDelimeter(const SCHEME::CSheetFieldArray* fields, const CString& line,
                                   const char& delimiter) const {
    return CsvLineFitsDelimiter(CsvLayoutOf(fields), line.str(), delimiter) ? 1 : 0;
}

int CSheetValueArray::_IsHeader(const SCHEME::CSheetFieldArray* fields, const CString& line,
                                const char& delimiter) const {
    return CsvLineIsHeader(CsvLayoutOf(fields), line.str(), delimiter) ? 1 : 0;
}

CString CSheetValueArray::_MakeHeader(const SCHEME::CSheetFieldArray* fields,
                                      const char& delimiter) {
    return CsvHeaderLine(CsvLayoutOf(fields), delimiter);
}
