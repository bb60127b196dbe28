/*
 * Reads and writes zip containers held in memory through libzip. ZipReader opens the bytes once
 * and walks the directory, checking every entry against ZipLimits before anything is inflated. It
 * keeps names and declared sizes in two vectors indexed like the archive, and Read and FindsBefore
 * open one entry by that index when asked. ReadZip inflates every entry through a ZipReader.
 * WriteZip builds a new archive in a growable libzip buffer, deflating new bytes or copying
 * entries still compressed from a source archive that stays open until the new one is closed.
 */
#include "ZipPackage.h"

#include <zip.h>

#include <algorithm>
#include <memory>
#include <set>

#include "SheetFailure.h"

namespace QorSheet::Internal {
namespace {

// Wraps the reason in the one user text for a damaged or refused container and throws, so every
// check in the reader reports in the same form; it never returns.
[[noreturn]] void Refuse(const char* why) {
    CString text;
    text.Format("Файл книги поврежден или не поддерживается: %s.", why);
    throw SheetFailure(text);
}

// Deleters for unique_ptr: the reader never writes, so its archive is discarded rather than closed
// and nothing is flushed back.
struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

}  // namespace

// Kept behind a pointer so the header needs no zip.h; the archive reads straight from the caller's
// bytes, which is why they must outlive the reader.
struct ZipReader::Archive {
    std::unique_ptr<zip_t, ZipCloser> zip;
};

ZipReader::ZipReader(std::string_view bytes, const ZipLimits& limits)
    : m_archive(std::make_unique<Archive>()) {
    zip_error_t error;
    zip_error_init(&error);
    // The buffer source borrows `bytes` without copying them; once zip_open_from_source succeeds
    // the archive owns the source, but on failure it is still ours, hence the free below.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source)
        Refuse("нет памяти");
    m_archive->zip.reset(zip_open_from_source(source, ZIP_RDONLY, &error));
    if (!m_archive->zip) {
        zip_source_free(source);
        zip_error_fini(&error);
        Refuse("это не zip-архив");
    }
    zip_t* archive = m_archive->zip.get();
    // A negative count means libzip failed, and it is tested before the cast so it never turns
    // into a huge size_t that the limit check would miss.
    zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0 || static_cast<size_t>(count) > limits.maxEntries)
        Refuse("слишком много частей");
    std::set<std::string> names;
    size_t total = 0;
    // Each entry is checked in stored order: a readable name and size, no encryption, a size
    // within both the single and the running total limit, and a name not seen before.
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
            !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE))
            Refuse("нечитаемая часть");
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            Refuse("зашифрованная часть");
        // The total test subtracts from the limit instead of adding, so it cannot overflow: with
        // 64 MiB allowed and 60 MiB counted, a 5 MiB entry fails since 5 > 64 − 60. total never
        // passes maxTotalSize, so the subtraction does not wrap.
        if (st.size > limits.maxEntrySize || st.size > limits.maxTotalSize - total)
            Refuse("слишком большая часть");
        std::string name(st.name);
        // A repeated name is refused, so each name in Names() stands for exactly one entry.
        if (!names.insert(name).second)
            Refuse("повторяющаяся часть");
        total += static_cast<size_t>(st.size);
        // m_names and m_sizes grow together, so index i of either matches libzip's entry i.
        m_names.push_back(std::move(name));
        m_sizes.push_back(st.size);
    }
}

ZipReader::~ZipReader() = default;

// Inflates the whole entry into a string sized from the directory, looping because zip_fread may
// return fewer bytes than asked; a short entry and an entry with bytes past its declared size both
// throw.
std::string ZipReader::Read(size_t index) const {
    std::unique_ptr<zip_file_t, FileCloser> file(
        zip_fopen_index(m_archive->zip.get(), static_cast<zip_uint64_t>(index), 0));
    if (!file)
        Refuse("нечитаемая часть");
    // A zero-size entry gives an empty string and skips the loop, but still meets the one-byte
    // probe below.
    std::string data(static_cast<size_t>(m_sizes[index]), '\0');
    size_t got = 0;
    while (got < data.size()) {
        zip_int64_t n = zip_fread(file.get(), data.data() + got, data.size() - got);
        if (n <= 0)
            Refuse("часть короче заявленного");
        got += static_cast<size_t>(n);
    }
    // Data that goes on past its declared size is a trick, not a workbook.
    char extra;
    // Zero from this one-byte probe means the stream ended exactly at the declared size.
    if (zip_fread(file.get(), &extra, 1) != 0)
        Refuse("часть длиннее заявленного");
    return data;
}

