/*
 * Loads all sheets and their sub-tables and prepares the array for lookups. LoadDB reads sc_Sheets
 * first. For scheme types at or above SchemeType::Sheets it then reads the rows of sheet fields,
 * rules and conformities, each through LoadSubTable, which hands every row to the array of its
 * sheet. InitPointers then resolves every sheet against this array and the shared field and rule
 * arrays before sorting and rebuilding the ID index. Finder gives nested arrays a lookup by sheet
 * ID.
 */
#include "CSheetArray.h"

#include "CSheetConformityArray.h"
#include "CSheetFieldArray.h"
#include "CSheetRuleArray.h"
#include "ModelTables.h"
#include "element/ElementRecord.h"

namespace SCHEME {

namespace {

// Loads the rows of one sub-table of the sheets into the arrays of the sheets they belong to.
// The rows come sorted by SheetFK, so the sheet of the previous row is kept and the array
// scanned once per sheet.
template <class Element, class ArrayOf>
int LoadSubTable(const CSheetArray& sheets, CDatabase& database, const char* table, const char* sql,
                 const char* elementError, ArrayOf arrayOf, CCommentCreater& comment,
                 CString* error) {
    _smart_ptr_t<CSheet> current;
    return QorDat::Internal::LoadRows<Element>(
        database, table, sql, elementError,
        [&](const _smart_ptr_t<Element>& element) {
            // For rows with SheetFK 3, 3 and 5 the sheets are looked up twice, once for 3 and once
            // for 5.
            if (!current || current->GetSheetID() != element->GetSheetFK())
                current = sheets.GetByID(element->GetSheetFK());
            // A row of a sheet deleted since the sheets were read belongs to no sheet: it is
            // left out.
            if (current)
                arrayOf(*current).Add(element);
        },
        comment, error);
}

}  // namespace

int CSheetArray::LoadDB(const long& schemeType, CDatabase& database, CString* error) {
    CCommentCreater comment(error, "CSheetArray::LoadDB");
    if (!QorDat::Internal::LoadTable<CSheet>(*this, schemeType, SchemeType::Sheets, database,
                                             "[sc_Sheets]",
                                             "SELECT * FROM sc_Sheets ORDER BY SheetID",
                                             "Ошибка загрузки данных бланка.", comment, error))
        return 0;
    // Lower scheme types need only the sheets, so the sub-tables are not read.
    if (schemeType < SchemeType::Sheets)
        return 1;
    // The sub-tables load in the order fields, rules, conformities and stop at the first failure.
    if (!_LoadFields(database, error) || !_LoadRules(database, error) ||
        !_LoadConformities(database, error)) {
        comment.CreateComment("", 1);
        return 0;
    }
    return 1;
}

int CSheetArray::_LoadFields(CDatabase& database, CString* error) {
    CCommentCreater comment(error, "CSheetArray::_LoadFields");
    // Ordering by SheetFK first lets LoadSubTable reuse the previous row's sheet, and the subquery
    // keeps out rows whose sheet is not in sc_Sheets; within a sheet, rows come in FieldNumber
    // order.
    return LoadSubTable<CSheetField>(
        *this, database, "[sc_SheetFields]",
        "SELECT *\nFROM sc_SheetFields\nWHERE (SheetFK IN (SELECT SheetID FROM sc_Sheets))\n"
        "ORDER BY SheetFK, FieldNumber",
        "Ошибка загрузки данных поля бланка.",
        [](const CSheet& sheet) -> CSheetFieldArray& { return *sheet.GetFields(); }, comment,
        error);
}

int CSheetArray::_LoadRules(CDatabase& database, CString* error) {
    CCommentCreater comment(error, "CSheetArray::_LoadRules");
    return LoadSubTable<CSheetRule>(
        *this, database, "[sc_SheetRules]",
        "SELECT *\nFROM sc_SheetRules\nWHERE (SheetFK IN (SELECT SheetID FROM sc_Sheets))\n"
        "ORDER BY SheetFK, RuleNumber",
        "Ошибка загрузки данных правила бланка.",
        [](const CSheet& sheet) -> CSheetRuleArray& { return *sheet.GetRules(); }, comment, error);
}

int CSheetArray::_LoadConformities(CDatabase& database, CString* error) {
    CCommentCreater comment(error, "CSheetArray::_LoadConformities");
    return LoadSubTable<CSheetConformity>(
        *this, database, "[sc_SheetConformities]",
        "SELECT *\nFROM sc_SheetConformities\nWHERE (SheetFK IN (SELECT SheetID FROM "
        "sc_Sheets))\nORDER BY SheetFK, DatabaseFieldCode",
        "Ошибка загрузки данных соответствий бланка.",
        [](const CSheet& sheet) -> CSheetConformityArray& { return *sheet.GetConformities(); },
        comment, error);
}

int CSheetArray::InitPointers(const CFieldArray& fields, const CRuleArray& rules, CString* error) {
    CCommentCreater comment(error, "CSheetArray::InitPointers");
    for (const _smart_ptr_t<CSheet>& sheet : m_elements) {
        // Null entries are skipped; the first sheet that fails stops the loop before any sorting.
        if (sheet && !sheet->InitPointers(*this, fields, rules, error)) {
            comment.AddError("Ошибка инициализации массива бланков.");
            return 0;
        }
    }
    // Sorting and indexing come only after all sheets have resolved.
    DoSort();
    RebuildIndex(m_idMap, &CSheet::GetSheetID);
    return 1;
}

void CSheetArray::DoSort() {
    SortElements([](const CSheet& a, const CSheet& b) { return a.GetSheetID() < b.GetSheetID(); });
    // Each sheet's nested arrays are sorted too, so one DoSort orders the whole tree.
    for (const _smart_ptr_t<CSheet>& sheet : m_elements) {
        if (!sheet)
            continue;
        sheet->GetFields()->DoSort();
        sheet->GetRules()->DoSort();
        sheet->GetConformities()->DoSort();
    }
}

SheetFinder CSheetArray::Finder() const {
    // The lookup captures this array, so it must not be used after the array is gone; it returns a
    // raw pointer owned by the array.
    return [this](const long& sheetID) -> const CSheet* { return GetByID(sheetID).get(); };
}

}  // namespace SCHEME
