// Writes the bytes as settings.xml in a private folder and loads it: any outcome but a crash, a
// leak or an exception escaping Load is a fault.
#include <cstdint>
#include <string>

#include "FuzzInputFile.h"

#include "CProjectOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = QorFuzz::WriteInputFile("settings.xml", data, size);
    Options::CProjectOptions options{CString(path.c_str())};
    CString error;
    if (options.Load(&error)) {
        CString value = options.GetOption<CString>("qz_interview");
        (void)value;
    }
    return 0;
}
