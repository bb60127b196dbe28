#pragma once

// Stand-in programs for tests: a shell script written into a folder that a test puts first on
// PATH (a recording `lp`, a `soffice` that makes its PDF by copying).
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "TempDir.h"

namespace QorTest {

/// Writes an executable shell script `name` into `dir`.
inline void Script(const TempDir& dir, const char* name, const std::string& body) {
    const std::string path = (dir.Path() / name).string();
    std::ofstream(path) << "#!/bin/sh\n" << body;
    ::chmod(path.c_str(), 0755);
}

}  // namespace QorTest
