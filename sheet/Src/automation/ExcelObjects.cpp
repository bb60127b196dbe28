/*
 * Serves part of a spreadsheet application's automation object model as dispatch objects over the
 * in-process Workbook model. The chain runs Application, Workbooks, Workbook, Worksheets,
 * Worksheet, then Range or PageSetup, then Borders and Border. Each object's Invoke looks the
 * called member up in kMembers by the object's kind and by DISPID or name, checks the call flags,
 * and hands the member name to that object's Call. Failures thrown as Failure, SheetFailure or
 * _com_error become DISP_E_EXCEPTION with a filled EXCEPINFO. Every object below a workbook holds
 * the same shared Book, so once the workbook is closed any call through a stale object fails.
 * Register installs the application factory under its automation name.
 */
#include "ExcelObjects.h"

#include <memory>
#include <vector>

#include "DispatchObject.h"
#include "ObjectFactory.h"
#include "PrintOut.h"
#include "QorSheet.h"
#include "SheetWorkbook.h"
#include "VariantArray.h"

namespace QorSheet::Internal {
namespace {

// Short names for the dispatch flags, used in the member table and in Invoke's kind checks.
constexpr WORD GET = DISPATCH_PROPERTYGET;
constexpr WORD PUT = DISPATCH_PROPERTYPUT;
constexpr WORD METHOD = DISPATCH_METHOD;
const char* const kSource = "QorSheet";

// clang-format off
const std::vector<ServedMember> kMembers = {
    {"Application", "DisplayAlerts",  343,  GET | PUT},
    {"Application", "Workbooks",      572,  GET},
    {"Application", "Quit",           302,  METHOD},
    {"Workbooks",   "Open",           682,  METHOD},
    {"Workbooks",   "Add",            181,  METHOD},
    {"Workbooks",   "Close",          277,  METHOD},
    {"Workbooks",   "Count",          118,  GET},
    {"Workbook",    "Worksheets",     494,  GET},
    {"Workbook",    "SaveAs",         284,  METHOD},
    {"Workbook",    "PrintOut",       905,  METHOD},
    {"Workbook",    "Close",          277,  METHOD},
    {"Worksheets",  "Item",           170,  GET | METHOD},
    {"Worksheets",  "Count",          118,  GET},
    {"Worksheet",   "Range",          197,  GET},
    {"Worksheet",   "Visible",        558,  GET | PUT},
    {"Worksheet",   "Name",           110,  GET | PUT},
    {"Worksheet",   "PageSetup",      998,  GET},
    {"Range",       "Value2",         1388, GET | PUT},
    {"Range",       "Borders",        435,  GET},
    {"Range",       "Delete",         117,  METHOD},
    {"Range",       "NumberFormat",   193,  GET | PUT},
    {"Range",       "Merge",          564,  METHOD},
    {"Range",       "Columns",        241,  GET},
    {"Range",       "AutoFit",        237,  METHOD},
    {"Borders",     "Item",           170,  GET | METHOD},
    {"Borders",     "Count",          118,  GET},
    {"Borders",     "LineStyle",      119,  GET | PUT},
    {"Borders",     "Weight",         120,  GET | PUT},
    {"Border",      "LineStyle",      119,  GET | PUT},
    {"Border",      "Weight",         120,  GET | PUT},
    {"PageSetup",   "Zoom",           663,  GET | PUT},
    {"PageSetup",   "FitToPagesWide", 1014, GET | PUT},
    {"PageSetup",   "FitToPagesTall", 1013, GET | PUT},
};
// clang-format on

struct Failure {
    // Thrown only through Raise and caught in Invoke, where code becomes the EXCEPINFO scode and
    // text its description.
    HRESULT code;
    CString text;
};

[[noreturn]] void Raise(const char* text, HRESULT code = E_FAIL) {
    throw Failure{code, text};
}

// The shared state of one open workbook.
struct Book {
    // Owned here and reset on close, so every object sharing the Book loses the model at the same
    // moment.
    std::unique_ptr<Workbook> model;
    CString path;
    bool open = true;
    // Each Call that touches the sheet goes through here, so a closed book fails with one message
    // instead of reaching a released model.
    Workbook& Model() {
        if (!open || !model)
            Raise("Книга уже закрыта.");
        return *model;
    }
};
using BookPtr = std::shared_ptr<Book>;

struct AppState {
    // Stored and returned by the DisplayAlerts property; nothing else in this code reads it.
    bool displayAlerts = true;
    // Every book opened or added since the last CloseAll. Closed books stay listed, which is why
    // Count has to check each book's open flag.
    std::vector<BookPtr> books;
};
using AppPtr = std::shared_ptr<AppState>;

// An index past the end yields a missing value, so optional arguments behave as if the client
// omitted them.
const Variant& Arg(const std::vector<Variant>& args, size_t i) {
    static const Variant missing = Variant::Missing();
    return i < args.size() ? args[i] : missing;
}

bool Given(const Variant& v) {
    // A by-reference argument is judged by the value it points to; missing or empty both count as
    // not given.
    const Variant* p = v.IsByRef() && v.GetByRefVariant() ? v.GetByRefVariant() : &v;
    return !p->IsMissing() && !p->IsEmpty();
}

long ToLong(const Variant& v) {
    Variant c;
    if (FAILED(Variant::Convert(v, VT_I4, &c)))
        Raise("Неверное значение аргумента.", DISP_E_TYPEMISMATCH);
    return c.GetI4();
}

CString ToText(const Variant& v) {
    // Absent or null values give an empty string without any conversion being attempted.
    if (!Given(v) || v.IsNull())
        return CString();
    Variant c;
    if (FAILED(Variant::Convert(v, VT_BSTR, &c)))
        Raise("Неверное значение аргумента.", DISP_E_TYPEMISMATCH);
    return c.GetText();
}

bool ToBool(const Variant& v) {
    Variant c;
    if (FAILED(Variant::Convert(v, VT_BOOL, &c)))
        Raise("Неверное значение аргумента.", DISP_E_TYPEMISMATCH);
    return c.GetBool() != VARIANT_FALSE;
}

Variant Object(IDispatch* object) {
    return Variant(object, false);
}

class ExcelObject : public DispatchObject {
public:
    // Every subclass passes a string literal, which the string_view m_kind keeps referring to.
    explicit ExcelObject(const char* kind) : m_kind(kind) {}

