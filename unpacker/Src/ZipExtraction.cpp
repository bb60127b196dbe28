#include "ZipExtraction.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>

namespace Unpacker::Internal {

namespace {

constexpr zip_uint8_t kDosDirectory = 0x10;
constexpr zip_uint8_t kDosReadOnly = 0x01;

class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    Fd& operator=(Fd&& other) noexcept {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    ~Fd() {
        if (m_fd >= 0)
            close(m_fd);
    }
    int get() const { return m_fd; }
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
    Fd current(dup(baseFd));
    for (size_t i = 0; i < count && current.get() >= 0; ++i) {
        const char* part = parts[i].c_str();
        if (mkdirat(current.get(), part, 0755) != 0 && errno != EEXIST)
            return Fd();
        current = Fd(openat(current.get(), part, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    return current;
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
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
    ok = ok && fchmod(out.get(), entry.mode) == 0;
    if (ok && entry.modified >= 0) {
        const timespec times[2] = {{static_cast<time_t>(entry.modified), 0},
                                   {static_cast<time_t>(entry.modified), 0}};
        futimens(out.get(), times);
    }
    ok = close(out.release()) == 0 && ok;
    // The file takes its name only when whole, so a failure leaves the old file untouched.
    ok = ok && renameat(folderFd, temporary.c_str(), folderFd, leaf.c_str()) == 0;
    if (!ok)
        unlinkat(folderFd, temporary.c_str(), 0);
    return ok;
}

}  // namespace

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
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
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
        if (!SplitEntryName(st.name, entry.parts, entry.directory))
            return false;

        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(archive, entry.index, 0, &system, &attributes) != 0)
            return false;
        if (system == ZIP_OPSYS_UNIX) {
            const unsigned unixMode = attributes >> 16;
            const unsigned type = unixMode & S_IFMT;
            if (type == S_IFDIR)
                entry.directory = true;
            else if (type != 0 && type != S_IFREG)
                return false;  // links, devices and pipes are never unpacked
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
            if (st.size > limits.maxTotalSize - total)
                return false;
            total += st.size;
            if (st.size > limits.ratioFloor &&
                (st.comp_size == 0 || st.size / st.comp_size > limits.maxRatio))
                return false;
        }
        if (st.valid & ZIP_STAT_MTIME)
            entry.modified = static_cast<int64_t>(st.mtime);
        plan.push_back(std::move(entry));
    }
    return true;
}

bool ExtractPlanned(zip_t* archive, int baseFd, const std::vector<PlannedEntry>& plan,
                    const char* password) {
    for (const PlannedEntry& entry : plan) {
        const size_t folders = entry.directory ? entry.parts.size() : entry.parts.size() - 1;
        Fd folder = OpenFolder(baseFd, entry.parts, folders);
        if (folder.get() < 0)
            return false;
        if (!entry.directory && !ExtractFile(archive, folder.get(), entry, password))
            return false;
    }
    return true;
}

}  // namespace Unpacker::Internal
