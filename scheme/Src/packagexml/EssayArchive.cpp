/*
 * Loads an essay archive into a package. LoadEssayArchive checks the path, department, subject and
 * region, unpacks the archive into a new temporary folder with the password from
 * EssayArchivePassword, and passes the text of metadata.json to ReadEssayMetadata.
 * ReadEssayMetadata turns the JSON list of participants into forms of up to 31 rows each and
 * attaches each row's image files from that folder. Only when every participant reads does the
 * package receive the folder and the new forms; on any failure the package is left as it was.
 */
#include "EssayArchive.h"

#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "CCommentCreater.h"
#include "CDecompression.h"
#include "CDepartment.h"
#include "CProjectOptions.h"
#include "CRegion.h"
#include "CRegionArray.h"
#include "CScheme.h"
#include "CSheetValue.h"
#include "CSheetValueArray.h"
#include "CSubject.h"
#include "CSubjectArray.h"
#include "CTestType.h"
#include "CTestTypeArray.h"
#include "OwnedFolder.h"
#include "PathOnDisk.h"
#include "Text.h"
#include "UtilRegistry.h"
#include "settings/GlobalSettings.h"

namespace QorDat::Internal {

using QorUtil::OwnedFolder;

namespace {

// A new form starts at participants 0, 31, 62 and so on, so participant 40 lands in row 9 of the
// second form.
const long kParticipantsPerForm = 31;

CString FromUtf8(const std::string& text) {
    return CString(Text::utf8_to_utf16(text));
}

CString TextOf(const nlohmann::json& participant, const char* key) {
    return FromUtf8(participant.at(key).get<std::string>());
}

/// A number in decimal, a string as it stands.
CString NumberOrText(const nlohmann::json& value) {
    if (value.is_number()) {
        CString text;
        // A number is printed as a whole number; converting it to long long drops any fraction.
        text.Format("%lld", value.get<long long>());
        return text;
    }
    return CString(value.get<std::string>());
}

long ThemeNumber(const nlohmann::json& value) {
    if (value.is_number())
        return long(value.get<long long>());
    const std::string text = value.get<std::string>();
    // A string of only spaces and tabs, an empty one included, gives -1; any other string goes
    // through strtol, so "12a" gives 12 and a string without leading digits gives 0.
    if (text.find_first_not_of(" \t") == std::string::npos)
        return -1;
    return std::strtol(text.c_str(), nullptr, 10);
}

/// "yyyy-mm-dd" as "dd.mm.yyyy"; characters a short text lacks are left out.
CString BirthDate(const CString& date) {
    const std::string& text = date.str();
    auto part = [&](size_t from, size_t count) {
        return from < text.size() ? text.substr(from, count) : std::string();
    };
    // Example: "abcd-ef-gh" becomes "gh.ef.abcd", and a four-character "abcd" becomes "..abcd".
    return CString(part(8, 2) + "." + part(5, 2) + "." + part(0, 4));
}

CString Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The local date is written as dd.mm.yy with a two-digit year.
    localtime_r(&now, &local);
    char text[16] = {};
    std::strftime(text, sizeof text, "%d.%m.%y", &local);
    return CString(text);
}

/// A file name that stays inside the folder: not empty, no folder part, not "." or "..".
bool IsPlainName(const CString& name) {
    const std::string& text = name.str();
    return !text.empty() && text != "." && text != ".." &&
           text.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

CString Number(long value) {
    CString text;
    text.Format("%ld", value);
    return text;
}

bool ReadMetadataText(const OwnedFolder& folder, std::string& text) {
    // The file must lie at the top of the folder under exactly this name; if it cannot be opened
    // the result is false and text is untouched.
    std::ifstream in(folder.Disk() + "/metadata.json", std::ios::binary);
    if (!in)
        return false;
    std::string line;
    // The lines are joined without their ends before the text is parsed.
    while (std::getline(in, line)) {
        // A trailing carriage return is dropped, so CRLF files join the same way as LF files.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        text += line;
    }
    return true;
}

struct EssayLinks {
    _smart_ptr_t<SCHEME::CSubject> subject;
    _smart_ptr_t<SCHEME::CRegion> region;
};

/// The subject and region of the essay forms, from the header LoadFile filled.
EssayLinks Links(const CSheetValueArray& package) {
    const SCHEME::CScheme* scheme = package.GetScheme();
    const package_header_t& header = package.GetHeader();
    // Each lookup is guarded: a missing scheme, array or code leaves its link null, and both
    // callers refuse a null subject or region.
    const auto testType = scheme && scheme->GetTestTypes()
                              ? scheme->GetTestTypes()->GetByCode(header.TestTypeCode)
                              : _smart_ptr_t<SCHEME::CTestType>();
    EssayLinks links;
    if (scheme && scheme->GetRegions())
        links.region = scheme->GetRegions()->GetByCode(header.RegionCode);
    if (testType && testType->GetSubjects())
        links.subject = testType->GetSubjects()->GetByCode(header.SubjectCode);
    return links;
}

}  // namespace

CString EssayArchivePassword() {
    // This built-in value stands unless the options load, name a registry entry, and the global
    // value under that entry is not empty.
    CString password = "Wq7nTz3pHc5mXv";
    // Only read: a missing options file is not made here.
    Options::CProjectOptions options(0, CString());
    options.InitializeForLibrary("QorDat", CString());
    if (!options.Load(nullptr) || options.RegistryEntry().IsEmpty())
        return password;
    CString stored;
    if (Registry::GetValue(HKEY_LOCAL_MACHINE,
                           GlobalValuePath(options.RegistryEntry(), "Пароль архивов эссе"),
                           stored) &&
        !stored.IsEmpty())
        password = stored;
    return password;
}

int ReadEssayMetadata(const CSheetValueArray& package, const CString& folder,
                      const std::string& metadataText, const SCHEME::CSubjectSheet* subjectSheet,
                      std::vector<_smart_ptr_t<CSheetValue>>& forms, CString* error) {
    CCommentCreater comment(error, "CSheetValueArray::_LoadZIP");
    const SCHEME::CScheme* scheme = package.GetScheme();
    const EssayLinks links = Links(package);
    if (!links.subject || !links.region) {
        comment.CreateComment("Предмет или регион архива эссе не найден в схеме.", 0);
        return 0;
    }
    const SCHEME::CSubject* subject = links.subject.get();
    const SCHEME::CRegion* region = links.region.get();
    const std::string disk = Platform::ToDiskPath(folder.str());
    // forms is cleared first; after a failure it can still hold the forms made before the failing
    // participant.
    forms.clear();
    try {
        const nlohmann::json metadata = nlohmann::json::parse(metadataText);
        // null, an empty array and an empty object all count as empty metadata; any other value
        // that is not an array is refused.
        if (metadata.is_null() ||
            ((metadata.is_array() || metadata.is_object()) && metadata.empty())) {
            comment.CreateComment("Файл метаданных пуст!", 0);
            return 0;
        }
        if (!metadata.is_array()) {
            comment.AddError("Файл метаданных не содержит списка участников.");
            return 0;
        }
        // before is the package's form count, so image numbers continue after the forms already
        // loaded: with 5 loaded, the new forms get 6, 7 and so on.
        const long before = long(package.Size());
        const CString today = Today();
        long row = 0;
        for (size_t n = 0; n < metadata.size(); ++n) {
            const nlohmann::json& participant = metadata[n];
            // Id is read only to require it; every key is read before any form is touched, so a
            // missing or mistyped key throws into the catch below and fails the whole load.
            TextOf(participant, "Id");
            const CString stationCode = NumberOrText(participant.at("StationCode"));
            const CString surname = TextOf(participant, "Surname");
            const CString name = TextOf(participant, "Name");
            const CString secondName = TextOf(participant, "SecondName");
            const CString scanningDate = TextOf(participant, "ScanningDate");
            const CString className = TextOf(participant, "Class");
            const CString birthDate = TextOf(participant, "BirthDate");
            const long theme = ThemeNumber(participant.at("ThemeNumber"));
            const nlohmann::json& images = participant.at("Images");
            if (!images.is_array())
                throw std::invalid_argument("\"Images\" is not an array");

            // The first participant of each group of 31 opens a new form carrying the
            // package-level values; each of the others only moves on one row.
            if (n % kParticipantsPerForm == 0) {
                _smart_ptr_t<CSheetValue> form(new CSheetValue);
                if (!form->Init(scheme, subjectSheet, error)) {
                    comment.AddError("Ошибка инициализации бланка.");
                    return 0;
                }
                form->SetFieldValueByFieldName("Код_предмета", Number(subject->GetSubjectCode()));
                form->SetFieldValueByFieldName("Название_предмета", subject->GetSubjectName());
                form->SetFieldValueByFieldName("Регион", Number(region->GetRegionCode()));
                form->SetFieldValueByFieldName("Название_региона", region->GetRegionName());
                form->SetFieldValueByFieldName("Код_ОУ", stationCode);
                // The station name is optional: only a string value is used, and any other value
                // is skipped without error.
                if (participant.contains("StationName") && participant["StationName"].is_string())
                    form->SetFieldValueByFieldName("Название_ОО",
                                                   TextOf(participant, "StationName"));
                form->SetFieldValueByFieldName("Номер_изображения",
                                               Number(before + long(forms.size()) + 1));
                forms.push_back(form);
                row = 0;
            } else {
                ++row;
            }
            // The branch above always leaves a form in forms, so the last one is the form whose
            // row is being filled.
            CSheetValue& form = *forms.back();
            form.SetFieldValueByType("Фамилия", row, surname);
            form.SetFieldValueByType("Имя", row, name);
            form.SetFieldValueByType("Отчество", row, secondName);
            form.SetFieldValueByType("Дата_сканирования", row, scanningDate);
            form.SetFieldValueByType("Класс", row, className);
            form.SetFieldValueByType("Дата_рождения", row, BirthDate(birthDate));
            form.SetFieldValueByType("Номер_темы", row, Number(theme));
            form.SetFieldValueByFieldName("Дата_редактирования", today);
            // Rows 0 to 30 are written with the numbers 1 to 31.
            form.SetFieldValueByType("Порядковый_номер", row, Number(row + 1));

            CString list;
            CString block;
            // A row's images go under a block named after the surname field and the two-digit row,
            // so row 3 gives Фамилия03.
            block.Format("%s%02ld", "Фамилия", row);
            for (const auto& image : images) {
                // Every member of an image object must be a string, even the unused ones;
                // otherwise the load fails.
                for (const auto& member : image.items())
                    if (!member.value().is_string())
                        throw std::invalid_argument("an image value is not a string");
                // Only a file the archive put into the folder may be attached.
                const CString file =
                    image.contains("FileName") ? TextOf(image, "FileName") : CString();
                std::error_code ec;
                // The name must be plain and must name a regular file in the folder itself, with
                // links not followed; a link or a missing file fails the whole load, naming the
                // participant by its 1-based number.
                if (!IsPlainName(file) ||
                    !std::filesystem::is_regular_file(std::filesystem::symlink_status(
                        disk + "/" + Platform::ToDiskPath(file.str()), ec))) {
                    CString message;
                    message.Format("Участник №%ld: недопустимое имя файла изображения '%s'.",
                                   long(n + 1), file.GetString());
                    comment.CreateComment(message, 0);
                    return 0;
                }
                // The row's list field joins the file names with ';' in image order.
                if (!list.IsEmpty())
                    list += ";";
                list += file;
                // The attachment path is built from the folder as given, while the check above
                // used its disk form.
                form.AddAttachment(block, folder + "/" + file);
            }
            form.SetFieldValueByType("Перечень_изображений", row, list);
        }
    } catch (const std::exception& failure) {
        comment.AddError(CString(failure.what()));
        return 0;
    }

    return 1;
}

int LoadEssayArchive(CSheetValueArray& package, const CString& path,
                     const SCHEME::CSubjectSheet* subjectSheet, long& formIndex, CString* error) {
    CCommentCreater comment(error, "CSheetValueArray::_LoadZIP");
    const EssayLinks links = Links(package);
    // A path without ESSAY_ is not taken as an essay archive and gives 0 without any comment.
    if (path.Find("ESSAY_") < 0)
        return 0;
    // The forms take their subject and region from these: without them they would be empty.
    if (!package.GetDepartment()) {
        comment.CreateComment("Не задан пункт обработки для архива эссе.", 0);
        return 0;
    }
    if (!links.subject || !links.region) {
        comment.CreateComment("Предмет или регион архива эссе не найден в схеме.", 0);
        return 0;
    }

    // Removed at once when the load fails; the package owns it after that.
    const auto owned = std::make_shared<OwnedFolder>();
    OwnedFolder& folder = *owned;
    CString reason;
    // On failure Make gives the reason, which is added to the comment.
    if (!folder.Make("qor-essay", reason)) {
        comment.AddError("Ошибка создания временной папки: " + reason);
        return 0;
    }
    CDecompression unpacker;
    if (!unpacker.Unzip(path.GetString(), folder.Path().GetString(),
                        EssayArchivePassword().GetString())) {
        comment.AddError("Ошибка распаковки архива: " + CString(unpacker.GetLastError()));
        return 0;
    }

    std::string metadata;
    if (!ReadMetadataText(folder, metadata)) {
        comment.AddError("Не найден файл метаданных metadata.json.");
        return 0;
    }
    std::vector<_smart_ptr_t<CSheetValue>> forms;
    // ReadEssayMetadata writes its own comments into error; its forms stay in the local vector and
    // are dropped on failure.
    if (!ReadEssayMetadata(package, folder.Path(), metadata, subjectSheet, forms, error))
        return 0;

    package.AdoptTemporaryFolder(long(package.Size()), owned);
    for (auto& form : forms)
        package.Add(form);
    // formIndex points at the last form, and the returned count includes the forms that were there
    // before.
    formIndex = long(package.Size()) - 1;
    return int(package.Size());
}

}  // namespace QorDat::Internal
