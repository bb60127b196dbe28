#include "SheetValueRecords.h"

#include "CSchemeHeader.h"
#include "CSheet.h"
#include "CSheetField.h"
#include "CSheetFieldArray.h"
#include "CSheetValue.h"
#include "CSheetValueArray.h"
#include "QorDatConstants.h"
#include "package_header_t.h"

namespace QorDat::Internal {

void MakeB2PForm(const CSheetValue& form, B2PForm& record) {
    record.controlSum = form.GetControlSum();
    record.blockName = form.GetTemplateBlockName();
    record.pageNumber = form.GetPageNumber();
    record.values.clear();
    const SCHEME::CSheet* sheet = form.GetSheet();
    const auto fields = sheet ? sheet->GetFields() : _smart_ptr_t<SCHEME::CSheetFieldArray>();
    if (fields) {
        long position = 0;
        for (const auto& field : *fields) {
            record.values.emplace_back(field ? field->GetFieldName() : CString(),
                                       form.GetValueAt(position));
            ++position;
        }
    }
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

void ApplyB2PForm(CSheetValue& form, const B2PForm& record) {
    form.SetControlSum(record.controlSum);
    form.SetTemplateBlockName(record.blockName);
    form.GetPageNumber() = int(record.pageNumber);
    for (const auto& [name, value] : record.values) {
        form.GetValuePieces().Add(value);
        if (!form.SetFieldValueByFieldName(name, value))
            form.SetValueByFullName(value, name);
    }
    form.ClearAttachments(CString());
    for (const B2PBlock& block : record.blocks)
        for (const B2PAttachment& file : block.files)
            form.AddAttachment(block.name, file.path);
}

B2PHeader MakeB2PHeader(const package_header_t& header) {
    B2PHeader out;
    out.version = QorDat::LibraryVersion;
    out.hash = header.RealCRC;
    out.packageKind = header.PackageKind;
    out.packageSubKind = header.PackageSubKind;
    out.projectType = header.ProjectType;
    out.libraryVersion = header.LibraryVersion;
    for (const CVersion& version : header.SupportedVersions)
        out.supportedVersions.push_back(version.ToShortString());
    out.condition = header.Condition;
    out.reservedFlag = header.ReservedFlag;
    out.reservedCode = header.ReservedCode;
    out.reservedNumber = header.ReservedNumber;
    out.regionCode = header.RegionCode;
    out.packageName = header.PackageName;
    out.departmentCode = header.DepartmentCode;
    out.testTypeCode = header.TestTypeCode;
    out.subjectCode = header.SubjectCode;
    out.stationCode = header.StationCode;
    out.auditoriumCode = header.AuditoriumCode;
    out.examDate = header.ExamDate;
    return out;
}

void ApplyB2PHeader(const B2PHeader& read, package_header_t& header) {
    header.Version = read.version;
    header.CRC = read.hash;
    if (read.layout != B2PHeader::OtherVersion &&
        CSheetValueArray::GetPackageKinds()->Exists(read.packageKind))
        header.PackageKind = read.packageKind;
    if (read.layout == B2PHeader::Extended) {
        if (CSheetValueArray::GetPackageSubKinds()->Exists(read.packageSubKind))
            header.PackageSubKind = read.packageSubKind;
        if (SCHEME::CSchemeHeader::GetProjectTypes()->Exists(read.projectType))
            header.ProjectType = read.projectType;
        header.LibraryVersion = read.libraryVersion;
        header.SupportedVersions.clear();
        for (const CString& text : read.supportedVersions)
            header.SupportedVersions.push_back(CVersion(text, 0));
        if (CSheetValueArray::GetConditions()->Exists(read.condition))
            header.Condition = read.condition;
        header.ReservedCode = read.reservedCode;
    }
    header.RegionCode = read.regionCode;
    header.PackageName = read.packageName;
    header.DepartmentCode = read.departmentCode;
    header.TestTypeCode = read.testTypeCode;
    header.SubjectCode = read.subjectCode;
    header.StationCode = read.stationCode;
    header.AuditoriumCode = read.auditoriumCode;
    header.ExamDate = read.examDate;
}

}  // namespace QorDat::Internal
