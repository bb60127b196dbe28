#pragma once

// A benchmark that reads the station's settings runs from a private copy of itself: the program
// and the scheme library beside a settings.xml that names its registry key, with a registry
// folder of its own, so that no installation's settings are read or written.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <stdlib.h>
#include <unistd.h>

namespace QorBench {

/// The private folder: the one the copy was given in `variable`, a fresh one otherwise.
inline std::string PrivateFolder(const char* variable, const char* name) {
    if (const char* relocated = std::getenv(variable))
        return std::string(relocated);
    std::string pattern = std::string("/tmp/") + name + "-XXXXXX";
    return std::string(::mkdtemp(pattern.data()));
}

/// In the program as built: copies it and the library into `folder` beside the settings naming
/// `key` and runs the copy in its place. Returns only on failure.
inline int RunRelocated(char** argv, const std::string& folder, const char* variable,
                        const char* key) {
    namespace fs = std::filesystem;
    const fs::path program = fs::read_symlink("/proc/self/exe");
    fs::copy_file(program, fs::path(folder) / program.filename());
    fs::copy_file(program.parent_path() / "libQorDat.so", fs::path(folder) / "libQorDat.so");
    FILE* settings = std::fopen((fs::path(folder) / "settings.xml").c_str(), "w");
    if (!settings)
        return 1;
    std::fprintf(settings,
                 "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<options><registry_key>%s"
                 "</registry_key><version>1</version></options>\r\n",
                 key);
    std::fclose(settings);
    const char* libraries = std::getenv("LD_LIBRARY_PATH");
    const std::string path = folder + ":" + program.parent_path().string() +
                             (libraries ? std::string(":") + libraries : std::string());
    ::setenv("LD_LIBRARY_PATH", path.c_str(), 1);
    ::setenv("QOR_REGISTRY_DIR", (fs::path(folder) / "registry").c_str(), 1);
    ::setenv(variable, folder.c_str(), 1);
    ::execv((fs::path(folder) / program.filename()).c_str(), argv);
    std::perror(argv[0]);
    return 1;
}

}  // namespace QorBench
