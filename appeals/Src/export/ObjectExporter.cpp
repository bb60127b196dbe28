/*
 * Exports the selected participants either as a '#'-separated text file or as a spreadsheet built
 * through automation. The text path asks for a path and builds the part every row shares once. It
 * then hands a writer lambda to the atomic save, which streams rows through RowWriter while
 * prefetching participants ahead of the row being written. The spreadsheet path starts the
 * application, fills a six-row header block and a participant table through the Object wrapper,
 * then saves and quits. If any automation call throws, it closes everything unsaved instead. Once
 * a path is chosen, both paths report the outcome in a message box.
 */
#include "ObjectExporter.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "CArea.h"
#include "CAreaArray.h"
#include "CCriterionsData.h"
#include "CParticipant.h"
#include "CParticipantArray.h"
#include "CParticipantSelector.h"
#include "CScheme.h"
#include "CSchool.h"
#include "CSchoolArray.h"
#include "CSubject.h"
#include "CTestType.h"
#include "CTestTypeArray.h"
#include "DIRFN.h"
#include "AppendixPrinter.h"
#include "IFileChooser.h"
#include "Notifier.h"
#include "QorSheet.h"
#include "RbdRegion.h"
#include "RbdRegionArray.h"
#include "SafeSave.h"
#include "VariantArray.h"

namespace {

const char kDone[] = "Экспорт участников завершен.";

// Formats one code for a spreadsheet cell with a printf pattern; for example "%06ld" with 123
// gives "000123".
CString Code(const char* format, long code) {
    CString text;
    text.Format(format, code);
    return text;
}

// The register pointers may be unresolved; such a code is written as 0.
long RegionCode(const CParticipant& p) {
    return p.GetREGION() ? p.GetREGION()->GetRegionCode() : 0;
}
long AreaCode(const CParticipant& p) {
    return p.GetArea() ? p.GetArea()->GetAreaCode() : 0;
}
long SchoolCode(const CParticipant& p) {
    return p.GetSchool() ? p.GetSchool()->GetSchoolCode() : 0;
}

// Only the first of the selector's exam dates is exported; with no dates the field is an empty
// string.
CString FirstExamDate(const CParticipantSelector& selector) {
    std::vector<CString> dates = selector.GetExamDates();
    return dates.empty() ? CString() : dates.front();
}

// The text export: rows are written straight into one buffer that goes to the file in large
// pieces, without the formatter and without copying the participants' texts.
class RowWriter {
public:
    // The buffer is 4096 bytes larger than the flush threshold, so ordinary rows that carry the
    // fill past kChunk still fit before Done sends the piece out.
    explicit RowWriter(Platform::SafeSaveSink& sink) : m_sink(sink), m_buffer(kChunk + 4096) {}

    /// A place for `size` more bytes; null once the file cannot be written.
    char* Room(size_t size) {
        // A row that does not fit first pushes everything buffered to the sink. The buffer grows
        // only when a single row needs more than its whole size. The caller must write no more
        // than `size` bytes into the returned place.
        if (m_used + size > m_buffer.size()) {
            if (!Flush())
                return nullptr;
            if (size > m_buffer.size())
                m_buffer.resize(size);
        }
        return m_buffer.data() + m_used;
    }
    /// Ends a row at `end`; full pieces go out (one write a row would cost a call each).
    bool Done(const char* end) {
        // The fill level is taken from the caller's end pointer, so each Room must be followed by
        // writing and then Done before the next Room.
        m_used = static_cast<size_t>(end - m_buffer.data());
        // For example, with 65,500 bytes used no write happens; at 65,536 or more the whole buffer
        // goes out and the fill drops to 0.
        return m_used < kChunk || Flush();
    }
    bool Flush() {
        bool ok = m_sink.Write(m_buffer.data(), m_used);
        // The fill is reset even when the write fails; the failure shows only in the return value.
        m_used = 0;
        return ok;
    }

