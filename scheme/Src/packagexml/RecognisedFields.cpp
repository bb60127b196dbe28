/*
 * Fills a form's values from a map of recognised field names to values, walking the form's sheet
 * fields in order. For each field, RecognisedName settles the key to look under, and FindPrefixed
 * backs both that choice and the prefix match for text fields. The field's kind then picks how the
 * value is built: text, single-choice mark, one-box mark, or a mark assembled box by box into a
 * string of "0" and "1". A missing field either counts as an error (full mode) or leaves its
 * value, turns its switch off and marks the rules that read it as skipped (partial mode). Field
 * switches are rebuilt on every call.
 */
#include "RecognisedFields.h"

#include <cstdlib>

#include "CCommentCreater.h"
#include "CField.h"
#include "CRule.h"
#include "CSheet.h"
#include "CSheetConformity.h"
#include "CSheetConformityArray.h"
#include "CSheetField.h"
#include "CSheetFieldArray.h"
#include "CSheetRule.h"
#include "CSheetRuleArray.h"
#include "CSheetValue.h"

namespace QorDat::Internal {

namespace {

// Field type codes as GetFieldTypeCode returns them; other codes fall through every branch below
// and get an empty value.
const long kRecognisedTextField = 0;
const long kRecognisedMarkField = 1;

using Fields = std::map<CString, CString>;

/// The first key, in key order, equal to `name` or beginning with it; end() when none.
Fields::const_iterator FindPrefixed(const Fields& fields, const CString& name) {
    // lower_bound gives the first key not less than `name`, and any key beginning with `name`
    // sorts at or after it, so only that one key needs testing; e.g. keys "ab", "abc1", "abd" with
    // name "abc" give "abc1".
    const auto found = fields.lower_bound(name);
    if (found != fields.end() && found->first.str().compare(0, name.str().size(), name.str()) == 0)
        return found;
    return fields.end();
}

/// The recognised name of a field: its sheet name with the first letter replaced as the
/// recognition templates name it, when the data holds that name; else the sheet name.
CString RecognisedName(const Fields& fields, const CString& sheetName, const CString& kindName,
                       long type) {
    const std::string& kind = kindName.str();
    // The byte is read unsigned so the range tests below hold whether char is signed or not; an
    // empty kind name counts as byte 0.
    const unsigned char first = kind.empty() ? 0 : static_cast<unsigned char>(kind[0]);
    char letter = 0;
    // Mark fields are rewritten only for a one-byte kind name in this range; text fields only for
    // a first byte from 0xD1 up or up to 0x0D, the sum wrapping within a byte.
    if (type == kRecognisedMarkField && kind.size() == 1 && first >= 0xC0 && first <= 0xFE)
        letter = char(first - 127);
    else if (type == kRecognisedTextField && (first >= 0xD1 || first <= 0x0D))
        letter = char((first + 114) % 256);
    // Names shorter than two characters have no rest to keep after the first letter, so they are
    // used unchanged.
    if (!letter || sheetName.GetLength() < 2)
        return sheetName;
    const CString name = CString(std::string(1, letter)) + sheetName.Mid(1);
    // The rewritten name is used only when some key equals or begins with it; otherwise the data
    // is taken to be named by sheet names.
    return FindPrefixed(fields, name) != fields.end() ? name : sheetName;
}

bool NonZero(const CString& value) {
    // Text that does not start with a number parses as 0, so "abc" counts as zero and "02" as
    // non-zero.
    return std::strtol(value.GetString(), nullptr, 10) != 0;
}

CString Message(const char* format, long number, long count, const CString& name) {
    CString text;
    text.Format(format, int(number), int(count), name.GetString());
    return text;
}

}  // namespace

int LoadRecognisedFields(CSheetValue& form, const Fields& fields, int full,
                         const std::vector<DatabaseField::Codes>& limits, CString* error) {
    CCommentCreater comment(error, "CSheetValue::LoadFR");
    // Switches are cleared first; fields skipped below by `continue` before a switch is set end up
    // with no entry at all.
    form.GetFieldSwitches().clear();
    const SCHEME::CSheet* sheet = form.GetSheet();
    const auto sheetFields = sheet ? sheet->GetFields() : _smart_ptr_t<SCHEME::CSheetFieldArray>();
    if (!sheetFields)
        return 1;
    const long count = long(sheetFields->Size());
    long errors = 0;
    // Counts null entries too, so `position` stays the field's index in the sheet and matches
    // SetValueAt.
    long position = -1;
    for (const auto& field : *sheetFields) {
        ++position;
        if (!field)
            continue;
        const SCHEME::CField* kind = field->GetField();
        const CString sheetName = field->GetFieldName();
        const CString kindName = kind ? kind->GetFieldName() : CString();
        const long type = kind ? kind->GetFieldTypeCode() : -1;
        const CString name = RecognisedName(fields, sheetName, kindName, type);

        CString value;
        bool missing = false;
        bool keepOnMissing = true;  // a missing value in full mode leaves the form's value
        if (type == kRecognisedTextField) {
            auto found = fields.find(name);
            if (found == fields.end())
                found = FindPrefixed(fields, name);
            if (found != fields.end()) {
                value = found->second;
            } else {
                missing = true;
                if (full) {
                    comment.AddError(Message("Текстовое поле №%d из %d: '%s' не найдено!\r\n",
                                             position + 1, count, sheetName));
                    ++errors;
                    // A missing text field in full mode keeps the form's value only when visible;
                    // an invisible one is overwritten with the empty value.
                    keepOnMissing = kind->GetIsVisible() != 0;
                }
            }
        } else if (type == kRecognisedMarkField && kind->GetIsSingle()) {
            const auto found = fields.find(name);
            if (found != fields.end()) {
                // An empty recognised value of a single-choice mark is stored as "0".
                value = found->second.IsEmpty() ? CString("0") : found->second;
            } else {
                missing = true;
                if (full) {
                    comment.AddError(
                        Message("Дистракторное поле (единственный выбор) №%d из %d: '%s' не "
                                "найдено!",
                                position + 1, count, name));
                    ++errors;
                }
            }
        } else if (type == kRecognisedMarkField &&
                   kind->GetBoxCountX() * kind->GetBoxCountY() == 1) {
            // One-box marks are read only when the mask is exactly 1; otherwise nothing is missing
            // and the empty value is written.
            if (kind->GetVisibleMask() == 1) {
                const auto found = fields.find(name);
                if (found != fields.end()) {
                    value = NonZero(found->second) ? "1" : "0";
                } else {
                    missing = true;
                    value = "0";
                    if (full) {
                        comment.AddError(Message("Дистракторное поле №%d из %d: '%s' не найдено!",
                                                 position + 1, count, name));
                        ++errors;
                    }
                }
            }
        } else if (type == kRecognisedMarkField) {
            const auto found = fields.find(name);
            if (found != fields.end()) {
                value = found->second;
            } else {
                const long boxes = kind->GetBoxCountX() * kind->GetBoxCountY();
                const unsigned long mask =
                    static_cast<unsigned long>(kind->GetVisibleMask()) & 0xFFFFFFFFUL;
                long visible = 0;
                long missingBoxes = 0;
                for (long box = 0; box < boxes; ++box) {
                    // Only boxes whose mask bit is set are read, the bit index wrapping at 32;
                    // with mask 0b101 and three boxes, name "Q" reads keys "Q1" (box 0) and "Q2"
                    // (box 2).
                    if (!(mask & (1UL << (box % 32))))
                        continue;
                    ++visible;
                    CString key;
                    key.Format("%s%ld", name.GetString(), visible);
                    auto boxValue = fields.find(key);
                    // When the recognised name is the kind name, a box is also sought with "01"
                    // before its number, e.g. "Q011".
                    if (boxValue == fields.end() && kindName == name) {
                        key.Format("%s01%ld", name.GetString(), visible);
                        boxValue = fields.find(key);
                    }
                    if (boxValue != fields.end()) {
                        value += NonZero(boxValue->second) ? "1" : "0";
                    } else {
                        ++missingBoxes;
                        // Partial mode pads each missing box with "0" so the string keeps one
                        // character per visible box; in full mode the shorter string is still
                        // written, as `missing` stays false.
                        if (!full)
                            value += "0";
                    }
                }
                if (full && missingBoxes) {
                    comment.AddError(
                        Message("Поле №%d из %d: '%s' не найдено!", position + 1, count, name));
                    // One message per field, but each missing box adds to the count.
                    errors += missingBoxes;
                }
            }
        }

        if (missing && !full) {
            // The rules that read this field cannot judge a form loaded without it.
            CString call;
            call.Format("SheetValue('%s'", sheetName.GetString());
            CString test;
            test.Format("field = '%s'", sheetName.GetString());
            if (const auto rules = sheet->GetRules()) {
                // Counts null rules too, so the skipped-rule keys are indices into the sheet's
                // rule list.
                unsigned long rulePosition = 0;
                for (const auto& rule : *rules) {
                    const CString text =
                        rule && rule->GetRule() ? rule->GetRule()->GetRuleText() : CString();
                    // A rule is recorded when Find returns a position above 0 for either text.
                    if (text.Find(call) > 0 || text.Find(test) > 0)
                        form.GetSkippedRules()[rulePosition] = rule->GetRuleName();
                    ++rulePosition;
                }
            }
            form.GetFieldSwitches()[sheetName] = 0;
            continue;
        }
        if (missing && keepOnMissing)
            continue;

        form.SetValueAt(value, position);
        // Without limits every written field is switched on; with limits only a field that some
        // code's conformity names.
        int enabled = limits.empty() ? 1 : 0;
        if (!enabled && sheet->GetConformities()) {
            for (DatabaseField::Codes code : limits) {
                const auto conformity = sheet->GetConformities()->GetByDatabaseField(code);
                if (conformity && conformity->GetSheetFieldName() == sheetName)
                    enabled = 1;
            }
        }
        form.GetFieldSwitches()[sheetName] = enabled;
    }
    form.SetIsPartialLoaded(full ? 0 : 1);
    // Only full mode counts errors, so a partial load with sheet fields always returns 1.
    return errors == 0 ? 1 : 0;
}

}  // namespace QorDat::Internal
