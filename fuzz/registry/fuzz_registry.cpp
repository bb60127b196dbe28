// Parses the bytes as a registry root file. Whatever parses must write out and parse back to the
// same text, or a save would change what it did not touch.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "RegistryFormat.h"
#include "RegistryKeyNode.h"

using namespace QorPlatform::Internal;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string_view rootName = "HKEY_CURRENT_USER";
    RegistryKeyNode root;
    CString error;
    if (!RegistryFormat::Parse(text, rootName, "fuzz.reg", root, &error))
        return 0;
    const std::string written = RegistryFormat::Write(root, rootName);
    RegistryKeyNode again;
    if (!RegistryFormat::Parse(written, rootName, "fuzz.reg", again, &error) ||
        RegistryFormat::Write(again, rootName) != written) {
        std::fprintf(stderr, "registry file does not survive a write and a read\n");
        std::abort();
    }
    return 0;
}