    // "%0<width>ld".
    static constexpr size_t kCodeSize = 24;
    // Digits are formatted without a locale and left-padded with zeros. For example, 7 at width 3
    // gives "007". For -5 at width 2, the sign takes one place of the width, the padding is 1-1=0,
    // and the result is "-5". The output is at most kCodeSize bytes for the widths used here.
    static char* Code(char* out, long code, int width) {
        char digits[kCodeSize];
        char* end = std::to_chars(digits, digits + sizeof digits, code).ptr;
        const char* first = digits;
        if (code < 0) {
            *out++ = '-';
            ++first;
            --width;
        }
        // The padding is the width minus the digit count; a code longer than the width is written
        // whole and never cut.
        for (long pad = width - (end - first); pad > 0; --pad)
            *out++ = '0';
        return std::copy(first, static_cast<const char*>(end), out);
    }

    /// At most the room a field of `length` bytes takes, quoted and with its quotes doubled.
    static size_t FieldSize(size_t length) { return 2 * length + 2; }
    // A field the separator, a quote or a line break would break is quoted, its quotes doubled;
    // every other field goes as it is, so plain rows stay as readers know them.
    static char* Field(char* out, std::string_view text) {
        // For example, a"b needs quoting and becomes "a""b", 5 bytes. FieldSize(3)=8 covers the
        // worst case of three quotes, which gives 6 doubled bytes plus 2 quotes.
        if (!Breaks(text))
            return std::copy(text.begin(), text.end(), out);
        *out++ = '"';
        for (char c : text) {
            if (c == '"')
                *out++ = '"';
            *out++ = c;
        }
        *out++ = '"';
        return out;
    }

private:
    // The flush threshold is 64 KiB.
    static constexpr size_t kChunk = 1u << 16;

    // Eight bytes at a time: a byte equal to `c` shows as a set high bit.
    static uint64_t Has(uint64_t word, unsigned char c) {
        constexpr uint64_t kOnes = 0x0101010101010101u;
        // The XOR turns each byte equal to `c` into a zero byte. The next line is the zero-byte
        // test: a zero byte borrows when it is decremented and has no high bit of its own, so its
        // high bit comes out set. The result is nonzero exactly when some byte matched.
        uint64_t x = word ^ (kOnes * c);
        return (x - kOnes) & ~x & (kOnes << 7);
    }
    // This is the same set as the four Has tests below; '#' is the separator of the text export.
    static bool Breaking(char c) { return c == '#' || c == '"' || c == '\r' || c == '\n'; }
    static bool Breaks(std::string_view text) {
        size_t i = 0;
        // Whole 8-byte words are checked first, with memcpy avoiding unaligned reads, and the tail
        // is checked byte by byte. For a 13-byte text, one word covers bytes 0–7 and the loop
        // below covers bytes 8–12.
        for (; i + 8 <= text.size(); i += 8) {
            uint64_t w;
            std::memcpy(&w, text.data() + i, 8);
            if (Has(w, '#') | Has(w, '"') | Has(w, '\r') | Has(w, '\n'))
                return true;
        }
        for (; i < text.size(); ++i)
            if (Breaking(text[i]))
                return true;
        return false;
    }

