// Compiles the bytes as a rule text and, when it compiles, runs it on two forms of a small sheet
// (variables and node values carry over from one form to the next). Whatever the text, compiling
// ends with the tree or a message, and a run with a result or a run error: never a crash, a
// hang, an escaping exception or a leak.
#include <cstdint>
#include <string>

#include "CField.h"
#include "CFieldArray.h"
#include "CMacroTree.h"
#include "CRuleArray.h"
#include "CSheet.h"
#include "CSheetArray.h"
#include "CSheetField.h"
#include "CSheetValue.h"
#include "ReadOnlyStandIns.h"
#include "SchemeStandIns.h"
#include "TextStandIns.h"

namespace {

// A sheet with a text field "Name" and two "Answer" fields, without a picture.
struct Layout {
    Layout() {
        long id = 1;
        for (const char* name : {"Name", "Answer"}) {
            SCHEME::FIELD field;
            field.FieldID = id++;
            field.FieldName = name;
            fields.Add(SCHEME::CField::Create(field));
        }
        SCHEME::SHEET record;
        record.SheetID = 1;
        record.SheetName = "Sheet";
        const auto sheet = SCHEME::CSheet::Create(record);
        for (long number = 1; number <= 3; ++number) {
            SCHEME::SHEETFIELD field;
            field.SheetFieldID = number;
            field.SheetFK = 1;
            field.FieldFK = number == 1 ? 1 : 2;
            field.FieldNumber = number;
            sheet->GetFields()->Add(SCHEME::CSheetField::Create(field));
        }
        sheets.Add(sheet);
        fields.InitPointers(nullptr);
        rules.InitPointers(nullptr);
        sheets.InitPointers(fields, rules, nullptr);
    }
    SCHEME::CFieldArray fields;
    SCHEME::CRuleArray rules;
    SCHEME::CSheetArray sheets;
};

struct Form : CSheetValue {
    explicit Form(const SCHEME::CSheet* sheet) {
        Bind(nullptr, nullptr, nullptr, nullptr, sheet);
        SetValueByName("Smith", "Name", 1);
        SetValueByName("12", "Answer", 1);
        SetFileName("123456789041-x");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Layout layout;
    const CString text(reinterpret_cast<const char*>(data), static_cast<int>(size));
    MACRO::CMacroTree tree;
    if (tree.CreateTree(text)) {
        Form first(layout.sheets.Get(0UL).get());
        Form second(layout.sheets.Get(0UL).get());
        tree.Execute(&first);
        tree.Execute(&second);
    }
    return 0;
}