    HRESULT Invoke(const CString& name, DISPID dispid, WORD flags, const std::vector<Variant>& args,
                   Variant* result, EXCEPINFO* exception) override {
        const ServedMember* member = nullptr;
        // The loop does not stop at a match, so the last matching row wins. When the client
        // supplies a DISPID the name is ignored; otherwise the name is compared without case.
        for (const ServedMember& m : kMembers) {
            if (std::string_view(m.object) != m_kind)
                continue;
            bool byId = dispid != DISPID_UNKNOWN && m.dispid == dispid;
            bool byName = dispid == DISPID_UNKNOWN && name.CompareNoCase(m.name) == 0;
            if (byId || byName)
                member = &m;
        }
        if (!member)
            return DISP_E_MEMBERNOTFOUND;
        // A property get may also come as a method call, as automation clients do.
        WORD kind = (flags & member->kinds);
        if (!kind && (flags & METHOD) && (member->kinds & GET))
            kind = GET;
        if (!kind)
            return DISP_E_MEMBERNOTFOUND;
        // Call reads a put's value with args.back(), so an empty argument list must be refused
        // here.
        if ((kind & PUT) && args.empty())
            return DISP_E_BADPARAMCOUNT;
        try {
            Variant value = Call(member->name, kind, args);
            // The result is stored only when the client asked for one; side effects have already
            // happened either way.
            if (result)
                *result = std::move(value);
            return S_OK;
        } catch (const Failure& failure) {
            return Fail(exception, failure.code, failure.text);
        } catch (const SheetFailure& failure) {
            return Fail(exception, E_FAIL, failure.Text());
        } catch (const _com_error& error) {
            return Fail(exception, error.Error(), error.Description());
        }
    }

protected:
    // Runs member `name` (`kind` is GET, PUT or METHOD); a put's value is the last argument.
    virtual Variant Call(std::string_view name, WORD kind, const std::vector<Variant>& args) = 0;

private:
    // Fills EXCEPINFO when the client gave one; DISP_E_EXCEPTION tells the client to read the
    // error from there.
    static HRESULT Fail(EXCEPINFO* exception, HRESULT code, const CString& text) {
        if (exception) {
            exception->scode = code;
            exception->Description = text;
            exception->Source = kSource;
        }
        return DISP_E_EXCEPTION;
    }