    Platform::SafeSaveSink& m_sink;
    std::vector<char> m_buffer;
    size_t m_used = 0;
};

// Participants lie scattered on the heap, so a row waits on memory far longer than it takes to
// write: the rows ahead are fetched early, their own texts first (the five stand together), then
// what those point at.
constexpr unsigned long kFar = 16;
// The pointees are fetched at half the distance because reaching them reads the participant
// itself, which the fetch 16 rows ahead has already started.
constexpr unsigned long kNear = 8;

void FetchTexts(CParticipant* p) {
    if (!p)
        return;
    // The span runs from the surname member to the end of the document number member. One prefetch
    // per 64-byte line is issued, and the last byte is fetched as well, so the final line is
    // covered when the span does not start on a line boundary.
    const char* first = reinterpret_cast<const char*>(&p->GetSurnameRef());
    const char* last = reinterpret_cast<const char*>(&p->GetDocumentNumberRef() + 1);
    for (const char* line = first; line < last; line += 64)
        __builtin_prefetch(line);
    __builtin_prefetch(last - 1);
}

// Fetches the surname's characters and the school record that SchoolCode will read for this row. A
// null participant is skipped, as the writer skips it.
void FetchPointees(CParticipant* p) {
    if (!p)
        return;
    __builtin_prefetch(p->GetSurnameRef().GetString());
    __builtin_prefetch(p->GetSchool());
}

// Views the text without copying; the view is valid only while the CString stays unchanged.
std::string_view View(const CString& text) {
    return std::string_view(text.GetString(), static_cast<size_t>(text.GetLength()));
}

// Prefers the description the automation server supplied, falling back to the system message for
// the error code.
CString ErrorText(const _com_error& e) {
    return e.Description().IsEmpty() ? e.ErrorMessage() : e.Description();
}

// Proposes `name` inside `folder` in a save dialog. An empty result means the user cancelled, and
// both exports then return without any message.
CString AskPath(const CString& folder, const char* name, const char* filter,
                const char* extension) {
    QorUtilLibrary::FileChoice choice;
    choice.folder = folder;
    choice.fileName = DIRFN::IOSlash(folder, 1) + name;
    choice.filter = filter;
    choice.defaultExtension = extension;
    return QorUtilLibrary::GetFileChooser().SaveFile(choice);
}

// Converts a 1-based column to a letter; for example, CellName(7, 11) gives "G11".
CString CellName(int column, int row) {
    CString name;
    name.Format("%c%d", 'A' + column - 1, row);
    return name;
}

// One automation object held by the driver; members go by name and identifier.
class Object : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    Object Get(const char* name, DISPID id, std::vector<Variant> args = {}) const {
        Variant v = InvokeHelper(name, id, DISPATCH_PROPERTYGET, VT_DISPATCH, args);
        return Object(v.DetachDispatch());
    }
    Object Call(const char* name, DISPID id, std::vector<Variant> args = {}) const {
        Variant v = InvokeHelper(name, id, DISPATCH_METHOD, VT_DISPATCH, args);
        return Object(v.DetachDispatch());
    }
    void Put(const char* name, DISPID id, const Variant& value) const {
        SetProperty(name, id, value);
    }
    void Run(const char* name, DISPID id, std::vector<Variant> args = {}) const {
        InvokeHelper(name, id, DISPATCH_METHOD, VT_EMPTY, args);
    }
};

Object Range(const Object& sheet, const CString& first, const CString& last) {
    return sheet.Get("Range", 197, {Variant(first), Variant(last)});
}

// Text cells from the top left corner of `first:last`.
void WriteTable(const Object& sheet, const CString& first, const CString& last,
                const VariantArray& table) {
    // The cells are given the text format "@" before the values are put, so code strings such as
    // "05" or "000123" stay text instead of being read as numbers.
    Object range = Range(sheet, first, last);
    range.Put("NumberFormat", 193, Variant("@"));
    range.Put("Value2", 1388, Variant(table));
}

void DrawBorders(const Object& sheet, const CString& first, const CString& last) {
    Object borders = Range(sheet, first, last).Get("Borders", 435);
    borders.Put("Value", 6, Variant(1L));
    borders.Put("Weight", 120, Variant(2L));
}

// Row 1 yields the selected region's text, row 2 the selected area's and row 3 the selected
// school's. Any code that is missing or not found yields an empty string.
CString RegisterText(const RBD::CRegionArray& regions, const CParticipantSelector& selector,
                     int row) {
    if (!selector.GetRegionCode())
        return CString();
    _smart_ptr_t<RBD::CRegion> region = regions.GetByCode(selector.GetRegionCode());
    if (!region)
        return CString();
    if (row == 1)
        return region->ToString();
    long code = row == 2 ? selector.GetAreaCode() : selector.GetSchoolCode();
    _smart_ptr_t<RBD::CAreaArray> areas = region->GetAreas();
    if (!code || !areas)
        return CString();
    // A school is searched across every area of the region, because the selector holds only its
    // code; the inner loop runs only when row is 3.
    for (unsigned long i = 0; i < areas->Size(); ++i) {
        const RBD::CArea* area = areas->Get(i).get();
        if (!area)
            continue;
        if (row == 2 && area->GetAreaCode() == code)
            return area->ToString();
        _smart_ptr_t<RBD::CSchoolArray> schools = area->GetSchools();
        for (unsigned long k = 0; row == 3 && schools && k < schools->Size(); ++k)
            if (const RBD::CSchool* school = schools->Get(k).get())
                if (school->GetSchoolCode() == code)
                    return school->ToString();
    }
    return CString();
}

