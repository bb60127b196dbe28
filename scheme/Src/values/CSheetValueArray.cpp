/*
 * Holds a package of filled-in forms with its header: scheme, condition, version and supported
 * versions, department and region codes, and the stored and computed control sums. Forms are
 * walked by a range-for over the package itself. CalculateCRC builds each form's text from the
 * values of its fields that have a kind, stores that text's sum in the form, and feeds the same
 * text into the package sum. The package also tracks temporary folders by key, releases the
 * folders it owns on DeInit, and keeps output format settings, code limits and per-block switches.
 */
#include "CSheetValueArray.h"

#include <array>
#include <cstdlib>
#include <utility>

#include "CCommentCreater.h"
#include "CDepartment.h"
#include "CSheet.h"
#include "CSheetField.h"
#include "CSheetFieldArray.h"
#include "DIRFN.h"
#include "FormText.h"
#include "ModelTables.h"
#include "OwnedFolder.h"
#include "Text.h"

namespace {

// Puts the four parts in comparison order, so HasLowerVersion can index them by mode: 0 major, 1
// minor, 2 service pack, 3 build.
std::array<int, 4> Numbers(const CVersion& version) {
    return {version.GetMajor(), version.GetMinor(), version.GetServicePack(), version.GetBuild()};
}

// Hands `take` the values a form's control sum is made of, in order: those of every field that
// has a kind.
template <class Take>
void ForEachFormTextPiece(const SCHEME::CSheet* sheet, const CStringArray& values, Take take) {
    // With no sheet or no field list, nothing is handed on.
    const auto fields = sheet ? sheet->GetFields() : _smart_ptr_t<SCHEME::CSheetFieldArray>();
    if (!fields)
        return;
    long position = 0;
    for (const auto& field : *fields) {
        // Positions count every field so they stay aligned with the values. Fields past the end of
        // the values are skipped.
        if (field && field->GetField() && position < long(values.GetSize()))
            take(values[position]);
        ++position;
    }
}

}  // namespace

namespace QorDat::Internal {

// Uses the same pieces as CalculateCRC, so it equals the text that a form's own control sum is
// taken from.
CString FormText(const CSheetValue& form) {
    CString text;
    ForEachFormTextPiece(form.GetSheet(), form.GetFieldValues(),
                         [&](const CString& piece) { text += piece; });
    return text;
}

}  // namespace QorDat::Internal

// Starting from DeInit gives a new package the same defaults as a reset one: XML file type, '#'
// delimiter, condition 10.
CSheetValueArray::CSheetValueArray() {
    DeInit();
}

CSheetValueArray::~CSheetValueArray() = default;

const CEnum* CSheetValueArray::GetConditions() {
    return SCHEME::Tables::PackageConditions();
}

const CEnum* CSheetValueArray::GetPackageKinds() {
    // The codes are not contiguous. Codes between them, such as 7 or 11, have no entry.
    static const CEnum kinds = CEnum::CItem(0, "Неизвестный вид пакета") |
                               CEnum::CItem(1, "Пакет бланков с кратким ответом") |
                               CEnum::CItem(2, "Пакет бланков с развёрнутым ответом") |
                               CEnum::CItem(3, "Пакет бланков регистрации") |
                               CEnum::CItem(4, "Пакет протоколов проверки письменной части") |
                               CEnum::CItem(5, "Пакет ответов устной части или дополнений") |
                               CEnum::CItem(6, "Протоколы, ведомости и т.п.") |
                               CEnum::CItem(9, "Пакет бланков регистрации (устный)") |
                               CEnum::CItem(10, "Пакет ведомостей ППЭ №13") |
                               CEnum::CItem(12, "Пакет форм ППЭ №18 МАШ") |
                               CEnum::CItem(13, "Пакет ведомостей ППЭ №12") |
                               CEnum::CItem(20, "Пакет протоколов проверки (№2)");
    return &kinds;
}

const CEnum* CSheetValueArray::GetPackageSubKinds() {
    static const CEnum subKinds =
        CEnum::CItem(0, "Неизвестный подвид пакета") | CEnum::CItem(1, "Пакет по ППЭ/школе") |
        CEnum::CItem(2, "Пакет по аудитории") | CEnum::CItem(3, "Пакет для класса");
    return &subKinds;
}

// A null scheme fails with a message and leaves the defaults DeInit set.
int CSheetValueArray::Init(const SCHEME::CScheme* scheme, CString* error) {
    CCommentCreater comment(error, "CSheetValueArray::Init");
    DeInit();
    if (!scheme) {
        comment.CreateComment("Некорректный указатель на схему тестирования.", 0);
        return 0;
    }
    m_Scheme = scheme;
    return 1;
}

void CSheetValueArray::DeInit() {
    m_Scheme = nullptr;
    m_FileType = FileXML;
    m_FilePath.Empty();
    m_Delimeter = '#';
    m_IsSaveHeader = 0;
    m_Header.Condition = 10;
    m_Department = nullptr;
    Clear();
    // The folders this package made hold files of the forms just let go: they go too.
    const auto owned = m_OwnedFolders;
    // ReleaseOwnedFolders erases from m_OwnedFolders while walking its argument, so it is given a
    // copy rather than the member itself.
    ReleaseOwnedFolders(owned);
}

void CSheetValueArray::ReleaseOwnedFolders(
    const std::map<LONG, std::shared_ptr<QorUtil::OwnedFolder>>& folders) {
    for (const auto& [key, folder] : folders) {
        const auto held = m_OwnedFolders.find(key);
        // Only a folder still held under the same key, as the same object, is released.
        if (held == m_OwnedFolders.end() || held->second != folder)
            continue;
        const auto entry = m_TemporaryFolders.find(key);
        // The temporary path entry goes only if it still names this folder's path.
        if (entry != m_TemporaryFolders.end() && folder && entry->second == folder->Path())
            m_TemporaryFolders.erase(entry);
        m_OwnedFolders.erase(held);
    }
}

