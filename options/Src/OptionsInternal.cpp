/*
 * Provides the options library's internal file helpers: chaining error texts, finding the folder
 * of a loaded shared object or of the program, forming the file name to append to that folder,
 * turning a settings document into UTF-8, and replacing a file on disk. ModuleFolder maps a 1251
 * module name to a shared-object file name and searches the loaded objects with dl_iterate_phdr.
 * If that fails it falls back to /proc/self/exe, and it returns the folder as 1251 text.
 * DocumentAsUtf8 and WriteFileReplacing each work alone. The first normalizes bytes before
 * parsing, and the second writes a temporary file in the target's folder and renames it over the
 * target.
 */
#include "OptionsInternal.h"
#include "PathOnDisk.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "CodePage.h"
#include "LineEnds.h"
#include "TextEncoding.h"

namespace Options::Internal {

void SetError(CString* target, const CString& text, int keep) {
    if (!target)
        return;
    // The old text is copied first because the next line overwrites it, and keep mode needs it
    // after the new text.
    CString former = *target;
    *target = text;
    if (keep) {
        // Example: target "B" with text "A" and keep 1 gives "A\nB". A text that already ends in a
        // line feed gets no second one.
        if (text.IsEmpty() || text[text.GetLength() - 1] != '\n')
            *target += '\n';
        *target += former;
    }
}

namespace {

// Returns everything before the last '/', so "/opt/app/run" gives "/opt/app". A name with no slash
// gives an empty string, and so does "/run".
std::string FolderOf(const std::string& file) {
    const auto slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

std::string ProgramFile() {
    std::string buffer(4096, '\0');
    // readlink adds no terminator and stops at the buffer size, so the returned length trims the
    // buffer. A failure (-1) or a zero length yields an empty name.
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0)
        return std::string();
    buffer.resize(static_cast<size_t>(length));
    return buffer;
}

// Module names come from Windows: "QorDat" and "QorDat.dll" both mean libQorDat.so.
std::string SharedObjectName(std::string name) {
    // Only the last path component counts, whichever separator the caller used.
    std::replace(name.begin(), name.end(), '\\', '/');
    if (const auto slash = name.rfind('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return CodePage::ToLower(c); });
    // The lower-cased copy serves only the suffix test, so "QorDat.DLL" becomes "libQorDat.so"
    // with the original case kept. A name with any other dot, such as "libc.so.6", is returned
    // unchanged, and a bare "QorDat" gets both prefix and suffix.
    if (lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".dll") == 0)
        name.erase(name.size() - 4);
    else if (name.find('.') != std::string::npos)
        return name;
    return "lib" + name + ".so";
}

// Carries the wanted base name into the dl_iterate_phdr callback and brings the full path of the
// matching object back out.
struct ModuleSearch {
    std::string wanted;
    std::string found;
};

// Callback for dl_iterate_phdr that compares the base name of each loaded object with the wanted
// one. Returning 1 stops the walk at the first match, and objects with no name are skipped.
int MatchModule(dl_phdr_info* info, size_t, void* data) {
    auto* search = static_cast<ModuleSearch*>(data);
    if (!info->dlpi_name || !*info->dlpi_name)
        return 0;
    const std::string path = info->dlpi_name;
    const auto slash = path.rfind('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base != search->wanted)
        return 0;
    search->found = path;
    return 1;
}

}  // namespace

std::string ModuleFolder(const std::string& moduleName) {
    std::string file;
    if (!moduleName.empty()) {
        // The 1251 name becomes UTF-8 before mapping because the loaded objects' paths are
        // compared byte for byte.
        ModuleSearch search{SharedObjectName(CodePage::Cp1251ToUtf8(moduleName)), {}};
        dl_iterate_phdr(MatchModule, &search);
        file = search.found;
    }
    // An empty or unmatched module name falls back to the executable. If that cannot be read
    // either, the folder is empty.
    if (file.empty())
        file = ProgramFile();
    return CodePage::Utf8ToCp1251(FolderOf(file));
}

std::string FileNameInFolder(const std::string& fileName) {
    // The result is appended to a folder that has no trailing separator, so it always starts with
    // '/'. For example, "sub\\other.xml" gives "/sub/other.xml" and "/etc/x" stays as it is.
    if (fileName.empty())
        return "/settings.xml";
    std::string name = fileName;
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name[0] != '/')
        name.insert(name.begin(), '/');
    return name;
}

std::string DiskPath(const std::string& path) {
    return Platform::ToDiskPath(path);
}

bool DocumentAsUtf8(const std::string& bytes, std::string& document, std::string& refusal,
                    unsigned long& line) {
    std::string text;
    Platform::TextBreak where;
    // When a byte-order mark is present, the mark alone decides. Text that will not decode is
    // refused, text that does is converted, and only unmarked bytes reach the guess below.
    switch (Platform::MarkedTextAsUtf8(bytes, text, &where)) {
        case Platform::MarkedText::Broken:
            // The caller puts this line after the path in "(line)" form, and only the UTF-8 text
            // carries the column.
            line = static_cast<unsigned long>(where.line);
            refusal = Platform::BrokenTextMessage(
                Platform::FindByteOrderMark(bytes),
                "invalid UTF-8 text at character " + std::to_string(where.column),
                std::string("incomplete UTF-16 text"));
            return false;
        case Platform::MarkedText::Converted:
            document = Platform::WithLfLineEnds(text);
            return true;
        case Platform::MarkedText::Unmarked:
            break;
    }
    document = Platform::WithLfLineEnds(bytes);
    // Without a mark the bytes decide, not the declaration: valid UTF-8 is UTF-8 (plain ASCII
    // reads the same either way), anything else is 1251 as the stations always wrote it. Real
    // 1251 text with letters in it is practically never valid UTF-8.
    if (!CodePage::IsValidUtf8(document))
        document = CodePage::Cp1251ToUtf8(document);
    return true;
}

bool WriteFileReplacing(const std::string& diskPath, const std::string& bytes,
                        std::string& reason) {
    // The folder keeps its trailing '/' so it can prefix the temporary name. For example,
    // "/d/settings.xml" gives "/d/.settings.xml.XXXXXX", and a bare name uses "." as the folder to
    // sync.
    const auto slash = diskPath.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : diskPath.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? diskPath : diskPath.substr(slash + 1);
    std::string temporary =
        (slash == std::string::npos ? std::string() : folder) + "." + base + ".XXXXXX";
    // mkstemp fills in the six X's in place and creates the file exclusively. A folder that does
    // not exist fails here with "cannot open file".
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        reason = "cannot open file";
        return false;
    }
    bool ok = true;
    size_t written = 0;
    // write may store fewer bytes than asked, so the loop resumes from the written count. EINTR
    // retries, while an error or a zero-byte write stops the loop.
    while (ok && written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ok = false;
        else
            written += static_cast<size_t>(n);
    }
    struct stat old {};
    // The replacement keeps the permission bits of the file it replaces, and a new file gets 0644.
    // Without fchmod it would keep mkstemp's owner-only mode.
    const mode_t mode = stat(diskPath.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    // fsync comes before rename so the new content is on disk before the name points at it.
    ok = ok && fchmod(fd, mode) == 0 && fsync(fd) == 0;
    // close is evaluated first so it runs even after an earlier failure.
    ok = (close(fd) == 0) && ok;
    if (ok && rename(temporary.c_str(), diskPath.c_str()) != 0)
        ok = false;
    // rename is the only step that touches the target, so on any failure the old file is intact
    // and only the temporary needs removing.
    if (!ok) {
        unlink(temporary.c_str());
        reason = "write error";
        return false;
    }
    // Syncing the folder makes the rename itself durable. Its result is ignored because the file
    // has already been replaced.
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}

}  // namespace Options::Internal
