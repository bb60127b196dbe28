/*
 * Dispatch drivers for the spreadsheet's range, border, worksheet, workbook and application
 * objects. Getters that return objects take the dispatch pointer out of a copy of the result
 * through Object, and pass back only that pointer. Methods with many parameters forward them
 * unchanged in order, so callers supply every optional argument as a variant themselves.
 */
#include "AppendixPrinter.h"

// Every member is one call by the identifier the spreadsheet application publishes for it.
namespace ExcelWrapper {

namespace {

// Detaching needs a variant that can change, so the copy is detached and the const argument is
// left as it was.
LPDISPATCH Object(const Variant& value) {
    Variant copy = value;
    return copy.DetachDispatch();
}

}  // namespace

void CRange::put_Value2(const Variant& value) {
    SetProperty("Value2", 1388, value);
}

LPDISPATCH CRange::get_Borders() {
    // The borders come back as a dispatch pointer that the caller attaches to its own CBorders.
    return Object(GetProperty("Borders", 435, VT_VARIANT));
}

Variant CRange::Delete(const Variant& shift) {
    return InvokeHelper("Delete", 117, DISPATCH_METHOD, VT_VARIANT, {shift});
}

Variant CBorders::get_Count() {
    return GetProperty("Count", 118, VT_VARIANT);
}

LPDISPATCH CBorders::get_Item(const Variant& index) {
    return Object(InvokeHelper("Item", 170, DISPATCH_PROPERTYGET, VT_VARIANT, {index}));
}

void CBorder::put_LineStyle(const Variant& style) {
    SetProperty("LineStyle", 119, style);
}

// The range runs from the first cell name to the last. The callers pass the same name twice when
// they mean a single cell.
LPDISPATCH CWorksheet::get_Range(const Variant& first, const Variant& last) {
    return Object(InvokeHelper("Range", 197, DISPATCH_PROPERTYGET, VT_VARIANT, {first, last}));
}

void CWorksheet::put_Visible(long visible) {
    SetProperty("Visible", 558, Variant(visible));
}

LPDISPATCH CWorksheets::get_Item(const Variant& index) {
    return Object(InvokeHelper("Item", 170, DISPATCH_PROPERTYGET, VT_VARIANT, {index}));
}

LPDISPATCH CWorkbook::get_Worksheets() {
    return Object(GetProperty("Worksheets", 494, VT_VARIANT));
}

void CWorkbook::SaveAs(const Variant& fileName, const Variant& format, const Variant& password,
                       const Variant& writePassword, const Variant& readOnlyRecommended,
                       const Variant& createBackup, long accessMode,
                       const Variant& conflictResolution, const Variant& addToMru,
                       const Variant& textCodepage, const Variant& textVisualLayout) {
    // All eleven arguments are forwarded in order, and only accessMode is wrapped here from a
    // plain long. Nothing is returned.
    InvokeHelper(
        "SaveAs", 284, DISPATCH_METHOD, VT_EMPTY,
        {fileName, format, password, writePassword, readOnlyRecommended, createBackup,
         Variant(accessMode), conflictResolution, addToMru, textCodepage, textVisualLayout});
}

void CWorkbook::PrintOut(const Variant& from, const Variant& to, const Variant& copies,
                         const Variant& preview, const Variant& activePrinter,
                         const Variant& printToFile, const Variant& collate) {
    // The seven print arguments are forwarded unchanged, with no return value.
    InvokeHelper("PrintOut", 905, DISPATCH_METHOD, VT_EMPTY,
                 {from, to, copies, preview, activePrinter, printToFile, collate});
}

void CWorkbook::Close(const Variant& saveChanges, const Variant& fileName,
                      const Variant& routeWorkbook) {
    InvokeHelper("Close", 277, DISPATCH_METHOD, VT_EMPTY, {saveChanges, fileName, routeWorkbook});
}

LPDISPATCH CWorkbooks::Open(LPCSTR fileName, const std::vector<Variant>& rest) {
    // The file name is placed ahead of the optional rest, so rest[0] becomes Open's second
    // parameter. An empty rest opens the file by name alone.
    std::vector<Variant> args{Variant(fileName)};
    args.insert(args.end(), rest.begin(), rest.end());
    return Object(InvokeHelper("Open", 682, DISPATCH_METHOD, VT_VARIANT, args));
}

void CWorkbooks::Close() {
    InvokeHelper("Close", 277, DISPATCH_METHOD, VT_EMPTY);
}

void CApplication::put_DisplayAlerts(bool alerts) {
    SetProperty("DisplayAlerts", 343, Variant(alerts));
}

LPDISPATCH CApplication::get_Workbooks() {
    return Object(GetProperty("Workbooks", 572, VT_VARIANT));
}

void CApplication::Quit() {
    InvokeHelper("Quit", 302, DISPATCH_METHOD, VT_EMPTY);
}

}  // namespace ExcelWrapper