void CSheetValueArray::AdoptTemporaryFolder(LONG key,
                                            std::shared_ptr<QorUtil::OwnedFolder> folder) {
    // A null folder records an empty path under the key.
    m_TemporaryFolders[key] = folder ? folder->Path() : CString();
    m_OwnedFolders[key] = std::move(folder);
}

void CSheetValueArray::InitFormatCSV(const char& delimiter, const int& saveHeader) {
    m_Delimeter = delimiter;
    m_IsSaveHeader = saveHeader;
}

void CSheetValueArray::SetDepartment(SCHEME::CDepartment* department) {
    m_Department = department;
    if (!department)
        return;
    // The region is read from the first two characters, so department "7701" gives region 77.
    // Non-digits there give 0 through atoi.
    m_Header.DepartmentCode = department->GetDepartmentCode();
    if (m_Header.DepartmentCode.GetLength() >= 2)
        m_Header.RegionCode = LONG(std::atoi(m_Header.DepartmentCode.Left(2).GetString()));
}

void CSheetValueArray::SetLimit(DatabaseField::Codes* codes, long& count) {
    m_Limits.clear();
    // A null list or a count of 0 or less leaves no limits.
    if (codes && count > 0)
        m_Limits.assign(codes, codes + count);
}

void CSheetValueArray::SetCondition(long code) {
    // An unknown condition falls back to 10, the same value DeInit sets.
    m_Header.Condition = GetConditions()->Exists(code) ? LONG(code) : 10;
}

void CSheetValueArray::SetVersion(const CString& text) {
    m_Header.Version = text;
}

CString CSheetValueArray::GetSupportedVersionsString() const {
    CString text;
    for (const CVersion& version : m_Header.SupportedVersions) {
        if (!text.IsEmpty())
            text += ", ";
        text += version.GetVersion();
    }
    return text;
}

int CSheetValueArray::HasSupportedVersion(CVersion& version, CString* /*error*/) const {
    // Requires all four parts to be equal to a supported version.
    for (const CVersion& supported : m_Header.SupportedVersions)
        if (supported == version)
            return 1;
    return 0;
}

int CSheetValueArray::HasSupportedVersion(const CString& text, CString* error) const {
    CVersion version(text, 0);
    return HasSupportedVersion(version, error);
}

int CSheetValueArray::HasLowerVersion(CVersion& version, short mode, CString* /*error*/) const {
    const auto given = Numbers(version);
    for (const CVersion& supported : m_Header.SupportedVersions) {
        const auto numbers = Numbers(supported);
        bool matches = true;
        for (int k = 0; k < 4 && matches; ++k)
            matches = k == mode ? numbers[k] >= given[k] : numbers[k] == given[k];
        if (matches)
            return 1;
    }
    return 0;
}

int CSheetValueArray::HasLowerVersion(const CString& text, short mode, CString* error) const {
    CVersion version(text, 0);
    return HasLowerVersion(version, mode, error);
}

void CSheetValueArray::CalculateCRC(CString text) {
    // A given text replaces the package sum directly and leaves every form's sum untouched.
    if (!text.IsEmpty()) {
        m_Header.RealCRC = Text::HashS(text);
        return;
    }
    // A form's text is put together in one buffer kept from form to form, so each sum takes it
    // in one step; the package's text is never built.
    Text::HashSStream package;
    Text::HashSStream formSum;
    CString start;
    // The condition is written as two digits: 7 becomes "07", and 10 stays "10".
    start.Format("%02d", int(m_Header.Condition));
    package.Add(start);
    package.Add(m_Header.Version.ToShortString());
    CString formText;
    for (const auto& form : *this) {
        // Null forms add nothing to the package sum.
        if (!form)
            continue;
        formText.Empty();
        ForEachFormTextPiece(form->GetSheet(), form->m_FieldValues,
                             [&](const CString& piece) { formText += piece; });
        // The per-form stream is reset so each form's sum covers only its own text.
        formSum.Reset();
        formSum.Add(formText);
        package.Add(formText);
        form->m_ControlSum = formSum.Result();
    }
    m_Header.RealCRC = package.Result();
}

int CSheetValueArray::CRCIsOk() const {
    return m_Header.CRC == m_Header.RealCRC ? 1 : 0;
}

int CSheetValueArray::GetCRCs(CString& crc, CString& realCrc) const {
    crc = m_Header.CRC;
    realCrc = m_Header.RealCRC;
    return CRCIsOk();
}

int CSheetValueArray::ClearTemporaryFolder(CString* error) {
    int result = 1;
    // Every folder is tried even after a failure. Reasons are appended to error, and the entries
    // stay in the map.
    for (const auto& [key, folder] : m_TemporaryFolders) {
        CString reason;
        if (!DIRFN::DeleteDirectory(folder, 1, &reason)) {
            result = 0;
            if (error)
                *error += reason;
        }
    }
    return result;
}

int CSheetValueArray::SheetEnabled(CString blockName) const {
    const auto found = m_SheetSwitches.find(blockName);
    // A block with no switch counts as enabled.
    return found == m_SheetSwitches.end() ? 1 : int(found->second);
}

void CSheetValueArray::Dump() const {
    for (const auto& form : *this) {
        if (!form)
            continue;
        // Copies each form's values before walking them.
        const CStringArray values = form->GetFieldValues();
        for (const CString& value : values)
            (void)value;
    }
}
