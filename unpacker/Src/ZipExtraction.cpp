/*
 * Vets and extracts zip entries through libzip in two passes. PlanArchive checks each entry's
 * name, type, method, size and compression ratio against the limits and records its path parts,
 * mode, size and time. ExtractPlanned then walks each entry's folders from the base descriptor and
 * writes each file into a temporary file that is renamed into place.
 */
#include "ZipExtraction.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>

#include "CodePage.h"

namespace Unpacker::Internal {

namespace {

// Bits of the DOS attribute byte in the external attributes, read when the entry was not made on
// Unix.
constexpr zip_uint8_t kDosDirectory = 0x10;
constexpr zip_uint8_t kDosReadOnly = 0x01;

// Code page 866, bytes 0x80..0xFF; the lower half is ASCII.
// clang-format off
constexpr char16_t kCp866High[128] = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};
// clang-format on

class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    // Swapping hands the old descriptor to the moved-from object, whose destructor closes it;
    // OpenFolder relies on this when it replaces its current folder.
    Fd& operator=(Fd&& other) noexcept {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    ~Fd() {
        if (m_fd >= 0)
            close(m_fd);
    }
    int get() const { return m_fd; }
    // Gives up ownership so the caller can close the descriptor itself and check the result, as
    // ExtractFile does.
    int release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// Walks (and creates) the folders of `parts[0, count)` below `baseFd` without following a link,
// so nothing already in the target folder can send an entry elsewhere.
Fd OpenFolder(int baseFd, const std::vector<std::string>& parts, size_t count) {
    // Works on a duplicate so the caller's baseFd stays open; a failed dup or openat leaves a
    // negative descriptor, which ends the loop and is returned.
    Fd current(dup(baseFd));
    for (size_t i = 0; i < count && current.get() >= 0; ++i) {
        const char* part = parts[i].c_str();
        // An existing name is accepted here; the O_NOFOLLOW open below refuses it if it is a link
        // or not a folder.
        if (mkdirat(current.get(), part, 0755) != 0 && errno != EEXIST)
            return Fd();
        current = Fd(openat(current.get(), part, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    return current;
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        // write may store only part of the buffer, so the loop advances by what was written and
        // retries on EINTR; a zero return counts as failure.
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool CopyEntry(zip_t* archive, const PlannedEntry& entry, const char* password, int fd) {
    std::unique_ptr<zip_file_t, ZipFileCloser> file(
        password ? zip_fopen_index_encrypted(archive, entry.index, 0, password)
                 : zip_fopen_index(archive, entry.index, 0));
    if (!file)
        return false;  // wrong or missing password, unknown method, damaged header
    std::vector<char> buffer(1 << 16);
    uint64_t total = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(file.get(), buffer.data(), buffer.size());
        if (n < 0)
            return false;  // inflate or checksum failure
        if (n == 0)
            break;
        total += static_cast<uint64_t>(n);
        // The count is held to the size recorded in the plan, so data beyond that size fails the
        // entry instead of filling the disk; a shorter stream fails at the end.
        if (total > entry.size || !WriteAll(fd, buffer.data(), static_cast<size_t>(n)))
            return false;
    }
    return total == entry.size && zip_fclose(file.release()) == 0;
}

bool ExtractFile(zip_t* archive, int folderFd, const PlannedEntry& entry, const char* password) {
    static std::atomic<unsigned> counter{0};
    const std::string& leaf = entry.parts.back();
    std::string temporary;
    Fd out;
    // The temporary name joins the process id with a counter shared by all calls, as in
    // .unzip-4242-7; O_EXCL refuses any existing name, and only EEXIST leads to a new attempt, at
    // most 100 times.
    for (int attempt = 0; attempt < 100 && out.get() < 0; ++attempt) {
        temporary = ".unzip-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        out = Fd(openat(folderFd, temporary.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (out.get() < 0 && errno != EEXIST)
            return false;
    }
    if (out.get() < 0)
        return false;

    bool ok = CopyEntry(archive, entry, password, out.get());
    // The mode is set on the descriptor before the rename, so the file appears under its name
    // already with it.
    ok = ok && fchmod(out.get(), entry.mode) == 0;
    if (ok && entry.modified >= 0) {
        const timespec times[2] = {{static_cast<time_t>(entry.modified), 0},
                                   {static_cast<time_t>(entry.modified), 0}};
        futimens(out.get(), times);
    }
    // The descriptor is closed before the rename, and a failed close also fails the entry.
    ok = close(out.release()) == 0 && ok;
    // The file takes its name only when whole, so a failure leaves the old file untouched.
    ok = ok && renameat(folderFd, temporary.c_str(), folderFd, leaf.c_str()) == 0;
    if (!ok)
        unlinkat(folderFd, temporary.c_str(), 0);
    return ok;
}

}  // namespace

// Valid UTF-8 is kept as is; otherwise each byte below 0x80 stays ASCII and each higher byte goes
// through the table, so a code page 866 name becomes UTF-8.
std::string EntryNameAsUtf8(const std::string& raw) {
    if (CodePage::IsValidUtf8(raw))
        return raw;
    std::u16string text;
    text.reserve(raw.size());
    for (unsigned char c : raw)
        text += c < 0x80 ? char16_t(c) : kCp866High[c - 0x80];
    return CodePage::Utf16ToUtf8(text);
}

// Refuses absolute names, drive letters and any empty, . or .. part; a trailing separator marks a
// folder. For example "docs/a.txt" gives {docs, a.txt}, "docs/" gives {docs} as a folder, and
// "a//b" or "../x" fails.
bool SplitEntryName(const std::string& name, std::vector<std::string>& parts, bool& directory) {
    parts.clear();
    directory = false;
    if (name.empty() || name[0] == '/' || name[0] == '\\')
        return false;
    if (name.size() >= 2 && name[1] == ':')
        return false;
    std::string rest = name;
    if (rest.back() == '/' || rest.back() == '\\') {
        directory = true;
        rest.pop_back();
    }
    size_t start = 0;
    for (;;) {
        const size_t end = rest.find_first_of("/\\", start);
        std::string part = rest.substr(start, end == std::string::npos ? end : end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        parts.push_back(std::move(part));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}

bool PlanArchive(zip_t* archive, const Limits& limits, std::vector<PlannedEntry>& plan) {
    plan.clear();
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0 || static_cast<uint64_t>(count) > limits.maxEntries)
        return false;
    uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // Raw names: libzip would read an unflagged name as CP437.
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &st) != 0 ||
            !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE) ||
            !(st.valid & ZIP_STAT_COMP_SIZE))
            return false;
        // An unknown method is a damaged entry (and libzip leaks when asked to open one).
        if (!(st.valid & ZIP_STAT_COMP_METHOD) || !(st.valid & ZIP_STAT_ENCRYPTION_METHOD) ||
            !zip_compression_method_supported(st.comp_method, 0) ||
            (st.encryption_method != ZIP_EM_NONE &&
             !zip_encryption_method_supported(st.encryption_method, 0)))
            return false;
        PlannedEntry entry;
        entry.index = static_cast<uint64_t>(i);
        if (!SplitEntryName(EntryNameAsUtf8(st.name), entry.parts, entry.directory))
            return false;

        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(archive, entry.index, 0, &system, &attributes) != 0)
            return false;
        if (system == ZIP_OPSYS_UNIX) {
            // Unix attributes keep the file mode in their upper 16 bits; a type of 0 means none
            // was recorded and passes.
            const unsigned unixMode = attributes >> 16;
            const unsigned type = unixMode & S_IFMT;
            // Info-ZIP marks what it read from standard input as a pipe; its data is an ordinary
            // file's, as unzip and other readers take it. Links and devices are never unpacked.
            if (type == S_IFDIR)
                entry.directory = true;
            else if (type != 0 && type != S_IFREG && type != S_IFIFO)
                return false;
            // With no permission bits the entry keeps the default mode of PlannedEntry.
            if (unixMode & 0777)
                entry.mode = unixMode & 0777;
        } else {
            if (attributes & kDosDirectory)
                entry.directory = true;
            if (attributes & kDosReadOnly)
                entry.mode = 0444;
        }

        if (!entry.directory) {
            entry.size = st.size;
            // Written as a subtraction so the check cannot overflow: total never exceeds
            // maxTotalSize once an entry passes.
            if (st.size > limits.maxTotalSize - total)
                return false;
            total += st.size;
            // Only entries larger than ratioFloor are checked; 1,000,000 bytes packed into 1,000
            // give a ratio of 1000, refused when maxRatio is below that, and a zero packed size is
            // refused outright.
            if (st.size > limits.ratioFloor &&
                (st.comp_size == 0 || st.size / st.comp_size > limits.maxRatio))
                return false;
        }
        // Without a recorded time, modified keeps its default, and ExtractFile sets times only
        // when it is not negative.
        if (st.valid & ZIP_STAT_MTIME)
            entry.modified = static_cast<int64_t>(st.mtime);
        plan.push_back(std::move(entry));
    }
    return true;
}

bool ExtractPlanned(zip_t* archive, int baseFd, const std::vector<PlannedEntry>& plan,
                    const char* password) {
    for (const PlannedEntry& entry : plan) {
        // A file's last part is its own name, so only the parts before it are folders; a folder
        // entry opens every part.
        const size_t folders = entry.directory ? entry.parts.size() : entry.parts.size() - 1;
        Fd folder = OpenFolder(baseFd, entry.parts, folders);
        if (folder.get() < 0)
            return false;
        // The first failure stops extraction; entries already written remain.
        if (!entry.directory && !ExtractFile(archive, folder.get(), entry, password))
            return false;
    }
    return true;
}

}  // namespace Unpacker::Internal