    std::string_view m_kind;
};

// Border items: 1-4 every cell's left, right, top and bottom edge; 5, 6 the diagonals; 7-10 the
// outer edges of the range; 11, 12 the inner lines.
class BorderObject : public ExcelObject {
public:
    BorderObject(BookPtr book, int sheet, Area area, int item)
        : ExcelObject("Border"),
          m_book(std::move(book)),
          m_sheet(sheet),
          m_area(area),
          m_item(item) {}

    // A line style of -4142 gives an empty style whatever the weight. Style 1 picks its style from
    // the weight, so the defaults 1 and 2 give "thin". Any other style or weight is refused.
    static CString StyleOf(long lineStyle, long weight) {
        switch (lineStyle) {
            case -4142:
                return CString();
            case -4115:
                return "dashed";
            case -4118:
                return "dotted";
            case -4119:
                return "double";
            case 1:
                break;
            default:
                Raise("Неподдерживаемый тип линии.", E_INVALIDARG);
        }
        switch (weight) {
            case 1:
                return "hair";
            case 2:
                return "thin";
            case -4138:
                return "medium";
            case 4:
                return "thick";
            default:
                Raise("Неподдерживаемая толщина линии.", E_INVALIDARG);
        }
    }

    // Items 7 to 10 shrink the area to one outer row or column. For rows 2 to 5 and columns 3 to
    // 4, item 8 styles the top edge of row 2 across columns 3 and 4. Items 11 and 12 style every
    // column or row but the last, and do nothing for a single column or row.
    static void Apply(Workbook& book, int sheet, const Area& a, int item, const CString& style) {
        switch (item) {
            case 1:
                return book.SetEdgeStyle(sheet, a, Edge::Left, style);
            case 2:
                return book.SetEdgeStyle(sheet, a, Edge::Right, style);
            case 3:
                return book.SetEdgeStyle(sheet, a, Edge::Top, style);
            case 4:
                return book.SetEdgeStyle(sheet, a, Edge::Bottom, style);
            case 5:
            case 6:
                return;  // our sheets draw no diagonals
            case 7:
                return book.SetEdgeStyle(sheet, {a.top, a.left, a.bottom, a.left}, Edge::Left,
                                         style);
            case 8:
                return book.SetEdgeStyle(sheet, {a.top, a.left, a.top, a.right}, Edge::Top, style);
            case 9:
                return book.SetEdgeStyle(sheet, {a.bottom, a.left, a.bottom, a.right}, Edge::Bottom,
                                         style);
            case 10:
                return book.SetEdgeStyle(sheet, {a.top, a.right, a.bottom, a.right}, Edge::Right,
                                         style);
            case 11:
                if (a.left < a.right)
                    book.SetEdgeStyle(sheet, {a.top, a.left, a.bottom, a.right - 1}, Edge::Right,
                                      style);
                return;
            case 12:
                if (a.top < a.bottom)
                    book.SetEdgeStyle(sheet, {a.top, a.left, a.bottom - 1, a.right}, Edge::Bottom,
                                      style);
                return;
            default:
                Raise("Неверный номер границы.", DISP_E_BADINDEX);
        }
    }

protected:
    Variant Call(std::string_view name, WORD kind, const std::vector<Variant>& args) override {
        // A get returns the value last put on this object, not one read from the sheet.
        if (kind == GET)
            return name == "LineStyle" ? Variant(m_lineStyle) : Variant(m_weight);
        if (name == "LineStyle")
            m_lineStyle = ToLong(args.back());
        else
            m_weight = ToLong(args.back());
        // Each put reapplies both values, so setting only the weight uses the default line style
        // 1.
        Apply(m_book->Model(), m_sheet, m_area, m_item, StyleOf(m_lineStyle, m_weight));
        return Variant();
    }

private:
    BookPtr m_book;
    int m_sheet;
    Area m_area;
    int m_item;
    long m_lineStyle = 1;
    long m_weight = 2;
};

class BordersObject : public ExcelObject {
public:
    BordersObject(BookPtr book, int sheet, Area area)
        : ExcelObject("Borders"), m_book(std::move(book)), m_sheet(sheet), m_area(area) {}

protected:
    Variant Call(std::string_view name, WORD kind, const std::vector<Variant>& args) override {
        // Count answers 6 while Item accepts any number from 1 to 12.
        if (name == "Count")
            return Variant(6L);
        if (name == "Item") {
            long item = ToLong(Arg(args, 0));
            if (item < 1 || item > 12)
                Raise("Неверный номер границы.", DISP_E_BADINDEX);
            // Each Item call builds a fresh border with default style and weight, holding the same
            // Book.
            return Object(new BorderObject(m_book, m_sheet, m_area, static_cast<int>(item)));
        }
        if (kind == GET)
            return name == "LineStyle" ? Variant(m_lineStyle) : Variant(m_weight);
        if (name == "LineStyle")
            m_lineStyle = ToLong(args.back());
        else
            m_weight = ToLong(args.back());
        // The whole collection: every edge of every cell.
        CString style = BorderObject::StyleOf(m_lineStyle, m_weight);
        // Items 1 to 4 over the whole area style every edge of every cell, so the outer edges are
        // covered too.
        for (int item = 1; item <= 4; ++item)
            BorderObject::Apply(m_book->Model(), m_sheet, m_area, item, style);
        return Variant();
    }

private:
    BookPtr m_book;
    int m_sheet;
    Area m_area;
    long m_lineStyle = 1;
    long m_weight = 2;
};

class RangeObject : public ExcelObject {
public:
    RangeObject(BookPtr book, int sheet, Area area, bool columns = false)
        : ExcelObject("Range"),
          m_book(std::move(book)),
          m_sheet(sheet),
          m_area(area),
          m_columns(columns) {}

protected:
    // The model is fetched first, so every member, even Borders or Columns, fails once the book is
    // closed.
    Variant Call(std::string_view name, WORD kind, const std::vector<Variant>& args) override {
        Workbook& book = m_book->Model();
        const Area& a = m_area;
        if (name == "Value2")
            return kind == GET ? Read(book) : (Write(book, args.back()), Variant());
        if (name == "Borders")
            return Object(new BordersObject(m_book, m_sheet, a));
        if (name == "Delete") {
            const Variant& shift = Arg(args, 0);
            // Only the shift code -4162 or an omitted argument is accepted.
            if (Given(shift) && ToLong(shift) != -4162)
                Raise("Поддерживается только удаление со сдвигом вверх.", E_INVALIDARG);
            book.DeleteShiftUp(m_sheet, a);
            return Variant(true);
        }
        if (name == "NumberFormat") {
            if (kind == GET)
                return Variant(book.GetStyle(m_sheet, a.top, a.left).textFormat ? "@" : "General");
            CString format = ToText(args.back());
            if (format != "@")
                Raise("Поддерживается только текстовый формат ячеек.", E_INVALIDARG);
            book.SetTextFormat(m_sheet, a);
            return Variant();
        }
        if (name == "Merge") {
            book.Merge(m_sheet, a);
            return Variant();
        }
        // The returned range keeps the same area and is flagged as columns, which AutoFit
        // requires.
        if (name == "Columns")
            return Object(new RangeObject(m_book, m_sheet, a, true));
        // AutoFit is served for columns only, as the sheets call it.
        if (!m_columns)
            Raise("Автоподбор ширины возможен только для столбцов.", E_INVALIDARG);
        book.AutoFitColumns(m_sheet, a.left, a.right);
        return Variant(true);
    }

private:
    Variant Read(Workbook& book) const {
        const Area& a = m_area;
        // A single cell with no cell record or empty text reads as an empty value, not an empty
        // string.
        if (a.top == a.bottom && a.left == a.right) {
            CString text = book.GetText(m_sheet, a.top, a.left);
            return book.HasCell(m_sheet, a.top, a.left) && !text.IsEmpty() ? Variant(text)
                                                                           : Variant();
        }
        // Otherwise the result is a 1-based array of row arrays of text. For A1:B2 that is 2 rows
        // of 2 strings each.
        VariantArray rows(VT_VARIANT, 1, static_cast<ULONG>(a.bottom - a.top + 1));
        for (int r = a.top; r <= a.bottom; ++r) {
            VariantArray row(VT_VARIANT, 1, static_cast<ULONG>(a.right - a.left + 1));
            for (int c = a.left; c <= a.right; ++c)
                row.PutElement(c - a.left + 1, Variant(book.GetText(m_sheet, r, c)));
            rows.PutElement(r - a.top + 1, Variant(std::move(row)));
        }
        return Variant(std::move(rows));
    }

