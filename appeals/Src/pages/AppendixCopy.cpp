/*
 * Copies an appendix's bytes into a local folder under a free name and gives SHA-1 checksums of
 * data or files. LocalCopy tries the plain name, then numbered names, writing where nothing exists
 * and reusing a file that already holds the same bytes. Paths are kept with backslashes in
 * CString, and Disk turns them into UTF-8 with forward slashes for the standard library. A
 * process-wide flag, kept as 0 or 1 in an atomic, is read and set through FreeImageFolder and
 * SetFreeImageFolder.
 */
#include "AppendixCopy.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "CObjectAppendix.h"
#include "CSimpleCRC.h"
#include "CodePage.h"
#include "SafeSave.h"

namespace fs = std::filesystem;

namespace AppendixCopy {

namespace {

/// Numbered names tried before giving up: far beyond any real folder.
constexpr int kMaxNumber = 10000;

// Converts a CP1251 path with backslashes into the UTF-8, slash-separated form that the
// std::filesystem and stream calls here use.
std::string Disk(const CString& path) {
    CString native = path;
    native.Replace('\\', '/');
    return CodePage::Cp1251ToUtf8(native.str());
}

void SetError(CString* error, const CString& text) {
    if (error)
        *error = text;
}

}  // namespace

namespace {
// Atomic, so threads can read and set the flag without a lock.
std::atomic<int> freeImageFolder{0};
}  // namespace

int FreeImageFolder() {
    return freeImageFolder.load();
}

void SetFreeImageFolder(int free) {
    // Any nonzero value is stored as 1.
    freeImageFolder.store(free ? 1 : 0);
}

CString ViewFolder() {
    return CObjectAppendix::DefaultFolder("C:\\ViewAppendix\\");
}

// Inserts " (n)" before the last dot. For example, "scan.pdf" with 3 gives "scan (3).pdf", and
// "a.b.txt" with 2 gives "a.b (2).txt".
CString NumberedName(const CString& name, int n) {
    const int dot = name.ReverseFind('.');
    const CString stem = dot < 0 ? CString() : name.Left(dot);
    const CString extension = dot < 0 ? name : name.Mid(dot);
    CString numbered;
    numbered.Format("%s (%d)%s", stem.GetString(), n, extension.GetString());
    return numbered;
}

// The byte count is cast to unsigned, so the size is taken modulo that type's range.
CString Checksum(std::string_view bytes) {
    return CSimpleCRC::GetSha1(bytes.data(), static_cast<unsigned>(bytes.size()));
}

CString FileChecksum(const CString& path) {
    // Reads the whole file into memory. A file that cannot be opened or read gives an empty
    // checksum.
    std::ifstream in(Disk(path), std::ios::binary);
    if (!in)
        return CString();
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return CString();
    return Checksum(bytes);
}

namespace {

/// Whether the file at `path` holds exactly `bytes`.
bool SameContent(const CString& path, std::string_view bytes) {
    std::error_code ec;
    // A size mismatch or a failed size query decides the answer without reading the file.
    if (fs::file_size(Disk(path), ec) != bytes.size() || ec)
        return false;
    std::ifstream in(Disk(path), std::ios::binary);
    // Compares in 64 KiB blocks, so only one block is held in memory at a time.
    std::string block(1u << 16, '\0');
    size_t offset = 0;
    while (offset < bytes.size()) {
        const size_t want = std::min(block.size(), bytes.size() - offset);
        if (!in.read(block.data(), static_cast<std::streamsize>(want)) ||
            bytes.compare(offset, want, std::string_view(block.data(), want)) != 0)
            return false;
        offset += want;
    }
    return true;
}

}  // namespace

int LocalCopy(const CString& folder, const CString& name, std::string_view bytes, CString& path,
              CString* error) {
    // The name comes from the database: it must not lead out of the folder.
    if (!CObjectAppendix::CheckFileName(name, error))
        return 0;
    // An empty folder means no view folder could be created.
    if (folder.IsEmpty()) {
        SetError(error, "Не удалось создать папку для просмотра приложений.");
        return 0;
    }
    // Ensures one trailing slash so the name appends as a child of the folder.
    CString base = folder;
    base.Replace('\\', '/');
    if (base[base.GetLength() - 1] != '/')
        base += '/';
    // Number 1 uses the name as given, and numbers 2 to kMaxNumber use NumberedName.
    for (int n = 1; n <= kMaxNumber; ++n) {
        const CString candidate = base + (n == 1 ? name : NumberedName(name, n));
        std::error_code ec;
        // symlink_status does not follow links, so a link at a candidate name counts as an
        // existing entry. Any lookup error other than not-found gives a type that matches neither
        // branch, and the loop moves to the next number.
        const fs::file_status status = fs::symlink_status(Disk(candidate), ec);
        if (status.type() == fs::file_type::not_found) {
            // Writes through SaveFileAtomically, and a failed write ends the search with its
            // error.
            if (!Platform::SaveFileAtomically(candidate, bytes, error))
                return 0;
            ::chmod(Disk(candidate).c_str(), 0600);
            path = candidate;
            return 1;
        }
        // An equal file is the copy made before; anything else is left alone.
        if (status.type() == fs::file_type::regular && SameContent(candidate, bytes)) {
            path = candidate;
            return 1;
        }
    }
    // Every name up to kMaxNumber was taken by something else.
    CString text;
    text.Format("Не удалось подобрать имя для файла '%s'.", name.GetString());
    SetError(error, text);
    return 0;
}

}  // namespace AppendixCopy
