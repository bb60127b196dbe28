// Zipped XML files: one entry read into memory, or an archive of one entry built in memory.
#include <zip.h>

#include "DomInternal.h"

namespace DomBridge::Internal {

namespace {

// Takes ownership of source: it is freed here when the archive cannot be opened, and otherwise
// goes with the archive through zip_discard. code is set even on success, where it still holds
// kFileNotFound, so it means something only when the result is false.
bool ReadFirstEntry(zip_source_t* source, std::string& bytes, HRESULT& code) {
    zip_error_t error;
    zip_error_init(&error);
    // An archive that cannot be opened, has no entries or an empty first one counts as missing.
    code = kFileNotFound;
    // ZIP_CHECKCONS makes libzip run extra consistency checks on open, so a damaged archive fails
    // here and is reported as missing.
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(source);
        return false;
    }
    bool ok = false;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_get_num_entries(archive, 0) > 0 && zip_stat_index(archive, 0, 0, &stat) == 0 &&
        (stat.valid & ZIP_STAT_SIZE) && stat.size > 0) {
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
            code = kPasswordNeeded;  // it is there, only closed to us
        } else if (stat.size > kMaxZippedXmlSize) {
            code = kFileTooLarge;
        } else if (zip_file_t* entry = zip_fopen_index(archive, 0, 0)) {
            bytes.assign(static_cast<size_t>(stat.size), '\0');
            size_t done = 0;
            zip_int64_t got = 0;
            // zip_fread may return fewer bytes than asked; reading goes on until the buffer is
            // full or a read returns 0 or an error.
            while (done < bytes.size() &&
                   (got = zip_fread(entry, &bytes[done], bytes.size() - done)) > 0)
                done += static_cast<size_t>(got);
            // Reading past the end checks the entry's CRC; more data than declared is damage too.
            char extra;
            // Nothing partial is handed back: on any short or overlong read, bytes is cleared and
            // code becomes kCrc, whatever the cause.
            ok = done == bytes.size() && zip_fread(entry, &extra, 1) == 0;
            if (!ok) {
                code = kCrc;
                bytes.clear();
            }
            zip_fclose(entry);
        }
    }
    // The archive was opened read-only, so it is discarded rather than closed; this also frees the
    // source.
    zip_discard(archive);
    return ok;
}

}  // namespace

bool ReadFirstZipEntry(const std::string& diskPath, std::string& bytes, HRESULT& code) {
    zip_error_t error;
    zip_error_init(&error);
    // Offset 0 and length -1 take the whole file; a file that cannot be opened reports
    // kFileNotFound.
    zip_source_t* source = zip_source_file_create(diskPath.c_str(), 0, -1, &error);
    zip_error_fini(&error);
    if (!source) {
        code = kFileNotFound;
        return false;
    }
    return ReadFirstEntry(source, bytes, code);
}

bool ReadFirstZipEntry(const void* data, size_t size, std::string& bytes, HRESULT& code) {
    zip_error_t error;
    zip_error_init(&error);
    // With freep 0 the source does not take over data, which must stay valid until this call
    // returns.
    zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
    zip_error_fini(&error);
    if (!source) {
        code = kOutOfMemory;
        return false;
    }
    return ReadFirstEntry(source, bytes, code);
}

// The content is referenced, not copied, until zip_close within this call reads it; archive is
// meaningful only when the result is true.
bool BuildZip(const std::string& entryName, const std::string& content, std::string& archive) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!memory) {
        zip_error_fini(&error);
        return false;
    }
    zip_source_keep(memory);  // outlives zip_close, which writes into it
    zip_t* zip = zip_open_from_source(memory, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!zip) {
        zip_source_free(memory);
        return false;
    }
    bool ok = false;
    zip_source_t* data = zip_source_buffer(zip, content.data(), content.size(), 0);
    zip_int64_t index = data ? zip_file_add(zip, entryName.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
    // A source that zip_file_add did not accept still belongs to the caller and must be freed
    // here.
    if (index < 0 && data)
        zip_source_free(data);
    // zip_close writes the finished archive into the memory source and frees zip; only after that
    // can the bytes be read back.
    if (index >= 0 &&
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) == 0 &&
        zip_close(zip) == 0) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_source_stat(memory, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) &&
            zip_source_open(memory) == 0) {
            archive.assign(static_cast<size_t>(stat.size), '\0');
            zip_int64_t got = zip_source_read(memory, archive.data(), archive.size());
            ok = got == static_cast<zip_int64_t>(archive.size());
            zip_source_close(memory);
        }
    } else {
        // Any failure, including a failing zip_close, leaves the archive open, so it is discarded
        // here.
        zip_discard(zip);
    }
    // Drops the extra reference taken by zip_source_keep, freeing the memory source and its
    // buffer.
    zip_source_free(memory);
    return ok;
}

}  // namespace DomBridge::Internal