    // A single value fills every cell; an array of rows (each an array, or a plain value)
    // fills the range from its top left corner.
    void Write(Workbook& book, const Variant& given) const {
        // A by-reference argument is unwrapped once, before checking whether it is an array.
        const Variant& value =
            given.IsByRef() && given.GetByRefVariant() ? *given.GetByRefVariant() : given;
        const Area& a = m_area;
        if (!value.IsArray()) {
            CString text = ToText(value);
            for (int r = a.top; r <= a.bottom; ++r)
                for (int c = a.left; c <= a.right; ++c)
                    book.SetText(m_sheet, r, c, text);
            return;
        }
        const VariantArray& rows = value.GetArray();
        bool nested = false;
        // Every element is scanned first: if any is an array, the value is read as rows, and then
        // every element must be an array.
        for (LONG i = rows.GetLowerBound(); i <= rows.GetUpperBound(); ++i) {
            Variant e;
            rows.GetElement(i, &e);
            nested = nested || e.IsArray();
        }
        if (!nested) {
            // A flat array is one row.
            for (LONG i = rows.GetLowerBound(); i <= rows.GetUpperBound(); ++i) {
                // Elements past the range's right edge are dropped; with 2 columns and 3 values,
                // only the first 2 are written.
                int c = a.left + static_cast<int>(i - rows.GetLowerBound());
                if (c > a.right)
                    break;
                Variant e;
                rows.GetElement(i, &e);
                book.SetText(m_sheet, a.top, c, ToText(e));
            }
            return;
        }
        for (LONG i = rows.GetLowerBound(); i <= rows.GetUpperBound(); ++i) {
            // Rows past the bottom are dropped too, and cells the array does not reach keep their
            // text.
            int r = a.top + static_cast<int>(i - rows.GetLowerBound());
            if (r > a.bottom)
                break;
            Variant rowValue;
            rows.GetElement(i, &rowValue);
            if (!rowValue.IsArray())
                Raise("Строки массива значений должны быть массивами.", DISP_E_TYPEMISMATCH);
            const VariantArray& row = rowValue.GetArray();
            for (LONG k = row.GetLowerBound(); k <= row.GetUpperBound(); ++k) {
                int c = a.left + static_cast<int>(k - row.GetLowerBound());
                if (c > a.right)
                    break;
                Variant e;
                row.GetElement(k, &e);
                book.SetText(m_sheet, r, c, ToText(e));
            }
        }
    }

