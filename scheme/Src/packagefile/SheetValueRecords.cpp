/*
 * Copies forms to and from B2P records. MakeB2PForm fills a record from a form for saving, and
 * ApplyB2PForm puts a record that was read back into a form. FieldPositionsOf builds, once per
 * sheet, the name-to-position map ApplyB2PForm can use in place of a lookup by name through the
 * sheet. PackageCodeTables gathers the code tables for reading a header.
 */
#include "SheetValueRecords.h"

#include "CSchemeHeader.h"
#include "CSheet.h"
#include "CSheetField.h"
#include "CSheetFieldArray.h"
#include "CSheetValue.h"
#include "CSheetValueArray.h"

namespace QorDat::Internal {

void MakeB2PForm(const CSheetValue& form, B2PForm& record) {
    record.controlSum = form.GetControlSum();
    record.blockName = form.GetTemplateBlockName();
    record.pageNumber = form.GetPageNumber();
    const SCHEME::CSheet* sheet = form.GetSheet();
    const auto fields = sheet ? sheet->GetFields() : _smart_ptr_t<SCHEME::CSheetFieldArray>();
    // One record serves every form of a save: its texts are overwritten in place.
    record.values.resize(fields ? fields->Size() : 0);
    if (fields) {
        static const CString kNoName;
        long position = 0;
        for (const auto& field : *fields) {
            // Pairs follow the sheet's field order; a null field gets an empty name but still its
            // value, so pair i stays value position i.
            auto& [name, value] = record.values[size_t(position)];
            name = field ? field->GetFieldName() : kNoName;
            value = form.GetValueAt(position);
            ++position;
        }
    }
    // Blocks are rebuilt from scratch for each form, and each attachment file goes in with only
    // its path set.
    record.blocks.clear();
    for (const auto& [name, attachment] : form.GetAttachments()) {
        B2PBlock block;
        block.name = name;
        if (attachment)
            for (const CString& path : attachment->FilePaths)
                block.files.push_back({path, CString()});
        record.blocks.push_back(std::move(block));
    }
}

FieldPositions FieldPositionsOf(const SCHEME::CSheet* sheet) {
    FieldPositions positions;
    const auto fields = sheet ? sheet->GetFields() : _smart_ptr_t<SCHEME::CSheetFieldArray>();
    if (!fields)
        return positions;
    long position = 0;
    for (const auto& field : *fields) {
        // emplace leaves an existing key alone, so a name used twice maps to its first field; null
        // fields add no name but still advance the position.
        if (field)
            positions.emplace(field->GetFieldName().str(), position);
        ++position;
    }
    return positions;
}

void ApplyB2PForm(CSheetValue& form, const B2PForm& record, const FieldPositions* positions) {
    form.SetControlSum(record.controlSum);
    form.SetTemplateBlockName(record.blockName);
    form.GetPageNumber() = int(record.pageNumber);
    CStringArray& pieces = form.GetValuePieces();
    // Every value is also appended, in record order, after the pieces the form already has; 3
    // pieces and a record of 4 values give 7, the new ones at 3 to 6.
    INT_PTR piece = pieces.GetSize();
    pieces.SetSize(piece + INT_PTR(record.values.size()));
    for (const auto& [name, value] : record.values) {
        pieces[piece++] = value;
        // The same field SetFieldValueByFieldName finds, without walking the sheet per value.
        int placed = 0;
        if (positions) {
            const auto found = positions->find(name.str());
            // A name missing from positions, or a SetValueAt that refuses, counts as not placed
            // and falls back to SetValueByFullName.
            placed = found != positions->end() && form.SetValueAt(value, found->second);
        } else {
            placed = form.SetFieldValueByFieldName(name, value);
        }
        if (!placed)
            form.SetValueByFullName(value, name);
    }
    // All existing attachments are dropped first, so afterwards the form holds exactly the
    // record's files, under their block names.
    form.ClearAttachments(CString());
    for (const B2PBlock& block : record.blocks)
        for (const B2PAttachment& file : block.files)
            form.AddAttachment(block.name, file.path);
}

B2PCodeTables PackageCodeTables() {
    B2PCodeTables tables;
    tables.packageKinds = CSheetValueArray::GetPackageKinds();
    tables.packageSubKinds = CSheetValueArray::GetPackageSubKinds();
    tables.projectTypes = SCHEME::CSchemeHeader::GetProjectTypes();
    tables.conditions = CSheetValueArray::GetConditions();
    return tables;
}

}  // namespace QorDat::Internal
