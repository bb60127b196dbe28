#pragma once

// A form layout built in code for the tests of form values and error records: field kinds, one
// sheet placing them, and the sheet's database field bindings, set up as a loaded scheme sets
// them up. FormLayout::Form is a form bound straight to that sheet.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "BlankPicture.h"
#include "CField.h"
#include "CFieldArray.h"
#include "CRuleArray.h"
#include "CSheet.h"
#include "CSheetArray.h"
#include "CSheetConformity.h"
#include "CSheetField.h"
#include "CSheetRule.h"
#include "CSheetRuleArray.h"
#include "CSheetValue.h"
#include "RecordBytes.h"

namespace FormLayout {

struct Kind {
    long id;
    const char* name;
    long type = 0;  // 0 text, 1 marks
    int single = 0;
    long boxesX = 0;
    long boxesY = 0;
    long visibleMask = 0;
    const char* alphabet = "";
    long maxLength = 0;
};

/// A field of kind `kind` placed with field number `number`; the sheet orders its fields by
/// number.
struct Place {
    long kind;
    long number;
};

/// A database field code bound to a kind name.
struct Binding {
    long code;
    const char* name;
};

/// A rule the sheet runs, in the order given.
struct Rule {
    const char* name;
    const char* text;
    int critical = 0;
};

class Layout {
public:
    static constexpr long SheetID = 9001;

    Layout(const std::vector<Kind>& kinds, const std::vector<Place>& places,
           const std::vector<Binding>& bindings = {}, const std::vector<Rule>& rules = {}) {
        for (const Kind& kind : kinds) {
            SCHEME::FIELD field;
            field.FieldID = kind.id;
            field.FieldName = kind.name;
            field.FieldTypeCode = kind.type;
            field.IsSingle = kind.single;
            field.BoxCountX = kind.boxesX;
            field.BoxCountY = kind.boxesY;
            field.VisibleMask = kind.visibleMask;
            field.Alphabet = kind.alphabet;
            field.MaxTextLength = kind.maxLength;
            m_fields.Add(SCHEME::CField::Create(field));
        }
        SCHEME::SHEET record;
        record.SheetID = SheetID;
        record.SheetName = "Бланк";
        const std::string picture = BlankPicture::Png3x2();
        RecordBytes::Load(RecordBytes::Int32(long(picture.size())) + picture,
                          [&](CArchive& archive) { archive >> record.SheetData; });
        const auto sheet = SCHEME::CSheet::Create(record);
        long id = 1;
        for (const Place& place : places) {
            SCHEME::SHEETFIELD field;
            field.SheetFieldID = SheetID * 100 + id++;
            field.SheetFK = SheetID;
            field.FieldFK = place.kind;
            field.FieldNumber = place.number;
            sheet->GetFields()->Add(SCHEME::CSheetField::Create(field));
        }
        for (const Binding& binding : bindings) {
            SCHEME::SHEETCONFORMITY conformity;
            conformity.SheetConformityID = SheetID * 100 + id++;
            conformity.SheetFK = SheetID;
            conformity.DatabaseFieldCode = binding.code;
            conformity.SheetFieldName = binding.name;
            sheet->GetConformities()->Add(SCHEME::CSheetConformity::Create(conformity));
        }
        long number = 1;
        for (const Rule& rule : rules) {
            SCHEME::RULE values;
            values.RuleID = SheetID * 100 + id++;
            values.RuleName = rule.name;
            values.IsCritical = rule.critical;
            values.RuleText = rule.text;
            m_rules.Add(SCHEME::CRule::Create(values));
            SCHEME::SHEETRULE sheetRule;
            sheetRule.SheetRuleID = SheetID * 100 + id++;
            sheetRule.SheetFK = SheetID;
            sheetRule.RuleFK = values.RuleID;
            sheetRule.RuleNumber = number++;
            sheet->GetRules()->Add(SCHEME::CSheetRule::Create(sheetRule));
        }
        m_sheets.Add(sheet);
        CString error;
        EXPECT_EQ(m_fields.InitPointers(&error), 1) << error.GetString();
        EXPECT_EQ(m_rules.InitPointers(&error), 1) << error.GetString();
        EXPECT_EQ(m_sheets.InitPointers(m_fields, m_rules, &error), 1) << error.GetString();
    }

    const SCHEME::CSheet* Sheet() const { return m_sheets.GetByID(SheetID).get(); }

private:
    SCHEME::CFieldArray m_fields;
    SCHEME::CRuleArray m_rules;
    SCHEME::CSheetArray m_sheets;
};

/// A form bound to a sheet without a scheme around it.
class Form : public CSheetValue {
public:
    explicit Form(const SCHEME::CSheet* sheet) { Bind(nullptr, nullptr, nullptr, nullptr, sheet); }
};

}  // namespace FormLayout