    BookPtr m_book;
    int m_sheet;
    Area m_area;
    bool m_columns;
};

class PageSetupObject : public ExcelObject {
public:
    PageSetupObject(BookPtr book, int sheet)
        : ExcelObject("PageSetup"), m_book(std::move(book)), m_sheet(sheet) {}

protected:
    Variant Call(std::string_view name, WORD kind, const std::vector<Variant>& args) override {
        Workbook& book = m_book->Model();
        // A negative width from FitToPages means no page fitting is set. Zoom then reports 100;
        // once fitting is set it reports false.
        auto fit = book.FitToPages(m_sheet);
        if (kind == GET) {
            if (name == "Zoom")
                return fit.first < 0 ? Variant(100L) : Variant(false);
            return Variant(static_cast<long>(name == "FitToPagesWide" ? fit.first : fit.second));
        }
        const Variant& value = args.back();
        if (name == "Zoom") {
            // Putting Zoom false turns on fitting and keeps the current counts, raised to at least
            // 1. Any other value is taken as a zoom percentage.
            if (value.Type() == VT_BOOL && value.GetBool() == VARIANT_FALSE)
                book.SetFitToPages(m_sheet, std::max(fit.first, 1), std::max(fit.second, 1));
            else
                book.SetZoom(m_sheet, static_cast<int>(ToLong(value)));
            return Variant();
        }
        long pages = ToLong(value);
        if (pages < 0)
            Raise("Число страниц не может быть отрицательным.", E_INVALIDARG);
        // When fitting is not on yet it starts at 1 by 1. Putting FitToPagesTall = 3 then gives 1
        // page wide and 3 tall; 0 is accepted.
        if (fit.first < 0)
            fit = {1, 1};
        if (name == "FitToPagesWide")
            fit.first = static_cast<int>(pages);
        else
            fit.second = static_cast<int>(pages);
        book.SetFitToPages(m_sheet, fit.first, fit.second);
        return Variant();
    }

private:
    BookPtr m_book;
    int m_sheet;
};

class WorksheetObject : public ExcelObject {
public:
    WorksheetObject(BookPtr book, int sheet)
        : ExcelObject("Worksheet"), m_book(std::move(book)), m_sheet(sheet) {}

protected:
    Variant Call(std::string_view name, WORD kind, const std::vector<Variant>& args) override {
        Workbook& book = m_book->Model();
        if (name == "Range") {
            Area first, last;
            // Each argument may be a cell or a range; the result is the box around both. "C3" with
            // "A1:B5" gives rows 1 to 5 and columns 1 to 3.
            if (!ParseArea(ToText(Arg(args, 0)), &first))
                Raise("Неверный адрес диапазона.", E_INVALIDARG);
            last = first;
            if (Given(Arg(args, 1)) && !ParseArea(ToText(Arg(args, 1)), &last))
                Raise("Неверный адрес диапазона.", E_INVALIDARG);
            Area area{std::min(first.top, last.top), std::min(first.left, last.left),
                      std::max(first.bottom, last.bottom), std::max(first.right, last.right)};
            return Object(new RangeObject(m_book, m_sheet, area));
        }
        if (name == "PageSetup")
            return Object(new PageSetupObject(m_book, m_sheet));
        if (name == "Name") {
            if (kind == GET)
                return Variant(book.SheetName(m_sheet));
            book.SetSheetName(m_sheet, ToText(args.back()));
            return Variant();
        }
        // Member lookup leaves Visible as the only name that reaches this point.
        if (kind == GET) {
            switch (book.SheetVisibility(m_sheet)) {
                case Visibility::Visible:
                    return Variant(-1L);
                case Visibility::Hidden:
                    return Variant(0L);
                case Visibility::VeryHidden:
                    return Variant(2L);
            }
        }
        // 2 hides the sheet as VeryHidden and 0 as Hidden; every other value, such as -1 or 1,
        // shows it.
        long visible = ToLong(args.back());
        book.SetSheetVisibility(m_sheet, visible == 2   ? Visibility::VeryHidden
                                         : visible == 0 ? Visibility::Hidden
                                                        : Visibility::Visible);
        return Variant();
    }

private:
    // Text without a colon is parsed as one cell used for both corners. The corners are ordered,
    // so "B5:A1" gives the same area as "A1:B5".
    static bool ParseArea(const CString& text, Area* area) {
        int colon = text.Find(':');
        CString first = colon < 0 ? text : text.Left(colon);
        CString last = colon < 0 ? text : text.Mid(colon + 1);
        int r1, c1, r2, c2;
        if (!ParseCellName(first, &r1, &c1) || !ParseCellName(last, &r2, &c2))
            return false;
        *area = {std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2)};
        return true;
    }

