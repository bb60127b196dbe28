// Reads the bytes as a scheme file. The first byte chooses how: 0 to 3 take the rest as a whole
// file; 4, 5 and 6 put the rest behind a header of that generation that carries its size and
// digest, so the body's records are reached in every layout; 7 does the same for generation 6
// but precaches one test type and subject. Whatever the bytes, the load must end with 1 or 0 and
// an error text, never a crash, an escaped exception, an oversized allocation or a leak; a scheme
// that loads is saved, and what was saved must load and save again to the same bytes.
#include <cstdint>
#include <string>

#include "CArchive.h"
#include "CMemFile.h"
#include "CScheme.h"
#include "ReadOnlyStandIns.h"
#include "SchemeFileBytes.h"
#include "SchemeStandIns.h"
#include "TextStandIns.h"

namespace {

std::string Bytes(CMemFile& file) {
    std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

/// Loads `bytes`; on success the scheme saved to `saved`.
bool LoadAndSave(const std::string& bytes, const SCHEME::configuration_t& config,
                 std::string& saved) {
    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    SCHEME::CScheme scheme;
    SCHEME::configuration_t copy = config;
    scheme.ApplyConfig(copy);
    CString error;
    if (!scheme.LoadFile(file, 0, &error))
        return false;
    CMemFile out;
    if (!scheme.SaveFile(out, &error))
        __builtin_trap();
    saved = Bytes(out);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const int mode = data[0] % 8;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    SCHEME::configuration_t config;
    std::string bytes = rest;
    if (mode >= 4)
        bytes = QorTest::WithSchemeHeader(mode == 7 ? 6 : mode, rest);
    if (mode == 7) {
        config.LoadFlags = SCHEME::configuration_t::LoadPrecache;
        config.CachingText = "77010140";
    }
    std::string saved;
    if (!LoadAndSave(bytes, config, saved))
        return 0;
    // What was saved is read whole from here on.
    std::string again;
    if (!LoadAndSave(saved, SCHEME::configuration_t(), again) || again != saved)
        __builtin_trap();
    return 0;
}