CString SubjectText(const SCHEME::CScheme& scheme, long code) {
    // The subject is looked up only among the subjects of test type code 4.
    if (!code || !scheme.GetTestTypes())
        return CString();
    _smart_ptr_t<SCHEME::CTestType> type = scheme.GetTestTypes()->GetByCode(4);
    if (!type || !type->GetSubjects())
        return CString();
    _smart_ptr_t<SCHEME::CSubject> subject = type->GetSubjects()->GetByCode(code);
    return subject ? subject->ToString() : CString();
}

// A criterion code of 0 means none is selected and gives an empty cell.
CString CriterionText(long code) {
    if (!code)
        return CString();
    _smart_ptr_t<CCriterion> criterion = CriterionsDataNS::Criterions().ByCode(code);
    return criterion ? criterion->GetName() : CString();
}

VariantArray HeaderBlock(const SCHEME::CScheme& scheme, const RBD::CRegionArray& regions,
                         const CParticipantSelector& selector) {
    const char* const labels[] = {"Регион",  "Район",           "Учреждение",
                                  "Предмет", "Дата проведения", "Критерий"};
    // A 6×2 block with 1-based bounds: labels go in column 1 and values in column 2, matching the
    // target range A1:B6.
    VariantArray block(VT_VARIANT, 1, 6, 1, 2);
    for (int r = 1; r <= 6; ++r) {
        CString value;
        if (r <= 3)
            value = RegisterText(regions, selector, r);
        else if (r == 4)
            value = SubjectText(scheme, selector.GetSubjectCode());
        else if (r == 5)
            value = FirstExamDate(selector);
        else
            value = CriterionText(selector.GetCriterionCode());
        block.PutElement(r, 1, Variant(labels[r - 1]));
        block.PutElement(r, 2, Variant(value));
    }
    return block;
}

// Row 1 holds the titles and participant i goes to row i+2. A null participant leaves its row
// empty. Unlike the text export, this table has no area code column.
VariantArray ParticipantTable(const CParticipantArray& participants) {
    const char* const titles[] = {"Регион",   "Учреждение",      "Фамилия",        "Имя",
                                  "Отчество", "Серия документа", "Номер документа"};
    const ULONG count = participants.Size();
    VariantArray table(VT_VARIANT, 1, count + 1, 1, 7);
    for (int c = 1; c <= 7; ++c)
        table.PutElement(1, c, Variant(titles[c - 1]));
    for (ULONG i = 0; i < count; ++i) {
        const CParticipant* p = participants.Get(i).get();
        if (!p)
            continue;
        const CString cells[] = {Code("%02ld", RegionCode(*p)),
                                 Code("%06ld", SchoolCode(*p)),
                                 p->GetSurname(),
                                 p->GetName(),
                                 p->GetSecondName(),
                                 p->GetDocumentSeries(),
                                 p->GetDocumentNumber()};
        for (int c = 1; c <= 7; ++c)
            table.PutElement(static_cast<LONG>(i + 2), c, Variant(cells[c - 1]));
    }
    return table;
}

}  // namespace

