// Arbitrary bytes as a plain XML file and as a zipped one: a load either succeeds or raises
// _wr_xml_error, and what loaded can be written and re-indented.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "WrBaseMSXML.h"

namespace {

// One in-memory file for the whole run, reached by name as the loaders want.
const char* InputPath(const uint8_t* data, size_t size) {
    static int fd = memfd_create("dombridge-fuzz", 0);
    static char path[64];
    if (fd < 0)
        return nullptr;
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        return nullptr;
    return path;
}

void Exercise(CWrBaseMSXML& xml) {
    xml.SaveXmlContentToString(nullptr);
    try {
        xml.DoIndents();
    } catch (const _wr_xml_error&) {
    }
    xml.SaveXmlContentToString(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* path = InputPath(data, size);
    if (!path)
        return 0;
    CWrBaseMSXML xml;
    xml.CreateDocument();
    try {
        xml.LoadFromPureFile(path);
        Exercise(xml);
    } catch (const _wr_xml_error&) {
    }
    try {
        xml.LoadFromFile(path);
        Exercise(xml);
    } catch (const _wr_xml_error&) {
    }
    return 0;
}
