// Reads arbitrary bytes as a zip archive and unpacks it, with and without a password, into a
// folder inside a private sandbox. Whatever the bytes, nothing may appear in the sandbox beside
// the archive and the target folder, and nothing inside the target may be a link.
// The archives in seeds/ get the fuzzer past libzip's header checks, which it cannot see into.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "CDecompression.h"

namespace fs = std::filesystem;

namespace {

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "unpacker escaped its folder: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A sandbox per input, so that nothing is left behind however the run ends.
    std::string pattern = (fs::temp_directory_path() / "qor-fuzz-unzip-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    const fs::path root = pattern;
    const fs::path archive = root / "in.zip";
    const fs::path target = root / "out";
    {
        std::ofstream out(archive, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    for (const char* password : {static_cast<const char*>(nullptr), "secret"}) {
        fs::remove_all(target);
        fs::create_directory(target);
        CDecompression().Unzip(archive.c_str(), target.c_str(), password);
        for (const auto& item : fs::directory_iterator(root))
            Check(item.path() == archive || item.path() == target, item.path().c_str());
        for (const auto& item : fs::recursive_directory_iterator(target))
            Check(!fs::is_symlink(item.symlink_status()), item.path().c_str());
    }
    fs::remove_all(root);
    return 0;
}
