// Writes the bytes as settings.xml in a private folder and loads it: any outcome but a crash, a
// leak or an exception escaping Load is a fault.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "CProjectOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One private folder per run, removed when the fuzzer exits.
    static const struct Folder {
        std::string path;
        Folder() {
            char templ[] = "/tmp/qor-fuzz-options.XXXXXX";
            const char* made = mkdtemp(templ);
            if (!made)
                std::abort();
            path = made;
        }
        ~Folder() { std::filesystem::remove_all(path); }
    } folder;
    const std::string path = folder.path + "/settings.xml";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Options::CProjectOptions options{CString(path.c_str())};
    CString error;
    if (options.Load(&error)) {
        CString value = options.GetOption<CString>("qz_interview");
        (void)value;
    }
    return 0;
}