// Streams the entry in 4 KiB chunks and stops at the first chunk where either string shows up, so
// the rest of the entry is never inflated.
bool ZipReader::FindsBefore(size_t index, std::string_view text, std::string_view end) const {
    std::unique_ptr<zip_file_t, FileCloser> file(
        zip_fopen_index(m_archive->zip.get(), static_cast<zip_uint64_t>(index), 0));
    if (!file)
        Refuse("нечитаемая часть");
    // What is read so far, less what can no longer start a match of either.
    std::string window;
    // Keeping the last max(text, end) bytes is enough for a match split across chunks: with a
    // 4-byte `text` "abcd" and a chunk ending in "ab", those bytes stay and meet "cd" at the head
    // of the next chunk.
    const size_t keep = std::max(text.size(), end.size());
    uint64_t left = m_sizes[index];
    char chunk[4096];
    while (left > 0) {
        zip_int64_t n = zip_fread(file.get(), chunk, std::min<uint64_t>(sizeof chunk, left));
        if (n <= 0)
            Refuse("часть короче заявленного");
        left -= static_cast<uint64_t>(n);
        window.append(chunk, static_cast<size_t>(n));
        // When only one string is found the other is npos, the largest size_t, so found < stop is
        // true exactly when `text` was found; when both are found the earlier wins, and equal
        // positions give false.
        const size_t found = window.find(text), stop = window.find(end);
        if (found != std::string::npos || stop != std::string::npos)
            return found < stop;
        if (window.size() > keep)
            window.erase(0, window.size() - keep);
    }
    // Neither string anywhere in the entry counts as not found.
    return false;
}

// The reader is local, so `bytes` need only live for this call; entries come back in stored order.
ZipEntries ReadZip(std::string_view bytes, const ZipLimits& limits) {
    ZipReader reader(bytes, limits);
    ZipEntries entries;
    for (size_t i = 0; i < reader.Names().size(); ++i)
        entries.emplace_back(reader.Names()[i], reader.Read(i));
    return entries;
}

// Each pair becomes a part of new bytes (copyOf stays -1), written with no source archive.
std::string WriteZip(const ZipEntries& entries) {
    std::vector<ZipPart> parts;
    parts.reserve(entries.size());
    for (const auto& [name, data] : entries)
        parts.push_back({name, data});
    return WriteZip(parts, std::string_view());
}

// Builds the archive in a libzip buffer source that is kept alive past zip_close, then reads the
// finished bytes back out of that buffer.
std::string WriteZip(const std::vector<ZipPart>& parts, std::string_view source) {
    zip_error_t error;
    zip_error_init(&error);
    // The archive copied entries come from; it must stay open until the new one is closed.
    std::unique_ptr<zip_t, ZipCloser> from;
    // An empty `source` opens nothing, and a part with copyOf ≥ 0 then gets no source and stops
    // the write.
    if (!source.empty()) {
        zip_source_t* bytes = zip_source_buffer_create(source.data(), source.size(), 0, &error);
        if (!bytes)
            throw SheetFailure("Недостаточно памяти для записи книги.");
        from.reset(zip_open_from_source(bytes, ZIP_RDONLY, &error));
        if (!from) {
            zip_source_free(bytes);
            throw SheetFailure("Ошибка упаковки книги.");
        }
    }
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer)
        throw SheetFailure("Недостаточно памяти для записи книги.");
    // The extra reference keeps the buffer alive when zip_close frees the archive; this function
    // holds the last reference and frees it on every path below.
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_source_free(buffer);
        throw SheetFailure("Недостаточно памяти для записи книги.");
    }
    bool ok = true;
    for (const ZipPart& p : parts) {
        const std::string name(p.name);
        // A copied entry is taken with ZIP_FL_COMPRESSED, so its stored bytes go over as they are;
        // new parts borrow p.data, which must stay valid until zip_close, where libzip reads the
        // sources.
        zip_source_t* part =
            p.copyOf >= 0
                ? (from ? zip_source_zip(archive, from.get(), static_cast<zip_uint64_t>(p.copyOf),
                                         ZIP_FL_COMPRESSED, 0, -1)
                        : nullptr)
                : zip_source_buffer(archive, p.data.data(), p.data.size(), 0);
        // Names are flagged as UTF-8; a missing source or a refused add both give index -1.
        zip_int64_t index = part ? zip_file_add(archive, name.c_str(), part, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // Freed here because zip_file_add did not take the source over.
            zip_source_free(part);
            ok = false;
            break;
        }
        // The fastest deflate: parts are small and repetitive, and the save waits on it.
        if (p.copyOf < 0)
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
    }
    std::string out;
    // zip_close is where the parts are compressed and written into the buffer; when it fails, or
    // the loop stopped early, the archive is still open and has to be discarded.
    if (!ok || zip_close(archive) != 0) {
        zip_discard(archive);
        zip_source_free(buffer);
        throw SheetFailure("Ошибка упаковки книги.");
    }
    zip_stat_t st;
    zip_stat_init(&st);
    // After close the buffer holds the whole archive: its size from zip_source_stat sizes `out`,
    // and a single read must fill it completely.
    if (zip_source_stat(buffer, &st) == 0 && zip_source_open(buffer) == 0) {
        out.resize(static_cast<size_t>(st.size));
        zip_int64_t n = zip_source_read(buffer, out.data(), out.size());
        zip_source_close(buffer);
        if (n != static_cast<zip_int64_t>(out.size()))
            ok = false;
    } else {
        ok = false;
    }
    zip_source_free(buffer);
    if (!ok)
        throw SheetFailure("Ошибка упаковки книги.");
    return out;
}

}  // namespace QorSheet::Internal
