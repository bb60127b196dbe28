/*
 * Unpacks a zip archive into a folder and reads the metadata.json found there. Paths come in code
 * page 1251 and become slash-separated UTF-8 disk paths. Unzip opens the archive and has
 * PlanArchive vet every entry before anything is written. It then hands the plan to ExtractPlanned
 * with a descriptor of the target folder. Each failure leaves a message in m_lastError, which
 * every call clears first.
 */
#include "CDecompression.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "CodePage.h"
#include "ZipExtraction.h"
#include "LineEnds.h"

namespace {

// Backslashes become slashes, so a path given as "out\x" opens out/x on disk.
std::string DiskPath(const std::wstring& path) {
    std::string disk = CodePage::WideToUtf8(path);
    std::replace(disk.begin(), disk.end(), '\\', '/');
    return disk;
}

}  // namespace

std::wstring CDecompression::Convert(const char* text) {
    return text ? CodePage::Cp1251ToWide(text) : std::wstring();
}

int CDecompression::Unzip(const char* archive, const char* folder, const char* password) {
    m_lastError.clear();
    if (!archive || !folder) {
        m_lastError = "не задан архив или папка.";
        return 0;
    }
    int error = 0;
    zip_t* zip = zip_open(DiskPath(Convert(archive)).c_str(), ZIP_RDONLY, &error);
    if (!zip) {
        zip_error_t reason;
        zip_error_init_with_code(&reason, error);
        m_lastError = std::string("архив не открывается (") + zip_error_strerror(&reason) + ").";
        zip_error_fini(&reason);
        return 0;
    }
    bool ok = false;
    std::vector<Unpacker::Internal::PlannedEntry> plan;
    // Nothing is written unless every entry of the archive is acceptable.
    if (Unpacker::Internal::PlanArchive(zip, Unpacker::Internal::Limits(), plan)) {
        const std::string base = DiskPath(Convert(folder));
        std::error_code ignored;
        std::filesystem::create_directories(base, ignored);
        // The folder is opened only after creating it; a failure to create it is ignored there and
        // shows up when this open fails.
        const int baseFd = open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (baseFd >= 0) {
            ok = Unpacker::Internal::ExtractPlanned(zip, baseFd, plan, password);
            close(baseFd);
            if (!ok)
                m_lastError =
                    "запись архива не распаковывается: неверный пароль, повреждённые данные или "
                    "ошибка записи.";
        } else {
            m_lastError = "папка распаковки не открывается.";
        }
    } else {
        m_lastError =
            "архив содержит недопустимые записи (путь вне папки, ссылку, устройство) или слишком "
            "велик.";
    }
    zip_discard(zip);
    // Returns 1 only when every planned entry was extracted; files written before a failure stay
    // on disk.
    return ok ? 1 : 0;
}

std::wstring CDecompression::DecompresJSON(const char* folder) {
    std::wstring path = Convert(folder);
    path += L"/metadata.json";
    std::ifstream in(DiskPath(path), std::ios::binary);
    if (!in)
        return std::wstring();
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing file gives an empty string; otherwise line ends become LF before the UTF-8 is
    // decoded.
    return CodePage::Utf8ToWide(Platform::WithLfLineEnds(bytes));
}