namespace ObjectExporter {

// Each row holds region(2)#area(3)#school(6)#subject(2)#date, then surname#name#second
// name#document series#document number, and ends with CRLF.
void ToCSV(const SCHEME::CScheme&, const RBD::CRegionArray&, const CParticipantSelector& selector,
           const CParticipantArray& participants, const CString& folder) {
    CString path = AskPath(folder, "Participants.csv",
                           "Текстовый файл с разделителями (*.csv)|*.csv||", "csv");
    if (path.IsEmpty())
        return;
    // Subject and date are the same on every row.
    const CString date = FirstExamDate(selector);
    // The shared part is sized for the worst case first and trimmed to what was written. For
    // subject code 7 and date text D, it reads "07#D".
    std::string common(RowWriter::kCodeSize + 1 + RowWriter::FieldSize(date.GetLength()), '\0');
    char* end = RowWriter::Code(common.data(), selector.GetSubjectCode(), 2);
    *end++ = '#';
    end = RowWriter::Field(end, View(date));
    common.resize(static_cast<size_t>(end - common.data()));
    // The atomic save calls this writer; returning false stops the save, and the error is then
    // shown below.
    auto writer = [&](Platform::SafeSaveSink& sink, CString*) {
        RowWriter rows(sink);
        const unsigned long count = participants.Size();
        for (unsigned long i = 0; i < count; ++i) {
            // The guards keep the lookahead inside the array, so the last 16 and last 8 rows get
            // no early fetch.
            if (i + kFar < count)
                FetchTexts(participants.Get(i + kFar).get());
            if (i + kNear < count)
                FetchPointees(participants.Get(i + kNear).get());
            // Read in place: a copy of each text would cost an allocation a row.
            CParticipant* p = participants.Get(i).get();
            if (!p)
                continue;
            const std::string_view fields[] = {
                View(p->GetSurnameRef()), View(p->GetNameRef()), View(p->GetSecondNameRef()),
                View(p->GetDocumentSeriesRef()), View(p->GetDocumentNumberRef())};
            // Each of the three codes with its separator takes at most kCodeSize+1 bytes. The
            // shared part and CRLF add common.size()+2, and each text field adds its separator
            // plus its quoted worst case.
            size_t size = 3 * (RowWriter::kCodeSize + 1) + common.size() + 2;
            for (std::string_view field : fields)
                size += 1 + RowWriter::FieldSize(field.size());
            char* out = rows.Room(size);
            if (!out)
                return false;
            // No bounds are checked while writing, so every write here must stay within the size
            // reserved above.
            out = RowWriter::Code(out, RegionCode(*p), 2);
            *out++ = '#';
            out = RowWriter::Code(out, AreaCode(*p), 3);
            *out++ = '#';
            out = RowWriter::Code(out, SchoolCode(*p), 6);
            *out++ = '#';
            out = std::copy(common.begin(), common.end(), out);
            for (std::string_view field : fields) {
                *out++ = '#';
                out = RowWriter::Field(out, field);
            }
            *out++ = '\r';
            *out++ = '\n';
            if (!rows.Done(out))
                return false;
        }
        // Sends the rows left below the threshold; with no participants this is a single empty
        // write.
        return rows.Flush();
    };
    CString error;
    if (!Platform::SaveFileAtomically(path, writer, &error)) {
        AfxMessageBox(error, MB_ICONERROR);
        return;
    }
    AfxMessageBox(kDone, MB_ICONINFORMATION);
}

// The spreadsheet holds the header block in rows 1–6, a blank row 7, and from row 8 the
// participant table with its title row.
void ToEXCEL(const SCHEME::CScheme& scheme, const RBD::CRegionArray& regions,
             const CParticipantSelector& selector, const CParticipantArray& participants,
             const CString& folder) {
    // The workbook engine writes OOXML, so the file is offered under that extension.
    CString path =
        AskPath(folder, "Participants.xlsx", "Microsoft EXCEL файлы (*.xlsx)|*.xlsx||", "xlsx");
    if (path.IsEmpty())
        return;
    QorSheet::Register();
    ExcelWrapper::CApplication app;
    if (!app.CreateDispatch("Excel.Application")) {
        AfxMessageBox("Ошибка запуска приложения Excel.", MB_ICONERROR);
        return;
    }
    ExcelWrapper::CWorkbooks books;
    ExcelWrapper::CWorkbook book;
    try {
        // These wrappers are created with auto-release off, so they only borrow interfaces that
        // app, books and book keep owning and release.
        Object application(app.m_lpDispatch, FALSE);
        application.Put("DisplayAlerts", 343, Variant(false));
        // books and book hold the interfaces so that the error path below can close them.
        books.AttachDispatch(application.Get("Workbooks", 572).DetachDispatch());
        Object workbooks(books.m_lpDispatch, FALSE);
        book.AttachDispatch(workbooks.Call("Add", 181, {Variant(int16_t(1))}).DetachDispatch());
        Object workbook(book.m_lpDispatch, FALSE);
        Object sheet = workbook.Get("Worksheets", 494).Get("Item", 170, {Variant(1L)});
        sheet.Put("Name", 110, Variant("Участники"));

        WriteTable(sheet, "A1", "B6", HeaderBlock(scheme, regions, selector));
        // Columns B to G are merged in each header row, so the value spans the table's width while
        // the label stays in column A.
        for (int r = 1; r <= 6; ++r)
            Range(sheet, CellName(2, r), CellName(7, r)).Run("Merge", 564);

        // With n participants the table takes rows 8 to n+8: the title row plus one row each. For
        // example, 3 participants end at row 11.
        const int last = static_cast<int>(participants.Size()) + 8;
        WriteTable(sheet, "A8", CellName(7, last), ParticipantTable(participants));
        Range(sheet, "A1", CellName(7, last)).Get("Columns", 241).Run("AutoFit", 237);
        DrawBorders(sheet, "A1", "G6");
        DrawBorders(sheet, "A8", CellName(7, last));

        Object setup = sheet.Get("PageSetup", 998);
        setup.Put("Zoom", 663, Variant(false));
        // The page is fitted to one page across; the very large page count leaves the height
        // effectively free.
        setup.Put("FitToPagesWide", 1014, Variant(1L));
        setup.Put("FitToPagesTall", 1013, Variant(10000L));

        // SaveAs takes 12 positional arguments; only the path and the seventh are given, and the
        // rest are passed as missing.
        std::vector<Variant> saveAs(12, Variant::Missing());
        saveAs[0] = Variant(path);
        saveAs[6] = Variant(1L);
        workbook.Run("SaveAs", 284, saveAs);
        // The workbook is closed without saving again, since SaveAs has already written the file.
        book.Close(Variant(false), Variant::Missing(), Variant::Missing());
        books.Close();
        app.Quit();
    } catch (const _com_error& e) {
        // Nothing half-written is kept: close without saving and let the application go.
        try {
            // Each cleanup call has its own try, so one failure does not skip the rest. The null
            // checks cover an exception thrown before the interface was attached.
            if (book.m_lpDispatch)
                book.Close(Variant(false), Variant::Missing(), Variant::Missing());
        } catch (const _com_error&) {
        }
        try {
            if (books.m_lpDispatch)
                books.Close();
        } catch (const _com_error&) {
        }
        try {
            app.Quit();
        } catch (const _com_error&) {
        }
        AfxMessageBox(ErrorText(e), MB_ICONERROR);
        return;
    }
    AfxMessageBox(kDone, MB_ICONINFORMATION);
}

// The appeal and correction lists have no export.
void ToCSV(const SCHEME::CScheme&, const RBD::CRegionArray&, const CAppealSelector&,
           const CAppealArray&, const CString&) {}
void ToEXCEL(const SCHEME::CScheme&, const RBD::CRegionArray&, const CAppealSelector&,
             const CAppealArray&, const CString&) {}
void ToCSV(const SCHEME::CScheme&, const RBD::CRegionArray&, const CCorrectionSelector&,
           const CCorrectionArray&, const CString&) {}
void ToEXCEL(const SCHEME::CScheme&, const RBD::CRegionArray&, const CCorrectionSelector&,
             const CCorrectionArray&, const CString&) {}

}  // namespace ObjectExporter