    BookPtr m_book;
    int m_sheet;
};

class WorksheetsObject : public ExcelObject {
public:
    explicit WorksheetsObject(BookPtr book) : ExcelObject("Worksheets"), m_book(std::move(book)) {}

protected:
    Variant Call(std::string_view name, WORD, const std::vector<Variant>& args) override {
        Workbook& book = m_book->Model();
        if (name == "Count")
            return Variant(static_cast<long>(book.SheetCount()));
        const Variant& index = Arg(args, 0);
        // The by-reference value is unwrapped to decide between lookup by name and lookup by
        // number.
        const Variant& plain =
            index.IsByRef() && index.GetByRefVariant() ? *index.GetByRefVariant() : index;
        if (plain.Type() == VT_BSTR) {
            // Names are matched without case; the first sheet that matches wins.
            for (int i = 1; i <= book.SheetCount(); ++i)
                if (book.SheetName(i).CompareNoCase(plain.GetText()) == 0)
                    return Object(new WorksheetObject(m_book, i));
            Raise("Лист с таким именем не найден.", DISP_E_BADINDEX);
        }
        // Numbers are 1-based and must not exceed the sheet count.
        long i = ToLong(index);
        if (i < 1 || i > book.SheetCount())
            Raise("Лист с таким номером не найден.", DISP_E_BADINDEX);
        return Object(new WorksheetObject(m_book, static_cast<int>(i)));
    }

private:
    BookPtr m_book;
};

class WorkbookObject : public ExcelObject {
public:
    explicit WorkbookObject(BookPtr book) : ExcelObject("Workbook"), m_book(std::move(book)) {}

protected:
    Variant Call(std::string_view name, WORD, const std::vector<Variant>& args) override {
        Workbook& book = m_book->Model();
        if (name == "Worksheets")
            return Object(new WorksheetsObject(m_book));
        if (name == "SaveAs") {
            CString path = ToText(Arg(args, 0));
            if (path.IsEmpty())
                Raise("Не задано имя файла для сохранения книги.", E_INVALIDARG);
            CString error;
            // A copy is a workbook, whatever it was opened from.
            if (!book.SaveAs(path, false, &error))
                Raise(error.IsEmpty() ? CString("Ошибка сохранения книги.") : error);
            m_book->path = path;
            return Variant();
        }
        if (name == "PrintOut") {
            CString error;
            // Only the fifth argument is used, as text; the others are ignored.
            if (!PrintWorkbook(book, ToText(Arg(args, 4)), &error))
                Raise(error);
            return Variant();
        }
        // Close: save changes only when asked to, under the name given or the book's own.
        if (Given(Arg(args, 0)) && ToBool(Arg(args, 0))) {
            CString path = Given(Arg(args, 1)) ? ToText(Arg(args, 1)) : m_book->path;
            CString error;
            if (!book.SaveAs(path, book.IsTemplate() && path == m_book->path, &error))
                Raise(error);
        }
        // The book stays in the application's list but now fails every call; Workbooks.Count no
        // longer counts it.
        m_book->open = false;
        m_book->model.reset();
        return Variant();
    }

private:
    BookPtr m_book;
};

class WorkbooksObject : public ExcelObject {
public:
    explicit WorkbooksObject(AppPtr app) : ExcelObject("Workbooks"), m_app(std::move(app)) {}

protected:
    Variant Call(std::string_view name, WORD, const std::vector<Variant>& args) override {
        if (name == "Count") {
            long open = 0;
            for (const BookPtr& b : m_app->books)
                open += b->open ? 1 : 0;
            return Variant(open);
        }
        if (name == "Close") {
            CloseAll(*m_app);
            return Variant();
        }
        // Only Open and Add remain, and both create a new Book.
        auto book = std::make_shared<Book>();
        if (name == "Open") {
            book->path = ToText(Arg(args, 0));
            try {
                // Load errors are rewrapped with the path. Raise leaves before push_back, so a
                // failed open adds nothing to the list.
                book->model = Workbook::LoadFile(book->path);
            } catch (const SheetFailure& failure) {
                CString text;
                text.Format("Ошибка открытия книги '%s': %s", book->path.GetString(),
                            failure.Text().GetString());
                Raise(text);
            }
        } else {
            // Add: the argument 1 (or none) asks for a book of one worksheet.
            book->model = Workbook::CreateNew(1);
        }
        m_app->books.push_back(book);
        return Object(new WorkbookObject(book));
    }

public:
    // Closes every listed book and empties the list. Objects already handed out still hold their
    // Books, and fail from now on.
    static void CloseAll(AppState& app) {
        for (const BookPtr& b : app.books) {
            b->open = false;
            b->model.reset();
        }
        app.books.clear();
    }

private:
    AppPtr m_app;
};

class ApplicationObject : public ExcelObject {
public:
    // The application owns the AppState; Workbooks objects share it, so they all see the same list
    // of books.
    ApplicationObject() : ExcelObject("Application"), m_app(std::make_shared<AppState>()) {}

protected:
    Variant Call(std::string_view name, WORD kind, const std::vector<Variant>& args) override {
        if (name == "DisplayAlerts") {
            if (kind == GET)
                return Variant(m_app->displayAlerts);
            m_app->displayAlerts = ToBool(args.back());
            return Variant();
        }
        if (name == "Workbooks")
            return Object(new WorkbooksObject(m_app));
        // Quit is the remaining member: it closes every book without saving.
        WorkbooksObject::CloseAll(*m_app);
        return Variant();
    }

private:
    AppPtr m_app;
};

}  // namespace

IDispatch* CreateApplication() {
    return new ApplicationObject();
}

const std::vector<ServedMember>& ServedMembers() {
    return kMembers;
}

}  // namespace QorSheet::Internal

namespace QorSheet {

void Register() {
    // Registering only when the name is free means repeated calls keep the first factory.
    if (!ObjectFactory::IsRegistered("Excel.Application"))
        ObjectFactory::Register("Excel.Application", [] { return Internal::CreateApplication(); });
}

}  // namespace QorSheet
