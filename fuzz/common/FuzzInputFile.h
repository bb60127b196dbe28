#pragma once

// For readers that take a file name: each input is written to one file in a private folder that
// lives as long as the fuzzer and is removed when it exits.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace QorFuzz {

/// Writes the input to `name` in the run's private folder and returns the file's path.
inline std::string WriteInputFile(const char* name, const uint8_t* data, size_t size) {
    static const struct Folder {
        std::string path;
        Folder() {
            char templ[] = "/tmp/qor-fuzz.XXXXXX";
            const char* made = mkdtemp(templ);
            if (!made)
                std::abort();
            path = made;
        }
        ~Folder() { std::filesystem::remove_all(path); }
    } folder;
    const std::string path = folder.path + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

}  // namespace QorFuzz
